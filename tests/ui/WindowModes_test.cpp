#include "cocoa/CocoaWindowController.h"
#include "core/CPException.h"
#include "platform/System.h"
#include "tests/support/HeadlessFixture.h"
#include "ui/CPPane.h"
#include "ui/CPWindow.h"
#include "ui/CPWindowOwner.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class Supervisor : public CPPlateformWindowOwnerSupervisor {};

class FrontOwner : public CPWindowOwner {
public:
    FrontOwner(Supervisor& s, std::vector<std::string>& log) : CPWindowOwner(s), fLog(log) {}
    void MovedToFront() override { fLog.push_back("front"); }
    void MovedToBack() override { fLog.push_back("back"); }

private:
    std::vector<std::string>& fLog;
};

class CountingPane : public CPView {
public:
    explicit CountingPane(CPWindow* w) : CPView(w, nullptr, 1, 0, 0, -1, -1, 16 | 32) {}
    bool ClickInside(CPGraphicEnv*, Point, short, short, short) override {
        ++clicks;
        return true;
    }
    bool HandleKeyDown(unsigned char, short) override {
        ++keys;
        return true;
    }
    int clicks = 0, keys = 0;
};

Rect PositionOf(CPWindow& w) {
    Rect r{};
    w.GetPosition(&r);
    return r;
}

bool Same(const Rect& a, const Rect& b) {
    return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

}  // namespace

using WindowModes = HeadlessFixture;

TEST_F(WindowModes, SheetTakesItsParentsInputUntilItEnds) {
    Supervisor supervisor;
    std::vector<std::string> log;
    CPWindowPos pos{Rect{100, 100, 400, 500}}, small{Rect{0, 0, 120, 200}};
    CPWindow parent(nullptr, kCPDocumentWindow, nullptr, kCPWindowClosable, &pos);
    FrontOwner owner(supervisor, log);
    parent.SetWindowOwner(&owner);
    CountingPane parentPane(&parent);
    parent.Show();
    CPWindow sheet(nullptr, kCPModalPanelWindow, nullptr, 0, &small);
    CountingPane sheetPane(&sheet);
    log.clear();

    sheet.StartWindowModalMode(&parent);
    PlatformWindow* s = sheet.GetCocoaWindow();
    EXPECT_TRUE(s->IsVisible());
    EXPECT_EQ(s->SheetParent(), parent.GetCocoaWindow());
    // Hangs from the parent's top, centred.
    EXPECT_TRUE(Same(PositionOf(sheet), Rect{100, 200, 220, 400}));
    EXPECT_EQ(PlatformWindowServer::Shared().KeyWindow(), s);
    EXPECT_TRUE(log.empty());  // the parent stays the main window
    // One sheet per window: a second one would never show.
    CPWindow second(nullptr, kCPModalPanelWindow, nullptr, 0, &small);
    EXPECT_THROW(second.StartWindowModalMode(&parent), CPException);
    EXPECT_FALSE(second.IsVisible());
    EXPECT_THROW(second.StartWindowModalMode(nullptr), CPException);

    const uint32_t parentId = parent.GetCocoaWindow()->Id();
    const uint32_t beeps = PlatformBeepCount();
    input = {Mouse(PlatformEventKind::MouseDown, parentId, 50, 250), Mouse(PlatformEventKind::MouseUp, parentId, 50, 250),
             Key(0, U'a', 0), Mouse(PlatformEventKind::MouseDown, s->Id(), 20, 20),
             Mouse(PlatformEventKind::MouseUp, s->Id(), 20, 20)};
    PlatformEventPump::Shared().RunMain();
    EXPECT_EQ(parentPane.clicks, 0);
    EXPECT_EQ(PlatformBeepCount(), beeps + 1);
    EXPECT_EQ(parentPane.keys, 0);  // keys go to the sheet, the key window
    EXPECT_EQ(sheetPane.clicks, 1);
    EXPECT_EQ(s->FirstResponder(), sheetPane.GetCocoaView());

    sheet.StopWindowModalMode();
    EXPECT_FALSE(s->IsVisible());
    EXPECT_EQ(s->SheetParent(), nullptr);
    EXPECT_EQ(PlatformWindowServer::Shared().KeyWindow(), parent.GetCocoaWindow());
    input = {Mouse(PlatformEventKind::MouseDown, parentId, 50, 250), Mouse(PlatformEventKind::MouseUp, parentId, 50, 250)};
    PlatformEventPump::Shared().RunMain();
    EXPECT_EQ(parentPane.clicks, 1);
    EXPECT_TRUE(log.empty());
    sheet.StopWindowModalMode();  // ended already: nothing

    // A sheet deleted while up leaves its parent free.
    {
        CPWindow gone(nullptr, kCPModalPanelWindow, nullptr, 0, &small);
        gone.StartWindowModalMode(&parent);
        EXPECT_NE(parent.GetCocoaWindow()->AttachedSheet(), nullptr);
    }
    EXPECT_EQ(parent.GetCocoaWindow()->AttachedSheet(), nullptr);
    parentPane.DetachFromParent();
    sheetPane.DetachFromParent();
}

TEST_F(WindowModes, AWindowMovedToFrontComesAheadAndTakesTheKeysAHiddenOneStaysHidden) {
    Supervisor supervisor;
    std::vector<std::string> log;
    CPWindowPos pos{Rect{100, 100, 400, 500}};
    CPWindow older(nullptr, kCPDocumentWindow, nullptr, kCPWindowClosable, &pos);
    FrontOwner owner(supervisor, log);
    older.SetWindowOwner(&owner);
    older.Show();
    CPWindow newer(nullptr, kCPDocumentWindow, nullptr, kCPWindowClosable, &pos);
    newer.Show();
    auto& server = PlatformWindowServer::Shared();
    ASSERT_EQ(server.Windows().front(), newer.GetCocoaWindow());
    log.clear();

    older.MoveToFront();
    EXPECT_EQ(server.Windows().front(), older.GetCocoaWindow());
    EXPECT_EQ(server.KeyWindow(), older.GetCocoaWindow());
    EXPECT_EQ(log, std::vector<std::string>{"front"});

    CPWindow hidden(nullptr, kCPDocumentWindow, nullptr, kCPWindowClosable, &pos);
    hidden.MoveToFront();
    EXPECT_FALSE(hidden.IsVisible());
    EXPECT_EQ(server.KeyWindow(), older.GetCocoaWindow());
}

TEST_F(WindowModes, ZoomAndMiniaturize) {
    Supervisor supervisor;
    std::vector<std::string> log;
    CPWindowPos pos{Rect{100, 100, 400, 500}};
    CPWindow window(nullptr, kCPDocumentWindow, nullptr, kCPWindowResizable, &pos);
    FrontOwner owner(supervisor, log);
    window.SetWindowOwner(&owner);
    window.Show();
    Rect area{};
    window.GetWindowsArea(&area);

    window.Zoom(true);
    EXPECT_TRUE(Same(PositionOf(window), area));
    window.Zoom(true);  // zoomed already
    EXPECT_TRUE(Same(PositionOf(window), area));
    window.Zoom(false);
    EXPECT_TRUE(Same(PositionOf(window), pos.rect));
    // The zoom button toggles; moving the window afterwards ends the zoomed state.
    CocoaWindowController_* controller = window.GetCocoaController();
    EXPECT_TRUE(controller->performZoom());
    EXPECT_TRUE(window.GetCocoaWindow()->IsZoomed());
    window.SetPosition(Rect{50, 60, 250, 360});
    EXPECT_FALSE(window.GetCocoaWindow()->IsZoomed());
    window.Zoom(false);
    EXPECT_TRUE(Same(PositionOf(window), Rect{50, 60, 250, 360}));

    // Miniaturized, the window leaves the screen and stops being the main window.
    log.clear();
    EXPECT_TRUE(controller->performMiniaturize());
    EXPECT_TRUE(window.GetCocoaWindow()->IsMiniaturized());
    EXPECT_FALSE(window.IsVisible());
    EXPECT_EQ(log, (std::vector<std::string>{"back"}));
    EXPECT_FALSE(controller->performMiniaturize());  // not on screen
    window.GetCocoaWindow()->Deminiaturize();
    EXPECT_TRUE(window.IsVisible());
    EXPECT_EQ(log, (std::vector<std::string>{"back", "front"}));

    // Windows without the buttons refuse, with a beep.
    CPWindow utility(nullptr, kCPUtilityWindow, nullptr, 0, &pos);
    utility.Show();
    const uint32_t beeps = PlatformBeepCount();
    EXPECT_FALSE(utility.GetCocoaController()->performMiniaturize());
    EXPECT_FALSE(utility.GetCocoaController()->performZoom());
    EXPECT_EQ(PlatformBeepCount(), beeps + 2);
    EXPECT_TRUE(utility.IsVisible());
}

TEST_F(WindowModes, WindowIsItsOwnScriptingObject) {
    CPWindow window(nullptr, kCPDocumentWindow, nullptr, 0, nullptr);
    CPModelObject& node = window;
    EXPECT_EQ(node.GetPlatformModelObject(), static_cast<CPNullObject*>(&window));
    // A deleted window goes through any of its bases.
    CPNullObject* platform = new CPWindow(nullptr, kCPPanelWindow, nullptr, 0, nullptr);
    delete platform;
}
