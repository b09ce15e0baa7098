#include "import/VUVInternetViews.h"

#include "account/VUVCompte.h"
#include "account/VUVCompteDetailFilters.h"
#include "core/CPArray.h"
#include "core/CPDates.h"
#include "core/CPNumbers.h"
#include "core/CPString.h"
#include "core/CPSystemHelpers.h"
#include "import/VUVCompteTel.h"
#include "mainwindow/VUVDetail.h"
#include "records/Operation.h"
#include "records/VUVCompteSettingsSets.h"
#include "records/VUVUserServices.h"
#include "core/CPException.h"
#include "group/VUVUserPreferences.h"
#include "platform/kit/PlatformDrag.h"
#include "platform/kit/PlatformDragSession.h"
#include "cocoa/CocoaListViewController.h"
#include "mainwindow/VUVSmallNote.h"
#include "records/SortComparators.h"
#include "ui/CPListHeaderColumns.h"
#include "ui/CPPopUpButton.h"
#include "ui/CPPaneAccessibility.h"
#include "ui/CPWindow.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

namespace {

enum : short { kCaptions = 375, kCaptionSoldes = 62, kCaptionEncours = 65, kCaptionDebitDiffere = 68 };
enum : short { kColourNegative = 1, kColourPositive = 2, kColourPointe = 5 };
enum : short {
    kNameDataList = 12, kNameOpList = 13, kNameSoldes = 14, kNameBottom = 15,
    kDataTitles = 4, kLayoutNameData = 26, kLayoutNameOp = 27,
};
constexpr short kDetailCursor = 1015;
constexpr short kDoubleClickAction = 5;
constexpr unsigned char kReturn = 13, kEnter = 3, kBackspace = 8;
constexpr uint32_t kCompteMessage = CPFourCC("CPTE");
constexpr uint32_t kCommandNotification = CPFourCC("CMDN");
enum : short { kBold = 1, kItalic = 2 };

void Format(double montant, unsigned char* text) {
    VUVUserServices* group = VUVGetUserServices();
    MacNumToStr(montant, text, group ? group->GetDecimals() : 2, group ? group->GetThousands() : false);
}

std::string Formatted(double montant) {
    Str255 text;
    Format(montant, text);
    return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

void SetColour(CPPane& pane, CPGraphicEnv* env, short colour) {
    RGBColor rgb = kCPBlackColor;
    if (pane.IsColorPane(env))
        if (VUVUserServices* group = VUVGetUserServices()) group->GetColor(colour, rgb, nullptr);
    env->SetForeColor(rgb);
}

std::string Name(short index) { return CPAccessibleText(CPString(kVUVInternetStrings, index)); }

bool RefreshingCompteCode(uint32_t code) { return code == 5 || code == 6 || code == 7 || code == 11 || code == 13; }

} // namespace

// ---------------------------------------------------------------- balances

VUVInternetSoldesView::VUVInternetSoldesView(VUVCompte& compte, VUVCompteTel& module, CPWindow* window,
                                             CPPane* parent, uint32_t id, long left, long top, long width,
                                             long height, long resizing)
    : VUVSlidingPanels(window, parent, id, left, top, width, height, resizing), mCompte(compte), mModule(module) {
    compte.AddListener(this, true);
    module.AddListener(this, true);
    AdjustPanel();
}

VUVInternetSoldesView::~VUVInternetSoldesView() = default;

short VUVInternetSoldesView::GetCurrentPanel() { return mModule.InCardView() ? 2 : 1; }

void VUVInternetSoldesView::SetCurrentPanel(short panel) {
    // Slid by the user: the module switches its view, and the strip settles on the
    // panel of the view it shows (the card panel needs a card).
    if (panel == 2 && !mModule.InCardView()) mModule.ExecuteCommand(kCmdTelSwitchEncours);
    else if (panel != 2 && mModule.InCardView()) mModule.DoEventShowOperations();
    AdjustPanel();
    Refresh();
}

VUVInternetPanelValue VUVInternetSoldesView::GetPanelValues(short panel, short line) {
    double first = 0, second = 0;
    bool pair = true;
    short caption = kCaptionSoldes;
    if (panel == 1) {
        MontantSet soldes;
        mCompte.GetSoldesValues(&soldes);
        VUVCompteInternetPrefs prefs;
        mModule.GetPrefs(prefs);
        first = soldes.pointe;
        second = prefs.solde;
    } else if (mModule.GetDebitDiffere()) {
        // The deferred debit against what was ticked off so far.
        first = mModule.GetEncoursTotal();
        second = mModule.GetPointeTotal();
        caption = kCaptionDebitDiffere;
    } else {
        // The card's outstanding payments.
        first = mModule.GetEncoursTotal();
        pair = false;
        caption = kCaptionEncours;
    }
    VUVInternetPanelValue v;
    v.caption = caption;
    switch (line) {
    case 1: v.value = first; v.colour = kColourPointe; break;
    case 2: v.value = second; v.colour = kColourPointe; break;
    default:
        // The difference in cents, so that equal balances read as zero.
        v.value = std::round((first - second) * 100) / 100;
        v.colour = v.value >= 0 ? kColourPositive : kColourNegative;
        break;
    }
    if (!pair && line > 1) {
        v.shown = false;
        v.value = 0;
    }
    return v;
}

void VUVInternetSoldesView::DrawPanel(CPGraphicEnv* env, short panel, Rect& frame) {
    if (!env) return;
    for (short line = 1; line <= 3; ++line) {
        env->ClearGraphicMode();
        env->SetTextFont(0);
        env->SetTextSize(12);
        env->SetTextFace(0);
        DrawTotalRectangle(env, frame, line, 3);
        const VUVInternetPanelValue v = GetPanelValues(panel, line);
        Rect cell;
        GetNthRect(frame, line, 3, &cell);
        SetColour(*this, env, v.colour);
        Str255 amount, caption;
        if (v.shown) Format(v.value, amount);
        else CPStrCopy(CPString(kVUVInternetStrings, kVUVInternetNotShown), amount);
        CPStrCopy(CPString(kCaptions, short(v.caption + line - 1)), caption);
        env->DrawCenterString(cell.left, cell.right, short(cell.top + 14), caption);
        env->DrawCenterString(cell.left, cell.right, short(cell.top + 31), amount);
    }
    env->ClearGraphicMode();
}

void VUVInternetSoldesView::UpdatePanelCursor(short panel, Rect& frame, Point& where, Rect* area) {
    Rect cell;
    GetNthRect(frame, 1, 3, &cell);
    if (panel == 1 && where.h >= cell.left && where.h < cell.right) {
        CPSetCursor(kDetailCursor);
        if (area) *area = cell;
    }
}

void VUVInternetSoldesView::ClickInPanel(Point&, short panel, Rect& frame, Point where, short button, short clicks,
                                         short modifiers) {
    if (GetClickAction(where, button, clicks, modifiers) != kDoubleClickAction) return;
    short line = 0;
    for (short k = 1; k <= 3 && !line; ++k) {
        Rect cell;
        GetNthRect(frame, k, 3, &cell);
        if (where.h >= cell.left && where.h < cell.right) line = k;
    }
    switch (DoubleClickAction(panel, line)) {
    case 1: OpenDetail(); break;
    case 2: mModule.DoUserSetSolde(); break;
    case 3: CPBeep(); break;
    default: break;
    }
}

bool VUVInternetSoldesView::GetPanelHelp(Point&, short, Rect&, Point&, unsigned char*, Rect*) {
    return false;
}

void VUVInternetSoldesView::OpenDetail() {
    auto* filter = new VUVCompteSoldeDetailFilter(mCompte, false, false, 4, 2);
    if (!VUVDetail::sCreateDetail(mCompte, &mModule, filter, mCompte.GetCompteDevise(), mCompte.GetCompteDevise(), 1,
                                  mCompte.GetWindowPos(), mCompte.GetPageSetup(), true))
        delete filter;
}

void VUVInternetSoldesView::DescribeAccessibility(PlatformAccessibleInfo& info) {
    std::string value;
    const short panel = GetCurrentPanel();
    for (short line = 1; line <= 3; ++line) {
        const VUVInternetPanelValue v = GetPanelValues(panel, line);
        if (!v.shown) continue;
        CPAppendAccessibleItem(value, CPAccessibleText(CPString(kCaptions, short(v.caption + line - 1))) + " " +
                                          PlatformMacRomanToUTF8(Formatted(v.value)));
    }
    CPDescribeAccessibleGroup(info, kCPAccessibleSoldes, std::move(value));
    info.name = Name(kNameSoldes);
}

void VUVInternetSoldesView::ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) {
    if (sender == static_cast<CPBroadcaster*>(&mModule) && broadcastClass == kVUVCompteTelMessage) {
        if (code == kVUVCompteTelViewChanged && data) GoToPanel(*static_cast<short*>(data), 30);
        else if (code == kVUVCompteTelSoldeChanged || code == kVUVCompteTelDataChanged) Refresh();
    } else if (sender == static_cast<CPBroadcaster*>(&mModule) && broadcastClass == kCommandNotification) {
        Refresh(); // a line ticked off against the deferred debit
    } else if (sender == static_cast<CPBroadcaster*>(&mCompte) && broadcastClass == kCompteMessage &&
               RefreshingCompteCode(code)) {
        Refresh();
    }
}

// ---------------------------------------------------------------- selection totals

VUVInternetSelectionTotals VUVGetInternetSelectionTotals(VUVCompteTel& module) {
    VUVInternetSelectionTotals t;
    for (uint32_t row : module.GetDataSelection()) {
        t.any = true;
        if (row >= 1 && row <= module.GetShownCount()) t.lines += module.GetDataItem(row).montant;
    }
    for (uint32_t row : module.GetOpSelection()) {
        t.any = true;
        Operation op;
        int32_t id = 0;
        if (module.GetOpItem(row, &op, &id)) t.operations += op.montant;
    }
    return t;
}

VUVInternetBottomView::VUVInternetBottomView(VUVCompte& compte, VUVCompteTel& module, CPWindow* window,
                                             CPPane* parent, uint32_t id, long left, long top, long width,
                                             long height, long resizing)
    : CPPlacardView(window, parent, id, left, top, width, height, resizing), mCompte(compte), mModule(module) {
    compte.AddListener(this, true);
    module.AddListener(this, true);
}

VUVInternetBottomView::~VUVInternetBottomView() = default;

std::string VUVInternetBottomView::GetText() {
    const VUVInternetSelectionTotals t = VUVGetInternetSelectionTotals(mModule);
    if (!t.any) return {};
    Str255 text, a, b, d;
    CPStrCopy(CPString(kVUVInternetStrings, kVUVInternetBottomText), text);
    Format(t.lines, a);
    Format(t.operations, b);
    Format(std::round((t.lines - t.operations) * 100) / 100, d);
    CPStrInsertVar(text, 1, a);
    CPStrInsertVar(text, 2, b);
    CPStrInsertVar(text, 3, d);
    return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

void VUVInternetBottomView::DrawContents(CPGraphicEnv* env, Rect frame, Rect update) {
    if (!env) return;
    CPPlacardView::DrawContents(env, frame, update);
    env->ClearGraphicMode();
    env->SetTextFont(0);
    env->SetTextSize(10);
    env->SetTextFace(0);
    env->SetForeColor(kCPBlackColor);
    const std::string text = GetText();
    if (text.empty()) return;
    Str255 pascal = {};
    pascal[0] = uint8_t(std::min<size_t>(text.size(), 255));
    std::copy_n(text.begin(), pascal[0], pascal + 1);
    Rect bounds;
    GetFrame(&bounds);
    env->MoveTo(short(bounds.left + 6), short(bounds.top + 14));
    env->DrawString(pascal);
}

void VUVInternetBottomView::DescribeAccessibility(PlatformAccessibleInfo& info) {
    CPDescribeAccessibleGroup(info, kCPAccessibleDetailBar, PlatformMacRomanToUTF8(GetText()),
                              PlatformAccessibleRole::Label);
    info.name = Name(kNameBottom);
}

void VUVInternetBottomView::ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void*) {
    if ((sender == static_cast<CPBroadcaster*>(&mCompte) && broadcastClass == kCompteMessage &&
         RefreshingCompteCode(code)) ||
        (sender == static_cast<CPBroadcaster*>(&mModule) &&
         (broadcastClass == kCommandNotification || broadcastClass == kVUVCompteTelMessage)))
        Refresh();
}

// ---------------------------------------------------------------- headers

void VUVInternetHeader::ApplyAmountExclusion() {
    const short montant = IdToColumn(mMontant);
    if (montant < 1) return;
    const bool pair = !ColumnIsVisible(montant);
    for (short id : {mDebit, mCredit})
        if (const short at = IdToColumn(id); at >= 1) CPListHeader::ShowColumn(at, pair);
}

void VUVInternetHeader::ShowColumnAs(short id, bool visible) {
    if (id == mMontant) {
        if (const short at = IdToColumn(mMontant); at >= 1) CPListHeader::ShowColumn(at, visible);
    } else if (id == mDebit || id == mCredit) {
        if (const short at = IdToColumn(mMontant); at >= 1) CPListHeader::ShowColumn(at, !visible);
    } else {
        if (const short at = IdToColumn(id); at >= 1) CPListHeader::ShowColumn(at, visible);
        return ColumnsChanged();
    }
    ApplyAmountExclusion();
    ColumnsChanged();
}

void VUVInternetHeader::ResizeColumn(short index, short width) {
    const short id = ColumnToId(index);
    if (id != mDebit && id != mCredit) return CPListHeader::ResizeColumn(index, width);
    for (short other : {mDebit, mCredit})
        if (const short at = IdToColumn(other); at >= 1) CPListHeader::ResizeColumn(at, width);
}

void VUVInternetDataHeader::CheckColumns() {
    struct Row {
        short id;
        bool visible;
        short width, min, max;
        uint16_t style;
    };
    static constexpr Row kRows[] = {
        {kVUVDataColumnDate, true, 70, 45, 100, 0},     {kVUVDataColumnNumero, true, 50, 20, 200, 5},
        {kVUVDataColumnLibelle, true, 1000, 20, 2000, 256}, {kVUVDataColumnMontant, false, 90, 20, 400, 1},
        {kVUVDataColumnDebit, true, 90, 20, 400, 1},    {kVUVDataColumnCredit, true, 90, 20, 400, 1},
        {kVUVDataColumnStrip, true, 13, 13, 13, 4096},
    };
    for (const Row& r : kRows) {
        Str255 title = {};
        if (r.id != kVUVDataColumnStrip) CPStrCopy(CPString(kVUVInternetStrings, short(kDataTitles + r.id - 1)), title);
        CheckColumn(r.id, false, r.visible, r.width, r.min, r.max, title, r.style, 0);
    }
    ApplyAmountExclusion();
    CPListHeader::CheckColumns();
}

bool VUVInternetDataHeader::GetSortColumn(short* primary, bool* primaryAscending, short* secondary,
                                          bool* secondaryAscending) {
    if (!mModule) return false;
    const VUVInternetDataSort& sort = mModule->GetDataSort();
    if (primary) *primary = sort.key1;
    if (primaryAscending) *primaryAscending = sort.ascending1;
    if (secondary) *secondary = sort.key2;
    if (secondaryAscending) *secondaryAscending = sort.ascending2;
    return true;
}

void VUVInternetDataHeader::SetSortColumn(short primary, bool primaryAscending, short secondary,
                                          bool secondaryAscending) {
    // The strip sorts nothing; a key repeated as the second one is no second key.
    if (primary < kVUVDataColumnDate || primary > kVUVDataColumnCredit) return;
    if (secondary == primary || secondary > kVUVDataColumnCredit) secondary = 0;
    if (mModule) mModule->SortData(VUVInternetDataSort{primary, primaryAscending, secondary, secondaryAscending});
    CPListHeader::SetSortColumn(primary, primaryAscending, secondary, secondaryAscending);
}

bool VUVInternetDataHeader::GetColumnHelp(short, short id, unsigned char* text) {
    if (id < kVUVDataColumnDate || id > kVUVDataColumnCredit) return false;
    CPStrCopy(CPString(kVUVInternetStrings, short(kVUVInternetDataColumnHelp + id)), text);
    return true;
}

namespace {

// The operations' columns: the register's, but every column the lines tell apart
// shows whatever the screen, and the wording takes the free width.
std::span<const VUVColumnRow> OpColumns(std::span<const VUVColumnRow> registerColumns) {
    static const std::vector<VUVColumnRow> columns = [registerColumns] {
        std::vector<VUVColumnRow> rows(registerColumns.begin(), registerColumns.end());
        for (VUVColumnRow& row : rows) {
            if (row.shown == VUVColumnShown::kShownIfWide) row.shown = VUVColumnShown::kShown;
            if (row.id == kVUVStdColLibelle) row.width = 1000;
        }
        return rows;
    }();
    return columns;
}

} // namespace

VUVInternetOpHeader::VUVInternetOpHeader(VUVStdListOwner& owner)
    : VUVStdListHeader(owner, OpColumns(RegisterColumns())) {}

void VUVInternetOpHeader::CheckColumns() {
    VUVStdListHeader::CheckColumns();
    // The split mark stays in the layout but never shows: these lines have no split
    // lines to open.
    if (ColumnIdIsVisible(kVUVStdColDisclosure)) ShowColumnId(kVUVStdColDisclosure, false);
}

// ---------------------------------------------------------------- lists

namespace {

// The table selects by position from 0; the module counts rows from 1.
void ShowRows(CPListView& list, const std::vector<uint32_t>& rows, bool& following) {
    std::vector<short> lines;
    lines.reserve(rows.size());
    for (uint32_t r : rows) lines.push_back(short(r - 1));
    following = true;
    list.SetSelection(lines);
    following = false;
    if (!lines.empty()) list.CPListView::ShowSelection();
}

std::vector<uint32_t> ChosenRows(CPListView& list) {
    std::vector<short> lines;
    list.GetSelection(lines);
    std::vector<uint32_t> rows;
    rows.reserve(lines.size());
    for (short l : lines) rows.push_back(uint32_t(l) + 1);
    return rows;
}

} // namespace

bool VUVLoadInternetLayout(CPListHeader& header, VUVCompte& compte, short layout) {
    VUVComptePreferencesSet* prefs = compte.GetPreferences();
    return prefs && LoadListHeaderLayout(header, *prefs, layout);
}

void VUVSaveInternetLayout(CPListHeader& header, VUVCompte& compte, short layout) {
    // The layout under its own name, made when the account has none yet.
    try {
        VUVComptePreferencesSet* prefs = compte.GetPreferences();
        if (!prefs) return;
        Str255 name = {};
        CPStrCopy(CPString(kVUVInternetStrings, layout == kVUVInternetDataLayout ? kLayoutNameData : kLayoutNameOp),
                  name);
        CPEncodableArray_T<CPListHeaderItem> items;
        const auto& columns = header.GetColumns();
        if (!columns.empty()) items.LoadItems(uint32_t(columns.size()), columns.data());
        prefs->SaveArray(layout, name, items);
    } catch (const CPException&) {
        // A layout that cannot be written leaves the stored one.
    }
}

VUVInternetListView::VUVInternetListView(VUVCompte& compte, VUVCompteTel& module,
                                         std::unique_ptr<VUVInternetHeader> header, short layout, CPWindow* window,
                                         CPPane* parent, uint32_t id, long left, long top, long width, long height,
                                         long resizing)
    : CPListWithHeaderView(window, parent, id, left, top, width, height, resizing, header.get()),
      mCompte(compte),
      mModule(module),
      mHeader(std::move(header)),
      mLayout(layout) {
    // The columns first: the stored layout keeps only the columns the list knows.
    mHeader->CheckColumns();
    if (VUVLoadInternetLayout(*mHeader, compte, layout)) mHeader->CheckColumns();
    module.AddListener(this, true);
    SetSelectionMode(false);
}

VUVInternetListView::~VUVInternetListView() { VUVSaveInternetLayout(*mHeader, mCompte, mLayout); }

bool VUVInternetListView::HandleKeyDown(unsigned char character, short modifiers) {
    if (character == kReturn || character == kEnter || character == kBackspace) return mModule.HandleKeyDown(character);
    return CPListWithHeaderView::HandleKeyDown(character, modifiers);
}

void VUVInternetListView::ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) {
    if (sender == static_cast<CPBroadcaster*>(&mModule)) {
        // A size chosen: the lines' height follows it.
        if (broadcastClass == kVUVCompteTelMessage && code == kVUVCompteTelFontChanged &&
            GetLineHeight() != GetTextSize() + 5)
            SetLineHeight(short(GetTextSize() + 5));
        Reload();
        return;
    }
    CPListWithHeaderView::ListenTo(sender, broadcastClass, code, data);
}

void VUVInternetListView::FormatMontant(double montant, unsigned char* text) { Format(montant, text); }

void VUVInternetListView::ShowSelection(const std::vector<uint32_t>& rows) { ShowRows(*this, rows, mFollowing); }

std::vector<uint32_t> VUVInternetListView::UserSelection() { return ChosenRows(*this); }

VUVInternetDataListView::VUVInternetDataListView(VUVCompte& compte, VUVCompteTel& module, CPWindow* window,
                                                 CPPane* parent, uint32_t id, long left, long top, long width,
                                                 long height, long resizing)
    : VUVInternetListView(compte, module, std::make_unique<VUVInternetDataHeader>(), kVUVInternetDataLayout, window,
                          parent, id, left, top, width, height, resizing) {
    static_cast<VUVInternetDataHeader&>(Header()).SetModule(&module);
    Reload();
}

void VUVInternetDataListView::Reload() {
    const short count = short(std::min<uint32_t>(mModule.GetShownCount(), INT16_MAX));
    if (GetNbOfLines() != count) SetNbOfLines(count);
    ShowSelection(mModule.GetDataSelection());
    Refresh();
}

void VUVInternetDataListView::SelectionChanged() {
    CPListWithHeaderView::SelectionChanged();
    if (!mFollowing) mModule.SelectData(UserSelection());
}

void VUVInternetDataListView::SetLineStyle(CPGraphicEnv* env, short line) {
    CPListWithHeaderView::SetLineStyle(env, line);
    if (!env || line < 1 || uint32_t(line) > mModule.GetShownCount()) return;
    const VUVInternetDataItem& item = mModule.GetDataItem(uint32_t(line));
    SetColour(*this, env, item.montant >= 0 ? kColourPositive : kColourNegative);
    env->SetTextFont(mModule.GetDataTextFont());
    env->SetTextSize(mModule.GetDataTextSize());
    short face = 0;
    if (item.forgotten) face |= kItalic; // set aside
    if (item.added && mModule.GetEncours()) face |= kBold; // an operation was made for it
    env->SetTextFace(face);
}

bool VUVInternetDataListView::GetHelp(Point, unsigned char* text, Rect* r) {
    CPStrCopy(CPString(kVUVInternetStrings, kVUVInternetDataListHelp), text);
    if (r) *r = Rect{0, 0, GetHeight(), GetWidth()};
    return true;
}

void VUVInternetDataListView::GetLineString(short line, short columnId, unsigned char* text) {
    text[0] = 0;
    if (line < 1 || uint32_t(line) > mModule.GetShownCount()) return;
    const VUVInternetDataItem& item = mModule.GetDataItem(uint32_t(line));
    switch (columnId) {
    case kVUVDataColumnDate: MacDateToString(item.date, text); break;
    case kVUVDataColumnNumero: CPStrCopy(item.numero, text); break;
    case kVUVDataColumnLibelle:
        CPStrCopy(item.libelle, text);
        if (item.memo[0]) {
            CPStrConcat(text, CPString(kVUVInternetStrings, kVUVInternetMemoSeparator));
            CPStrConcat(text, item.memo);
        }
        break;
    case kVUVDataColumnMontant: FormatMontant(item.montant, text); break;
    case kVUVDataColumnDebit:
        if (item.montant < 0) FormatMontant(-item.montant, text);
        break;
    case kVUVDataColumnCredit:
        if (item.montant >= 0) FormatMontant(item.montant, text);
        break;
    default: break;
    }
}

bool VUVInternetDataListView::ClickInLineItem(short row, short, Point, bool doubleClick, short) {
    // The table hands its row over, from 0; the module counts lines from 1.
    if (!doubleClick || row < 0 || uint32_t(row) >= mModule.GetShownCount()) return true;
    // The operation or operations the line matches, selected beside it; without
    // any, one made from the line.
    mModule.SelectData({uint32_t(row) + 1});
    mModule.DoUserFindFirstOperation();
    return true;
}

std::string VUVInternetDataListView::GetAccessibleName() { return Name(kNameDataList); }

VUVInternetOpListView::VUVInternetOpListView(VUVCompte& compte, VUVCompteTel& module, CPWindow* window,
                                             CPPane* parent, uint32_t id, long left, long top, long width,
                                             long height, long resizing)
    : VUVStdListView(module.GetOpOwner(), window, parent, id, left, top, width, height, resizing,
                     &module.GetOpHeader()),
      mCompte(compte),
      mModule(module) {
    module.AddListener(this, true);
    SetPermanentHighlight(true);
    Reload();
}

VUVInternetOpListView::~VUVInternetOpListView() {
    // The module keeps the header: it forgets this list's table.
    mModule.GetOpHeader().SetCocoaController(nullptr);
}

VUVInternetOpHeader& VUVInternetOpListView::Header() { return mModule.GetOpHeader(); }

void VUVInternetOpListView::Reload() {
    const short count = short(std::min<size_t>(mModule.GetOperations().size(), INT16_MAX));
    if (GetNbOfLines() != count) SetNbOfLines(count);
    ShowRows(*this, mModule.GetOpSelection(), mFollowing);
    // The line read for drawing may have changed under the same number.
    if (GetListController()) GetListController()->setCurrentDrawingLine(-1);
    Refresh();
}

void VUVInternetOpListView::SelectionChanged() {
    VUVStdListView::SelectionChanged();
    if (!mFollowing) mModule.SelectOperations(ChosenRows(*this));
}

bool VUVInternetOpListView::GetLineData(short line, VUVStdListData* data) {
    const auto& ids = mModule.GetOperations();
    if (line < 1 || size_t(line) > ids.size()) return false;
    *data = VUVStdListData{};
    data->kind = kVUVStdListOperation;
    data->compte = &mCompte;
    data->operation = ids[size_t(line - 1)];
    return true;
}

bool VUVInternetOpListView::SearchDataLine(const VUVStdListData& data, short* line) {
    if (data.kind != kVUVStdListOperation || data.compte != &mCompte) return false;
    const auto& ids = mModule.GetOperations();
    const auto at = std::find(ids.begin(), ids.end(), data.operation);
    if (at == ids.end() || at - ids.begin() >= INT16_MAX) return false;
    *line = short(at - ids.begin() + 1);
    return true;
}

uint32_t VUVInternetOpListView::DoubleClickCommand(short columnId, short modifiers) {
    if (columnId == kVUVStdColNote) return kCmdTelShowNote;
    if (columnId == kVUVStdColPieceJointe)
        return (modifiers & kPlatformOptionKey) ? kCmdTelShowEnclosure : kCmdTelOpenEnclosure;
    return kCmdTelEditOperation;
}

bool VUVInternetOpListView::ClickInLineItem(short row, short columnId, Point, bool doubleClick, short modifiers) {
    // The row from 0: the first operation is row 0.
    if (doubleClick && row >= 0) mModule.ExecuteCommand(DoubleClickCommand(columnId, modifiers));
    return true;
}

bool VUVInternetOpListView::HandleKeyDown(unsigned char character, short modifiers) {
    if (character == kReturn || character == kEnter || character == kBackspace) return mModule.HandleKeyDown(character);
    return VUVStdListView::HandleKeyDown(character, modifiers);
}

std::vector<uint32_t> VUVInternetOpListView::ContextMenuCommands() {
    return VUVInternetMenuCommands(mModule, {kCmdTelPointer, kCmdTelEditOperation, 0, kCmdTelShowInList});
}

void VUVInternetOpListView::LongClickInLine(short, Point) {
    if (IsActive()) VUVRunInternetMenu(*this, mModule, ContextMenuCommands());
}

bool VUVInternetOpListView::GetHelp(Point where, unsigned char* text, Rect* r) {
    CPStrCopy(CPString(kVUVInternetStrings, kVUVInternetOpListHelp), text);
    if (r) *r = Rect{0, 0, GetHeight(), GetWidth()};
    CPListHeader* header = GetHeader();
    short row = 0;
    if (!header || header->ColumnToId(header->OffsetColumn(where.h)) != kVUVStdColNote || !PointToLine(where, &row))
        return true;
    Operation op;
    int32_t id = 0;
    if (!mModule.GetOpItem(uint32_t(row) + 1, &op, &id) || !mCompte.HasNote(op)) return true;
    CPText note;
    VUVSmallNoteInfos infos;
    if (!mCompte.GetNote(kVUVOperationNote, id, 0, note, infos)) return true;
    // Cut to what a tag holds, over the line.
    note.GetAsString(text);
    if (r) LineToRect(row, r);
    return true;
}

std::string VUVInternetOpListView::GetAccessibleName() { return Name(kNameOpList); }

void VUVInternetOpListView::ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) {
    // Whatever the module says may move its operations or their selection.
    if (sender == static_cast<CPBroadcaster*>(&mModule)) return Reload();
    VUVStdListView::ListenTo(sender, broadcastClass, code, data);
}

// ---------------------------------------------------------------- contextual menus

std::vector<uint32_t> VUVInternetMenuCommands(VUVCompteTel& module, const std::vector<uint32_t>& wanted) {
    std::vector<uint32_t> shown;
    for (uint32_t command : wanted) {
        if (!command) {
            if (!shown.empty() && shown.back() != 0) shown.push_back(0);
            continue;
        }
        bool enabled = false, checked = false;
        if (module.GetCommandState(command, &enabled, &checked)) shown.push_back(command);
    }
    while (!shown.empty() && shown.back() == 0) shown.pop_back();
    return shown;
}

void VUVRunInternetMenu(CPListView& list, VUVCompteTel& module, const std::vector<uint32_t>& commands) {
    if (commands.empty()) return;
    CPMenu menu(true);
    for (uint32_t command : commands) {
        if (!command) {
            menu.AddSeparator(false);
            continue;
        }
        bool enabled = false, checked = false;
        module.GetCommandState(command, &enabled, &checked);
        Str255 name = {};
        module.GetCommandName(command, name);
        menu.AddItem(name, enabled, checked, false);
    }
    // At the mouse, or under the line when the keyboard asked for the menu.
    Point where{};
    list.GetContextMenuPlace(&where);
    const short chosen = menu.ChooseItem(0, list, where, nullptr, nullptr);
    if (chosen <= 0 || size_t(chosen) > commands.size()) return;
    // Sent only when still enabled now.
    if (const uint32_t command = commands[size_t(chosen - 1)]) module.ExecuteCommand(command);
}

void VUVInternetListView::LongClickInLine(short, Point) {
    if (IsActive()) VUVRunInternetMenu(*this, mModule, ContextMenuCommands());
}

std::vector<uint32_t> VUVInternetDataListView::LineMenuCommands() {
    return {kCmdTelAddOperation, kCmdTelRemember, 0, kCmdTelFirstValid, kCmdTelNextValid, 0,
            kCmdTelPointer,      kCmdTelSwitchDebitDiffere};
}

short VUVInternetDataListView::GetTextFont() { return mModule.GetDataTextFont(); }
short VUVInternetDataListView::GetTextSize() { return mModule.GetDataTextSize(); }
void VUVInternetDataListView::SetTextFont(short font) { mModule.SetDataTextFont(font); }
void VUVInternetDataListView::SetTextSize(short size) { mModule.SetDataTextSize(size); }

// ---------------------------------------------------------------- files dropped

namespace {

constexpr uint32_t kFileFlavor = CPFourCC("hfs ");
constexpr uint32_t kTextType = CPFourCC("TEXT");
constexpr uint32_t kUnknownType = CPFourCC("????");

// The first file of the drag's items.
bool DroppedFile(PlatformDrag& drag, FSSpec* file) {
    for (int item = 1; item <= drag.CountItems(); ++item) {
        const PlatformDrag::Flavor* flavor = drag.FindFlavor(item, kFileFlavor);
        if (const FSSpec* spec = flavor ? drag.FileOf(flavor->data) : nullptr) {
            *file = *spec;
            return true;
        }
    }
    return false;
}

} // namespace

bool VUVInternetDataListView::AcceptsDroppedFile(const FSSpec& file) {
    if (!CPApplicationIsInFront()) return false;
    PlatformItemInfo info;
    if (PlatformGetItemInfo(file, &info) != kNoErr || info.isFolder) return false;
    // Files here seldom carry a type: one without is of no known type.
    const uint8_t* f = info.finderInfo;
    const uint32_t type = uint32_t(f[0]) << 24 | uint32_t(f[1]) << 16 | uint32_t(f[2]) << 8 | f[3];
    return type == 0 || type == kTextType || type == kUnknownType;
}

bool VUVInternetDataListView::AcceptsForeignDrag(PlatformDragSession& session) {
    FSSpec file;
    return DroppedFile(session.Items(), &file) && AcceptsDroppedFile(file);
}

bool VUVInternetDataListView::ForeignDrop(PlatformDragSession& session) {
    FSSpec file;
    if (!DroppedFile(session.Items(), &file) || !AcceptsDroppedFile(file)) return false;
    mModule.LoadBanqueFile(file, false, true);
    mModule.DoUserFindFirstValidData(false);
    return true;
}

// ---------------------------------------------------------------- corner buttons

namespace {

enum : short { kFontsMenuId = 250, kSizesMenuId = 251 };

} // namespace

VUVInternetDisplayView::VUVInternetDisplayView(VUVInternetListView& list, CPWindow* window, CPPane* parent,
                                               uint32_t id, Rect frame, long resizing)
    : CPListWithHeaderDisplayView(&list, window, parent, id, frame, resizing), mList(list) {}

VUVInternetDisplayView::~VUVInternetDisplayView() = default;

void VUVInternetDisplayView::BuildMenu(CPMenu& menu, std::vector<short>& columns) {
    columns.clear();
    VUVInternetHeader& header = mList.Header();
    for (short c = 1, n = header.GetNbOfColumns(); c <= n; ++c) {
        short id = 0;
        bool visible = false;
        Str255 title = {};
        header.GetColumn(c, &id, &visible, title);
        if (id < 1 || title[0] == 0) continue;
        menu.AddItem(title, true, visible, false);
        columns.push_back(id);
    }
    menu.AddSeparator(false);
    mTextMenus.AddTo(menu, mList.GetTextFont(), mList.GetTextSize());
    SetupHeaderMenuManager(menu, mList.GetGlobalColumns(), mList.GetLocalColumns());
}

bool VUVInternetDisplayView::ClickInside(CPGraphicEnv*, Point, short, short, short) {
    CPMenu menu(false);
    std::vector<short> columns;
    BuildMenu(menu, columns);
    short menuId = 0, item = 0;
    const short chosen = menu.ChooseItem(1, *this, Point{GetHeight(), 0}, &menuId, &item);
    HandleChoice(chosen, menuId, item, columns);
    return true;
}

void VUVInternetDisplayView::HandleChoice(short k, short menuId, short item, const std::vector<short>& columns) {
    if (k <= 0) return;
    VUVInternetHeader& header = mList.Header();
    const short n = short(columns.size());
    if (k <= n) {
        const short id = columns[size_t(k - 1)];
        header.ShowColumnAs(id, !header.ColumnIsVisible(header.IdToColumn(id)));
        return;
    }
    if (k <= n + 3) {
        if (menuId == kFontsMenuId && mTextMenus.Fonts()) mList.SetTextFont(mTextMenus.Fonts()->GetTextFont(item));
        else if (menuId == kSizesMenuId && mTextMenus.Sizes()) mList.SetTextSize(mTextMenus.Sizes()->GetTextSize(item));
        return;
    }
    bool reset = false;
    VUVUserPreferences* group = VUVGetUserPreferences();
    if (HandleHeaderMenuChoice(header, mList.GetGlobalColumns(), mList.GetLocalColumns(), short(k - n - 3), nullptr,
                               &reset, group ? group->GetEnumerationPos() : nullptr)) {
        if (reset) header.ClearColumns();
        else header.CheckColumns();
    }
}

// ---------------------------------------------------------------- the window

namespace {

enum : short { kColoursMenu = 43, kColoursTitle = 37 };

// The colour modes the operations can take, as the program's colours menu names them.
void AddColourItems(CPMenu& menu) {
    try {
        CPMenu local(kColoursMenu, false, false);
        for (short item = 1; item <= local.GetNbOfItems(); ++item) {
            Str255 name = {};
            local.GetItem(item, name);
            menu.AddItem(name, true, false, true);
        }
    } catch (const CPException&) {
        // Without its menu the pull-down offers nothing to choose.
    }
}

} // namespace

VUVInternetViews VUVMakeInternetViews(VUVCompte& compte, VUVCompteTel& module, CPWindow& window) {
    constexpr short kSoldesHeight = 50, kBottomHeight = 20;
    constexpr long kFollowWidth = 20, kFillBoth = 48, kFollowBottom = 17, kFollowRight = 2, kFollowRightBottom = 3;
    constexpr short kCornerWidth = 16, kCartesWidth = 220, kCouleursWidth = 190;
    Rect content{};
    window.GetContainerFrame(&content);
    const short height = short(content.bottom - content.top);
    const short lists = short(std::max(height - kSoldesHeight - kBottomHeight, 100));
    const short upper = short(lists / 2);
    VUVInternetViews v;
    v.soldes = new VUVInternetSoldesView(compte, module, &window, nullptr, 1, 0, 0, -1, kSoldesHeight, kFollowWidth);
    v.data = new VUVInternetDataListView(compte, module, &window, nullptr, 2, 0, kSoldesHeight, -1, upper,
                                         kFollowWidth);
    v.operations = new VUVInternetOpListView(compte, module, &window, nullptr, 3, 0, kSoldesHeight + upper, -1,
                                             lists - upper, kFillBoth);
    v.bottom = new VUVInternetBottomView(compte, module, &window, nullptr, 4, 0, kSoldesHeight + lists, -1,
                                         kBottomHeight, kFollowBottom);
    // The corner buttons over each list's scroller, beside its column titles.
    const short width = short(content.right - content.left);
    const auto cornerFrame = [&](CPListWithHeaderView& list, short top) {
        return Rect{top, short(width - kCornerWidth), short(top + list.GetHeaderHeight()), width};
    };
    v.dataCorner = new VUVInternetDisplayView(*v.data, &window, nullptr, 5, cornerFrame(*v.data, kSoldesHeight),
                                              kFollowRight);
    v.opCorner = new VUVInternetOpDisplayView(module.GetOpOwner(), &window, nullptr, 6,
                                              cornerFrame(*v.operations, short(kSoldesHeight + upper)), kFollowRight);
    // The cards and the operations' colours, at the right of the selection bar.
    v.cartes = new CPPopUpButton(&module, &module, kCmdTelSelectCarte, &window, nullptr, 7,
                                 width - kCartesWidth, kSoldesHeight + lists, kCartesWidth, kBottomHeight,
                                 kFollowRightBottom, 0);
    v.couleurs = new CPPullDownButton(&module, &module, kCmdTelColorsPopUp, &window, nullptr, 8,
                                      width - kCartesWidth - kCouleursWidth, kSoldesHeight + lists, kCouleursWidth,
                                      kBottomHeight, kFollowRightBottom, 0);
    v.couleurs->SetTitle(CPString(kVUVInternetStrings, kColoursTitle));
    AddColourItems(*v.couleurs);
    module.SetColorsPullDownButton(v.couleurs);
    module.ColorChoiceChanged();
    module.SetCartesPopUpButton(v.cartes);
    module.EncoursCartesChanged();
    return v;
}

void VUVDisposeInternetViews(VUVInternetViews& views) {
    const auto dispose = [](auto*& view) {
        if (!view) return;
        view->DetachFromParent();
        delete view;
        view = nullptr;
    };
    if (views.cartes) {
        // The module forgets the pop-up before it goes.
        if (auto* module = dynamic_cast<VUVCompteTel*>(views.cartes->GetCommandHandler()))
            module->SetCartesPopUpButton(nullptr);
    }
    if (views.couleurs) {
        if (auto* module = dynamic_cast<VUVCompteTel*>(views.couleurs->GetCommandHandler()))
            module->SetColorsPullDownButton(nullptr);
    }
    dispose(views.couleurs);
    dispose(views.cartes);
    dispose(views.opCorner);
    dispose(views.dataCorner);
    dispose(views.bottom);
    dispose(views.operations);
    dispose(views.data);
    dispose(views.soldes);
}
