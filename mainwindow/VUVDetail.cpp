#include "mainwindow/VUVDetail.h"

#include "account/VUVCompte.h"
#include "core/CPNumbers.h"
#include "core/CPString.h"
#include "group/VUVUserPreferences.h"
#include "ui/CPResourceChooser.h"
#include "records/Operation.h"
#include "cocoa/CocoaListViewController.h"
#include "ui/CPListView.h"
#include "ui/CPWindow.h"

#include <algorithm>

// The window's list: date, account (group windows), label, amount and, when the
// filter asks for it, the running balance. Its lines are the detail's, in order.
class VUVDetailListView : public CPListHeader, public CPListWithHeaderView {
public:
    enum : short { kDateColumn = 1, kCompteColumn, kLibelleColumn, kMontantColumn, kSoldeColumn };

    VUVDetailListView(VUVDetail& detail, CPWindow* window, CPPane* parent)
        : CPListHeader(), CPListWithHeaderView(window, parent, 1, 0, 0, -1, -1, 2 | 16, this), mDetail(detail) {
        VUVDetailFilter* filter = detail.GetFilter();
        const bool comptes = filter && filter->GetShowComptes();
        const bool solde = filter && filter->GetShowSolde();
        AddColumn(kDateColumn, true, 80, 40, 200, CPString(kVUVDetailStrings, 1), 0);
        if (comptes) AddColumn(kCompteColumn, true, 120, 40, 400, CPString(kVUVDetailStrings, 2), 0);
        AddColumn(kLibelleColumn, true, 240, 60, 16000, CPString(kVUVDetailStrings, 3), 0);
        AddColumn(kMontantColumn, true, 100, 40, 300, CPString(kVUVDetailStrings, 4), 0);
        if (solde) AddColumn(kSoldeColumn, true, 100, 40, 300, CPString(kVUVDetailStrings, 5), 0);
        SetLinesListing(true);
    }

    CPListHeader* GetHeader() override { return this; }

    // Follows the detail: the line count, then a redraw.
    void Reload() {
        mSoldes.clear();
        SetNbOfLines(short(std::min<int32_t>(mDetail.GetNbOfItems(), 32767)));
        Refresh();
    }

    void GetLineString(short line, short columnId, unsigned char* text) override {
        text[0] = 0;
        DetailItem item;
        if (!mDetail.GetDetailItem(line, &item)) return;
        switch (columnId) {
        case kDateColumn:
            if (item.date) CPDateToStr(item.date, text);
            break;
        case kCompteColumn:
            if (item.compte) item.compte->GetName(text);
            break;
        case kLibelleColumn: Libelle(item, text); break;
        case kMontantColumn: MacNumToStr(mDetail.GetDisplayMontant(item), text, 2, true); break;
        case kSoldeColumn: MacNumToStr(Solde(line), text, 2, true); break;
        default: break;
        }
    }

private:
    static void Libelle(const DetailItem& item, unsigned char* text) {
        if (!item.compte || !item.operation) return;
        Operation op;
        item.compte->GetOperation(item.operation, &op);
        if (item.type == kDetailSousOperation || item.type == kDetailSousOperationTva) {
            SousOperation line;
            item.compte->GetSousOperation(item.sousOperation, &line);
            CPStrCopy(line.libelle, text);
        } else {
            CPStrCopy(op.libelle, text);
        }
    }
    // Running sums kept until the lines change, so a screen costs its lines only.
    double Solde(short line) {
        const auto wanted = size_t(line);
        double sum = mSoldes.empty() ? 0 : mSoldes.back();
        for (size_t i = mSoldes.size() + 1; i <= wanted; ++i) {
            DetailItem item;
            mDetail.GetDetailItem(int32_t(i), &item);
            sum += mDetail.GetDisplayMontant(item);
            mSoldes.push_back(sum);
        }
        return wanted >= 1 && wanted <= mSoldes.size() ? mSoldes[wanted - 1] : 0;
    }

    VUVDetail& mDetail;
    std::vector<double> mSoldes;
};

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
    // The views read the lines and the filter: they go first.
    if (mListView) {
        mListView->DetachFromParent();
        delete mListView;
        mListView = nullptr;
    }
    if (mOwnsFilter) delete mFilter;
    else if (mFilter) mFilter->DetailGone(*this);
}

VUVDetail* VUVDetail::sCreateDetail(CPPlateformWindowOwnerSupervisor& supervisor, CPModelObject* parent,
                                    VUVDetailFilter* filter, uint32_t local, uint32_t devise, ListTotauxViewMode mode,
                                    VUVWindowPosSet* positions, VUVPageSetupSet* pageSetups, bool ownsFilter) {
    if (!filter) return nullptr;
    auto* detail = new VUVDetail(supervisor, parent, *filter, local, devise, mode, positions, pageSetups, ownsFilter);
    detail->IDetail(nullptr, nullptr, nullptr);
    return detail;
}

void VUVDetail::IDetail(CPWindow* window, CPPane* parent, CPPane*) {
    IModule(window);
    CPWindow* shown = GetWindow();
    if (shown) {
        mListView = new VUVDetailListView(*this, shown, parent);
        mListView->GetListController()->tableView()->SetIdentifier("detail");
    }
    Reset();
    Preload();
    if (shown && !window) {
        UpdateTitle();
        shown->Show();
    }
}

void VUVDetail::UpdateTitle() {
    Str255 title;
    if (CPWindow* window = GetWindow(); window && OwnsWindow()) window->SetName(GetName(title));
}

unsigned char* VUVDetail::GetOwnerName(unsigned char* name) { return mFilter->GetOwnerName(name); }
unsigned char* VUVDetail::GetSubName(unsigned char* name) { return mFilter->GetSubName(name); }
unsigned char* VUVDetail::GetFilterName(unsigned char* name) { return mFilter->GetFilterName(name); }
unsigned char* VUVDetail::GetName(unsigned char* name) { return mFilter->GetName(name); }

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

bool VUVDetail::GetCommandState(uint32_t command, bool* enabled, bool* checked) {
    // Both commands start from the window's search: a window opened on a total has none.
    if (command == kVUVNewDetailCommand || command == kVUVNewDetailWindowCommand) {
        *enabled = mCriteriaDefined;
        return true;
    }
    return VUVModule::GetCommandState(command, enabled, checked);
}

bool VUVDetail::DoCommand(uint32_t command) {
    if (command == kVUVNewDetailCommand) {
        DoNewDetail();
        return true;
    }
    if (command == kVUVNewDetailWindowCommand) {
        DoNewWindow();
        return true;
    }
    return VUVModule::DoCommand(command);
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
