#include "tests/support/HeadlessFixture.h"
#include "tests/ui/TableSupport.h"
#include "ui/CPGraphLegend.h"
#include "ui/CPMenu.h"
#include "ui/CPTableGraph.h"
#include "ui/CPTableSelection.h"
#include "ui/CPTableView.h"
#include "ui/CPWindow.h"
#include "ui/CPWindowOwner.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

std::string Text(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

// A grid whose charts are models over its selection, as the chart windows make them.
class ChartingGrid : public CPGraphTableView {
public:
    using CPGraphTableView::CPGraphTableView;
    void MakeGraph(CPPlateformWindowOwnerSupervisor&, CPTableHeaderKind kind, CPGraphicType type, unsigned char*,
                   bool) override {
        kinds.push_back(kind);
        types.push_back(type);
        graphs.push_back(std::make_unique<CPTableGraph>(*this));
    }
    std::vector<CPTableHeaderKind> kinds;
    std::vector<int> types;
    std::vector<std::unique_ptr<CPTableGraph>> graphs;
};

// Four months (rows) of three posts (columns) and their total; cell (c, r) holds
// c * 100 + r, read through the application's buffer.
class TableGraph : public HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        for (short c = 1; c <= 3; ++c)
            for (short r = 1; r <= 4; ++r) table.values[{c, r, 1}] = c * 100 + r;
        table.UseBuffer(&buffer);
        window = std::make_unique<CPWindow>(nullptr, kCPDocumentWindow, nullptr, 0, nullptr);
        window->GetCocoaWindow()->SetFrame(PlatformMakeRect(0, 0, 400, 300));
        grid = std::make_unique<ChartingGrid>(supervisor, &table, &corner, &columns, &rows, window.get(), nullptr, 1, 0,
                                              0, 400, 300, 0);
        window->GetCocoaWindow()->OrderFront();
        grid->ITableView();
    }
    void TearDown() override {
        grid.reset();
        window.reset();
        HeadlessFixture::TearDown();
    }
    std::vector<double> Serie(CPGraph& graph, short s) {
        std::vector<double> values;
        for (short e = 1; e <= graph.GetNbOfEntries(); ++e) {
            double v = 0;
            graph.GetValue(s, e, &v);
            values.push_back(v);
        }
        return values;
    }

    VUVTableBuffer buffer;
    MapTable table{nullptr};
    CPTableTopLeft corner{table};
    FixedHeader columns{table, true, 3, true, false, "C"};
    FixedHeader rows{table, false, 4, false, false, "R"};
    CPPlateformWindowOwnerSupervisor supervisor;
    std::unique_ptr<CPWindow> window;
    std::unique_ptr<ChartingGrid> grid;
};

TEST_F(TableGraph, SelectedColumnsBecomeSeriesThatFollowTheTable) {
    grid->GetSelection()->SelectColumn(3, 0);
    grid->GetSelection()->SelectColumn(1, 0x100);
    grid->GetSelection()->SelectColumn(4, 0x100);  // the total
    CPTableGraph graph(*grid);
    ASSERT_EQ(graph.GetNbOfSeries(), 3);
    ASSERT_EQ(graph.GetNbOfEntries(), 4);
    unsigned char name[256] = {0};
    EXPECT_EQ(Text(graph.GetSerieName(1, name)), "C3");
    EXPECT_EQ(Text(graph.GetSerieName(2, name)), "C1");
    EXPECT_EQ(Text(graph.GetEntryName(4, name)), "R4");
    EXPECT_EQ(Serie(graph, 1), (std::vector<double>{301, 302, 303, 304}));
    EXPECT_EQ(Serie(graph, 2), (std::vector<double>{101, 102, 103, 104}));
    EXPECT_EQ(Serie(graph, 3), (std::vector<double>{603, 606, 609, 612}));

    // An edit of the table reaches the chart, and a chart view over it redraws, told
    // once for the whole refill (a view told of each value would rebuild its drawing
    // for every one of them).
    CPGraphView view(&graph, window.get(), nullptr, 2, 0, 0, 300, 200, 0);
    struct Counter : CPListener {
        void ListenTo(CPBroadcaster*, uint32_t broadcastClass, uint32_t, void*) override {
            if (broadcastClass == kCPGraphBroadcast) ++told;
        }
        int told = 0;
    } counter;
    graph.AddListener(&counter, true);
    table.values[{1, 2, 1}] = 1000;
    table.CellChanged(CPCell{1, 2});
    EXPECT_EQ(counter.told, 1);
    graph.RemoveListener(&counter);
    EXPECT_EQ(Serie(graph, 2), (std::vector<double>{101, 1000, 103, 104}));
    EXPECT_EQ(Serie(graph, 3)[1], 302 + 202 + 1000);
    // Later selections leave the chart as it was made.
    grid->GetSelection()->SelectRow(1, 0);
    table.CellsChanged();
    EXPECT_EQ(graph.GetNbOfSeries(), 3);
}

TEST_F(TableGraph, RowsOfAGridOfTwoLinesGiveTwoSeriesEach) {
    grid->SetNbOfLines(2);
    for (short c = 1; c <= 3; ++c)
        for (short r = 1; r <= 4; ++r) table.values[{c, r, 2}] = -(c * 100 + r);
    table.CellsChanged();
    grid->GetSelection()->SelectRow(2, 0);
    CPTableGraph graph(*grid);
    ASSERT_EQ(graph.GetNbOfSeries(), 2);
    EXPECT_EQ(graph.GetNbOfEntries(), 3);
    EXPECT_EQ(Serie(graph, 1), (std::vector<double>{102, 202, 302}));
    EXPECT_EQ(Serie(graph, 2), (std::vector<double>{-102, -202, -302}));
    // No selection: no series.
    grid->GetSelection()->ClearSelection();
    CPTableGraph none(*grid);
    EXPECT_EQ(none.GetNbOfSeries(), 0);
}

TEST_F(TableGraph, ChartCommandsOfTheGridFollowTheSelection) {
    bool enabled = true, checked = true;
    EXPECT_TRUE(grid->GetCommandState(911, &enabled, &checked));
    EXPECT_FALSE(enabled);
    grid->GetSelection()->SelectColumn(2, 0);
    grid->GetCommandState(911, &enabled, &checked);
    EXPECT_TRUE(enabled);
    EXPECT_FALSE(checked);
    EXPECT_TRUE(grid->DoCommand(911));
    ASSERT_EQ(grid->graphs.size(), 1u);
    EXPECT_EQ(grid->kinds[0], kCPColumnHeader);
    EXPECT_EQ(grid->types[0], 1);
    grid->GetCommandState(911, &enabled, &checked);
    EXPECT_TRUE(checked);
    EXPECT_EQ(Serie(*grid->graphs[0], 1), (std::vector<double>{201, 202, 203, 204}));
    // Rows not allowed: the command is off for a row selection.
    grid->AllowRowGraphs(false);
    grid->GetSelection()->SelectRow(1, 0);
    grid->GetCommandState(913, &enabled, &checked);
    EXPECT_FALSE(enabled);
    // The header menu ends with the chart item, after a separator.
    CPMenu menu(false);
    const short count = grid->AddMenuItems(grid->GetHeaderView(kCPColumnHeader), 2, menu);
    EXPECT_EQ(count, menu.GetNbOfItems());
    grid->GetSelection()->SelectColumn(3, 0);
    grid->HandleMenuItem(grid->GetHeaderView(kCPColumnHeader), 3, true, menu, menu.GetMenuID(), count);
    ASSERT_EQ(grid->graphs.size(), 2u);
    EXPECT_EQ(Serie(*grid->graphs[1], 1), (std::vector<double>{301, 302, 303, 304}));
}

}  // namespace
