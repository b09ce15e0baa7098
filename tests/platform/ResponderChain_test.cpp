#include "platform/System.h"
#include "platform/kit/PlatformMenu.h"
#include "tests/support/HeadlessFixture.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

std::vector<std::string> gHeard;

// A responder that takes the keys and commands it is given, and records every question.
class Node : public PlatformView {
public:
    Node(std::string name, PlatformFRect frame = {}) : PlatformView(frame), fName(std::move(name)) {}
    bool AcceptsFirstResponder() const override { return true; }
    bool KeyDown(const PlatformEvent& e) override {
        gHeard.push_back(fName + ":key");
        return e.ch == fKey;
    }
    bool MenuAction(PlatformMenuItem& item) override {
        gHeard.push_back(fName + ":do " + std::to_string(item.Tag()));
        if (item.Tag() == throwsOn) throw std::runtime_error("command failed");
        return item.Tag() == fCommand;
    }
    std::optional<bool> Validate(PlatformMenuItem& item) override {
        if (item.Tag() == throwsOn) throw std::runtime_error(reason);
        if (item.Tag() != fCommand) return std::nullopt;
        item.SetState(1);
        return enabled;
    }
    bool ResignFirstResponder() override { return resigns; }

    std::string fName;
    char32_t fKey = 0;
    int32_t fCommand = -1;
    int32_t throwsOn = -1;
    std::string reason = "validation failed";
    bool enabled = true;
    bool resigns = true;
};

class Delegate : public PlatformWindowDelegate {
public:
    bool KeyDown(PlatformWindow&, const PlatformEvent&) override {
        gHeard.push_back("delegate:key");
        return false;
    }
    bool MenuAction(PlatformWindow&, PlatformMenuItem& item) override {
        gHeard.push_back("delegate:do " + std::to_string(item.Tag()));
        return item.Tag() == 20;
    }
    std::optional<bool> Validate(PlatformWindow&, PlatformMenuItem& item) override {
        if (item.Tag() == 20) return true;
        return std::nullopt;
    }
};

class Application : public PlatformResponder {
public:
    bool KeyDown(const PlatformEvent&) override {
        gHeard.push_back("app:key");
        return true;
    }
    bool MenuAction(PlatformMenuItem& item) override {
        gHeard.push_back("app:do " + std::to_string(item.Tag()));
        return item.Tag() == 30;
    }
    std::optional<bool> Validate(PlatformMenuItem& item) override {
        return item.Tag() == 30 ? std::optional<bool>(true) : std::nullopt;
    }
};

class ResponderChain : public HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        gHeard.clear();
        // Made after the server's reset, which closes every windowPtr->
        windowPtr = std::make_unique<PlatformWindow>(PlatformWindowKind::Document, PlatformMakeRect(0, 0, 300, 200),
                                                     "Compte");
        content.AddSubview(&field);
        windowPtr->SetContentView(&content);
        windowPtr->SetDelegate(&delegate);
        windowPtr->OrderFront();
        PlatformWindowServer::Shared().SetApplicationResponder(&app);
        ASSERT_TRUE(windowPtr->MakeFirstResponder(&field));
    }
    void TearDown() override {
        PlatformMenuBar::Shared().Reset();
        HeadlessFixture::TearDown();
    }
    void Key(char32_t ch, uint16_t mods = 0) {
        PlatformEvent e;
        e.kind = PlatformEventKind::KeyDown;
        e.window = windowPtr->Id();
        e.ch = ch;
        e.modifiers = mods;
        PlatformWindowServer::Shared().Route(e);
    }

    Node content{"content"};
    Node field{"field", PlatformMakeRect(10, 10, 100, 20)};
    Delegate delegate;
    Application app;
    std::unique_ptr<PlatformWindow> windowPtr;
};

}  // namespace

TEST_F(ResponderChain, KeysClimbFromTheFocusToTheApplication) {
    field.fKey = 'a';
    content.fKey = 'b';
    Key('a');
    EXPECT_EQ(gHeard, (std::vector<std::string>{"field:key"}));
    gHeard.clear();
    Key('b');
    EXPECT_EQ(gHeard, (std::vector<std::string>{"field:key", "content:key"}));
    gHeard.clear();
    Key('z');
    EXPECT_EQ(gHeard, (std::vector<std::string>{"field:key", "content:key", "delegate:key", "app:key"}));
}

TEST_F(ResponderChain, MenuActionsAndValidationTravelTheChain) {
    field.fCommand = 10;
    struct Case {
        int32_t tag;
        bool enabled, performed;
        std::vector<std::string> heard;  // by Perform
    } cases[] = {
        {10, true, true, {"field:do 10"}},
        {20, true, true, {"field:do 20", "content:do 20", "delegate:do 20"}},
        {30, true, true, {"field:do 30", "content:do 30", "delegate:do 30", "app:do 30"}},
        {40, false, false, {}},  // nobody knows it: disabled, never sent
    };
    for (const Case& c : cases) {
        PlatformMenuItem item("x", c.tag);
        gHeard.clear();
        EXPECT_EQ(item.Validate(), c.enabled) << c.tag;
        EXPECT_EQ(item.Perform(), c.performed) << c.tag;
        EXPECT_EQ(gHeard, c.heard) << c.tag;
    }
    // A validator may set the item's state; the focus decides.
    PlatformMenuItem mine("x", 10);
    field.enabled = false;
    EXPECT_FALSE(mine.Validate());
    EXPECT_EQ(mine.State(), 1);
    EXPECT_FALSE(mine.Perform());
}

TEST_F(ResponderChain, ProgramExceptionsStayInsideTheKit) {
    const int before = PlatformCaughtCallbackExceptions();
    field.throwsOn = 11;
    PlatformMenuItem item("x", 11);
    EXPECT_FALSE(item.Validate());  // validation that throws disables the item
    EXPECT_FALSE(item.IsEnabled());
    // An action that throws is reported and stops there.
    field.throwsOn = 12;
    field.fCommand = 12;
    PlatformMenuItem taken("x", 12);
    field.throwsOn = -1;
    ASSERT_TRUE(taken.Validate());
    field.throwsOn = 12;
    EXPECT_TRUE(PlatformWindowServer::Shared().SendMenuAction(taken));
    EXPECT_EQ(PlatformCaughtCallbackExceptions(), before + 2);
}

TEST_F(ResponderChain, AFailingValidationIsWrittenOnceWithoutABeep) {
    // Menus are validated at every opening: the reason is written the first time only.
    field.throwsOn = 11;
    field.reason = "aucun compte ouvert";
    PlatformMenuItem item("x", 11);
    const uint32_t beeps = PlatformBeepCount();
    testing::internal::CaptureStderr();
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(item.Validate());
    const std::string written = testing::internal::GetCapturedStderr();
    EXPECT_EQ(written, "kambrio: menu validation failed: aucun compte ouvert\n");
    EXPECT_EQ(PlatformBeepCount(), beeps);
}

TEST_F(ResponderChain, MenuBarTakesKeyEquivalentsBeforeViews) {
    field.fCommand = 10;
    field.fKey = 's';
    PlatformMenuBar& bar = PlatformMenuBar::Shared();
    auto fichier = std::make_unique<PlatformMenu>("Fichier");
    fichier->AddItem(std::make_unique<PlatformMenuItem>("Enregistrer", 10, "s", kPlatformCmdKey));
    fichier->AddItem(PlatformMenuItem::Separator());
    fichier->AddItem(std::make_unique<PlatformMenuItem>("Tout enregistrer", 40, "S", kPlatformCmdKey));
    bar.MainMenu().AddItem(std::make_unique<PlatformMenuItem>("Fichier"))->SetSubmenu(std::move(fichier));
    bar.Install();

    Key('s', kPlatformCmdKey);
    EXPECT_EQ(gHeard, (std::vector<std::string>{"field:do 10"}));
    // Upper-case equivalent wants shift; its item is disabled (nobody knows 40), so the
    // key goes on to the views.
    gHeard.clear();
    Key('S', kPlatformCmdKey | kPlatformShiftKey);
    EXPECT_EQ(gHeard, (std::vector<std::string>{"field:key", "content:key", "delegate:key", "app:key"}));
    // Without the command key it is typing.
    gHeard.clear();
    Key('s');
    EXPECT_EQ(gHeard, (std::vector<std::string>{"field:key"}));

    EXPECT_TRUE(bar.PerformPath("Fichier/Enregistrer"));
    EXPECT_FALSE(bar.PerformPath("Fichier/Tout enregistrer"));
    EXPECT_FALSE(bar.PerformPath("Fichier/Fermer"));
    bar.Update();
    EXPECT_TRUE(bar.MainMenu().ItemAtPath("Fichier/Enregistrer")->IsEnabled());
    EXPECT_FALSE(bar.MainMenu().FindItemWithTag(40)->IsEnabled());
}

TEST_F(ResponderChain, FocusChangesAskBothResponders) {
    Node other("other", PlatformMakeRect(10, 40, 100, 20));
    content.AddSubview(&other);
    field.resigns = false;
    EXPECT_FALSE(windowPtr->MakeFirstResponder(&other));
    EXPECT_EQ(windowPtr->FirstResponder(), &field);
    field.resigns = true;
    EXPECT_TRUE(windowPtr->MakeFirstResponder(&other));
    EXPECT_EQ(windowPtr->FirstResponder(), &other);
    // A view leaving the window takes the focus with it.
    other.RemoveFromSuperview();
    EXPECT_EQ(windowPtr->FirstResponder(), nullptr);
}
