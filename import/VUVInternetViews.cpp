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
#include "ui/CPListHeaderColumns.h"
#include "ui/CPPopUpButton.h"
#include "ui/CPPaneAccessibility.h"
#include "ui/CPWindow.h"

#include <algorithm>
#include <cmath>

namespace {

enum : short { kCaptions = 375, kCaptionSoldes = 62, kCaptionEncours = 65, kCaptionDebitDiffere = 68 };
enum : short { kColourNegative = 1, kColourPositive = 2, kColourPointe = 5 };
enum : short {
    kNameDataList = 12, kNameOpList = 13, kNameSoldes = 14, kNameBottom = 15,
    kDataTitles = 4, kOpTitles = 16, kStatusMarks = 23, kLayoutNameData = 26, kLayoutNameOp = 27,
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

void VUVInternetOpHeader::CheckColumns() {
    struct Row {
        short id;
        bool forced, visible;
        short width, min, max;
        uint16_t style;
        short title;
    };
    // The columns these lines need to be told apart; the status mark always shows.
    static constexpr Row kRows[] = {
        {kVUVOpColumnSplit, true, true, 15, 15, 15, 4098, -1},
        {kVUVOpColumnDate, false, true, 70, 45, 100, 0, 0},
        {kVUVOpColumnLibelle, false, true, 1000, 20, 2000, 256, 1},
        {kVUVOpColumnMode, false, true, 90, 20, 200, 0, 2},
        {kVUVOpColumnMontant, false, true, 90, 20, 400, 1, 3},
        {kVUVOpColumnDebit, false, false, 90, 20, 400, 1, 4},
        {kVUVOpColumnCredit, false, false, 90, 20, 400, 1, 5},
        {kVUVOpColumnStatus, true, true, 18, 18, 18, 0, -1},
    };
    for (const Row& r : kRows) {
        Str255 title = {};
        if (r.title >= 0) CPStrCopy(CPString(kVUVInternetStrings, short(kOpTitles + r.title)), title);
        CheckColumn(r.id, r.forced, r.visible, r.width, r.min, r.max, title, r.style, 0);
    }
    // The split mark is kept in the layout, hidden whatever a stored layout says.
    if (const short split = IdToColumn(kVUVOpColumnSplit); split >= 1 && ColumnIsVisible(split))
        CPListHeader::ShowColumn(split, false);
    ApplyAmountExclusion();
    CPListHeader::CheckColumns();
}

// ---------------------------------------------------------------- lists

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
    if (VUVComptePreferencesSet* prefs = compte.GetPreferences())
        if (LoadListHeaderLayout(*mHeader, *prefs, layout)) mHeader->CheckColumns();
    module.AddListener(this, true);
    SetSelectionMode(false);
}

VUVInternetListView::~VUVInternetListView() {
    // The layout under its own name, made when the account has none yet.
    try {
        VUVComptePreferencesSet* prefs = mCompte.GetPreferences();
        if (!prefs) return;
        Str255 name = {};
        CPStrCopy(CPString(kVUVInternetStrings, mLayout == kVUVInternetDataLayout ? kLayoutNameData : kLayoutNameOp),
                  name);
        CPEncodableArray_T<CPListHeaderItem> items;
        const auto& columns = mHeader->GetColumns();
        if (!columns.empty()) items.LoadItems(uint32_t(columns.size()), columns.data());
        prefs->SaveArray(mLayout, name, items);
    } catch (...) {
        // A layout that cannot be written leaves the stored one.
    }
}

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

// The table selects by position from 0; it draws lines from 1, as the module counts.
void VUVInternetListView::ShowSelection(const std::vector<uint32_t>& rows) {
    std::vector<short> lines;
    lines.reserve(rows.size());
    for (uint32_t r : rows) lines.push_back(short(r - 1));
    mFollowing = true;
    SetSelection(lines);
    mFollowing = false;
    if (!lines.empty()) CPListView::ShowSelection();
}

std::vector<uint32_t> VUVInternetListView::UserSelection() {
    std::vector<short> lines;
    GetSelection(lines);
    std::vector<uint32_t> rows;
    rows.reserve(lines.size());
    for (short l : lines) rows.push_back(uint32_t(l) + 1);
    return rows;
}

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

bool VUVInternetDataListView::ClickInLineItem(short line, short, Point, bool doubleClick, short) {
    if (!doubleClick || line < 1 || uint32_t(line) > mModule.GetShownCount()) return true;
    // The operations the line matches, selected beside it.
    mModule.SelectData({uint32_t(line)});
    uint32_t position = 0;
    std::vector<uint32_t> rows;
    if (mModule.FindOperations(mModule.GetDataItem(uint32_t(line)), false, &position, &rows)) mModule.SelectOperations(rows);
    else CPBeep();
    return true;
}

std::string VUVInternetDataListView::GetAccessibleName() { return Name(kNameDataList); }

VUVInternetOpListView::VUVInternetOpListView(VUVCompte& compte, VUVCompteTel& module, CPWindow* window,
                                             CPPane* parent, uint32_t id, long left, long top, long width,
                                             long height, long resizing)
    : VUVInternetListView(compte, module, std::make_unique<VUVInternetOpHeader>(), kVUVInternetOpLayout, window,
                          parent, id, left, top, width, height, resizing) {
    Reload();
}

void VUVInternetOpListView::Reload() {
    const short count = short(std::min<size_t>(mModule.GetOperations().size(), INT16_MAX));
    if (GetNbOfLines() != count) SetNbOfLines(count);
    ShowSelection(mModule.GetOpSelection());
    Refresh();
}

void VUVInternetOpListView::SelectionChanged() {
    CPListWithHeaderView::SelectionChanged();
    if (!mFollowing) mModule.SelectOperations(UserSelection());
}

void VUVInternetOpListView::SetLineStyle(CPGraphicEnv* env, short line) {
    CPListWithHeaderView::SetLineStyle(env, line);
    Operation op;
    int32_t id = 0;
    if (!env) return;
    env->SetTextFont(mModule.GetOpTextFont());
    env->SetTextSize(mModule.GetOpTextSize());
    if (mModule.GetOpItem(uint32_t(line), &op, &id))
        SetColour(*this, env, short(op.status == kOpPrevu ? 3 : op.status == kOpPointe ? 5 : 4));
}

void VUVInternetOpListView::GetLineString(short line, short columnId, unsigned char* text) {
    text[0] = 0;
    Operation op;
    int32_t id = 0;
    if (line < 1 || !mModule.GetOpItem(uint32_t(line), &op, &id)) return;
    switch (columnId) {
    case kVUVOpColumnDate: MacDateToString(op.date, text); break;
    case kVUVOpColumnLibelle: CPStrCopy(op.libelle, text); break;
    case kVUVOpColumnMode:
        if (op.mode && mCompte.GetModes()->ResourceExists(op.mode)) mCompte.GetModes()->GetResourceName(op.mode, text);
        break;
    case kVUVOpColumnMontant: FormatMontant(op.montant, text); break;
    case kVUVOpColumnDebit:
        if (op.montant < 0) FormatMontant(-op.montant, text);
        break;
    case kVUVOpColumnCredit:
        if (op.montant >= 0) FormatMontant(op.montant, text);
        break;
    case kVUVOpColumnStatus:
        CPStrCopy(CPString(kVUVInternetStrings, short(kStatusMarks + std::clamp<int>(op.status, 0, 2))), text);
        break;
    default: break;
    }
}

bool VUVInternetOpListView::ClickInLineItem(short line, short, Point, bool doubleClick, short) {
    if (doubleClick && line >= 1) mModule.DoCommand(kCmdTelEditOperation);
    return true;
}

std::string VUVInternetOpListView::GetAccessibleName() { return Name(kNameOpList); }


// ---------------------------------------------------------------- contextual menus

std::vector<uint32_t> VUVInternetListView::ContextMenuCommands() {
    std::vector<uint32_t> shown;
    for (uint32_t command : LineMenuCommands()) {
        if (!command) {
            if (!shown.empty() && shown.back() != 0) shown.push_back(0);
            continue;
        }
        bool enabled = false, checked = false;
        if (mModule.GetCommandState(command, &enabled, &checked)) shown.push_back(command);
    }
    while (!shown.empty() && shown.back() == 0) shown.pop_back();
    return shown;
}

void VUVInternetListView::LongClickInLine(short, Point) {
    if (!IsActive()) return;
    const std::vector<uint32_t> commands = ContextMenuCommands();
    if (commands.empty()) return;
    CPMenu menu(true);
    for (uint32_t command : commands) {
        if (!command) {
            menu.AddSeparator(false);
            continue;
        }
        bool enabled = false, checked = false;
        mModule.GetCommandState(command, &enabled, &checked);
        Str255 name = {};
        mModule.GetCommandName(command, name);
        menu.AddItem(name, enabled, checked, false);
    }
    // At the mouse, or under the line when the keyboard asked for the menu.
    Point where{};
    GetContextMenuPlace(&where);
    const short chosen = menu.ChooseItem(0, *this, where, nullptr, nullptr);
    if (chosen <= 0 || size_t(chosen) > commands.size()) return;
    // Sent only when still enabled now.
    if (const uint32_t command = commands[size_t(chosen - 1)]) mModule.ExecuteCommand(command);
}

std::vector<uint32_t> VUVInternetDataListView::LineMenuCommands() {
    return {kCmdTelAddOperation, kCmdTelRemember, 0, kCmdTelFirstValid, kCmdTelNextValid, 0,
            kCmdTelPointer,      kCmdTelSwitchDebitDiffere};
}

std::vector<uint32_t> VUVInternetOpListView::LineMenuCommands() {
    return {kCmdTelPointer, kCmdTelEditOperation, 0, kCmdTelShowInList};
}

short VUVInternetDataListView::GetTextFont() { return mModule.GetDataTextFont(); }
short VUVInternetDataListView::GetTextSize() { return mModule.GetDataTextSize(); }
void VUVInternetDataListView::SetTextFont(short font) { mModule.SetDataTextFont(font); }
void VUVInternetDataListView::SetTextSize(short size) { mModule.SetDataTextSize(size); }
short VUVInternetOpListView::GetTextFont() { return mModule.GetOpTextFont(); }
short VUVInternetOpListView::GetTextSize() { return mModule.GetOpTextSize(); }
void VUVInternetOpListView::SetTextFont(short font) { mModule.SetOpTextFont(font); }
void VUVInternetOpListView::SetTextSize(short size) { mModule.SetOpTextSize(size); }

CPResourceSet* VUVInternetOpListView::GetGlobalColumns() {
    VUVUserPreferences* group = VUVGetUserPreferences();
    return group ? group->GetListColumns() : nullptr;
}

CPResourceSet* VUVInternetOpListView::GetLocalColumns() { return mCompte.GetListColumns(); }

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

enum : short { kMenuTexts = 275, kFontsItem = 4, kSizesItem = 5, kFontsMenuId = 250, kSizesMenuId = 251 };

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
    const CPString fonts(kMenuTexts, kFontsItem);
    const CPString sizes(kMenuTexts, kSizesItem);
    try {
        if (!mFontsMenu) mFontsMenu = std::make_unique<CPTextFontsMenu>();
        if (!mSizesMenu) mSizesMenu = std::make_unique<CPTextSizesMenu>();
        mFontsMenu->SetTextFont(mList.GetTextFont());
        mSizesMenu->SetTextSize(mList.GetTextSize());
        menu.AddSubMenuItem(fonts, true, *mFontsMenu);
        menu.AddSubMenuItem(sizes, true, *mSizesMenu);
    } catch (const CPException&) {
        // Without their resources the two items stay, disabled.
        menu.AddItem(fonts, false, false, false);
        menu.AddItem(sizes, false, false, false);
    }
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
        if (menuId == kFontsMenuId && mFontsMenu) mList.SetTextFont(mFontsMenu->GetTextFont(item));
        else if (menuId == kSizesMenuId && mSizesMenu) mList.SetTextSize(mSizesMenu->GetTextSize(item));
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

VUVInternetViews VUVMakeInternetViews(VUVCompte& compte, VUVCompteTel& module, CPWindow& window) {
    constexpr short kSoldesHeight = 50, kBottomHeight = 20;
    constexpr long kFollowWidth = 20, kFillBoth = 48, kFollowBottom = 17, kFollowRight = 2, kFollowRightBottom = 3;
    constexpr short kCornerWidth = 16, kCartesWidth = 220;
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
    const auto corner = [&](VUVInternetListView& list, short top, uint32_t id) {
        return new VUVInternetDisplayView(list, &window, nullptr, id,
                                          Rect{top, short(width - kCornerWidth),
                                               short(top + list.GetHeaderHeight()), width},
                                          kFollowRight);
    };
    v.dataCorner = corner(*v.data, kSoldesHeight, 5);
    v.opCorner = corner(*v.operations, short(kSoldesHeight + upper), 6);
    // The cards, at the right of the selection bar.
    v.cartes = new CPPopUpButton(&module, &module, kCmdTelSelectCarte, &window, nullptr, 7,
                                 width - kCartesWidth, kSoldesHeight + lists, kCartesWidth, kBottomHeight,
                                 kFollowRightBottom, 0);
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
    dispose(views.cartes);
    dispose(views.opCorner);
    dispose(views.dataCorner);
    dispose(views.bottom);
    dispose(views.operations);
    dispose(views.data);
    dispose(views.soldes);
}
