#include "platform/kit/PlatformTableView.h"
#include "platform/gfx/PlatformText.h"
#include "platform/testkit/PlatformImageCompare.h"
#include "tests/support/HeadlessFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

TEST(IndexSet, KeepsSortedMergedRuns) {
    struct Case {
        std::vector<std::pair<int, int>> adds;
        std::vector<std::pair<int, int>> removes;
        const char* wanted;
    };
    const Case cases[] = {
        {{{5, 1}, {1, 1}, {3, 2}}, {}, "1,3-5"},
        {{{0, 10}}, {{3, 2}}, "0-2,5-9"},
        {{{2, 2}, {4, 2}}, {}, "2-5"},  // touching runs merge
        {{{0, 3}, {10, 3}, {2, 9}}, {}, "0-12"},
        {{{-3, 5}}, {}, "0-1"},  // negatives are not indexes
        {{{0, 5}}, {{0, 100}}, ""},
    };
    for (const Case& c : cases) {
        PlatformIndexSet s;
        for (auto [first, count] : c.adds) s.AddRange(first, count);
        for (auto [first, count] : c.removes) s.RemoveRange(first, count);
        EXPECT_EQ(s.ToString(), c.wanted);
    }
    PlatformIndexSet s = PlatformIndexSet::Range(0, 100000);
    EXPECT_EQ(s.Count(), 100000);
    EXPECT_TRUE(s.Contains(99999));
    EXPECT_FALSE(s.Contains(100000));
    s.Truncate(10);
    EXPECT_EQ(s.ToString(), "0-9");
    EXPECT_EQ(s.After(4), 5);
    EXPECT_EQ(s.After(9), -1);
}

// A list of n rows that records what it is told.
class Rows : public PlatformTableDataSource, public PlatformTableDelegate {
public:
    explicit Rows(int n) : count(n) {}
    int NumberOfRows(PlatformTableView&) override { return count; }
    bool WriteRows(PlatformTableView& t, const PlatformIndexSet& rows, PlatformDragSession& s) override {
        if (!movable) return false;
        const std::string text = rows.ToString();
        s.SetData("rows", text);
        (void)t;
        return true;
    }
    uint32_t ValidateDrop(PlatformTableView& t, PlatformDragSession& s, int) override {
        // Only rows this list gave away come back to it.
        return s.Source() == &t && s.HasType("rows") ? kPlatformDragOperationMove : kPlatformDragOperationNone;
    }
    bool AcceptDrop(PlatformTableView&, PlatformDragSession& s, int row) override {
        log += "drop " + s.Data("rows").value_or("?") + " at " + std::to_string(row) + "; ";
        return true;
    }
    void DrawCell(PlatformTableView&, PlatformCGContext&, int column, int row, PlatformFRect, bool) override {
        ++cellsDrawn;
        if (throwOnDraw) throw std::runtime_error("cell");
        lastRow = std::max(lastRow, row);
        (void)column;
    }
    void SelectionDidChange(PlatformTableView& t) override {
        log += "sel " + t.SelectedRowIndexes().ToString() + "; ";
        if (throwOnSelect) throw 42;
    }
    void ColumnDidMove(PlatformTableView&, int from, int to) override {
        log += "move " + std::to_string(from) + ">" + std::to_string(to) + "; ";
    }
    void ColumnDidResize(PlatformTableView& t, int column, float old) override {
        log += "resize " + std::to_string(column) + " " + std::to_string(int(old)) + ">" +
               std::to_string(int(t.TableColumns()[size_t(column)].width)) + "; ";
    }
    void SortDescriptorsDidChange(PlatformTableView& t, const std::vector<PlatformSortDescriptor>&) override {
        log += "sort " + t.SortDescriptors().front().key + (t.SortDescriptors().front().ascending ? "+" : "-") + "; ";
    }
    void DidClickTableColumn(PlatformTableView&, int column) override { log += "click " + std::to_string(column) + "; "; }
    std::optional<float> HeightOfRow(PlatformTableView&, int row) override {
        ++heightsAsked;
        auto it = heights.find(row);
        return it == heights.end() ? std::nullopt : std::optional<float>(it->second);
    }
    void DoubleClicked(PlatformTableView&, int row, int column) override {
        log += "double " + std::to_string(row) + "," + std::to_string(column) + "; ";
    }

    int count;
    bool movable = true;
    bool throwOnDraw = false;
    bool throwOnSelect = false;
    int cellsDrawn = 0;
    int lastRow = -1;
    std::map<int, float> heights;
    int heightsAsked = 0;
    std::string log;
};

// A window with a headed table of three columns in a scroll view: rows are 22 high
// (20 + spacing 2), the header 24, so row r spans y = 24 + 22 r in the window.
class TableView : public HeadlessFixture {
protected:
    void Build(int rows) {
        data = std::make_unique<Rows>(rows);
        table.SetDataSource(data.get());
        table.SetDelegate(data.get());
        table.SetAllowsMultipleSelection(true);
        for (const char* id : {"date", "libelle", "montant"}) {
            PlatformTableColumn c;
            c.identifier = id;
            c.title = id;
            c.width = 97;
            c.minWidth = 40;
            c.maxWidth = 200;
            c.sortPrototype = PlatformSortDescriptor{id, true};
            table.AddTableColumn(c);
        }
        // Made after the fixture's reset, which closes every window.
        window = std::make_unique<PlatformWindow>(PlatformWindowKind::Document, PlatformMakeRect(50, 50, 300, 200), "Liste");
        scroll.SetFrame(PlatformMakeRect(0, 0, 300, 200));
        scroll.SetDocumentView(&table);
        window->SetContentView(&scroll);
        window->OrderFront();
        table.ReloadData();
        data->log.clear();
    }
    void Send(PlatformEventKind kind, float x, float y, int16_t clicks = 1, uint16_t mods = 0) {
        PlatformEvent e = Mouse(kind, window->Id(), x, y, clicks, mods);
        e.global = {window->Frame().origin.x + x, window->Frame().origin.y + y};
        PlatformWindowServer::Shared().Route(e);
    }
    void Click(float x, float y, uint16_t mods = 0, int16_t clicks = 1) {
        Send(PlatformEventKind::MouseDown, x, y, clicks, mods);
        Send(PlatformEventKind::MouseUp, x, y, clicks, mods);
    }
    static float RowY(int row) { return 24 + 22 * float(row) + 10; }

    std::unique_ptr<PlatformWindow> window;
    PlatformScrollView scroll;
    PlatformTableView table;
    std::unique_ptr<Rows> data;
};

TEST_F(TableView, HundredThousandRowsDrawOnlyTheVisibleOnes) {
    Build(100000);
    EXPECT_EQ(table.Frame().size.height, 2200000);
    EXPECT_EQ(scroll.HeaderView(), table.HeaderView());
    window->Display();
    // 176 visible pixels of rows: rows 0 to 7, three columns each.
    EXPECT_EQ(data->cellsDrawn, 8 * 3);
    EXPECT_EQ(data->lastRow, 7);

    scroll.ContentView()->ScrollToPoint({0, 22 * 99995});
    data->cellsDrawn = 0;
    data->lastRow = -1;
    window->Display();
    EXPECT_EQ(data->lastRow, 99999);
    EXPECT_EQ(data->cellsDrawn, 8 * 3);  // the end stops the scroll: 176 / 22 rows

    // A larger window: the table fills the wider clip view.
    window->SetFrame(PlatformMakeRect(50, 50, 500, 200));
    EXPECT_EQ(table.Frame().size.width, 500);

    // A cell that throws stops at the table; the others still draw.
    data->throwOnDraw = true;
    data->cellsDrawn = 0;
    table.SetNeedsDisplay();
    EXPECT_NO_THROW(window->Display());
    EXPECT_EQ(data->cellsDrawn, 8 * 3);
}

TEST_F(TableView, ScrollersPageAndFollowTheirKnob) {
    Build(100);  // 2200 high in a clip view of 176
    PlatformClipView* clip = scroll.ContentView();
    ASSERT_TRUE(scroll.VerticalScrollerShown());
    // The knob starts at the top (x 292 to 300): a click below it pages down, keeping
    // one row (the table's line) in sight.
    Send(PlatformEventKind::MouseDown, 296, 190);
    Send(PlatformEventKind::MouseUp, 296, 190);
    EXPECT_EQ(clip->Bounds().origin.y, 176 - 22);
    // The knob dragged to the bottom of its track shows the end.
    clip->ScrollToPoint({0, 0});
    Send(PlatformEventKind::MouseDown, 296, 30);
    Send(PlatformEventKind::MouseDragged, 296, 400);
    Send(PlatformEventKind::MouseUp, 296, 400);
    EXPECT_EQ(clip->Bounds().origin.y, 2200 - 176);
    // Everything fits: the scroller hides.
    data->count = 3;
    table.ReloadData();
    EXPECT_FALSE(scroll.VerticalScrollerShown());
}

TEST_F(TableView, ClicksSelectWithModifiersAndDeferOnSelectedRows) {
    Build(10);
    Click(20, RowY(2));
    Click(20, RowY(5), kPlatformShiftKey);
    Click(20, RowY(7), kPlatformCmdKey);
    Click(20, RowY(3), kPlatformCmdKey);
    EXPECT_EQ(data->log, "sel 2; sel 2-5; sel 2-5,7; sel 2,4-5,7; ");
    data->log.clear();

    // Pressing a row of the selection keeps the selection until the release.
    Send(PlatformEventKind::MouseDown, 20, RowY(4));
    EXPECT_EQ(table.SelectedRowIndexes().ToString(), "2,4-5,7");
    Send(PlatformEventKind::MouseUp, 20, RowY(4));
    EXPECT_EQ(data->log, "sel 4; ");
    data->log.clear();

    // A double click: told once, at the second release, with its cell.
    Send(PlatformEventKind::MouseDown, 150, RowY(6), 1);
    Send(PlatformEventKind::MouseUp, 150, RowY(6), 1);
    Send(PlatformEventKind::MouseDown, 150, RowY(6), 2);
    EXPECT_EQ(data->log, "sel 6; ");
    Send(PlatformEventKind::MouseUp, 150, RowY(6), 2);
    EXPECT_EQ(data->log, "sel 6; double 6,1; ");
    data->log.clear();

    // Below the last row: the selection empties; no double click is told.
    data->count = 5;
    table.ReloadData();
    Click(20, RowY(1));
    data->log.clear();
    Click(20, 190, 0, 2);
    EXPECT_EQ(data->log, "sel ; ");

    // Single selection takes one row whatever the modifiers.
    table.SetAllowsMultipleSelection(false);
    Click(20, RowY(1));
    Click(20, RowY(4), kPlatformShiftKey);
    EXPECT_EQ(table.SelectedRowIndexes().ToString(), "4");
    Click(20, RowY(3), kPlatformCmdKey);
    EXPECT_EQ(table.SelectedRowIndexes().ToString(), "3");

    // What the program throws on a selection change does not leave the kit.
    data->throwOnSelect = true;
    EXPECT_NO_THROW(Click(20, RowY(2)));
    EXPECT_EQ(table.SelectedRow(), 2);
}

TEST_F(TableView, KeysMoveAndExtendTheSelection) {
    Build(30);
    window->MakeFirstResponder(&table);
    auto key = [&](char32_t ch, uint16_t mods = 0) { PlatformWindowServer::Shared().Route(Key(window->Id(), ch, 0, mods)); };
    key(0xF701);
    key(0xF701);
    key(0xF701, kPlatformShiftKey);
    EXPECT_EQ(table.SelectedRowIndexes().ToString(), "1-2");
    key(0xF700);
    EXPECT_EQ(table.SelectedRowIndexes().ToString(), "1");
    // Shift with the arrows grows and shrinks one run from the anchor, past it too.
    const std::pair<char32_t, const char*> steps[] = {
        {0xF701, "1-2"}, {0xF701, "1-3"}, {0xF700, "1-2"}, {0xF700, "1"}, {0xF700, "0-1"}, {0xF701, "1"}};
    for (const auto& [ch, wanted] : steps) {
        key(ch, kPlatformShiftKey);
        EXPECT_EQ(table.SelectedRowIndexes().ToString(), wanted);
    }
    // A click moves the anchor.
    Click(20, RowY(5));
    key(0xF700, kPlatformShiftKey);
    EXPECT_EQ(table.SelectedRowIndexes().ToString(), "4-5");
    Click(20, RowY(1));
    for (int i = 0; i < 12; ++i) key(0xF701);
    EXPECT_EQ(table.SelectedRow(), 13);
    // Row 13 ends at 308; the clip view shows 176 pixels.
    EXPECT_EQ(scroll.ContentView()->Bounds().origin.y, 308 - 176);
    key(0xF729);
    EXPECT_EQ(scroll.ContentView()->Bounds().origin.y, 0);
    key(0xF72B);
    EXPECT_EQ(scroll.ContentView()->Bounds().origin.y, 30 * 22 - 176);
}

TEST_F(TableView, HeaderResizesMovesAndSortsColumns) {
    Build(5);
    // The edge between columns 0 and 1 lies at x = 100.
    Send(PlatformEventKind::MouseDown, 100, 10);
    Send(PlatformEventKind::MouseDragged, 130, 10);
    Send(PlatformEventKind::MouseDragged, 400, 10);  // held at the maximum
    Send(PlatformEventKind::MouseUp, 400, 10);
    EXPECT_EQ(data->log, "resize 0 97>127; resize 0 127>200; ");
    data->log.clear();

    // Column "montant" (x 303 to 403) dragged to the front, one place at a time.
    scroll.ContentView()->ScrollToPoint({0, 0});
    table.SetColumnWidth(0, 97);
    data->log.clear();
    Send(PlatformEventKind::MouseDown, 250, 10);
    Send(PlatformEventKind::MouseDragged, 140, 10);
    Send(PlatformEventKind::MouseDragged, 20, 10);
    Send(PlatformEventKind::MouseUp, 20, 10);
    EXPECT_EQ(data->log, "move 2>1; move 1>0; ");
    EXPECT_EQ(table.DumpValue(), "rows=5 selected= columns=montant:97,date:97,libelle:97");
    data->log.clear();

    // Clicks sort: a new column ascending, the same column again reverses.
    Click(150, 10);
    Click(150, 10);
    EXPECT_EQ(data->log, "sort date+; click 1; sort date-; click 1; ");
    EXPECT_EQ(table.SortDescriptors().size(), 1u);
    Click(20, 10);
    EXPECT_EQ(table.SortDescriptors().size(), 2u);
    EXPECT_EQ(table.SortDescriptors()[1].key, "date");
}

TEST_F(TableView, RowsOfTheirOwnHeights) {
    Build(12);
    data->heights = {{1, 40}, {3, 0}, {4, NAN}, {5, 1e9}};
    table.ReloadData();
    EXPECT_EQ(data->heightsAsked, 0);  // a table of even rows asks nothing per row
    EXPECT_EQ(table.RectOfRow(1).MinY(), 22);

    table.SetUsesVariableRowHeights(true);
    // Row 1 is 40 high, row 3 kept at 1 pixel, row 4 (no number) at the row height,
    // row 5 at most 10000; 2 of spacing each.
    const struct {
        int row;
        float top, height;
    } rows[] = {{0, 0, 22}, {1, 22, 42}, {2, 64, 22}, {3, 86, 3}, {4, 89, 22}, {5, 111, 10002}, {6, 10113, 22}};
    for (const auto& r : rows) {
        EXPECT_EQ(table.RectOfRow(r.row).MinY(), r.top) << r.row;
        EXPECT_EQ(table.RectOfRow(r.row).size.height, r.height) << r.row;
        EXPECT_EQ(table.RowAtPoint({5, r.top}), r.row) << r.row;
        EXPECT_EQ(table.RowAtPoint({5, r.top + r.height - 0.5f}), r.row) << r.row;
    }
    EXPECT_EQ(table.FrameOfCell(0, 1).size.height, 40);
    EXPECT_EQ(table.Frame().size.height, 10113 + 6 * 22);
    EXPECT_EQ(table.RowAtPoint({5, 10113 + 6 * 22}), -1);
    EXPECT_EQ(table.RowsInRect(PlatformMakeRect(0, 30, 10, 58)), std::make_pair(1, 3));  // down to row 3, within it

    // Clicks and drops find the rows by their own heights.
    Click(20, 24 + 22 + 30);
    EXPECT_EQ(table.SelectedRowIndexes().ToString(), "1");
    data->log.clear();
    Send(PlatformEventKind::MouseDown, 20, 24 + 22 + 30);
    Send(PlatformEventKind::MouseDragged, 20, 24 + 22 + 36);
    Send(PlatformEventKind::MouseDragged, 20, 24 + 64 + 12);  // past the middle of row 2
    EXPECT_EQ(table.ProposedDropRow(), 3);
    Send(PlatformEventKind::MouseUp, 20, 24 + 64 + 12);
    EXPECT_EQ(data->log, "drop 1 at 3; ");

    // Back to even rows.
    table.SetUsesVariableRowHeights(false);
    EXPECT_EQ(table.RectOfRow(6).MinY(), 6 * 22);
}

TEST_F(TableView, RowDragsDropOnlyWhereTheirListTakesThem) {
    Build(6);
    Click(20, RowY(1));
    Click(20, RowY(3), kPlatformCmdKey);
    data->log.clear();
    // Drag the selection below row 4.
    Send(PlatformEventKind::MouseDown, 20, RowY(3));
    Send(PlatformEventKind::MouseDragged, 20, RowY(3) + 10);
    Send(PlatformEventKind::MouseDragged, 20, 24 + 22 * 5 - 2);
    EXPECT_EQ(table.ProposedDropRow(), 5);
    Send(PlatformEventKind::MouseUp, 20, 24 + 22 * 5 - 2);
    EXPECT_EQ(data->log, "drop 1,3 at 5; ");
    EXPECT_EQ(table.ProposedDropRow(), -1);
    data->log.clear();
    // The press on a selected row started a drag: the selection stays.
    EXPECT_EQ(table.SelectedRowIndexes().ToString(), "1,3");

    // Another list's rows are refused by this one.
    PlatformWindow other(PlatformWindowKind::Document, PlatformMakeRect(400, 50, 200, 200), "Autre");
    PlatformScrollView otherScroll(PlatformMakeRect(0, 0, 200, 200));
    PlatformTableView otherTable;
    Rows otherData(4);
    otherTable.SetDataSource(&otherData);
    otherTable.SetDelegate(&otherData);
    PlatformTableColumn c;
    c.identifier = "x";
    otherTable.AddTableColumn(c);
    otherScroll.SetDocumentView(&otherTable);
    other.SetContentView(&otherScroll);
    other.OrderFront();
    otherTable.ReloadData();
    PlatformEvent e = Mouse(PlatformEventKind::MouseDown, other.Id(), 20, RowY(0));
    e.global = {420, 50 + RowY(0)};
    PlatformWindowServer::Shared().Route(e);
    for (float x : {40.0f, -300.0f}) {
        e.kind = PlatformEventKind::MouseDragged;
        e.where = {x, RowY(2)};
        e.global = {400 + x, 50 + RowY(2)};
        PlatformWindowServer::Shared().Route(e);
    }
    e.kind = PlatformEventKind::MouseUp;
    PlatformWindowServer::Shared().Route(e);
    EXPECT_EQ(data->log, "");
    EXPECT_EQ(otherData.log, "sel 0; ");

    // A list that does not move its rows starts no drag: the press keeps selecting.
    data->movable = false;
    Send(PlatformEventKind::MouseDown, 20, RowY(0));
    Send(PlatformEventKind::MouseDragged, 20, RowY(4));
    Send(PlatformEventKind::MouseUp, 20, RowY(4));
    EXPECT_EQ(table.SelectedRowIndexes().ToString(), "0");
}

}  // namespace

namespace {

::testing::AssertionResult MatchesKitGolden(const PlatformImage& image, const std::string& name) {
    std::string message;
    if (PlatformCheckGolden(image, std::string(KAMBRIO_SOURCE_DIR) + "/tests/goldens/kit/" + name + ".png",
                            std::string(KAMBRIO_BINARY_DIR) + "/golden-output/kit/" + name + "-", {}, message))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << message;
}

class Texts : public PlatformTableDataSource, public PlatformTableDelegate {
public:
    int NumberOfRows(PlatformTableView&) override { return 6; }
    void DrawCell(PlatformTableView& t, PlatformCGContext& c, int column, int row, PlatformFRect cell, bool selected) override {
        PlatformTextStyle style;
        style.family = "DejaVu Sans";
        style.size = 11;
        c.SetRGBFillColor(selected && t.IsActive() ? PlatformRGBA{1, 1, 1, 1} : PlatformRGBA{0.18f, 0.2f, 0.21f, 1});
        c.SetTextMatrix({1, 0, 0, -1, 0, 0});
        c.SetTextPosition(cell.MinX() + 4, cell.MaxY() - 5);
        c.ShowText(style, (column == 0 ? "Ligne " : "Valeur ") + std::to_string(row + 1));
    }
};

}  // namespace

// Each look of a table: plain with stripes and grid, a selection in the focused
// table, the same selection without the focus, a sorted and a pressed column title.
TEST_F(TableView, StatesMatchTheirGoldens) {
    Texts texts;
    window = std::make_unique<PlatformWindow>(PlatformWindowKind::Document, PlatformMakeRect(50, 50, 200, 110), "États");
    PlatformView other(PlatformMakeRect(0, 0, 1, 1));
    scroll.SetFrame(PlatformMakeRect(0, 0, 200, 110));
    scroll.SetDocumentView(&table);
    window->SetContentView(&scroll);
    window->OrderFront();
    table.SetDataSource(&texts);
    table.SetDelegate(&texts);
    table.SetAllowsMultipleSelection(true);
    table.SetUsesAlternatingRowBackgroundColors(true);
    table.SetGridStyleMask(PlatformTableView::kGridVertical | PlatformTableView::kGridHorizontal);
    for (const char* id : {"ligne", "valeur"}) {
        PlatformTableColumn c;
        c.identifier = id;
        c.title = id == std::string("ligne") ? "Ligne" : "Valeur";
        c.width = 90;
        c.sortPrototype = PlatformSortDescriptor{id, true};
        table.AddTableColumn(c);
    }
    table.ReloadData();
    window->Display();
    EXPECT_TRUE(MatchesKitGolden(window->Backing(), "table-normal"));

    window->MakeFirstResponder(&table);
    table.SelectRowIndexes(PlatformIndexSet::Range(1, 2), false);
    window->Display();
    EXPECT_TRUE(MatchesKitGolden(window->Backing(), "table-selected-focused"));
    table.SetFocusRingShown(true);
    window->Display();
    EXPECT_TRUE(MatchesKitGolden(window->Backing(), "table-focus-ring"));
    table.SetFocusRingShown(false);

    window->MakeFirstResponder(nullptr);
    table.SetNeedsDisplay();
    window->Display();
    EXPECT_TRUE(MatchesKitGolden(window->Backing(), "table-selected"));

    table.SetSortDescriptors({{"valeur", false}});
    PlatformEvent e = Mouse(PlatformEventKind::MouseDown, window->Id(), 40, 10);
    PlatformWindowServer::Shared().Route(e);
    window->Display();
    EXPECT_TRUE(MatchesKitGolden(window->Backing(), "table-header-sorted-pressed"));
    e.kind = PlatformEventKind::MouseUp;
    e.where.x = 150;  // released over another title: nothing sorts
    PlatformWindowServer::Shared().Route(e);
    EXPECT_EQ(table.SortDescriptors(), (std::vector<PlatformSortDescriptor>{{"valeur", false}}));
}

namespace {

// A list that goes away when its rows are dropped on it.
class Vanishing : public PlatformTableDataSource {
public:
    int NumberOfRows(PlatformTableView&) override { return 5; }
    bool WriteRows(PlatformTableView&, const PlatformIndexSet&, PlatformDragSession& s) override {
        s.SetData("rows", "1");
        return true;
    }
    uint32_t ValidateDrop(PlatformTableView&, PlatformDragSession&, int) override { return kPlatformDragOperationMove; }
    bool AcceptDrop(PlatformTableView& t, PlatformDragSession&, int) override {
        if (&t == table) {
            delete table;
            table = nullptr;
        }
        return true;
    }
    PlatformTableView* table = nullptr;
};

}  // namespace

TEST_F(TableView, AListClosedByItsOwnDropIsNotTouchedAfter) {
    Vanishing source;
    window = std::make_unique<PlatformWindow>(PlatformWindowKind::Document, PlatformMakeRect(50, 50, 300, 200), "Liste");
    scroll.SetFrame(PlatformMakeRect(0, 0, 300, 200));
    window->SetContentView(&scroll);
    window->OrderFront();
    source.table = new PlatformTableView;
    source.table->SetDataSource(&source);
    PlatformTableColumn c;
    c.identifier = "x";
    source.table->AddTableColumn(c);
    scroll.SetDocumentView(source.table);
    source.table->ReloadData();
    Send(PlatformEventKind::MouseDown, 20, RowY(1));
    Send(PlatformEventKind::MouseDragged, 20, RowY(3));
    Send(PlatformEventKind::MouseUp, 20, RowY(3));
    EXPECT_EQ(source.table, nullptr);
    EXPECT_EQ(scroll.DocumentView(), nullptr);
}
