#include "account/VUVCompteDetailFilters.h"

#include "account/VUVCompte.h"
#include "account/VUVDetailFilterAddOn.h"
#include "app/VUVContainer.h"
#include "core/CPDates.h"
#include "core/CPResourceSet.h"
#include "core/CPString.h"
#include "platform/TextUtils.h"
#include "records/Operation.h"
#include "records/Schedules.h"

#include <cmath>

// ---------------------------------------------------------------- one account

VUVCompteDetailFilter::VUVCompteDetailFilter(VUVCompte& compte, bool tvaSplit, bool sousOps, short statusMask,
                                             MontantType montantType, TvaFilter tvaFilter)
    : VUVDetailFilter(tvaSplit, sousOps, statusMask, montantType, tvaFilter), mCompte(&compte) {
    mKind = kDetailFilterCompte;
    compte.AddListener(this, true);
    if (gContainer) gContainer->AddListener(this, true);
}

VUVCompteDetailFilter::~VUVCompteDetailFilter() = default;

void VUVFollowSousOperationOwner(VUVDetailFilter& filter, VUVCompte& compte, uint32_t code, void* data) {
    if (!filter.GetSousOpsMode() || !data) return;
    // 'CPTE' 8 and 10 carry the operation as it is after the change, 9 as it was before.
    Operation before, after;
    int32_t id = 0;
    auto shift = [](Operation& op, const SousOperation& line, double sign) {
        op.montantSousOp += sign * line.montant;
        op.montantTvaSousOp += sign * line.montantTva;
    };
    if (code == kVUVCompteSousOperationAdded || code == kVUVCompteSousOperationDeleted) {
        auto* m = static_cast<VUVCompteSousOperationMessage*>(data);
        id = m->operationId;
        before = after = *m->operation;
        if (code == kVUVCompteSousOperationAdded) shift(before, *m->sousOperation, -1);
        else shift(before, *m->sousOperation, +1);
    } else if (code == kVUVCompteSousOperationModified) {
        auto* m = static_cast<VUVCompteModifySousOperationMessage*>(data);
        id = m->operationId;
        before = after = *m->operation;
        shift(after, *m->oldSousOperation, -1);
        shift(after, *m->newSousOperation, +1);
    } else if (code == kVUVCompteOperationModified) {
        // The split lines carry their operation's status and date, and its tests.
        auto* m = static_cast<VUVCompteModifyOperationMessage*>(data);
        if (m->newOperation->sousOpsNbr <= 0 && m->oldOperation->sousOpsNbr <= 0) return;
        SousOperation line;
        int32_t lineId = 0;
        for (bool more = compte.GetFirstSousOperation(*m->newOperation, &line, &lineId); more;
             more = compte.GetNextSousOperation(*m->newOperation, &line, &lineId)) {
            filter.DeleteSousOperation(compte, m->id, *m->oldOperation, lineId, line);
            filter.AddSousOperation(compte, m->id, *m->newOperation, lineId, line, false);
        }
        return;
    } else {
        return;
    }
    filter.ModifyOperation(compte, id, before, after);
}

void VUVCompteDetailFilter::ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) {
    if (broadcastClass == kVUVCompteMessage && sender == static_cast<CPBroadcaster*>(mCompte) && data) {
        FollowCompte(*mCompte, code, data);
        VUVFollowSousOperationOwner(*this, *mCompte, code, data);
    }
    else if (broadcastClass == kVUVContainerMessage && code == kVUVContainerCompteClosing &&
             data == static_cast<VUVUserCompteServices*>(mCompte))
        MustDie();
}

void VUVCompteDetailFilter::Preload() { PreloadCompte(*mCompte); }

VUVCompte* VUVCompteDetailFilter::ListedCompte(CPBroadcaster* sender) const {
    return sender == static_cast<CPBroadcaster*>(mCompte) ? mCompte : nullptr;
}

unsigned char* VUVCompteDetailFilter::GetOwnerName(unsigned char* name) { return mCompte->GetName(name); }

// ---------------------------------------------------------------- saved criteria

Handle VUVTakeCriteria(Handle* criteria) {
    Handle taken = criteria ? *criteria : nullptr;
    if (criteria) *criteria = nullptr;
    return taken;
}

const unsigned char* VUVNameOrEmpty(const unsigned char* name) {
    static constexpr unsigned char kEmpty[1] = {0};
    return name ? name : kEmpty;
}

VUVSelectionFilterAddOn* VUVMakeSelectionAddOn(Handle* criteria, const CPDataEncoding& encoding,
                                               const unsigned char* name) {
    return new VUVSelectionFilterAddOn(VUVNameOrEmpty(name), VUVTakeCriteria(criteria), encoding);
}

VUVCompteSelectionDetailFilter::VUVCompteSelectionDetailFilter(VUVCompte& compte, bool tvaSplit, short statusMask,
                                                               MontantType montantType, Handle* criteria,
                                                               const CPDataEncoding& encoding,
                                                               const unsigned char* name)
    : VUVSelectionDetailFilter_T(kDetailFilterCompteSelection, criteria, encoding, name, compte, tvaSplit, false,
                                 statusMask, montantType, TvaFilter(2)) {
    mSousOps = mSelection->HasSousOperations();
}

// ---------------------------------------------------------------- shared pieces

namespace {

constexpr short kSoldeStrings = 350, kSoldeAllIndex = 31, kSoldeEngageIndex = 34, kSoldePointeIndex = 37;

const unsigned char kComma[] = "\x02, ";
const unsigned char kSpace[] = "\x01 ";
const unsigned char kRange[] = "\x02..";

// Appends one character within 255 when the title's length is in [from, 254].
void AppendSpace(unsigned char* title) {
    if (title[0] < 255) CPStrConcat(title, kSpace, 255);
}

void AppendMonthAndYear(unsigned char* title, uint16_t month, uint16_t year) {
    Str255 text;
    CPStrConcat(title, CPGetMonthName(int16_t(month), text), 255);
    AppendSpace(title);
    CPStrConcat(title, CPGetShortYear(int16_t(year), text), 255);
}

// Reconciled, committed, planned: the bit of the mask, the status, the amount.
struct ReportPart {
    short bit;
    OpStatus status;
    double MontantSet::*amount;
};
constexpr ReportPart kReportParts[] = {
    {4, 2, &MontantSet::pointe}, {2, 1, &MontantSet::engage}, {1, 0, &MontantSet::prevu}};

} // namespace

bool VUVMonthIsConcerned(CPMonth mois, uint32_t date, uint16_t month, uint16_t year) {
    return mois == CPMonth(month) && MonthDateToYear(uint16_t(mois), date) == year;
}

bool VUVMonthsAreConcerned(CPMonth mois, uint32_t date, uint16_t firstMonth, uint16_t firstYear,
                           uint16_t lastMonth, uint16_t lastYear) {
    if (mois < 1 || mois > 12) return false;
    const uint16_t y = MonthDateToYear(uint16_t(mois), date);
    const uint16_t m = uint16_t(mois);
    return (y > firstYear || (y == firstYear && m >= firstMonth)) && (y < lastYear || (y == lastYear && m <= lastMonth));
}

unsigned char* VUVAddMonthToFilterName(unsigned char* title, uint16_t month, uint16_t year) {
    if (title[0] > 0) CPStrConcat(title, kComma, 255);
    AppendMonthAndYear(title, month, year);
    return title;
}

unsigned char* VUVAddMonthsToFilterName(unsigned char* title, uint16_t firstMonth, uint16_t firstYear,
                                        uint16_t lastMonth, uint16_t lastYear) {
    if (title[0] > 0) CPStrConcat(title, kComma, 255);
    AppendMonthAndYear(title, firstMonth, firstYear);
    if (firstMonth == lastMonth && firstYear == lastYear) return title;
    CPStrConcat(title, kRange, 255);
    AppendMonthAndYear(title, lastMonth, lastYear);
    return title;
}

unsigned char* VUVSoldeFilterName(unsigned char* title, short statusMask) {
    title[0] = 0;
    const short index = statusMask == 7 ? kSoldeAllIndex
                        : statusMask == 6 ? kSoldeEngageIndex
                        : statusMask == 4 ? kSoldePointeIndex
                                          : 0;
    if (index) CPString(kSoldeStrings, index).GetString(title);
    return title;
}

MontantSet VUVReportValues(VUVCompte& compte) {
    MontantSet values;
    compte.GetReportValues(&values);
    return values;
}

MontantSet VUVPlusValues(VUVCompte& compte) {
    MontantSet values;
    compte.GetPlusValues(&values);
    return values;
}

void VUVAddReportLines(VUVDetailFeed& detail, VUVCompte& compte, short statusMask, DetailItemType firstKind,
                       const MontantSet& values) {
    for (int i = 0; i < 3; ++i) {
        const ReportPart& part = kReportParts[i];
        if (!(statusMask & part.bit)) continue;
        const double amount = values.*part.amount;
        detail.AddItemToDetail(DetailItemType(firstKind + i), compte, 0, 0, 0, amount, part.status, false, false);
    }
}

void VUVRemoveReportLines(VUVDetailFeed& detail, VUVCompte& compte, short statusMask, DetailItemType firstKind,
                          const MontantSet& values) {
    for (int i = 0; i < 3; ++i) {
        const ReportPart& part = kReportParts[i];
        if (!(statusMask & part.bit)) continue;
        detail.RemoveItemFromDetail(DetailItemType(firstKind + i), compte, 0, 0, 0, values.*part.amount, part.status,
                                    false);
    }
}

// ---------------------------------------------------------------- totals and balances

VUVCompteSumDetailFilter::VUVCompteSumDetailFilter(VUVCompte& compte, bool tvaSplit, bool sousOps, short statusMask,
                                                   MontantType montantType)
    : VUVCompteDetailFilter(compte, tvaSplit, sousOps, statusMask, montantType, 2) {
    mKind = kDetailKindCompteSum;
}

VUVCompteTotalDetailFilter::VUVCompteTotalDetailFilter(VUVCompte& compte, bool tvaSplit, bool sousOps,
                                                       short statusMask, MontantType montantType)
    : VUVTotalFilter_T(compte, tvaSplit, sousOps, statusMask, montantType) {
    mKind = kDetailKindCompteTotal;
}

VUVCompteSoldeDetailFilter::VUVCompteSoldeDetailFilter(VUVCompte& compte, bool tvaSplit, bool sousOps,
                                                       short statusMask, MontantType montantType)
    : VUVSoldeFilter_T(compte, tvaSplit, sousOps, statusMask, montantType) {
    mKind = kDetailKindCompteSolde;
}

VUVCompteTresorDetailFilter::VUVCompteTresorDetailFilter(VUVCompte& compte, bool tvaSplit, bool sousOps,
                                                         short statusMask, MontantType montantType, uint32_t first,
                                                         uint32_t last)
    : VUVTresorFilter_T(first, last, compte, tvaSplit, sousOps, statusMask, montantType, TvaFilter(2)) {}

VUVCompteTresorDetailFilter::VUVCompteTresorDetailFilter(VUVCompte& compte, bool tvaSplit, bool sousOps,
                                                         short statusMask, MontantType montantType, uint32_t date,
                                                         bool oneDay)
    : VUVCompteTresorDetailFilter(compte, tvaSplit, sousOps, statusMask, montantType, oneDay ? date : 0, date) {}

// ---------------------------------------------------------------- months

VUVCompteMonthDetailFilter::VUVCompteMonthDetailFilter(VUVCompte& compte, bool tvaSplit, bool sousOps,
                                                       short statusMask, MontantType montantType,
                                                       TvaFilter tvaFilter, uint16_t month, uint16_t year)
    : VUVMonthFilter_T(month, year, compte, tvaSplit, sousOps, statusMask, montantType, tvaFilter) {
    mKind = kDetailKindCompteMonth;
}

VUVCompteMonthsDetailFilter::VUVCompteMonthsDetailFilter(VUVCompte& compte, bool tvaSplit, bool sousOps,
                                                         short statusMask, MontantType montantType,
                                                         TvaFilter tvaFilter, uint16_t firstMonth,
                                                         uint16_t firstYear, uint16_t lastMonth,
                                                         uint16_t lastYear)
    : VUVMonthsFilter_T(firstMonth, firstYear, lastMonth, lastYear, compte, tvaSplit, sousOps, statusMask,
                        montantType, tvaFilter) {
    mKind = kDetailKindCompteMonths;
}

VUVCompteSelectionMonthDetailFilter::VUVCompteSelectionMonthDetailFilter(
    VUVCompte& compte, bool tvaSplit, short statusMask, MontantType montantType, Handle* criteria,
    const CPDataEncoding& encoding, const unsigned char* name, uint16_t month, uint16_t year)
    : VUVSelectionPeriodFilter_T(kDetailFilterCompteSelection, criteria, encoding, name, compte, tvaSplit, false,
                                 statusMask, montantType, TvaFilter(2), month, year) {}

VUVCompteSelectionMonthsDetailFilter::VUVCompteSelectionMonthsDetailFilter(
    VUVCompte& compte, bool tvaSplit, short statusMask, MontantType montantType, Handle* criteria,
    const CPDataEncoding& encoding, const unsigned char* name, uint16_t firstMonth, uint16_t firstYear,
    uint16_t lastMonth, uint16_t lastYear)
    : VUVSelectionPeriodFilter_T(kDetailFilterCompteSelection, criteria, encoding, name, compte, tvaSplit, false,
                                 statusMask, montantType, TvaFilter(2), firstMonth, firstYear, lastMonth,
                                 lastYear) {}

// ---------------------------------------------------------------- category balance and filter sets

VUVCompteBilanMonthDetailFilter::VUVCompteBilanMonthDetailFilter(VUVCompte& compte, bool tvaSplit, short statusMask,
                                                                 MontantType montantType, uint16_t month,
                                                                 uint16_t year, TvaFilter tvaFilter)
    : VUVCompteMonthDetailFilter(compte, tvaSplit, true, statusMask, montantType, tvaFilter, month, year) {
    mKind = kDetailKindCompteBilan;
}

VUVCompteBilanMonthsDetailFilter::VUVCompteBilanMonthsDetailFilter(VUVCompte& compte, bool tvaSplit,
                                                                   short statusMask, MontantType montantType,
                                                                   uint16_t firstMonth, uint16_t firstYear,
                                                                   uint16_t lastMonth, uint16_t lastYear,
                                                                   TvaFilter tvaFilter)
    : VUVCompteMonthsDetailFilter(compte, tvaSplit, true, statusMask, montantType, tvaFilter, firstMonth, firstYear,
                                  lastMonth, lastYear) {
    mKind = kDetailKindCompteBilan;
}

VUVCompteBilanCatMonthDetailFilter::VUVCompteBilanCatMonthDetailFilter(VUVCompte& compte, bool tvaSplit,
                                                                       short statusMask,
                                                                       MontantType montantType,
                                                                       short categorie, uint16_t month,
                                                                       uint16_t year, TvaFilter tvaFilter)
    : VUVAddOnDetailFilter_T(compte, categorie, tvaSplit, statusMask, montantType, month, year, tvaFilter) {}

VUVCompteBilanCatMonthsDetailFilter::VUVCompteBilanCatMonthsDetailFilter(
    VUVCompte& compte, bool tvaSplit, short statusMask, MontantType montantType, uint16_t firstMonth,
    uint16_t firstYear, uint16_t lastMonth, uint16_t lastYear, short categorie, TvaFilter tvaFilter)
    : VUVAddOnDetailFilter_T(compte, categorie, tvaSplit, statusMask, montantType, firstMonth, firstYear,
                             lastMonth, lastYear, tvaFilter) {}

VUVCompteBilanCatsMonthDetailFilter::VUVCompteBilanCatsMonthDetailFilter(VUVCompte& compte, bool tvaSplit,
                                                                         short statusMask,
                                                                         MontantType montantType,
                                                                         TypeOfCategorie type, uint16_t month,
                                                                         uint16_t year, TvaFilter tvaFilter)
    : VUVAddOnDetailFilter_T(compte, type, tvaSplit, statusMask, montantType, month, year, tvaFilter) {}

VUVCompteBilanCatsMonthsDetailFilter::VUVCompteBilanCatsMonthsDetailFilter(
    VUVCompte& compte, bool tvaSplit, short statusMask, MontantType montantType, uint16_t firstMonth,
    uint16_t firstYear, uint16_t lastMonth, uint16_t lastYear, TypeOfCategorie type, TvaFilter tvaFilter)
    : VUVAddOnDetailFilter_T(compte, type, tvaSplit, statusMask, montantType, firstMonth, firstYear,
                             lastMonth, lastYear, tvaFilter) {}

VUVCompteFiltresFiltreDetailFilter::VUVCompteFiltresFiltreDetailFilter(VUVCompte& compte, bool tvaSplit,
                                                                       short statusMask,
                                                                       MontantType montantType, short filtre,
                                                                       TvaFilter tvaFilter)
    : VUVAddOnDetailFilter_T(compte, filtre, tvaSplit, false, statusMask, montantType, tvaFilter) {
    mKind = kDetailKindCompteFiltres;
    mSousOps = HasSousOperations();
}

VUVCompteFiltresFiltreMonthDetailFilter::VUVCompteFiltresFiltreMonthDetailFilter(
    VUVCompte& compte, bool tvaSplit, short statusMask, MontantType montantType, short filtre, uint16_t month,
    uint16_t year, TvaFilter tvaFilter)
    : VUVAddOnDetailFilter_T(compte, filtre, tvaSplit, false, statusMask, montantType, tvaFilter, month,
                             year) {
    mKind = kDetailKindCompteFiltres;
    mSousOps = HasSousOperations();
}

VUVCompteFiltresFiltreMonthsDetailFilter::VUVCompteFiltresFiltreMonthsDetailFilter(
    VUVCompte& compte, bool tvaSplit, short statusMask, MontantType montantType, short filtre,
    uint16_t firstMonth, uint16_t firstYear, uint16_t lastMonth, uint16_t lastYear, TvaFilter tvaFilter)
    : VUVAddOnDetailFilter_T(compte, filtre, tvaSplit, false, statusMask, montantType, tvaFilter, firstMonth,
                             firstYear, lastMonth, lastYear) {
    mKind = kDetailKindCompteFiltres;
    mSousOps = HasSousOperations();
}

// ---------------------------------------------------------------- securities

VUVCompteTitresDetailFilter::VUVCompteTitresDetailFilter(VUVCompte& compte, bool tvaSplit, bool, short statusMask,
                                                         MontantType montantType, short titre)
    : VUVCompteDetailFilter(compte, tvaSplit, true, statusMask, montantType, 2), mTitre(titre) {
    mKind = kDetailKindCompteTitres;
}

unsigned char* VUVCompteTitresDetailFilter::GetFilterName(unsigned char* name) {
    VUVCompteDetailFilter::GetFilterName(name);
    CPResourceSet* titres = mCompte->GetTitres();
    if (!titres || !titres->ResourceExists(mTitre)) return name;
    if (name[0] >= 1 && name[0] <= 254) CPStrConcat(name, reinterpret_cast<const unsigned char*>("\x01,"), 255);
    Str255 titre;
    return CPStrConcat(name, titres->GetResourceName(mTitre, titre), 255);
}

bool VUVCompteTitresDetailFilter::IsGoodQuantity(const Operation& op) const {
    if (mMontantType == 0) return op.montant < 0;
    if (mMontantType == 1) return op.montant >= 0 || std::fabs(op.quantity) >= 0.0001;
    return true;
}

bool VUVCompteTitresDetailFilter::IsGoodType(double amount) const {
    if (mMontantType == 0) return amount < 0;
    if (mMontantType == 1) return amount >= 0;
    return true;
}

bool VUVCompteTitresDetailFilter::IsOfTitre(const Operation& op) const {
    return op.isATitre && (mTitre == 0 || op.titre == mTitre) && IsGoodQuantity(op);
}

bool VUVCompteTitresDetailFilter::OperationIsConcerned(VUVCompte& compte, int32_t id, Operation& op) {
    return IsOfTitre(op) && VUVCompteDetailFilter::OperationIsConcerned(compte, id, op);
}

bool VUVCompteTitresDetailFilter::SousOperationIsConcerned(VUVCompte& compte, int32_t id, Operation& op,
                                                           int32_t sousOpId, SousOperation& sousOp) {
    return IsOfTitre(op) && VUVCompteDetailFilter::SousOperationIsConcerned(compte, id, op, sousOpId, sousOp);
}

// ---------------------------------------------------------------- one record of the account

VUVCompteRecordDetailFilter::VUVCompteRecordDetailFilter(VUVCompte& compte, short id)
    : VUVCompteDetailFilter(compte, false, false, 7, 2, 2), mID(id) {}

unsigned char* VUVCompteRecordDetailFilter::GetFilterName(unsigned char* name) {
    name[0] = 0;
    CPResourceSet* set = RecordSet();
    if (set && set->ResourceExists(mID)) set->GetResourceName(mID, name);
    return name;
}

// The record's field alone decides: no add-on is asked.
bool VUVCompteRecordDetailFilter::OperationIsConcerned(VUVCompte&, int32_t, Operation& op) {
    return RecordOf(op) == mID;
}

CPResID VUVCompteModeDetailFilter::RecordOf(const Operation& op) const { return op.mode; }
CPResourceSet* VUVCompteModeDetailFilter::RecordSet() const { return mCompte->GetModes(); }
CPResID VUVCompteAutomatiqueDetailFilter::RecordOf(const Operation& op) const { return op.automatique; }
CPResourceSet* VUVCompteAutomatiqueDetailFilter::RecordSet() const { return mCompte->GetOpAutomatiques(); }
CPResID VUVCompteDestinationDetailFilter::RecordOf(const Operation& op) const { return op.virementId; }
CPResourceSet* VUVCompteDestinationDetailFilter::RecordSet() const { return mCompte->GetTargets(); }

VUVCompteChequierDetailFilter::VUVCompteChequierDetailFilter(VUVCompte& compte, short chequier)
    : VUVCompteDetailFilter(compte, false, false, 7, 2, 2), mID(chequier) {
    if (CPResourceSet* set = compte.GetChequiers()) set->GetResource(chequier, &mChequier, sizeof mChequier);
}

unsigned char* VUVCompteChequierDetailFilter::GetFilterName(unsigned char* name) {
    name[0] = 0;
    CPResourceSet* set = mCompte->GetChequiers();
    if (set && set->ResourceExists(mID)) set->GetResourceName(mID, name);
    return name;
}

bool VUVCompteChequierDetailFilter::InChequier(const Chequier& chequier, const unsigned char* noCheque) {
    unsigned char field[sizeof(NoCheque)], prefix[sizeof(ChequierPrefix)];
    CPGetFieldText(noCheque, sizeof(NoCheque), field);
    CPGetFieldText(chequier.prefix, sizeof(ChequierPrefix), prefix);
    if (field[0] == 0) return false;
    const unsigned n = prefix[0];
    if (field[0] < n || !PlatformEqualText(field + 1, n, prefix + 1, n, false, false)) return false;
    unsigned char rest[sizeof(NoCheque)];
    rest[0] = static_cast<unsigned char>(field[0] - n);
    std::copy(field + 1 + n, field + 1 + field[0], rest + 1);
    const int64_t number = PlatformStringToNum(rest);
    return chequier.first <= number && number < int64_t(chequier.first) + chequier.number;
}

bool VUVCompteChequierDetailFilter::OperationIsConcerned(VUVCompte&, int32_t, Operation& op) {
    return InChequier(mChequier, op.noCheque);
}

VUVCompteReleveDetailFilter::VUVCompteReleveDetailFilter(VUVCompte& compte, MontantType montantType,
                                                         const unsigned char* releve)
    : VUVCompteDetailFilter(compte, false, false, 4, montantType, 2) {
    if (releve) CPSetFieldText(mReleve, sizeof mReleve, releve);
}

unsigned char* VUVCompteReleveDetailFilter::GetFilterName(unsigned char* name) {
    CPGetFieldText(mReleve, sizeof mReleve, name);
    return name;
}

bool VUVCompteReleveDetailFilter::IsOfReleve(VUVCompte& compte, int32_t id, Operation& op) {
    unsigned char releve[sizeof(Releve)], own[sizeof(Releve)];
    CPGetFieldText(op.releve, sizeof(Releve), releve);
    CPGetFieldText(mReleve, sizeof mReleve, own);
    return PlatformEqualString(releve, own, true, true) && VUVCompteDetailFilter::OperationIsConcerned(compte, id, op);
}

bool VUVCompteReleveDetailFilter::OperationIsConcerned(VUVCompte& compte, int32_t id, Operation& op) {
    return op.status == 2 && !op.fictive && IsOfReleve(compte, id, op);
}

VUVCompteReleveDateDetailFilter::VUVCompteReleveDateDetailFilter(VUVCompte& compte, MontantType montantType,
                                                                 const unsigned char* releve, uint32_t first,
                                                                 uint32_t last, short mode)
    : VUVCompteReleveDetailFilter(compte, montantType, releve), mFirst(first), mLast(last), mMode(mode) {}

unsigned char* VUVCompteReleveDateDetailFilter::GetFilterName(unsigned char* name) {
    VUVCompteReleveDetailFilter::GetFilterName(name);
    CPResourceSet* modes = mCompte->GetModes();
    if (mMode == 0 || !modes || !modes->ResourceExists(mMode)) return name;
    Str255 mode;
    AppendSpace(name);
    return CPStrConcat(name, modes->GetResourceName(mMode, mode), 255);
}

bool VUVCompteReleveDateDetailFilter::OperationIsConcerned(VUVCompte& compte, int32_t id, Operation& op) {
    if (op.status != 2 || op.fictive) return false;
    if (mMode != 0 && op.mode != mMode) return false;
    if (op.datePointe < mFirst || op.datePointe > mLast) return false;
    return IsOfReleve(compte, id, op);
}
