#include "cocoa/CocoaGraphView.h"
#include "graphics/camembert.h"
#include "graphics/graphicChartsView.h"
#include "graphics/graphicClassicalView.h"
#include "tests/support/HeadlessFixture.h"
#include "ui/CPGraphLegend.h"
#include "ui/CPWindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<unsigned char> Pascal(const std::string& s) {
    std::vector<unsigned char> p(s.size() + 1);
    p[0] = uint8_t(s.size());
    std::copy(s.begin(), s.end(), p.begin() + 1);
    return p;
}

// A model that remembers which items were opened.
class OpeningGraph : public CPGraph {
public:
    using CPGraph::CPGraph;
    void OpenGraphItem(short serie, short entry) override { opened.push_back({serie, entry}); }
    std::vector<std::pair<short, short>> opened;
};

struct ShownItems : CPListener {
    std::vector<std::pair<int16_t, int16_t>> shown;
    std::vector<int> types;
    void ListenTo(CPBroadcaster*, uint32_t cls, uint32_t code, void* data) override {
        if (cls != kCPGraphViewBroadcast)
            return;
        if (code == kCPGraphViewItemShown)
            shown.push_back({static_cast<int16_t*>(data)[0], static_cast<int16_t*>(data)[1]});
        if (code == kCPGraphViewTypeChanged)
            types.push_back(*static_cast<uint8_t*>(data));
    }
};

void Fill(CPGraph& graph, const std::vector<std::vector<double>>& series, const std::vector<std::string>& symbols = {}) {
    graph.ClearEntries();
    graph.SetNbOfSeries(short(series.size()));
    for (short k = 1; k <= short(series.size()); ++k) {
        const auto name = Pascal("Serie " + std::to_string(k));
        graph.SetSerieName(k, name.data(), RGBColor{uint16_t(0x4000 * k), 0x8000, 0xFFFF});
        if (size_t(k) <= symbols.size()) {
            const auto symbol = Pascal(symbols[size_t(k - 1)]);
            graph.SetSerieSymbol(k, symbol.data());
        }
        for (short e = 1; e <= short(series[size_t(k - 1)].size()); ++e)
            graph.SetValue(k, e, series[size_t(k - 1)][size_t(e - 1)]);
    }
    const char* months[] = {"Jan", "Fev", "Mar", "Avr", "Mai"};
    for (short e = 1; e <= graph.GetNbOfEntries() && e <= 5; ++e) {
        const auto name = Pascal(months[e - 1]);
        graph.SetEntryName(e, name.data());
    }
}

struct ChartView : HeadlessFixture {
    graphicLayoutSettings saved = gGraphicLayout;
    void TearDown() override {
        gGraphicLayout = saved;
        HeadlessFixture::TearDown();
    }
};

TEST_F(ChartView, AnswersTheChartCommands) {
    CPWindow window(nullptr, kCPDocumentWindow, nullptr, 0, nullptr);
    OpeningGraph graph(0);
    CocoaGraphView view(&graph, &window, nullptr, 1, 0, 0, 600, 400, 0);
    ShownItems heard;
    view.AddListener(&heard, true);
    Fill(graph, {{10, 20, 30}, {5, -5, 15}});
    const char* renderers[] = {"graphicClassicalView", "graphicClassicalView", "graphicClassicalView",
                               "graphicClassicalView", "graphicChartsView",    "camembert"};
    for (uint32_t command = 910; command <= 915; ++command) {
        SCOPED_TRACE(command);
        EXPECT_TRUE(view.DoCommand(command));
        PlatformView* shown = view.ChartsView() ? static_cast<PlatformView*>(view.ChartsView()) : view.PieView();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->ClassName(), renderers[command - 910]);
        for (uint32_t other = 910; other <= 915; ++other) {
            bool enabled = false, checked = true;
            EXPECT_TRUE(view.GetCommandState(other, &enabled, &checked));
            EXPECT_TRUE(enabled);
            EXPECT_EQ(checked, other == command);
        }
        bool enabled = false, checked = false;
        view.GetCommandState(923, &enabled, &checked);
        EXPECT_EQ(checked, command == 915);
    }
    EXPECT_EQ(heard.types, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    auto* classical = [&] {
        view.DoCommand(911);
        return dynamic_cast<graphicClassicalView*>(view.ChartsView());
    }();
    ASSERT_NE(classical, nullptr);
    EXPECT_EQ(classical->type(), 1);
    EXPECT_FALSE(classical->line());
    view.DoCommand(912);
    EXPECT_EQ(static_cast<graphicClassicalView*>(view.ChartsView())->type(), 6);

    bool enabled = false, checked = false;
    for (uint32_t unknown : {909u, 916u, 919u, 926u}) {
        EXPECT_FALSE(view.GetCommandState(unknown, &enabled, &checked));
        EXPECT_FALSE(view.DoCommand(unknown));
    }
    // Grid, legend, values list and colour mode answer without changing anything.
    view.GetCommandState(920, &enabled, &checked);
    EXPECT_FALSE(checked);
    view.GetCommandState(921, &enabled, &checked);
    EXPECT_TRUE(checked);
    EXPECT_TRUE(view.DoCommand(920) && view.DoCommand(921) && view.DoCommand(922) && view.DoCommand(923));
    EXPECT_FALSE(view.GridVisible());

    // Value labels, then shares only while labels show.
    view.GetCommandState(924, &enabled, &checked);
    EXPECT_TRUE(checked);
    view.GetCommandState(925, &enabled, &checked);
    EXPECT_TRUE(enabled);
    EXPECT_FALSE(checked);
    view.DoCommand(925);
    EXPECT_TRUE(view.ValueAsPerCent());
    view.DoCommand(924);
    EXPECT_FALSE(view.ItemValueVisible());
    view.GetCommandState(925, &enabled, &checked);
    EXPECT_FALSE(enabled);

    // A change of the model makes a new renderer, with its flags as new.
    graph.SetValue(1, 1, 12);
    EXPECT_TRUE(view.ItemValueVisible());
    EXPECT_FALSE(view.ValueAsPerCent());
    view.RemoveListener(&heard);
}

TEST_F(ChartView, LabelsAndSharesFromTheModel) {
    CPWindow window(nullptr, kCPDocumentWindow, nullptr, 0, nullptr);
    CPGraph graph(0);
    CocoaGraphView view(&graph, &window, nullptr, 1, 0, 0, 600, 400, 0);
    Fill(graph, {{1, 2}, {3, 4}, {10, 30}}, {"A", ""});
    view.SetGraphicType(4);
    const auto& elements = view.ChartsView()->elements();
    ASSERT_EQ(elements.size(), 2u);
    EXPECT_EQ(elements[0]->name(1), "Jan (A)");
    EXPECT_EQ(elements[0]->name(2), "Jan");
    EXPECT_EQ(elements[1]->value(3), 30);
    EXPECT_FLOAT_EQ(elements[1]->pourcentage(3), 75);
    EXPECT_FLOAT_EQ(view.ChartsView()->elements()[0]->color(1).a, 0.8f);
    EXPECT_EQ(view.ChartsView()->title3(), "Serie 3");
    EXPECT_EQ(view.ChartsView()->typeOfGraph(), 3);

    // One series: the label is the entry's name alone, whatever its symbol.
    Fill(graph, {{5, 6}}, {"S"});
    EXPECT_EQ(view.ChartsView()->elements()[0]->name(1), "Jan");
}

TEST_F(ChartView, PiePortionsFollowTheirShare) {
    CPWindow window(nullptr, kCPDocumentWindow, nullptr, 0, nullptr);
    CPGraph graph(0);
    CocoaGraphView view(&graph, &window, nullptr, 1, 0, 0, 600, 400, 0);
    view.SetGraphicType(5);
    Fill(graph, {{10, -30, 60}});
    const auto& portions = view.PieView()->elements();
    ASSERT_EQ(portions.size(), 3u);
    const float ends[] = {0.6283185f, 2.5132741f, 6.2831853f};
    const float shares[] = {10, 30, 60};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(portions[i]->tmax(1), ends[i], 1e-5);
        EXPECT_NEAR(portions[i]->pourcentage(1), shares[i], 1e-4);
    }
    EXPECT_EQ(portions[1]->tmin(1), portions[0]->tmax(1));
    // A second series that sums to 0: no portion at all, the titles only.
    Fill(graph, {{10, 20}, {0, 0}});
    EXPECT_TRUE(view.PieView()->elements().empty());
    EXPECT_EQ(view.PieView()->title(), "Serie 1");
}

TEST_F(ChartView, ClickReachesOnlyTheChartThatHoldsIt) {
    CPWindow window(nullptr, kCPDocumentWindow, nullptr, 0, nullptr);
    OpeningGraph graphA(0), graphB(0);
    CocoaGraphView a(&graphA, &window, nullptr, 1, 0, 0, 600, 400, 0);
    CocoaGraphView b(&graphB, &window, nullptr, 2, 0, 0, 600, 400, 0);
    ShownItems heardA, heardB;
    a.AddListener(&heardA, true);
    b.AddListener(&heardB, true);
    Fill(graphA, {{10, 20, 30}, {5, 15, 25}});
    Fill(graphB, {{1, 2, 3}});
    a.SetGraphicType(4);
    b.SetGraphicType(4);
    // Draw both, so the bars have their hit rectangles.
    for (graphicBaseView* v : {a.ChartsView(), b.ChartsView()}) {
        PlatformImage image(600, 400);
        auto context = PlatformCGContext::ForImage(image, false);
        v->Draw(*context, v->Bounds());
    }
    const PlatformFRect bar = a.ChartsView()->elements()[1]->rect(2);
    PlatformEvent click;
    click.kind = PlatformEventKind::MouseDown;
    click.clicks = 2;
    const PlatformFPoint centre{bar.origin.x + bar.size.width / 2, bar.origin.y + bar.size.height / 2};
    click.where = a.ChartsView()->ConvertToWindow(centre);
    a.ChartsView()->MouseDown(click);
    EXPECT_EQ(heardA.shown, (std::vector<std::pair<int16_t, int16_t>>{{2, 2}}));
    EXPECT_TRUE(heardB.shown.empty());
    EXPECT_EQ(graphA.opened, (std::vector<std::pair<short, short>>{{2, 2}}));
    EXPECT_TRUE(graphB.opened.empty());
    EXPECT_EQ(b.ChartsView()->selectedElement(), nullptr);

    // Out-of-range entries show nothing.
    a.ShowGraphItem(1, 9);
    a.ShowGraphItem(1, 0);
    EXPECT_EQ(heardA.shown.size(), 1u);
    a.RemoveListener(&heardA);
    b.RemoveListener(&heardB);
}

// A legend beside the live chart writes each line in its item's colour: the bar's own,
// or in a pie the portion's, its entry's automatic colour.
TEST_F(ChartView, LegendBesideTheLiveChartWritesInTheItemsColours) {
    CPWindowPos pos{Rect{0, 0, 300, 600}};
    CPWindow window(nullptr, kCPDocumentWindow, nullptr, 0, &pos);
    CPGraph graph(1);
    const RGBColor colours[] = {{0x2000, 0x6000, 0xE000}, {0xE000, 0x6000, 0x2000}, {0x2000, 0xA000, 0x4000}};
    for (short e = 1; e <= 3; ++e) {
        const auto name = Pascal("Poste " + std::to_string(e));
        graph.SetEntryName(e, name.data());
        graph.SetValue(1, e, 100.0 * e, colours[e - 1]);
    }
    CocoaGraphView view(&graph, &window, nullptr, 1, 0, 0, 400, 300, 0);
    view.LoadGraph();
    CPGraphLegendHeader header(graph);
    CPGraphLegendListView legend(graph, view, header, &window, nullptr, 2, 400, 0, 200, 300, 0);
    window.Show();
    // How many pixels of a legend line are near the colour.
    auto inkOfLine = [&](short line, const RGBColor& c) {
        PlatformWindow& w = *window.GetCocoaWindow();
        w.Display();
        const PlatformImage& picture = w.Backing();
        const PlatformFPoint origin = legend.GetCocoaView()->ConvertToWindow(PlatformFPoint{0, 0});
        const int top = int(origin.y) + 24 + line * 20;
        int count = 0;
        for (int y = top; y < top + 20 && y < picture.Height(); ++y)
            for (int x = int(origin.x); x < int(origin.x) + 200 && x < picture.Width(); ++x) {
                const uint32_t p = picture.Pixel(x, y);
                const int dr = int((p >> 16) & 0xFF) - (c.red >> 8), dg = int((p >> 8) & 0xFF) - (c.green >> 8),
                          db = int(p & 0xFF) - (c.blue >> 8);
                count += dr * dr + dg * dg + db * db < 40 * 40;
            }
        return count;
    };
    for (short line = 0; line < 3; ++line) {
        SCOPED_TRACE(line);
        EXPECT_GT(inkOfLine(line, colours[line]), 20);
    }
    // A line chosen as the arrow keys choose it shows its item in the chart, once.
    ShownItems heard;
    view.AddListener(&heard, true);
    legend.SelectOneLine(2);
    EXPECT_EQ(heard.shown, (std::vector<std::pair<int16_t, int16_t>>{{1, 3}}));
    view.ShowGraphItem(1, 1);
    EXPECT_EQ(legend.GetCurrentEntry(), 1);
    EXPECT_EQ(heard.shown.size(), 2u);
    view.RemoveListener(&heard);

    view.SetGraphicType(5);
    RGBColor automatic{};
    CPImpGetAutomaticColor(2, &automatic);
    EXPECT_GT(inkOfLine(1, automatic), 20);
    EXPECT_EQ(inkOfLine(1, colours[1]), 0);
}

}  // namespace
