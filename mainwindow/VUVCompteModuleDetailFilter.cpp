#include "mainwindow/VUVCompteModuleDetailFilter.h"

#include "account/VUVCompte.h"
#include "accountmodules/VUVCompteModule.h"
#include "app/VUVContainer.h"
#include "mainwindow/VUVDetail.h"

VUVCompteModuleDetailFilter::VUVCompteModuleDetailFilter(VUVCompteModule& module, bool tvaSplit, bool sousOps,
                                                         short statusMask, MontantType montantType,
                                                         TvaFilter tvaFilter)
    : VUVCompteDetailFilter(module.GetCompte(), tvaSplit, sousOps, statusMask, montantType, tvaFilter),
      mModule(&module) {
    mKind = kDetailFilterCompte;
    module.AddListener(this, true);
}

VUVCompteModuleDetailFilter::~VUVCompteModuleDetailFilter() = default;

void VUVCompteModuleDetailFilter::ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code,
                                           void* data) {
    if (broadcastClass == kVUVCompteModuleMessage && sender == static_cast<CPBroadcaster*>(mModule)) {
        if (code == kVUVCompteModuleReset) {
            if (mDetail) mDetail->Reset();
        } else if (code == kVUVCompteModulePreloaded) {
            if (mDetail) mDetail->Preload();
        } else if (code >= kVUVCompteModuleOperationAdded && code <= kVUVCompteModuleSousOperationDeleted && data) {
            FollowCompte(*mCompte, code, data);
        }
    } else if (broadcastClass == kVUVContainerMessage && code == kVUVContainerCompteClosing &&
               data == static_cast<VUVUserCompteServices*>(mCompte)) {
        MustDie();
    }
}
