#include "mainwindow/VUVSubDetailFilter.h"

#include "account/VUVCompte.h"
#include "app/VUVContainer.h"
#include "core/CPString.h"
#include "mainwindow/VUVDetail.h"

#include <algorithm>

VUVSubDetailFilter::VUVSubDetailFilter(VUVDetail& parent, short statusMask, MontantType montantType,
                                       TvaFilter tvaFilter)
    : VUVDetailFilter(parent.GetFilter()->GetTvaSplit(), parent.GetFilter()->GetSousOpsMode(),
                      short(statusMask & parent.GetFilter()->GetStatusMask()), montantType, tvaFilter),
      mParent(&parent),
      mParentMask(parent.GetFilter()->GetStatusMask()),
      mParentType(parent.GetFilter()->GetTypeFilter()),
      mParentTva(parent.GetFilter()->GetTvaFilter()) {
    mKind = kKind;
    parent.GetOwnerName(mParentOwner);
    parent.GetSubName(mParentSubName);
    parent.GetName(mParentName);
    parent.AddListener(this, true);
    if (gContainer) gContainer->AddListener(this, true);
}

VUVSubDetailFilter::~VUVSubDetailFilter() = default;

// The parent window unlinks itself when it goes.
bool VUVSubDetailFilter::ParentAlive() const {
    return std::find(mBroadcasters.begin(), mBroadcasters.end(), static_cast<CPBroadcaster*>(mParent)) !=
           mBroadcasters.end();
}

void VUVSubDetailFilter::ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) {
    if (sender == static_cast<CPBroadcaster*>(mParent) && broadcastClass == kVUVDetailMessage) {
        FollowParent(code, data);
        return;
    }
    if (broadcastClass != kVUVContainerMessage || code != kVUVContainerCompteClosing || !data) return;
    auto* compte = dynamic_cast<VUVCompte*>(static_cast<VUVUserCompteServices*>(data));
    if (compte && mDevises.count(compte)) MustDie();
}

void VUVSubDetailFilter::FollowParent(uint32_t code, void* data) {
    if (!mDetail || !ParentAlive()) return;
    if (code == kVUVDetailLoaded) {
        mDetail->Reset();
        mDetail->Preload();
        return;
    }
    if ((code != kVUVDetailItemAdded && code != kVUVDetailItemRemoved) || !data) return;
    const auto& message = *static_cast<VUVDetailItemMessage*>(data);
    const DetailItem& item = message.item;
    if (!item.compte) return;
    const bool tva = item.type == kDetailOperationTva || item.type == kDetailSousOperationTva;
    if (code == kVUVDetailItemRemoved) {
        mDetail->RemoveItemFromDetail(item.type, *item.compte, item.operation, item.sousOperation, item.date,
                                      message.amount, message.status, tva);
    } else if (ItemIsConcerned(item.type, message.status, message.amount)) {
        mDevises.try_emplace(item.compte, mParent->GetCompteDeviseCode(*item.compte));
        mDetail->AddItemToDetail(item.type, *item.compte, item.operation, item.sousOperation, item.date,
                                 message.amount, message.status, tva, false);
    }
}

void VUVSubDetailFilter::Preload() {
    if (!mDetail || !ParentAlive()) return;
    VUVDetail::LoadBracket load(*mDetail);
    for (int32_t i = 1, count = mParent->GetNbOfItems(); i <= count; ++i) {
        DetailItem item;
        double amount = 0;
        bool tva = false;
        if (!mParent->GetDetailItem(i, &item) || !item.compte || !mParent->GetDetailItemMontant(i, &amount, &tva))
            continue;
        if (!ItemIsConcerned(item.type, item.status, amount)) continue;
        if (!mDevises.count(item.compte)) mDevises[item.compte] = mParent->GetCompteDeviseCode(*item.compte);
        mDetail->AddItemToDetail(item.type, *item.compte, item.operation, item.sousOperation, item.date, amount,
                                 item.status, tva, false);
    }
}

uint32_t VUVSubDetailFilter::GetCompteDeviseCode(VUVCompte& compte) {
    if (ParentAlive()) return mParent->GetCompteDeviseCode(compte);
    auto found = mDevises.find(&compte);
    return found == mDevises.end() ? 0 : found->second;
}

bool VUVSubDetailFilter::ItemIsConcerned(DetailItemType type, OpStatus status, double amount) const {
    if (!IsGoodStatus(status)) return false;
    if (mMontantType == 0 ? !(amount < 0) : mMontantType == 1 ? !(amount > 0) : amount == 0) return false;
    const bool tvaLine = type == kDetailOperationTva || type == kDetailSousOperationTva;
    switch (mTvaFilter) {
    case 2: return true;
    case 1: return tvaLine;
    case 0: return !tvaLine;
    default: return false;
    }
}

unsigned char* VUVSubDetailFilter::GetOwnerName(unsigned char* name) {
    CPStrCopy(mParentOwner, name);
    return name;
}

unsigned char* VUVSubDetailFilter::GetFilterName(unsigned char* name) {
    name[0] = 0;
    if (mStatusMask != mParentMask && mStatusMask != 7) AppendStatusNames(name, mStatusMask);
    if (mMontantType != mParentType && mMontantType != 2) AppendMontantTypeName(name, mMontantType);
    if (mTvaFilter != mParentTva && mTvaFilter != 2) AppendTvaFilterName(name, mTvaFilter);
    return name;
}

unsigned char* VUVSubDetailFilter::GetSubName(unsigned char* name) {
    Str255 criteria, text;
    CPStrCopy(mParentSubName, name);
    CPStrConcat(name, CriteriaText(GetFilterName(criteria), text), 255);
    return name;
}

unsigned char* VUVSubDetailFilter::GetName(unsigned char* name) {
    Str255 criteria, text;
    CPStrCopy(mParentName, name);
    CPStrConcat(name, CriteriaText(GetFilterName(criteria), text), 255);
    return name;
}
