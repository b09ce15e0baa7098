// The window behind takes the front when the front window is deleted by its owner:
// it becomes key and main and hears it once, as when the user brings it forward; the
// deleted window hears nothing more.
#include "tests/support/HeadlessFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Writes "<name> key" and "<name> resign" into a shared log.
class Recorder : public PlatformWindowDelegate {
public:
    Recorder(std::string name, std::vector<std::string>& log) : fName(std::move(name)), fLog(log) {}
    void BecameKey(PlatformWindow&) override { fLog.push_back(fName + " key"); }
    void ResignedKey(PlatformWindow&) override { fLog.push_back(fName + " resign"); }

private:
    std::string fName;
    std::vector<std::string>& fLog;
};

PlatformFRect Frame() { return PlatformMakeRect(100, 100, 300, 200); }

}  // namespace

class WindowFront : public HeadlessFixture {
protected:
    std::unique_ptr<PlatformWindow> Open(PlatformWindowKind kind, Recorder* delegate) {
        auto w = std::make_unique<PlatformWindow>(kind, Frame(), "w");
        w->SetDelegate(delegate);
        w->OrderFront();
        return w;
    }
    PlatformWindowServer& server = PlatformWindowServer::Shared();
    std::vector<std::string> log;
};

TEST_F(WindowFront, TheWindowBehindBecomesKeyAndMainAndHearsItOnce) {
    Recorder back("back", log);
    auto front = std::make_unique<Recorder>("front", log);
    auto behind = Open(PlatformWindowKind::Document, &back);
    auto deleted = Open(PlatformWindowKind::Document, front.get());
    ASSERT_EQ(server.MainWindow(), deleted.get());
    log.clear();

    // The owner's delegate goes first (as a window controller does), then the window:
    // a word to the dead delegate would be a use after free.
    front.reset();
    deleted.reset();
    EXPECT_EQ(server.KeyWindow(), behind.get());
    EXPECT_EQ(server.MainWindow(), behind.get());
    EXPECT_EQ(log, std::vector<std::string>{"back key"});
    EXPECT_EQ(server.Windows(), std::vector<PlatformWindow*>{behind.get()});
}

TEST_F(WindowFront, TheNextShownWindowInOrderIsChosenAndPopUpsAreSkipped) {
    struct Case {
        const char* what;
        PlatformWindowKind kind;
        bool shown;
        bool takesTheFront;
    };
    const Case cases[] = {
        {"panel", PlatformWindowKind::Panel, true, true},
        {"modal panel", PlatformWindowKind::ModalPanel, true, true},
        {"utility panel", PlatformWindowKind::UtilityPanel, true, true},
        {"pop-up", PlatformWindowKind::Popup, true, false},
        {"hidden document", PlatformWindowKind::Document, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        Recorder back("back", log), middle("middle", log), front("front", log);
        auto behind = Open(PlatformWindowKind::Document, &back);
        auto between = Open(c.kind, &middle);
        if (!c.shown) between->OrderOut();
        auto deleted = Open(PlatformWindowKind::Document, &front);
        // The pop-up stays in front of the document deleted: it is never key.
        if (c.kind == PlatformWindowKind::Popup) server.BringToFront(between.get());
        log.clear();

        deleted.reset();
        PlatformWindow* expected = c.takesTheFront ? between.get() : behind.get();
        EXPECT_EQ(server.KeyWindow(), expected);
        EXPECT_EQ(server.MainWindow(), expected);
        EXPECT_EQ(log, std::vector<std::string>{c.takesTheFront ? "middle key" : "back key"});
    }
}

TEST_F(WindowFront, DeletingAWindowThatIsNotMainTellsNobody) {
    Recorder back("back", log), front("front", log), sheetDelegate("sheet", log);
    auto behind = Open(PlatformWindowKind::Document, &back);
    auto parent = Open(PlatformWindowKind::Document, &front);
    auto sheet = std::make_unique<PlatformWindow>(PlatformWindowKind::Sheet, Frame(), "sheet");
    sheet->SetDelegate(&sheetDelegate);
    ASSERT_TRUE(parent->BeginSheet(sheet.get()));
    ASSERT_EQ(server.KeyWindow(), sheet.get());
    log.clear();

    // The window behind, then the sheet: its parent was main all along.
    behind.reset();
    sheet.reset();
    EXPECT_TRUE(log.empty()) << log.front();
    EXPECT_EQ(server.MainWindow(), parent.get());
    EXPECT_EQ(parent->AttachedSheet(), nullptr);
}

TEST_F(WindowFront, TheMainWindowClosingHandsTheFrontOverOnceAndItsDeletionTellsNobody) {
    Recorder back("back", log), front("front", log);
    auto behind = Open(PlatformWindowKind::Document, &back);
    auto closing = Open(PlatformWindowKind::Document, &front);
    log.clear();
    // The closing window hears WillClose alone; the one behind takes the front.
    closing->Close();
    EXPECT_EQ(log, std::vector<std::string>{"back key"});
    EXPECT_EQ(server.MainWindow(), behind.get());
    closing.reset();
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(WindowFront, TheLastWindowDeletedLeavesNoKeyWindow) {
    Recorder only("only", log);
    auto w = Open(PlatformWindowKind::Document, &only);
    log.clear();
    w.reset();
    EXPECT_EQ(server.KeyWindow(), nullptr);
    EXPECT_EQ(server.MainWindow(), nullptr);
    EXPECT_TRUE(log.empty());
}

TEST_F(WindowFront, TheWindowTakingTheFrontIsDrawnAgainForItsNewLook) {
    Recorder back("back", log);
    auto behind = Open(PlatformWindowKind::Document, &back);
    PlatformView content(PlatformMakeRect(0, 0, 300, 200));
    behind->SetContentView(&content);
    auto deleted = Open(PlatformWindowKind::Document, nullptr);
    behind->Display();
    ASSERT_FALSE(content.NeedsDisplay());
    deleted.reset();
    EXPECT_TRUE(content.NeedsDisplay());
    behind->SetContentView(nullptr);
}

TEST_F(WindowFront, ResettingTheServerBetweenTestsTellsNoDelegate) {
    // Delegates left with windows may be gone by then: none hears the hand-overs.
    Recorder back("back", log), front("front", log);
    auto behind = Open(PlatformWindowKind::Document, &back);
    auto inFront = Open(PlatformWindowKind::Document, &front);
    log.clear();
    server.Reset();
    EXPECT_TRUE(log.empty()) << log.front();
    EXPECT_EQ(server.KeyWindow(), nullptr);
}
