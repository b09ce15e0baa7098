// The filter of a detail window opened on an account module: the module's account,
// followed through the module ('CMOD') rather than the account, so the window lists
// exactly what the module was shown.
#pragma once

#include "account/VUVCompteDetailFilters.h"

#include <memory>

class VUVCompteList;
class VUVCompteListLink;
class VUVCompteModule;

// Loads the operations a register shows, in its order, with their split lines, into
// the filter's window (when it has one).
void VUVPreloadCompteList(VUVDetailFilter& filter, VUVCompteList& list);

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

// What a register shows, in its order and selection: the register's walk loads the
// window, and the register's own messages keep it. An operation and its split lines
// go by the sign of the whole operation's amount.
class VUVCompteListDetailFilter : public VUVCompteModuleDetailFilter {
public:
    VUVCompteListDetailFilter(VUVCompteList& list, bool tvaSplit, bool unused, short statusMask,
                              MontantType montantType, TvaFilter tvaFilter);
    ~VUVCompteListDetailFilter() override;

    // Nothing once the register is gone.
    void Preload() override;
    bool OperationIsConcerned(VUVCompte& compte, int32_t id, Operation& op) override;
    bool OperationTvaIsConcerned(VUVCompte& compte, int32_t id, Operation& op) override;
    bool SousOperationIsConcerned(VUVCompte& compte, int32_t id, Operation& op, int32_t sousOpId,
                                  SousOperation& sousOp) override;
    bool SousOperationTvaIsConcerned(VUVCompte& compte, int32_t id, Operation& op, int32_t sousOpId,
                                     SousOperation& sousOp) override;

private:
    // The whole operation's sign suits the amount type (other types: not exactly 0).
    bool IsGoodSign(const Operation& op) const;

    // The register may close before the window.
    std::unique_ptr<VUVCompteListLink> mList;
};
