// A budget grid of three posts over four months whose selected rows open the chart
// window, as a module's table does. The "Tableau" menu of the menu bar holds the
// grid's chart command (902, command-G) and the preview (930); the chart puts its own
// menu, "Graphique", in the bar while it is in front. A status view in the grid's
// window tells what the last chart opened shows.
#include "Scenes.h"
#include "core/CPString.h"

#include "cocoa/CocoaTableViewController.h"
#include "mainwindow/VUVGraph.h"
#include "platform/kit/PlatformMenu.h"
#include "records/VUVCompteDisplaySets.h"
#include "tests/support/MemoryResourceStorage.h"
#include "tests/support/TestStrings.h"
#include "tests/ui/TableSupport.h"
#include "ui/CPMenuBar.h"
#include "ui/CPPrintPreview.h"
#include "ui/CPUiHooks.h"
#include "ui/CPWindow.h"

#include <memory>
#include <string>

namespace {

std::string Text(const unsigned char* p) {
    return CPPascalToUTF8(p);
}

class NamedHeader : public CPTableHeader {
public:
    NamedHeader(CPTable& table, bool first, std::vector<const char*> names)
        : CPTableHeader(table, first), fNames(std::move(names)) {}
    short GetNbOfDataHeaders() override { return short(fNames.size()); }
    void GetHeaderName(short p, unsigned char* text, unsigned char* style, RGBColor* colour) override {
        if (p >= 1 && p <= GetNbOfDataHeaders()) {
            const std::string n = fNames[size_t(p - 1)];
            text[0] = uint8_t(n.size());
            std::copy(n.begin(), n.end(), text + 1);
            return;
        }
        CPTableHeader::GetHeaderName(p, text, style, colour);
    }
    using CPTableHeader::GetHeaderName;

private:
    std::vector<const char*> fNames;
};

// Each post's cells in the post's colour, as category tables colour theirs (read
// without a buffer, which keeps values only).
class PostsTable : public MapTable {
public:
    PostsTable() : MapTable(nullptr) {}
    double EvaluateNumData(short c, short r, short line, RGBColor* colour, unsigned char* style,
                           CPHJustif* justif) override {
        static constexpr RGBColor kColours[] = {{0x2000, 0x6000, 0xE000}, {0xE000, 0x7000, 0x2000},
                                                {0x2000, 0xA000, 0x4000}};
        if (colour && c >= 1 && c <= 3) *colour = kColours[c - 1];
        return MapTable::EvaluateNumData(c, r, line, colour, style, justif);
    }
};

struct ChartWindowScene;

// The chart tells the scene when it goes.
class SceneGraph : public VUVGraph {
public:
    SceneGraph(ChartWindowScene& scene, CPPlateformWindowOwnerSupervisor& supervisor, CPTableView& view,
               CPTableHeaderKind kind, CPGraphicType type, const unsigned char* title, VUVWindowPosSet& positions);
    ~SceneGraph() override;

private:
    ChartWindowScene& fScene;
};

class SceneMaker : public VUVGraphMaker {
public:
    explicit SceneMaker(ChartWindowScene& scene);

protected:
    VUVGraph* NewGraph(CPPlateformWindowOwnerSupervisor& supervisor, CPGraphTableView& view, CPTableHeaderKind kind,
                       CPGraphicType type, const unsigned char* name, VUVWindowPosSet& positions) override;

private:
    ChartWindowScene& fScene;
};

// The grid's window passes the menu's commands to the grid.
class GridOwner : public CPWindowOwner {
public:
    GridOwner(CPPlateformWindowOwnerSupervisor& supervisor, CPTableView*& grid)
        : CPWindowOwner(supervisor), fGrid(grid) {}
    bool GetCommandState(uint32_t command, bool* enabled, bool* checked) override {
        return fGrid && fGrid->GetCommandState(command, enabled, checked);
    }
    bool DoCommand(uint32_t command) override { return fGrid && fGrid->DoCommand(command); }
    // The scene deletes the window and its owner.
    bool CloseAsked() override { return false; }

private:
    CPTableView*& fGrid;
};

class Status : public PlatformView {
public:
    explicit Status(ChartWindowScene& scene) : PlatformView(PlatformMakeRect(0, 0, 1, 1)), fScene(scene) {
        SetIdentifier("status");
        SetHidden(true);
    }
    std::string DumpValue() const override;

private:
    ChartWindowScene& fScene;
};

struct ChartWindowScene : ScriptScene {
    ChartWindowScene() {
        const double values[3][4] = {{650, 650, 650, 700}, {320, 280, 410, 360}, {90, 140, 60, 210}};
        for (short c = 1; c <= 3; ++c)
            for (short r = 1; r <= 4; ++r) table.values[{c, r, 1}] = values[c - 1][r - 1];
        CPWindowPos pos{Rect{60, 40, 240, 460}};
        window = new CPWindow(&owner, kCPDocumentWindow, PStr("Budget").data, kCPWindowClosable, &pos);
        grid = new CPGraphTableView(supervisor, &table, &corner, &posts, &months, window, nullptr, 1, 0, 0, -1, -1,
                                    16 | 2);
        gridPane = grid;
        grid->ITableView();
        CPTableDisplayInfos infos;
        infos.rowHeaderWidth = 100, infos.cellWidth = 80;
        grid->SetDisplayInfos(infos);
        grid->GetTableController()->tableView()->SetIdentifier("grid");
        status = std::make_unique<Status>(*this);
        grid->GetCocoaView()->AddSubview(status.get());
        gUiHooks.graphWindowMaker = &maker;
        // The table's menu, as a module puts its own in the bar.
        CPMenuBar bar;
        const int32_t menu = bar.AddMenu(PStr("Tableau").data, 1200);
        bar.AddMenuItem(menu, PStr("Graphique de la ligne").data, 902, 'G');
        bar.AddMenuItem(menu, PStr("Aper\x8Du avant impression").data, 930, 'P', 0x100 | 0x200);
        PlatformMenuBar::Shared().Install();
        window->Show();
        window->GetCocoaWindow()->MakeFirstResponder(grid->GetTableController()->tableView());
    }
    ~ChartWindowScene() override {
        gUiHooks.graphWindowMaker = nullptr;
        delete chart;  // with its previews and window
        status.reset();
        gridPane = nullptr;
        grid->DetachFromParent();
        delete grid;
        delete window;
    }

    struct NoSupervisor : CPPlateformWindowOwnerSupervisor {} supervisor;
    PostsTable table;
    CPTableTopLeft corner{table};
    NamedHeader posts{table, true, {"Loyer", "Courses", "Loisirs"}};
    NamedHeader months{table, false, {"Janvier", "F\x8Evrier", "Mars", "Avril"}};
    MemoryResourceStorage store{CPMacPowerPCEncoding()};
    VUVWindowPosSet positions{store};
    SceneMaker maker{*this};
    CPTableView* gridPane = nullptr;
    GridOwner owner{supervisor, gridPane};
    CPWindow* window;
    CPGraphTableView* grid;
    std::unique_ptr<Status> status;
    SceneGraph* chart = nullptr;
    int charts = 0;
};

SceneGraph::SceneGraph(ChartWindowScene& scene, CPPlateformWindowOwnerSupervisor& supervisor, CPTableView& view,
                       CPTableHeaderKind kind, CPGraphicType type, const unsigned char* title,
                       VUVWindowPosSet& positions)
    : VUVGraph(supervisor, view, kind, type, title, positions), fScene(scene) {}

SceneGraph::~SceneGraph() {
    if (fScene.chart == this) fScene.chart = nullptr;
}

SceneMaker::SceneMaker(ChartWindowScene& scene) : VUVGraphMaker(&scene.positions), fScene(scene) {}

VUVGraph* SceneMaker::NewGraph(CPPlateformWindowOwnerSupervisor& supervisor, CPGraphTableView& view,
                               CPTableHeaderKind kind, CPGraphicType type, const unsigned char* name,
                               VUVWindowPosSet& positions) {
    // One chart at a time in this scene.
    delete fScene.chart;
    fScene.chart = new SceneGraph(fScene, supervisor, view, kind, type, name, positions);
    ++fScene.charts;
    return fScene.chart;
}

std::string Status::DumpValue() const {
    VUVGraph* g = fScene.chart;
    if (!g) return "charts=" + std::to_string(fScene.charts) + " none";
    std::string series;
    for (short s = 1; s <= g->GetNbOfSeries(); ++s) {
        unsigned char name[256] = {0};
        g->GetSerieName(s, name);
        series += (s > 1 ? "," : "") + Text(name);
        for (short e = 1; e <= g->GetNbOfEntries(); ++e) {
            double v = 0;
            g->GetValue(s, e, &v);
            series += (e == 1 ? ":" : "/") + std::to_string(int(v));
        }
    }
    unsigned char legend[256] = {0};
    g->GetLegendHeader()->GetColumn(1, legend);
    CPMenuBar bar;
    int32_t menu = 0;
    return "charts=" + std::to_string(fScene.charts) + " title=" + Text(g->GetTitle()) +
           " type=" + std::to_string(g->GetGraphView() ? g->GetGraphView()->GetGraphicType() : -1) +
           " series=" + series + " legend=" + Text(legend) +
           " lines=" + std::to_string(g->GetLegendList() ? g->GetLegendList()->GetNbOfLines() : -1) +
           " entry=" + std::to_string(g->GetLegendList() ? g->GetLegendList()->GetCurrentEntry() : -1) +
           " menu=" + std::to_string(bar.GetMenuByID(kVUVGraphMenuID, &menu));
}

SceneRegistration sChartWindow("chartwindow", [] { return std::make_unique<ChartWindowScene>(); });

}  // namespace
