// The filter of a detail window opened on an account module: the module's account,
// followed through the module ('CMOD') rather than the account, so the window lists
// exactly what the module was shown.
#pragma once

#include "accountmodules/detail/VUVCompteDetailFilters.h"

class VUVCompteModule;

class VUVCompteModuleDetailFilter : public VUVCompteDetailFilter {
public:
    VUVCompteModuleDetailFilter(VUVCompteModule& module, bool tvaSplit, bool sousOps, short statusMask,
                                MontantType montantType, TvaFilter tvaFilter);
    ~VUVCompteModuleDetailFilter() override;

    // 'CMOD' 1 empties the window, 2 loads it again, 5 to 10 change its lines; the
    // account's own 'CPTE' go unheard. Its account closing closes the window.
    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override;
    VUVCompteModule& GetModule() const { return *mModule; }

protected:
    VUVCompteModule* mModule;
};
