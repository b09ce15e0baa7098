// The main window's displays: selection, the back/forward history, the states a
// display leaves behind and the operation changes queued for an account's list, the
// split under a display sliding over 180 ticks of virtual time, command routing and the
// home page's web and help displays.
#include "tests/app/ContainerTestSupport.h"

#include "account/VUVCompte.h"
#include "mainwindow/VUVMainWindow.h"
#include "mainwindow/VUVMainWindowSplitView.h"
#include "mainwindow/VUVMainWindowWeb.h"
#include "platform/System.h"
#include "platform/event/PlatformEvent.h"
#include "tests/support/OpenedCompte.h"
#include "ui/CPPane.h"
#include "ui/CPWebView.h"
#include "ui/CPWindow.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

namespace {

// A display that tells what happens to it; ids 9000 and up, value kept as its state.
class ProbeDisplay : public VUVMainWindowDisplay {
public:
    ProbeDisplay(VUVMainWindow* window, short item, short id, CPContainerView* area, std::string& log, intptr_t ref,
                 bool split, bool keepsState)
        : VUVMainWindowDisplay(window, item, id, area), mLog(log), mRef(ref), mKeepsState(keepsState) {
        if (split) MakeSplit(area);
    }
    ~ProbeDisplay() override { mLog += "~" + std::to_string(GetDisplayID()) + " "; }
    void GetName(unsigned char* name) override {
        name[0] = 4;
        std::memcpy(name + 1, "Test", 4);
    }
    intptr_t GetStateRef() override { return mRef; }
    void DefaultState() override { mLog += "default "; }
    void SetState(VUVDisplayState* state) override {
        value = state->listPosition;
        changes = state->added ? state->added->size() : 0;
        mLog += "state=" + std::to_string(value) + " ";
    }
    VUVDisplayState* GetState() override {
        if (!mKeepsState) return nullptr;
        auto* state = new VUVDisplayState;
        state->listPosition = value;
        return state;
    }
    VUVMainWindowDisplay* MakeSubView(short id, CPContainerView* container) override {
        if (id == 0) return nullptr;
        // Built through the pending field, as table displays do.
        mPendingSubDisplay = new ProbeDisplay(GetMainWindow(), GetDocumentID(), short(8000 + id), container, mLog,
                                              0, false, false);
        return mPendingSubDisplay;
    }
    void SubViewBeingCollapsed() override { mLog += "collapsing "; }
    void SubViewCollapsed() override { mLog += "collapsed "; }
    void SubViewBeingUncollapsed() override { mLog += "uncollapsing "; }
    void SubViewUncollapsed() override { mLog += "uncollapsed "; }
    bool GetCommandState(uint32_t command, bool* enabled, bool* checked) override {
        if (command == 4242 && GetDisplayID() < 9000) return *enabled = true;
        return VUVMainWindowDisplay::GetCommandState(command, enabled, checked);
    }
    bool DoCommand(uint32_t command) override {
        mLog += "cmd" + std::to_string(command) + "@" + std::to_string(GetDisplayID()) + " ";
        if (GetDisplayID() < 9000) return true;
        return VUVMainWindowDisplay::DoCommand(command);
    }
    int32_t value = 0;
    size_t changes = 0;

private:
    std::string& mLog;
    intptr_t mRef;
    bool mKeepsState;
};

// Displays 9000 and up are probes: 9001 and 2001 keep state, 9002 has a split.
class ProbeWindow : public VUVMainWindow {
public:
    // The log outlives the window: its displays write to it as the window goes.
    ProbeWindow(VUV3Container& container, CPPlateformWindowOwnerSupervisor& supervisor, std::string& log)
        : VUVMainWindow(container, supervisor), log(log) {}
    std::string& log;

protected:
    VUVMainWindowDisplay* MakeDisplay(short id, CPContainerView* area) override {
        if (id == 2001)
            return new ProbeDisplay(this, GetSelectedDocumentItem(), id, area, log,
                                    reinterpret_cast<intptr_t>(GetCompte()), false, true);
        if (id < 9000) return VUVMainWindow::MakeDisplay(id, area);
        return new ProbeDisplay(this, GetSelectedDocumentItem(), id, area, log, 0, id == 9002, id != 9003);
    }
};

class Displays : public HeadlessContainerFixture {
protected:
    void TearDown() override {
        window.reset();
        HeadlessContainerFixture::TearDown();
    }
    // The program's own pages and one help file, where the container looks for them.
    void SetUp() override {
        HeadlessContainerFixture::SetUp();
        const std::string html = dir.Path("app") + "/Documentation/html";
        for (const char* page : {"accueil.html", "about.html", "documentation/index.html", "faq/index.html"}) {
            std::filesystem::create_directories(std::filesystem::path(html + "/" + page).parent_path());
            std::ofstream(html + "/" + page) << "<html><body><h1>Kambrio</h1></body></html>";
        }
        std::ofstream(dir.Path("app") + "/Documentation/Prise en main.pdf") << "%PDF-1.4\n";
    }
    ProbeWindow& Open() {
        window = std::make_unique<ProbeWindow>(*app, *app, log);
        window->SetContext();
        return *window;
    }
    ProbeDisplay* Current() { return dynamic_cast<ProbeDisplay*>(window->GetDisplay()); }
    std::string Steps() {
        std::string text;
        for (const VUVMainWindowHistoric& h : window->GetHistory())
            text += std::to_string(h.documentItem) + ":" + std::to_string(h.display) + " ";
        return text + "@" + std::to_string(window->GetHistoryPosition());
    }
    bool Enabled(uint32_t command) {
        bool enabled = false, checked = false;
        EXPECT_TRUE(window->GetCommandState(command, &enabled, &checked));
        return enabled;
    }
    static std::string Title(VUVMainWindow& w) {
        Str255 name = {};
        w.GetWindow()->GetName(name);
        return std::string(reinterpret_cast<char*>(name + 1), name[0]);
    }
    // What the message bar reads (UTF-8), empty when hidden.
    static std::string MessageText(VUVMainWindow& w) {
        std::string text;
        std::function<void(PlatformView*)> walk = [&](PlatformView* view) {
            if (!view || view->IsHidden() || !text.empty()) return;
            if (view->AccessibleInfo().name == "Barre des messages") {
                for (PlatformView* sub : view->Subviews())
                    if (text.empty() && !sub->AccessibleInfo().name.empty()) text = sub->AccessibleInfo().name;
                return;
            }
            for (PlatformView* sub : view->Subviews()) walk(sub);
        };
        walk(w.GetWindow()->GetCocoaWindow()->ContentView());
        return text;
    }
    void AdvanceTicks(uint32_t ticks) {
        PlatformEventPump::Shared().AdvanceTo(backend->Ticks() + ticks, PlatformRunLoopMode::Default);
    }
    std::string log;
    std::unique_ptr<ProbeWindow> window;
};

} // namespace

TEST_F(Displays, HistoryWalksBackAndForwardAndANewStepDropsTheStepsAhead) {
    ProbeWindow& w = Open();
    EXPECT_EQ(Steps(), "1:1 @1");
    for (short id : {9001, 9002, 9003}) ASSERT_TRUE(w.SelectDisplay(id, false));
    EXPECT_EQ(Steps(), "1:1 1:9001 1:9002 1:9003 @4");
    // The same display again adds nothing; forced, it is built again and recorded.
    w.SelectDisplay(9003, false);
    EXPECT_EQ(Steps(), "1:1 1:9001 1:9002 1:9003 @4");
    w.SelectDisplay(9003, true);
    EXPECT_EQ(Steps(), "1:1 1:9001 1:9002 1:9003 1:9003 @5");
    EXPECT_TRUE(w.DoCommand(kVUVGoBackwardCommand));
    EXPECT_TRUE(w.DoCommand(kVUVGoBackwardCommand));
    EXPECT_TRUE(w.DoCommand(kVUVGoBackwardCommand));
    EXPECT_EQ(w.GetSelectedDisplayItem(), 9001);
    EXPECT_EQ(Steps(), "1:1 1:9001 1:9002 1:9003 1:9003 @2");
    EXPECT_TRUE(Enabled(kVUVGoForwardCommand));
    EXPECT_TRUE(w.DoCommand(kVUVGoForwardCommand));
    EXPECT_EQ(w.GetSelectedDisplayItem(), 9002);
    // Selecting after going back drops the steps ahead.
    w.SelectDisplay(9001, false);
    EXPECT_EQ(Steps(), "1:1 1:9001 1:9002 1:9001 @4");
    EXPECT_FALSE(Enabled(kVUVGoForwardCommand));
    // At the first step the back command still works and records the home page.
    w.RestoreHistoric(1);
    EXPECT_EQ(w.GetSelectedDisplayItem(), 1);
    EXPECT_TRUE(Enabled(kVUVGoBackwardCommand));
    // Home is shown already: nothing is added.
    w.DoCommand(kVUVGoBackwardCommand);
    EXPECT_EQ(w.GetSelectedDisplayItem(), 1);
    EXPECT_EQ(Steps(), "1:1 1:9001 1:9002 1:9001 @1");
}

TEST_F(Displays, ADisplayLeftKeepsOneStateThatComesBackAndNoneWhenItGivesNone) {
    ProbeWindow& w = Open();
    w.SelectDisplay(9001, false);
    EXPECT_EQ(w.log, "default ");
    Current()->value = 7;
    w.SelectDisplay(9003, false);
    Current()->value = 5; // 9003 keeps no state
    EXPECT_EQ(w.GetDisplayStateCount(), 2u); // the home page's and 9001's
    w.SelectDisplay(9001, false);
    EXPECT_EQ(w.GetDisplayStateCount(), 2u);
    EXPECT_EQ(Current()->value, 7);
    Current()->value = 8;
    w.DoCommand(kVUVGoBackwardCommand);
    w.DoCommand(kVUVGoForwardCommand);
    EXPECT_EQ(Current()->value, 8);
    EXPECT_EQ(w.GetDisplayStateCount(), 2u); // replaced, not added
    w.SelectDisplay(9003, false);
    w.log.clear();
    w.SelectDisplay(9001, false);
    w.SelectDisplay(9003, false);
    // The new display is entered before the old one goes.
    EXPECT_EQ(w.log, "state=8 ~9003 default ~9001 ");
}

TEST_F(Displays, ChangesOfAnAccountAreQueuedForItsListOnlyOnceItWasLeftAndGoWithTheAccount) {
    ASSERT_TRUE(app->SwitchUserPreferences(dir.Spec("Famille"), true));
    ProbeWindow& w = Open();
    OpenedCompte compte("Ailleurs", "/autres");
    compte.Open(); // the container tells the window
    ASSERT_EQ(w.GetSelectedDocumentItem(), 2001);
    Operation op;
    int32_t id = 0;
    // Never shown: nothing is kept.
    compte->AddOperation(op, &id, false);
    w.SelectDisplay(2001, false);
    // Shown: the list follows the account itself.
    compte->AddOperation(op, &id, false);
    w.SelectDisplay(9003, false);
    const intptr_t ref = reinterpret_cast<intptr_t>(compte.get());
    VUVDisplayState* list = w.FindDisplaySate(2001, 2001, ref, nullptr);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->added, nullptr);
    compte->AddOperation(op, &id, false);
    compte->AddOperation(op, &id, false);
    w.SelectDisplay(2001, false);
    EXPECT_EQ(Current()->changes, 2u);
    w.SelectDisplay(9003, false);
    // The account closing takes its states and its display away.
    w.SelectDisplay(2001, false);
    compte.Close();
    EXPECT_EQ(w.GetDisplay(), nullptr);
    EXPECT_EQ(w.FindDisplaySate(2001, 2001, ref, nullptr), nullptr);
}

TEST_F(Displays, TheSplitSlidesOverAbout180TicksAndTurnsRoundWithoutTellingTwice) {
    ProbeWindow& w = Open();
    w.SelectDisplay(9002, false);
    ProbeDisplay* d = Current();
    VUVMainWindowSplitView* split = d->GetSplitView();
    ASSERT_NE(split, nullptr);
    EXPECT_TRUE(d->IsSubViewVisible());
    EXPECT_FALSE(d->HasSubView()); // sub-view 0 makes no display
    EXPECT_FALSE(Enabled(kVUVShowSubViewCommand));
    d->SetSubView(1, true);
    EXPECT_TRUE(d->HasSubView());
    EXPECT_TRUE(Enabled(kVUVHideSubViewCommand));
    const short before = split->GetPosition(1);
    w.log.clear();
    w.DoCommand(kVUVHideSubViewCommand);
    EXPECT_TRUE(split->IsSubViewCollapsing(2));
    EXPECT_EQ(w.log, "collapsing ");
    AdvanceTicks(90);
    const short half = split->GetPosition(1);
    EXPECT_GT(half, before);
    EXPECT_LT(half, split->GetHeight());
    AdvanceTicks(100);
    EXPECT_FALSE(split->IsSubViewCollapsing(2));
    EXPECT_TRUE(split->IsSubViewCollapsed(2));
    EXPECT_EQ(w.log, "collapsing collapsed ");
    EXPECT_EQ(split->GetDividerPosition(), before);
    // Coming back, turned round half way, then finished as a collapse.
    w.log.clear();
    w.DoCommand(kVUVShowSubViewCommand);
    AdvanceTicks(60);
    EXPECT_TRUE(split->IsSubViewExpanding(2));
    split->CollapseSubView(2, true);
    EXPECT_TRUE(split->IsSubViewCollapsing(2));
    AdvanceTicks(600);
    EXPECT_EQ(w.log, "uncollapsing collapsed ");
    // Without animation, at once, and back to where it was.
    w.log.clear();
    split->UncollapseSubView(2, true);
    AdvanceTicks(400);
    EXPECT_EQ(split->GetPosition(1), before);
    EXPECT_EQ(w.log, "uncollapsing uncollapsed ");
    // A collapse already made with animation does nothing; without, it saves the bottom.
    split->CollapseSubView(2, false);
    split->CollapseSubView(2, true);
    EXPECT_FALSE(split->IsSubViewCollapsing(2));
}

TEST_F(Displays, CommandsGoToTheSubDisplayExceptPrintingAndImportWhichGoToTheBoundObject) {
    ProbeWindow& w = Open();
    w.SelectDisplay(9002, false);
    Current()->SetSubView(2, false);
    ASSERT_NE(Current()->GetSubDisplay(), nullptr);
    EXPECT_EQ(Current()->GetSubDisplay()->GetDisplayID(), 8002);
    bool enabled = false, checked = false;
    EXPECT_TRUE(w.GetCommandState(4242, &enabled, &checked));
    w.log.clear();
    EXPECT_TRUE(w.DoCommand(4242));
    EXPECT_EQ(w.log, "cmd4242@9002 cmd4242@8002 ");
    // Sub-view 0 makes none: the old one goes and commands stop there.
    Current()->SetSubView(0, false);
    EXPECT_FALSE(Current()->HasSubView());

    // The template hands printing straight to its object, the rest to the sub-display first.
    struct Owner : CPWindowOwner {
        using CPWindowOwner::CPWindowOwner;
        std::string seen;
        bool DoCommand(uint32_t command) override {
            seen += std::to_string(command) + " ";
            return true;
        }
    } owner(*app);
    struct Bound : VUVMainWindowDisplay_T<CPWindowOwner> {
        using VUVMainWindowDisplay_T::VUVMainWindowDisplay_T;
        VUVMainWindowDisplay* MakeSubView(short, CPContainerView* c) override {
            return new VUVMainWindowDisplay(nullptr, 1, 1, c);
        }
    };
    CPContainerView area(w.GetWindow(), nullptr, 77, 0, 0, 200, 200, 0);
    {
        Bound bound(nullptr, 1, 9100, &area, &owner);
        EXPECT_EQ(bound.GetModule(), &owner);
        EXPECT_TRUE(bound.DoCommand(9));
        EXPECT_TRUE(bound.DoCommand(4000));
        EXPECT_EQ(owner.seen, "9 4000 ");
    }
    area.DetachFromParent();
}

TEST_F(Displays, HomePagesShowInTheWebViewUnknownIdsLeaveTheAreaEmptyAndMissingPagesSaySo) {
    ProbeWindow& w = Open();
    auto* web = dynamic_cast<VUVMainWindowWebDisplay*>(w.GetDisplay());
    ASSERT_NE(web, nullptr);
    EXPECT_NE(web->GetAddress().find("accueil.html"), std::string::npos);
    EXPECT_FALSE(web->HasBrowserToolbar());
    w.SelectDisplay(103, false);
    web = dynamic_cast<VUVMainWindowWebDisplay*>(w.GetDisplay());
    ASSERT_NE(web, nullptr);
    EXPECT_NE(web->GetAddress().find("documentation/index.html"), std::string::npos);
    EXPECT_TRUE(web->HasBrowserToolbar());
    EXPECT_EQ(Title(w), "Kambrio");
    w.SelectDisplay(9001, false);
    EXPECT_EQ(Title(w), "Kambrio - Test");
    struct Case {
        short id;
        int beeps;
        bool said;  // a page or guide of the program, not installed: the message bar says so
    };
    for (const Case& c : {Case{3136, 0, false}, Case{105, 0, true}, Case{300, 0, false}, Case{308, 0, false},
                          Case{107, 1, true}, Case{2999, 0, false}}) {
        SCOPED_TRACE(c.id);
        const uint32_t beeps = PlatformBeepCount();
        EXPECT_TRUE(w.SelectDisplay(c.id, false));
        EXPECT_EQ(w.GetDisplay(), nullptr);
        EXPECT_EQ(w.GetSelectedDisplayItem(), c.id);
        EXPECT_EQ(int(PlatformBeepCount() - beeps), c.beeps);
        EXPECT_EQ(w.MessageVisible(), c.said);
        // The title keeps its text and the history the id.
        EXPECT_EQ(Title(w), "Kambrio - Test");
        EXPECT_EQ(w.GetHistory().back().display, c.id);
    }
    w.SelectDisplay(107, false);
    EXPECT_EQ(MessageText(w), "Le guide « Synchronisation.pdf » n’est pas installé sur cet ordinateur.");
    w.SelectDisplay(102, false);
    web = dynamic_cast<VUVMainWindowWebDisplay*>(w.GetDisplay());
    ASSERT_NE(web, nullptr);
    EXPECT_NE(web->GetAddress().find("Prise en main.pdf"), std::string::npos);
    EXPECT_FALSE(w.MessageVisible());
    // A page seen goes back to the address it was left on.
    w.SelectDisplay(104, false);
    web = dynamic_cast<VUVMainWindowWebDisplay*>(w.GetDisplay());
    ASSERT_NE(web, nullptr);
    web->GetWebView()->SetURL(reinterpret_cast<const unsigned char*>("\x17https://example.org/faq"));
    w.SelectDisplay(1, false);
    w.SelectDisplay(104, false);
    web = dynamic_cast<VUVMainWindowWebDisplay*>(w.GetDisplay());
    ASSERT_NE(web, nullptr);
    Str255 url = {};
    web->GetWebView()->GetURL(url);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(url + 1), url[0]), "https://example.org/faq");
}

TEST_F(Displays, ADeferredSelectionRunsAtTheNextIdleTickWithTheLastValues) {
    ProbeWindow& w = Open();
    w.SetNextDocumentAndDisplay(0, 9001, false);
    w.SetNextDocumentAndDisplay(0, 9002, false);
    EXPECT_EQ(w.GetSelectedDisplayItem(), 1);
    AdvanceTicks(12);
    EXPECT_EQ(w.GetSelectedDisplayItem(), 9002);
    EXPECT_EQ(Steps(), "1:1 1:9002 @2");
}

TEST_F(Displays, ARowOfTheDisplaysPaneShowsItsDisplay) {
    ProbeWindow& w = Open();
    int32_t ref = 0;
    ASSERT_TRUE(w.GetDisplaysView()->FindItemByID(103, &ref, nullptr));
    w.GetDisplaysView()->ClickInItem(ref, false, 0);
    EXPECT_EQ(w.GetSelectedDisplayItem(), 103);
    EXPECT_EQ(w.GetHistory().back().display, 103);
}

TEST_F(Displays, TheMessageBarsButtonSendsItsCommandAndItsCloseBoxHidesTheBar) {
    struct Handler : CPCommandHandler {
        std::string sent;
        bool DoCommand(uint32_t command) override {
            sent += std::to_string(command) + " ";
            return true;
        }
        bool GetCommandState(uint32_t, bool* enabled, bool*) override { return *enabled = true; }
        void BecomeTheTarget() override {}
    } handler;
    ProbeWindow& w = Open();
    w.ShowMessage(3, reinterpret_cast<const unsigned char*>("\x04Test"),
                  reinterpret_cast<const unsigned char*>("\x06Ouvrir"), &handler, 2400);
    ASSERT_NE(w.GetMessageHandler(), nullptr);
    EXPECT_TRUE(w.GetMessageHandler()->DoCommand(1));
    EXPECT_EQ(handler.sent, "2400 ");
    // Without a title the button goes; the close box hides the bar, which can come back.
    w.ShowMessage(4, reinterpret_cast<const unsigned char*>("\x05" "Autre"), nullptr, &handler, 2400);
    EXPECT_TRUE(w.GetMessageHandler()->DoCommand(2));
    EXPECT_FALSE(w.MessageVisible());
    short h = 0, v = 0;
    w.GetDisplayArea()->GetPosition(&h, &v);
    EXPECT_EQ(v, 0);
    w.ShowMessage(5, reinterpret_cast<const unsigned char*>("\x04Test"), nullptr, nullptr, 0);
    EXPECT_TRUE(w.MessageVisible());
    w.GetDisplayArea()->GetPosition(&h, &v);
    EXPECT_EQ(v, 25);
    // A display chosen meanwhile takes its place under the bar.
    w.SelectDisplay(9001, false);
    w.GetDisplayArea()->GetPosition(&h, &v);
    EXPECT_EQ(v, 25);
}
