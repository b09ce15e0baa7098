#include "mainwindow/VUVStandardList.h"

#include "account/VUVCompte.h"
#include "app/VUVContainer.h"
#include "cocoa/CocoaListViewController.h"
#include "core/CPClipboard.h"
#include "core/CPDates.h"
#include "core/CPException.h"
#include "core/CPFieldStream.h"
#include "core/CPNumbers.h"
#include "core/CPResourceSet.h"
#include "core/CPStream.h"
#include "core/CPString.h"
#include "group/VUVUserPreferences.h"
#include "mainwindow/VUVGroupColours.h"
#include "mainwindow/VUVLineTexts.h"
#include "platform/System.h"
#include "records/SortComparators.h"
#include "records/VUVCompteReferenceSets.h"
#include "records/VUVCompteTiersSets.h"
#include "records/VUVOpDataStructure.h"
#include "records/VUVUserServices.h"
#include "ui/CPDataViewer.h"
#include "ui/CPListHeaderColumns.h"
#include "ui/CPMenu.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <string>

namespace {

enum : unsigned char { kItalicFace = 2 };
// Status marks, Mac Roman.
// The group's colour table: text, negative, positive, then the three statuses.
enum : short { kTextColor = 0, kNegativeColor = 1, kPositiveColor = 2, kPlannedColor = 3 };
// Wider main screens show more columns.
constexpr int kWideScreen = 1024;
constexpr Classement kNoKey = kVUVColumnNoKey;

constexpr VUVColumnShown kHidden = VUVColumnShown::kHidden, kShown = VUVColumnShown::kShown,
                         kShownIfWide = VUVColumnShown::kShownIfWide;

// The register's columns, in the order a fresh layout takes them.
constexpr VUVColumnRow kColumns[] = {
    {kVUVStdColDisclosure, 0, true, kShown, 15, 15, 15, 0x1002, 0, kNoKey},
    {kVUVStdColDatePointe, 3, false, kHidden, 70, 45, 100, 0, 0, kClassementDatePointe},
    {kVUVStdColDate, 4, false, kShown, 70, 45, 100, 0, 0, kClassementDate},
    {kVUVStdColNote, 5, false, kShown, 18, 18, 18, 2, 7, kClassementNote},
    {kVUVStdColPieceJointe, 6, false, kHidden, 18, 18, 18, 2, 7, kClassementPieceJointe},
    {kVUVStdColNoPiece, 29, false, kHidden, 50, 20, 200, 0, 7, kClassementNoPiece},
    {kVUVStdColLibelle, 7, false, kShown, 50, 20, 2000, 0x100, 0, kClassementLibelle},
    {kVUVStdColCategorie, 8, false, kShown, 100, 10, 200, 0, 0, kClassementCategorie},
    {kVUVStdColAffectation, 9, false, kShownIfWide, 100, 10, 200, 0, 9, kClassementAffectation},
    {kVUVStdColTiers, 11, false, kShown, 100, 10, 200, 0, 9, kClassementTiers},
    {kVUVStdColAffaire, 12, false, kShownIfWide, 100, 10, 200, 0, 9, kClassementAffaire},
    {kVUVStdColMode, 13, false, kShown, 90, 20, 200, 0, 0, kClassementMode},
    {kVUVStdColNoCheque, 14, false, kHidden, 50, 20, 200, 5, 9, kClassementNoCheque},
    {kVUVStdColMois, 10, false, kShown, kVUVStdMonthColumnWidth, 20, 200, 0, 0, kClassementMois},
    {kVUVStdColTauxTva, 17, false, kShownIfWide, 50, 20, 200, 0, 0, kClassementTauxTVA},
    {kVUVStdColMontantTva, 21, false, kShownIfWide, 90, 20, 400, 1, 0, kClassementMontantTva},
    {kVUVStdColMontantHT, 22, false, kShownIfWide, 90, 20, 400, 1, 0, kClassementMontantHT},
    {kVUVStdColPourcentageTva, 28, false, kHidden, 70, 20, 200, 1, 23, kClassementPourcentageTVA},
    {kVUVStdColReleve, 15, false, kHidden, 50, 20, 200, 5, 0, kClassementReleve},
    {kVUVStdColVirement, 16, false, kHidden, 50, 20, 200, 0, 0, kClassementVirement},
    {kVUVStdColCreation, 1, false, kHidden, 70, 45, 100, 0, 0, kClassementCreation},
    {kVUVStdColModification, 2, false, kHidden, 70, 45, 100, 0, 0, kClassementModification},
    {kVUVStdColTitre, 18, false, kHidden, 100, 10, 200, 0, 23, kClassementTitre},
    {kVUVStdColQuantite, 19, false, kHidden, 70, 20, 200, 1, 23, kClassementQuantite},
    {kVUVStdColMontantDevise, 20, false, kHidden, 90, 20, 400, 1, 23, kClassementMontantOperation},
    {kVUVStdColMontant, 23, false, kShown, 90, 20, 400, 1, 0, kClassementMontant},
    {kVUVStdColDebit, 24, false, kHidden, 90, 20, 400, 1, 0, kClassementMontant},
    {kVUVStdColCredit, 25, false, kHidden, 90, 20, 400, 1, 0, kClassementMontant},
    {kVUVStdColStatus, 0, true, kShown, 18, 18, 18, 0, 0, kClassementStatus},
};

// The ids the shared column code knows are this list's.
static_assert(short(kVUVStdColDisclosure) == short(kVUVColumnDisclosure) &&
              short(kVUVStdColNote) == short(kVUVColumnNote) &&
              short(kVUVStdColPieceJointe) == short(kVUVColumnPieceJointe) &&
              short(kVUVStdColMontantDevise) == short(kVUVColumnMontantDevise) &&
              short(kVUVStdColMontant) == short(kVUVColumnMontant) &&
              short(kVUVStdColDebit) == short(kVUVColumnDebit) &&
              short(kVUVStdColCredit) == short(kVUVColumnCredit) &&
              short(kVUVStdColStatus) == short(kVUVColumnStatus));

void RecordName(CPResourceSet* set, CPResID id, unsigned char* text) { VUVRecordNameText(set, id, text); }

void Amount(double value, short decimals, bool thousands, unsigned char* text) {
    MacNumToStr(value, text, decimals, thousands);
}

int32_t Sign(int64_t v) { return (v > 0) - (v < 0); }

// Reads an operation; false when the account cannot give it.
bool ReadOperation(VUVCompte* compte, int32_t number, Operation* op) {
    if (!compte) return false;
    try {
        compte->GetOperation(number, op);
        return true;
    } catch (const CPException&) {
        return false;
    } catch (short) {
        return false;
    }
}

}  // namespace

// The owner

void VUVStdListOwner::SetClassement(Classement, bool, Classement, bool) {
    BroadcastMessage(kVUVStdListMessage, kVUVStdListSortChanged, nullptr);
}

VUVStdListSortKeys VUVStdListOwner::GetSortKeys() {
    VUVStdListSortKeys keys;
    GetClassement(&keys.first, &keys.firstAscending, &keys.second, &keys.secondAscending);
    return keys;
}

void VUVStdListOwner::SetTextFont(short font) {
    mTextFont = font;
    if (mHeader) mHeader->TakeTextFont(font, mTextSize);
    BroadcastMessage(kVUVStdListMessage, kVUVStdListTextChanged, nullptr);
}

void VUVStdListOwner::SetTextFont(const unsigned char* name) { SetTextFont(short(PlatformGetFNum(name))); }

void VUVStdListOwner::SetTextSize(short size) {
    mTextSize = size;
    if (mHeader) mHeader->TakeTextSize(mTextFont, size);
    if (mListView) mListView->SetLineHeight(short(size + 5));
    BroadcastMessage(kVUVStdListMessage, kVUVStdListTextChanged, nullptr);
}

bool VUVStdListOwner::sEqualItems(const VUVStdListData& a, const VUVStdListData& b) {
    if (a.kind != b.kind || a.compte != b.compte) return false;
    switch (a.kind) {
        case kVUVStdListOperation:
        case kVUVStdListRemainder: return a.operation == b.operation;
        case kVUVStdListSousOperation: return a.sousOperation == b.sousOperation;
        default: return false;
    }
}

int32_t VUVStdListOwner::sCompareItems(const VUVStdListData& a, const Operation& opA, const VUVStdListData& b,
                                       const Operation& opB, const VUVStdListSortKeys& keys) {
    const auto known = [](uint8_t kind) { return kind >= kVUVStdListOperation && kind <= kVUVStdListRemainder; };
    if (!known(a.kind) || !known(b.kind)) return int32_t(a.kind) - int32_t(b.kind);
    if (a.compte == b.compte && a.operation == b.operation) {
        // The lines of one operation: the operation, its split lines, its remainder.
        if (a.kind != b.kind) return int32_t(a.kind) - int32_t(b.kind);
        return a.kind == kVUVStdListSousOperation ? Sign(int64_t(a.sousOperation) - b.sousOperation) : 0;
    }
    for (auto [key, ascending] : {std::pair{keys.first, keys.firstAscending}, {keys.second, keys.secondAscending}}) {
        const int32_t r = OperationSort::sCompare(a.compte, opA, b.compte, opB, key);
        if (r != 0) return ascending ? r : -r;
    }
    if (const int32_t r = OperationSort::sCompare(a.compte, opA, b.compte, opB, kClassementDate); r != 0) return r;
    return Sign(int64_t(opA.header.dataID) - int64_t(opB.header.dataID));
}

int32_t VUVStdListOwner::sCompareItems(const VUVStdListData& a, const VUVStdListData& b,
                                       const VUVStdListSortKeys& keys) {
    Operation opA, opB;
    const bool readA = ReadOperation(a.compte, a.operation, &opA);
    const bool readB = ReadOperation(b.compte, b.operation, &opB);
    // An operation that cannot be read goes last.
    if (!readA || !readB) return int32_t(!readA) - int32_t(!readB);
    return sCompareItems(a, opA, b, opB, keys);
}

void VUVStdListOwner::sSortItems(CPArray& items, const VUVStdListSortKeys& keys) {
    if (items.GetItemSize() != sizeof(VUVStdListData)) throw CPException(kParamErr);
    const uint32_t n = items.GetNumItems();
    if (n < 2) return;
    // Each operation read once: comparisons then cost no reading.
    struct Entry {
        VUVStdListData item;
        Operation op;
        bool read;
    };
    std::vector<Entry> entries(n);
    for (uint32_t i = 0; i < n; ++i) {
        Entry& e = entries[i];
        items.GetArrayItem(i + 1, &e.item);
        e.read = ReadOperation(e.item.compte, e.item.operation, &e.op);
    }
    std::vector<uint32_t> order(n);
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(), [&](uint32_t x, uint32_t y) {
        const Entry& a = entries[x];
        const Entry& b = entries[y];
        if (!a.read || !b.read) return !a.read < !b.read;
        return sCompareItems(a.item, a.op, b.item, b.op, keys) < 0;
    });
    // Written in place without a broadcast per item.
    for (uint32_t i = 0; i < n; ++i) items.CPArray::SetArrayItem(i + 1, &entries[order[i]].item);
}

uint32_t VUVStdListOwner::sInsertItem(CPArray& items, const VUVStdListData& item, const VUVStdListSortKeys& keys) {
    if (items.GetItemSize() != sizeof(VUVStdListData)) throw CPException(kParamErr);
    // After the items that do not go after it: equal items keep their arrival order.
    uint32_t low = 1, high = items.GetNumItems() + 1;
    while (low < high) {
        const uint32_t middle = low + (high - low) / 2;
        VUVStdListData other;
        items.GetArrayItem(middle, &other);
        if (sCompareItems(item, other, keys) < 0)
            high = middle;
        else
            low = middle + 1;
    }
    items.InsertItem(low, &item);
    return low;
}

// The header

VUVStdListHeader::VUVStdListHeader(VUVStdListOwner& owner) : VUVStdListHeader(owner, kColumns) {}

std::span<const VUVColumnRow> VUVStdListHeader::RegisterColumns() {
    return kColumns;
}

VUVStdListHeader::VUVStdListHeader(VUVStdListOwner& owner, std::span<const VUVColumnRow> columns)
    : VUVColumnHeader(columns), mOwner(owner) {
    mOwner.SetHeader(this);
}

VUVStdListHeader::~VUVStdListHeader() {
    if (mOwner.GetHeader() == this) mOwner.SetHeader(nullptr);
}

void VUVStdListHeader::ClearColumns() {
    CPListHeader::ClearColumns();
    CheckColumns();
}

void VUVStdListHeader::CheckColumns() {
    DropUnknownColumns();
    const PlatformRect screen = PlatformScreenBounds();
    DeclareColumns(screen.right - screen.left > kWideScreen);
    // The amount shows either as one signed column or as debit and credit.
    PairAmountColumns();
    if (const short index = IdToColumn(kVUVStdColMontantDevise)) {
        Str255 title = {}, devise = {};
        GetColumn(index, title);
        mOwner.GetDeviseName(devise);
        std::string t(reinterpret_cast<const char*>(title + 1), title[0]);
        if (const size_t at = t.find("^1"); at != std::string::npos) {
            t.replace(at, 2, reinterpret_cast<const char*>(devise + 1), devise[0]);
            VUVPascalText(title, t.substr(0, 31));
            SetColumn(index, title);
        }
    }
    SetTitleImages();
    // Both read before either is given: giving the font stores the size as well.
    const short font = GetTextFont(0), size = GetTextSize(11);
    mOwner.SetTextFont(font);
    mOwner.SetTextSize(size);
    CPListHeader::CheckColumns();
}

void VUVStdListHeader::ResizeColumn(short index, short width) {
    CPListHeader::ResizeColumn(index, width);
    ResizeAmountPartner(index, width);
}

bool VUVStdListHeader::GetColumnHelp(short, short id, unsigned char* text) {
    return ColumnHelpText(kVUVStdListHelpTexts, id, text);
}

void VUVStdListHeader::SortList(const VUVColumnSort& sort) {
    VUVSortKeepingSelection(mOwner.GetListView(), [&] {
        mOwner.SetClassement(sort.first, sort.firstAscending, sort.second, sort.secondAscending);
    });
}

bool VUVStdListHeader::ShortClick(CPPane*, CPGraphicEnv*, short position, Point) {
    const short id = SortIdAt(position);
    if (id == 0) return false;
    CPListHeader::SetSortColumn(id);
    return true;
}

VUVColumnSort VUVStdListHeader::GetColumnSort() {
    const VUVStdListSortKeys keys = mOwner.GetSortKeys();
    return VUVColumnSort{keys.first, keys.firstAscending, true, keys.second, keys.secondAscending};
}

bool VUVStdListHeader::ColumnIdToClassement(short id, Classement* key) {
    if (id == kVUVStdColMontantBis) {
        *key = kClassementMontant;
        return true;
    }
    const VUVColumnRow* row = FindColumn(kColumns, id);
    if (!row || row->key == kNoKey) return false;
    *key = row->key;
    return true;
}

short VUVStdListHeader::ClassementToColumnId(Classement key) {
    for (const VUVColumnRow& row : kColumns)
        if (row.key == key) return row.id;
    return 0;
}

// The header view

VUVStdListHeaderView::VUVStdListHeaderView(VUVStdListOwner& owner, CPWindow* window, CPPane* parent, uint32_t id,
                                           long left, long top, long width, long height, long resizing)
    : VUVColumnHeaderView(owner.GetHeader(), VUVColumnTitleLook{.sortedPictures = false}, window, parent, id, left,
                          top, width, height, resizing),
      mOwner(owner) {
    mOwner.SetHeaderView(this);
    mOwner.AddListener(this, true);
}

VUVStdListHeaderView::~VUVStdListHeaderView() {
    if (mOwner.GetHeaderView() == this) mOwner.SetHeaderView(nullptr);
}

void VUVStdListHeaderView::ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) {
    if (sender == static_cast<CPBroadcaster*>(&mOwner)) {
        if (broadcastClass == kVUVStdListMessage && (code == kVUVStdListSortChanged || code == kVUVStdListTextChanged))
            Refresh();
        return;
    }
    CPListHeaderView::ListenTo(sender, broadcastClass, code, data);
}

CPListView* VUVStdListHeaderView::GetListView() { return mOwner.GetListView(); }

// The list

VUVStdListView::VUVStdListView(VUVStdListOwner& owner, CPWindow* window, CPPane* parent, uint32_t id, long left,
                               long top, long width, long height, long resizing, CPListHeader* header)
    : CPListWithHeaderView(window, parent, id, left, top, width, height, resizing, header), mOwner(owner) {
    mOwner.SetListView(this);
    if (gContainer) gContainer->AddListener(this, true);
    mOwner.AddListener(this, true);
    VUVFollowGroupLook(*this);
    SetSelectionMode(false, false);
    SetDrawFocusRing(false);
    SetLineHeight(short(mOwner.GetTextSize() + 5));
}

VUVStdListView::~VUVStdListView() {
    if (mOwner.GetListView() == this) mOwner.SetListView(nullptr);
}

void VUVStdListView::ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) {
    if (sender == static_cast<CPBroadcaster*>(&mOwner)) {
        if (broadcastClass == kVUVStdListMessage && (code == kVUVStdListSortChanged || code == kVUVStdListTextChanged)) {
            if (GetListController()) GetListController()->setCurrentDrawingLine(-1);
            Refresh();
        }
        return;
    }
    if (VUVGroupLookHeard(*this, sender, broadcastClass, code, data)) return;
    CPListWithHeaderView::ListenTo(sender, broadcastClass, code, data);
}

bool VUVStdListView::GetLineData(short line, uint8_t* kind, VUVCompte** compte, Operation* op, int32_t* opNumber,
                                 SousOperation* sousOp, int32_t* sousOpNumber, bool* extended) {
    VUVStdListData data;
    if (!GetLineData(line, &data) || !data.compte) return false;
    if (data.kind < kVUVStdListOperation || data.kind > kVUVStdListRemainder) return false;
    if (!ReadOperation(data.compte, data.operation, op)) return false;
    if (data.kind == kVUVStdListSousOperation) {
        try {
            data.compte->GetSousOperation(data.sousOperation, sousOp);
        } catch (const CPException&) {
            return false;
        } catch (short) {
            return false;
        }
    }
    *kind = data.kind;
    *compte = data.compte;
    *opNumber = data.operation;
    *sousOpNumber = data.sousOperation;
    *extended = data.kind == kVUVStdListOperation && data.extended;
    return true;
}

void VUVStdListView::GetUserSelection(CPArray_T<VUVStdListData>& items) {
    items.Clear();
    std::vector<short> rows;
    GetSelection(rows);
    for (short row : rows) {
        VUVStdListData data;
        if (GetLineData(short(row + 1), &data)) items.AddItem(data);
    }
}

void VUVStdListView::SetUserSelection(CPArray_T<VUVStdListData>& items) {
    std::vector<short> rows;
    for (uint32_t i = 1, n = items.GetNumItems(); i <= n; ++i) {
        VUVStdListData data;
        items.GetArrayItem(i, data);
        short line = 0;
        if (SearchDataLine(data, &line) && line >= 1) rows.push_back(short(line - 1));
    }
    std::sort(rows.begin(), rows.end());
    SetSelection(rows);
}

RGBColor VUVStdListView::GroupColor(short index) {
    RGBColor colour = kCPBlackColor;
    if (VUVUserServices* group = VUVGetUserServices()) group->GetColor(index, colour, nullptr);
    return colour;
}

void VUVStdListView::BeforeDrawingLine(short line) {
    VUVReadLineNumbers(&mDecimals, &mThousands, &mTitresDecimals);
    mFont = mOwner.GetTextFont();
    mSize = mOwner.GetTextSize();
    if (!GetLineData(line, &mKind, &mCompte, &mOperation, &mOperationNumber, &mSousOperation, &mSousOperationNumber,
                     &mExtended))
        mCompte = nullptr;
}

void VUVStdListView::DrawLine(CPGraphicEnv* env, short line, Rect r, bool selected) {
    if (IsPrinting()) {
        r.top = short(r.top + 2);
        r.bottom = short(r.bottom + 2);
    }
    CPListWithHeaderView::DrawLine(env, line, r, selected);
}

CPListHeader* VUVStdListView::GetHeader() { return mOwner.GetHeader(); }

void VUVStdListView::SetLineStyle(CPGraphicEnv* env, short line) {
    CPListWithHeaderView::SetLineStyle(env, line);
    if (line < 1 || !mCompte || !IsColorPane(env)) {
        env->SetTextStyle(mFont, mSize, 0, 1);
        return;
    }
    // A split line: its own amount and category with its operation's status and mode;
    // a remainder: what is left, with its operation's fields.
    const Operation& op = mOperation;
    double amount = op.montant;
    CPResID categorie = op.categorie;
    if (mKind == kVUVStdListSousOperation) {
        amount = mSousOperation.montant;
        categorie = mSousOperation.categorie;
    } else if (mKind == kVUVStdListRemainder) {
        amount = op.montant - op.montantSousOp;
    }
    const VUVStdListSortKeys keys = mOwner.GetSortKeys();
    RGBColor colour = kCPBlackColor;
    switch (mOwner.GetColorMode()) {
        case 0: colour = GroupColor(kTextColor); break;
        case 1: colour = GroupColor(amount < 0 ? kNegativeColor : kPositiveColor); break;
        case 2: colour = GroupColor(short(kPlannedColor + std::min<int>(op.status, kOpPointe))); break;
        case 3:
            if (!mCompte->GetCategories() || !mCompte->GetCategories()->GetResourceColor(categorie, colour))
                colour = GroupColor(kTextColor);
            break;
        case 4:
            if (!mCompte->GetModes() || !mCompte->GetModes()->GetResourceColor(op.mode, colour))
                colour = GroupColor(kTextColor);
            break;
        // By deal and by allocation, as the register numbers them.
        case 7:
            if (!mCompte->GetAffaires() ||
                !mCompte->GetAffaires()->GetResourceColor(mKind == kVUVStdListSousOperation ? mSousOperation.affaire
                                                                                            : op.affaire,
                                                          colour))
                colour = GroupColor(kTextColor);
            break;
        case 8:
            if (!mCompte->GetAffectations() ||
                !mCompte->GetAffectations()->GetResourceColor(
                    mKind == kVUVStdListSousOperation ? mSousOperation.affectation : op.affectation, colour))
                colour = GroupColor(kTextColor);
            break;
        default: break;
    }
    const bool italic = mKind == kVUVStdListOperation && keys.first == kClassementDatePointe && op.datePointe == 0;
    env->SetTextStyle(mFont, mSize, italic ? kItalicFace : 0, 1);
    env->SetForeColor(colour);
}

void VUVStdListView::GetLineString(short, short columnId, unsigned char* text) {
    text[0] = 0;
    if (!mCompte) return;
    const Operation& op = mOperation;
    const SousOperation& sousOp = mSousOperation;
    const bool isOp = mKind == kVUVStdListOperation;
    const bool isSplit = mKind == kVUVStdListSousOperation;
    const bool isRest = mKind == kVUVStdListRemainder;
    const double remainder = op.montant - op.montantSousOp;
    const double amount = isSplit ? sousOp.montant : isRest ? remainder : op.montant;
    switch (columnId) {
        case kVUVStdColDisclosure:
            if (isOp && op.sousOpsNbr > 0) VUVPascalText(text, mExtended ? "-" : "+");
            break;
        case kVUVStdColDate:
            if (isOp) CPDateToStr(op.date, text);
            break;
        case kVUVStdColDatePointe:
            if (isOp) CPDateToStr(op.GetDatePointe(), text);
            break;
        case kVUVStdColNote:
            if (isOp && mCompte->HasNote(op)) VUVPascalText(text, "N");
            break;
        case kVUVStdColPieceJointe:
            if (isOp && mCompte->HasEnclosure(op)) VUVPascalText(text, "P");
            break;
        case kVUVStdColLibelle:
            if (isRest) VUVCopyPascal(text, CPString(kVUVStdListLineTexts, kVUVStdListRemainderLabel), 256);
            else VUVOperationColumnText(Line(), columnId, text);
            break;
        case kVUVStdColTauxTva:
            if (!isRest) RecordName(mCompte->GetTVAs(), isSplit ? sousOp.tva : op.tva, text);
            break;
        case kVUVStdColMontantTva:
            if (!isRest) Amount(isSplit ? sousOp.montantTva : op.montantTva, mDecimals, mThousands, text);
            break;
        case kVUVStdColMontantHT:
            if (isOp) Amount(op.montant - op.montantTva, mDecimals, mThousands, text);
            if (isSplit) Amount(sousOp.montant - sousOp.montantTva, mDecimals, mThousands, text);
            break;
        case kVUVStdColMontant: Amount(amount, mDecimals, mThousands, text); break;
        case kVUVStdColDebit:
            if (amount < 0) Amount(-amount, mDecimals, mThousands, text);
            break;
        case kVUVStdColCredit:
            if (amount >= 0) Amount(amount, mDecimals, mThousands, text);
            break;
        default: VUVOperationColumnText(Line(), columnId, text); break;
    }
}

VUVOperationLine VUVStdListView::Line() const {
    const VUVLinePart part = mKind == kVUVStdListSousOperation ? VUVLinePart::kSplit
                             : mKind == kVUVStdListRemainder   ? VUVLinePart::kRemainder
                                                               : VUVLinePart::kOperation;
    return {*mCompte, mOperation, mSousOperation, part, mTitresDecimals};
}

void VUVStdListView::GetAccessibleLineString(short line, short columnId, unsigned char* text) {
    GetLineString(line, columnId, text);
    if (text[0] == 0 || !mCompte) return;
    VUVAccessibleMarkText(GetHeader(), columnId, mOperation.status, text);
}

void VUVStdListView::DrawLineItem(CPGraphicEnv* env, short line, short columnId, Rect r, uint16_t style,
                                  bool selected) {
    const bool marks = mCompte && mKind == kVUVStdListOperation &&
                       (columnId == kVUVStdColNote || columnId == kVUVStdColPieceJointe ||
                        (columnId == kVUVStdColStatus && !IsPrinting()));
    if (!marks) return CPListWithHeaderView::DrawLineItem(env, line, columnId, r, style, selected);
    // The pictures are squares of the line's height less a point each side, their
    // left edge half a line left of the cell's centre.
    const short h = short(r.bottom - r.top);
    const short left = short((r.left + r.right) / 2 - h / 2);
    Rect picture{short(r.top + 1), short(left + 1), short(r.bottom - 1), short(left + h - 1)};
    unsigned char name[32] = {};
    if (columnId == kVUVStdColNote) {
        if (!mCompte->HasNote(mOperation)) return;
        VUVPascalText(name, "smallpicture_note.tiff");
    } else if (columnId == kVUVStdColPieceJointe) {
        if (!mCompte->HasEnclosure(mOperation)) return;
        VUVPascalText(name, "smallpicture_pj.tiff");
    } else {
        const OpStatus status = std::min<OpStatus>(mOperation.status, kOpPointe);
        env->SetForeColor(GroupColor(short(kPlannedColor + status)));
        env->PaintOval(Rect{short(r.top + 1), short(r.left + 1), short(r.bottom - 1), short(r.right - 1)});
        VUVPascalText(name, status == kOpPrevu   ? "smallpicture_prevu.tiff"
                        : status == kOpPointe ? "smallpicture_pointe.tiff"
                                              : "smallpicture_engage.tiff");
    }
    env->DrawPicture(name, picture);
}

void VUVStdListView::LineToTabCrStream(short line, CPTabCrStream& stream) {
    BeforeDrawingLine(line);
    CPListWithHeaderView::LineToTabCrStream(line, stream);
    if (GetListController()) GetListController()->setCurrentDrawingLine(-1);
}

bool VUVStdListView::GetCommandState(uint32_t command, bool* enabled, bool* checked) {
    if (command == kCPCopyCommand) {
        *enabled = HasSelectedLines();
        return true;
    }
    return CPListWithHeaderView::GetCommandState(command, enabled, checked);
}

bool VUVStdListView::DoCommand(uint32_t command) {
    if (command != kCPCopyCommand) return CPListWithHeaderView::DoCommand(command);
    if (!HasSelectedLines()) return true;
    CPHandleStream stream;
    CPTabCrStream tabs(stream);
    UserSelectionToTabCrStream(tabs);
    CPPutToScrap(stream);
    return true;
}

// The corner button

VUVStdListDisplayView::VUVStdListDisplayView(VUVStdListOwner& owner, CPWindow* window, CPPane* parent, uint32_t id,
                                             Rect frame, long resizing)
    : VUVColumnDisplayView(owner.GetListView(), window, parent, id, frame, resizing), mOwner(owner) {
    mOwner.SetDisplayView(this);
}

VUVStdListDisplayView::~VUVStdListDisplayView() {
    if (mOwner.GetDisplayView() == this) mOwner.SetDisplayView(nullptr);
}

VUVColumnHeader* VUVStdListDisplayView::GetColumnHeader() { return mOwner.GetHeader(); }
