#include "cocoa/CocoaTableViewController.h"
#include "platform/MacRoman.h"
#include "platform/event/PlatformKeys.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/ui/TableSupport.h"
#include "ui/CPTableView.h"
#include "ui/CPWindow.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The column band starts a separator drag within 3 pixels of a column's edge
// (position n at n cell widths), the row band likewise; cells note their clicks.
class Band : public CPTableHeaderView {
public:
    Band(CPTableView* t, CPTableHeaderKind kind, CPTableHeader* header)
        : CPTableHeaderView(t, kind, header, nullptr, nullptr, 1001, 0, 0, 10, 10, 0) {}
    bool ClickInside(CPGraphicEnv* env, Point p, short, short, short) override {
        const short size = fKind == kCPColumnHeader ? fView->GetCellWidth() : fView->GetCellHeight();
        const short at = fKind == kCPColumnHeader ? p.h : p.v;
        const short n = short((at + 3) / size);
        if (std::abs(at - n * size) <= 3) ResizeHeader(env, n, 0, 0);
        return true;
    }
};

class Cells : public CPTableCellsView {
public:
    Cells(CPTable* table, CPTableView* view) : CPTableCellsView(table, view, nullptr, nullptr, 1003, 0, 0, 10, 10, 0) {}
    bool ClickInside(CPGraphicEnv*, Point p, short, short clicks, short) override {
        log += std::to_string(p.h) + "," + std::to_string(p.v) + " n=" + std::to_string(clicks) + "; ";
        return true;
    }
    std::string log;
};

// A table of 10 columns and 20 rows.
struct GridTable {
    MapTable table{nullptr};
    CPTableTopLeft corner{table};
    FixedHeader columns{table, true, 10, false, false, "C"};
    FixedHeader rows{table, false, 20, false, false, "R"};
};

class Grid : public GridTable, public CPTableView {
public:
    explicit Grid(CPWindow* w) : CPTableView(&table, &corner, &columns, &rows, w, nullptr, 1, 0, 0, 300, 200, 0) {}
    std::string GetAccessibleName() override { return name; }
    Cells* cells = nullptr;
    std::string name;

protected:
    CPTableHeaderView* MakeColumnHeaderView() override { return new Band(this, kCPColumnHeader, &columns); }
    CPTableHeaderView* MakeRowHeaderView() override { return new Band(this, kCPRowHeader, &rows); }
    CPTableCellsView* MakeCellsView() override { return cells = new Cells(&table, this); }
};

// 20 rows of 18 and 10 columns of 50 beside a row band 80 wide, below a column band
// 20 high, in a 300 x 200 view; cells 20 to 400 wide.
class TableGrid : public HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        window = std::make_unique<CPWindow>(nullptr, kCPDocumentWindow, nullptr, 0, nullptr);
        platform = window->GetCocoaWindow();
        platform->SetFrame(PlatformMakeRect(0, 0, 300, 200));
        grid = std::make_unique<Grid>(window.get());
        grid->GetCocoaView()->SetFrame(PlatformMakeRect(0, 0, 300, 200));
        platform->OrderFront();
        grid->ITableView();
        CPTableDisplayInfos infos;
        infos.cellWidth = 50, infos.cellHeight = 18, infos.rowHeaderWidth = 80, infos.columnHeaderHeight = 20;
        infos.cellWidthMax = 400, infos.cellHeightMin = 12, infos.cellHeightMax = 100;
        infos.columnHeaderHeightMin = 12, infos.columnHeaderHeightMax = 100, infos.rowHeaderWidthMax = 400;
        grid->SetDisplayInfos(infos);
        controller = grid->GetTableController();
    }
    void TearDown() override {
        grid.reset();
        window.reset();
        HeadlessFixture::TearDown();
    }
    void Mouse(PlatformEventKind kind, float x, float y) {
        PlatformWindowServer::Shared().Route(HeadlessFixture::Mouse(kind, platform->Id(), x, y));
    }
    PlatformFRect FrameOf(CPPane* pane) { return pane->GetCocoaView()->Frame(); }

    std::unique_ptr<CPWindow> window;
    std::unique_ptr<Grid> grid;
    PlatformWindow* platform = nullptr;
    CocoaTableViewController* controller = nullptr;
};

TEST_F(TableGrid, ScrollingSnapsToCellsAndKeepsTheBandsPinned) {
    // 580 of document plus (300 - 80) mod 50: the last position falls on a cell.
    EXPECT_EQ(controller->backgroundView()->Frame().size, (PlatformFSize{600, 380}));
    // The user's scrolls snap and stay inside; the program's go where they are sent.
    controller->clipView()->ScrollToPoint({130, 0});
    EXPECT_EQ(controller->scrollPosition(), (PlatformFPoint{100, 0}));
    grid->SetScrollPosition(Point{0, 130});
    EXPECT_EQ(controller->scrollPosition(), (PlatformFPoint{130, 0}));
    controller->clipView()->ScrollToPoint({5000, 5000});
    EXPECT_EQ(controller->scrollPosition(), (PlatformFPoint{300, 180}));
    // Bands follow the visible area; their contents scroll with the cells.
    EXPECT_EQ(FrameOf(grid->GetTopLeftView()), PlatformMakeRect(300, 180, 80, 20));
    EXPECT_EQ(FrameOf(grid->GetHeaderView(kCPColumnHeader)), PlatformMakeRect(380, 180, 500, 20));
    EXPECT_EQ(grid->GetHeaderView(kCPColumnHeader)->GetCocoaView()->Bounds().origin, (PlatformFPoint{300, 0}));
    EXPECT_EQ(FrameOf(grid->GetHeaderView(kCPRowHeader)), PlatformMakeRect(300, 200, 80, 360));
    EXPECT_EQ(grid->GetCellsView()->GetCocoaView()->Bounds().origin, (PlatformFPoint{300, 180}));
    grid->ScrollBy(-1000, 18);
    EXPECT_EQ(controller->scrollPosition(), (PlatformFPoint{0, 180}));

    // A view wider than the grid: the horizontal range is the correction alone.
    grid->columns.data = 3;
    grid->table.NbOfHeadersChanged(&grid->columns);
    EXPECT_EQ(controller->backgroundView()->Frame().size.width, 300);
    controller->clipView()->ScrollToPoint({100, 0});
    EXPECT_EQ(controller->scrollPosition().x, 0);
}

TEST_F(TableGrid, ClicksInTheCellsReachTheCellsPaneInItsCoordinates) {
    grid->SetScrollPosition(Point{36, 100});
    Mouse(PlatformEventKind::MouseDown, 100, 30);
    Mouse(PlatformEventKind::MouseUp, 100, 30);
    // 20 right of the band, 10 below it, scrolled by (100, 36).
    EXPECT_EQ(grid->cells->log, "120,46 n=1; ");
}

TEST_F(TableGrid, SeparatorDragsResizeEveryColumnAndFollowTheMouse) {
    // The edge after column 3 lies at 80 + 150 in the window.
    Mouse(PlatformEventKind::MouseDown, 230, 10);
    ASSERT_TRUE(controller->backgroundView()->isDragging());
    Mouse(PlatformEventKind::MouseDragged, 240, 10);
    EXPECT_EQ(grid->GetCellWidth(), 60);
    EXPECT_EQ(controller->scrollPosition().x, 20);  // the two columns before it pushed it 20 further
    // Past the maximum (400) the step is dropped whole; coming back resumes from there.
    Mouse(PlatformEventKind::MouseDragged, 700, 10);
    EXPECT_EQ(grid->GetCellWidth(), 60);
    Mouse(PlatformEventKind::MouseDragged, 705, 10);
    EXPECT_EQ(grid->GetCellWidth(), 65);
    Mouse(PlatformEventKind::MouseUp, 705, 10);
    EXPECT_FALSE(controller->backgroundView()->isDragging());
    EXPECT_TRUE(controller->isMagnetized());
}

TEST_F(TableGrid, LeadingEdgesSizeTheOtherBand) {
    // The column band's leading edge (x = 80) sets the row band's width.
    Mouse(PlatformEventKind::MouseDown, 81, 10);
    Mouse(PlatformEventKind::MouseDragged, 101, 10);
    Mouse(PlatformEventKind::MouseUp, 101, 10);
    EXPECT_EQ(grid->GetHeaderSize(kCPRowHeader), 100);
    // The row band's leading edge (y = 20) sets the column band's height.
    Mouse(PlatformEventKind::MouseDown, 40, 21);
    Mouse(PlatformEventKind::MouseDragged, 40, 31);
    Mouse(PlatformEventKind::MouseUp, 40, 31);
    EXPECT_EQ(grid->GetHeaderSize(kCPColumnHeader), 30);
}

TEST_F(TableGrid, TheGridIsTheOnlyTabStopOfItsParts) {
    // The corner, the two bands and the cells take no keys of their own.
    const std::vector<PlatformView*> order = platform->KeyViewOrder();
    ASSERT_EQ(order.size(), 1u);
    EXPECT_EQ(order.front(), controller->backgroundView());
}

TEST_F(TableGrid, TheKeysMoveTheCurrentCellWhicheverBlockTheyComeFrom) {
    CocoaTableViewBackground* background = controller->backgroundView();
    // Home, End and the page keys of the main block, the arrows of the pad: a grid
    // with nothing selected is entered by Home.
    struct Case {
        const char* key;
        short column, row;
    } cases[] = {{"Home", 1, 1}, {"Down", 1, 2}, {"Right", 2, 2}, {"End", 10, 20}, {"PageUp", 10, 15}, {"Home", 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const PlatformKeyName* name = PlatformFindKeyName(c.key);
        ASSERT_NE(name, nullptr);
        EXPECT_TRUE(background->KeyDown(Key(platform->Id(), name->ch, name->code)));
        CPTableSelectionItem item;
        ASSERT_TRUE(grid->GetSelection()->GetNthItem(1, item));
        EXPECT_EQ(item.column, c.column);
        EXPECT_EQ(item.row, c.row);
    }
}

TEST_F(TableGrid, ScreenReadersHearTheGridsNameAndItsCurrentCell) {
    CocoaTableViewBackground* background = controller->backgroundView();
    // The name: the kind's own, else the window's title, else the generic one.
    EXPECT_EQ(background->AccessibleInfo().role, PlatformAccessibleRole::Table);
    EXPECT_EQ(background->AccessibleInfo().name, "Grille");
    platform->SetTitle("Ventes 2024");
    EXPECT_EQ(background->AccessibleInfo().name, "Ventes 2024");
    grid->name = "Suivi croisé";
    EXPECT_EQ(background->AccessibleInfo().name, "Suivi croisé");

    // The current cell: row and column titles, then its value as the grid shows it.
    grid->table.values[{3, 2, 1}] = 1234.5;
    EXPECT_EQ(background->AccessibleInfo().value, "");
    grid->GetSelection()->SelectCell(3, 2, 0);
    const std::string shown = PlatformMacRomanToUTF8(grid->SelectionToText(1, false));
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(background->AccessibleInfo().value, "R2, C3, " + shown);
    grid->GetSelection()->MoveSelection(1, 0, 0);
    EXPECT_EQ(background->AccessibleInfo().value.rfind("R2, C4", 0), 0u) << background->AccessibleInfo().value;
    grid->GetSelection()->SelectRow(5, 0);
    EXPECT_EQ(background->AccessibleInfo().value, "R5");
    grid->GetSelection()->SelectColumn(7, 0);
    EXPECT_EQ(background->AccessibleInfo().value, "C7");

    // Rows are the grid's items, each read with its title first.
    ASSERT_EQ(background->AccessibleItemCount(), 20);
    const PlatformAccessibleInfo row = background->AccessibleItem(1);
    EXPECT_EQ(row.role, PlatformAccessibleRole::TableRow);
    EXPECT_EQ(row.name.rfind("R2", 0), 0u);
    EXPECT_NE(row.name.find(shown), std::string::npos) << row.name;
    grid->GetSelection()->SelectRow(2, 0);
    EXPECT_TRUE(background->AccessibleItem(1).selected);
    EXPECT_FALSE(background->AccessibleItem(2).selected);
    EXPECT_EQ(background->AccessibleItem(20).name, "");
}

}  // namespace
