#include "ui/CPDialDialog.h"

#include "core/CPString.h"
#include "platform/UserInteraction.h"
#include "platform/toolbox/PlatformDialogs.h"
#include "tests/support/HeadlessFixture.h"

#include <gtest/gtest.h>

namespace {

class DialDialogTest : public HeadlessFixture {
protected:
    static int16_t Cursor() { return PlatformWindowServer::Shared().Cursor(); }
    static bool Visible(CPDialDialog& d) { return d.GetWindow() && d.GetWindow()->IsVisible(); }
    static short Bar(CPDialDialog& d) {
        return PlatformGetControlValue(PlatformGetDialogItemAsControl(d.GetDialog(), 2));
    }
};

TEST_F(DialDialogTest, PercentagesMapIntoTheLimitsAndMoveByTwoPoints) {
    CPDialDialog dial(CPString("Calcul des totaux"), 0, -1);
    const struct {
        short low, high, percent, shown;
    } cases[] = {{50, 100, 0, 50}, {50, 100, 100, 100}, {0, 50, 100, 50}, {-10, 150, 30, 30},
                 {0, 100, 31, 30},   // one point: not drawn
                 {0, 100, 32, 32},   {0, 100, 150, 100}, {0, 100, -20, 0}, {60, 40, 100, 40}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.low << ".." << c.high << " " << c.percent);
        dial.SetLimits(c.low, c.high);
        dial.SetValue(c.percent);
        EXPECT_EQ(dial.GetValue(), c.shown);
        EXPECT_EQ(Bar(dial), c.shown);
    }
    EXPECT_FALSE(Visible(dial));  // a negative delay never shows it
}

TEST_F(DialDialogTest, ShownOnceItsDelayHasPassed) {
    {
        CPDialDialog dial(CPString("Import"), 0, 0);
        EXPECT_TRUE(Visible(dial));
        // Named for the window manager and screen readers, not left "Unnamed Window".
        EXPECT_EQ(dial.GetWindow()->Title(), "Progression");
    }
    CPDialDialog dial(CPString("Export"), 0, 3);
    EXPECT_FALSE(Visible(dial));
    PlatformDelay(3 * 60);
    dial.SetValue(10);
    EXPECT_FALSE(Visible(dial)) << "three seconds are not more than three";
    PlatformDelay(60);
    dial.SetValue(11);
    EXPECT_TRUE(Visible(dial));
    EXPECT_TRUE(dial.ShowIfTime());
}

TEST_F(DialDialogTest, TheDialTurnsEveryTwoSecondsAndTheArrowComesBack) {
    PlatformScriptedInteraction ui;
    PlatformScopedUI scope(ui);
    {
        CPDialDialog dial(CPString("Mise \x88 jour"), 0, 0);
        EXPECT_EQ(Cursor(), kCPDialFirstCursor);
        dial.SetValue(10);
        EXPECT_EQ(Cursor(), kCPDialFirstCursor) << "no second has passed";
        // Each bar move waits a tenth of a second for the screen; two seconds turn the dial.
        for (short v = 12; v <= 96; v += 2) dial.SetValue(v);
        EXPECT_GE(dial.GetCursorStep(), 1);
        const short step = dial.GetCursorStep();
        EXPECT_EQ(Cursor(), kCPDialFirstCursor + step);
        PlatformDelay(3 * 60);
        dial.NextCursor();
        EXPECT_EQ(Cursor(), kCPDialFirstCursor + (step + 1) % 8);
        // A new message is broken into lines of at most 42 characters.
        dial.SetMessage(CPString("Une tr\x8As longue op\x8Eration dont le message passe sur deux lignes"));
        const auto messages = ui.Of(PlatformRequestKind::ProgressMessage);
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].message.text, "Une tr\x8As longue op\x8Eration dont le message\rpasse sur deux lignes");
    }
    EXPECT_EQ(Cursor(), 0);
    const auto values = ui.Of(PlatformRequestKind::ProgressValue);
    ASSERT_EQ(values.size(), 44u);  // 10, then 12 to 96 by two
    EXPECT_EQ(ui.requests.back().kind, PlatformRequestKind::ProgressEnd);
}

}  // namespace
