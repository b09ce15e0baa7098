// The detail window over the group's accounts; it belongs to the group's modules (and
// goes when the group closes) and narrows itself, or opens a new window, on a search.
#pragma once

#include "group/VUVUserDetailFilters.h"
#include "mainwindow/VUVDetail.h"

class VUVUserDetail : public VUVDocumentDetail_T<VUVUserPreferences> {
public:
    using VUVDocumentDetail_T::VUVDocumentDetail_T;

    void DoNewDetail() override;
    void DoNewDetail(VUVSelectionMask& mask) override;
    void DoNewWindow() override;
};
