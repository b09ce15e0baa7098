#include "mainwindow/VUVDetailViews.h"

#include "account/VUVCompte.h"
#include "account/VUVSmallNoteHandler.h"
#include "core/CPDates.h"
#include "core/CPDesktopClipboard.h"
#include "core/CPFieldStream.h"
#include "core/CPException.h"
#include "core/CPNumbers.h"
#include "core/CPResourceSet.h"
#include "core/CPString.h"
#include "core/CPSystemHelpers.h"
#include "group/VUVUserPreferences.h"
#include "mainwindow/VUVGroupColours.h"
#include "mainwindow/VUVLineTexts.h"
#include "mainwindow/VUVStandardList.h"
#include "platform/System.h"
#include "platform/event/PlatformEvent.h"
#include "graphics/CPGraphicEnv.h"
#include "records/Operation.h"
#include "ui/CPListHeaderColumns.h"
#include "ui/CPMenu.h"
#include "ui/CPPaneAccessibility.h"
#include "ui/CPWindow.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

constexpr Classement kNoKey = kVUVColumnNoKey;
// A column style's way of cutting a text too wide: plainly at its end, or at its end
// with an ellipsis.
constexpr uint16_t kCutMask = 0x000C, kCutAtEnd = 0x0000, kCutAtEndWithEllipsis = 0x000C;
// A main screen wider than this shows the wide columns from the start.
constexpr short kWideScreen = 1024;

constexpr VUVColumnShown kHidden = VUVColumnShown::kHidden, kShown = VUVColumnShown::kShown,
                         kShownIfWide = VUVColumnShown::kShownIfWide;

// In the order a fresh layout declares them.
constexpr VUVColumnRow kColumns[] = {
    {kVUVDetColDisclosure, 0, true, kShown, 15, 15, 15, 0x1002, 0, kNoKey},
    {kVUVDetColDatePointe, 3, false, kHidden, 70, 45, 100, 0, 0, kClassementDatePointe},
    {kVUVDetColDate, 4, false, kShown, 70, 45, 100, 0, 0, kClassementDate},
    {kVUVDetColNote, 5, false, kShown, 18, 18, 18, 2, 7, kClassementNote},
    {kVUVDetColPieceJointe, 6, false, kHidden, 18, 18, 18, 2, 7, kClassementPieceJointe},
    {kVUVDetColNoPiece, 29, false, kHidden, 50, 20, 200, 0, 7, kClassementNoPiece},
    {kVUVDetColLibelle, 7, false, kShown, 150, 20, 2000, 0x100, 0, kClassementLibelle},
    {kVUVDetColCompte, 27, false, kShown, 100, 10, 200, 0, 23, kClassementCompte},
    {kVUVDetColCategorie, 8, false, kShown, 100, 10, 200, 0, 0, kClassementCategorie},
    {kVUVDetColAffectation, 9, false, kShownIfWide, 100, 10, 200, 0, 9, kClassementAffectation},
    {kVUVDetColTiers, 11, false, kShown, 100, 10, 200, 0, 9, kClassementTiers},
    {kVUVDetColAffaire, 12, false, kShownIfWide, 100, 10, 200, 0, 9, kClassementAffaire},
    {kVUVDetColMode, 13, false, kShown, 90, 20, 200, 0, 0, kClassementMode},
    {kVUVDetColNoCheque, 14, false, kHidden, 50, 20, 200, 5, 9, kClassementNoCheque},
    {kVUVDetColMois, 10, false, kShown, 60, 20, 200, 0, 0, kClassementMois},
    {kVUVDetColTauxTva, 17, false, kShownIfWide, 50, 20, 200, 0, 20, kClassementTauxTVA},
    {kVUVDetColMontantTva, 21, false, kShownIfWide, 90, 20, 400, 1, 20, kClassementMontantTva},
    {kVUVDetColMontantHT, 22, false, kShownIfWide, 90, 20, 400, 1, 20, kClassementMontantHT},
    {kVUVDetColMontantBis, 30, false, kHidden, 90, 20, 400, 1, 20, kClassementMontant},
    {kVUVDetColPourcentageTva, 28, false, kHidden, 70, 20, 200, 1, 20, kClassementPourcentageTVA},
    {kVUVDetColReleve, 15, false, kHidden, 50, 20, 200, 5, 0, kClassementReleve},
    {kVUVDetColVirement, 16, false, kHidden, 50, 20, 200, 0, 0, kClassementVirement},
    {kVUVDetColCreation, 1, false, kHidden, 70, 45, 100, 0, 0, kClassementCreation},
    {kVUVDetColModification, 2, false, kHidden, 70, 45, 100, 0, 0, kClassementModification},
    {kVUVDetColTitre, 18, false, kHidden, 100, 10, 200, 0, 23, kClassementTitre},
    {kVUVDetColQuantite, 19, false, kHidden, 70, 20, 200, 1, 23, kClassementQuantite},
    {kVUVDetColMontantDevise, 20, false, kHidden, 90, 20, 400, 1, 23, kClassementMontantOperation},
    {kVUVDetColMontant, 23, false, kShown, 90, 20, 400, 1, 0, kClassementMontant},
    {kVUVDetColDebit, 24, false, kHidden, 90, 20, 400, 1, 0, kClassementMontant},
    {kVUVDetColCredit, 25, false, kHidden, 90, 20, 400, 1, 0, kClassementMontant},
    {kVUVDetColSolde, 26, false, kHidden, 90, 20, 400, 1, 23, kNoKey},
    {kVUVDetColStatus, 0, true, kShown, 18, 18, 18, 0, 0, kClassementStatus},
};

// The ids the shared column code knows are this list's.
static_assert(short(kVUVDetColDisclosure) == short(kVUVColumnDisclosure) &&
              short(kVUVDetColNote) == short(kVUVColumnNote) &&
              short(kVUVDetColPieceJointe) == short(kVUVColumnPieceJointe) &&
              short(kVUVDetColMontantDevise) == short(kVUVColumnMontantDevise) &&
              short(kVUVDetColMontant) == short(kVUVColumnMontant) &&
              short(kVUVDetColDebit) == short(kVUVColumnDebit) &&
              short(kVUVDetColCredit) == short(kVUVColumnCredit) &&
              short(kVUVDetColStatus) == short(kVUVColumnStatus));

// Dates, amounts and the fixed small columns read only whole: a narrow list squeezes
// the texts instead.
bool KeepsItsWidth(const CPListHeaderItem& c) {
    switch (c.columnId) {
    case kVUVDetColDate: case kVUVDetColDatePointe: case kVUVDetColCreation: case kVUVDetColModification:
    case kVUVDetColMontantTva: case kVUVDetColMontantHT: case kVUVDetColQuantite: case kVUVDetColMontantDevise:
    case kVUVDetColMontant: case kVUVDetColDebit: case kVUVDetColCredit: case kVUVDetColSolde:
    case kVUVDetColPourcentageTva: case kVUVDetColMontantBis: return true;
    default: return c.minWidth == c.maxWidth;
    }
}

std::string Text(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

void RecordName(CPResourceSet* set, short id, unsigned char* text) { VUVRecordNameText(set, id, text); }

// Replaces ^n by its text, each once.
std::string Fill(const std::string& text, const std::vector<std::string>& values) {
    std::string out;
    out.reserve(text.size() + 64);
    std::vector<bool> used(values.size(), false);
    for (size_t i = 0; i < text.size(); ++i) {
        const size_t n = i + 1 < text.size() ? size_t(text[i + 1] - '1') : values.size();
        if (text[i] == '^' && n < values.size() && !used[n]) {
            out += values[n];
            used[n] = true;
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string AmountText(double amount, short decimals, bool thousands) {
    Str255 text;
    MacNumToStr(amount, text, decimals, thousands);
    return Text(text);
}

void GroupNumbers(short* decimals, bool* thousands) {
    *decimals = 2;
    *thousands = true;
    if (VUVUserPreferences* group = VUVGetUserPreferences()) {
        *decimals = group->GetDecimals();
        *thousands = group->GetThousands();
    }
}

RGBColor GroupColor(short index) {
    PlatformRGBColor colour{0, 0, 0};
    if (VUVUserPreferences* group = VUVGetUserPreferences()) group->GetColor(index, &colour, nullptr);
    return RGBColor{colour.red, colour.green, colour.blue};
}

} // namespace

// ---------------------------------------------------------------- running balances

double VUVDetailSoldes::Amount(int32_t line) {
    DetailItem item;
    if (!mDetail.GetDetailItem(line, &item)) return 0;
    return mDetail.GetDisplayMontant(item);
}

void VUVDetailSoldes::Invalidate(int32_t line) {
    mCount = mDetail.GetNbOfItems();
    if (line <= 1) mSums.clear();
    else if (size_t(line - 1) < mSums.size()) mSums.resize(size_t(line - 1));
}

double VUVDetailSoldes::Sum(int32_t line) {
    if (line < 1) return 0;
    double sum = mSums.empty() ? 0 : mSums.back();
    for (size_t k = mSums.size() + 1; k <= size_t(line); ++k) {
        sum += Amount(int32_t(k));
        mSums.push_back(sum);
    }
    return mSums[size_t(line - 1)];
}

double VUVDetailSoldes::GetLineSolde(int32_t line) {
    const int32_t count = mDetail.GetNbOfItems();
    // A change this object was not told of: everything again.
    if (count != mCount) Invalidate(1);
    if (line < 1 || line > count) return 0;
    bool ascending = true;
    mDetail.GetClassement(nullptr, &ascending);
    return ascending ? Sum(line) : Sum(count) - Sum(line - 1);
}

void VUVDetailSoldes::ItemAdded(const DetailItem& item) {
    int32_t first = 0, last = 0;
    const int32_t count = mDetail.GetNbOfItems();
    if (count != mCount + 1 || !mDetail.GetEqualLines(item, &first, &last)) return Invalidate(1);
    int32_t line = 0;
    for (int32_t k = first; k < last && !line; ++k) {
        DetailItem at;
        if (mDetail.GetDetailItem(k, &at) && at == item) line = k;
    }
    mCount = count;
    if (!line) return Invalidate(1);
    if (size_t(line - 1) > mSums.size()) return; // not summed that far yet
    const double amount = Amount(line);
    const double before = line > 1 ? mSums[size_t(line - 2)] : 0;
    mSums.insert(mSums.begin() + (line - 1), before + amount);
    for (size_t k = size_t(line); k < mSums.size(); ++k) mSums[k] += amount;
}

void VUVDetailSoldes::ItemRemoved(const DetailItem& item) {
    int32_t first = 0, last = 0;
    const int32_t count = mDetail.GetNbOfItems();
    if (count != mCount - 1 || !mDetail.GetEqualLines(item, &first, &last)) return Invalidate(1);
    mCount = count;
    // The line was among the old lines first to last (one more than now): the sums
    // from last on lose its amount; those of the equal lines are summed again.
    if (size_t(last) > mSums.size()) return Invalidate(first);
    const double before = first > 1 ? mSums[size_t(first - 2)] : 0;
    double kept = 0;
    for (int32_t k = first; k < last; ++k) kept += Amount(k);
    const double amount = (mSums[size_t(last - 1)] - before) - kept;
    mSums.erase(mSums.begin() + (last - 1));
    double sum = before;
    for (int32_t k = first; k < last; ++k) mSums[size_t(k - 1)] = sum += Amount(k);
    for (size_t k = size_t(last - 1); k < mSums.size(); ++k) mSums[k] -= amount;
}

// ---------------------------------------------------------------- header

VUVDetailListHeader::VUVDetailListHeader(VUVDetail& detail) : VUVColumnHeader(kColumns), mDetail(detail) {
    detail.AddListener(this, true);
}

VUVDetailListHeader::~VUVDetailListHeader() = default;

void VUVDetailListHeader::NameDeviseColumn() {
    const short index = IdToColumn(kVUVDetColMontantDevise);
    if (!index) return;
    Str255 devise = {};
    mDetail.GetDeviseName(devise);
    VUVPascalText(devise, Fill(Text(CPString(kVUVDetailTitleTexts, 20)), {Text(devise)}).substr(0, 63));
    SetColumn(index, devise);
    const uint32_t code = mDetail.GetDeviseCode();
    ShowColumn(index, code != 0 && code != mDetail.GetMainDeviseCode());
}

bool VUVDetailListHeader::IsShownByDefault(short id) {
    const VUVColumnRow* row = FindColumn(kColumns, id);
    if (!row) return false;
    const PlatformRect screen = PlatformScreenBounds();
    return row->shown == kShown || (row->shown == kShownIfWide && screen.right - screen.left > kWideScreen);
}

void VUVDetailListHeader::CheckColumns() {
    const PlatformRect screen = PlatformScreenBounds();
    DeclareColumns(screen.right - screen.left > kWideScreen);
    ShowColumnId(kVUVDetColDisclosure, false);
    PairAmountColumns();
    NameDeviseColumn();
    if (VUVDetailFilter* filter = mDetail.GetFilter()) {
        // Only one sign listed: one amount column says it all.
        if (filter->GetTypeFilter() != 2) {
            ShowColumnId(kVUVDetColMontant, true);
            ShowColumnId(kVUVDetColDebit, false);
            ShowColumnId(kVUVDetColCredit, false);
        }
        if (filter->GetShowSolde()) ShowColumnId(kVUVDetColSolde, true);
        if (filter->GetShowComptes()) ShowColumnId(kVUVDetColCompte, true);
        if (filter->GetShowColumn()) ShowColumnId(filter->GetShowColumn(), true);
        if (filter->GetHideColumn()) ShowColumnId(filter->GetHideColumn(), false);
        Classement key = 0;
        if (filter->GetSortColumn() && ColumnIdToClassement(filter->GetSortColumn(), &key))
            mDetail.SetClassement(key, true);
    }
    SetTitleImages();
    CPListHeader::CheckColumns();
}

void VUVDetailListHeader::CalculateColumns(short totalWidth) {
    CPListHeader::CalculateColumns(totalWidth);
    // The base shrinks every column by the same ratio and leaves the label, which
    // fills, at its least: a list narrower than its columns read as a few letters of
    // label beside clipped amounts. Here dates, amounts and the small columns keep
    // their widths, the label a fifth of the list (at most what it wants) and the other
    // texts share the rest in proportion. When not even that fits, the base's stands.
    const int32_t available = totalWidth - 1;
    if (available <= 0) return;
    int32_t wanted = 0, kept = 0, othersLeast = 0, othersWanted = 0;
    CPListHeaderItem* label = nullptr;
    std::vector<CPListHeaderItem*> others;
    for (CPListHeaderItem& c : fColumns) {
        if (!c.visible) continue;
        wanted += c.wantedWidth;
        if (KeepsItsWidth(c)) {
            kept += c.wantedWidth;
        } else if (c.columnId == kVUVDetColLibelle) {
            label = &c;
        } else {
            others.push_back(&c);
            othersLeast += c.minWidth;
            othersWanted += c.wantedWidth;
        }
    }
    if (wanted <= available || !label || kept + othersLeast + label->minWidth > available) return;
    for (CPListHeaderItem& c : fColumns)
        if (c.visible && KeepsItsWidth(c)) c.width = c.wantedWidth;
    int32_t room = available - kept;
    const int32_t labelWidth = std::clamp<int32_t>(std::min<int32_t>(label->wantedWidth, available / 5),
                                                   label->minWidth, room - othersLeast);
    room -= labelWidth;
    int32_t given = 0;
    for (CPListHeaderItem* c : others) {
        const int32_t share = othersWanted > 0 ? c->wantedWidth * room / othersWanted : c->minWidth;
        c->width = int16_t(std::clamp<int32_t>(share, c->minWidth, c->wantedWidth));
        given += c->width;
    }
    // Shares raised to a column's least overshoot: the widest give it back.
    while (given > room) {
        CPListHeaderItem* widest = nullptr;
        for (CPListHeaderItem* c : others)
            if (c->width > c->minWidth && (!widest || c->width > widest->width)) widest = c;
        if (!widest) break;
        --widest->width;
        --given;
    }
    label->width = int16_t(labelWidth + (room - given));
}

void VUVDetailListHeader::ResizeColumn(short index, short width) {
    CPListHeader::ResizeColumn(index, width);
    ResizeAmountPartner(index, width);
    // The user's widths are every detail window's.
    mDetail.SavePreferences();
}

void VUVDetailListHeader::MoveColumn(short from, short to) {
    CPListHeader::MoveColumn(from, to);
    mDetail.SavePreferences();
}

bool VUVDetailListHeader::GetColumnHelp(short, short id, unsigned char* text) {
    return ColumnHelpText(kVUVDetailHelpTexts, id, text);
}

void VUVDetailListHeader::SortList(const VUVColumnSort& sort) {
    VUVSortKeepingSelection(&mDetail, [&] { mDetail.SetClassement(sort.first, sort.firstAscending); });
}

bool VUVDetailListHeader::ShortClick(CPPane*, CPGraphicEnv*, short position, Point) {
    const short id = SortIdAt(position);
    Classement key = 0;
    if (!ColumnIdToClassement(id, &key)) return false;
    Classement current = 0;
    bool ascending = true;
    mDetail.GetClassement(&current, &ascending);
    // The same column again turns the order round.
    SetSortColumn(id, current == key ? !ascending : true, 0, true);
    return true;
}

void VUVDetailListHeader::SetColumnIdShown(short id, bool visible) {
    ShowColumnAs(id, visible);
    ColumnsShownByUser();
}

void VUVDetailListHeader::ColumnsShownByUser() {
    ColumnsChanged();
    mDetail.SavePreferences();
}

VUVColumnSort VUVDetailListHeader::GetColumnSort() {
    VUVColumnSort sort;
    mDetail.GetClassement(&sort.first, &sort.firstAscending);
    return sort;
}

short VUVDetailListHeader::MenuSortColumn(short id) {
    // Debit and credit sort under the amount.
    Classement key = 0;
    return ColumnIdToClassement(id, &key) ? ClassementToColumnId(key) : id;
}

uint32_t VUVDetailListHeader::CheckedCurrency() { return mDetail.GetDeviseCode(); }

void VUVDetailListHeader::CurrencyChosen(uint32_t code) { mDetail.SetDeviseCode(code); }

void VUVDetailListHeader::ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void*) {
    if (sender != static_cast<CPBroadcaster*>(&mDetail)) return;
    if (broadcastClass == kVUVModuleMessage && code == kVUVModuleDeviseChanged) {
        NameDeviseColumn();
        ColumnsChanged();
    } else if (broadcastClass == kVUVDetailMessage && (code == kVUVDetailFontChanged || code == kVUVDetailSorted)) {
        ColumnsChanged();
    }
}

bool VUVDetailListHeader::ColumnIdToClassement(short id, Classement* key) {
    if (IsAmountPair(id)) id = kVUVDetColMontant;
    const VUVColumnRow* row = FindColumn(kColumns, id);
    if (!row || row->key == kNoKey) return false;
    if (key) *key = row->key;
    return true;
}

short VUVDetailListHeader::ClassementToColumnId(Classement key) {
    if (key == kClassementMontant) return kVUVDetColMontant;
    if (key == kClassementMontantOperation) return kVUVDetColMontantDevise;
    for (const VUVColumnRow& row : kColumns)
        if (row.key == key) return row.id;
    return 0;
}

// ---------------------------------------------------------------- list

VUVDetailListView::VUVDetailListView(VUVDetail& detail, CPWindow* window, CPPane* parent, uint32_t id, long left,
                                     long top, long width, long height, long resizing, CPListHeader* header)
    : CPListWithHeaderView(window, parent, id, left, top, width, height, resizing, header),
      mDetail(detail),
      mSoldes(detail) {
    detail.AddListener(this, true);
    VUVListenToGroupColours(*this);
    SetSelectionMode(false);
    SetDrawFocusRing(false);
    // The selected lines leave as one text.
    SetDragItemsGrouped(true);
    SetDragIfSelected(true);
    if (VUVUserPreferences* group = VUVGetUserPreferences()) {
        SetColumnsSep(group->GetColumnsSep());
        SetLinesSep(group->GetLinesSep());
        SetLinesListing(group->GetLinesListing());
    } else {
        SetLinesListing(true);
    }
}

VUVDetailListView::~VUVDetailListView() = default;

CPListHeader* VUVDetailListView::GetHeader() { return mDetail.GetListHeader(); }

std::string VUVDetailListView::GetAccessibleName() { return CPAccessibleName(kCPAccessibleDetailLines); }

void VUVDetailListView::Reload() {
    // The platform list counts its lines in 16 bits.
    SetNbOfLines(short(std::min<int32_t>(mDetail.GetNbOfItems(), INT16_MAX)));
    Refresh();
}

void VUVDetailListView::ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) {
    if (sender == static_cast<CPBroadcaster*>(&mDetail)) {
        if (broadcastClass == kVUVDetailMessage && (code == kVUVDetailItemAdded || code == kVUVDetailItemRemoved) &&
            data) {
            // The balances move by the line's amount; the list shows the new count.
            const auto* message = static_cast<VUVDetailItemMessage*>(data);
            if (code == kVUVDetailItemAdded) mSoldes.ItemAdded(message->item);
            else mSoldes.ItemRemoved(message->item);
            SetNbOfLines(short(std::min<int32_t>(mDetail.GetNbOfItems(), INT16_MAX)));
            Refresh();
            if (mDetail.GetBottomView()) mDetail.GetBottomView()->Refresh();
        } else if (broadcastClass == kVUVDetailMessage && code >= kVUVDetailLoaded && code <= kVUVDetailSorted) {
            mSoldes.Invalidate(1);
            Reload();
            if (mDetail.GetBottomView()) mDetail.GetBottomView()->Refresh();
        } else if (broadcastClass == kVUVModuleMessage && code == kVUVModuleDeviseChanged) {
            mSoldes.Invalidate(1);
            Reload();
        }
        return;
    }
    if (VUVGroupColoursChanged(sender, broadcastClass, code)) {
        // Amounts and statuses are drawn in the group's colours.
        Refresh();
        return;
    }
    CPListWithHeaderView::ListenTo(sender, broadcastClass, code, data);
}

void VUVDetailListView::SelectionChanged() {
    CPListWithHeaderView::SelectionChanged();
    mDetail.UserSelectionChanged();
}

void VUVDetailListView::BeforeDrawingLine(short line) {
    mLine = line;
    GroupNumbers(&mDecimals, &mThousands);
    if (VUVUserPreferences* group = VUVGetUserPreferences()) mTitresDecimals = group->GetTitresQtyDecimals();
    mHasItem = mDetail.GetDetailItem(line, &mItem);
    mAmount = mTva = mNet = 0;
    mRecette = false;
    if (!mHasItem) return;
    mAmount = mDetail.GetDisplayMontant(mItem);
    double raw = 0;
    bool tva = false;
    mDetail.GetDetailItemInfos(mItem, &raw, &mRecette, &tva);
    if (mItem.compte && mItem.type >= kDetailOperation && mItem.type <= kDetailSousOperationTva) {
        Operation op;
        mItem.compte->GetOperation(mItem.operation, &op);
        if (mItem.type == kDetailSousOperation || mItem.type == kDetailSousOperationTva) {
            SousOperation line;
            mItem.compte->GetSousOperation(mItem.sousOperation, &line);
            mTva = line.montantTva;
            mNet = line.montant - line.montantTva;
        } else {
            mTva = op.montantTva;
            mNet = op.montant - op.montantTva;
        }
    }
}

void VUVDetailListView::Amount(double amount, unsigned char* text) { MacNumToStr(amount, text, mDecimals, mThousands); }

void VUVDetailListView::Libelle(unsigned char* text) {
    if (!mItem.compte) return;
    if (mItem.type < kDetailOperation || mItem.type > kDetailSousOperationTva) {
        static constexpr short kLabels[] = {2, 3, 4, 0, 0, 0, 0, 5, 6, 7};
        Str255 name = {};
        mItem.compte->GetName(name);
        VUVPascalText(text, Fill(Text(CPString(kVUVDetailStrings, kLabels[mItem.type])), {Text(name)}));
        return;
    }
    if (mItem.type == kDetailSousOperation || mItem.type == kDetailSousOperationTva) {
        SousOperation line;
        mItem.compte->GetSousOperation(mItem.sousOperation, &line);
        CPStrCopy(line.libelle, text);
    } else {
        Operation op;
        mItem.compte->GetOperation(mItem.operation, &op);
        CPStrCopy(op.libelle, text);
    }
}

// The detail's column ids are the standard list's, for the columns every list writes alike.
static_assert(short(kVUVDetColNoCheque) == short(kVUVStdColNoCheque) &&
              short(kVUVDetColCategorie) == short(kVUVStdColCategorie) &&
              short(kVUVDetColMois) == short(kVUVStdColMois) && short(kVUVDetColReleve) == short(kVUVStdColReleve) &&
              short(kVUVDetColQuantite) == short(kVUVStdColQuantite) &&
              short(kVUVDetColTiers) == short(kVUVStdColTiers) && short(kVUVDetColAffaire) == short(kVUVStdColAffaire) &&
              short(kVUVDetColPourcentageTva) == short(kVUVStdColPourcentageTva) &&
              short(kVUVDetColAffectation) == short(kVUVStdColAffectation) &&
              short(kVUVDetColNoPiece) == short(kVUVStdColNoPiece));

void VUVDetailListView::GetLineString(short line, short columnId, unsigned char* text) {
    text[0] = 0;
    if (line != mLine || !mHasItem) BeforeDrawingLine(line);
    if (!mHasItem) return;
    const bool record = mItem.compte && mItem.type >= kDetailOperation && mItem.type <= kDetailSousOperationTva;
    const bool split = mItem.type == kDetailSousOperation || mItem.type == kDetailSousOperationTva;
    Operation op;
    SousOperation sousOp;
    if (record) {
        mItem.compte->GetOperation(mItem.operation, &op);
        if (split) mItem.compte->GetSousOperation(mItem.sousOperation, &sousOp);
    }
    switch (columnId) {
    case kVUVDetColDate:
        if (mItem.date) CPDateToStr(mItem.date, text);
        break;
    case kVUVDetColDatePointe:
        if (record) CPDateToStr(op.GetDatePointe(), text);
        break;
    case kVUVDetColTauxTva:
        if (record) RecordName(mItem.compte->GetTVAs(), split ? sousOp.tva : op.tva, text);
        break;
    case kVUVDetColTitre:
        if (record && !split && op.isATitre) RecordName(mItem.compte->GetTitres(), op.titre, text);
        break;
    case kVUVDetColNote:
        if (record && (split ? mItem.compte->HasNote(sousOp) : mItem.compte->HasNote(op))) VUVPascalText(text, "N");
        break;
    case kVUVDetColPieceJointe:
        if (record && (split ? mItem.compte->HasEnclosure(sousOp) : mItem.compte->HasEnclosure(op)))
            VUVPascalText(text, "P");
        break;
    case kVUVDetColLibelle: Libelle(text); break;
    case kVUVDetColCompte:
        if (mItem.compte) mItem.compte->GetName(text);
        break;
    case kVUVDetColStatus:
        // Reconciled, committed, planned: the marks of the printed register.
        if (mItem.status == kOpPointe) VUVPascalText(text, "\xC3");
        else if (mItem.status == kOpEngage) VUVPascalText(text, "\xA5");
        else if (mItem.status == kOpPrevu) VUVPascalText(text, "?");
        break;
    default:
        if (!AmountText(line, columnId, record ? (split ? sousOp.montant : op.montant) : 0, record, text) && record)
            VUVOperationColumnText({*mItem.compte, op, sousOp, split ? VUVLinePart::kSplit : VUVLinePart::kOperation,
                                    mTitresDecimals},
                                   columnId, text);
        break;
    }
}

bool VUVDetailListView::AmountText(short line, short columnId, double recordAmount, bool record, unsigned char* text) {
    switch (columnId) {
    case kVUVDetColMontantTva:
        if (record) Amount(mTva, text);
        break;
    case kVUVDetColMontantHT:
        if (record) Amount(mNet, text);
        break;
    case kVUVDetColMontantBis:
        if (record) Amount(recordAmount, text);
        break;
    case kVUVDetColMontantDevise:
    case kVUVDetColMontant: Amount(mAmount, text); break;
    case kVUVDetColDebit:
        if (!mRecette) Amount(-mAmount, text);
        break;
    case kVUVDetColCredit:
        if (mRecette) Amount(mAmount, text);
        break;
    case kVUVDetColSolde: Amount(mSoldes.GetLineSolde(line), text); break;
    default: return false;
    }
    return true;
}

void VUVDetailListView::SetLineStyle(CPGraphicEnv* env, short line) {
    CPListWithHeaderView::SetLineStyle(env, line);
    if (!env) return;
    if (line != mLine) BeforeDrawingLine(line);
    env->SetTextFont(mDetail.GetTextFont());
    env->SetTextSize(mDetail.GetTextSize());
    if (!mHasItem || !IsColorPane(env)) return;
    short colour = 0;
    if (mDetail.GetDisplayMode() == 0)
        colour = mItem.status == kOpPointe ? 5 : mItem.status == kOpEngage ? 4 : mItem.status == kOpPrevu ? 3 : 0;
    else
        colour = mRecette ? 2 : 1;
    if (colour) env->SetForeColor(GroupColor(colour));
}

void VUVDetailListView::DrawLineItem(CPGraphicEnv* env, short line, short columnId, Rect r, uint16_t style,
                                     bool selected) {
    if (line != mLine || !mHasItem) BeforeDrawingLine(line);
    const bool record = mHasItem && mItem.compte && mItem.type >= kDetailOperation &&
                        mItem.type <= kDetailSousOperationTva;
    const bool marks = env && record && !IsPrinting() &&
                       (columnId == kVUVDetColStatus ||
                        ((columnId == kVUVDetColNote || columnId == kVUVDetColPieceJointe) &&
                         mItem.type == kDetailOperation));
    // A text cut at its end shows it was cut.
    if ((style & kCutMask) == kCutAtEnd) style = uint16_t(style | kCutAtEndWithEllipsis);
    if (!marks) return CPListWithHeaderView::DrawLineItem(env, line, columnId, r, style, selected);
    // The picture is a square of the line's height less a point each side, centred.
    const short h = short(r.bottom - r.top);
    const short left = short((r.left + r.right) / 2 - h / 2);
    Rect picture{short(r.top + 1), short(left + 1), short(r.bottom - 1), short(left + h - 1)};
    unsigned char name[32] = {};
    if (columnId == kVUVDetColStatus) {
        const short colour = mItem.status == kOpPointe ? 5 : mItem.status == kOpEngage ? 4 : 3;
        env->SetForeColor(GroupColor(colour));
        env->PaintRect(Rect{short(r.top + 1), short(r.left + 1), short(r.bottom - 1), short(r.right - 1)});
        VUVPascalText(name, mItem.status == kOpPointe  ? "smallpicture_pointe.tiff"
                        : mItem.status == kOpEngage ? "smallpicture_engage.tiff"
                                                    : "smallpicture_prevu.tiff");
    } else {
        Operation op;
        mItem.compte->GetOperation(mItem.operation, &op);
        const bool note = columnId == kVUVDetColNote;
        if (note ? !mItem.compte->HasNote(op) : !mItem.compte->HasEnclosure(op)) return;
        VUVPascalText(name, note ? "smallpicture_note.tiff" : "smallpicture_pj.tiff");
    }
    env->DrawPicture(name, picture);
}

bool VUVDetailListView::ClickInLineItem(short row, short columnId, Point, bool doubleClick, short modifiers) {
    // The table hands its row over from 0; the detail counts its lines from 1.
    if (!doubleClick || row < 0) return true;
    const int32_t line = int32_t(row) + 1;
    SelectOneLine(row);
    DetailItem item;
    const bool record = mDetail.GetDetailItem(line, &item) && item.type >= kDetailOperation &&
                        item.type <= kDetailSousOperationTva;
    if (columnId == kVUVDetColNote) {
        mDetail.ExecuteCommand(kVUVDetailShowNoteCommand);
    } else if (columnId == kVUVDetColPieceJointe) {
        mDetail.ExecuteCommand((modifiers & kPlatformOptionKey) ? kVUVDetailShowEnclosureCommand
                                                                : kVUVDetailOpenEnclosureCommand);
    } else if (record || !item.compte) {
        mDetail.DoUserEditLine();
    } else {
        // A carried-forward or capital-gains line has no record to edit: what it sums.
        mDetail.DoubleClickOnItem(item);
    }
    return true;
}

std::vector<uint32_t> VUVDetailListView::LineMenuCommands() {
    std::vector<uint32_t> commands;
    for (uint32_t command : {13u, 501u, 0u, uint32_t(kVUVDetailEditLineCommand), uint32_t(kVUVDetailShowLineCommand)}) {
        bool enabled = false, checked = false;
        if (!command || mDetail.GetCommandState(command, &enabled, &checked)) commands.push_back(command);
    }
    return commands;
}

void VUVDetailListView::LongClickInLine(short, Point where) {
    if (!IsActive()) return;
    CPMenu menu(true);
    const std::vector<uint32_t> commands = LineMenuCommands();
    for (uint32_t command : commands) {
        if (!command) {
            menu.AddSeparator(false);
            continue;
        }
        bool enabled = false, checked = false;
        mDetail.GetCommandState(command, &enabled, &checked);
        Str255 name = {};
        mDetail.GetCommandName(command, name);
        if (!name[0] && command >= kVUVDetailEditLineCommand) {
            // Not in the bar (the window is not in front): the window's own menu names it.
            CPMenu own(kVUVDetailMenuID, false, false);
            own.GetItem(short(command - kVUVDetailEditLineCommand + 1), name);
        }
        menu.AddItem(name, enabled, false, false);
    }
    // The point handed over is measured up from the table's bottom: the menu goes where
    // the mouse is, or under the line when the keyboard asked for it.
    GetContextMenuPlace(&where);
    const short chosen = menu.ChooseItem(0, *this, where, nullptr, nullptr);
    if (chosen <= 0 || size_t(chosen) > commands.size()) return;
    // Run only when still enabled now.
    if (const uint32_t command = commands[size_t(chosen - 1)]) mDetail.ExecuteCommand(command);
}

bool VUVDetailListView::GetHelp(Point where, unsigned char* text, Rect* r) {
    CPStrCopy(CPString(kVUVDetailListHelpTexts, kVUVDetailListHelpIndex), text);
    if (r) *r = Rect{0, 0, GetHeight(), GetWidth()};
    CPListHeader* header = GetHeader();
    short row = 0;
    DetailItem item;
    if (!header || header->ColumnToId(header->OffsetColumn(where.h)) != kVUVDetColNote || !PointToLine(where, &row) ||
        !mDetail.GetDetailItem(int32_t(row) + 1, &item) || !item.compte)
        return true;
    const bool split = item.type == kDetailSousOperation;
    if (item.type != kDetailOperation && !split) return true;
    if (split ? !item.compte->HasNote(item.operation, item.sousOperation) : !item.compte->HasNote(item.operation))
        return true;
    CPText note;
    VUVSmallNoteInfos infos;
    if (!item.compte->GetNote(split ? kVUVSousOperationNote : kVUVOperationNote, item.operation,
                              split ? item.sousOperation : 0, note, infos))
        return true;
    // Cut to what a tag holds, over the line.
    note.GetAsString(text);
    if (r) LineToRect(row, r);
    return true;
}

std::string VUVDetailListView::LinesText(const std::vector<short>& lines) {
    CPHandleStream bytes;
    CPTabCrStream fields(bytes, true);
    SelectionToTabCrStream(lines, fields);
    const int32_t length = bytes.GetLength();
    const Handle h = bytes;
    return h && length > 0 ? std::string(*h, size_t(length)) : std::string();
}

void VUVDetailListView::FillDragData(CPDragRef drag, short item, const std::vector<short>& lines) {
    const std::string text = LinesText(lines);
    if (!text.empty()) AddDragData(drag, item, CPFourCC("TEXT"), long(text.size()), text.data(), false);
}

bool VUVDetailListView::WriteDraggedLines(const std::vector<short>& lines, PlatformPasteboard& pasteboard) {
    const std::string text = LinesText(lines);
    if (text.empty()) return false;
    CPDesktopClipboard board(pasteboard);
    return board.Put(CPFourCC("TEXT"), text.data(), uint32_t(text.size())) == 0;
}

bool VUVDetailListView::GetCommandState(uint32_t command, bool* enabled, bool* checked) {
    // The window answers for its lines (copy, export, select all).
    if (mDetail.GetCommandState(command, enabled, checked)) return true;
    return CPListWithHeaderView::GetCommandState(command, enabled, checked);
}

bool VUVDetailListView::DoCommand(uint32_t command) {
    bool enabled = false, checked = false;
    if (mDetail.GetCommandState(command, &enabled, &checked)) return enabled && mDetail.DoCommand(command);
    return CPListWithHeaderView::DoCommand(command);
}

bool VUVDetailListView::HandleKeyDown(unsigned char character, short modifiers) {
    if (mDetail.HandleKeyDown(character, modifiers)) return true;
    return CPListWithHeaderView::HandleKeyDown(character, modifiers);
}

// ---------------------------------------------------------------- totals bar

VUVDetailTotauxView::VUVDetailTotauxView(VUVDetail& detail, CPWindow* window, CPPane* parent, uint32_t id, long left,
                                         long top, long width, long height, long resizing)
    : VUVSlidingPanels(window, parent, id, left, top, width, height, resizing), mDetail(detail) {
    detail.AddListener(this, true);
    AdjustPanel();
}

VUVDetailTotauxView::~VUVDetailTotauxView() = default;

short VUVDetailTotauxView::GetCurrentPanel() { return TotauxModeToPanel(mDetail.GetDisplayMode()); }

void VUVDetailTotauxView::SetCurrentPanel(short panel) {
    if (panel < 1 || panel > GetNbOfPanels()) return;
    mDetail.SetDisplayMode(PanelToTotauxMode(panel));
}

void VUVDetailTotauxView::GetPanelValues(short panel, short value, double* amount, short* label, short* color) {
    ExtMontantSet totals;
    TvaMontant tva;
    mDetail.GetTotaux(&totals);
    mDetail.GetTvaTotaux(&tva);
    double a = 0;
    short l = 0, c = 0;
    const auto sign = [](double v) -> short { return v > 0 ? 2 : 1; };
    if (panel == 1) {
        switch (value) {
        case 1: a = totals.Pointe(), l = 31, c = 5; break;
        case 2: a = totals.Engage(), l = 30, c = 4; break;
        case 3: a = totals.Prevu(), l = 29, c = 3; break;
        default: a = double(totals), l = 32, c = sign(a); break;
        }
    } else if (panel == 2) {
        switch (value) {
        case 1: a = totals.depense.Total(), l = 8, c = 1; break;
        case 2: a = totals.recette.Total(), l = 9, c = 2; break;
        default: a = double(totals), l = 32, c = sign(a); break;
        }
    } else {
        switch (value) {
        case 1: a = tva.ht, l = 48; break;
        case 2: a = tva.tva, l = 49; break;
        default: a = tva.TTC(), l = 50; break;
        }
        c = sign(a);
    }
    if (amount) *amount = a;
    if (label) *label = l;
    if (color) *color = c;
}

void VUVDetailTotauxView::DrawTotalText(CPGraphicEnv* env, Rect& cell, short label, double amount, short color) {
    short decimals = 2;
    bool thousands = true;
    GroupNumbers(&decimals, &thousands);
    env->SetForeColor(IsColorPane(env) ? GroupColor(color) : kCPBlackColor);
    Str255 name = {}, number = {};
    CPStrCopy(CPString(kVUVDetailTotauxTexts, label), name);
    std::string amountText = AmountText(amount, decimals, thousands);
    const uint32_t devise = mDetail.GetDeviseCode();
    const uint32_t main = mDetail.GetMainDeviseCode();
    Str255 deviseName = {};
    if (devise && main && devise != main) {
        // The amount in both currencies; only the converted one when both do not fit.
        const double converted = mDetail.LocalDeviseToDevise(main, amount, 0, 0.0);
        mDetail.GetDeviseName(deviseName);
        const std::string convertedText = AmountText(converted, decimals, thousands) + " " + Text(deviseName);
        const std::string both = amountText + Text(CPString(kVUVDetailStrings, kVUVDetailOpenDeviseIndex)) +
                                 convertedText + Text(CPString(kVUVDetailStrings, kVUVDetailCloseDeviseIndex));
        VUVPascalText(number, both);
        Str255 spare = {};
        CPStrCopy(CPString(kVUVDetailStrings, kVUVDetailTwoDevisesIndex), spare);
        if (env->GetStringWidth(number) + env->GetStringWidth(name) + env->GetStringWidth(spare) + 8 >
            cell.right - cell.left) {
            VUVPascalText(number, convertedText);
            const short width = env->GetStringWidth(number);
            env->MoveTo(short((cell.left + cell.right - width) / 2), short(cell.top + (IsPrinting() ? 20 : 17)));
            env->DrawString(number);
            return;
        }
    } else {
        VUVPascalText(number, amountText);
    }
    const short baseline = short(cell.top + (IsPrinting() ? 20 : 17));
    const short amountWidth = env->GetStringWidth(number);
    const short room = short(cell.right - cell.left - 16 - amountWidth - 8);
    if (env->GetStringWidth(name) > room) env->TruncString(name, std::max<short>(room, 0), false, true);
    env->MoveTo(short(cell.left + 8), baseline);
    env->DrawString(name);
    env->MoveTo(short(cell.right - 8 - amountWidth), baseline);
    env->DrawString(number);
}

void VUVDetailTotauxView::DescribeAccessibility(PlatformAccessibleInfo& info) {
    short decimals = 2;
    bool thousands = true;
    GroupNumbers(&decimals, &thousands);
    const short panel = GetCurrentPanel();
    std::string value;
    for (short k = 1, n = GetNbOfValues(panel); k <= n; ++k) {
        double amount = 0;
        short label = 0, color = 0;
        GetPanelValues(panel, k, &amount, &label, &color);
        CPAppendAccessibleItem(value, CPAccessibleText(CPString(kVUVDetailTotauxTexts, label)) + " " +
                                          PlatformMacRomanToUTF8(AmountText(amount, decimals, thousands)));
    }
    CPDescribeAccessibleGroup(info, kCPAccessibleDetailTotaux, std::move(value));
}

void VUVDetailTotauxView::DrawPanel(CPGraphicEnv* env, short panel, Rect& frame) {
    if (!env) return;
    const short n = GetNbOfValues(panel);
    for (short k = 1; k <= n; ++k) {
        env->SetTextFont(0);
        env->SetTextSize(12);
        DrawTotalRectangle(env, frame, k, n);
        Rect cell;
        GetNthRect(frame, k, n, &cell);
        double amount = 0;
        short label = 0, color = 0;
        GetPanelValues(panel, k, &amount, &label, &color);
        DrawTotalText(env, cell, label, amount, color);
    }
    env->SetForeColor(kCPBlackColor);
}

short VUVDetailTotauxView::ValueAt(short panel, const Rect& frame, Point where) {
    const short n = GetNbOfValues(panel);
    for (short k = 1; k <= n; ++k) {
        Rect cell;
        GetNthRect(frame, k, n, &cell);
        if (where.h >= cell.left && where.h < cell.right && where.v >= cell.top && where.v < cell.bottom) return k;
    }
    return 0;
}

void VUVDetailTotauxView::UpdatePanelCursor(short panel, Rect& frame, Point& where, Rect* area) {
    if (const short k = ValueAt(panel, frame, where)) {
        if (area) GetNthRect(frame, k, GetNbOfValues(panel), area);
        CPSetCursor(kVUVDetailTotauxCursor);
    } else {
        CPSetCursor(0); // the arrow
    }
}

void VUVDetailTotauxView::HandleMenuChoice(short item) {
    if (item >= 1 && item <= 3) GoToPanel(item, 30), SetCurrentPanel(item);
    else if (item > 4) mDetail.DoUserSwitchTotaux();
}

void VUVDetailTotauxView::ClickInPanel(Point&, short panel, Rect& frame, Point where, short button, short clicks,
                                       short modifiers) {
    const short action = GetClickAction(where, button, clicks, modifiers);
    if (action == kCPClickContext) {
        CPMenu menu(kVUVDetailTotauxMenu, false, false);
        menu.CheckItem(GetCurrentPanel());
        short menuId = 0, item = 0;
        HandleMenuChoice(menu.ChooseItem(0, *this, where, &menuId, &item));
    } else if (action == kCPClickMultiple) {
        if (const short k = ValueAt(panel, frame, where)) mDetail.OpenSubDetail(k);
    }
}

bool VUVDetailTotauxView::GetPanelHelp(Point&, short, Rect&, Point&, unsigned char* text, Rect*) {
    CPStrCopy(CPString(kVUVDetailStrings, kVUVDetailTotauxHelpIndex), text);
    return true;
}

void VUVDetailTotauxView::ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) {
    if (sender != static_cast<CPBroadcaster*>(&mDetail)) return;
    if (broadcastClass == kVUVDetailMessage) {
        if (code == kVUVDetailModeChanged && data)
            GoToPanel(TotauxModeToPanel(*static_cast<ListTotauxViewMode*>(data)), 30);
        else if (code == kVUVDetailLoaded || code == kVUVDetailItemAdded || code == kVUVDetailItemRemoved ||
                 code == kVUVDetailFontChanged)
            Refresh();
    } else if (broadcastClass == kVUVModuleMessage && code == kVUVModuleDeviseChanged) {
        Refresh();
    }
}

// ---------------------------------------------------------------- title band and top strip

VUVDetailListHeaderView::VUVDetailListHeaderView(VUVDetail& detail, CPWindow* window, CPPane* parent, uint32_t id,
                                                 long left, long top, long width, long height, long resizing)
    : VUVColumnHeaderView(detail.GetListHeader(), VUVColumnTitleLook{.centredPictures = true}, window, parent, id, left,
                          top, width, height, resizing),
      mDetail(detail) {
    detail.SetHeaderView(this);
}

VUVDetailListHeaderView::~VUVDetailListHeaderView() {
    if (mDetail.GetHeaderView() == this) mDetail.SetHeaderView(nullptr);
}

CPListView* VUVDetailListHeaderView::GetListView() { return mDetail.GetListView(); }

short VUVDetailListHeaderView::GetTitleFont() { return mDetail.GetTextFont(); }
short VUVDetailListHeaderView::GetTitleSize() { return mDetail.GetTextSize(); }

VUVDetailTopView::VUVDetailTopView(VUVDetail& detail, CPWindow* window, CPPane* parent, uint32_t id, long left,
                                   long top, long width, long height, long resizing)
    : CPWindowHeaderView(window, parent, id, left, top, width, height, resizing), mDetail(detail) {
    detail.SetTopView(this);
}

VUVDetailTopView::~VUVDetailTopView() {
    if (mDetail.GetTopView() == this) mDetail.SetTopView(nullptr);
}

void VUVDetailTopView::DescribeAccessibility(PlatformAccessibleInfo& info) {
    Str255 name = {};
    mDetail.GetName(name);
    CPDescribeAccessibleGroup(info, kCPAccessibleDetailHeader, CPAccessibleText(name), PlatformAccessibleRole::Label);
}

// ---------------------------------------------------------------- bottom bar

VUVDetailBottomView::VUVDetailBottomView(VUVDetail& detail, CPWindow* window, CPPane* parent, uint32_t id, long left,
                                         long top, long width, long height, long resizing)
    : CPPlacardView(window, parent, id, left, top, width, height, resizing), mDetail(detail) {}

VUVDetailBottomView::~VUVDetailBottomView() = default;

std::string VUVDetailBottomView::GetText() {
    short decimals = 2;
    bool thousands = true;
    GroupNumbers(&decimals, &thousands);
    const int32_t lines = mDetail.GetNbOfItems();
    const ExtMontant total = mDetail.GetUserSelectionTotal();
    const short index = lines < 2 ? kVUVDetailBottomOneIndex : kVUVDetailBottomManyIndex;
    return Fill(Text(CPString(kVUVDetailStrings, index)),
                {std::to_string(lines), std::to_string(mDetail.GetUserSelectionNbr()),
                 AmountText(double(total), decimals, thousands), AmountText(total.depense, decimals, thousands),
                 AmountText(total.recette, decimals, thousands)});
}

void VUVDetailBottomView::DescribeAccessibility(PlatformAccessibleInfo& info) {
    CPDescribeAccessibleGroup(info, kCPAccessibleDetailBar, PlatformMacRomanToUTF8(GetText()),
                              PlatformAccessibleRole::Label);
}

void VUVDetailBottomView::DrawContents(CPGraphicEnv* env, Rect frame, Rect update) {
    if (!env) return;
    (void)update;
    env->SetTextFont(0);
    env->SetTextSize(10);
    env->SetForeColor(kCPBlackColor);
    Str255 text = {};
    VUVPascalText(text, GetText());
    env->MoveTo(short(frame.left + 6), short(frame.top + 14));
    env->DrawString(text);
}

bool VUVDetailBottomView::GetHelp(Point, unsigned char* text, Rect*) {
    CPStrCopy(CPString(kVUVDetailStrings, kVUVDetailBottomHelpIndex), text);
    return true;
}

// ---------------------------------------------------------------- corner button

namespace {

// The layout record's name (list 363).
enum : short { kDetailLayoutNames = 363, kDetailLayoutNameIndex = 2 };

} // namespace

VUVDetailDisplayView::VUVDetailDisplayView(VUVDetail& detail, VUVDetailListView& list, CPWindow* window,
                                           CPPane* parent, uint32_t id, Rect frame, long resizing)
    : VUVColumnDisplayView(&list, window, parent, id, frame, resizing), mDetail(detail) {}

VUVDetailDisplayView::~VUVDetailDisplayView() = default;

VUVColumnHeader* VUVDetailDisplayView::GetColumnHeader() { return mDetail.GetListHeader(); }
short VUVDetailDisplayView::GetTextFont() { return mDetail.GetTextFont(); }
short VUVDetailDisplayView::GetTextSize() { return mDetail.GetTextSize(); }
void VUVDetailDisplayView::SetTextFont(const unsigned char* name) { mDetail.SetTextFont(name); }
void VUVDetailDisplayView::SetTextSize(short size) { mDetail.SetTextSize(size); }

CPResourceSet* VUVDetailDisplayView::GetGlobalColumns() {
    VUVUserPreferences* group = VUVGetUserPreferences();
    return group ? group->GetListColumns() : nullptr;
}

bool VUVDetailDisplayView::GetLayoutName(unsigned char* name) {
    CPStrCopy(CPString(kDetailLayoutNames, kDetailLayoutNameIndex), name);
    return true;
}

void VUVDetailDisplayView::LayoutChosen() { mDetail.SavePreferences(); }
