#include "account/VUVDetailFilter.h"

#include "account/VUVCompte.h"
#include "account/VUVDetailFilterAddOn.h"
#include "app/VUVContainer.h"
#include "core/CPResourceSet.h"
#include "core/CPString.h"
#include "group/VUVUserPreferences.h"
#include "group/VUVUserSets.h"
#include "records/Operation.h"
#include "records/VUVSelectionCriteria.h"
#include "core/CPDates.h"
#include "core/CPException.h"

#include <utility>
#include <vector>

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

// The operation with a split line's share added (sign 1) or taken away (-1).
Operation WithSousOperation(const Operation& op, const SousOperation& sousOp, int sign) {
    Operation copy = op;
    copy.montantSousOp += sign * sousOp.montant;
    copy.montantTvaSousOp += sign * sousOp.montantTva;
    copy.sousOpsNbr = int16_t(copy.sousOpsNbr + sign);
    return copy;
}

} // namespace

VUVDetailFilter::VUVDetailFilter(bool tvaSplit, bool sousOps, short statusMask, MontantType montantType,
                                 TvaFilter tvaFilter)
    : mTvaSplit(tvaSplit), mSousOps(sousOps), mStatusMask(statusMask), mMontantType(montantType),
      mTvaFilter(tvaFilter) {}

VUVDetailFilter::~VUVDetailFilter() = default;

void VUVDetailFilter::SetDetail(VUVDetailFeed& detail) {
    mDetail = &detail;
    detail.GetDetailBroadcaster().AddListener(this, true);
}

void VUVDetailFilter::DetailGone(VUVDetailFeed& detail) {
    if (mDetail != &detail) return;
    detail.GetDetailBroadcaster().RemoveListener(this);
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

void VUVDetailFilter::AppendStatusNames(unsigned char* name, short mask) {
    if (mask & 1) AppendComma(name), AppendText(name, kPrevuIndex);
    if (mask & 2) AppendComma(name), AppendText(name, kEngageIndex);
    if (mask & 4) AppendComma(name), AppendText(name, kPointeIndex);
}

void VUVDetailFilter::AppendMontantTypeName(unsigned char* name, MontantType type) {
    if (type == 0) AppendComma(name), AppendText(name, kNegativeIndex);
    else if (type == 1) AppendComma(name), AppendText(name, kPositiveIndex);
}

void VUVDetailFilter::AppendTvaFilterName(unsigned char* name, TvaFilter filter) {
    if (filter <= 2) AppendComma(name), AppendText(name, short(kNetIndex + filter));
}

unsigned char* VUVDetailFilter::CriteriaText(const unsigned char* criteria, unsigned char* text) {
    text[0] = 0;
    if (!criteria[0]) return text;
    CPString(kTitleStrings, kTitleCriteriaIndex).GetString(text);
    CPStrInsertVar(text, 1, criteria);
    return text;
}

unsigned char* VUVDetailFilter::GetFilterName(unsigned char* name) {
    name[0] = 0;
    if (mStatusMask != 7) AppendStatusNames(name, mStatusMask);
    AppendMontantTypeName(name, mMontantType);
    AppendTvaFilterName(name, mTvaFilter);
    if (mAddOn) mAddOn->AddToFilterName(name);
    return name;
}

unsigned char* VUVDetailFilter::GetName(unsigned char* name) {
    Str255 owner, sub, criteria, part;
    GetOwnerName(owner);
    GetSubName(sub);
    CriteriaText(GetFilterName(criteria), part);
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

bool VUVDetailFilter::IsGoodMontant(double amount) const { return amount <= -0.0001 || amount >= 0.0001; }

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

// The lines an operation has in the window go whatever the record says now: the
// window finds them by identity and takes back what they brought, so a record that
// changed without the window hearing of it leaves no line behind.
void VUVDetailFilter::RemoveOperationLines(VUVCompte& compte, int32_t id, Operation& op) {
    if (!mDetail) return;
    const OperationAmounts amounts = LineAmounts(op, mTvaSplit, mSousOps);
    mDetail->RemoveItemFromDetail(kDetailOperation, compte, id, 0, op.date, amounts.net, op.status, false);
    if (mTvaSplit)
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
    AddSousOperationLines(compte, id, op, sousOpId, sousOp, quiet);
}

void VUVDetailFilter::AddSousOperationLines(VUVCompte& compte, int32_t id, Operation& op, int32_t sousOpId,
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
    if (!mDetail || !mSousOps) return;
    const double net = mTvaSplit ? sousOp.montant - sousOp.montantTva : double(sousOp.montant);
    mDetail->RemoveItemFromDetail(kDetailSousOperation, compte, id, sousOpId, op.date, net, op.status, false);
    if (mTvaSplit)
        mDetail->RemoveItemFromDetail(kDetailSousOperationTva, compte, id, sousOpId, op.date,
                                      double(sousOp.montantTva), op.status, true);
}

void VUVDetailFilter::ModifySousOperation(VUVCompte& compte, int32_t id, Operation& op, int32_t sousOpId,
                                          SousOperation& before, SousOperation& after) {
    // Not the overridable add: a derived filter has already turned the records into
    // what it lists (the group's currency), and must not do it twice.
    RemoveSousOperationLines(compte, id, op, sousOpId, before);
    AddSousOperationLines(compte, id, op, sousOpId, after, false);
}

void VUVDetailFilter::DeleteSousOperation(VUVCompte& compte, int32_t id, Operation& op, int32_t sousOpId,
                                          SousOperation& sousOp) {
    RemoveSousOperationLines(compte, id, op, sousOpId, sousOp);
}

void VUVDetailFilter::PreloadCompte(VUVCompte& compte) {
    if (!mDetail) return;
    VUVDetailFeed::LoadBracket load(*mDetail);
    // Criteria on amounts round to the group's decimals: asked once for the whole load.
    VUVSelectionDecimalsHold decimals;
    // The add-on may keep what it works out of the account until the load ends.
    struct AddOnLoad {
        AddOnLoad(VUVDetailFilterAddOn* addOn, VUVCompte& compte) : addOn(addOn) {
            if (addOn) addOn->AccountLoadBegins(compte);
        }
        ~AddOnLoad() {
            if (addOn) addOn->AccountLoadEnds();
        }
        AddOnLoad(const AddOnLoad&) = delete;
        AddOnLoad& operator=(const AddOnLoad&) = delete;
        VUVDetailFilterAddOn* addOn;
    } addOnLoad(mAddOn, compte);
    Operation op;
    uint16_t firstMonth = 0, firstYear = 0, lastMonth = 0, lastYear = 0;
    if (GetMonthsSpan(&firstMonth, &firstYear, &lastMonth, &lastYear)) {
        for (int32_t id : compte.GetMonthIndex().OperationsIn(firstMonth, firstYear, lastMonth, lastYear)) {
            compte.GetOperation(id, &op);
            PreloadOperation(compte, id, op);
        }
        return;
    }
    int32_t id = 0;
    for (bool more = compte.GetFirstOperation(op, id); more; more = compte.GetNextOperation(op, id))
        PreloadOperation(compte, id, op);
}

void VUVDetailFilter::PreloadOperation(VUVCompte& compte, int32_t id, Operation& op) {
    AddOperation(compte, id, op, true);
    if (op.sousOpsNbr <= 0 || !mSousOps) return;
    SousOperation line;
    int32_t lineId = 0;
    for (bool next = compte.GetFirstSousOperation(op, &line, &lineId); next;
         next = compte.GetNextSousOperation(op, &line, &lineId))
        AddSousOperation(compte, id, op, lineId, line, true);
}

void VUVDetailFilter::AddMonthToFilterName(unsigned char* name, unsigned short month, unsigned short year) {
    Str255 text;
    if (name[0]) CPStrConcat(name, reinterpret_cast<const unsigned char*>("\x02, "), 255);
    CPStrConcat(name, CPGetMonthName(int16_t(month), text), 255);
    if (name[0] >= 1 && name[0] <= 254) name[++name[0]] = ' ';
    CPStrConcat(name, CPGetShortYear(int16_t(year), text), 255);
}

void VUVDetailFilter::AddMonthsToFilterName(unsigned char* name, unsigned short firstMonth,
                                            unsigned short firstYear, unsigned short lastMonth,
                                            unsigned short lastYear) {
    Str255 text;
    auto monthAndYear = [&](unsigned short month, unsigned short year) {
        CPStrConcat(name, CPGetMonthName(int16_t(month), text), 255);
        if (name[0] < 255) name[++name[0]] = ' ';
        CPStrConcat(name, CPGetShortYear(int16_t(year), text), 255);
    };
    if (name[0]) CPStrConcat(name, reinterpret_cast<const unsigned char*>("\x02, "), 255);
    monthAndYear(firstMonth, firstYear);
    if (firstMonth == lastMonth && firstYear == lastYear) return;
    CPStrConcat(name, reinterpret_cast<const unsigned char*>("\x02.."), 255);
    monthAndYear(lastMonth, lastYear);
}

void VUVDetailFilter::AddMonthToFilterName(unsigned char* name, unsigned short month) {
    Str255 text;
    if (name[0]) CPStrConcat(name, reinterpret_cast<const unsigned char*>("\x02, "), 255);
    CPStrConcat(name, CPGetMonthName(int16_t(month), text), 255);
}

void VUVDetailFilter::FollowSousOperations(VUVCompte& compte, int32_t id, Operation& op) {
    std::vector<std::pair<int32_t, SousOperation>> lines;
    SousOperation line;
    int32_t lineId = 0;
    for (bool more = compte.GetFirstSousOperation(op, &line, &lineId); more;
         more = compte.GetNextSousOperation(op, &line, &lineId))
        lines.emplace_back(lineId, line);
    for (auto& [sousOpId, sousOp] : lines) ModifySousOperation(compte, id, op, sousOpId, sousOp, sousOp);
}

void VUVDetailFilter::FollowOperationRest(VUVCompte& compte, int32_t id, const Operation& before,
                                          const Operation& after) {
    if (!mSousOps) return;
    const OperationAmounts was = LineAmounts(before, mTvaSplit, true), is = LineAmounts(after, mTvaSplit, true);
    if (was.net == is.net && was.tva == is.tva) return;
    Operation b = before, a = after;
    ModifyOperation(compte, id, b, a);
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
        // Split lines are listed under their operation's date and status and pass the
        // filter with it: they follow it.
        if (mSousOps && (m->oldOperation->sousOpsNbr > 0 || m->newOperation->sousOpsNbr > 0))
            FollowSousOperations(compte, m->id, *m->newOperation);
        break;
    }
    case kVUVCompteOperationDeleted: {
        auto* m = static_cast<VUVCompteOperationMessage*>(data);
        DeleteOperation(compte, m->id, *m->operation);
        break;
    }
    // An operation's own line carries what its split lines leave, so it follows
    // each change of a split line. The account sends an added or deleted split line
    // with its operation as it is afterwards, a changed one with it as it was.
    case kVUVCompteSousOperationAdded: {
        auto* m = static_cast<VUVCompteSousOperationMessage*>(data);
        AddSousOperation(compte, m->operationId, *m->operation, m->sousOperationId, *m->sousOperation, false);
        const Operation after = *m->operation;
        FollowOperationRest(compte, m->operationId, WithSousOperation(after, *m->sousOperation, -1), after);
        break;
    }
    case kVUVCompteSousOperationModified: {
        auto* m = static_cast<VUVCompteModifySousOperationMessage*>(data);
        ModifySousOperation(compte, m->operationId, *m->operation, m->sousOperationId, *m->oldSousOperation,
                            *m->newSousOperation);
        // A deleted record holds no share.
        const Operation before = *m->operation;
        Operation after = before;
        if (!m->oldSousOperation->header.deleted) after = WithSousOperation(after, *m->oldSousOperation, -1);
        if (!m->newSousOperation->header.deleted) after = WithSousOperation(after, *m->newSousOperation, 1);
        FollowOperationRest(compte, m->operationId, before, after);
        break;
    }
    case kVUVCompteSousOperationDeleted: {
        auto* m = static_cast<VUVCompteSousOperationMessage*>(data);
        DeleteSousOperation(compte, m->operationId, *m->operation, m->sousOperationId, *m->sousOperation);
        // The record may already be marked deleted: its share was the operation's all the same.
        const Operation after = *m->operation;
        FollowOperationRest(compte, m->operationId, WithSousOperation(after, *m->sousOperation, 1), after);
        break;
    }
    default: break;
    }
}
