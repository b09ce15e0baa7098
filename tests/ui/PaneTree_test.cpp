#include "tests/support/HeadlessFixture.h"
#include "tests/support/TestStrings.h"
#include "ui/CPPane.h"
#include "ui/CPWindow.h"
#include "ui/CPWindowOwner.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class Supervisor : public CPPlateformWindowOwnerSupervisor {};

class LoggingOwner : public CPWindowOwner {
public:
    LoggingOwner(Supervisor& s, std::vector<std::string>& log) : CPWindowOwner(s), fLog(log) {}
    ~LoggingOwner() override { fLog.push_back("owner deleted"); }
    void InstallMenus() override { fLog.push_back("menus in"); }
    void CleanUpMenus() override { fLog.push_back("menus out"); }

private:
    std::vector<std::string>& fLog;
};

}  // namespace

using PaneTree = HeadlessFixture;

TEST_F(PaneTree, SubPanesByIdIndexAndFillingSizes) {
    CPWindow window(nullptr, kCPDocumentWindow, nullptr, 0, nullptr);
    CPContainerView container(&window, nullptr, 1, 0, 0, 300, 200, 0);
    CPView a(nullptr, &container, 7, 10, 20, -1, -1, 0);
    CPView b(nullptr, &container, 7, 0, 0, 50, 50, 0);
    CPView c(nullptr, &container, 9, 0, 0, 50, 50, 0);

    short width = 0, height = 0;
    a.GetSize(&width, &height);
    EXPECT_EQ(width, 290);
    EXPECT_EQ(height, 180);
    CPPane* found = nullptr;
    ASSERT_TRUE(container.GetSubPaneByID(7, &found));
    EXPECT_EQ(found, &a);  // the first one added
    long index = 0;
    EXPECT_TRUE(container.GetSubPaneIndex(c, &index));
    EXPECT_EQ(index, 3);
    EXPECT_FALSE(container.GetNthSubPane(0, &found));
    EXPECT_FALSE(container.GetNthSubPane(4, &found));
    EXPECT_EQ(found, &a);  // a miss leaves the out-argument alone

    container.DetachSubPanes();
    EXPECT_EQ(container.CountSubPanes(), 0);
    for (CPPane* p : {static_cast<CPPane*>(&a), static_cast<CPPane*>(&b), static_cast<CPPane*>(&c)}) {
        EXPECT_EQ(p->GetParent(), nullptr);
        EXPECT_EQ(p->GetCocoaView()->Superview(), nullptr);
    }
    container.DetachFromParent();
}

TEST_F(PaneTree, ResizingFlagsClicksAndRefresh) {
    CPWindow window(nullptr, kCPDocumentWindow, nullptr, 0, nullptr);
    CPView view(&window, nullptr, 1, 0, 0, 200, 100, 16 | 32);
    EXPECT_EQ(view.GetResizing(), 48);
    view.SetResizing(1 | 8);
    EXPECT_EQ(view.GetResizing(), 9);
    // Fixed to the right edge (flag 2) and following the height (32): the window grows by 40 and 30.
    view.SetResizing(2 | 32);
    PlatformWindow* w = window.GetCocoaWindow();
    w->SetFrame(PlatformMakeRect(0, 0, 840, 530));
    short h = 0, v = 0;
    view.GetPosition(&h, &v);
    EXPECT_EQ(h, 40);
    EXPECT_EQ(view.GetHeight(), 130);

    const struct {
        short button, clicks, modifiers, action;
    } clicks[] = {{1, 1, 0x1000, 2}, {1, 2, 0x1000, 5}, {2, 1, 0, 2}, {3, 1, 0, 0}, {1, 1, 0, 1}};
    for (const auto& c : clicks)
        EXPECT_EQ(view.GetClickAction(Point{0, 0}, c.button, c.clicks, c.modifiers), c.action) << c.button;

    // The part to redraw keeps its top: pane views are flipped.
    PlatformView* cocoa = view.GetCocoaView();
    cocoa->SetNeedsDisplay(false);
    Rect part{10, 20, 30, 60};
    view.Refresh(part);
    EXPECT_EQ(cocoa->DirtyRect(), PlatformMakeRect(20, 10, 40, 20));
    cocoa->SetNeedsDisplay(false);
    CPPrintDoc doc(1, 1, 1, 1);
    CPPrintPage page(doc, 1, 1, 1, Rect{0, 0, 100, 100}, nullptr);
    view.PreparePrinting(doc, page);
    view.Refresh(part);
    view.Refresh();
    EXPECT_FALSE(cocoa->NeedsDisplay());
    view.PrintingDone(doc);
}

TEST_F(PaneTree, CheckPositionBringsWindowsBackOnScreen) {
    CPWindow window(nullptr, kCPDocumentWindow, nullptr, 0, nullptr);
    Rect area;
    window.GetWindowsArea(&area);
    EXPECT_EQ(area, (Rect{22, 0, 900, 1440}));
    Rect left{100, -200, 130, -150};  // 50 by 30, wholly left of the screen
    window.CheckPosition(&left);
    EXPECT_EQ(left, (Rect{100, -50, 300, 250}));
    Rect right{100, 1500, 400, 1900};
    window.CheckPosition(&right);
    EXPECT_EQ(right, (Rect{100, 1436, 400, 1836}));

    PStr name("Relev\x8E");
    window.SetName(name.data);
    unsigned char back[256];
    window.GetName(back);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(back + 1), back[0]), "Relev\x8E");
    EXPECT_EQ(window.GetCocoaWindow()->Title(), "Relevé");
}

TEST_F(PaneTree, StackedModalModes) {
    CPWindow lower(nullptr, kCPModalPanelWindow, nullptr, 0, nullptr);
    CPWindow upper(nullptr, kCPModalPanelWindow, nullptr, 0, nullptr);
    lower.StartModalMode();
    lower.StartModalMode();  // nothing the second time
    EXPECT_EQ(CPWindow::ModalWindow(), &lower);
    upper.StartModalMode();
    EXPECT_EQ(CPWindow::ModalWindow(), &upper);
    EXPECT_FALSE(lower.isInModalMode());
    upper.StopModalMode();
    EXPECT_EQ(CPWindow::ModalWindow(), &lower);
    EXPECT_TRUE(lower.isInModalMode());
    EXPECT_FALSE(upper.isInModalMode());
    lower.StopModalMode();
    EXPECT_EQ(CPWindow::ModalWindow(), nullptr);
}

TEST_F(PaneTree, OwnersAndClosing) {
    Supervisor supervisor;
    std::vector<std::string> log;
    auto* owner = new LoggingOwner(supervisor, log);
    bool enabled = true, checked = false;
    EXPECT_TRUE(owner->GetCommandState(kCPCloseCommand, &enabled, &checked));
    EXPECT_FALSE(enabled);
    EXPECT_FALSE(owner->DoCommand(5));
    auto* window = new CPWindow(nullptr, kCPDocumentWindow, nullptr, kCPWindowClosable, nullptr);
    window->SetWindowOwner(owner);
    EXPECT_TRUE(owner->GetCommandState(kCPCloseCommand, &enabled, &checked));
    EXPECT_TRUE(enabled);
    window->Show();  // comes to the front: the owner's menus go in
    EXPECT_EQ(log, (std::vector<std::string>{"menus in"}));

    // The user closes it: the owner goes, then the window, which has no owner left.
    PlatformWindow* platform = window->GetCocoaWindow();
    EXPECT_TRUE(platform->PerformClose());
    EXPECT_EQ(log.back(), "owner deleted");
    EXPECT_EQ(PlatformWindowServer::Shared().FindByTitle(""), nullptr);

    // An owner set to kill its window: CloseAsked answers false, the window is already gone.
    auto* killer = new LoggingOwner(supervisor, log);
    killer->KillWindowOnDelete(true);
    auto* other = new CPWindow(nullptr, kCPDocumentWindow, nullptr, 0, nullptr);
    other->SetWindowOwner(killer);
    const size_t windows = PlatformWindowServer::Shared().Windows().size();
    EXPECT_FALSE(killer->CloseAsked());
    EXPECT_EQ(PlatformWindowServer::Shared().Windows().size(), windows - 1);

    // No owner: closing kills the window and answers true.
    auto* lone = new CPWindow(nullptr, kCPDocumentWindow, nullptr, 0, nullptr);
    lone->SetWindowOwner(nullptr);
    EXPECT_TRUE(lone->WindowShouldClose());
}
