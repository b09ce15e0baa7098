// The about screen: the program's dialog 999, shown until the user dismisses it; the
// help records of the program's resources.
#include "tests/app/ContainerTestSupport.h"

#include "mainwindow/VUVAboutBox.h"
#include "platform/System.h"
#include "platform/kit/PlatformControl.h"
#include "platform/toolbox/PlatformDialogs.h"

#include <deque>
#include <string>
#include <vector>

namespace {

class AboutBox : public HeadlessContainerFixture {
protected:
    void SetUp() override {
        HeadlessContainerFixture::SetUp();
        // Each wait for input first looks at the screen, then gives the next event.
        backend->SetInputSource([this](uint32_t) {
            if (input.empty()) return false;
            Look();
            PlatformEventPump::Shared().Post(input.front());
            input.pop_front();
            return true;
        });
    }
    void Look() {
        seen.clear();
        PlatformWindow* w = PlatformWindowServer::Shared().KeyWindow();
        if (!w) return;
        seenDialog = PlatformGetWindowDialog(w) != nullptr;
        title = w->Title();
        Texts(w->ContentView());
        w->Display();
        shown = w->Backing().Clone();
    }
    void Texts(PlatformView* view) {
        if (auto* text = dynamic_cast<PlatformStaticText*>(view); text && !view->IsHidden())
            seen.push_back(text->StringValue());
        for (PlatformView* sub : view->Subviews()) Texts(sub);
    }
    std::deque<PlatformEvent> input;
    std::vector<std::string> seen;
    bool seenDialog = false;
    std::string title;
    PlatformImage shown;
};

TEST_F(AboutBox, Dialog999StaysUntilTheUserDismissesIt) {
    PlatformSetBundleValue("CFBundleVersion", "3.2");
    const struct {
        const char* how;
        PlatformEvent event;
    } cases[] = {
        {"Return", [] {
             PlatformEvent e;
             e.kind = PlatformEventKind::KeyDown;
             e.ch = U'\r';
             return e;
         }()},
        {"click on the picture", [] {
             PlatformEvent e;
             e.kind = PlatformEventKind::MouseDown;
             e.where = {80, 80};
             return e;
         }()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        PlatformEvent letter;
        letter.kind = PlatformEventKind::KeyDown;
        letter.ch = U'x';  // hits nothing: the screen stays
        input = {letter, c.event};
        ASSERT_TRUE(app->DoCommand(1));
        EXPECT_TRUE(input.empty());
        EXPECT_TRUE(seenDialog);
        EXPECT_EQ(title, "À propos de Kambrio");
        ASSERT_EQ(seen.size(), 2u);
        EXPECT_EQ(seen[0], "Kambrio");
        EXPECT_EQ(seen[1], "Tenue de comptes personnels, familiaux et professionnels.");
        EXPECT_TRUE(PlatformWindowServer::Shared().Windows().empty());
    }
    // The picture item shows the program's picture: blue pixels in its middle.
    ASSERT_FALSE(shown.IsNull());
    const uint32_t p = shown.Pixel(80, 60);
    EXPECT_GT(p & 0xFF, (p >> 16) & 0xFF) << std::hex << p;
    PlatformSetBundleValue("CFBundleVersion", std::nullopt);
}

TEST_F(AboutBox, HelpRecordsComeFromTheProgramsResources) {
    EXPECT_TRUE(app->HelpAvailable(1004));
    EXPECT_FALSE(app->HelpAvailable(1));
    // Kind 4 looks a keyword up in a help book: this system has no help viewer.
    EXPECT_FALSE(app->DisplayHelp(1004));
    EXPECT_FALSE(app->DisplayHelp(1));
    Str255 tip = {};
    ASSERT_TRUE(app->GetBalloonHelp(2, tip));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(tip + 1), tip[0]), "Cr\x8E" "e un nouveau compte dans le groupe ouvert.");
    EXPECT_FALSE(app->GetBalloonHelp(9999, tip));
}

} // namespace
