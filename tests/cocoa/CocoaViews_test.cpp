#include "cocoa/CocoaViewController.h"
#include "cocoa/CocoaViewExtensions.h"
#include "cocoa/CocoaWindowController.h"
#include "tests/support/HeadlessFixture.h"
#include "ui/CPPane.h"
#include "ui/CPWindow.h"
#include "ui/CPWindowOwner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class KeyPane : public CPView {
public:
    explicit KeyPane(CPWindow* w) : CPView(w, nullptr, 1, 0, 0, 100, 100, 0) {}
    bool HandleKeyDown(unsigned char c, short m) override {
        keys.push_back(c);
        mods = m;
        return used;
    }
    bool ClickInside(CPGraphicEnv*, Point, short button, short clicks, short) override {
        this->clicks.push_back(button * 10 + clicks);
        return true;
    }
    void SpendIdleTime() override { ++idle; }
    std::vector<int> keys, clicks;
    short mods = 0;
    bool used = true;
    int idle = 0;
};

class KeyOwner : public CPWindowOwner {
public:
    using CPWindowOwner::CPWindowOwner;
    bool HandleKeyDown(unsigned char c, short) override {
        keys.push_back(c);
        return true;
    }
    std::vector<int> keys;
};

class Supervisor : public CPPlateformWindowOwnerSupervisor {};

PlatformEvent KeyEvent(char32_t ch, bool pad = false) {
    PlatformEvent e;
    e.kind = PlatformEventKind::KeyDown;
    e.ch = ch;
    e.numericPad = pad;
    return e;
}

}  // namespace

using CocoaViews = HeadlessFixture;

TEST_F(CocoaViews, KeysReachThePaneAsClassicCodes) {
    CPWindow window(nullptr, kCPDocumentWindow, nullptr, 0, nullptr);
    KeyPane pane(&window);
    PlatformView* view = pane.GetCocoaView();
    const struct {
        char32_t ch;
        bool pad;
        bool reaches;
        int code;
    } cases[] = {
        {0xF702, true, true, 28}, {0xF701, true, true, 31}, {0xF729, true, true, 1}, {0xF72D, true, true, 12},
        {0xF729, false, false, 0},  // Home without the numeric-pad flag goes up the chain
        {0xF728, false, false, 0},  // forward delete: no Mac Roman character
        {U'é', false, true, 0x8E},  {U'\r', false, true, 13},
    };
    for (const auto& c : cases) {
        pane.keys.clear();
        const bool handled = view->KeyDown(KeyEvent(c.ch, c.pad));
        EXPECT_EQ(handled, c.reaches) << std::hex << uint32_t(c.ch);
        if (c.reaches) {
            EXPECT_EQ(pane.keys, std::vector<int>{c.code});
        }
    }
    // An arrow the pane does not use falls through and finds no Mac Roman character.
    pane.used = false;
    EXPECT_FALSE(view->KeyDown(KeyEvent(0xF702, true)));
    EXPECT_EQ(pane.keys.size(), 2u);
}

TEST_F(CocoaViews, ClicksIdleTimerAndDetach) {
    CPWindow window(nullptr, kCPDocumentWindow, nullptr, 0, nullptr);
    auto* pane = new KeyPane(&window);
    window.Show();
    input = {Mouse(PlatformEventKind::MouseDown, window.GetCocoaWindow()->Id(), 10, 10, 1),
             Mouse(PlatformEventKind::MouseUp, window.GetCocoaWindow()->Id(), 10, 10, 1),
             Mouse(PlatformEventKind::MouseDown, window.GetCocoaWindow()->Id(), 10, 10, 2),
             Mouse(PlatformEventKind::RightMouseDown, window.GetCocoaWindow()->Id(), 10, 10, 1)};
    pane->StartIdleTime(6);
    pane->StartIdleTime(6);  // replaces the running timer
    PlatformEventPump::Shared().RunMain();
    EXPECT_EQ(pane->clicks, (std::vector<int>{11, 12, 21}));
    const int idle = pane->idle;
    PlatformEventPump::Shared().Yield(60, 0);
    EXPECT_EQ(pane->idle, idle + 10);  // one timer: ten ticks a second
    pane->StopIdleTime();
    PlatformEventPump::Shared().Yield(60, 0);
    EXPECT_EQ(pane->idle, idle + 10);
    pane->StartIdleTime(6);
    CocoaViewController* controller = pane->GetCocoaController();
    ASSERT_TRUE(controller->timerRunning());
    pane->DetachFromParent();
    delete pane;  // detaching stops the timer: no tick reaches the deleted pane
    PlatformEventPump::Shared().Yield(60, 0);
}

TEST_F(CocoaViews, WindowStylesAndOwnerKeys) {
    const struct {
        CPWindowKind kind;
        long attributes;
        uint32_t style;
    } cases[] = {
        {kCPUtilityWindow, kCPWindowResizable | kCPWindowMiniaturizable, 0x1F},
        {kCPPanelWindow, kCPWindowResizable | kCPWindowMiniaturizable, 0x1005},
        {kCPDocumentWindow, kCPWindowResizable, 0x100D},
        {kCPDocumentWindow, kCPWindowClosable, 0x1007},
    };
    for (const auto& c : cases) {
        CPWindow window(nullptr, c.kind, nullptr, c.attributes, nullptr);
        EXPECT_EQ(window.GetCocoaController()->styleMask(), c.style) << c.kind;
    }

    Supervisor supervisor;
    KeyOwner owner(supervisor);
    CPWindow window(nullptr, kCPDocumentWindow, nullptr, 0, nullptr);
    window.SetWindowOwner(&owner);
    CocoaWindowController_* controller = window.GetCocoaController();
    PlatformWindow& platform = *window.GetCocoaWindow();
    EXPECT_TRUE(controller->KeyDown(platform, KeyEvent(0x7F)));  // delete reaches the owner as 8
    EXPECT_TRUE(controller->KeyDown(platform, KeyEvent(0xF702)));  // the left arrow as 28
    EXPECT_FALSE(controller->KeyDown(platform, KeyEvent(0xF704)));  // F1 has no classic code
    EXPECT_EQ(owner.keys, (std::vector<int>{8, 28}));
    bool checked = true;
    EXPECT_EQ(controller->validateMenuItem(kCPCloseCommand, &checked), std::optional<bool>(true));
    EXPECT_FALSE(checked);
    EXPECT_EQ(controller->validateMenuItem(77, &checked), std::nullopt);  // the platform validates it
    window.SetWindowOwner(nullptr);
    owner.SetWindow(nullptr);
}

TEST(CocoaExtensions, StringsEnumeratorAndMouseMoveSearch) {
    char buffer[256];
    EXPECT_STREQ(stringToCString("Caf\xC3\xA9", buffer), "Caf\x8E");
    EXPECT_STREQ(stringToCString("\xE4\xB8\xAD", buffer), "");
    EXPECT_EQ(std::string(stringToCString(std::string(300, 'a'), buffer)).size(), 254u);
    // A path too long for the buffer fails cleanly rather than arriving cut.
    EXPECT_STREQ(stringToUTF8String("/tmp/" + std::string(260, 'x'), buffer), "");
    EXPECT_STREQ(stringToUTF8String("/tmp/\xC3\xA9t\xC3\xA9", buffer), "/tmp/\xC3\xA9t\xC3\xA9");

    CocoaIndexSetEnumerator empty(std::set<uint32_t>{});
    uint32_t index = 0;
    EXPECT_FALSE(empty.nextIndex(&index));
    EXPECT_EQ(empty.indexAtIndex(0), CocoaIndexSetEnumerator::kNotFound);
    CocoaIndexSetEnumerator rows(std::set<uint32_t>{7, 2, 5});
    std::vector<uint32_t> seen;
    while (rows.nextIndex(&index)) seen.push_back(index);
    rows.reset();
    while (rows.nextIndex(&index)) seen.push_back(index);
    EXPECT_EQ(seen, (std::vector<uint32_t>{2, 5, 7, 2, 5, 7}));

    // A point on the right and bottom edges of a subview counts as inside it.
    struct Mover : PlatformView, CocoaMouseMoveHandler {
        using PlatformView::PlatformView;
        void HandleMouseMoved(PlatformFPoint p) override { where = p; }
        PlatformFPoint where{-1, -1};
    };
    PlatformWindow window(PlatformWindowKind::Document, PlatformMakeRect(0, 0, 100, 100), "w");
    Mover root(PlatformMakeRect(0, 0, 100, 100)), child(PlatformMakeRect(10, 10, 20, 20));
    window.SetContentView(&root);
    root.AddSubview(&child);
    PlatformView* found = nullptr;
    EXPECT_TRUE(CocoaFindMouseMoveHandler(&root, {30, 30}, &found));
    EXPECT_EQ(found, &child);
    EXPECT_EQ(child.where, (PlatformFPoint{20, 20}));
    EXPECT_TRUE(CocoaFindMouseMoveHandler(&root, {31, 30}, &found));
    EXPECT_EQ(found, &root);
}
