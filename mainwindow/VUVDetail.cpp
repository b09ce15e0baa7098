#include "mainwindow/VUVDetail.h"

#include "account/VUVCompte.h"
#include "account/VUVDocumentHooks.h"
#include "core/CPNumbers.h"
#include "core/CPString.h"
#include "group/VUVUserPreferences.h"
#include "ui/CPResourceChooser.h"
#include "mainwindow/VUVDetailViews.h"
#include "records/Operation.h"

#include <algorithm>
#include <cmath>

VUVDetail::VUVDetail(CPPlateformWindowOwnerSupervisor& supervisor, CPModelObject* parent, VUVDetailFilter& filter,
                     uint32_t mainDevise, uint32_t devise, ListTotauxViewMode mode, VUVWindowPosSet* positions,
                     VUVPageSetupSet* pageSetups, bool ownsFilter)
    : VUVModule(supervisor, parent, kVUVDetailModuleNumber, positions, pageSetups),
      mMainDevise(mainDevise),
      mFilter(&filter),
      mOwnsFilter(ownsFilter),
      mDisplayMode(mode) {
    VUVModule::SetDeviseCode(devise);
    filter.SetDetail(*this);
}

VUVDetail::~VUVDetail() {
    RemoveOwnMenus();
    DisposeViews();
    if (mOwnsFilter) delete mFilter;
    else if (mFilter) mFilter->DetailGone(*this);
}

void VUVDetail::SetDisplayMode(ListTotauxViewMode mode) {
    mDisplayMode = mode;
    BroadcastMessage(kVUVDetailMessage, kVUVDetailModeChanged, &mode);
}

void VUVDetail::Reset() {
    mLines.Clear();
    mCompteRanks.clear();
    mTotaux.Clear();
    mTvaTotaux = TvaMontant();
    if (mListView) mListView->Reload();
}

void VUVDetail::Preload() {
    {
        LoadBracket load(*this);
        mFilter->Preload();
    }
    BroadcastMessage(kVUVDetailMessage, kVUVDetailLoaded, nullptr);
}

void VUVDetail::BeginLoad() {
    if (mLoading++ == 0) mLines.StartLoading();
}

void VUVDetail::EndLoad() {
    if (mLoading <= 0 || --mLoading > 0) return;
    mLines.EndLoading();
    if (mListView) mListView->Reload();
}

uint32_t VUVDetail::GetCompteDeviseCode(VUVCompte& compte) { return mFilter->GetDevise(compte); }

void VUVDetail::GetClassement(Classement* key, bool* ascending) const {
    if (key) *key = mClassement;
    if (ascending) *ascending = mAscending;
}

void VUVDetail::SetClassement(Classement key, bool ascending) {
    mClassement = key;
    mAscending = ascending;
    Sort();
    BroadcastMessage(kVUVDetailMessage, kVUVDetailSorted, &key);
}

// Its own window goes with it (the module kills the window it made).
void VUVDetail::FilterMustDie() { delete this; }

namespace {

bool IsRecordLine(DetailItemType type) { return type >= kDetailOperation && type <= kDetailSousOperationTva; }
bool IsSousOperationLine(DetailItemType type) {
    return type == kDetailSousOperation || type == kDetailSousOperationTva;
}
template <class T> int32_t Sign(T a, T b) { return (a > b) - (a < b); }

// Keys the window compares on the lines themselves: date, status and the line's amount.
bool IsAmountClassement(Classement key) {
    return key == kClassementMontant || key == kClassementMontantTva || key == kClassementMontantHT;
}
bool IsNumericClassement(Classement key) {
    return key == kClassementDate || key == kClassementStatus || IsAmountClassement(key);
}

} // namespace

double VUVDetail::KeyOf(const DetailItem& item) {
    if (mClassement == kClassementDate) return double(item.date);
    if (mClassement == kClassementStatus) return double(item.status);
    // In the window's currency, so lines of accounts in other currencies compare as shown.
    return GetDisplayMontant(item);
}

int32_t VUVDetail::CompareKeys(const DetailItem& a, const DetailItem& b) {
    if (IsNumericClassement(mClassement)) return Sign(KeyOf(a), KeyOf(b));
    // Other keys compare the records, a split line by its own fields where it has them.
    Operation opA, opB;
    a.compte->GetOperation(a.operation, &opA);
    b.compte->GetOperation(b.operation, &opB);
    const bool splitA = IsSousOperationLine(a.type), splitB = IsSousOperationLine(b.type);
    if (!splitA && !splitB) return OperationSort::sCompare(a.compte, opA, b.compte, opB, mClassement);
    SousOperation sA, sB;
    if (splitA) a.compte->GetSousOperation(a.sousOperation, &sA);
    if (splitB) b.compte->GetSousOperation(b.sousOperation, &sB);
    if (splitA && splitB) return SousOperationSort::sCompare(a.compte, opA, sA, b.compte, opB, sB, mClassement);
    if (splitA) return SousOperationSort::sCompare(a.compte, opA, sA, b.compte, opB, mClassement);
    return SousOperationSort::sCompare(a.compte, opA, b.compte, opB, sB, mClassement);
}

int32_t VUVDetail::CompareTies(const DetailItem& a, const DetailItem& b) const {
    if (int32_t c = int32_t(a.type) - int32_t(b.type)) return c;
    if (int32_t c = Sign(a.operation, b.operation)) return c;
    if (int32_t c = Sign(a.sousOperation, b.sousOperation)) return c;
    if (a.compte == b.compte) return 0;
    auto rank = [this](const VUVCompte* compte) {
        auto found = mCompteRanks.find(compte);
        return found == mCompteRanks.end() ? UINT32_MAX : found->second;
    };
    return Sign(rank(a.compte), rank(b.compte));
}

int32_t VUVDetail::LinesOrder::CompareLines(const DetailItem& a, const DetailItem& b) {
    int32_t c = IsRecordLine(a.type) && IsRecordLine(b.type) ? Sign(mDetail.CompareKeys(a, b), 0) : 0;
    if (c == 0) c = Sign(mDetail.CompareTies(a, b), 0);
    return mDetail.mAscending ? c : -c;
}

bool VUVDetail::LinesOrder::HasNumericKey() const { return IsNumericClassement(mDetail.mClassement); }

double VUVDetail::LinesOrder::NumericKey(const DetailItem& item) {
    const double key = mDetail.KeyOf(item);
    return mDetail.mAscending ? key : -key;
}

int32_t VUVDetail::LinesOrder::CompareTies(const DetailItem& a, const DetailItem& b) {
    const int32_t c = Sign(mDetail.CompareTies(a, b), 0);
    return mDetail.mAscending ? c : -c;
}

void VUVDetail::Sort() {
    mLines.Sort();
    if (mListView) mListView->Reload();
}

void VUVDetail::ItemMessage(uint32_t code, const DetailItem& item, double amount) {
    VUVDetailItemMessage message{item, item.status, amount};
    BroadcastMessage(kVUVDetailMessage, code, &message);
}

void VUVDetail::AddToTotaux(OpStatus status, double amount, bool tva, double sign) {
    // A line of 0 counts with the expenses, both ways.
    mTotaux.Add(status, sign * amount, amount > 0);
    if (tva) mTvaTotaux.Add(0, sign * amount);
    else mTvaTotaux.Add(sign * amount, 0);
}

bool VUVDetail::TakeOut(const VUVDetailLines::Key& key, bool quiet) {
    DetailItem item;
    double amount = 0;
    bool tva = false;
    if (!mLines.Remove(key, &item, &amount, &tva, nullptr)) return false;
    AddToTotaux(item.status, amount, tva, -1);
    if (mListView && !mLines.IsLoading()) mListView->Reload();
    if (!quiet) ItemMessage(kVUVDetailItemRemoved, item, amount);
    return true;
}

void VUVDetail::AddItemToDetail(DetailItemType type, VUVCompte& compte, int32_t operation, int32_t sousOperation,
                                uint32_t date, double amount, OpStatus status, bool tva, bool quiet) {
    const DetailItem item{type, &compte, operation, sousOperation, date, status};
    // A line listed twice would count twice: the one listed makes way.
    TakeOut(VUVDetailLines::KeyOf(item), quiet);
    mCompteRanks.try_emplace(&compte, uint32_t(mCompteRanks.size()));
    AddToTotaux(status, amount, tva, 1);
    mLines.Insert(item, amount, tva);
    if (mListView && !mLines.IsLoading()) mListView->Reload();
    if (!quiet) ItemMessage(kVUVDetailItemAdded, item, amount);
}

// The line is found by what identifies it, and takes out of the totals what it
// brought in: the amount, status and side it was added with.
void VUVDetail::RemoveItemFromDetail(DetailItemType type, VUVCompte& compte, int32_t operation,
                                     int32_t sousOperation, uint32_t date, double amount, OpStatus status, bool tva) {
    (void)date, (void)amount, (void)status, (void)tva;
    TakeOut({&compte, operation, sousOperation, type}, false);
}

bool VUVDetail::GetDetailItem(int32_t index, DetailItem* item) const { return mLines.Get(index, item); }

bool VUVDetail::GetDetailItemMontant(int32_t index, double* amount, bool* tva) const {
    return mLines.Get(index, nullptr, amount, tva);
}

DetailItemType VUVDetail::GetDetailItemType(int32_t index) const {
    DetailItem item;
    return GetDetailItem(index, &item) ? item.type : DetailItemType(0);
}

bool VUVDetail::FindItemInDetail(DetailItemType type, VUVCompte& compte, int32_t operation, int32_t sousOperation,
                                 uint32_t* index) const {
    const int32_t found = mLines.Find({&compte, operation, sousOperation, type});
    if (index) *index = uint32_t(found);
    return found != 0;
}

bool VUVDetail::SetDetailItem(int32_t index, const DetailItem& item) {
    DetailItem old;
    double amount = 0;
    bool tva = false;
    if (!mLines.Get(index, &old)) return false;
    mLines.Remove(VUVDetailLines::KeyOf(old), &old, &amount, &tva, nullptr);
    AddToTotaux(old.status, amount, tva, -1);
    if (item.compte) mCompteRanks.try_emplace(item.compte, uint32_t(mCompteRanks.size()));
    // Another line of the same identity makes way, as when adding.
    TakeOut(VUVDetailLines::KeyOf(item), true);
    AddToTotaux(item.status, amount, tva, 1);
    mLines.Insert(item, amount, tva);
    if (mListView && !mLines.IsLoading()) mListView->Reload();
    return true;
}

void VUVDetail::UpdateTotaux() {
    mTotaux.Clear();
    mTvaTotaux = TvaMontant();
    // The amounts the filter handed in, in the window's main currency.
    mLines.ForEach([this](const DetailItem& item, double amount, bool tva) { AddToTotaux(item.status, amount, tva, 1); });
}

bool VUVDetail::Valid() const {
    if (!mLines.Valid()) return false;
    ExtMontantSet totals;
    TvaMontant tvaTotals;
    mLines.ForEach([&](const DetailItem& item, double amount, bool tva) {
        totals.Add(item.status, amount, amount > 0);
        if (tva) tvaTotals.Add(0, amount);
        else tvaTotals.Add(amount, 0);
    });
    auto near = [](double a, double b) { return std::fabs(a - b) <= 1e-6 * std::max(1.0, std::fabs(a)); };
    const MontantSet* mine[] = {&mTotaux.depense, &mTotaux.recette};
    const MontantSet* sums[] = {&totals.depense, &totals.recette};
    for (int i = 0; i < 2; ++i)
        if (!near(mine[i]->prevu, sums[i]->prevu) || !near(mine[i]->engage, sums[i]->engage) ||
            !near(mine[i]->pointe, sums[i]->pointe))
            return false;
    return near(mTvaTotaux.ht, tvaTotals.ht) && near(mTvaTotaux.tva, tvaTotals.tva);
}

void VUVDetail::GetDetailItemInfos(const DetailItem& item, double* amount, bool* recette, bool* tva) {
    double value = 0;
    bool isTva = false;
    bool zeroIncome = true;
    // An item no line was read into (asked past the end) has no account: no amount.
    if (!item.compte) {
        if (amount) *amount = 0;
        if (recette) *recette = true;
        if (tva) *tva = false;
        return;
    }
    VUVCompte& compte = *item.compte;
    const bool v = mFilter->GetTvaSplit(), s = mFilter->GetSousOpsMode();
    auto statusPart = [&](const MontantSet& set) {
        const int index = item.type <= kDetailReportPrevu ? item.type : item.type - kDetailPlusValuesPointe;
        return index == 0 ? set.pointe : index == 1 ? set.engage : set.prevu;
    };
    if (item.type <= kDetailReportPrevu) {
        MontantSet report;
        compte.GetReportValues(&report);
        value = statusPart(report);
        zeroIncome = value >= 0;
    } else if (item.type >= kDetailPlusValuesPointe) {
        MontantSet plus;
        compte.GetPlusValues(&plus);
        value = statusPart(plus);
        zeroIncome = value >= 0;
    } else {
        Operation op;
        compte.GetOperation(item.operation, &op);
        zeroIncome = op.montant >= 0;
        if (item.type == kDetailOperation) {
            value = v && s ? (op.montant - op.montantTva) - (op.montantSousOp - op.montantTvaSousOp)
                    : v    ? op.montant - op.montantTva
                    : s    ? op.montant - op.montantSousOp
                           : double(op.montant);
        } else if (item.type == kDetailOperationTva) {
            value = s ? op.montantTva - op.montantTvaSousOp : double(op.montantTva);
            isTva = true;
            zeroIncome = op.montantTva >= 0;
        } else {
            SousOperation line;
            compte.GetSousOperation(item.sousOperation, &line);
            isTva = item.type == kDetailSousOperationTva;
            value = isTva ? double(line.montantTva) : v ? line.montant - line.montantTva : double(line.montant);
        }
    }
    if (amount) *amount = value;
    if (recette) *recette = value > 0 || (value == 0 && zeroIncome);
    if (tva) *tva = isTva;
}

double VUVDetail::GetDisplayMontant(const DetailItem& item) {
    double amount = 0;
    GetDetailItemInfos(item, &amount, nullptr, nullptr);
    const uint32_t code = item.compte ? GetCompteDeviseCode(*item.compte) : 0;
    return LocalDeviseToDevise(code ? code : mMainDevise, amount, 0, 0.0);
}

void VUVDetail::ReplaceFilter(VUVDetailFilter* filter, bool owns) {
    if (mOwnsFilter) delete mFilter;
    else mFilter->DetailGone(*this);
    mFilter = filter;
    mOwnsFilter = owns;
    filter->SetDetail(*this);
    Reset();
    Preload();
    UpdateTitle();
}

void VUVDetail::SetCriteria(const VUVSelectionMask& mask) {
    mCriteriaDefined = true;
    mCriteria = mask;
}

// ---------------------------------------------------------------- the documents' windows

namespace {

bool OpenCompteDetail(VUVCompte& compte, VUVDetailFilter* filter, ListTotauxViewMode mode,
                      VUVWindowPosSet* positions, VUVPageSetupSet* pageSetups, bool ownsFilter) {
    return VUVDetail::sCreateDetail(compte, filter, mode, positions, pageSetups, ownsFilter) != nullptr;
}

bool OpenUserDetail(VUVUserPreferences& group, VUVDetailFilter* filter, ListTotauxViewMode mode,
                    VUVWindowPosSet* positions, VUVPageSetupSet* pageSetups, bool ownsFilter) {
    return VUVDetail::sCreateDetail(group, filter, mode, positions, pageSetups, ownsFilter) != nullptr;
}

} // namespace

void VUVInstallDetailWindows() {
    gDocumentHooks.detail.openCompte = &OpenCompteDetail;
    gDocumentHooks.detail.openGroup = &OpenUserDetail;
}
