#include "accountmodules/detail/VUVCompteDetailFilters.h"

#include "account/VUVCompte.h"
#include "accountmodules/detail/VUVDetailFilterAddOn.h"
#include "app/VUVContainer.h"
#include "mainwindow/VUVDetail.h"

// ---------------------------------------------------------------- one account

VUVCompteDetailFilter::VUVCompteDetailFilter(VUVCompte& compte, bool tvaSplit, bool sousOps, short statusMask,
                                             MontantType montantType, TvaFilter tvaFilter)
    : VUVDetailFilter(tvaSplit, sousOps, statusMask, montantType, tvaFilter), mCompte(&compte) {
    mKind = kDetailFilterCompte;
    compte.AddListener(this, true);
    if (gContainer) gContainer->AddListener(this, true);
}

VUVCompteDetailFilter::~VUVCompteDetailFilter() = default;

void VUVCompteDetailFilter::ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) {
    if (broadcastClass == kVUVCompteMessage && sender == static_cast<CPBroadcaster*>(mCompte) && data)
        FollowCompte(*mCompte, code, data);
    else if (broadcastClass == kVUVContainerMessage && code == kVUVContainerCompteClosing &&
             data == static_cast<VUVUserCompteServices*>(mCompte))
        MustDie();
}

void VUVCompteDetailFilter::Preload() { PreloadCompte(*mCompte); }

unsigned char* VUVCompteDetailFilter::GetOwnerName(unsigned char* name) { return mCompte->GetName(name); }

// ---------------------------------------------------------------- saved criteria

VUVSelectionFilterAddOn* VUVMakeSelectionAddOn(Handle* criteria, const CPDataEncoding& encoding,
                                               const unsigned char* name) {
    Handle taken = criteria ? *criteria : nullptr;
    if (criteria) *criteria = nullptr;
    const unsigned char empty[1] = {0};
    return new VUVSelectionFilterAddOn(name ? name : empty, taken, encoding);
}

VUVCompteSelectionDetailFilter::VUVCompteSelectionDetailFilter(VUVCompte& compte, bool tvaSplit, short statusMask,
                                                               MontantType montantType, Handle* criteria,
                                                               const CPDataEncoding& encoding,
                                                               const unsigned char* name)
    : VUVCompteDetailFilter(compte, tvaSplit, false, statusMask, montantType, 2),
      mSelection(VUVMakeSelectionAddOn(criteria, encoding, name)) {
    mKind = kDetailFilterCompteSelection;
    mSousOps = mSelection->HasSousOperations();
    SetFilterAddOn(*mSelection);
}

VUVCompteSelectionDetailFilter::~VUVCompteSelectionDetailFilter() { delete mSelection; }
