#include "mainwindow/VUVDetail.h"

#include "account/VUVCompte.h"
#include "core/CPNumbers.h"
#include "core/CPString.h"
#include "group/VUVUserPreferences.h"
#include "ui/CPResourceChooser.h"
#include "mainwindow/VUVDetailViews.h"
#include "records/Operation.h"

#include <algorithm>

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
    DisposeViews();
    if (mOwnsFilter) delete mFilter;
    else if (mFilter) mFilter->DetailGone(*this);
}

void VUVDetail::SetDisplayMode(ListTotauxViewMode mode) {
    mDisplayMode = mode;
    BroadcastMessage(kVUVDetailMessage, kVUVDetailModeChanged, &mode);
}

void VUVDetail::Reset() {
    mItems.clear();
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

void VUVDetail::EndLoad() {
    if (mLoading > 0 && --mLoading == 0) Sort();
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

// Date, status or the line's amount; equal keys keep the lines in account order.
int32_t VUVDetail::Compare(const DetailItem& a, const DetailItem& b) {
    int32_t c = 0;
    if (mClassement == kClassementStatus) c = int32_t(a.status) - int32_t(b.status);
    else if (mClassement == kClassementMontant || mClassement == 11 || mClassement == 12) {
        const double ma = GetDisplayMontant(a), mb = GetDisplayMontant(b);
        c = ma < mb ? -1 : ma > mb ? 1 : 0;
    } else {
        c = a.date < b.date ? -1 : a.date > b.date ? 1 : 0;
    }
    return mAscending ? c : -c;
}

void VUVDetail::Sort() {
    std::stable_sort(mItems.begin(), mItems.end(),
                     [this](const DetailItem& a, const DetailItem& b) { return Compare(a, b) < 0; });
    if (mListView) mListView->Reload();
}

void VUVDetail::ItemMessage(uint32_t code, const DetailItem& item, double amount) {
    VUVDetailItemMessage message{item, item.status, amount};
    BroadcastMessage(kVUVDetailMessage, code, &message);
}

void VUVDetail::AddItemToDetail(DetailItemType type, VUVCompte& compte, int32_t operation, int32_t sousOperation,
                                uint32_t date, double amount, OpStatus status, bool tva, bool quiet) {
    mTotaux.Add(status, amount, amount > 0);
    if (tva) mTvaTotaux.Add(0, amount);
    else mTvaTotaux.Add(amount, 0);
    const DetailItem item{type, &compte, operation, sousOperation, date, status};
    if (mLoading > 0) {
        mItems.push_back(item);
    } else {
        // After the last line that sorts before or with it.
        auto at = std::upper_bound(mItems.begin(), mItems.end(), item,
                                   [this](const DetailItem& a, const DetailItem& b) { return Compare(a, b) < 0; });
        mItems.insert(at, item);
        if (mListView) mListView->Reload();
    }
    if (!quiet) ItemMessage(kVUVDetailItemAdded, item, amount);
}

void VUVDetail::RemoveItemFromDetail(DetailItemType type, VUVCompte& compte, int32_t operation,
                                     int32_t sousOperation, uint32_t date, double amount, OpStatus status, bool tva) {
    auto it = std::find_if(mItems.begin(), mItems.end(), [&](const DetailItem& i) {
        return i.operation == operation && i.sousOperation == sousOperation && i.type == type && i.compte == &compte;
    });
    if (it == mItems.end()) return;
    const DetailItem item = *it;
    mItems.erase(it);
    mTotaux.Add(status, -amount, amount > 0);
    if (tva) mTvaTotaux.Add(0, -amount);
    else mTvaTotaux.Add(-amount, 0);
    if (mListView) mListView->Reload();
    (void)date;
    ItemMessage(kVUVDetailItemRemoved, item, amount);
}

bool VUVDetail::GetDetailItem(int32_t index, DetailItem* item) const {
    if (index < 1 || index > GetNbOfItems()) return false;
    if (item) *item = mItems[size_t(index - 1)];
    return true;
}

DetailItemType VUVDetail::GetDetailItemType(int32_t index) const {
    DetailItem item;
    return GetDetailItem(index, &item) ? item.type : DetailItemType(0);
}

void VUVDetail::GetDetailItemInfos(const DetailItem& item, double* amount, bool* recette, bool* tva) {
    double value = 0;
    bool isTva = false;
    bool zeroIncome = true;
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

bool VUVChooseSelection(CPResourceSet* selections, short& id) {
    if (!selections) return false;
    Str255 prompt;
    selections->GetResourceSetName(prompt);
    VUVUserPreferences* group = VUVGetUserPreferences();
    PlatformPoint* position = group ? group->GetEnumerationPos() : nullptr;
    id = 0;
    return CPChooseResource(prompt, selections, id, false, position ? *position : gResourceSetDialogPos);
}
