// Sliding panels: the animated move between panels, the wheel, the gap strip and the
// totals' cells, drawn on the headless window server.
#include "mainwindow/VUVSlidingPanels.h"

#include "platform/testkit/PlatformImageCompare.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/TestStrings.h"
#include "ui/CPWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>
#include <vector>

namespace {

// Three panels of two to four totals each; each move is recorded step by step.
class TotalsPanels : public VUVSlidingPanels {
public:
    using VUVSlidingPanels::VUVSlidingPanels;
    short GetNbOfPanels() override { return 3; }
    short GetCurrentPanel() override { return current; }
    void SetCurrentPanel(short panel) override {
        current = panel;
        GoToPanel(panel, 30);
    }
    void DrawPanel(CPGraphicEnv* env, short panel, Rect& frame) override {
        drawn.push_back(panel);
        const short cells = short(panel + 1);
        for (short k = 1; k <= cells; ++k) {
            DrawTotalRectangle(env, frame, k, cells);
            Rect cell;
            GetNthRect(frame, k, cells, &cell);
            const std::string label = "Total " + std::to_string(panel) + "." + std::to_string(k);
            env->ClearDrawingMode();
            env->MoveTo(short(cell.left + 8), short(cell.bottom - 10));
            env->DrawString(Pascal(label).b);
        }
    }
    void UpdatePanelCursor(short, Rect&, Point&, Rect*) override {}
    void ClickInPanel(Point&, short panel, Rect&, Point where, short, short, short) override {
        clicks.push_back({panel, where.h});
    }
    bool GetPanelHelp(Point&, short, Rect&, Point&, unsigned char*, Rect*) override { return false; }
    void ScrolledBy(long dh, long, bool) override { steps.push_back(dh); }
    long Position() {
        long h = 0;
        GetScrollPosition(&h, nullptr);
        return h;
    }

    short current = 1;
    std::vector<long> steps;
    std::vector<short> drawn;
    std::vector<std::pair<short, short>> clicks;
};

class SlidingPanels : public HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        window = new CPWindow(nullptr, kCPDocumentWindow, Pascal("Totaux").b, 0, nullptr);
        window->SetPosition(Rect{100, 100, 160, 608});
        panels = new TotalsPanels(window, nullptr, 1, 0, 0, 508, 60, 0);
        panels->AdjustPanel();
    }
    void TearDown() override {
        panels->DetachFromParent();
        delete panels;
        window->Kill();
        HeadlessFixture::TearDown();
    }
    CPWindow* window = nullptr;
    TotalsPanels* panels = nullptr;
};

TEST_F(SlidingPanels, MovesSpeedUpCruiseAndSlowDownToTheExactPanel) {
    const long step = 500; // the width less the gap
    EXPECT_EQ(panels->Position(), 0);
    panels->GoToPanel(1, 30);
    EXPECT_TRUE(panels->steps.empty()) << "to the current panel: no scroll";

    panels->GoToPanel(3, 30);
    EXPECT_EQ(panels->Position(), 2 * step);
    const std::vector<long> right = panels->steps;
    ASSERT_GT(right.size(), 3u);
    EXPECT_EQ(std::accumulate(right.begin(), right.end(), 0L), 2 * step);
    EXPECT_EQ(right.front(), 10) << "starts at a third of the speed";
    EXPECT_EQ(std::count(right.begin(), right.end(), 30L) > 0, true) << "cruises at the speed";
    EXPECT_EQ(right.back(), 1) << "ends slowly";

    panels->steps.clear();
    panels->GoToPanel(1, 30);
    EXPECT_EQ(panels->Position(), 0);
    ASSERT_EQ(panels->steps.size(), right.size()) << "the same move to the left";
    for (size_t k = 0; k < right.size(); ++k)
        EXPECT_EQ(panels->steps[k], -right[k]);

    // Speeds are kept between 10 and 50.
    struct Case {
        unsigned short speed, same;
    };
    for (const Case& c : {Case{5, 10}, Case{80, 50}}) {
        SCOPED_TRACE(c.speed);
        panels->steps.clear();
        panels->GoToPanel(2, c.speed);
        const std::vector<long> asked = panels->steps;
        panels->GoToPanel(1, c.speed);
        panels->steps.clear();
        panels->GoToPanel(2, c.same);
        EXPECT_EQ(asked, panels->steps);
        panels->GoToPanel(1, c.same);
    }
}

TEST_F(SlidingPanels, WheelAndClicksStayWithinThePanels) {
    struct Case {
        short from;
        long delta;
        short to;
    };
    const Case cases[] = {{1, -1, 2}, {2, -5, 3}, {3, 1, 2}, {2, 9, 1}, {1, 1, 1}, {3, -1, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " by " + std::to_string(c.delta));
        panels->current = c.from;
        panels->AdjustPanel();
        panels->MouseWheel(nullptr, Point{}, true, c.delta, 0);
        EXPECT_EQ(panels->current, c.to);
        EXPECT_EQ(panels->Position(), 500 * (c.to - 1));
    }
    // A click in a panel reaches it in the panel's own coordinates; one in the gap
    // strip released at once snaps back to the same panel.
    panels->current = 2;
    panels->AdjustPanel();
    panels->ClickInside(nullptr, Point{30, 620}, 0, 0, 0);
    ASSERT_EQ(panels->clicks.size(), 1u);
    EXPECT_EQ(panels->clicks[0], (std::pair<short, short>{2, 120}));
    panels->ClickInside(nullptr, Point{30, 503}, 0, 0, 0);
    EXPECT_EQ(panels->clicks.size(), 1u) << "the gap belongs to the strip";
    EXPECT_EQ(panels->current, 2);
}

TEST_F(SlidingPanels, TotalCellsShareThePanel) {
    const Rect panel{6, 8, 54, 500};
    Rect cell;
    VUVSlidingPanels::GetNthRect(panel, 1, 3, &cell);
    EXPECT_EQ(cell, (Rect{6, 8, 54, 165})); // (492 + 10 - 30) / 3 = 157 wide
    VUVSlidingPanels::GetNthRect(panel, 3, 3, &cell);
    EXPECT_EQ(cell, (Rect{6, 342, 54, 499}));

    panels->current = 2;
    panels->AdjustPanel();
    PlatformWindow* w = window->GetCocoaWindow();
    w->Display();
    std::string message;
    EXPECT_TRUE(PlatformCheckGolden(w->Backing(),
                                    std::string(KAMBRIO_SOURCE_DIR) + "/tests/goldens/mainwindow/sliding-panels.png",
                                    std::string(KAMBRIO_BINARY_DIR) + "/golden-output/mainwindow/sliding-panels-", {},
                                    message))
        << message;
}

TEST_F(SlidingPanels, ADraggedPanelCarriesItsTextAndItsFrame) {
    // No text, no flavour: the drag offers nothing it was not given.
    PlatformDrag empty;
    panels->FillDragData(&empty, 1);
    EXPECT_EQ(empty.FindFlavor(1, CPFourCC("TEXT")), nullptr);

    panels->SetDragText(Pascal("Solde r\x8E" "el : 1 250,00").b);
    PlatformDrag drag;
    panels->FillDragData(&drag, 1);
    const PlatformDrag::Flavor* text = drag.FindFlavor(1, CPFourCC("TEXT"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->data, "Solde r\x8E" "el : 1 250,00");
    EXPECT_FALSE(text->senderOnly);

    CPDragRegion region;
    panels->DrawDragItem(&drag, Rect{6, 8, 54, 500}, 1, region, nullptr);
    EXPECT_EQ(region, (CPDragRegion{Rect{6, 8, 54, 500}}));
}

} // namespace
