// The controls of the displays: the period and balance-lines segments and their
// commands, the segment bar over sibling displays, the period's text and the pop-up of
// the group's currencies.
#include "tests/app/ContainerTestSupport.h"

#include "core/CPPeriod.h"
#include "group/VUVUserPreferences.h"
#include "group/VUVUserSets.h"
#include "mainwindow/VUVMainWindow.h"
#include "mainwindow/VUVMainWindowControls.h"
#include "records/UserCompte.h"
#include "ui/CPWindow.h"

#include <memory>
#include <string>

namespace {

struct Recorder : CPCommandHandler {
    std::string sent;
    bool DoCommand(uint32_t command) override {
        sent += std::to_string(command) + " ";
        return true;
    }
    bool GetCommandState(uint32_t, bool* enabled, bool*) override { return *enabled = true; }
    void BecomeTheTarget() override {}
};

class Controls : public HeadlessContainerFixture {
protected:
    void SetUp() override {
        HeadlessContainerFixture::SetUp();
        CPWindowPos pos{Rect{50, 50, 450, 850}};
        window = new CPWindow(nullptr, kCPDocumentWindow, reinterpret_cast<const unsigned char*>("\x01W"), 0, &pos);
    }
    void TearDown() override {
        delete window;
        HeadlessContainerFixture::TearDown();
    }
    static std::string Label(CPSegmentedControl& c, short segment) {
        return c.GetPlatformSegmentedControl()->Label(segment - 1);
    }
    CPWindow* window = nullptr;
    Recorder handler;
};

} // namespace

TEST_F(Controls, ThePeriodControlSendsItsCommandsAndKeepsTheLengthItWasGiven) {
    VUVPeriodSegmentedControl period(&handler, nullptr, window, nullptr, 1, 0, 0, 100, 24, 0, kCPSegmentSelectAny,
                                     kCPSegmentedTopOfView, 0);
    EXPECT_EQ(period.GetWidth(), 260);
    ASSERT_EQ(period.GetNbOfSegments(), 8);
    EXPECT_EQ(Label(period, 2) + Label(period, 6) + Label(period, 7), "324...");
    struct Case {
        short months, segment;
    };
    for (const Case& c : {Case{3, 2}, Case{24, 6}, Case{1, 7}, Case{36, 7}, Case{12, 5}}) {
        SCOPED_TRACE(c.months);
        period.SelectPeriod(c.months);
        EXPECT_EQ(period.GetSelectedSegment(), c.segment);
        EXPECT_EQ(period.GetRememberedSegment(), c.segment);
    }
    // Arrows and lengths send their commands; the highlight stays on the owner's length.
    for (short segment : {1, 8, 3, 7}) period.HandleSegmentSelection(segment);
    EXPECT_EQ(handler.sent, "9108 9109 9111 9106 ");
    EXPECT_EQ(period.GetRememberedSegment(), 5);
    EXPECT_EQ(period.GetSelectedSegment(), 5);
    period.DetachFromParent();
}

TEST_F(Controls, TheBalanceLinesControlOffersFiveModes) {
    VUVBilanLinesSegmentedControl lines(&handler, nullptr, window, nullptr, 1, 0, 0, 100, 24, 0, kCPSegmentMomentary,
                                        kCPSegmentedTopOfView, 0);
    ASSERT_EQ(lines.GetNbOfSegments(), 5);
    EXPECT_EQ(Label(lines, 3), "?/•/√");
    for (short segment = 1; segment <= 5; ++segment) lines.HandleSegmentSelection(segment);
    EXPECT_EQ(handler.sent, "9100 9101 9102 9103 9104 ");
    lines.SelectDisplay(4);
    EXPECT_EQ(lines.GetSelectedSegment(), 4);
    lines.DetachFromParent();
}

TEST_F(Controls, TheSegmentBarSelectsTheDisplayOfAClickedSegmentAndStaysCentred) {
    VUVMainWindow main(*app, *app);
    main.SetContext();
    VUVMainWindowSegmentTopView bar(&main, 3060, 3062, main.GetWindow(), nullptr, 9, 0, 0, 800, 300,
                                    16 | 32);
    ASSERT_NE(bar.GetContentView(), nullptr);
    short h = 0, v = 0;
    bar.GetContentView()->GetPosition(&h, &v);
    EXPECT_EQ(v, 25);
    bar.AddDisplay(reinterpret_cast<const unsigned char*>("\x11" "Affaires par mois"), 3062);
    bar.AddDisplay(reinterpret_cast<const unsigned char*>("\x08" "Affaires"), 3061);
    EXPECT_EQ(Label(*bar.GetSegmentedControl(), 1), " Affaires par mois  ");
    bar.SelectDisplay(3061);
    EXPECT_EQ(bar.GetSegmentedControl()->GetSelectedSegment(), 2);
    // An id no segment carries keeps the selection, and the control is centred.
    bar.SelectDisplay(4000);
    EXPECT_EQ(bar.GetSegmentedControl()->GetSelectedSegment(), 2);
    bar.GetSegmentedControl()->GetPosition(&h, &v);
    EXPECT_EQ(h, (bar.GetWidth() - bar.GetSegmentedControl()->GetWidth()) / 2);
    bar.GetSegmentedControl()->HandleSegmentSelection(2);
    EXPECT_EQ(main.GetSelectedDisplayItem(), 3061);
    EXPECT_EQ(main.GetHistory().back().display, 3061);
    bar.DetachFromParent();
}

TEST_F(Controls, ThePeriodTextShowsTheDatesAndTheCurrencyPopUpTheGroupsCurrencies) {
    CPPeriod period(PlatformDateToSeconds({2024, 1, 1, 0, 0, 0, 0}), PlatformDateToSeconds({2024, 3, 31, 0, 0, 0, 0}));
    CPMainWindowPeriodStaticText text(&period, nullptr, nullptr, 0, window, nullptr, 1, 0, 0, 300, 20, 0,
                                      reinterpret_cast<const unsigned char*>("\0"));
    text.Update();
    EXPECT_EQ(text.GetPlatformStaticText()->StringValue(), "Période du 01/01/24 au 31/03/24");
    text.DetachFromParent();

    // No group: an empty list.
    VUVDevisesPopUpButton none(nullptr, &handler, nullptr, 77, window, nullptr, 2, 0, 30, 200, 20, 0);
    EXPECT_EQ(none.GetNbOfItems(), 0);
    none.DetachFromParent();
    ASSERT_TRUE(app->SwitchUserPreferences(dir.Spec("Famille"), true));
    VUVUserPreferences* group = VUVGetUserPreferences();
    VUVDevisesPopUpButton devises(group, &handler, nullptr, 77, window, nullptr, 3, 0, 60, 200, 20, 0);
    const short count = group->GetDevises()->GetResourcesCount();
    ASSERT_GT(count, 0);
    EXPECT_EQ(devises.GetNbOfItems(), count);
    Devise usd;
    CPSetFieldText(usd.monnaie, sizeof usd.monnaie, reinterpret_cast<const unsigned char*>("\x0c" "Dollar (USA)"));
    Str255 code = {3, 'U', 'S', 'D'};
    group->GetDevises()->AddResource(99, code, &usd, sizeof usd, nullptr);
    devises.LoadDevises();
    ASSERT_EQ(devises.GetNbOfItems(), count + 1);
    devises.SetValue(count + 1);
    Str255 name = {};
    devises.GetValue(name);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(name + 1), name[0]), "Dollar (USA)");
    devises.DetachFromParent();
}
