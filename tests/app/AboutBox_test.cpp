// The about window: one at a time, closed by its default button.
#include "tests/app/ContainerTestSupport.h"

#include "app/VUVAboutBox.h"
#include "platform/System.h"
#include "platform/kit/PlatformControl.h"
#include "ui/CPWindow.h"

#include <string>
#include <vector>

namespace {

using AboutBox = HeadlessContainerFixture;

// The texts of the window's static texts, in order.
void Texts(PlatformView* view, std::vector<std::string>& out) {
    if (auto* text = dynamic_cast<PlatformStaticText*>(view)) out.push_back(text->StringValue());
    for (PlatformView* sub : view->Subviews())
        Texts(sub, out);
}

TEST_F(AboutBox, OneWindowClosedByItsButton) {
    PlatformSetBundleValue("CFBundleVersion", "3.2");
    ASSERT_TRUE(app->DoCommand(1));
    CPWindow* about = VUVGetAboutBox();
    ASSERT_NE(about, nullptr);
    PlatformWindow* w = about->GetCocoaWindow();
    EXPECT_EQ(w->Title(), "À propos de Kambrio");
    EXPECT_EQ(PlatformWindowServer::Shared().KeyWindow(), w);
    std::vector<std::string> texts;
    Texts(w->ContentView(), texts);
    ASSERT_GE(texts.size(), 2u);
    EXPECT_EQ(texts[0], "Kambrio");
    EXPECT_EQ(texts[1], "Version 3.2");
    // Asked again: the same window.
    ASSERT_TRUE(app->DoCommand(1));
    EXPECT_EQ(VUVGetAboutBox(), about);

    Key(w, U'\r');
    PlatformEventPump::Shared().AdvanceTo(PlatformEventPump::Shared().Now() + 2,
                                          PlatformRunLoopMode::Default);
    EXPECT_EQ(VUVGetAboutBox(), nullptr);
    EXPECT_EQ(PlatformWindowServer::Shared().FindByTitle("À propos de Kambrio"), nullptr);
    PlatformSetBundleValue("CFBundleVersion", std::nullopt);
}

// Left open, it goes with the application.
TEST_F(AboutBox, ClosedWithTheContainer) {
    ASSERT_TRUE(app->DoCommand(1));
    app.reset();
    EXPECT_EQ(VUVGetAboutBox(), nullptr);
}

} // namespace
