#include "mainwindow/VUVDetailFilter.h"

#include "account/VUVCompte.h"
#include "accountmodules/detail/VUVDetailFilterAddOn.h"
#include "app/VUVContainer.h"
#include "core/CPResourceSet.h"
#include "core/CPString.h"
#include "group/VUVUserPreferences.h"
#include "group/VUVUserSets.h"
#include "mainwindow/VUVDetail.h"
#include "records/Operation.h"

namespace {

// Texts of the criteria in a title.
enum : short {
    kCriteriaStrings = 375, kNegativeIndex = 8, kPositiveIndex = 9, kPrevuIndex = 29, kEngageIndex = 30,
    kPointeIndex = 31, kNetIndex = 48, kTvaOnlyIndex = 49, kNetAndTvaIndex = 50,
};
enum : short { kTitleStrings = 360, kTitleIndex = 70, kTitleCriteriaIndex = 71 };

void AppendComma(unsigned char* title) {
    if (title[0] >= 1 && title[0] <= 254) title[++title[0]] = ',';
}

void AppendText(unsigned char* title, short index) {
    CPStrConcat(title, CPString(kCriteriaStrings, index), 255);
}

// The amounts of an operation's net and VAT lines under the filter's two modes.
struct OperationAmounts {
    double net;
    double tva;
};

OperationAmounts LineAmounts(const Operation& op, bool tvaSplit, bool sousOps) {
    if (tvaSplit && sousOps)
        return {(op.montant - op.montantTva) - (op.montantSousOp - op.montantTvaSousOp),
                op.montantTva - op.montantTvaSousOp};
    if (tvaSplit) return {op.montant - op.montantTva, op.montantTva};
    if (sousOps) return {op.montant - op.montantSousOp, 0};
    return {op.montant, 0};
}

} // namespace

VUVDetailFilter::VUVDetailFilter(bool tvaSplit, bool sousOps, short statusMask, MontantType montantType,
                                 TvaFilter tvaFilter)
    : mTvaSplit(tvaSplit), mSousOps(sousOps), mStatusMask(statusMask), mMontantType(montantType),
      mTvaFilter(tvaFilter) {}

VUVDetailFilter::~VUVDetailFilter() = default;

void VUVDetailFilter::SetDetail(VUVDetail& detail) {
    mDetail = &detail;
    detail.AddListener(this, true);
}

void VUVDetailFilter::DetailGone(VUVDetail& detail) {
    if (mDetail != &detail) return;
    detail.RemoveListener(this);
    mDetail = nullptr;
}

void VUVDetailFilter::MustDie() {
    if (mDetail) mDetail->FilterMustDie();
}

unsigned char* VUVDetailFilter::GetOwnerName(unsigned char* name) {
    name[0] = 0;
    return name;
}

unsigned char* VUVDetailFilter::GetSubName(unsigned char* name) {
    CPString(kVUVDetailStrings, short(mKind + kVUVDetailSubNameBase)).GetString(name);
    return name;
}

unsigned char* VUVDetailFilter::GetFilterName(unsigned char* name) {
    name[0] = 0;
    if (mStatusMask != 7) {
        if (mStatusMask & 1) AppendText(name, kPrevuIndex);
        if (mStatusMask & 2) AppendComma(name), AppendText(name, kEngageIndex);
        if (mStatusMask & 4) AppendComma(name), AppendText(name, kPointeIndex);
    }
    if (mMontantType == 0) AppendComma(name), AppendText(name, kNegativeIndex);
    else if (mMontantType == 1) AppendComma(name), AppendText(name, kPositiveIndex);
    if (mTvaFilter <= 2) {
        AppendComma(name);
        AppendText(name, short(kNetIndex + mTvaFilter));
    }
    if (mAddOn) mAddOn->AddToFilterName(name);
    return name;
}

unsigned char* VUVDetailFilter::GetName(unsigned char* name) {
    Str255 owner, sub, criteria, part = {0};
    GetOwnerName(owner);
    GetSubName(sub);
    GetFilterName(criteria);
    if (criteria[0]) {
        CPString(kTitleStrings, kTitleCriteriaIndex).GetString(part);
        CPStrInsertVar(part, 1, criteria);
    }
    CPString(kTitleStrings, kTitleIndex).GetString(name);
    CPStrInsertVar(name, 1, owner);
    CPStrInsertVar(name, 2, sub);
    CPStrInsertVar(name, 3, part);
    return name;
}

bool VUVDetailFilter::OperationIsConcerned(VUVCompte& compte, int32_t id, Operation& op) {
    return !mAddOn || mAddOn->OperationIsConcerned(compte, id, op);
}
bool VUVDetailFilter::OperationTvaIsConcerned(VUVCompte& compte, int32_t id, Operation& op) {
    return !mAddOn || mAddOn->OperationTvaIsConcerned(compte, id, op);
}
bool VUVDetailFilter::SousOperationIsConcerned(VUVCompte& compte, int32_t id, Operation& op, int32_t sousOpId,
                                               SousOperation& sousOp) {
    return !mAddOn || mAddOn->SousOperationIsConcerned(compte, id, op, sousOpId, sousOp);
}
bool VUVDetailFilter::SousOperationTvaIsConcerned(VUVCompte& compte, int32_t id, Operation& op, int32_t sousOpId,
                                                  SousOperation& sousOp) {
    return !mAddOn || mAddOn->SousOperationTvaIsConcerned(compte, id, op, sousOpId, sousOp);
}

bool VUVDetailFilter::IsGoodStatus(OpStatus status) const {
    return status <= 2 && (mStatusMask & (1 << status)) != 0;
}

bool VUVDetailFilter::IsGoodType(double amount) const {
    if (mMontantType == 0) return amount < 0;
    if (mMontantType == 1) return amount > 0;
    return true;
}

bool VUVDetailFilter::IsGoodMontant(double amount) { return amount <= -0.0001 || amount >= 0.0001; }

// Every path tests the operation's amount the same way (no line below 0.0001), so a
// window after any change lists what a fresh load would.
void VUVDetailFilter::AddOperationLines(VUVCompte& compte, int32_t id, Operation& op, bool quiet) {
    if (!mDetail || !IsGoodStatus(op.status)) return;
    const OperationAmounts amounts = LineAmounts(op, mTvaSplit, mSousOps);
    if (IsGoodMontant(amounts.net) && mTvaFilter != 1 && IsGoodType(amounts.net) &&
        OperationIsConcerned(compte, id, op))
        mDetail->AddItemToDetail(kDetailOperation, compte, id, 0, op.date, amounts.net, op.status, false, quiet);
    if (mTvaSplit && IsGoodMontant(amounts.tva) && mTvaFilter != 0 && IsGoodType(amounts.tva) &&
        OperationTvaIsConcerned(compte, id, op))
        mDetail->AddItemToDetail(kDetailOperationTva, compte, id, 0, op.date, amounts.tva, op.status, true, quiet);
}

void VUVDetailFilter::RemoveOperationLines(VUVCompte& compte, int32_t id, Operation& op) {
    if (!mDetail || !IsGoodStatus(op.status)) return;
    const OperationAmounts amounts = LineAmounts(op, mTvaSplit, mSousOps);
    // A line that is not listed is not found: removing is harmless.
    if (amounts.net != 0 && mTvaFilter != 1 && IsGoodType(amounts.net))
        mDetail->RemoveItemFromDetail(kDetailOperation, compte, id, 0, op.date, amounts.net, op.status, false);
    if (mTvaSplit && amounts.tva != 0 && mTvaFilter != 0 && IsGoodType(amounts.tva))
        mDetail->RemoveItemFromDetail(kDetailOperationTva, compte, id, 0, op.date, amounts.tva, op.status, true);
}

void VUVDetailFilter::AddOperation(VUVCompte& compte, int32_t id, Operation& op, bool quiet) {
    AddOperationLines(compte, id, op, quiet);
}

void VUVDetailFilter::ModifyOperation(VUVCompte& compte, int32_t id, Operation& before, Operation& after) {
    RemoveOperationLines(compte, id, before);
    AddOperationLines(compte, id, after, false);
}

void VUVDetailFilter::DeleteOperation(VUVCompte& compte, int32_t id, Operation& op) {
    RemoveOperationLines(compte, id, op);
}

void VUVDetailFilter::AddSousOperation(VUVCompte& compte, int32_t id, Operation& op, int32_t sousOpId,
                                       SousOperation& sousOp, bool quiet) {
    if (!mDetail || !mSousOps || !IsGoodStatus(op.status)) return;
    const double net = mTvaSplit ? sousOp.montant - sousOp.montantTva : double(sousOp.montant);
    if (net != 0 && IsGoodType(net) && SousOperationIsConcerned(compte, id, op, sousOpId, sousOp) && mTvaFilter != 1)
        mDetail->AddItemToDetail(kDetailSousOperation, compte, id, sousOpId, op.date, net, op.status, false, quiet);
    const double tva = sousOp.montantTva;
    if (mTvaSplit && tva != 0 && IsGoodType(tva) && SousOperationTvaIsConcerned(compte, id, op, sousOpId, sousOp) &&
        mTvaFilter != 0)
        mDetail->AddItemToDetail(kDetailSousOperationTva, compte, id, sousOpId, op.date, tva, op.status, true, quiet);
}

void VUVDetailFilter::RemoveSousOperationLines(VUVCompte& compte, int32_t id, Operation& op, int32_t sousOpId,
                                               SousOperation& sousOp) {
    if (!mDetail || !mSousOps || !IsGoodStatus(op.status)) return;
    const double net = mTvaSplit ? sousOp.montant - sousOp.montantTva : double(sousOp.montant);
    if (net != 0 && IsGoodType(net) && mTvaFilter != 1)
        mDetail->RemoveItemFromDetail(kDetailSousOperation, compte, id, sousOpId, op.date, net, op.status, false);
    const double tva = sousOp.montantTva;
    if (mTvaSplit && tva != 0 && IsGoodType(tva) && mTvaFilter != 0)
        mDetail->RemoveItemFromDetail(kDetailSousOperationTva, compte, id, sousOpId, op.date, tva, op.status, true);
}

void VUVDetailFilter::ModifySousOperation(VUVCompte& compte, int32_t id, Operation& op, int32_t sousOpId,
                                          SousOperation& before, SousOperation& after) {
    RemoveSousOperationLines(compte, id, op, sousOpId, before);
    AddSousOperation(compte, id, op, sousOpId, after, false);
}

void VUVDetailFilter::DeleteSousOperation(VUVCompte& compte, int32_t id, Operation& op, int32_t sousOpId,
                                          SousOperation& sousOp) {
    RemoveSousOperationLines(compte, id, op, sousOpId, sousOp);
}

void VUVDetailFilter::PreloadCompte(VUVCompte& compte) {
    if (!mDetail) return;
    VUVDetail::LoadBracket load(*mDetail);
    Operation op;
    int32_t id = 0;
    for (bool more = compte.GetFirstOperation(op, id); more; more = compte.GetNextOperation(op, id)) {
        AddOperation(compte, id, op, true);
        if (op.sousOpsNbr <= 0 || !mSousOps) continue;
        SousOperation line;
        int32_t lineId = 0;
        for (bool next = compte.GetFirstSousOperation(op, &line, &lineId); next;
             next = compte.GetNextSousOperation(op, &line, &lineId))
            AddSousOperation(compte, id, op, lineId, line, true);
    }
}

void VUVDetailFilter::FollowCompte(VUVCompte& compte, uint32_t code, void* data) {
    switch (code) {
    case kVUVCompteOperationAdded: {
        auto* m = static_cast<VUVCompteOperationMessage*>(data);
        AddOperation(compte, m->id, *m->operation, false);
        break;
    }
    case kVUVCompteOperationModified: {
        auto* m = static_cast<VUVCompteModifyOperationMessage*>(data);
        ModifyOperation(compte, m->id, *m->oldOperation, *m->newOperation);
        break;
    }
    case kVUVCompteOperationDeleted: {
        auto* m = static_cast<VUVCompteOperationMessage*>(data);
        DeleteOperation(compte, m->id, *m->operation);
        break;
    }
    case kVUVCompteSousOperationAdded: {
        auto* m = static_cast<VUVCompteSousOperationMessage*>(data);
        AddSousOperation(compte, m->operationId, *m->operation, m->sousOperationId, *m->sousOperation, false);
        break;
    }
    case kVUVCompteSousOperationModified: {
        auto* m = static_cast<VUVCompteModifySousOperationMessage*>(data);
        ModifySousOperation(compte, m->operationId, *m->operation, m->sousOperationId, *m->oldSousOperation,
                            *m->newSousOperation);
        break;
    }
    case kVUVCompteSousOperationDeleted: {
        auto* m = static_cast<VUVCompteSousOperationMessage*>(data);
        DeleteSousOperation(compte, m->operationId, *m->operation, m->sousOperationId, *m->sousOperation);
        break;
    }
    default: break;
    }
}
