// The detail window over one account: it belongs to the account's modules (and goes
// when the account closes) and narrows itself, or opens a new window, on a search.
#pragma once

#include "account/VUVCompteDetailFilters.h"
#include "mainwindow/VUVDetail.h"

class VUVCompteDetail : public VUVDocumentDetail_T<VUVCompte> {
public:
    using VUVDocumentDetail_T::VUVDocumentDetail_T;

    void DoNewDetail() override;
    void DoNewDetail(VUVSelectionMask& mask) override;
    void DoNewWindow() override;
    VUVCompte& GetCompte() const { return mDocument; }
};
