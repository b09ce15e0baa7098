// The menu bar as the program fills it at start-up (file, help, edit, display and
// window menus, with their shortcuts), and the help and tool commands: each opens what
// is installed and says so in an alert when nothing is.
#include "VUVCocoaApplication.h"
#include "app/CPPreferences.h"
#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/UserInteraction.h"
#include "platform/kit/PlatformMenu.h"
#include "platform/wm/PlatformWindow.h"
#include "script/CPWebAccess.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

enum : short { kAlertList = 351, kNoHelpIndex = 80, kNoCalculatorIndex = 81, kNoGuideIndex = 82 };

class ProgramMenus : public HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        PlatformMenuBar::Shared().Reset();
        setenv("XDG_CONFIG_HOME", dir.Path("config").c_str(), 1);
        CPPreferences::ReloadStore();
        PlatformSetTestClock(PlatformDateToSeconds({2024, 3, 1, 9, 0, 0, 0}));
        PlatformSetUI(&ui);
        CPSetInternetProbeHost("");
        std::filesystem::create_directories(dir.Path("app"));
    }
    void TearDown() override {
        PlatformSetUI(nullptr);
        PlatformSetTestClock(std::nullopt);
        CPPreferences::ReloadStore();
        unsetenv("XDG_CONFIG_HOME");
        PlatformMenuBar::Shared().Reset();
        HeadlessFixture::TearDown();
    }
    static PlatformMenu* Menu(const std::string& title) {
        PlatformMenu& main = PlatformMenuBar::Shared().MainMenu();
        for (int i = 0; i < main.Count(); ++i)
            if (PlatformMenu* menu = main.ItemAt(i)->Submenu(); menu && menu->Title() == title) return menu;
        return nullptr;
    }
    // Each item as "title shortcut", "(off)" when disabled, "-" for a separator.
    static std::vector<std::string> Items(const PlatformMenu& menu) {
        std::vector<std::string> out;
        for (int i = 0; i < menu.Count(); ++i) {
            const PlatformMenuItem& item = *menu.ItemAt(i);
            if (item.IsSeparator()) {
                out.push_back("-");
                continue;
            }
            std::string text = item.Title();
            if (!item.ShortcutLabel().empty()) text += " " + item.ShortcutLabel();
            if (!item.IsEnabled()) text += " (off)";
            out.push_back(text);
        }
        return out;
    }
    // The alerts asked, by index of the program's alert list.
    std::vector<short> Alerts() const {
        std::vector<short> out;
        for (const auto& r : ui.requests)
            if (r.kind == PlatformRequestKind::Alert && r.message.listId == kAlertList) out.push_back(r.message.index);
        return out;
    }

    TempFolder dir;
    PlatformScriptedInteraction ui;
};

}  // namespace

TEST_F(ProgramMenus, TheBarHoldsTheEditDisplayAndWindowMenusFilled) {
    VUVCocoaApplication app(dir.Path("app"));
    app.Startup();
    PlatformMenuBar::Shared().Update();

    std::vector<std::string> titles;
    PlatformMenu& main = PlatformMenuBar::Shared().MainMenu();
    for (int i = 0; i < main.Count(); ++i) titles.push_back(main.ItemAt(i)->Submenu()->Title());
    EXPECT_EQ(titles, (std::vector<std::string>{"Kambrio", "Fichier", "Aide", "Édition", "Affichage", "Fenêtre"}));

    // Nothing has the focus: the edit commands wait for a field or a list.
    ASSERT_NE(Menu("Édition"), nullptr);
    EXPECT_EQ(Items(*Menu("Édition")),
              (std::vector<std::string>{"Annuler Ctrl+Z (off)", "-", "Couper Ctrl+X (off)", "Copier Ctrl+C (off)",
                                        "Coller Ctrl+V (off)", "Supprimer (off)", "Tout sélectionner Ctrl+A (off)"}));
    // The main window is on its home page, with one step of history and no sub-view.
    ASSERT_NE(Menu("Affichage"), nullptr);
    EXPECT_EQ(Items(*Menu("Affichage")),
              (std::vector<std::string>{"Accueil (off)", "Précédent", "Suivant (off)", "-",
                                        "Afficher le volet latéral", "Masquer le volet latéral", "-",
                                        "Afficher la vue inférieure (off)", "Masquer la vue inférieure (off)"}));
    ASSERT_NE(Menu("Fenêtre"), nullptr);
    EXPECT_EQ(Items(*Menu("Fenêtre")),
              (std::vector<std::string>{"Fermer la fenêtre Ctrl+W", "Réduire Ctrl+M", "Tout ramener au premier plan", "-",
                                        "Kambrio"}));
    EXPECT_EQ(Menu("Fenêtre")->ItemAt(4)->State(), 1);
    EXPECT_EQ(Items(*Menu("Aide")).front(), "Aide de Kambrio Ctrl+?");

    // The display menu's items act on the main window.
    PlatformWindow* window = PlatformWindowServer::Shared().MainWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(PlatformMenuBar::Shared().PerformPath("Fenêtre/Réduire"));
    EXPECT_TRUE(window->IsMiniaturized());
    EXPECT_TRUE(PlatformMenuBar::Shared().PerformTag(kPlatformWindowItemTagBase + int32_t(window->Id())));
    EXPECT_TRUE(window->IsVisible());
}

TEST_F(ProgramMenus, HelpAndToolsOpenWhatIsInstalledAndSaySoOtherwise) {
    PlatformRecordingDesktop desktop;
    desktop.programsStart = false;
    PlatformScopedDesktop scoped(desktop);
    VUVCocoaApplication app(dir.Path("app"));
    app.IContainer();

    // Nothing installed: each command says so.
    EXPECT_TRUE(app.DoCommand(9603));
    EXPECT_TRUE(app.DoCommand(9800));
    EXPECT_TRUE(app.DoCommand(9602));
    EXPECT_EQ(Alerts(), (std::vector<short>{kNoHelpIndex, kNoCalculatorIndex, kNoGuideIndex}));
    EXPECT_EQ(ui.requests.back().message.text, "Le guide \xC7 Prise en main.pdf \xC8 n\xD5" "est pas install\x8E sur cet ordinateur.");
    // Every usual calculator was looked for, none started.
    ASSERT_EQ(desktop.programs.size(), 6u);
    EXPECT_EQ(desktop.programs.front(), (std::vector<std::string>{"gnome-calculator"}));
    EXPECT_TRUE(std::none_of(PlatformWindowServer::Shared().Windows().begin(),
                             PlatformWindowServer::Shared().Windows().end(),
                             [](PlatformWindow* w) { return w->IsVisible(); }));

    // Installed: the help book opens in its window, the first calculator starts, the
    // guide opens with the desktop's application; nothing more is said.
    const std::string html = dir.Path("app") + "/Documentation/html";
    std::filesystem::create_directories(html);
    std::ofstream(html + "/index.html") << "<html><head><title>Aide de Kambrio</title></head><body>Aide</body></html>";
    std::ofstream(dir.Path("app") + "/Documentation/Prise en main.pdf") << "%PDF-1.4\n";
    desktop.programs.clear();
    desktop.programsStart = true;
    ui.requests.clear();
    EXPECT_TRUE(app.DoCommand(9603));
    EXPECT_TRUE(app.DoCommand(9800));
    EXPECT_TRUE(app.DoCommand(9602));
    EXPECT_TRUE(Alerts().empty());
    EXPECT_EQ(desktop.programs, (std::vector<std::vector<std::string>>{{"gnome-calculator"}}));
    EXPECT_EQ(desktop.sent.size(), 1u);
    EXPECT_NE(PlatformWindowServer::Shared().FindByTitle("Aide de Kambrio"), nullptr);
}
