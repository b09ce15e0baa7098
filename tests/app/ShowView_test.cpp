// The application's scripted page: the values its script is given by screen size, the
// theme it is given, what it remembers, its start script, and the container's commands
// that show and hide it.
#include "account/VUVDocumentHooks.h"
#include "app/VUVContainerWindows.h"
#include "mainwindow/VUVShowView.h"
#include "platform/System.h"
#include "platform/event/PlatformEvent.h"
#include "tests/app/ContainerTestSupport.h"
#include "tests/support/TestStrings.h"

#include <map>
#include <utility>
#include <vector>

namespace {

class Supervisor : public CPPlateformWindowOwnerSupervisor {};

// A system that can show pages, or not.
class CompatiblePage : public VUVShowView {
public:
    CompatiblePage(Supervisor& supervisor, const FSSpec& folder) : VUVShowView(supervisor, folder, nullptr) {}
    bool SystemIsCompatible() override { return compatible; }
    bool compatible = true;
};

class ShowView : public ContainerFixture {
protected:
    void SetUp() override {
        ContainerFixture::SetUp();
        saved = PlatformScreenBounds();
        std::filesystem::create_directories(dir.Path("page/Bleu"));
        PlatformPathToSpec(dir.Path("page"), &folder);
    }
    void TearDown() override {
        PlatformSetScreenBounds(saved);
        ContainerFixture::TearDown();
    }
    static void Screen(int16_t width, int16_t height) { PlatformSetScreenBounds({0, 0, height, width}); }
    static std::string Var(CompatiblePage& page, const char* name) {
        Str255 value = {};
        page.GetScriptRunner().GetVar(Pascal(name), nullptr, value);
        return Text(value);
    }
    PlatformRect saved;
    FSSpec folder;
    Supervisor supervisor;
};

TEST_F(ShowView, TheScriptIsGivenTheLayoutOfTheScreen) {
    struct Case {
        int16_t width, height;
        std::map<std::string, std::string> vars;
    } cases[] = {
        {1280, 800, {{"SCREEN_SIZE", "1024x768"}, {"FRAME_TM_POS", "814"}, {"FRAME_TM_NBR", "6"},
                     {"FRAME_TR_POS", "1130"}, {"FRAME_LM_POS", "120"}, {"FRAME_LB_POS", "639"},
                     {"FRAME_LB_NBR", "3"}, {"LIST_FRAME_H", "20"}, {"LIST_ITEMS_V", "140"},
                     {"CONTENT_LEFT", "400"}, {"CONTENT_TOP", "225"}}},
        {800, 600, {{"SCREEN_SIZE", "800x600"}, {"FRAME_TM_POS", "611"}, {"FRAME_TM_NBR", "2"},
                    {"FRAME_TR_POS", "687"}, {"FRAME_LB_POS", "555"}, {"FRAME_LB_NBR", "2"},
                    {"LIST_FRAME_V", "98"}, {"LIST_ITEMS_H", "19"}, {"CONTENT_LEFT", "170"},
                    {"CONTENT_TOP", "105"}}},
        {1024, 500, {{"SCREEN_SIZE", "1024x768"}, {"FRAME_TM_NBR", "1"}, {"CONTENT_TOP", "140"}}},
        {1023, 768, {{"SCREEN_SIZE", "800x600"}, {"CONTENT_TOP", "189"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        Screen(c.width, c.height);
        CompatiblePage page(supervisor, folder);
        // Without its start script the page is prepared but not started.
        EXPECT_FALSE(page.Install());
        EXPECT_TRUE(page.CanBeEnabled());
        EXPECT_FALSE(page.IsVisible());
        for (const auto& [name, value] : c.vars)
            EXPECT_EQ(Var(page, name.c_str()), value) << name;
        EXPECT_EQ(Var(page, "PLATEFORME"), "Mac");
        EXPECT_EQ(Var(page, "CMD_QUIT"), "10");
        EXPECT_EQ(Var(page, "CMD_PAGESETUP"), "8");
    }
    EXPECT_TRUE(ui.requests.empty());
}

TEST_F(ShowView, APageThatCannotBeShownIsRememberedAsDisabled) {
    struct Case {
        int16_t width;
        bool compatible, enabled;
        short alert; // 0: none
    } cases[] = {
        {799, true, true, 29},
        {1280, false, true, 30},
        {799, true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        ui.requests.clear();
        gGlobalPrefs->SetShowViewEnabled(c.enabled);
        Screen(c.width, 600);
        {
            CompatiblePage page(supervisor, folder);
            page.compatible = c.compatible;
            EXPECT_FALSE(page.Install());
            EXPECT_FALSE(page.CanBeEnabled());
            EXPECT_EQ(Var(page, "SCREEN_SIZE"), "");
        }
        EXPECT_FALSE(gGlobalPrefs->GetShowViewEnabled());
        ASSERT_EQ(ui.requests.size(), c.alert ? 1u : 0u);
        if (c.alert) {
            EXPECT_EQ(ui.requests[0].message.index, c.alert);
        }
    }
}

TEST_F(ShowView, TheThemeMustBeOneOfThePageFolder) {
    Screen(1280, 800);
    for (const auto& [stored, style] : std::vector<std::pair<std::string, std::string>>{
             {"Bleu", "Bleu"}, {"Vert", "Indigo"}, {"", "Indigo"}}) {
        gGlobalPrefs->SetShowViewTheme(Pascal(stored));
        {
            CompatiblePage page(supervisor, folder);
            page.Install();
            EXPECT_EQ(Var(page, "STYLE"), style) << stored;
            page.OnEvent(998, true);
            EXPECT_EQ(page.GetStoredEvent(), 998);
            page.Show();
            EXPECT_TRUE(page.IsVisible());
        }
        // The page remembers what it showed and that it was visible.
        Str255 theme = {};
        ASSERT_TRUE(gGlobalPrefs->GetShowViewTheme(theme));
        EXPECT_EQ(Text(theme), style);
        EXPECT_TRUE(gGlobalPrefs->GetShowViewEnabled());
    }
}

TEST_F(ShowView, TheContainerMakesNoPageAndKeepsItsCommandsDisabled) {
    EXPECT_EQ(gShowView, nullptr);
    for (uint32_t command : {9500u, 9501u, 9502u}) {
        bool enabled = true, checked = true;
        ASSERT_TRUE(app->GetCommandState(command, &enabled, &checked));
        EXPECT_FALSE(enabled) << command;
        EXPECT_FALSE(checked) << command;
        EXPECT_FALSE(app->DoCommand(command));
    }
    // The page's commands go to the container, which runs only what it enables.
    CompatiblePage page(supervisor, folder);
    EXPECT_EQ(page.GetCommandHandler(), app.get());
    EXPECT_FALSE(page.DoCmd(0, 9500));
}

TEST_F(ShowView, AStartedPageRunsItsScriptAndTheContainersCommandsShowAndHideIt) {
    Screen(1280, 800);
    // '|' the TAB after a command word.
    std::string script = "TEXT|NAME=titre,HPOS=<CONTENT_LEFT>,VPOS=40,TEXT=Bienvenue <PLATEFORME>\r"
                         "ACTION|NAME=montrer,EVENT=998,TYPE=SET,VARNAME=VU,VALUE=oui\r";
    for (char& c : script) c = c == '|' ? '\t' : c;
    dir.Write("page/Script.SVS", script);
    auto* page = new CompatiblePage(supervisor, folder);
    ASSERT_TRUE(page->Install());
    ASSERT_EQ(page->GetNbOfItems(), 1);
    ASSERT_NE(page->GetShowViewWindow(), nullptr);
    EXPECT_TRUE(page->IsVisible());
    // A window coming to front hands its event over for later; showing runs the last one.
    page->OnEvent(998, true);
    EXPECT_EQ(Var(*page, "VU"), "");
    gShowView = page;
    bool enabled = false, checked = false;
    ASSERT_TRUE(app->GetCommandState(9500, &enabled, &checked));
    EXPECT_TRUE(enabled);
    EXPECT_TRUE(checked);
    EXPECT_TRUE(app->DoCommand(9501));
    EXPECT_FALSE(page->IsVisible());
    EXPECT_TRUE(app->DoCommand(9502));
    EXPECT_TRUE(page->IsVisible());
    EXPECT_EQ(Var(*page, "VU"), "oui");
    // Loading the sample group goes to the container, which answers as its command does.
    EXPECT_FALSE(page->DoCmd(1, 2902));
    gShowView = nullptr;
    delete page;
    EXPECT_TRUE(gGlobalPrefs->GetShowViewEnabled());
    // The page's idle timer is let go by the pump.
    PlatformEventPump::Shared().Reset();
}

// A start script over one of the interpreter's bounds leaves its error on the page,
// which runs nothing more; the program goes on.
TEST_F(ShowView, AStartScriptOverItsBoundsShowsItsErrorAndTheProgramGoesOn) {
    Screen(1280, 800);
    std::string options = "SET\tNAME=x";
    for (int n = 0; n < 1001; ++n) options += ",A" + std::to_string(n) + "=1";
    const struct {
        const char* name;
        std::string script;
        int32_t timeLimit; // milliseconds, 0: the page's own
        const char* words;
    } cases[] = {
        {"1,001 options on a line", "TEXT\tNAME=t,TEXT=Bienvenue\r" + options + "\r", 0, "porte plus de 1000 options"},
        {"a loop that never ends",
         "TEXT\tNAME=t,TEXT=Bienvenue\rACTION\tNAME=a,EVENT=998,TYPE=SET,VARNAME=VU,VALUE=oui\r"
         "LABEL\tNAME=top\rGOTO\tLABEL=top\r",
         30, "tourne depuis plus de 0,03 secondes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dir.Write("page/Script.SVS", c.script);
        CompatiblePage page(supervisor, folder);
        EXPECT_EQ(page.GetTimeLimit(), kCPShowViewTimeLimit);
        if (c.timeLimit) page.SetTimeLimit(c.timeLimit);
        ASSERT_TRUE(page.Install());
        EXPECT_NE(page.GetFault().find(c.words), std::string::npos) << page.GetFault();
        EXPECT_TRUE(page.IsVisible());
        // Nothing of the stopped page runs.
        page.OnEvent(998);
        EXPECT_FALSE(page.Timer());
        EXPECT_EQ(Var(page, "VU"), "");
    }
    PlatformEventPump::Shared().Reset();
}

TEST_F(ShowView, WithoutTheWindowFloorThereIsNoPageNorAboutScreenAndNoWindowCounts) {
    Screen(1280, 800);
    dir.Write("page/Script.SVS", "TEXT\tNAME=titre,HPOS=10,VPOS=10,TEXT=Bienvenue\r");
    auto page = std::make_unique<CompatiblePage>(supervisor, folder);
    ASSERT_TRUE(page->Install());
    ASSERT_TRUE(page->IsVisible());
    {
        // The container asks only through the table the window floor fills in.
        struct Restore {
            VUVContainer& app;
            CPWindow* window;
            VUVContainerWindows installed = gDocumentHooks.container;
            ~Restore() {
                gDocumentHooks.container = installed;
                app.RemoveWindow(window);
                gShowView = nullptr;
            }
        } restore{*app, page->GetShowViewWindow()};
        gShowView = page.get();
        app->AddWindow(page->GetShowViewWindow());
        for (const bool filled : {false, true}) {
            SCOPED_TRACE(filled);
            gDocumentHooks.container = filled ? restore.installed : VUVContainerWindows{};
            bool enabled = !filled, checked = !filled;
            ASSERT_TRUE(app->GetCommandState(9502, &enabled, &checked));
            EXPECT_EQ(enabled, filled);
            EXPECT_EQ(checked, filled);
            EXPECT_EQ(app->HasVisibleWindows(), filled);
            if (!filled) {
                EXPECT_FALSE(app->DoCommand(9501));
                EXPECT_FALSE(app->DoCommand(1)); // the about screen
                app->DoUserDisplayShowView();
            }
            EXPECT_TRUE(page->IsVisible());
            EXPECT_EQ(gShowView, page.get());
        }
    }
    page.reset();
    // The page's idle timer is let go by the pump.
    PlatformEventPump::Shared().Reset();
}

} // namespace
