// The detail window over one account: it belongs to the account's modules (and goes
// when the account closes) and narrows itself, or opens a new window, on a search.
#pragma once

#include "account/VUVCompteDetailFilters.h"
#include "mainwindow/VUVDetail.h"

class VUVCompteDetail : public VUVDetail, public CPLifeDependant {
public:
    VUVCompteDetail(VUVCompte& compte, CPPlateformWindowOwnerSupervisor& supervisor, CPModelObject* parent,
                    VUVDetailFilter& filter, uint32_t local, uint32_t devise, ListTotauxViewMode mode,
                    VUVWindowPosSet* positions, VUVPageSetupSet* pageSetups, bool ownsFilter);
    ~VUVCompteDetail() override;

    void DoNewDetail() override;
    void DoNewDetail(VUVSelectionMask& mask) override;
    void DoNewWindow() override;
    VUVCompte& GetCompte() const { return mCompte; }

private:
    VUVCompte& mCompte;
};
