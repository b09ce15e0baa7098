#include "tests/support/HeadlessFixture.h"
#include "ui/CPGraphView.h"
#include "ui/CPWindow.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

struct Heard : CPListener {
    std::vector<std::pair<uint32_t, int>> messages;  // code, first datum
    void ListenTo(CPBroadcaster*, uint32_t cls, uint32_t code, void* data) override {
        if (cls != kCPGraphViewBroadcast)
            return;
        messages.push_back({code, code == kCPGraphViewItemShown ? *static_cast<int16_t*>(data)
                                                                : *static_cast<uint8_t*>(data)});
    }
};

class OpeningGraph : public CPGraph {
public:
    using CPGraph::CPGraph;
    void OpenGraphItem(short serie, short entry) override { opened.push_back({serie, entry}); }
    std::vector<std::pair<short, short>> opened;
};

struct ChartViews : HeadlessFixture {};

TEST_F(ChartViews, CommandsSetTheViewAndTellItsListeners) {
    CPWindow window(nullptr, kCPDocumentWindow, nullptr, 0, nullptr);
    CPGraph graph(1);
    CPGraphView view(&graph, &window, nullptr, 1, 0, 0, 400, 300, 0);
    Heard heard;
    view.AddListener(&heard, true);
    EXPECT_TRUE(view.DoCommand(915));
    EXPECT_EQ(view.GetColorMode(), 0);  // pies colour by entry
    EXPECT_TRUE(view.DoCommand(912));
    EXPECT_EQ(view.GetColorMode(), 1);
    EXPECT_TRUE(view.DoCommand(923));
    struct Case {
        uint32_t command;
        bool enabled, checked;
    } cases[] = {{910, true, false}, {912, true, true},  {920, true, true},  {921, true, true},
                 {922, true, false}, {923, true, true},  {924, true, true},  {925, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        bool enabled = !c.enabled, checked = !c.checked;
        EXPECT_TRUE(view.GetCommandState(c.command, &enabled, &checked));
        EXPECT_EQ(enabled, c.enabled);
        EXPECT_EQ(checked, c.checked);
    }
    view.DoCommand(924);
    bool enabled = true, checked = true;
    view.GetCommandState(925, &enabled, &checked);
    EXPECT_FALSE(enabled);
    EXPECT_FALSE(view.DoCommand(926));
    EXPECT_FALSE(view.GetCommandState(909, &enabled, &checked));
    EXPECT_EQ(heard.messages, (std::vector<std::pair<uint32_t, int>>{{1, 5}, {1, 2}, {2, 0}}));
    view.RemoveListener(&heard);
}

TEST_F(ChartViews, PieClicksFindTheirSectorAndNothingBeyondTheDisc) {
    CPWindow window(nullptr, kCPDocumentWindow, nullptr, 0, nullptr);
    OpeningGraph graph(1);
    for (short e = 1; e <= 4; ++e) graph.SetValue(1, e, 25);  // quarters from the top, clockwise
    CPGraphView view(&graph, &window, nullptr, 1, 0, 0, 400, 400, 0);
    view.SetGraphicType(5);
    // One pie: the square of 400, less its 35-point title band, relief and margin: the
    // centre is (200, 217), the radius 162. Points are (v, h).
    struct Case {
        Point where;
        short entry;
    } cases[] = {{{150, 260}, 1}, {{280, 260}, 2}, {{280, 140}, 3}, {{150, 140}, 4}, {{10, 395}, 0}};
    for (const Case& c : cases) {
        short s = 0, e = 0;
        EXPECT_EQ(view.FindGraphItem(c.where, &s, &e), c.entry != 0) << c.where.h << "," << c.where.v;
        EXPECT_EQ(e, c.entry);
    }
    // A double click shows and opens the item.
    EXPECT_TRUE(view.ClickInside(nullptr, Point{280, 260}, 0, 2, 0));
    EXPECT_EQ(view.GetShownEntry(), 2);
    EXPECT_EQ(graph.opened, (std::vector<std::pair<short, short>>{{1, 2}}));
    EXPECT_FALSE(view.ClickInside(nullptr, Point{10, 395}, 0, 1, 0));
}

}  // namespace

TEST_F(ChartViews, AScreenReaderReadsTheSeriesThenTheItemShown) {
    CPWindow window(nullptr, kCPDocumentWindow, nullptr, 0, nullptr);
    CPGraph graph(2);
    graph.SetSerieName(1, reinterpret_cast<const unsigned char*>("\x08" "D\x8epenses"), RGBColor{});
    graph.SetSerieName(2, reinterpret_cast<const unsigned char*>("\x08" "Recettes"), RGBColor{});
    graph.SetEntryName(1, reinterpret_cast<const unsigned char*>("\x07" "Janvier"));
    graph.SetValue(1, 1, 120);
    graph.SetValue(2, 1, 300);
    CPGraphView view(&graph, &window, nullptr, 1, 0, 0, 400, 300, 0);
    const auto read = [&view] {
        PlatformAccessibleInfo info;
        view.DescribeAccessibility(info);
        EXPECT_EQ(info.role, PlatformAccessibleRole::Group);
        EXPECT_EQ(info.name, "Graphique");
        return info.value;
    };
    EXPECT_EQ(read(), "Dépenses, Recettes");
    view.ShowGraphItem(2, 1);
    EXPECT_EQ(read(), "Recettes, Janvier : 300");
    view.UnShowGraphItem();
    EXPECT_EQ(read(), "Dépenses, Recettes");
}
