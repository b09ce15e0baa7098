// The detail window over the group's accounts; it belongs to the group's modules (and
// goes when the group closes) and narrows itself, or opens a new window, on a search.
#pragma once

#include "group/VUVUserDetailFilters.h"
#include "mainwindow/VUVDetail.h"

class VUVUserDetail : public VUVDetail, public CPLifeDependant {
public:
    VUVUserDetail(VUVUserPreferences& group, CPPlateformWindowOwnerSupervisor& supervisor, CPModelObject* parent,
                  VUVDetailFilter& filter, uint32_t local, uint32_t devise, ListTotauxViewMode mode,
                  VUVWindowPosSet* positions, VUVPageSetupSet* pageSetups, bool ownsFilter);
    ~VUVUserDetail() override;

    void DoNewDetail() override;
    void DoNewDetail(VUVSelectionMask& mask) override;
    void DoNewWindow() override;

private:
    VUVUserPreferences& mGroup;
};
