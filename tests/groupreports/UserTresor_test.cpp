// The group's cash position: its scales worked out by hand, days and pixels at both
// zoom ends, the zoom and period commands with their bounds, the arrows, and the
// group's show command opening it.
#include "group/VUVUserModuleWindows.h"
#include "groupreports/VUVInstallGroupReports.h"
#include "groupreports/VUVUserTresor.h"
#include "tests/mainwindow/DetailFilterTestSupport.h"
#include "ui/CPWindow.h"

using namespace detail_filters_test;

namespace {

constexpr uint32_t kOneDay = 86400;

struct Tresor : DetailFilterFixture {
    std::unique_ptr<CPWindow> window;
    std::unique_ptr<VUVUserTresor> module;

    Tresor() {
        CPWindowPos pos{Rect{40, 40, 640, 1240}};
        window = std::make_unique<CPWindow>(nullptr, kCPDocumentWindow, Pascal("Tresor").b, 0, &pos);
    }
    ~Tresor() override { module.reset(); }

    VUVUserTresor& Open() {
        module.reset();
        module = std::make_unique<VUVUserTresor>(*group, true);
        module->IUserTresor(window.get());
        return *module;
    }
};

TEST_F(Tresor, ScalesFollowTheCurvesShown) {
    struct Case {
        bool prevu, engage, pointe;
        double lowest, highest, top, bottom, step;
        uint16_t height, zero;
    };
    // Reconciled 5,000 in March, then 7,000 planned out in May: the final curve falls to
    // -2,000. One pixel is 80 units at the default zoom.
    Add(*euros, MakeOp(5000, kOpPointe, Day(10, 3)));
    Add(*euros, MakeOp(-7000, kOpPrevu, Day(1, 5)));
    const Case cases[] = {
        {true, true, true, -2000, 5000, 6000, -3000, 1000, 112, 75},
        {false, true, true, -100, 5000, 6000, -1000, 1000, 87, 75},
        {false, false, false, -100, 1000, 2000, -1000, 1000, 37, 25},
    };
    VUVUserTresor& t = Open();
    for (const Case& c : cases) {
        t.SetShowStatus(c.prevu, c.engage, c.pointe);
        const TresorDrawingData& d = t.GetDrawingData();
        SCOPED_TRACE(testing::Message() << "curves " << c.prevu << c.engage << c.pointe);
        EXPECT_DOUBLE_EQ(d.lowestValue, c.lowest);
        EXPECT_DOUBLE_EQ(d.highestValue, c.highest);
        EXPECT_DOUBLE_EQ(d.graphTop, c.top);
        EXPECT_DOUBLE_EQ(d.graphBottom, c.bottom);
        EXPECT_DOUBLE_EQ(d.gridStep, c.step);
        EXPECT_EQ(d.height, c.height);
        EXPECT_EQ(d.zeroLine, c.zero);
        EXPECT_EQ(d.width, 364);
    }
}

TEST_F(Tresor, WidthCountsTheDaysFromFirstToLast) {
    // The empty group keeps the starting bounds -100 and 1,000 rounded outwards.
    for (int year : {2026, 2024}) {
        module.reset();
        VUVCompteTresorPrefs prefs;
        prefs.period = {Day(1, 1, year), Day(31, 12, year)};
        group->SetPrefs(prefs);
        VUVUserTresor& t = Open();
        EXPECT_EQ(t.GetDrawingData().width, year == 2024 ? 365 : 364) << year;
        EXPECT_DOUBLE_EQ(t.GetDrawingData().graphBottom, -1000);
        EXPECT_DOUBLE_EQ(t.GetDrawingData().graphTop, 2000);
    }
}

TEST_F(Tresor, PositionsAndDatesAtBothZoomEnds) {
    VUVUserTresor& t = Open();
    const uint32_t first = Day(1, 1);
    struct Case {
        short zoom;
        int32_t position;
        uint32_t date;
    };
    const Case cases[] = {
        {1, 0, first + kOneDay},      {1, 9, first + 10 * kOneDay}, {40, 39, first + kOneDay},
        {40, 79, first + 2 * kOneDay}, {40, 0, first + kOneDay / 40},
    };
    for (const Case& c : cases) {
        while (t.GetPrefs().horizZoom < c.zoom) t.DoElargir();
        while (t.GetPrefs().horizZoom > c.zoom) t.DoRetrecir();
        EXPECT_EQ(t.PositionToDate(c.position), c.date) << c.zoom << " " << c.position;
        if (c.date % kOneDay == 0) {
            EXPECT_EQ(t.DateToPosition(c.date), c.position) << c.zoom;
        }
    }
    // The cursor starts on today; a right-to-left range comes out in order.
    t.DoRetrecir();
    while (t.GetPrefs().horizZoom > 1) t.DoRetrecir();
    t.MoveCursorToDate(Day(15, 6));
    EXPECT_EQ(t.GetCursorDate(), Day(15, 6));
    t.SetRangeEnd(t.DateToPosition(Day(2, 6)));
    uint32_t from = 0, to = 0;
    EXPECT_TRUE(t.GetSelection(&from, &to));
    EXPECT_EQ(from, Day(2, 6));
    EXPECT_EQ(to, Day(15, 6));
    // Dragged beyond the right edge, the range ends on the last pixel.
    t.SetRangeEnd(5000);
    EXPECT_EQ(t.GetRangeEnd(), t.GetDrawingData().width - 1);
    t.MoveCursorToPos(3);
    EXPECT_FALSE(t.GetSelection(&from, &to));
    EXPECT_EQ(to, 0u);
}

TEST_F(Tresor, ZoomBoundsAndTheSixteenBitImage) {
    VUVUserTresor& t = Open();
    t.DoRetrecir();
    EXPECT_EQ(t.GetPrefs().horizZoom, 1);
    for (int i = 0; i < 50; ++i) t.DoElargir();
    EXPECT_EQ(t.GetPrefs().horizZoom, 40);
    EXPECT_EQ(t.GetDrawingData().width, 364 * 40);
    // Down by two to 4, then 4 to 2 and 2 or 3 straight to 1, which stays.
    std::vector<short> reduced;
    for (int i = 0; i < 27; ++i) {
        t.DoReduire();
        reduced.push_back(t.GetPrefs().vertZoom);
    }
    EXPECT_EQ(std::vector<short>(reduced.end() - 6, reduced.end()), (std::vector<short>{6, 4, 2, 1, 1, 1}));
    t.DoAgrandir();
    EXPECT_EQ(t.GetPrefs().vertZoom, 3);
    t.DoReduire();
    EXPECT_EQ(t.GetPrefs().vertZoom, 1);
    bool enabled = true, checked = false;
    t.GetCommandState(kVUVTresorReduireCommand, &enabled, &checked);
    EXPECT_FALSE(enabled);
    // A million at the top: the image grows until one more step would pass 32,767 pixels.
    Add(*euros, MakeOp(1000000, kOpPointe, Day(10, 3)));
    t.Calibrate();
    for (int i = 0; i < 40; ++i) t.DoAgrandir();
    const TresorDrawingData& d = t.GetDrawingData();
    EXPECT_LE(d.height, 32767);
    EXPECT_GT((d.graphTop - d.graphBottom) * (t.GetPrefs().vertZoom + 2) * 0.25 / 1000, 32767);
    // Thirty months at 40 pixels a day would pass it too; no months changes nothing.
    t.DoCmdDefinePeriodLength(30);
    EXPECT_EQ(t.GetPeriod().GetNbOfMonths(), 12);
    t.DoCmdDefinePeriodLength(0);
    EXPECT_EQ(t.GetPeriod().GetNbOfMonths(), 12);
}

TEST_F(Tresor, PeriodCommandsAndDays) {
    VUVUserTresor& t = Open();
    t.DoCommand(9111);
    EXPECT_EQ(t.GetPeriod().GetEndDate(), Day(30, 6));
    bool enabled = false, checked = false;
    t.GetCommandState(9111, &enabled, &checked);
    EXPECT_TRUE(checked);
    t.DoCmdDefinePeriodLength(5);
    for (uint32_t command = 9110; command <= 9114; ++command) {
        t.GetCommandState(command, &enabled, &checked);
        EXPECT_FALSE(checked) << command;
    }
    // Shortened under the cursor, the cursor comes back to the last day.
    t.DoCmdDefinePeriodLength(3);
    EXPECT_EQ(t.GetCursorDate(), Day(31, 3));
    t.DoNextDay();
    EXPECT_EQ(t.GetCursorDate(), Day(31, 3));
    t.DoCommand(kVUVTresorPrevDayCommand);
    EXPECT_EQ(t.GetCursorDate(), Day(30, 3));
    // The next period moves by its own length; the cursor keeps its place.
    t.DoCommand(9109);
    EXPECT_EQ(t.GetPeriod().GetBeginDate(), Day(1, 4));
    EXPECT_EQ(t.GetPeriod().GetEndDate(), Day(30, 6));
    EXPECT_EQ(t.GetCursorDate(), Day(28, 6));
    EXPECT_FALSE(t.SetPeriodBegin(0));
    EXPECT_EQ(t.GetPeriod().GetBeginDate(), Day(1, 4));
}

TEST_F(Tresor, ArrowsMoveTheCursorAndZoomWithTheCommandKey) {
    VUVUserTresor& t = Open();
    t.MoveCursorToDate(Day(15, 6));
    EXPECT_TRUE(t.HandleKeyDown(29, 0));
    EXPECT_EQ(t.GetCursorDate(), Day(16, 6));
    EXPECT_TRUE(t.HandleKeyDown(28, 0));
    EXPECT_EQ(t.GetCursorDate(), Day(15, 6));
    EXPECT_TRUE(t.HandleKeyDown(29, 0x100));
    EXPECT_EQ(t.GetPrefs().horizZoom, 2);
    EXPECT_EQ(t.GetCursorDate(), Day(15, 6));
    EXPECT_TRUE(t.HandleKeyDown(30, 0x100));
    EXPECT_EQ(t.GetPrefs().vertZoom, 52);
    EXPECT_TRUE(t.HandleKeyDown(31, 0x100));
    EXPECT_EQ(t.GetPrefs().vertZoom, 50);
    EXPECT_FALSE(t.HandleKeyDown('a', 0));
}

TEST_F(Tresor, SettingsGoBackToTheGroup) {
    VUVUserTresor& t = Open();
    t.DoElargir();
    t.SetShowGrid(true);
    t.DoCmdDefinePeriodLength(6);
    module.reset();
    VUVCompteTresorPrefs prefs;
    group->GetPrefs(&prefs);
    EXPECT_EQ(prefs.horizZoom, 2);
    EXPECT_EQ(prefs.showGrid, 1);
    EXPECT_EQ(prefs.period.end, Day(30, 6));
    EXPECT_EQ(group->GetUserTresor(), nullptr);
}

TEST_F(Tresor, TheGroupShowCommandOpensItInItsOwnWindow) {
    VUVInstallGroupReports();
    VUVUserModuleOpener open = VUVGetUserModuleOpener(kVUVTresorShowCommand);
    ASSERT_NE(open, nullptr);
    VUVModule* shown = open(*group);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(group->GetUserTresor(), shown);
    ASSERT_NE(shown->GetWindow(), nullptr);
    EXPECT_EQ(open(*group), shown);
    delete shown;
    EXPECT_EQ(group->GetUserTresor(), nullptr);
}

} // namespace

namespace {

TEST_F(Tresor, DetailsListTheCursorsDayOrTheRange) {
    const int32_t march10 = Add(*euros, MakeOp(500, kOpPointe, Day(10, 3)));
    const int32_t march12 = Add(*euros, MakeOp(-20, kOpEngage, Day(12, 3)));
    Add(*euros, MakeOp(70, kOpPrevu, Day(20, 3)));
    VUVUserTresor& t = Open();
    auto ops = [](VUVDetail* detail) {
        std::vector<int32_t> out;
        for (const Line& l : Lines(*detail))
            if (l.operation) out.push_back(l.operation);
        return out;
    };
    t.MoveCursorToDate(Day(12, 3));
    t.SetRangeEnd(t.DateToPosition(Day(10, 3)));
    VUVDetail* range = t.DoCmdDetail(false);
    ASSERT_NE(range, nullptr);
    EXPECT_EQ(ops(range), (std::vector<int32_t>{march10, march12}));
    VUVDetail* day = t.DoCmdDetail(true);
    ASSERT_NE(day, nullptr);
    EXPECT_EQ(ops(day), (std::vector<int32_t>{march12}));
    delete day;
    delete range;
}

} // namespace

#include "groupreports/VUVUserTresorView.h"
#include "mainwindow/VUVMainWindowControls.h"
#include "platform/testkit/PlatformImageCompare.h"
#include "platform/wm/PlatformWindow.h"

namespace {

void ExpectGolden(PlatformWindow* w, const std::string& name) {
    ASSERT_NE(w, nullptr);
    w->Display();
    std::string message;
    EXPECT_TRUE(PlatformCheckGolden(w->Backing(),
                                    std::string(KAMBRIO_SOURCE_DIR) + "/tests/goldens/groupreports/" + name + ".png",
                                    std::string(KAMBRIO_BINARY_DIR) + "/golden-output/groupreports/" + name + "-", {},
                                    message))
        << message;
}

// The module with its panes in the fixture's window: the header, and under it the
// scroller with the amount scale and the graph.
VUVUserTresor& Shown(Tresor& f) {
    f.module.reset();
    f.module = std::make_unique<VUVUserTresor>(*f.group, true);
    f.module->MakeTresorViews(f.window.get());
    f.module->IUserTresor(f.window.get());
    f.window->Show();
    f.window->GetCocoaWindow()->Display();
    return *f.module;
}

// The header's line, as a screen reader hears the graph.
std::string HeaderText(VUVUserTresor& t) {
    PlatformAccessibleInfo info;
    t.GetTresorMainView()->DescribeAccessibility(info);
    return info.value;
}

TEST_F(Tresor, TheGraphFillsWhatTheScrollerShows) {
    Add(*euros, MakeOp(5000, kOpPointe, Day(10, 2)));
    VUVUserTresor& t = Shown(*this);
    ASSERT_NE(t.GetTresorMainView(), nullptr);
    ASSERT_NE(t.GetTresorRuleView(), nullptr);
    ASSERT_NE(t.GetTresorScrollView(), nullptr);
    short width = 0, height = 0;
    t.VisibleCurveSize(&width, &height);
    // The window's 1,200 pixels less the scale; its 600 less the header.
    EXPECT_EQ(width, 1200 - kVUVTresorRuleWidth);
    EXPECT_EQ(height, 600 - kVUVTresorHeaderHeight);
    const TresorDrawingData& d = t.GetDrawingData();
    EXPECT_EQ(d.height, height);
    EXPECT_EQ(d.width, width);
    EXPECT_EQ(t.GetCursorDate(), Day(15, 6));
    bool enabled = true, checked = false;
    t.GetCommandState(kVUVTresorReduireCommand, &enabled, &checked);
    EXPECT_FALSE(enabled);
    t.GetCommandState(kVUVTresorRetrecirCommand, &enabled, &checked);
    EXPECT_FALSE(enabled);
    // Enlarging starts from the height shown.
    t.DoCommand(kVUVTresorAgrandirCommand);
    EXPECT_GT(t.GetDrawingData().height, height);
    EXPECT_EQ(t.GetCursorDate(), Day(15, 6));
}

// While it is open the graph follows the operations: the scales, the curves and the
// header's balances, the cursor keeping its day.
TEST_F(Tresor, TheGraphFollowsTheOperations) {
    VUVUserTresor& t = Shown(*this);
    t.DoCommand(kVUVTresorNextDayCommand);
    EXPECT_EQ(HeaderText(t), "Le 16/06/2026 : pointé 0,00 ; engagé 0,00 ; prévu 0,00");
    const int32_t id = Add(*euros, MakeOp(25000, kOpPointe, Day(10, 3)));
    EXPECT_DOUBLE_EQ(t.GetDrawingData().highestValue, 25000);
    EXPECT_EQ(t.GetCursorDate(), Day(16, 6));
    EXPECT_EQ(HeaderText(t), "Le 16/06/2026 : pointé 25000,00 ; engagé 25000,00 ; prévu 25000,00");
    euros->DeleteOperation(id);
    EXPECT_DOUBLE_EQ(t.GetDrawingData().highestValue, 1000);
    EXPECT_EQ(HeaderText(t), "Le 16/06/2026 : pointé 0,00 ; engagé 0,00 ; prévu 0,00");
}

TEST_F(Tresor, TheGraphWithThreeCurvesGridAndCursorOrRange) {
    Add(*euros, MakeOp(5000, kOpPointe, Day(10, 2)));
    Add(*euros, MakeOp(-1500, kOpEngage, Day(5, 4)));
    Add(*euros, MakeOp(-4500, kOpPrevu, Day(1, 7)));
    Add(*euros, MakeOp(2500, kOpPointe, Day(20, 9)));
    VUVUserTresor& t = Shown(*this);
    t.DoCommand(kVUVTresorGridCommand);
    ExpectGolden(window->GetCocoaWindow(), "tresor-graph");
    EXPECT_EQ(HeaderText(t), "Le 15/06/2026 : pointé 5000,00 ; engagé 3500,00 ; prévu 3500,00");
    t.SetRangeEnd(t.DateToPosition(Day(1, 3)));
    t.SelectionChanged();
    t.GetTresorMainView()->Refresh();
    ExpectGolden(window->GetCocoaWindow(), "tresor-range");
    // Of the reconciled balance only: the committed 1,500 of April is not in it.
    EXPECT_EQ(HeaderText(t), "Du 01/03/2026 au 15/06/2026 : plus haut 5000,00, plus bas 5000,00, moyenne 5000,00, "
                             "écart 0,00");
}

// The currency pop-up of the window: the header's amounts and the scale follow the
// currency chosen, which goes back to the group with the settings.
TEST_F(Tresor, TheCurrencyPopUpConvertsTheAmountsShown) {
    auto* devises = group->GetDevises();
    const short id = devises->GetResourceID(Pascal("USD").b);
    Devise dollar;
    ASSERT_TRUE(devises->ReadResource(id, &dollar));
    dollar.symbol[0] = 1;
    dollar.symbol[1] = '$';
    devises->SetResource(id, dollar);
    Add(*euros, MakeOp(1000, kOpPointe, Day(10, 3)));
    VUVUserTresor& t = Shown(*this);
    ASSERT_NE(t.GetDeviseMenuControl(), nullptr);
    VUVSetMenuDevise(*t.GetDeviseMenuControl(), *group, usd);
    EXPECT_TRUE(t.DoCommand(kVUVTresorDeviseCommand));
    EXPECT_EQ(DeviseCode(t.GetPrefs().devise), usd); // a packed field: compared as a copy
    EXPECT_EQ(HeaderText(t), "Le 15/06/2026 : pointé 1250,00 ; engagé 1250,00 ; prévu 1250,00 (en $)");
    window->GetCocoaWindow()->Display();
    module.reset();
    VUVCompteTresorPrefs prefs;
    group->GetPrefs(&prefs);
    EXPECT_EQ(prefs.devise, usd);
}

// The caret blinks and moves over the kept image of the curves; the grid switched or
// another currency, even from outside the window's commands, draws the curves again.
TEST_F(Tresor, TheCursorDrawsOverTheKeptImageAndTheGraphHearsTheModule) {
    Add(*euros, MakeOp(5000, kOpPointe, Day(10, 2)));
    VUVUserTresor& t = Shown(*this);
    auto* curve = dynamic_cast<VUVTresorCurveView*>(t.GetTresorMainView());
    ASSERT_NE(curve, nullptr);
    PlatformWindow* w = window->GetCocoaWindow();
    PlatformView* view = curve->GetCocoaView();
    // Whether the caret is drawn at a position: black where it crosses the white image,
    // just under the graph's top (the caret's line falls on the pixel edge at its left).
    auto caret = [&](int32_t position) {
        w->Display();
        const Rect visible = curve->GetVisibleImage();
        const PlatformFPoint at = view->ConvertToWindow(PlatformFPoint{float(position), float(visible.top + 10)});
        for (int x = int(at.x) - 1; x <= int(at.x) + 1; ++x)
            if (w->Backing().Pixel(x, int(at.y)) == 0xFF000000u) return true;
        return false;
    };
    // Off today's line.
    t.DoCommand(kVUVTresorNextDayCommand);
    const int32_t first = t.GetCursorPos();
    curve->ShowCursor(true);
    EXPECT_TRUE(caret(first));
    const uint32_t drawings = curve->GetCurveDrawings();
    curve->ShowCursor(false);
    EXPECT_FALSE(caret(first));
    // The command moves the cursor and draws the curves once; blinks draw none.
    t.DoCommand(kVUVTresorNextDayCommand);
    const int32_t next = t.GetCursorPos();
    ASSERT_GT(next, first + 2);
    curve->ShowCursor(true);
    EXPECT_TRUE(caret(next));
    EXPECT_FALSE(caret(first)) << "the caret stayed behind";
    for (int blink = 0; blink < 4; ++blink) {
        curve->ShowCursor(blink % 2 != 0);
        EXPECT_EQ(caret(next), blink % 2 != 0);
    }
    EXPECT_EQ(curve->GetCurveDrawings(), drawings + 1);

    t.SetShowGrid(!t.GetShowGrid());
    caret(next);
    EXPECT_EQ(curve->GetCurveDrawings(), drawings + 2);
    t.SetDeviseCode(usd);
    caret(next);
    EXPECT_EQ(curve->GetCurveDrawings(), drawings + 3);
}

// Pages down: an image exactly as high as the page's part for the graph is one page.
TEST_F(Tresor, AnImageAsHighAsThePageIsOnePageDown) {
    VUVUserTresor& t = Shown(*this);
    auto* curve = dynamic_cast<VUVTresorCurveView*>(t.GetTresorMainView());
    ASSERT_NE(curve, nullptr);
    const TresorDrawingData& d = t.GetDrawingData();
    struct Case {
        int extra; // page height beyond the image
        short down;
    };
    for (const Case& c : {Case{0, 1}, Case{-1, 2}, Case{1, 1}}) {
        SCOPED_TRACE(c.extra);
        short across = 0, down = 0;
        bool first = false;
        curve->Paginate(Rect{0, 0, short(d.height + c.extra), short(d.width)}, &across, &down, &first);
        EXPECT_EQ(across, 1);
        EXPECT_EQ(down, c.down);
    }
}

// Pages across and down follow the image, the scale's strip and the standard header
// and footer taken out of the page.
TEST_F(Tresor, PagesAcrossAndDownFollowTheImage) {
    VUVUserTresor& t = Shown(*this);
    const TresorDrawingData& d = t.GetDrawingData();
    struct Case {
        int extra; // page width beyond the image
        short across;
    };
    for (const Case& c : {Case{0, 1}, Case{-1, 2}, Case{200, 1}}) {
        SCOPED_TRACE(c.extra);
        const Rect page{0, 0, 4000, short(d.width + kVUVTresorRuleWidth + c.extra)};
        short across = 0, down = 0;
        bool first = false;
        t.Paginate(page, &across, &down, &first);
        EXPECT_EQ(across, c.across);
        EXPECT_EQ(down, 1);
    }
}

} // namespace
