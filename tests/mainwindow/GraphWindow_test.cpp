// The chart window over a grid's selection: its panes in a window of its own or in a
// pane it is given, the legend keeping its width, the group's chart settings, menu 133,
// one printed page with the standard bands, and a grid's chart command opening it.
#include "mainwindow/VUVGraph.h"
#include "core/CPString.h"

#include "core/CPDates.h"
#include "mainwindow/VUVWindow.h"
#include "platform/Clock.h"
#include "platform/kit/PlatformControl.h"
#include "platform/UserInteraction.h"
#include "records/VUVCompteDisplaySets.h"
#include "records/VUVModuleDisplayPrefs.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/MemoryResourceStorage.h"
#include "tests/support/MemoryUserPreferences.h"
#include "tests/support/PrintingFixtures.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestStrings.h"
#include "tests/ui/TableSupport.h"
#include "ui/CPMenuBar.h"
#include "ui/CPPrintPreview.h"
#include "ui/CPTableSelection.h"
#include "ui/CPUiHooks.h"
#include "ui/CPWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

std::string Text(const unsigned char* p) {
    return CPPascalToUTF8(p);
}

constexpr uint32_t kClock = 3900000000u;  // 2 August 2027



struct Supervisor : CPPlateformWindowOwnerSupervisor {};

// Keeps the preview it makes, and the charts it builds.
class RecordingGraph : public VUVGraph {
public:
    using VUVGraph::VUVGraph;
    CPPrintPreview* MakePrintPreview(CPPrintable& printable, CPPrintFormat& format) override {
        return preview = VUVGraph::MakePrintPreview(printable, format);
    }
    CPPrintPreview* preview = nullptr;
};

class RecordingMaker : public VUVGraphMaker {
public:
    using VUVGraphMaker::VUVGraphMaker;
    VUVGraph* made = nullptr;

protected:
    VUVGraph* NewGraph(CPPlateformWindowOwnerSupervisor& supervisor, CPGraphTableView& view, CPTableHeaderKind kind,
                       CPGraphicType type, const unsigned char* name, VUVWindowPosSet& positions) override {
        return made = VUVGraphMaker::NewGraph(supervisor, view, kind, type, name, positions);
    }
};

class GraphWindow : public HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        for (short c = 1; c <= 3; ++c)
            for (short r = 1; r <= 4; ++r) table.values[{c, r, 1}] = c * 100 + r;
        table.UseBuffer(&buffer);
        CPWindowPos pos{Rect{40, 40, 340, 440}};
        gridWindow = std::make_unique<CPWindow>(nullptr, kCPDocumentWindow, PStr("Budget").data, 0, &pos);
        grid = std::make_unique<CPGraphTableView>(supervisor, &table, &corner, &columns, &rows, gridWindow.get(),
                                                  nullptr, 1, 0, 0, 400, 300, 0);
        gridWindow->Show();
        grid->ITableView();
        grid->GetSelection()->SelectRow(2, 0);
    }
    void TearDown() override {
        gUiHooks.graphWindowMaker = nullptr;
        grid.reset();
        gridWindow.reset();
        HeadlessFixture::TearDown();
    }
    // A chart of the selected row in a window of its own.
    RecordingGraph* OpenChart() {
        auto* graph = new RecordingGraph(supervisor, *grid, kCPRowHeader, 0, PStr("Graphique de R2").data, positions);
        graph->IGraph(nullptr, nullptr);
        return graph;
    }
    static short Width(CPPane* pane) { return pane ? pane->GetWidth() : short(-1); }

    VUVTableBuffer buffer;
    MapTable table{nullptr};
    CPTableTopLeft corner{table};
    FixedHeader columns{table, true, 3, false, false, "C"};
    FixedHeader rows{table, false, 4, false, false, "R"};
    Supervisor supervisor;
    MemoryResourceStorage store{CPMacPowerPCEncoding()};
    VUVWindowPosSet positions{store};
    std::unique_ptr<CPWindow> gridWindow;
    std::unique_ptr<CPGraphTableView> grid;
};

TEST_F(GraphWindow, OwnWindowHoldsTheChartBesideALegendThatKeepsItsWidth) {
    VUVGraph* graph = OpenChart();
    PlatformWindow* window = PlatformWindowServer::Shared().FindByTitle("Graphique de R2");
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->IsVisible());
    EXPECT_EQ(window->MinSize(), (PlatformFSize{1000, 500}));
    EXPECT_TRUE(graph->HasOwnWindow());
    // The row's values over the three columns.
    ASSERT_EQ(graph->GetNbOfSeries(), 1);
    ASSERT_EQ(graph->GetNbOfEntries(), 3);
    double v = 0;
    graph->GetValue(1, 3, &v);
    EXPECT_EQ(v, 302);

    ASSERT_NE(graph->GetGraphView(), nullptr);
    ASSERT_NE(graph->GetLegendList(), nullptr);
    ASSERT_NE(graph->GetLegendDisplay(), nullptr);
    const short total = graph->GetSplitView()->GetWidth();
    EXPECT_EQ(Width(graph->GetGraphView()), total - 220);
    EXPECT_EQ(Width(graph->GetLegendContainer()), 219);
    EXPECT_EQ(Width(graph->GetLegendList()), 219);
    EXPECT_EQ(Width(graph->GetLegendDisplay()), 16);

    // 100 pixels wider: all of them go to the chart.
    const PlatformFRect frame = window->Frame();
    window->SetFrame(PlatformMakeRect(frame.origin.x, frame.origin.y, frame.size.width + 100, frame.size.height));
    EXPECT_EQ(graph->GetSplitView()->GetWidth(), total + 100);
    EXPECT_EQ(Width(graph->GetGraphView()), total - 120);
    EXPECT_EQ(Width(graph->GetLegendContainer()), 219);

    // Closing the window deletes the chart, and its position is kept under id 1004.
    graph->DoCommand(kCPCloseCommand);
    EXPECT_EQ(PlatformWindowServer::Shared().FindByTitle("Graphique de R2"), nullptr);
    EXPECT_TRUE(positions.ResourceExists(kVUVChartWindowID));
}

TEST_F(GraphWindow, BuiltInAGivenWindowNeverMovesRenamesOrKillsIt) {
    CPWindowPos pos{Rect{100, 100, 700, 1300}};
    auto host = std::make_unique<CPWindow>(nullptr, kCPDocumentWindow, PStr("Fen\x90tre principale").data, 0, &pos);
    CPContainerView area(host.get(), nullptr, 7, 0, 0, 1200, 600, 48);
    const PlatformFRect before = host->GetCocoaWindow()->Frame();
    auto* graph = new VUVGraph(supervisor, *grid, kCPRowHeader, 0, PStr("Graphique de R2").data, positions);
    graph->IGraph(host.get(), &area);
    EXPECT_FALSE(graph->HasOwnWindow());
    EXPECT_EQ(graph->GetWindow(), nullptr);
    EXPECT_EQ(host->GetCocoaWindow()->Title(), "Fenêtre principale");
    EXPECT_EQ(host->GetCocoaWindow()->Frame(), before);
    EXPECT_EQ(Width(graph->GetGraphView()), 1200 - 220);
    EXPECT_EQ(Width(graph->GetLegendContainer()), 219);
    EXPECT_EQ(host->GetCocoaWindow()->ToolbarView(), nullptr);
    delete graph;
    EXPECT_EQ(area.CountSubPanes(), 0);
    EXPECT_FALSE(positions.ResourceExists(kVUVChartWindowID));
}

// The group's one record of chart settings: read when a chart is built, written when it
// goes; without a group the defaults, and nothing written.
TEST_F(GraphWindow, ChartSettingsComeFromTheGroupAndGoBackToIt) {
    {
        VUVGraph* graph = OpenChart();
        EXPECT_EQ(graph->GetGraphView()->GetGraphicType(), 4);
        EXPECT_TRUE(graph->ValuesListVisible());
        EXPECT_TRUE(graph->GetGraphView()->ItemValueVisible());
        EXPECT_FALSE(graph->GetGraphView()->ValueAsPerCent());
        graph->DoCommand(915);
        delete graph;
    }
    MemoryUserPreferences group;
    VUVGraphViewPrefs stored;
    group.GetPrefs(&stored);
    EXPECT_EQ(stored.type, 4) << "nothing was written without a group";
    stored.type = 5;
    stored.showValues = 0;
    stored.showValue = 0;
    group.SetPrefs(stored);

    VUVGraph* graph = OpenChart();
    EXPECT_EQ(graph->GetGraphView()->GetGraphicType(), 5);
    EXPECT_FALSE(graph->GetGraphView()->ItemValueVisible()) << "the saved flag outlives the renderer's reload";
    // The values list hidden: the legend side folds away and the chart takes its width.
    EXPECT_FALSE(graph->ValuesListVisible());
    EXPECT_TRUE(graph->GetSplitView()->IsSubViewCollapsed(2));
    EXPECT_EQ(Width(graph->GetGraphView()), graph->GetSplitView()->GetWidth());
    graph->ShowValuesList(true);
    EXPECT_FALSE(graph->GetSplitView()->IsSubViewCollapsed(2));
    EXPECT_EQ(Width(graph->GetGraphView()), graph->GetSplitView()->GetWidth() - 220);

    // A new kind is a new renderer, which shows its values again; shares asked for too.
    graph->DoCommand(911);
    graph->DoCommand(925);
    delete graph;
    VUVGraphViewPrefs saved;
    group.GetPrefs(&saved);
    EXPECT_EQ(saved.type, 1);
    EXPECT_EQ(saved.showValues, 1);
    EXPECT_EQ(saved.showValue, 1);
    EXPECT_EQ(saved.showPerCent, 1);
    EXPECT_EQ(saved.color, 1);
}

TEST_F(GraphWindow, CommandsGoToTheChartViewThenToTheWindow) {
    VUVGraph* graph = OpenChart();
    struct Case {
        uint32_t command;
        bool enabled, checked;
    } cases[] = {{100, false, false}, {914, true, true}, {915, true, false}, {924, true, true},
                 {9, true, false},    {930, true, false}, {4, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        bool enabled = !c.enabled, checked = !c.checked;
        EXPECT_TRUE(graph->GetCommandState(c.command, &enabled, &checked));
        EXPECT_EQ(enabled, c.enabled);
        EXPECT_EQ(checked, c.checked);
    }
    bool enabled = false, checked = false;
    EXPECT_FALSE(graph->GetCommandState(1234, &enabled, &checked));

    // The toolbar's kinds: one radio button per kind for screen readers, the bars
    // chosen; pressing the pie switches the chart, and a kind chosen by command moves
    // the selection.
    CPWindow* window = graph->GetWindow();
    ASSERT_NE(window, nullptr);
    PlatformSegmentedControl* kinds = window->GetToolbarSegmentedControl(1);
    ASSERT_NE(kinds, nullptr);
    ASSERT_EQ(kinds->AccessibleItemCount(), 6);
    const char* names[] = {"Courbes", "Aires", "Points reliés", "Points", "Barres", "Secteurs"};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const PlatformAccessibleInfo item = kinds->AccessibleItem(i);
        EXPECT_EQ(item.role, PlatformAccessibleRole::RadioButton);
        EXPECT_EQ(item.name, names[i]);
        EXPECT_EQ(item.checked, i == 4);
    }
    EXPECT_EQ(kinds->AccessibleInfo().value, "Barres");
    EXPECT_TRUE(kinds->AccessibleItemAction(5, "press"));
    EXPECT_EQ(graph->GetGraphView()->GetGraphicType(), 5);
    graph->DoCommand(910);
    EXPECT_EQ(kinds->SelectedSegment(), 0);

    // Menu 133 goes in before menu 3 while the chart is in front, and out after.
    CPMenuBar bar;
    int32_t menu = 0;
    graph->InstallMenus();
    ASSERT_TRUE(bar.GetMenuByID(133, &menu));
    EXPECT_EQ(menu, graph->GetMenu());
    int32_t third = 0;
    ASSERT_TRUE(bar.GetNthMenu(3, &third));
    EXPECT_EQ(bar.GetMenuID(third), 133);
    short item = 0;
    EXPECT_TRUE(bar.FindMenuItem(menu, 915, &item));
    graph->CleanUpMenus();
    EXPECT_FALSE(bar.GetMenuByID(133, &menu));
    graph->DoCommand(kCPCloseCommand);
}

TEST_F(GraphWindow, PrintsOnePageWithTheStandardBandsThroughItsPreview) {
    PlatformSetTestClock(kClock);
    RecordingGraph* graph = OpenChart();
    short across = 0, down = 0;
    graph->Paginate(Rect{0, 0, 2000, 2000}, &across, &down, nullptr);
    EXPECT_EQ(across * down, 1);
    graph->DoCommand(kCPPrintPreviewCommand);
    ASSERT_NE(PlatformWindowServer::Shared().FindByTitle("Aperçu de Graphique de R2"), nullptr);
    CPPrintPreview* preview = graph->preview;
    ASSERT_NE(preview, nullptr);
    TempFolder folder;
    folder.Write("graphique.pdf", std::string(preview->PdfData().begin(), preview->PdfData().end()));
    const std::string pdf = folder.Path("graphique.pdf");
    EXPECT_EQ(PdfPageCount(pdf), 1);
    Str255 date = {};
    const std::string text = PdfText(pdf, 1);
    EXPECT_NE(text.find("Graphique de R2 — imprimé le " + Text(CPDateToShortString(kClock, date))), std::string::npos)
        << text;
    EXPECT_NE(text.find("Page 1 sur 1"), std::string::npos) << text;
    // The preview goes with the chart; the chart's window, in front again a moment, does
    // not bring the chart's menu back into the bar.
    graph->DoCommand(kCPCloseCommand);
    EXPECT_EQ(PlatformWindowServer::Shared().FindByTitle("Aperçu de Graphique de R2"), nullptr);
    int32_t menu = 0;
    EXPECT_FALSE(CPMenuBar().GetMenuByID(kVUVGraphMenuID, &menu));
    PlatformSetTestClock(std::nullopt);
}

// A grid's chart command opens the chart window through the maker the application
// installs; the chart is named after the grid's window and the row.
TEST_F(GraphWindow, AGridOpensItsChartWindowThroughTheInstalledMaker) {
    EXPECT_TRUE(grid->DoCommand(902));
    EXPECT_EQ(PlatformWindowServer::Shared().Windows().size(), 1u) << "no maker, no chart";
    RecordingMaker maker(&positions);
    gUiHooks.graphWindowMaker = &maker;
    struct Case {
        CPTableHeaderKind kind;
        short index;
        const char* name;
    } cases[] = {{kCPRowHeader, 2, "Graphique de R2 (Budget)"},
                 {kCPColumnHeader, 3, "Graphique de C3 (Budget)"},
                 {kCPColumnHeader, 9, "Graphique de  (Budget)"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        unsigned char name[256] = {0};
        EXPECT_EQ(Text(grid->GetGraphName(c.kind, c.index, name)), c.name);
    }
    EXPECT_TRUE(grid->DoCommand(902));
    ASSERT_NE(PlatformWindowServer::Shared().FindByTitle("Graphique de R2 (Budget)"), nullptr);
    VUVGraph* graph = maker.made;
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(graph->GetNbOfSeries(), 1);
    // The chart follows the table.
    table.values[{1, 2, 1}] = 999;
    table.CellChanged(CPCell{1, 2});
    double v = 0;
    graph->GetValue(1, 1, &v);
    EXPECT_EQ(v, 999);
    graph->DoCommand(kCPCloseCommand);
}

}  // namespace
