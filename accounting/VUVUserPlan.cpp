#include "accounting/VUVUserPlan.h"

#include "account/VUVCompte.h"
#include "account/VUVDocumentHooks.h"
#include "accounting/VUVPlanComptableAssistants.h"
#include "business/VUVTiersDialogs.h"
#include "core/CPQuestions.h"
#include "core/CPResourceSet.h"
#include "core/CPString.h"
#include "core/CPSystemHelpers.h"
#include "group/VUVUserCompteServices.h"
#include "group/VUVUserModuleWindows.h"
#include "group/VUVUserSets.h"
#include "mainwindow/VUVTableView.h"
#include "platform/Files.h"
#include "platform/TextUtils.h"
#include "records/UserCompte.h"
#include "records/VUVCompteDisplaySets.h"
#include "records/VUVExportComptableInfos.h"
#include "register/VUVEntryDialogs.h"
#include "ui/CPTableSelection.h"
#include "ui/CPWindow.h"

#include <algorithm>
#include <cstring>
#include <set>

namespace {

constexpr uint32_t kPlanTableID = 2;
constexpr long kPlanTableResizing = 2 | 16;
constexpr uint8_t kStyleBold = 1, kStyleItalic = 2;
constexpr size_t kNoCompteMax = 14;

// Texts of list 625.
enum : short {
    kTiersUsedIndex = 1, kTVAUsedIndex = 2, kCategorieUsedIndex = 3,
    kRenameTiersIndex = 4, kRenameTVAIndex = 5, kRenameCategorieIndex = 6,
    kMergeTiersIndex = 7, kMergeTVAIndex = 8, kMergeCategorieIndex = 9,
    kEmptyNumberIndex = 10, kNoRecordIndex = 11,
};
// The bank account number prompt, of list 632.
constexpr short kBanqueAskIndex = 11;

void CopyNumber(const unsigned char* src, unsigned char* dst) {
    const uint8_t n = uint8_t(std::min<size_t>(src[0], kNoCompteMax));
    dst[0] = n;
    std::memcpy(dst + 1, src + 1, n);
}

bool SameText(const unsigned char* a, const unsigned char* b) {
    return a[0] == b[0] && std::memcmp(a + 1, b + 1, a[0]) == 0;
}

// The system's string order of two texts: letters by their folded form, then exactly.
int CompareText(const unsigned char* a, const unsigned char* b) {
    const size_t n = std::min(a[0], b[0]);
    for (size_t i = 1; i <= n; ++i) {
        const unsigned char x = PlatformFoldChar(a[i], false, false), y = PlatformFoldChar(b[i], false, false);
        if (x != y) return x < y ? -1 : 1;
    }
    if (a[0] != b[0]) return a[0] < b[0] ? -1 : 1;
    const int exact = std::memcmp(a + 1, b + 1, a[0]);
    return exact < 0 ? -1 : exact > 0 ? 1 : 0;
}

bool ItemLess(const VUVPlanItem& a, const VUVPlanItem& b) {
    if (a.type != b.type) return a.type < b.type;
    if (a.header != b.header) return a.header;
    if (int c = CompareText(a.name, b.name)) return c < 0;
    return CompareText(a.noCompte, b.noCompte) < 0;
}

bool ItemEqual(const VUVPlanItem& a, const VUVPlanItem& b) {
    return a.type == b.type && a.header == b.header && SameText(a.name, b.name) && SameText(a.noCompte, b.noCompte);
}

// A record of any of the three kinds, read whole into one buffer.
union AnyRecord {
    AnyRecord() : tiers() {}
    UserTiers tiers;
    TauxTVA taux;
    Categorie categorie;
};

uint32_t RecordSize(const VUVPlanItem& item) {
    return item.IsTiers() ? sizeof(UserTiers) : item.IsTVA() ? sizeof(TauxTVA) : sizeof(Categorie);
}

unsigned char* NumberOf(const VUVPlanItem& item, AnyRecord& r) {
    return item.IsTiers() ? r.tiers.noCompte : item.IsTVA() ? r.taux.noCompte : r.categorie.noCompte;
}

// The row's kind into a record: third parties and categories only.
void KindInto(const VUVPlanItem& item, AnyRecord& r) {
    if (item.IsTiers()) r.tiers.type = item.tiersType;
    if (item.IsCategorie()) r.categorie.type = item.categorieType;
}

// A new record in set, with default values, the number and the row's kind.
void AddRecord(CPResourceSet& set, const VUVPlanItem& item, const unsigned char* number, const unsigned char* name) {
    AnyRecord r;
    const short id = set.GetUniqueID();
    set.GetDefaultResource(id, &r);
    CopyNumber(number, NumberOf(item, r));
    KindInto(item, r);
    Str255 newName;
    CPStrCopy(name, newName);
    set.AddResource(id, newName, &r, RecordSize(item), nullptr);
}

CPString PlanText(short index) { return CPString(kVUVPlanStrings, index); }

} // namespace

TypeOfPlanItem VUVPlanTypeOfTiers(uint8_t kind) {
    switch (kind) {
    case 1: return kPlanClients;
    case 2: return kPlanFournisseurs;
    case 3: return kPlanSalaries;
    case 5: return kPlanTiers5;
    case 4: return kPlanTiers4;
    default: return kPlanAutre;
    }
}

TypeOfPlanItem VUVPlanTypeOfCategorie(uint8_t kind) {
    switch (kind) {
    case 0: return kPlanAutre;
    case 1: return kPlanDepenses;
    case 2: return kPlanRecettes;
    default: return kPlanEpargne;
    }
}

// ---------------------------------------------------------------- headers

short VUVUserPlanRows::GetNbOfDataHeaders() { return mPlan.GetNbOfPlanItems(); }

void VUVUserPlanRows::GetHeaderName(short position, unsigned char* text, unsigned char* style, RGBColor* colour) {
    VUVPlanItem item;
    if (!mPlan.GetPlanItem(position, &item)) {
        CPTableHeader::GetHeaderName(position, text, style, colour);
        return;
    }
    CPStrCopy(item.name, text);
    if (style) *style = item.header ? kStyleBold : 0;
}

bool VUVUserPlanRows::HasSeparator(short position) {
    VUVPlanItem item;
    return position > 1 && mPlan.GetPlanItem(position, &item) && item.header;
}

short VUVUserPlanColumns::GetNbOfDataHeaders() { return mPlan.GetNbOfDocuments(); }

void VUVUserPlanColumns::GetHeaderName(short position, unsigned char* text, unsigned char* style, RGBColor* colour) {
    if (position < 1 || position > GetNbOfDataHeaders()) {
        CPTableHeader::GetHeaderName(position, text, style, colour);
        return;
    }
    VUVUserPreferences& group = mPlan.GetUserPrefs();
    text[0] = 0;
    if (style) *style = 0;
    if (position == 1) {
        group.GetName(text);
        return;
    }
    short compte = 0;
    FSSpec file;
    if (group.GetNthCompte(short(position - 1), kModulePlan, &compte) && group.GetNthCompte(compte, &file, false))
        CPStrCopy(file.name, text);
}

// ---------------------------------------------------------------- table

VUVUserPlanTable::VUVUserPlanTable(VUVUserPreferences& group, VUVUserPlan& plan)
    : VUVUserModuleTable(group, plan), mPlan(plan) {}

void VUVUserPlanTable::GetStringData(short row, short column, short, unsigned char* text, RGBColor* colour,
                                     unsigned char* style, CPHJustif* justif) {
    text[0] = 0;
    if (style) *style = 0;
    if (colour) *colour = RGBColor{0, 0, 0};
    if (justif) *justif = kCPHJustifLeft;
    VUVPlanItem item;
    if (!mPlan.GetPlanItem(row, &item)) return;
    VUVPlanNumber number;
    if (mPlan.GetNoCompte(item, short(column - 1), &number)) {
        if (number.number[0] == 0) {
            PlanText(kEmptyNumberIndex).GetString(text);
            if (justif) *justif = kCPHJustifCenter;
        } else {
            CPStrCopy(number.number, text);
        }
        if (style && number.dontExport) *style = kStyleItalic;
        if (colour && number.differs) *colour = RGBColor{0xFFFF, 0, 0};
        return;
    }
    if (item.HasRecord()) {
        PlanText(kNoRecordIndex).GetString(text);
        if (justif) *justif = kCPHJustifCenter;
    }
}

CPCellViewer* VUVUserPlanTable::OpenCell(short row, short column, short, bool) {
    mPlan.EditCell(row, short(column - 1));
    return nullptr;
}

void VUVUserPlanTable::ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) {
    if (broadcastClass == kVUVModuleMessage && (code == 1 || code == 2)) {
        CellsChanged();
        return;
    }
    VUVUserModuleTable::ListenTo(sender, broadcastClass, code, data);
}

// ---------------------------------------------------------------- module

VUVUserPlan::VUVUserPlan(VUVUserPreferences& group, bool registered)
    : VUVUserGridModule_T(group, kModulePlan, kVUVPlanModuleID, kVUVUserPlanModule, registered, *this) {}

VUVUserPlan::~VUVUserPlan() {
    SaveSettingsIfRegistered();
    for (CPBroadcaster* followed : mFollowed) followed->RemoveListener(this);
    mFollowed.clear();
    ReleaseWindowView(mOwnView);
}

void VUVUserPlan::IUserPlan(CPWindow* window) {
    IUserTableModule(window, kVUVPlanTitleIndex);
    VUVUserPreferences& group = GetUserPrefs();
    Follow(group.GetCategories());
    Follow(group.GetTiers());
    Follow(group.GetTVAs());
    for (short k = 1, documents = GetNbOfDocuments(); k <= documents; ++k)
        if (VUVCompte* compte = GetCompte(k)) FollowCompte(*compte);
    Rebuild();
    mOwnView =
        MakeWindowTableView(mTable, kVUVPlanModuleID, mTopLeft, mColumns, mRows, kPlanTableID, 0, kPlanTableResizing);
}

void VUVUserPlan::SetTableView(CPTableView* view) {
    VUVUserTableModule::SetTableView(view);
    if (!view) return;
    view->SetNbOfLines(1);
    view->SetLineSymbols(false);
}

void VUVUserPlan::Follow(CPBroadcaster* set) {
    if (!set || std::find(mFollowed.begin(), mFollowed.end(), set) != mFollowed.end()) return;
    set->AddListener(this, true);
    mFollowed.push_back(set);
}

void VUVUserPlan::FollowCompte(VUVCompte& compte) {
    Follow(compte.GetCategories());
    Follow(compte.GetTiers());
    Follow(compte.GetTVAs());
}

void VUVUserPlan::UnfollowCompte(VUVCompte& compte) {
    for (CPBroadcaster* set : {static_cast<CPBroadcaster*>(compte.GetCategories()),
                               static_cast<CPBroadcaster*>(compte.GetTiers()),
                               static_cast<CPBroadcaster*>(compte.GetTVAs())}) {
        auto it = std::find(mFollowed.begin(), mFollowed.end(), set);
        if (it == mFollowed.end()) continue;
        set->RemoveListener(this);
        mFollowed.erase(it);
    }
}

// ---- rows

void VUVUserPlan::Reset() {
    mItems.clear();
    mNames.clear();
    mComptesKnown = false;
    VUVUserTableModule::Reset();
    for (uint8_t type = kPlanBanques; type <= kPlanEpargne; ++type) {
        VUVPlanItem item;
        item.type = TypeOfPlanItem(type);
        item.header = true;
        CPString(kVUVPlanSectionStrings, type).GetString(item.name);
        mItems.push_back(item);
    }
}

void VUVUserPlan::Preload() {
    VUVUserPreferences& group = GetUserPrefs();
    auto walk = [&](CPResourceSet* set, auto&& fill) {
        if (!set) return;
        const short count = set->GetResourcesCount();
        mItems.reserve(mItems.size() + size_t(count));
        for (short n = 1; n <= count; ++n) {
            const short id = set->GetNthResource(n, true);
            VUVPlanItem item;
            item.id = id;
            set->GetResourceName(id, item.name);
            fill(*set, item);
            mItems.push_back(item);
        }
    };
    walk(group.GetCategories(), [](CPResourceSet& set, VUVPlanItem& item) {
        Categorie c;
        set.GetResource(item.id, &c, sizeof c);
        item.type = VUVPlanTypeOfCategorie(c.type);
        item.categorieType = c.type;
        item.dontExportTiers = c.dontExportTiers != 0;
        item.dontExportAchatVente = c.dontExportAchatVente != 0;
        CopyNumber(c.noCompte, item.noCompte);
    });
    walk(group.GetTVAs(), [](CPResourceSet& set, VUVPlanItem& item) {
        set.GetResource(item.id, &item.taux, sizeof item.taux);
        item.type = kPlanTVA;
        CopyNumber(item.taux.noCompte, item.noCompte);
    });
    walk(group.GetTiers(), [](CPResourceSet& set, VUVPlanItem& item) {
        UserTiers t;
        set.GetResource(item.id, &t, sizeof t);
        item.type = VUVPlanTypeOfTiers(t.type);
        item.tiersType = t.type;
        // A third party of no numbered kind sorts with the kind-0 rows.
        if (item.type == kPlanAutre) item.tiersType = t.type;
        CopyNumber(t.noCompte, item.noCompte);
    });
    // Sorted once; of rows that compare equal the first added stays.
    std::stable_sort(mItems.begin(), mItems.end(), ItemLess);
    mItems.erase(std::unique(mItems.begin(), mItems.end(), ItemEqual), mItems.end());
    mTable.CellsChanged();
}

void VUVUserPlan::Rebuild() {
    Reset();
    Preload();
    mTable.NbOfHeadersChanged(&mRows);
    mTable.NbOfHeadersChanged(&mColumns);
    mTable.CellsChanged();
}

bool VUVUserPlan::GetPlanItem(short n, VUVPlanItem* item) const {
    if (n < 1 || n > short(mItems.size())) return false;
    *item = mItems[size_t(n - 1)];
    return true;
}

// ---- documents

short VUVUserPlan::GetNbOfDocuments() { return short(1 + GetUserPrefs().GetNbOfComptes(kModulePlan)); }

VUVCompte* VUVUserPlan::GetCompte(short document) {
    if (document < 1) return nullptr;
    if (mBatch == 0) {
        if (!mComptesKnown) {
            // Asked of the group this once, in one walk of its list.
            mComptesKnown = true;
            mComptes.clear();
            for (const short position : GetUserPrefs().GetComptesPositions(kModulePlan))
                mComptes.push_back(OpenCompteAt(position));
        }
        return size_t(document) <= mComptes.size() ? mComptes[size_t(document - 1)] : nullptr;
    }
    short position = 0;
    if (!GetUserPrefs().GetNthCompte(document, kModulePlan, &position)) return nullptr;
    return OpenCompteAt(position);
}

VUVCompte* VUVUserPlan::OpenCompteAt(short position) {
    VUVUserCompteServices* services = nullptr;
    if (!GetUserPrefs().GetNthCompte(position, &services, false) || !services || services->IsBeingClosed())
        return nullptr;
    return dynamic_cast<VUVCompte*>(services);
}

CPResourceSet* VUVUserPlan::GetResourceSet(const VUVPlanItem& item, short document) {
    if (item.type == kPlanBanques) return nullptr;
    if (document == 0) {
        VUVUserPreferences& group = GetUserPrefs();
        return item.IsTiers() ? group.GetTiers() : item.IsTVA() ? group.GetTVAs() : group.GetCategories();
    }
    VUVCompte* compte = GetCompte(document);
    if (!compte) return nullptr;
    if (item.IsTiers()) return compte->GetTiers();
    if (item.IsTVA()) return compte->GetTVAs();
    return compte->GetCategories();
}

bool VUVUserPlan::GetNoCompte(const VUVPlanItem& item, short document, VUVPlanNumber* number) {
    *number = VUVPlanNumber{};
    if (item.type == kPlanBanques) {
        VUVCompte* compte = GetCompte(document);
        if (!compte) return false;
        VUVExportComptableInfos infos(false);
        compte->GetPrefs(infos);
        CopyNumber(infos.compteBanque.numero, number->number);
        return true;
    }
    if (!item.HasRecord()) return false;
    CPResourceSet* set = GetResourceSet(item, document);
    AnyRecord r;
    short id = 0;
    if (!set || !FindRecord(item, document, set, &id)) return false;
    set->GetResource(id, &r, RecordSize(item));
    CopyNumber(NumberOf(item, r), number->number);
    if (item.IsTiers()) {
        number->differs = r.tiers.type != item.tiersType;
    } else if (item.IsTVA()) {
        const TauxTVA& t = r.taux;
        number->differs = t.taux != item.taux.taux || t.affectation != item.taux.affectation ||
                          t.typeOfTaux != item.taux.typeOfTaux || t.typeOfTVA != item.taux.typeOfTVA ||
                          t.immobilisation != item.taux.immobilisation;
    } else {
        const Categorie& c = r.categorie;
        number->dontExport = c.dontExportTiers || c.dontExportAchatVente;
        number->differs = c.type != item.categorieType || bool(c.dontExportTiers) != item.dontExportTiers ||
                          bool(c.dontExportAchatVente) != item.dontExportAchatVente;
    }
    return true;
}

bool VUVUserPlan::FindRecord(const VUVPlanItem& item, short, CPResourceSet* set, short* id) {
    // While the module changes records itself the names may move: asked of the set.
    if (mBatch > 0) {
        if (!set->ResourceExists(item.name)) return false;
        *id = set->GetResourceID(item.name);
        return true;
    }
    auto [names, made] = mNames.try_emplace(set);
    if (made) {
        const short count = set->GetResourcesCount();
        names->second.reserve(size_t(count));
        for (short n = 1; n <= count; ++n) {
            const short each = set->GetNthResource(n, false);
            Str255 name = {};
            set->GetResourceName(each, name);
            names->second.try_emplace(std::string(reinterpret_cast<const char*>(name + 1), name[0]), each);
        }
    }
    auto found = names->second.find(std::string(reinterpret_cast<const char*>(item.name + 1), item.name[0]));
    if (found == names->second.end()) return false;
    *id = found->second;
    return true;
}

void VUVUserPlan::CopyNoCompte(const VUVPlanItem& item, const unsigned char* number, bool create) {
    if (!item.HasRecord()) return;
    Batch batch(*this);
    const short documents = GetNbOfDocuments();
    for (short k = 0; k < documents; ++k) {
        CPResourceSet* set = GetResourceSet(item, k);
        if (!set) continue;
        AnyRecord r;
        short id = 0;
        if (set->ReadResource(item.name, &id, &r, RecordSize(item))) {
            CopyNumber(number, NumberOf(item, r));
            KindInto(item, r);
            set->SetResource(id, &r, RecordSize(item));
        } else if (create) {
            AddRecord(*set, item, number, item.name);
        }
    }
}

bool VUVUserPlan::ClearNoCompte(const VUVPlanItem& item, short document) {
    CPResourceSet* set = GetResourceSet(item, document);
    AnyRecord r;
    short id = 0;
    if (!set || !item.HasRecord() || !set->ReadResource(item.name, &id, &r, RecordSize(item))) return false;
    NumberOf(item, r)[0] = 0;
    set->SetResource(id, &r, RecordSize(item));
    return true;
}

bool VUVUserPlan::DeleteItem(const VUVPlanItem& item, short document) {
    CPResourceSet* set = GetResourceSet(item, document);
    if (!set || !item.HasRecord() || !set->ResourceExists(item.name)) return false;
    const short id = set->GetResourceID(item.name);
    Str255 use = {};
    bool used = false;
    if (document == 0) {
        VUVUserPreferences& group = GetUserPrefs();
        used = item.IsTiers() ? group.TiersIsUsed(id, use)
               : item.IsTVA() ? group.TauxTVAIsUsed(id, use)
                              : group.CategorieIsUsed(id, use);
    } else if (VUVCompte* compte = GetCompte(document)) {
        used = item.IsTiers() ? compte->TiersIsUsed(id, use)
               : item.IsTVA() ? compte->TauxTVAIsUsed(id, use)
                              : compte->CategorieIsUsed(id, use);
    }
    if (used) {
        unsigned char text[256];
        PlanText(item.IsTiers() ? kTiersUsedIndex : item.IsTVA() ? kTVAUsedIndex : kCategorieUsedIndex)
            .GetString(text);
        CPStrInsertVar(text, 1, use);
        CPAlertDialog(text);
        return false;
    }
    set->RemoveResource(id);
    return true;
}

// ---- selection

VUVUserPlan::Selected VUVUserPlan::SelectionKind(short* row, short* column) {
    *row = *column = 0;
    CPTableSelectionKind kind{};
    if (!GetFirstSelected(&kind, row, column)) return Selected::kNone;
    switch (kind) {
    case kCPRowsSelection: return Selected::kLine;
    case kCPColumnsSelection: return Selected::kColumn;
    case kCPCellsSelection: return Selected::kCell;
    default: return Selected::kNone;
    }
}

short VUVUserPlan::GetSelectedLineIndex() {
    short row, column;
    return SelectionKind(&row, &column) == Selected::kLine ? row : 0;
}

short VUVUserPlan::GetSelectedCompteIndex() {
    short row, column;
    return SelectionKind(&row, &column) == Selected::kColumn ? column : 0;
}

bool VUVUserPlan::GetSelectedCell(short* row, short* document) {
    short column = 0;
    if (SelectionKind(row, &column) != Selected::kCell) return false;
    *document = short(column - 1);
    return true;
}

// ---- commands

template <class Act> void VUVUserPlan::ForEachSelected(Act act) {
    short row = 0, column = 0;
    VUVPlanItem item;
    Batch batch(*this);
    switch (SelectionKind(&row, &column)) {
    case Selected::kLine:
        if (!GetPlanItem(row, &item) || !item.HasRecord()) return CPBeep();
        for (short k = short(GetNbOfDocuments() - 1); k >= 0; --k)
            if (!act(item, k)) break;
        break;
    case Selected::kColumn: {
        const std::vector<VUVPlanItem> items = mItems;
        for (const VUVPlanItem& each : items)
            if (each.HasRecord() && !act(each, short(column - 1))) break;
        break;
    }
    case Selected::kCell:
        if (!GetPlanItem(row, &item) || !item.HasRecord()) return CPBeep();
        act(item, short(column - 1));
        break;
    case Selected::kNone: break;
    }
}

void VUVUserPlan::DoCmdClear() {
    ForEachSelected([this](const VUVPlanItem& item, short document) { return ClearNoCompte(item, document); });
}

void VUVUserPlan::DoCmdCopyNoCompte(bool create) {
    short row = 0, column = 0;
    const Selected kind = SelectionKind(&row, &column);
    VUVPlanItem item;
    if (kind != Selected::kLine && kind != Selected::kCell) return;
    if (!GetPlanItem(row, &item) || !item.HasRecord()) return CPBeep();
    VUVPlanNumber number;
    if (!GetNoCompte(item, kind == Selected::kLine ? 0 : short(column - 1), &number)) return;
    CopyNoCompte(item, number.number, create);
}

void VUVUserPlan::DoCmdCopyAllNoComptes(bool create) {
    const short document = short(GetSelectedCompteIndex() - 1);
    if (document < 0) return;
    Batch batch(*this);
    // The rows change as records are written: the column's numbers are read first.
    std::vector<std::pair<VUVPlanItem, VUVPlanNumber>> copies;
    for (const VUVPlanItem& item : mItems) {
        VUVPlanNumber number;
        if (item.HasRecord() && GetNoCompte(item, document, &number)) copies.emplace_back(item, number);
    }
    for (const auto& [item, number] : copies) CopyNoCompte(item, number.number, create);
}

void VUVUserPlan::DoCmdRename() {
    VUVPlanItem item;
    if (!GetPlanItem(GetSelectedLineIndex(), &item) || !item.HasRecord()) return CPBeep();
    CPResourceSet* set = GetResourceSet(item, 0);
    if (!set || !set->ResourceExists(item.id)) return CPBeep();
    Str255 name = {};
    set->GetResourceName(item.id, name);
    if (!CPAskDialog(kVUVPlanStrings, item.IsTiers() ? kRenameTiersIndex : item.IsTVA() ? kRenameTVAIndex
                                                                                          : kRenameCategorieIndex,
                     name) ||
        name[0] == 0)
        return;
    if (set->ResourceExists(name) && set->GetResourceID(name) != item.id &&
        !CPConfirmDialog(kVUVPlanStrings, item.IsTiers() ? kMergeTiersIndex : item.IsTVA() ? kMergeTVAIndex
                                                                                             : kMergeCategorieIndex))
        return;
    VUVUserPreferences& group = GetUserPrefs();
    if (item.IsTiers())
        group.RenameTiers(item.id, name);
    else if (item.IsTVA())
        group.RenameTauxTVA(item.id, name);
    else
        group.RenameCategorie(item.id, name);
}

void VUVUserPlan::DoCmdDelete() {
    // A record kept (it is used) does not stop the others' removal.
    ForEachSelected([this](const VUVPlanItem& item, short document) {
        DeleteItem(item, document);
        return true;
    });
}

void VUVUserPlan::DoCmdNumerotationAuto() {
    CPResourceSet* tiers = GetUserPrefs().GetTiers();
    if (!tiers) return;
    Batch batch(*this);
    VUVPlanNumerotationAuto(*tiers);
}

void VUVUserPlan::DoCmdExportPlan() { VUVOpenComptaExportPlanComptable(GetUserPrefs()); }
void VUVUserPlan::DoCmdImportPlan() { VUVOpenComptaImportPlanComptable(GetUserPrefs()); }

void VUVUserPlan::EditCell(short row, short document) {
    VUVPlanItem item;
    if (!GetPlanItem(row, &item) || document < 0) return;
    if (item.type == kPlanBanques) {
        VUVCompte* compte = GetCompte(document);
        if (!compte) return;
        VUVExportComptableInfos infos(false);
        compte->GetPrefs(infos);
        Str255 text = {};
        if (infos.compteBanque.numero[0] != 0) {
            CPStrCopy(infos.compteBanque.numero, text);
        } else {
            VUVCompteBanqueInfos banque;
            compte->GetBanqueInfos(&banque);
            CPStrCopy(banque.numeroCompte, text);
        }
        if (!CPAskDialog(kVUVPlanSectionStrings, kBanqueAskIndex, text)) return;
        CopyNumber(text, infos.compteBanque.numero);
        compte->SetPrefs(infos);
        mTable.CellsChanged();
        return;
    }
    if (!item.HasRecord()) return CPBeep();
    CPResourceSet* set = GetResourceSet(item, document);
    if (!set) return CPBeep();
    AnyRecord r;
    short id = 0;
    const bool exists = set->ReadResource(item.name, &id, &r, RecordSize(item));
    if (!exists) {
        id = set->GetUniqueID();
        set->GetDefaultResource(id, &r);
        CopyNumber(item.noCompte, NumberOf(item, r));
        KindInto(item, r);
    }
    Str255 name;
    CPStrCopy(item.name, name);
    VUVUserPreferences& group = GetUserPrefs();
    const PlatformPoint* where = group.GetEnumerationPos();
    const PlatformPoint position = where ? *where : PlatformPoint{};
    bool ok = false;
    if (item.IsCategorie())
        ok = VUVCategorieDialog(name, r.categorie, false, nullptr, nullptr, false, nullptr, nullptr, true,
                                group.GetDecimals(), group.GetThousands(), position);
    else if (item.IsTiers())
        ok = VUVTiersDialog(name, r.tiers, group.GetDecimals(), group.GetThousands(), position);
    else
        ok = VUVTauxTVADialog(name, r.taux, document == 0, group.GetDecimals(), group.GetThousands(), position);
    if (!ok) return;
    Batch batch(*this);
    if (exists)
        set->SetResource(id, &r, RecordSize(item));
    else
        set->AddResource(id, name, &r, RecordSize(item), nullptr);
}

// ---- news

void VUVUserPlan::CompteOpened(VUVUserCompteServices& services) {
    if (!GetUserPrefs().ModuleIsChecked(services, kModulePlan)) return;
    if (auto* compte = dynamic_cast<VUVCompte*>(&services)) FollowCompte(*compte);
    Rebuild();
}

void VUVUserPlan::CompteClosed(VUVUserCompteServices& services) {
    if (auto* compte = dynamic_cast<VUVCompte*>(&services)) UnfollowCompte(*compte);
    Rebuild();
}

void VUVUserPlan::ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) {
    VUVUserTableModule::ListenTo(sender, broadcastClass, code, data);
    if (broadcastClass != kCPResourceSetMessage || mBatch > 0) return;
    if (std::find(mFollowed.begin(), mFollowed.end(), sender) == mFollowed.end()) return;
    switch (code) {
    case kCPResourcesReplaced:
    case 3:
    case kCPResourceAdded:
    case kCPResourceChanged:
    case kCPResourceRenamed:
    case kCPResourceRemoved: Rebuild(); break;
    default: break;
    }
}

namespace {
bool IsPeriodCommand(uint32_t command) {
    return command >= kVUVPeriodBeginCommand && command <= kVUVPeriod24Command;
}
} // namespace

bool VUVUserPlan::GetCommandState(uint32_t command, bool* enabled, bool* checked) {
    short row = 0, column = 0;
    const Selected kind = SelectionKind(&row, &column);
    switch (command) {
    case kVUVPlanClearCommand:
    case kVUVPlanDeleteCommand: *enabled = kind != Selected::kNone; return true;
    case kVUVPlanCopyCommand:
    case kVUVPlanCopyCreateCommand: *enabled = kind == Selected::kLine || kind == Selected::kCell; return true;
    case kVUVPlanCopyColumnCommand:
    case kVUVPlanCopyColumnCreateCommand: *enabled = kind == Selected::kColumn; return true;
    case kVUVPlanRenameCommand: *enabled = kind == Selected::kLine; return true;
    case kVUVPlanImportCommand:
    case kVUVPlanExportCommand:
    case kVUVPlanNumberCommand: *enabled = true; return true;
    case kVUVPlanShowCommand:
        *enabled = true;
        if (checked) *checked = GetWindow() && GetWindow()->IsInFront();
        return true;
    default: break;
    }
    if (IsPeriodCommand(command) || command == kVUVDeviseMenuCommand) return false;
    return VUVUserTableModule::GetCommandState(command, enabled, checked);
}

bool VUVUserPlan::DoCommand(uint32_t command) {
    switch (command) {
    case kVUVPlanClearCommand: DoCmdClear(); return true;
    case kVUVPlanCopyCommand: DoCmdCopyNoCompte(false); return true;
    case kVUVPlanCopyCreateCommand: DoCmdCopyNoCompte(true); return true;
    case kVUVPlanCopyColumnCommand: DoCmdCopyAllNoComptes(false); return true;
    case kVUVPlanCopyColumnCreateCommand: DoCmdCopyAllNoComptes(true); return true;
    case kVUVPlanImportCommand: DoCmdImportPlan(); return true;
    case kVUVPlanExportCommand: DoCmdExportPlan(); return true;
    case kVUVPlanRenameCommand: DoCmdRename(); return true;
    case kVUVPlanDeleteCommand: DoCmdDelete(); return true;
    case kVUVPlanNumberCommand: DoCmdNumerotationAuto(); return true;
    default: break;
    }
    if (IsPeriodCommand(command) || command == kVUVDeviseMenuCommand) return false;
    return VUVUserTableModule::DoCommand(command);
}

// ---------------------------------------------------------------- automatic numbering

namespace {

// The digits after the prefix, each character worth its low four bits, after an
// optional sign; an empty remainder is 0.
int64_t RemainderValue(const unsigned char* number, size_t from) {
    int64_t value = 0;
    bool negative = false;
    size_t i = from + 1;
    if (i <= number[0] && (number[i] == '-' || number[i] == '+')) negative = number[i++] == '-';
    for (; i <= number[0]; ++i) {
        value = value * 10 + (number[i] & 0x0F);
        if (value > 100000000) value = 100000000; // far past any value given
    }
    return negative ? -value : value;
}

} // namespace

void VUVPlanNumerotationAuto(CPResourceSet& tiers) {
    struct Pass {
        uint8_t kind;
        const char* prefix;
    };
    constexpr Pass kPasses[] = {{1, "411"}, {2, "401"}, {3, "421"}};
    constexpr int32_t kLast = 999999;
    for (const Pass& pass : kPasses) {
        Str255 prefix = {};
        prefix[0] = 3;
        std::memcpy(prefix + 1, pass.prefix, 3);
        std::vector<short> toNumber;
        std::vector<bool> used(size_t(kLast) + 1, false);
        size_t total = 0, count = 0;
        const short n = tiers.GetResourcesCount();
        for (short i = 1; i <= n; ++i) {
            const short id = tiers.GetNthResource(i, true);
            UserTiers t;
            tiers.GetResource(id, &t, sizeof t);
            if (t.type != pass.kind) continue;
            if (t.noCompte[0] == 0) {
                toNumber.push_back(id);
                continue;
            }
            total += t.noCompte[0];
            ++count;
            prefix[0] = uint8_t(std::min<size_t>(t.noCompte[0], 3));
            std::memcpy(prefix + 1, t.noCompte + 1, prefix[0]);
            const int64_t value = RemainderValue(t.noCompte, prefix[0]);
            if (value >= 1 && value <= kLast) used[size_t(value)] = true;
        }
        const size_t length = count > 0 ? std::min<size_t>(total / count, kNoCompteMax) : 6;
        int32_t next = 1;
        for (short id : toNumber) {
            while (next <= kLast && used[size_t(next)]) ++next;
            if (next > kLast) break;
            char digits[16];
            const int d = std::snprintf(digits, sizeof digits, "%d", next);
            unsigned char number[32] = {};
            size_t len = prefix[0];
            std::memcpy(number + 1, prefix + 1, len);
            while (len + size_t(d) < length && len < kNoCompteMax) number[++len] = '0';
            for (int i = 0; i < d && len < kNoCompteMax; ++i) number[++len] = uint8_t(digits[i]);
            number[0] = uint8_t(len);
            UserTiers t;
            tiers.GetResource(id, &t, sizeof t);
            CopyNumber(number, t.noCompte);
            tiers.SetResource(id, &t, sizeof t);
            used[size_t(next)] = true;
        }
    }
}

// ---------------------------------------------------------------- opening

VUVModule* VUVShowUserPlan(VUVUserPreferences& group) {
    return VUVShowUserModule(
        group.GetUserPlan(), [&] { return new VUVUserPlan(group, true); }, [](VUVUserPlan& module) { module.IUserPlan(nullptr); });
}

void VUVInstallUserPlan() { gDocumentHooks.userModules[kVUVPlanShowCommand] = &VUVShowUserPlan; }
