#include "groupreports/VUVUserBudget.h"

#include "app/VUVContainer.h"
#include "core/CPClipboard.h"
#include "core/CPNumbers.h"
#include "core/CPQuestions.h"
#include "core/CPString.h"
#include "core/CPSystemHelpers.h"
#include "group/VUVUserDetailFilters.h"
#include "group/VUVUserTotaux.h"
#include "groupreports/VUVBudgetActions.h"
#include "groupreports/VUVUserPostesListe.h"
#include "register/VUVAffectationDialogs.h"
#include "ui/CPFormulaChoosers.h"
#include "ui/CPPopUpButton.h"
#include "mainwindow/VUVTableView.h"
#include "platform/MacRoman.h"
#include "platform/kit/PlatformTextEditing.h"
#include "records/VUVCompteDisplaySets.h"
#include "ui/CPTableSelection.h"
#include "ui/CPWindow.h"
#include "ui/CPTableView.h"

#include <memory>

namespace {

// Panes of the module's own window: the edit field follows the width, the table both.
constexpr uint32_t kVUVBudgetFieldID = 1, kVUVBudgetTableID = 2, kVUVBudgetNotesID = 3;
constexpr long kVUVBudgetFieldResizing = 2, kVUVBudgetTableResizing = 2 | 16;
// The notes pop-up at the right of the edit field, moving with the window's right edge.
constexpr long kVUVBudgetNotesWidth = 160, kVUVBudgetNotesResizing = 2;

constexpr unsigned char kDelta = 0xC6, kBullet = 0xA5, kCheck = 0xC3;
constexpr short kNoColour = -1, kBySign = -2;

// What each display mode shows on its sub-lines: the symbol (0: the table's default),
// the symbol's colour, the name (list 350), the name's colour and the numbers' colour.
struct LineStyle {
    unsigned char symbol;
    short symbolColour;
    short name;
    short nameColour;
    short numberColour;
};
constexpr LineStyle kNone{0, kNoColour, 0, kNoColour, kBySign};
constexpr LineStyle kModes[6][3] = {
    {{'R', 0, 65, 0, 7}, {'B', 0, 67, 0, 6}, {kDelta, 0, 69, 0, kBySign}},
    {{' ', 0, 1, 1, kBySign}, kNone, kNone},
    {{0, kNoColour, 4, 3, 1}, {0, kNoColour, 7, 4, 2}, kNone},
    {{'?', 3, 22, 0, 3}, {kBullet, 4, 25, 0, 4}, {kCheck, 5, 28, 0, 5}},
    {{'N', 8, 56, 8, 8}, {'1', 9, 58, 9, 9}, kNone},
    {{'N', 8, 56, 8, 8}, {'1', 9, 58, 9, 9}, {'2', 10, 60, 10, 10}},
};

const LineStyle& StyleOf(short mode, short line) {
    if (mode < 1 || mode > 6 || line < 1 || line > 3) return kNone;
    return kModes[mode - 1][line - 1];
}

void MonthAndYear(const CPMonthPeriod& period, bool end, uint16_t& month, uint16_t& year) {
    if (end)
        period.GetEndMonthYear(month, year);
    else
        period.GetBeginMonthYear(month, year);
}

} // namespace

// ---------------------------------------------------------------- headers

VUVUserBudgetRows::VUVUserBudgetRows(VUVUserBudget& module, CPResourceSet& postes, CPTable& table)
    : CPResourceTableHeader(table, postes, true), mModule(module) {}

VUVUserBudgetColumns::VUVUserBudgetColumns(VUVUserBudget& module, CPTable& table)
    : VUVUserMonthsAverageColumns(table, module, false), mBudget(module) {}

bool VUVUserBudgetColumns::AverageShown() {
    return mBudget.GetShowAverage();
}

// ---------------------------------------------------------------- table

VUVUserBudgetTable::VUVUserBudgetTable(VUVUserPreferences& group, VUVUserBudget& module)
    : VUVUserLinesTable(group, module, false), mBudget(module) {}

void VUVUserBudgetTable::EndBatch() {
    if (mBatch > 0) --mBatch;
    if (mBatch == 0 && mPending) {
        mPending = false;
        CellsChanged();
    }
}

void VUVUserBudgetTable::HeaderChanged(CPTableHeader* header) {
    if (mBatch > 0) {
        mPending = true;
        return;
    }
    VUVUserModuleTable::HeaderChanged(header);
}

void VUVUserBudgetTable::CellsChanged() {
    if (mBatch > 0) {
        mPending = true;
        return;
    }
    VUVUserModuleTable::CellsChanged();
}

void VUVUserBudgetTable::ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) {
    if (broadcastClass == kVUVTotauxMessage && code == kVUVTotauxPosteChanged && data && mTotaux &&
        sender == static_cast<CPBroadcaster*>(mTotaux) && BufferIsValid() && mBatch == 0) {
        const auto& change = *static_cast<const PosteMonthItemChange*>(data);
        const short posts = mBudget.GetPostes().GetResourcesCount();
        const short row = change.id ? mBudget.GetRowsHeader().GetHeaderIndex(change.id) : short(0);
        // A post the table does not show changes none of its cells.
        if (row < 1 || row > posts) return;
        UpdateBufferColumn(row);
        BroadcastMessage(kCPTableMessage, kCPTableCellsChanged, nullptr);
        return;
    }
    VUVUserModuleTable::ListenTo(sender, broadcastClass, code, data);
}

bool VUVUserBudgetTable::TotauxConcernMe(uint32_t code) {
    return code == kVUVTotauxPreloaded || code == kVUVTotauxCompteLoaded || code == kVUVTotauxPosteChanged;
}

bool VUVUserBudgetTable::CellToData(short row, short column, short yearShift, uint16_t* month, uint16_t* year,
                                    short* poste) {
    CPMonthPeriod period = mBudget.GetPeriod();
    uint16_t bm = 1, by = 1904, em = 1, ey = 1904;
    MonthAndYear(period, false, bm, by);
    MonthAndYear(period, true, em, ey);
    by = uint16_t(by + yearShift);
    ey = uint16_t(ey + yearShift);
    if (column < 1 || row < 1) return false;
    const int32_t index = int32_t(bm) + column - 2;
    *month = uint16_t(index % 12 + 1);
    *year = uint16_t(by + index / 12);
    const short posts = mBudget.GetPostes().GetResourcesCount();
    if (row > posts + 1) return false;
    *poste = row <= posts ? mBudget.GetRowsHeader().GetHeaderID(row) : 0;
    return *year < ey || (*year == ey && *month <= em);
}

void VUVUserBudgetTable::BeforeEvaluatingData() {
    const int32_t n = mBudget.GetPeriod().GetNbOfMonths();
    mMonths = short(n < 0 ? 0 : n);
}

void VUVUserBudgetTable::BeforeEvaluatingData(short row) {
    const short mode = mBudget.GetDisplayMode();
    mRow.poste = mBudget.GetRowsHeader().GetHeaderID(row);
    mRow.budget.assign(size_t(mMonths), 0.0);
    for (auto& y : mRow.years) y.assign(size_t(mMonths), ExtMontantSet());
    if (!mTotaux || mMonths < 1) return;
    uint16_t bm = 1, by = 1904, em = 1, ey = 1904;
    MonthAndYear(mBudget.GetPeriod(), false, bm, by);
    MonthAndYear(mBudget.GetPeriod(), true, em, ey);
    // Each item goes to its own month: an array shorter than the period, or out of
    // order, gives what it holds and zero elsewhere.
    auto slot = [&](uint16_t month, uint16_t year, short back) -> int32_t {
        const int32_t i = (int32_t(year) + back - by) * 12 + int32_t(month) - bm;
        return i >= 0 && i < mMonths ? i : -1;
    };
    const short years = mode == 5 ? 2 : mode == 6 ? 3 : 1;
    for (short back = 0; back < years; ++back) {
        ExtMontantSet sum;
        mTotaux->PostesTotauxToArray(mRow.poste, bm, uint16_t(by - back), em, uint16_t(ey - back), mTotals, &sum);
        for (uint32_t i = 1, count = mTotals.GetNumItems(); i <= count; ++i) {
            PosteTotalItem item;
            mTotals.GetArrayItem(i, item);
            if (const int32_t s = slot(item.month, item.year, back); s >= 0) mRow.years[back][size_t(s)] = item.montant;
        }
    }
    if (mode == 1) {
        double sum = 0;
        mTotaux->BudgetToArray(mRow.poste, bm, by, em, ey, mBudgetItems, &sum);
        for (uint32_t i = 1, count = mBudgetItems.GetNumItems(); i <= count; ++i) {
            BudgetItem item;
            mBudgetItems.GetArrayItem(i, item);
            if (const int32_t s = slot(item.month, item.year, 0); s >= 0) mRow.budget[size_t(s)] = item.montant;
        }
    }
}

MontantSet VUVUserBudgetTable::SetupLineValue(short mode, short line, const ExtMontantSet& totals) const {
    const MontantSet all = totals;
    switch (mode) {
    case 2: return line == 1 ? all : MontantSet();
    case 3: return line == 1 ? totals.depense : line == 2 ? totals.recette : MontantSet();
    case 4:
        if (line == 1) return MontantSet(all.prevu, 0, 0);
        if (line == 2) return MontantSet(0, all.engage, 0);
        if (line == 3) return MontantSet(0, 0, all.pointe);
        return MontantSet();
    default: return MontantSet();
    }
}

double VUVUserBudgetTable::EvaluateNumData(short, short column, short line, RGBColor*, unsigned char*, CPHJustif*) {
    if (column < 1 || column > mMonths) return 0;
    const size_t c = size_t(column - 1);
    const short mode = mBudget.GetDisplayMode();
    double value = 0;
    switch (mode) {
    case 1: {
        const double actual = Fold(mRow.years[0][c]);
        value = line == 1 ? actual : line == 2 ? mRow.budget[c] : line == 3 ? actual - mRow.budget[c] : 0;
        break;
    }
    case 2:
    case 3:
    case 4: value = Fold(SetupLineValue(mode, line, mRow.years[0][c])); break;
    case 5:
    case 6:
        if (line >= 1 && line <= (mode == 5 ? 2 : 3)) value = Fold(mRow.years[line - 1][c]);
        break;
    default: break;
    }
    return mModule.LocalDeviseToDevise(0, value, 0, 0);
}

bool VUVUserBudgetTable::ShowsAverageRow() {
    return mBudget.GetShowAverage();
}

VUVLineLook VUVUserBudgetTable::LineLook(short line) {
    const LineStyle& s = StyleOf(mBudget.GetDisplayMode(), line);
    return {kVUVBudgetLinesStrings, s.name, s.nameColour, s.symbol, s.symbolColour};
}

short VUVUserBudgetTable::NumberColour(short line, double value) {
    const short index = StyleOf(mBudget.GetDisplayMode(), line).numberColour;
    return index == kBySign ? SignColour(value) : index;
}

bool VUVUserBudgetTable::BoldCell(short, short column) {
    return column == MonthColumns() + 1;
}

// The running sum has no total nor average.
short VUVUserBudgetTable::MonthColumns() {
    return mBudget.GetColumnsHeader().GetNbOfDataHeaders();
}

bool VUVUserBudgetTable::HasSmallNote(short row, short column) {
    uint16_t month = 0, year = 0;
    short poste = 0;
    if (!CellToData(row, column, 0, &month, &year, &poste)) return false;
    PosteExtraItem extra;
    return mGroup.GetBudgetExtra(poste, CPMonth(month), CPYear(year), &extra) && extra.note != 0;
}

void VUVUserBudgetTable::GetNumContext(short* decimals, bool* thousands) {
    *decimals = mGroup.GetResultsDecimals();
    *thousands = mGroup.GetThousands();
}

CPCellViewer* VUVUserBudgetTable::OpenCell(short row, short column, short line, bool) {
    const short mode = mBudget.GetDisplayMode();
    const short shift = (mode == 5 || mode == 6) && line >= 1 ? short(1 - line) : 0;
    const short mask = mBudget.DetailStatusMask(line, mode == 4);
    const MontantType kind = VUVUserTableModule::DetailAmountKind(line, mode == 3);
    const short posts = mBudget.GetPostes().GetResourcesCount();
    const short months = mBudget.GetColumnsHeader().GetNbOfDataHeaders();
    uint16_t bm = 1, by = 1904, em = 1, ey = 1904;
    MonthAndYear(mBudget.GetPeriod(), false, bm, by);
    MonthAndYear(mBudget.GetPeriod(), true, em, ey);
    by = uint16_t(by + shift);
    ey = uint16_t(ey + shift);
    const bool monthColumn = column >= 1 && column <= months;
    const bool wholePeriod = column > months && column <= mBudget.GetColumnsHeader().GetNbOfHeaders();
    uint16_t month = 0, year = 0;
    short poste = 0;
    if (monthColumn && !CellToData(std::min<short>(row, short(posts + 1)), column, shift, &month, &year, &poste))
        return nullptr;
    if (row >= 1 && row <= posts) {
        poste = mBudget.GetRowsHeader().GetHeaderID(row);
        if (monthColumn)
            return new VUVBudgetCellFilter<VUVUserBudgetPosteMonthDetailFilter>(mGroup, true, mask, kind, poste, month,
                                                                                year, 0);
        if (wholePeriod)
            return new VUVBudgetCellFilter<VUVUserBudgetPosteMonthsDetailFilter>(mGroup, true, mask, kind, poste, bm,
                                                                                 by, em, ey, 0);
        return nullptr;
    }
    if (row == posts + 1) {
        if (monthColumn)
            return new VUVBudgetCellFilter<VUVUserBudgetPostesMonthDetailFilter>(mGroup, true, mask, kind, month, year,
                                                                                 0);
        if (wholePeriod)
            return new VUVBudgetCellFilter<VUVUserBudgetPostesMonthsDetailFilter>(mGroup, true, mask, kind, bm, by, em,
                                                                                  ey, 0);
        return nullptr;
    }
    if (row == posts + 2 && monthColumn)
        return new VUVBudgetCellFilter<VUVUserBudgetPostesMonthsDetailFilter>(mGroup, true, mask, kind, bm, by, month,
                                                                              year, 0);
    return nullptr;
}

// ---------------------------------------------------------------- edit field

VUVUserBudgetTextField::VUVUserBudgetTextField(VUVUserBudget& module, CPWindow* window, CPPane* parent, uint32_t id,
                                               long left, long top, long width, long height, long resizing)
    : CPTextField(&module, &module, kVUVBudgetValidateCommand, window, parent, id, left, top, width, height, resizing,
                  nullptr, false, 255, false),
      mModule(module) {
    mModule.SetTextField(this);
    // Named for screen readers and for the event scripts.
    if (PlatformTextField* field = GetPlatformTextField()) {
        field->SetIdentifier("budget-saisie");
        field->SetAccessibleName(PlatformMacRomanToUTF8(
            std::string_view(CPString(kVUVBudgetFieldNameStrings, kVUVBudgetFieldNameIndex).Chars(),
                             size_t(CPString(kVUVBudgetFieldNameStrings, kVUVBudgetFieldNameIndex).GetLength()))));
    }
}

VUVUserBudgetTextField::~VUVUserBudgetTextField() {
    if (mModule.GetTextField() == this) mModule.SetTextField(nullptr);
}

void VUVUserBudgetTextField::HandleTextValidation() {
    mModule.DoCmdValidate();
}

// ---------------------------------------------------------------- module

VUVUserBudget::VUVUserBudget(VUVUserPreferences& group, bool registered)
    : VUVUserTableModule_T<VUVUserBudgetPrefs>(group, kModuleBudget, kVUVBudgetModuleID, kVUVUserBudgetModule,
                                               registered),
      mPostes(group.GetPostes()), mExtras(group.GetPostesExtra()), mTable(group, *this), mTopLeft(mTable),
      mColumns(*this, mTable), mRows(*this, *mPostes, mTable) {
    if (mExtras) mExtras->AddListener(this, true);
    if (mPrefs.displayMode < 1 || mPrefs.displayMode > 6) mPrefs.displayMode = 1;
}

VUVUserBudget::~VUVUserBudget() {
    // The own window's panes read the table: they go before it.
    SetTableView(nullptr);
    mOwnNotesPopUp.reset();
    if (mOwnField) {
        mOwnField->DetachFromParent();
        delete mOwnField;
    }
    ReleaseOwnViews();
    if (gContainer) gContainer->CloseSmallNotes(GetUserPrefs().GetSmallNoteHandler());
    if (mExtras) mExtras->RemoveListener(this);
}

void VUVUserBudget::IUserBudget(CPWindow* window) {
    if (VUVUserTotaux* totaux = GetUserPrefs().GetUserTotaux()) totaux->LoadBudget();
    IUserTableModule(window, kVUVBudgetTitleIndex);
    if (const OwnViewPlace place = GetOwnViewPlace(); place.window) {
        const long width = place.width;
        mOwnField = new VUVUserBudgetTextField(*this, GetWindow(), nullptr, kVUVBudgetFieldID, 8, 8,
                                               width - 24 - kVUVBudgetNotesWidth, 22, kVUVBudgetFieldResizing);
        mOwnNotesPopUp = std::make_unique<CPPullDownButton>(
            this, nullptr, kVUVBudgetNotesMenuCommand, GetWindow(), nullptr, kVUVBudgetNotesID,
            width - 8 - kVUVBudgetNotesWidth, 8, kVUVBudgetNotesWidth, 22, kVUVBudgetNotesResizing, 0);
        for (short item = 0; item < 2; ++item)
            mOwnNotesPopUp->AddItem(CPString(kVUVBudgetFieldNameStrings, short(kVUVBudgetNotesItemsIndex + item)), true,
                                    false, true);
        mOwnNotesPopUp->SetTitle(CPString(kVUVBudgetFieldNameStrings, kVUVBudgetNotesTitleIndex));
        if (PlatformPopUpButton* button = mOwnNotesPopUp->GetPlatformPullDownButton()) {
            const CPString name(kVUVBudgetFieldNameStrings, kVUVBudgetNotesNameIndex);
            button->SetIdentifier("budget-notes");
            button->SetAccessibleName(PlatformMacRomanToUTF8(std::string_view(name.Chars(), size_t(name.GetLength()))));
        }
        MakeWindowTableView(mTable, kVUVBudgetModuleID, mTopLeft, mColumns, mRows, kVUVBudgetTableID, 38,
                            kVUVBudgetTableResizing);
    }
    SetDisplayMode(mPrefs.displayMode);
}

short VUVUserBudget::LinesOfMode(short mode) {
    return mode == 1 || mode == 4 || mode == 6 ? 3 : mode == 3 || mode == 5 ? 2 : 1;
}

void VUVUserBudget::SetDisplayMode(short mode) {
    if (mode < 1 || mode > 6) return;
    mPrefs.displayMode = mode;
    CellLinesChanged();
    DisplayModeChanged();
}

void VUVUserBudget::SetShowAverage(bool on) {
    mPrefs.showObjectifs = on;
    ColumnsChanged();
}

bool VUVUserBudget::ViewCellToTable(short viewColumn, short viewRow, short* row, short* column) {
    CPTableView* view = GetFrontTableView();
    if (!view) return false;
    // The posts header is the view's rows unless the view swapped them.
    const bool postsAsRows = view->GetMainHeaderKind() == kCPRowHeader;
    *row = postsAsRows ? viewRow : viewColumn;
    *column = postsAsRows ? viewColumn : viewRow;
    return true;
}

void VUVUserBudget::SelectionChanged() {
    CPTableView* view = GetFrontTableView();
    if (!mTextField || !view) return;
    CPTableSelection* selection = view->GetSelection();
    VUVTotaux* totaux = GetUserPrefs().GetUserTotaux();
    bool any = false, differ = false;
    double common = 0;
    short lastPoste = 0;
    uint16_t lastMonth = 0, lastYear = 0;
    const short rows = view->GetNbOfRows(), columns = view->GetNbOfColumns();
    for (short r = 1; selection && totaux && r <= rows; ++r)
        for (short c = 1; c <= columns; ++c) {
            if (!selection->CellIsSelected(c, r)) continue;
            short row = 0, column = 0, poste = 0;
            uint16_t month = 0, year = 0;
            if (!ViewCellToTable(c, r, &row, &column) || !mTable.CellToData(row, column, 0, &month, &year, &poste))
                continue;
            const double value = totaux->GetBudgetValue(poste, month, year);
            if (!any)
                common = value;
            else if (value != common)
                differ = true;
            any = true;
            lastPoste = poste;
            lastMonth = month;
            lastYear = year;
        }
    if (!any) {
        mTextField->ClearText();
        return;
    }
    if (differ) common = 0;
    PosteExtraItem extra;
    if (GetUserPrefs().GetBudgetExtra(lastPoste, CPMonth(lastMonth), CPYear(lastYear), &extra) && extra.formula[0]) {
        mTextField->SetText(extra.formula, 255, true);
        return;
    }
    if (common == 0) {
        mTextField->ClearText();
        return;
    }
    unsigned char text[256] = {0};
    MacNumToStr(common, text, GetUserPrefs().GetDecimals(), GetUserPrefs().GetThousands());
    mTextField->SetText(text, 255, true);
}

bool VUVUserBudget::ApplyText(const unsigned char* text) {
    CPTableView* view = GetFrontTableView();
    if (!view) return false;
    return GetActionHandler().PostToDoAction(new VUVBudgetApplyAction(*this, *view, text));
}

void VUVUserBudget::DoCmdValidate() {
    if (!mTextField) return;
    unsigned char text[256] = {0};
    mTextField->GetText(text, 255);
    ApplyText(text);
    mTextField->SelectAllText();
}

void VUVUserBudget::DoCmdClear() {
    const unsigned char empty[1] = {0};
    ApplyText(empty);
    if (mTextField) mTextField->ClearText();
}

void VUVUserBudget::DoCmdApplyFormula() {
    unsigned char text[256] = {0};
    if (!VUVUserBudgetApplyDialog(text)) return;
    ApplyText(text);
}

void VUVUserBudget::DoCmdPaste() {
    CPTableView* view = GetFrontTableView();
    if (!view || !CPScrapAvailable(CPFourCC("TEXT"))) return;
    GetActionHandler().PostToDoAction(new VUVBudgetPasteAction(*this, *view));
}

void VUVUserBudget::DoCmdCopy(bool left, bool toTheEnd) {
    CPTableView* view = GetFrontTableView();
    if (!view) return;
    GetActionHandler().PostToDoAction(new VUVBudgetCopyAction(*this, *view, left, toTheEnd));
}

void VUVUserBudget::DoCmdChooseFunction() {
    if (!mTextField) return;
    // Both amounts 0: nothing is evaluated here.
    BudgetFunctionsData none;
    VUVBudgetFunctions functions(&GetUserPrefs(), &none);
    Point own{-1, -1};
    Point* where = GetUserPrefs().GetEnumerationPos() ? GetUserPrefs().GetEnumerationPos() : &own;
    short function = 0;
    unsigned char result[256] = {0};
    if (!CPChooseFunctionDialog(CPString(kVUVBudgetChooserStrings, kVUVBudgetChooserIndex), &functions, &function,
                                result, where, 0, 0))
        return;
    mTextField->InsertText(result);
}

void VUVUserBudget::DoCmdPostes() {
    VUVOpenUserPostesListe(GetUserPrefs());
}

bool VUVUserBudget::SingleSelectedCell(short* poste, uint16_t* month, uint16_t* year, short* column) {
    CPTableView* view = GetFrontTableView();
    CPTableSelection* selection = view ? view->GetSelection() : nullptr;
    if (!selection || selection->GetSelectionKind() != kCPCellsSelection || SelectionCount() != 1) return false;
    CPTableSelectionItem item;
    if (!selection->GetNthItem(1, item)) return false;
    short row = 0;
    return ViewCellToTable(item.column, item.row, &row, column) &&
           mTable.CellToData(row, *column, 0, month, year, poste) && *poste != 0;
}

short VUVUserBudget::SelectionCount() {
    CPTableView* view = GetFrontTableView();
    CPTableSelection* selection = view ? view->GetSelection() : nullptr;
    return selection ? short(selection->GetNbOfItems()) : 0;
}

void VUVUserBudget::DoCmdOpenNote() {
    short poste = 0, column = 0;
    uint16_t month = 0, year = 0;
    if (!SingleSelectedCell(&poste, &month, &year, &column) || !gContainer) return;
    VUVUserPreferences& group = GetUserPrefs();
    unsigned char title[256] = {0}, month_title[256] = {0};
    mPostes->GetResourceName(poste, title);
    if (title[0] < 255) CPStrConcat(title, CPString("-"));
    unsigned char style = 0;
    mColumns.GetHeaderName(column, month_title, &style, nullptr);
    CPStrConcat(title, month_title, 255);
    const uint32_t key = uint32_t(year) * 128 + month;
    CPText text;
    VUVSmallNoteInfos infos;
    group.GetNote(kVUVBudgetNote, uint32_t(poste), key, text, infos);
    PosteExtraItem extra;
    group.GetBudgetExtra(poste, CPMonth(month), CPYear(year), &extra);
    if (!gContainer->NewSmallNote(group.GetSmallNoteHandler(), kVUVBudgetNote, uint32_t(poste), key, extra.note, title,
                                  text.text, &infos, nullptr))
        CPBeep();
}

void VUVUserBudget::DoCmdRemoveNote() {
    short poste = 0, column = 0;
    uint16_t month = 0, year = 0;
    if (!SingleSelectedCell(&poste, &month, &year, &column)) return;
    GetUserPrefs().ClearNote(kVUVBudgetNote, uint32_t(poste), uint32_t(year) * 128 + month);
}

CPControl* VUVUserBudget::GetNotesPopUpMenuControl() {
    return mOwnNotesPopUp.get();
}

short VUVUserBudget::GetNotesPopUpAction() {
    CPControl* control = GetNotesPopUpMenuControl();
    if (!control) return 0;
    const long item = control->GetValue();
    control->SetValue(-1);
    return item == 1 || item == 2 ? short(item) : short(0);
}

bool VUVUserBudget::HandleKeyDown(unsigned char character, short modifiers) {
    if (character == 8) return true;
    return CPCommandHandler::HandleKeyDown(character, modifiers);
}

void VUVUserBudget::ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) {
    // Notes come and go in the extras: the marks follow.
    if (mExtras && sender == static_cast<CPBroadcaster*>(mExtras) && broadcastClass == kCPResourceSetMessage) {
        // A batch redraws the whole table when it ends.
        if (GetFrontTableView() && !mTable.InBatch()) GetFrontTableView()->HeaderContentsChanged(&mRows);
        return;
    }
    VUVUserTableModule::ListenTo(sender, broadcastClass, code, data);
}

bool VUVUserBudget::GetCommandState(uint32_t command, bool* enabled, bool* checked) {
    CPTableView* view = GetFrontTableView();
    const bool editing = mTextField && mTextField->GetEditingFlag();
    switch (command) {
    case kVUVBudgetCopyCommand: *enabled = SelectionCount() > 0; return true;
    case kVUVBudgetPasteCommand: *enabled = SelectionCount() > 0 && CPScrapAvailable(CPFourCC("TEXT")); return true;
    case kVUVBudgetClearCommand:
    case kVUVBudgetApplyFormulaCommand:
    case kVUVBudgetCopyLeftCommand:
    case kVUVBudgetCopyLeftToEndCommand:
    case kVUVBudgetCopyRightCommand:
    case kVUVBudgetCopyRightToEndCommand:
    case kVUVBudgetPostesCommand: *enabled = view != nullptr || command == kVUVBudgetPostesCommand; return true;
    case kVUVBudgetShowCommand:
        *enabled = true;
        if (checked) *checked = GetWindow() && GetWindow()->IsInFront();
        return true;
    case kVUVBudgetChooseFunctionCommand:
    case kVUVBudgetValidateCommand: *enabled = mTextField != nullptr; return true;
    case kVUVBudgetEmptyFieldCommand: {
        unsigned char text[256] = {0};
        if (mTextField) mTextField->GetText(text, 255);
        *enabled = mTextField && text[0] > 0;
        (void)editing;
        return true;
    }
    case kVUVBudgetAverageCommand:
        *enabled = true;
        if (checked) *checked = GetShowAverage();
        return true;
    case kVUVBudgetNotesMenuCommand:
    case kVUVBudgetOpenNoteCommand:
    case kVUVBudgetRemoveNoteCommand: {
        short poste = 0, column = 0;
        uint16_t month = 0, year = 0;
        *enabled = SingleSelectedCell(&poste, &month, &year, &column);
        return true;
    }
    default: break;
    }
    if (command == kVUVBudgetMode1Command || (command >= kVUVBudgetMode2Command && command <= kVUVBudgetMode2Command + 4)) {
        const short mode = command == kVUVBudgetMode1Command ? 1 : short(command - kVUVBudgetMode2Command + 2);
        *enabled = true;
        if (checked) *checked = GetDisplayMode() == mode;
        return true;
    }
    return VUVUserTableModule::GetCommandState(command, enabled, checked);
}

bool VUVUserBudget::DoCommand(uint32_t command) {
    switch (command) {
    case kVUVBudgetCopyCommand:
        if (CPTableView* view = GetFrontTableView()) view->DoCopy(GetDisplayMode() == 1 ? 2 : 1);
        return true;
    case kVUVBudgetPasteCommand: DoCmdPaste(); return true;
    case kVUVBudgetClearCommand: DoCmdClear(); return true;
    case kVUVBudgetShowCommand:
        if (GetWindow()) GetWindow()->MoveToFront();
        return true;
    case kVUVBudgetChooseFunctionCommand: DoCmdChooseFunction(); return true;
    case kVUVBudgetValidateCommand: DoCmdValidate(); return true;
    case kVUVBudgetEmptyFieldCommand:
        if (mTextField) mTextField->ClearText();
        return true;
    case kVUVBudgetApplyFormulaCommand: DoCmdApplyFormula(); return true;
    case kVUVBudgetCopyLeftCommand: DoCmdCopy(true, false); return true;
    case kVUVBudgetCopyLeftToEndCommand: DoCmdCopy(true, true); return true;
    case kVUVBudgetCopyRightCommand: DoCmdCopy(false, false); return true;
    case kVUVBudgetCopyRightToEndCommand: DoCmdCopy(false, true); return true;
    case kVUVBudgetPostesCommand: DoCmdPostes(); return true;
    case kVUVBudgetNotesMenuCommand:
        switch (GetNotesPopUpAction()) {
        case 1: DoCmdOpenNote(); break;
        case 2: DoCmdRemoveNote(); break;
        default: break;
        }
        return true;
    case kVUVBudgetOpenNoteCommand: DoCmdOpenNote(); return true;
    case kVUVBudgetRemoveNoteCommand: DoCmdRemoveNote(); return true;
    case kVUVBudgetAverageCommand: SetShowAverage(!GetShowAverage()); return true;
    default: break;
    }
    if (command == kVUVBudgetMode1Command) {
        SetDisplayMode(1);
        return true;
    }
    if (command >= kVUVBudgetMode2Command && command <= kVUVBudgetMode2Command + 4) {
        SetDisplayMode(short(command - kVUVBudgetMode2Command + 2));
        return true;
    }
    return VUVUserTableModule::DoCommand(command);
}
