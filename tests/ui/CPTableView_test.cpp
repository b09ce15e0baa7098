#include "../graphics/GoldenCheck.h"
#include "core/CPClipboard.h"
#include "core/CPCoreHooks.h"
#include "graphics/CPPrintable.h"
#include "graphics/CPQuartzGraphicEnv.h"
#include "platform/Files.h"
#include "platform/UserInteraction.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/PrintingFixtures.h"
#include "tests/support/TempFolder.h"
#include "tests/ui/TableSupport.h"
#include "ui/CPTableSelection.h"
#include "ui/CPTableView.h"
#include "ui/CPWindow.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr short kCmd = 0x100;

std::string Hex(const std::array<uint8_t, 34>& bytes) {
    std::string s;
    char b[4];
    for (uint8_t v : bytes) std::snprintf(b, sizeof b, "%02x", v), s += b;
    return s;
}

// A report grid over a table of C data columns and R data rows whose cell (c, r)
// holds c * 100 + r; the grid's notices are counted.
struct Report {
    Report(short columnsCount, short rowsCount, bool total = false)
        : columns(table, true, columnsCount, total, false, "C"), rows(table, false, rowsCount, false, false, "R") {
        for (short c = 1; c <= columnsCount; ++c)
            for (short r = 1; r <= rowsCount; ++r) table.values[{c, r, 1}] = c * 100 + r;
        table.UseBuffer(&buffer);
    }
    VUVTableBuffer buffer;
    MapTable table{nullptr};
    CPTableTopLeft corner{table};
    FixedHeader columns;
    FixedHeader rows;
};

class Grid : public CPTableView {
public:
    Grid(Report& r, CPWindow* w, short width = 400, short height = 300)
        : CPTableView(&r.table, &r.corner, &r.columns, &r.rows, w, nullptr, 1, 0, 0, width, height, 0) {}
    void SelectionChanged() override {
        ++changes;
        CPTableView::SelectionChanged();
    }
    int changes = 0;
};

class TableView : public HeadlessFixture {
protected:
    void Open(short columns, short rows, bool total = false) {
        report = std::make_unique<Report>(columns, rows, total);
        window = std::make_unique<CPWindow>(nullptr, kCPDocumentWindow, nullptr, 0, nullptr);
        window->GetCocoaWindow()->SetFrame(PlatformMakeRect(0, 0, 400, 300));
        grid = std::make_unique<Grid>(*report, window.get());
        grid->GetCocoaView()->SetFrame(PlatformMakeRect(0, 0, 400, 300));
        window->GetCocoaWindow()->OrderFront();
        grid->ITableView();
    }
    void TearDown() override {
        grid.reset();
        window.reset();
        report.reset();
        HeadlessFixture::TearDown();
    }
    CPTableSelection& Sel() { return *grid->GetSelection(); }
    std::string Items() {
        std::string s;
        for (short n = 1; n <= Sel().GetNbOfItems(); ++n) {
            CPTableSelectionItem i;
            Sel().GetNthItem(n, i);
            s += (n > 1 ? " " : "") + std::to_string(i.column) + "," + std::to_string(i.row);
        }
        return s;
    }

    std::unique_ptr<Report> report;
    std::unique_ptr<CPWindow> window;
    std::unique_ptr<Grid> grid;
};

}  // namespace

TEST(TableDisplayInfos, StoredUnderBothByteOrdersWithTheFlagsAsTheyAre) {
    CPTableDisplayInfos infos;
    infos.cellWidth = 0x0102;
    infos.showDividers = 1, infos.showLineSymbols = 0, infos.swapRowsAndColumns = 1;
    const std::string big = Hex(infos.ToStored(CPMacPowerPCEncoding()));
    const std::string little = Hex(infos.ToStored(CPMacIntelEncoding()));
    EXPECT_EQ(big, "0014007801020014000a00140014000a0050012c0096003c00010000000c01000100");
    EXPECT_EQ(little, "14007800020114000a00140014000a0050002c0196003c00010000000c0001000100");
    for (const CPDataEncoding& e : {CPDataEncoding(CPMacPowerPCEncoding()), CPDataEncoding(CPMacIntelEncoding())}) {
        const auto bytes = infos.ToStored(e);
        EXPECT_EQ(CPTableDisplayInfos::FromStored(bytes.data(), bytes.size(), e), infos);
    }
    // Damaged records give the defaults.
    const auto good = infos.ToStored(CPMacPowerPCEncoding());
    EXPECT_EQ(CPTableDisplayInfos::FromStored(good.data(), 33, CPMacPowerPCEncoding()), CPTableDisplayInfos());
    const struct {
        size_t offset;
        uint8_t hi, lo;
    } damage[] = {{4, 0xFF, 0xF0} /* negative width */, {6, 0x03, 0xE9} /* 1,001 high */, {24, 0, 0} /* no line */};
    for (const auto& d : damage) {
        SCOPED_TRACE(d.offset);
        auto bytes = good;
        bytes[d.offset] = d.hi, bytes[d.offset + 1] = d.lo;
        EXPECT_EQ(CPTableDisplayInfos::FromStored(bytes.data(), bytes.size(), CPMacPowerPCEncoding()), CPTableDisplayInfos());
    }
}

TEST_F(TableView, HeaderHeightsBelowTheTextSizeAreRaised) {
    Open(3, 3);
    const struct {
        short header, expected;
    } cases[] = {{16, 23}, {18, 23}, {19, 19}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.header);
        CPTableDisplayInfos infos;
        infos.textSize = 18;
        infos.columnHeaderHeight = c.header;
        infos.cellHeight = 40;
        grid->SetDisplayInfos(infos);
        EXPECT_EQ(grid->GetHeaderSize(kCPColumnHeader), c.expected);
    }
    // Three lines of 20 become one of 20.
    CPTableDisplayInfos infos;
    infos.nbOfLines = 3, infos.cellHeight = 60;
    grid->SetDisplayInfos(infos);
    grid->SetNbOfLines(1);
    EXPECT_EQ(grid->GetCellHeight(), 20);
    // No line at all would divide by zero at the next change: one line is kept.
    grid->SetNbOfLines(0);
    EXPECT_EQ(grid->GetNbOfLines(), 1);
    infos.nbOfLines = 0;
    grid->SetDisplayInfos(infos);
    EXPECT_EQ(grid->GetNbOfLines(), 1);
}

TEST_F(TableView, CommandClicksAddAndRemoveRowsAndTheAnchorFollows) {
    Open(6, 12);
    for (short r : {2, 5, 3}) Sel().SelectRow(r, kCmd);
    EXPECT_EQ(Items(), "0,2 0,5 0,3");
    EXPECT_EQ(Sel().GetAnchor(), (CPTableSelectionItem{0, 3}));
    EXPECT_TRUE(Sel().CellIsSelected(4, 2));
    Sel().SelectRow(5, kCmd);
    EXPECT_EQ(Items(), "0,2 0,3");
    EXPECT_EQ(Sel().GetAnchor(), (CPTableSelectionItem{}));
    grid->HandleKeyDown(31, 0);  // no anchor: the arrows do nothing
    EXPECT_EQ(Items(), "0,2 0,3");
    // A plain click on a selected row changes nothing but still tells.
    const int before = grid->changes;
    Sel().SelectRow(2, 0);
    EXPECT_EQ(Items(), "0,2 0,3");
    EXPECT_GT(grid->changes, before);
    // Shift means nothing: the row alone.
    Sel().SelectRow(7, 0x200);
    EXPECT_EQ(Items(), "0,7");
    // Page down by 5 stops at the last row.
    grid->HandleKeyDown(12, 0);
    EXPECT_EQ(Items(), "0,12");
    grid->HandleKeyDown(12, 0);
    EXPECT_EQ(Items(), "0,12");
    // A column clears the rows.
    Sel().SelectColumn(4, 0);
    EXPECT_EQ(Sel().GetSelectionKind(), kCPColumnsSelection);
    EXPECT_FALSE(Sel().RowIsSelected(12));
    EXPECT_TRUE(Sel().CellIsSelected(4, 2));
    grid->HandleKeyDown(29, 0);
    EXPECT_EQ(Items(), "5,0");
    // Cells: home, then left keeps the first cell; end goes to the last.
    grid->HandleKeyDown(1, 0);
    grid->HandleKeyDown(28, 0);
    EXPECT_EQ(Items(), "1,1");
    grid->HandleKeyDown(4, 0);
    EXPECT_EQ(Items(), "6,12");
    grid->HandleKeyDown(30, 0);
    EXPECT_EQ(Items(), "6,11");

    // Saved and loaded back without drawing: the kind and the anchor return.
    Sel().SelectColumn(3, 0);
    CPTableSelectionItems items;
    CPTableSelectionItem anchor;
    Sel().SaveSelection(items, anchor);
    Sel().ClearSelection();
    const int changes = grid->changes;
    Sel().LoadSelection(items, anchor);
    EXPECT_EQ(Sel().GetSelectionKind(), kCPColumnsSelection);
    EXPECT_EQ(Sel().GetAnchor(), (CPTableSelectionItem{3, 0}));
    EXPECT_EQ(grid->changes, changes + 1);
}

TEST_F(TableView, ShiftWithTheNavigationKeysStretchesARangeFromTheAnchor) {
    constexpr short kShift = 0x200;
    Open(6, 12);
    CPInProcessClipboard clipboard;
    gCoreHooks.clipboard = &clipboard;
    std::string text;
    // Cells: a rectangle from the anchor, the anchor first; going back shrinks it.
    Sel().SelectCell(2, 3, 0);
    grid->HandleKeyDown(29, kShift);
    grid->HandleKeyDown(31, kShift);
    grid->HandleKeyDown(31, kShift);
    EXPECT_EQ(Items(), "2,3 3,3 2,4 3,4 2,5 3,5");
    EXPECT_EQ(Sel().GetAnchor(), (CPTableSelectionItem{2, 3}));
    EXPECT_EQ(Sel().GetExtent(), (CPTableSelectionItem{3, 5}));
    EXPECT_EQ(Sel().GetSelectionKind(), kCPCellsSelection);
    EXPECT_FALSE(Sel().CellIsSelected(4, 4));
    // The copy keeps the rectangle's rows as records.
    grid->DoCommand(kCPTableCopyCommand);
    ASSERT_TRUE(clipboard.Get(CPFourCC("TEXT"), text));
    EXPECT_EQ(text, "203,00\t303,00\r204,00\t304,00\r205,00\t305,00\r");
    for (int i = 0; i < 3; ++i) grid->HandleKeyDown(30, kShift);  // past the anchor, upwards
    EXPECT_EQ(Items(), "2,3 3,3 2,2 3,2");
    EXPECT_FALSE(Sel().CellIsSelected(2, 5));
    // A plain arrow leaves the range from its moving end.
    grid->HandleKeyDown(31, 0);
    EXPECT_EQ(Items(), "3,3");
    // A click on a cell inside a range chooses it alone.
    grid->HandleKeyDown(28, kShift);
    Sel().SelectCell(2, 3, 0);
    EXPECT_EQ(Items(), "2,3");

    // Rows stretch up and down only, within the table; page keys too.
    Sel().SelectRow(7, 0);
    grid->HandleKeyDown(12, kShift);
    EXPECT_EQ(Items(), "0,7 0,8 0,9 0,10 0,11 0,12");
    grid->HandleKeyDown(30, kShift);
    grid->HandleKeyDown(28, kShift);
    EXPECT_EQ(Items(), "0,7 0,8 0,9 0,10 0,11");
    EXPECT_EQ(Sel().GetSelectionKind(), kCPRowsSelection);
    // Rows picked one by one give way to the range from the last one picked.
    Sel().SelectRow(2, kCmd);
    grid->HandleKeyDown(31, kShift);
    EXPECT_EQ(Items(), "0,2 0,3");
    // Columns sideways only.
    Sel().SelectColumn(4, 0);
    grid->HandleKeyDown(28, kShift);
    grid->HandleKeyDown(28, kShift);
    grid->HandleKeyDown(31, kShift);
    EXPECT_EQ(Items(), "4,0 3,0 2,0");
    EXPECT_TRUE(Sel().CellIsSelected(3, 12));
    // Without an anchor Shift does nothing either.
    Sel().SelectColumn(2, kCmd);
    Sel().SelectColumn(3, kCmd);
    grid->HandleKeyDown(29, kShift);
    EXPECT_EQ(Items(), "4,0");
    gCoreHooks.clipboard = nullptr;
}

TEST_F(TableView, CommandStatesFollowTheSelectionKind) {
    Open(3, 3);
    const struct {
        const char* name;
        std::function<void(CPTableSelection&)> select;
        bool cell, column, row;
    } cases[] = {
        {"nothing", [](CPTableSelection&) {}, false, false, false},
        {"cell", [](CPTableSelection& s) { s.SelectCell(1, 1, 0); }, true, false, false},
        {"column", [](CPTableSelection& s) { s.SelectColumn(2, 0); }, false, true, false},
        {"row", [](CPTableSelection& s) { s.SelectRow(2, 0); }, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Sel().ClearSelection();
        c.select(Sel());
        bool enabled = false;
        for (auto [command, expected] : {std::pair{900u, c.cell}, {901u, c.column}, {902u, c.row}, {907u, c.row},
                                         {903u, c.row || c.column}, {909u, true}, {13u, true}, {501u, true}}) {
            ASSERT_TRUE(grid->GetCommandState(command, &enabled, nullptr));
            EXPECT_EQ(enabled, expected) << command;
        }
        EXPECT_FALSE(grid->GetCommandState(904, &enabled, nullptr));
    }
}

TEST_F(TableView, CopiedTextFollowsTheSelection) {
    Open(3, 2, true);  // columns C1 C2 C3 Total
    CPInProcessClipboard clipboard;
    gCoreHooks.clipboard = &clipboard;
    std::string text;
    const struct {
        const char* name;
        std::function<void(CPTableSelection&)> select;
        const char* expected;
    } cases[] = {
        {"everything", [](CPTableSelection&) {},
         "\tC1\tC2\tC3\tTotal\rR1\t101,00\t201,00\t301,00\t603,00\rR2\t102,00\t202,00\t302,00\t606,00\r"},
        {"one cell alone", [](CPTableSelection& s) { s.SelectCell(2, 1, 0); }, "201,00"},
        {"a column: its title, then its cells", [](CPTableSelection& s) { s.SelectColumn(4, 0); },
         "Total\r603,00\r606,00\r"},
        {"rows with their titles", [](CPTableSelection& s) { s.SelectRow(2, 0); }, "R2\t102,00\t202,00\t302,00\t606,00\r"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Sel().ClearSelection();
        c.select(Sel());
        grid->DoCommand(kCPTableCopyCommand);
        ASSERT_TRUE(clipboard.Get(CPFourCC("TEXT"), text));
        EXPECT_EQ(text, c.expected);
    }
    gCoreHooks.clipboard = nullptr;
}

TEST_F(TableView, ExportReplacesTheFileWithTheWholeText) {
    Open(2, 1);
    TempFolder t;
    const std::string path = t.Path("Tableau.txt");
    {
        std::ofstream old(path);
        old << "ancien contenu bien plus long que le nouveau";
    }
    PlatformScriptedInteraction ui;
    PlatformScopedUI scope(ui);
    ui.saveFileAnswers = {std::nullopt, t.Spec("Tableau.txt")};
    EXPECT_FALSE(grid->DoExport(1));  // cancelled: nothing written
    EXPECT_EQ(Slurp(path), "ancien contenu bien plus long que le nouveau");
    EXPECT_TRUE(grid->DoExport(1));
    EXPECT_EQ(Slurp(path), "\tC1\tC2\rR1\t101,00\t201,00\r");
    PlatformFInfo info;
    ASSERT_EQ(PlatformGetFInfo(t.Spec("Tableau.txt"), &info), 0);
    EXPECT_EQ(info.fdType, CPFourCC("TEXT"));
    EXPECT_EQ(info.fdCreator, CPFourCC("ttxt"));
}

TEST_F(TableView, PagesHoldWholeColumnsAndRows) {
    Open(30, 50);
    CPTableDisplayInfos infos;
    infos.rowHeaderWidth = 120, infos.cellWidth = 100, infos.cellWidthMax = 150;
    grid->SetDisplayInfos(infos);
    short across = 0, down = 0;
    bool acrossFirst = false;
    // 380 of width for the cells: 3 columns a page; 280 of height: 14 rows a page.
    grid->Paginate(Rect{0, 0, 300, 500}, &across, &down, &acrossFirst);
    EXPECT_EQ(across, 10);
    EXPECT_EQ(down, 4);
    EXPECT_TRUE(acrossFirst);
    const auto& pages = grid->GetPrintPages();
    ASSERT_EQ(pages.size(), 40u);
    EXPECT_EQ(pages[0], (CPTableViewPrintInfos{1, 1, 3, 14, 100, 20}));
    EXPECT_EQ(pages[9], (CPTableViewPrintInfos{28, 1, 3, 14, 100, 20}));
    EXPECT_EQ(pages[10], (CPTableViewPrintInfos{1, 15, 3, 14, 100, 20}));
    EXPECT_EQ(pages[39], (CPTableViewPrintInfos{28, 43, 3, 8, 100, 20}));
    // Rows taller than the page's room each take a page of their own: no page is empty.
    infos.cellHeight = 40, infos.cellHeightMax = 60;
    grid->SetDisplayInfos(infos);
    grid->Paginate(Rect{0, 0, 50, 500}, &across, &down, &acrossFirst);
    EXPECT_EQ(down, 50);
    for (const CPTableViewPrintInfos& p : grid->GetPrintPages()) ASSERT_EQ(p.nbOfRows, 1);
    grid->SetDisplayInfos(CPTableDisplayInfos());
    grid->Paginate(Rect{0, 0, 300, 500}, &across, &down, &acrossFirst);
    // A page beyond the list prints nothing.
    PlatformImage image(10, 10);
    auto context = PlatformCGContext::ForImage(image, true);
    CPQuartzGraphicEnv env(context.get(), Rect{0, 0, 10, 10}, true);
    CPPrintDoc doc(10, 4, 1, 40);
    CPPrintPage page(doc, 41, 1, 1, Rect{0, 0, 10, 10}, &env);
    grid->PrintContents(doc, page, &env, Rect{0, 0, 10, 10});
    EXPECT_EQ(grid->GetCurrentPage(), (CPTableViewPrintInfos{1, 1, 0, 0, 0, 0}));
}

// A wide table on three A4 pages: every page repeats the corner and the titles of its
// own columns.
TEST_F(TableView, WideTablePrintsOnThreePagesWithTheirTitles) {
    Open(15, 6);
    CPTableDisplayInfos infos;
    infos.rowHeaderWidth = 100, infos.cellWidth = 90;
    grid->SetDisplayInfos(infos);
    TempFolder t;
    CPPrintFormat format;
    CPPrintHandler handler(*grid, format);
    PlatformScriptedInteraction ui;
    PlatformScopedUI scope(ui);
    PlatformPrintChoice choice;
    choice.pdfPath = t.Path("tableau.pdf");
    ui.printAnswers = {choice};
    handler.PrintDocument(true);
    const std::string pdf = t.Path("tableau.pdf");
    ASSERT_EQ(PdfPageCount(pdf), 3) << PdfInfo(pdf);
    const std::vector<std::vector<std::string>> titles = {{"C1", "C5"}, {"C6", "C10"}, {"C11", "C15"}};
    for (int p = 1; p <= 3; ++p) {
        SCOPED_TRACE(p);
        const std::string text = PdfText(pdf, p);
        for (const std::string& title : titles[size_t(p - 1)]) EXPECT_NE(text.find(title), std::string::npos) << text;
        EXPECT_NE(text.find("R6"), std::string::npos) << text;
    }
    EXPECT_EQ(PdfText(pdf, 2).find("C5\n"), std::string::npos);
    auto image = PdfPage(pdf, 2, 36, t.Path("page-2"));
    ASSERT_TRUE(image);
    EXPECT_TRUE(MatchesGolden(*image, "table-page-2"));
}

TEST_F(TableView, DividersStandBeforeEveryThirdPosition) {
    Open(12, 2);
    grid->DoShowDividers();
    std::vector<short> separated;
    for (short c = 1; c <= 12; ++c)
        if (grid->GetCellsView()->ColumnHasSeparator(c)) separated.push_back(c);
    EXPECT_EQ(separated, (std::vector<short>{1, 4, 7, 10}));
}
