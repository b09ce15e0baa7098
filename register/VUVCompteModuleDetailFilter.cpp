#include "register/VUVCompteModuleDetailFilter.h"

#include "account/VUVCompte.h"
#include "app/VUVContainer.h"
#include "records/Operation.h"
#include "register/VUVCompteList.h" // with the account module it is one of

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

// ---------------------------------------------------------------- register

VUVCompteListDetailFilter::VUVCompteListDetailFilter(VUVCompteList& list, bool tvaSplit, bool, short statusMask,
                                                     MontantType montantType, TvaFilter tvaFilter)
    : VUVCompteModuleDetailFilter(list, tvaSplit, true, statusMask, montantType, tvaFilter),
      mList(std::make_unique<VUVCompteListLink>(list)) {
    mKind = kDetailKindCompteList;
}

VUVCompteListDetailFilter::~VUVCompteListDetailFilter() = default;

void VUVCompteListDetailFilter::Preload() {
    if (VUVCompteList* list = mList->Get()) VUVPreloadCompteList(*this, *list);
}

void VUVPreloadCompteList(VUVDetailFilter& filter, VUVCompteList& list) {
    VUVDetailFeed* feed = filter.GetFeed();
    if (!feed) return;
    VUVDetailFeed::LoadBracket load(*feed);
    VUVCompte& compte = list.GetCompte();
    Operation op;
    int32_t id = 0;
    uint32_t line = 0;
    // The operations the register shows, in its order.
    for (bool more = list.GetFirstOperation(&op, &id, &line); more; more = list.GetNextOperation(&op, &id, &line))
        filter.PreloadOperation(compte, id, op);
}

bool VUVCompteListDetailFilter::IsGoodSign(const Operation& op) const {
    if (mMontantType == 0) return op.montant < 0;
    if (mMontantType == 1) return op.montant > 0;
    return op.montant != 0;
}

bool VUVCompteListDetailFilter::OperationIsConcerned(VUVCompte& compte, int32_t id, Operation& op) {
    return VUVCompteDetailFilter::OperationIsConcerned(compte, id, op) && IsGoodSign(op) && mTvaFilter != 1;
}

bool VUVCompteListDetailFilter::OperationTvaIsConcerned(VUVCompte& compte, int32_t id, Operation& op) {
    return VUVCompteDetailFilter::OperationTvaIsConcerned(compte, id, op) && IsGoodSign(op) && mTvaFilter != 0;
}

bool VUVCompteListDetailFilter::SousOperationIsConcerned(VUVCompte& compte, int32_t id, Operation& op,
                                                         int32_t sousOpId, SousOperation& sousOp) {
    return VUVCompteDetailFilter::SousOperationIsConcerned(compte, id, op, sousOpId, sousOp) && IsGoodSign(op) &&
           mTvaFilter != 1;
}

bool VUVCompteListDetailFilter::SousOperationTvaIsConcerned(VUVCompte& compte, int32_t id, Operation& op,
                                                            int32_t sousOpId, SousOperation& sousOp) {
    return VUVCompteDetailFilter::SousOperationTvaIsConcerned(compte, id, op, sousOpId, sousOp) && IsGoodSign(op) &&
           mTvaFilter != 0;
}
