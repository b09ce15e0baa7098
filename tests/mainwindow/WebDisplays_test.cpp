// The main window's ready-made displays: web pages with their browser strip (walked
// back and forward between two local pages, typed addresses, the default browser),
// the about page given the program's version, and a report's print preview that comes
// back at the page and zoom it was left at.
#include "tests/app/ContainerTestSupport.h"

#include "core/CPSystemHelpers.h"
#include "core/CocoaStrings.h"
#include "mainwindow/VUVMainWindow.h"
#include "mainwindow/VUVMainWindowAbout.h"
#include "mainwindow/VUVMainWindowPreview.h"
#include "mainwindow/VUVMainWindowWeb.h"
#include "mainwindow/VUVWindow.h"
#include "platform/Desktop.h"
#include "platform/System.h"
#include "platform/event/PlatformEvent.h"
#include "platform/kit/PlatformControl.h"
#include "platform/web/PlatformFakeWebEngine.h"
#include "records/VUVCompteDisplaySets.h"
#include "tests/support/CountedWebEngines.h"
#include "tests/support/MemoryResourceStorage.h"
#include "ui/CPControl.h"
#include "ui/CPTextField.h"
#include "ui/CPViewToolbarView.h"
#include "ui/CPWindow.h"

#include <filesystem>
#include <fstream>
#include <memory>

namespace {

enum : short { kFaqDisplay = 104, kPreviewDisplay = 9500, kOtherDisplay = 9501 };

// Three pages in a row, as a module prints them.
struct ThreePages : CPPrintable {
    void Paginate(Rect, short* across, short* down, bool* acrossFirst) override {
        *across = 1;
        *down = 3;
        *acrossFirst = false;
    }
    void PrintContents(CPPrintDoc&, CPPrintPage&, CPGraphicEnv* env, Rect r) override {
        if (env) env->FrameRect(r);
    }
};
struct Module : CPLifeControler {};

// What a report's preview needs; it outlives the window.
struct Report {
    ThreePages printable;
    Module module;
    MemoryResourceStorage store{CPMacPowerPCEncoding()};
    VUVWindowPosSet positions{store};
};

// Display 9500 is a report's preview; 9501 an empty display to leave it for.
class PreviewWindow : public VUVMainWindow {
public:
    PreviewWindow(VUV3Container& container, CPPlateformWindowOwnerSupervisor& supervisor, Report& report)
        : VUVMainWindow(container, supervisor), report(report) {}
    Report& report;

protected:
    VUVMainWindowDisplay* MakeDisplay(short id, CPContainerView* area) override {
        if (id == kPreviewDisplay)
            return new VUVMainWindowPrintPreviewDisplay(this, GetSelectedDocumentItem(), id, area, GetSupervisor(),
                                                        report.module, &report.printable, CPPrintFormat(),
                                                        CPString("Relevé"), report.positions, true);
        if (id == kOtherDisplay) return new VUVMainWindowDisplay(this, GetSelectedDocumentItem(), id, area);
        return VUVMainWindow::MakeDisplay(id, area);
    }
};

class WebDisplays : public HeadlessContainerFixture {
protected:
    void SetUp() override {
        HeadlessContainerFixture::SetUp();
        html = dir.Path("app") + "/Documentation/html";
        Write("accueil.html", "<html><head><title>Accueil</title></head><body>Bienvenue</body></html>");
        Write("faq/index.html", "<html><head><title>Questions</title></head><body>"
                                "<a href=\"suite.html\">Suite</a></body></html>");
        Write("faq/suite.html", "<html><head><title>Suite</title></head><body>"
                                "<a href=\"index.html\">Retour</a></body></html>");
        Write("about.html", "<html><head><title>À propos</title><script>var version = \"\"; var shown = \"\";"
                            "function updateContents() { shown = \"Version \" + version; return shown; }"
                            "</script></head><body>Kambrio</body></html>");
        PlatformSetDesktop(&desktop);
    }
    void TearDown() override {
        window.reset();
        PlatformSetDesktop(nullptr);
        HeadlessContainerFixture::TearDown();
    }
    void Write(const std::string& page, const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(html + "/" + page).parent_path());
        std::ofstream(html + "/" + page) << text;
    }
    PreviewWindow& Open() {
        window = std::make_unique<PreviewWindow>(*app, *app, report);
        window->SetContext();
        return *window;
    }
    VUVMainWindowWebDisplay* Web() { return dynamic_cast<VUVMainWindowWebDisplay*>(window->GetDisplay()); }
    PlatformFakeWebEngine& Engine() {
        return dynamic_cast<PlatformFakeWebEngine&>(Web()->GetWebView()->GetPlatformWebView());
    }
    bool Enabled(uint32_t command) {
        bool enabled = false, checked = false;
        EXPECT_TRUE(window->GetCommandState(command, &enabled, &checked)) << command;
        return enabled;
    }
    std::string Field() {
        Str255 text = {};
        Web()->GetURLEditField(text);
        return std::string(reinterpret_cast<char*>(text + 1), text[0]);
    }
    void Type(const std::string& address) {
        Str255 text = {};
        Web()->GetAddressField()->SetText(stringToPString(address, text), -1, false);
    }
    std::string html;
    PlatformRecordingDesktop desktop;
    Report report;
    std::unique_ptr<PreviewWindow> window;
};

} // namespace

TEST_F(WebDisplays, TheStripWalksBackAndForwardBetweenTwoLocalPagesAndHomeReturnsToTheStart) {
    PreviewWindow& w = Open();
    ASSERT_TRUE(w.SelectDisplay(kFaqDisplay, false));
    ASSERT_NE(Web(), nullptr);
    // The strip's controls in their order, the page under the strip.
    const auto& items = Web()->GetToolbarStrip()->GetItems();
    ASSERT_EQ(items.size(), 6u);
    EXPECT_NE(dynamic_cast<CPSegmentedControl*>(items[0].control), nullptr);
    EXPECT_EQ(items[4].control, Web()->GetAddressField());
    EXPECT_EQ(items[4].position, kVUVViewToolbarStretching);
    EXPECT_EQ(items[5].position, kVUVViewToolbarRight);
    short h = 0, v = 0;
    Web()->GetWebView()->GetPosition(&h, &v);
    EXPECT_EQ(v, 34);
    EXPECT_NE(Field().find("/faq/index.html"), std::string::npos);
    EXPECT_FALSE(Enabled(kVUVWebBackCommand));

    ASSERT_TRUE(Engine().ClickLink("Suite"));
    EXPECT_NE(Field().find("/faq/suite.html"), std::string::npos);
    EXPECT_TRUE(Enabled(kVUVWebBackCommand));
    EXPECT_FALSE(Enabled(kVUVWebForwardCommand));
    EXPECT_TRUE(w.DoCommand(kVUVWebBackCommand));
    EXPECT_EQ(Engine().Title(), "Questions");
    EXPECT_NE(Field().find("/faq/index.html"), std::string::npos);
    EXPECT_TRUE(Enabled(kVUVWebForwardCommand));
    EXPECT_TRUE(w.DoCommand(kVUVWebForwardCommand));
    EXPECT_EQ(Engine().Title(), "Suite");
    EXPECT_TRUE(w.DoCommand(kVUVWebHomeCommand));
    EXPECT_EQ(Engine().Title(), "Questions");

    // The back and forward segments are buttons a screen reader names and presses.
    auto* segments = dynamic_cast<CPSegmentedControl*>(items[0].control)->GetPlatformSegmentedControl();
    ASSERT_EQ(segments->AccessibleItemCount(), 2);
    EXPECT_EQ(segments->AccessibleItem(0).name, "Page précédente");
    EXPECT_EQ(segments->AccessibleItem(1).name, "Page suivante");
    // At the start page after home, nothing is ahead: forward is greyed, back is not.
    EXPECT_TRUE(segments->AccessibleItem(0).enabled);
    EXPECT_FALSE(segments->AccessibleItem(1).enabled);
    EXPECT_TRUE(segments->AccessibleItemAction(0, "press"));
    EXPECT_EQ(Engine().Title(), "Suite");
    EXPECT_TRUE(segments->AccessibleItem(1).enabled);
    // The picture buttons are named by their help.
    auto* home = dynamic_cast<CPButton*>(items[1].control);
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->GetPlatformButton()->AccessibleInfo().name, "Retourner à la page de départ");
    EXPECT_EQ(Web()->GetAddressField()->GetPlatformControl()->AccessibleInfo().name, "Adresse de la page");
}

TEST_F(WebDisplays, WithoutStripTheCommandsAnswerAlikeAndTheAddressCommandsStayOff) {
    PreviewWindow& w = Open();
    ASSERT_NE(Web(), nullptr); // the home page, without strip
    EXPECT_EQ(Web()->GetToolbarStrip(), nullptr);
    EXPECT_EQ(Field(), "");
    struct Case {
        uint32_t command;
        bool withStrip, without;
    };
    const Case cases[] = {
        {kCPPageSetupCommand, true, true},  {kCPPrintCommand, true, true},
        {kCPPrintPreviewCommand, false, false}, {kVUVWebHomeCommand, true, true},
        {kVUVWebBackCommand, false, false}, {kVUVWebForwardCommand, false, false},
        {kVUVWebReloadCommand, true, true}, {kVUVWebGoCommand, true, false},
        {kVUVWebShowInBrowserCommand, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        EXPECT_EQ(Enabled(c.command), c.without);
    }
    w.SelectDisplay(kFaqDisplay, false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        EXPECT_EQ(Enabled(c.command), c.withStrip);
    }
    // Closing stays the main window's: the display never takes command 4.
    bool enabled = false, checked = false;
    EXPECT_FALSE(Web()->GetCommandState(kCPCloseCommand, &enabled, &checked));
    EXPECT_FALSE(Web()->DoCommand(kCPCloseCommand));
    // The page's loading status is in the window's bottom bar while the display shows.
    ASSERT_NE(w.GetBottomView(), nullptr);
    EXPECT_EQ(w.GetBottomView()->CountSubPanes(), 1);
    w.SelectDisplay(kOtherDisplay, false);
    EXPECT_EQ(w.GetBottomView()->CountSubPanes(), 0);
    // A page that is not installed leaves the area empty.
    std::filesystem::remove(html + "/faq/index.html");
    w.SelectDisplay(kFaqDisplay, false);
    EXPECT_EQ(w.GetDisplay(), nullptr);
}

TEST_F(WebDisplays, OnlyWebAddressesAreTypedAndOnlyThoseLeaveForTheBrowser) {
    struct Case {
        const char* typed;
        bool allowed;
    };
    for (const Case& c : {Case{"https://exemple.fr/a", true}, Case{"HTTP://exemple.fr", true},
                          Case{"exemple.fr", true}, Case{"exemple.fr:8080/x", true},
                          Case{"file:///etc/passwd", false}, Case{"javascript:alert(1)", false},
                          Case{"data:text/html,x", false}, Case{"ftp://exemple.fr", false},
                          Case{"exemple.fr/a b", false}, Case{":80", false}, Case{"", false}}) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(VUVMainWindowWebDisplay::IsTypedAddressAllowed(c.typed), c.allowed);
    }
    PreviewWindow& w = Open();
    w.SelectDisplay(kFaqDisplay, false);
    // A file address typed goes nowhere, with a beep.
    uint32_t beeps = PlatformBeepCount();
    Type("file:///etc/passwd");
    EXPECT_TRUE(w.DoCommand(kVUVWebGoCommand));
    EXPECT_EQ(PlatformBeepCount(), beeps + 1);
    EXPECT_EQ(Engine().Title(), "Questions");
    // The local page is not sent to the browser; a web address is, as one argument.
    beeps = PlatformBeepCount();
    Type("file:///etc/passwd");
    EXPECT_TRUE(w.DoCommand(kVUVWebShowInBrowserCommand));
    EXPECT_EQ(PlatformBeepCount(), beeps + 1);
    EXPECT_TRUE(desktop.programs.empty());
    Type("https://exemple.fr/page?a=1;b");
    EXPECT_TRUE(w.DoCommand(kVUVWebShowInBrowserCommand));
    ASSERT_EQ(desktop.programs.size(), 1u);
    EXPECT_EQ(desktop.programs[0], (std::vector<std::string>{"xdg-open", "https://exemple.fr/page?a=1;b"}));
    // A host name typed is loaded over https.
    Type("exemple.fr");
    EXPECT_TRUE(w.DoCommand(kVUVWebGoCommand));
    Str255 url = {};
    Web()->GetWebView()->GetURL(url);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(url + 1), url[0]), "https://exemple.fr");
}

TEST_F(WebDisplays, TheAboutPageIsGivenTheVersionOnceLoaded) {
    PreviewWindow& w = Open();
    ASSERT_TRUE(w.SelectDisplay(kVUVAboutDisplay, false));
    auto* about = dynamic_cast<VUVMainWindowAboutDisplay*>(w.GetDisplay());
    ASSERT_NE(about, nullptr);
    Str255 version = {};
    CPGetApplicationVersion(version);
    const std::string expected = std::string(reinterpret_cast<char*>(version + 1), version[0]);
    EXPECT_EQ(Engine().GetGlobal("version").text, expected);
    EXPECT_EQ(Engine().GetGlobal("shown").text, "Version " + expected);
    // Reloaded, the page is told again.
    Engine().SetGlobal("shown", "");
    EXPECT_TRUE(w.DoCommand(kVUVWebReloadCommand));
    EXPECT_EQ(Engine().GetGlobal("shown").text, "Version " + expected);
}

// With a desktop's engine (slow to make) the about page waits for its window like any
// web pane: chosen while its window is not on the screen, the display makes no engine;
// the window showing loads the page, which is then given the version.
TEST_F(WebDisplays, TheAboutPageMakesNoEngineBeforeItsWindowShows) {
    CountedWebEngines engines(true);
    int& made = engines.made;
    PreviewWindow& w = Open();
    w.GetWindow()->GetCocoaWindow()->OrderOut(); // not on the screen yet
    ASSERT_TRUE(w.SelectDisplay(kVUVAboutDisplay, false));
    EXPECT_EQ(made, 0);
    EXPECT_FALSE(Web()->GetWebView()->HasEngine());

    w.GetWindow()->Show();
    PlatformEventPump& pump = PlatformEventPump::Shared();
    pump.AdvanceTo(pump.Now() + 30, PlatformRunLoopMode::Default);
    EXPECT_EQ(made, 1);
    Str255 version = {};
    CPGetApplicationVersion(version);
    EXPECT_EQ(Engine().GetGlobal("shown").text,
              "Version " + std::string(reinterpret_cast<char*>(version + 1), version[0]));
}

TEST_F(WebDisplays, APreviewComesBackAtThePageAndZoomItWasLeftAt) {
    PreviewWindow& w = Open();
    ASSERT_TRUE(w.SelectDisplay(kPreviewDisplay, false));
    auto* preview = dynamic_cast<VUVMainWindowPrintPreviewDisplay*>(w.GetDisplay());
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->GetNbOfPages(), 3);
    EXPECT_EQ(preview->GetWindow(), w.GetWindow());
    // Shown the first time, it keeps what it starts with.
    const short startZoom = preview->GetZoom();
    EXPECT_EQ(preview->GetCurrentPage(), 1);
    // Keys no pane takes turn its pages: End goes to the last, Home back to the first.
    EXPECT_TRUE(w.HandleKeyDown(4, 0));
    EXPECT_EQ(preview->GetCurrentPage(), 3);
    EXPECT_TRUE(w.HandleKeyDown(1, 0));
    EXPECT_EQ(preview->GetCurrentPage(), 1);
    // Its commands reach it through the window; printing commands are its own.
    EXPECT_TRUE(Enabled(kCPPreviewNextPage));
    EXPECT_TRUE(w.DoCommand(kCPPreviewLastPage));
    EXPECT_TRUE(w.DoCommand(kCPPreviewZoomIn));
    EXPECT_EQ(preview->GetCurrentPage(), 3);
    const short zoom = preview->GetZoom();
    EXPECT_NE(zoom, startZoom);
    bool enabled = false, checked = false;
    EXPECT_FALSE(preview->GetCommandState(kCPCloseCommand, &enabled, &checked));
    EXPECT_FALSE(preview->DoCommand(kCPCloseCommand));

    w.SelectDisplay(kOtherDisplay, false);
    w.SelectDisplay(kPreviewDisplay, false);
    preview = dynamic_cast<VUVMainWindowPrintPreviewDisplay*>(w.GetDisplay());
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->GetCurrentPage(), 3);
    EXPECT_EQ(preview->GetZoom(), zoom);
    // The module going takes its preview with it, and the window forgets it.
    report.module.DeleteAllDependants();
    EXPECT_EQ(w.GetDisplay(), nullptr);
}
