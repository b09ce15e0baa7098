// The main window over a real container: its title, the documents pane's rows for the
// home page, the group and the accounts outside it, the displays pane of the home
// item, the message bar and what the window keeps in the global preferences.
#include "tests/app/ContainerTestSupport.h"

#include "account/VUVCompte.h"
#include "app/VUVGlobalPreferences.h"
#include "mainwindow/VUVMainWindow.h"
#include "platform/testkit/PlatformImageCompare.h"
#include "platform/wm/PlatformWindow.h"
#include "records/Facture.h"
#include "tests/support/MemoryCompte.h"
#include "tests/support/MemoryUserPreferences.h"
#include "tests/support/RecordingLauncher.h"
#include "tests/support/TestStrings.h"
#include "ui/CPPane.h"
#include "ui/CPWindow.h"

#include <memory>

namespace {

class MainWindow : public HeadlessContainerFixture {
protected:
    void TearDown() override {
        for (VUVMainWindow* w : windows) delete w;
        windows.clear();
        HeadlessContainerFixture::TearDown();
    }
    VUVMainWindow& Open() {
        windows.push_back(new VUVMainWindow(*app, *app));
        windows.back()->SetContext();
        return *windows.back();
    }
    void Close(VUVMainWindow& w) {
        windows.erase(std::find(windows.begin(), windows.end(), &w));
        delete &w;
    }
    static std::string Title(VUVMainWindow& w) {
        Str255 name = {};
        w.GetWindow()->GetName(name);
        return std::string(reinterpret_cast<char*>(name + 1), name[0]);
    }
    // The documents pane as "id name" lines, children indented.
    static std::string Rows(CPHierarchicView& view) {
        std::string text;
        for (long line = 1; line <= view.GetNbOfItems(); ++line) {
            CPHierarchicViewItem item;
            short level = 0;
            bool expanded = false;
            int32_t ref = 0;
            if (!view.GetNthItem(line, &item, &level, &expanded, &ref) || item.id == 0) continue;
            text += std::string(size_t(level > 0 ? level : 0) * 2, ' ') + std::to_string(item.id) + " " +
                    std::string(reinterpret_cast<char*>(item.name + 1), item.name[0]) + "\n";
        }
        return text;
    }
    VUVCompte* Create(const char* name) {
        VUVUserCompteServices* made = nullptr;
        EXPECT_TRUE(app->CreateCompte(dir.Spec(name), &made));
        return dynamic_cast<VUVCompte*>(made);
    }
    std::vector<VUVMainWindow*> windows;
};

} // namespace

TEST_F(MainWindow, TitlesCountTheOpenWindowsAndStartAgainWhenAllAreClosed) {
    VUVMainWindow& first = Open();
    VUVMainWindow& second = Open();
    EXPECT_EQ(Title(first), "Kambrio");
    EXPECT_EQ(Title(second), "Kambrio 2");
    EXPECT_EQ(VUVMainWindow::GetMainWindowCount(), 2);
    Close(first);
    Close(second);
    EXPECT_EQ(Title(Open()), "Kambrio");
}

// The last window's place comes back for its own group only: a group made later at the
// address of the one that closed (built here in the same storage) starts on its own row.
TEST_F(MainWindow, TheLastWindowsPlaceComesBackForItsGroupAndNotForOneMadeWhereItWas) {
    alignas(MemoryUserPreferences) unsigned char storage[sizeof(MemoryUserPreferences)];
    auto* first = new (storage) MemoryUserPreferences(dir.Spec("Un"));
    VUVMainWindow& w = Open();
    EXPECT_EQ(w.GetSelectedDocumentItem(), kVUVGroupItem);
    w.GoHome();
    Close(w);
    EXPECT_EQ(Open().GetSelectedDocumentItem(), kVUVHomeItem);
    Close(*windows.back());

    first->~MemoryUserPreferences();
    auto* second = new (storage) MemoryUserPreferences(dir.Spec("Deux"));
    ASSERT_EQ(static_cast<void*>(second), static_cast<void*>(first));
    EXPECT_EQ(Open().GetSelectedDocumentItem(), kVUVGroupItem);
    Close(*windows.back());
    second->~MemoryUserPreferences();
}

TEST_F(MainWindow, TheHomePageWithNothingKnownListsNoDocumentAndOffersHelpAndSites) {
    VUVMainWindow& w = Open();
    EXPECT_EQ(Rows(*w.GetDocumentsView()), "");
    EXPECT_EQ(w.GetSelectedDocumentItem(), kVUVHomeItem);
    EXPECT_EQ(w.GetSelectedDisplayItem(), 1);
    const std::string displays = Rows(*w.GetDisplaysView());
    EXPECT_EQ(displays.substr(0, displays.find("300")),
              "100 Aide\n  102 Guide de prise en main\n  103 Manuel d'utilisation\n  104 Questions-R\x8Eponses\n"
              "  105 Comment faire ?\n  106 Mod\x8Fles de documents\n  108 Op\x8Erations sp\x8E" "ciales\n"
              "  107 Synchronisation\n");
    // The banks' sites stay folded.
    EXPECT_NE(displays.find("400 Sites de banques\n"), std::string::npos);
    EXPECT_EQ(displays.find("311 AXA"), std::string::npos);
    bool enabled = true, checked = false;
    EXPECT_TRUE(w.GetCommandState(kVUVGoHomeCommand, &enabled, &checked));
    EXPECT_FALSE(enabled);
    Str255 help = {};
    EXPECT_TRUE(w.GetDocumentItemHelp(kVUVHomeItem, help));
    EXPECT_FALSE(w.GetDocumentItemHelp(kVUVOtherComptesHeaderItem, help));
}

TEST_F(MainWindow, TheOpenGroupListsItsAccountsAndAnAccountSelectedBecomesTheWindowsAccount) {
    ASSERT_TRUE(app->SwitchUserPreferences(dir.Spec("Famille"), true));
    VUVCompte* courant = Create("Courant");
    VUVCompte* livret = Create("Livret");
    ASSERT_TRUE(courant && livret);
    VUVUserPreferences* group = VUVGetUserPreferences();
    ASSERT_EQ(group->AddCompte(dir.Spec("Courant")), 1);
    ASSERT_EQ(group->AddCompte(dir.Spec("Livret")), 2);
    VUVMainWindow& w = Open();
    EXPECT_EQ(Rows(*w.GetDocumentsView()), "6 Famille\n  1001 Courant\n  1002 Livret\n");
    EXPECT_EQ(w.GetSelectedDocumentItem(), kVUVGroupItem);
    ASSERT_TRUE(w.SelectDocumentItem(1002, false, true));
    EXPECT_EQ(w.GetCompte(), livret);
    short item = 0;
    short id = 0;
    ASSERT_TRUE(group->GetCompteID(*courant, &id));
    EXPECT_TRUE(w.FindCompteDocumentID(id, &item));
    EXPECT_EQ(item, 1001);
    // The account closing leaves its row, forgets the account and takes its displays away.
    delete livret;
    VUVMainWindowCompteInfos infos;
    ASSERT_TRUE(w.GetCompteInfos(1002, &infos));
    EXPECT_EQ(infos.compte, nullptr);
    EXPECT_EQ(w.GetCompte(), nullptr);
    EXPECT_EQ(w.GetSelectedDocumentItem(), 0);
    EXPECT_EQ(Rows(*w.GetDocumentsView()), "6 Famille\n  1001 Courant\n  1002 Livret\n");
    // Selecting it opens it again through the group.
    ASSERT_TRUE(w.SelectDocumentItem(1002, false, true));
    ASSERT_NE(w.GetCompte(), nullptr);
    EXPECT_EQ(w.GetSelectedDocumentItem(), 1002);
    // Another group takes the first one's place; the accounts still open are outside it.
    ASSERT_TRUE(app->SwitchUserPreferences(dir.Spec("Autre"), true));
    EXPECT_EQ(Rows(*w.GetDocumentsView()), "6 Autre\n7 Autres comptes\n  2001 Courant\n  2002 Livret\n");
    EXPECT_EQ(w.GetUserPreferences(), VUVGetUserPreferences());
}

TEST_F(MainWindow, AccountsOutsideTheGroupGetRowsWhoseIdsAreTakenAgainOnceFree) {
    ASSERT_TRUE(app->SwitchUserPreferences(dir.Spec("Famille"), true));
    VUVMainWindow& w = Open();
    auto a = std::make_unique<MemoryCompte>("Ailleurs", "/autres");
    auto b = std::make_unique<MemoryCompte>("Dehors", "/autres");
    w.CompteOpened(*a);
    EXPECT_EQ(Rows(*w.GetDocumentsView()), "6 Famille\n7 Autres comptes\n  2001 Ailleurs\n");
    EXPECT_EQ(w.GetSelectedDocumentItem(), 2001);
    EXPECT_EQ(w.GetCompte(), a.get());
    w.CompteClosed(*a);
    // A closed outside account's row stays and cannot be selected...
    EXPECT_FALSE(w.SelectDocumentItem(2001, false, true));
    // ...until another account takes its id.
    w.CompteOpened(*b);
    EXPECT_EQ(Rows(*w.GetDocumentsView()), "6 Famille\n7 Autres comptes\n  2001 Dehors\n");
    EXPECT_TRUE(w.SelectDocumentItem(2001, true, true));
    EXPECT_EQ(w.GetCompte(), b.get());
}

TEST_F(MainWindow, ThousandthAccountOutsideTheGroupIsRefusedWithAnAlert) {
    ASSERT_TRUE(app->SwitchUserPreferences(dir.Spec("Famille"), true));
    VUVMainWindow& w = Open();
    std::vector<std::unique_ptr<MemoryCompte>> comptes;
    for (int n = 0; n < 1000; ++n) {
        comptes.push_back(std::make_unique<MemoryCompte>(("C" + std::to_string(n)).c_str(), "/autres"));
        w.CompteOpened(*comptes.back());
    }
    const auto& entries = w.GetCompteEntries();
    ASSERT_EQ(entries.size(), 999u);
    EXPECT_EQ(entries.back().itemID, kVUVLastOtherCompteItem);
    EXPECT_EQ(ui.Of(PlatformRequestKind::Warning).size(), 1u);
    // Once one closes, the waiting account finds a row.
    w.CompteClosed(*comptes[5]);
    w.CompteOpened(*comptes.back());
    EXPECT_EQ(w.GetCompte(), comptes.back().get());
    EXPECT_EQ(w.GetSelectedDocumentItem(), kVUVFirstOtherCompteItem + 5);
    for (auto& c : comptes) w.CompteClosed(*c);
}

TEST_F(MainWindow, TheMessageBarPushesTheDisplayAreaDownAndGoesAway) {
    VUVMainWindow& w = Open();
    // No home page is installed here: the bar says so rather than leave the area blank.
    EXPECT_TRUE(w.MessageVisible());
    EXPECT_EQ(w.GetMessageID(), 90);
    w.HideMessage();
    short h = 0, v = 0, width = 0, height = 0;
    w.GetDisplayArea()->GetPosition(&h, &v);
    w.GetDisplayArea()->GetSize(&width, &height);
    w.ShowMessage(3, Pascal("Mise \x88 jour disponible").b, nullptr, nullptr, 0);
    w.ShowMessage(4, Pascal("Autre").b, nullptr, nullptr, 0); // replaces, no second bar
    EXPECT_TRUE(w.MessageVisible());
    EXPECT_EQ(w.GetMessageID(), 4);
    short v2 = 0, height2 = 0;
    w.GetDisplayArea()->GetPosition(&h, &v2);
    w.GetDisplayArea()->GetSize(&width, &height2);
    EXPECT_EQ(v2, v + 25);
    EXPECT_EQ(height2, height - 25);
    w.HideMessage();
    EXPECT_FALSE(w.MessageVisible());
    w.GetDisplayArea()->GetPosition(&h, &v2);
    EXPECT_EQ(v2, v);
}

TEST_F(MainWindow, APositionKeptOffTheScreenIsBroughtBackAndTheWindowsPlaceIsKept) {
    gGlobalPrefs->SetMainWindowPosition(VUVWindowPosition{1200, 2400, 1900, 3600});
    VUVMainWindow& w = Open();
    Rect r;
    w.GetWindow()->GetPosition(&r);
    EXPECT_EQ(r, (Rect{200, 240, 900, 1440}));
    w.GetWindow()->SetPosition(Rect{40, 50, 640, 1150});
    Close(w);
    VUVWindowPosition kept;
    ASSERT_TRUE(gGlobalPrefs->GetMainWindowPosition(&kept));
    EXPECT_EQ(kept.top, 40);
    EXPECT_EQ(kept.right, 1150);
}

// One picture of each main state: the home page, the group, an account selected.
TEST_F(MainWindow, HomeGroupAndAccountLookAsTheirPictures) {
    gGlobalPrefs->SetMainWindowPosition(VUVWindowPosition{40, 20, 640, 1044});
    const auto check = [](VUVMainWindow& w, const std::string& name) {
        PlatformWindow* platform = w.GetWindow()->GetCocoaWindow();
        ASSERT_NE(platform, nullptr);
        platform->Display();
        std::string message;
        EXPECT_TRUE(PlatformCheckGolden(platform->Backing(),
                                        std::string(KAMBRIO_SOURCE_DIR) + "/tests/goldens/mainwindow/" + name + ".png",
                                        std::string(KAMBRIO_BINARY_DIR) + "/golden-output/mainwindow/" + name + "-", {},
                                        message))
            << message;
    };
    VUVMainWindow& w = Open();
    check(w, "home");
    ASSERT_TRUE(app->SwitchUserPreferences(dir.Spec("Famille"), true));
    ASSERT_TRUE(Create("Courant"));
    ASSERT_EQ(VUVGetUserPreferences()->AddCompte(dir.Spec("Courant")), 1);
    EXPECT_EQ(Rows(*w.GetDocumentsView()), "6 Famille\n  1001 Courant\n");
    check(w, "group");
    ASSERT_TRUE(w.SelectDocumentItem(1001, false, true));
    w.GetDocumentsView()->SelectItemByID(1001);
    check(w, "account");
}

// The documents pane's contextual menu, item by item: reveal a file (the group's
// through its alias when the account is closed), forget a recent group or all of
// them, take an account out of the group after asking (twice when invoices are paid
// into it); an item of another kind offers one disabled entry that does nothing.
TEST_F(MainWindow, TheDocumentsMenuRevealsForgetsAndTakesAnAccountOutOfTheGroup) {
    std::deque<PlatformEvent> input;
    backend->SetInputSource([&](uint32_t) {
        if (input.empty()) return false;
        PlatformEventPump::Shared().Post(input.front());
        input.pop_front();
        return true;
    });
    const auto key = [](char32_t ch) {
        PlatformEvent e;
        e.kind = PlatformEventKind::KeyDown;
        e.ch = ch;
        return e;
    };
    const PlatformEvent down = key(0xF701), enter = key(U'\r'), escape = key(0x1B);
    RecordingLauncher launcher;
    PlatformScopedDesktop scoped(launcher);

    std::filesystem::create_directories(dir.Path("anciens"));
    for (const char* name : {"anciens/Un", "anciens/Deux", "Famille"})
        ASSERT_TRUE(app->SwitchUserPreferences(dir.Spec(name), true));
    VUVCompte* courant = Create("Courant");
    VUVCompte* livret = Create("Livret");
    ASSERT_TRUE(courant && livret);
    VUVUserPreferences* group = VUVGetUserPreferences();
    ASSERT_EQ(group->AddCompte(dir.Spec("Courant")), 1);
    ASSERT_EQ(group->AddCompte(dir.Spec("Livret")), 2);
    delete livret; // closed: its file is found through the group
    VUVMainWindow& w = Open();
    MemoryCompte dehors("Dehors", "/autres");
    w.CompteOpened(dehors);
    CPHierarchicView& pane = *w.GetDocumentsView();
    const auto menu = [&](short id, std::deque<PlatformEvent> keys) {
        int32_t ref = 0;
        long line = 0;
        ASSERT_TRUE(pane.FindItemByID(id, &ref, &line)) << id;
        input = std::move(keys);
        pane.LongClickInItem(ref, Point{5, 5}, 0);
        EXPECT_TRUE(input.empty());
    };
    const auto recent = [&] {
        std::vector<FSSpec> files;
        app->GetRecentUserPrefs(files);
        std::string names;
        for (const FSSpec& f : files) names += std::string(reinterpret_cast<const char*>(f.name + 1), f.name[0]) + ";";
        return names;
    };
    // The menu opens on no item: Down reaches the first.
    ASSERT_EQ(Rows(pane), "6 Famille\n  1001 Courant\n  1002 Livret\n7 Autres comptes\n  2001 Dehors\n");
    menu(kVUVGroupItem, {down, enter});
    menu(kVUVFirstGroupCompteItem + 1, {down, enter});
    menu(kVUVFirstOtherCompteItem, {down, enter});
    // One of another kind: a single disabled entry, nothing done.
    menu(kVUVOtherComptesHeaderItem, {enter, escape}); // Return chooses nothing
    menu(kVUVGroupItem, {escape});
    // The account outside the group lives in memory: there is no file to show.
    const std::vector<std::vector<std::string>> revealed = {{"xdg-open", dir.path}, {"xdg-open", dir.path}};
    EXPECT_EQ(launcher.runs, revealed);

    // The home page's recent groups.
    ASSERT_EQ(recent(), "Famille;Deux;Un;");
    w.GoHome();
    menu(kVUVFirstRecentItem + 1, {down, enter});
    EXPECT_EQ(launcher.runs.back(), (std::vector<std::string>{"xdg-open", dir.Path("anciens")}));
    menu(kVUVFirstRecentItem + 1, {down, down, enter});
    EXPECT_EQ(recent(), "Famille;Un;");
    menu(kVUVRecentHeaderItem, {down, enter});
    EXPECT_EQ(recent(), "");
    w.SetContext(group, kVUVGroupItem, 0);
    w.CompteClosed(dehors);

    // An invoice paid into the account: a second question; no keeps the group.
    short id = 0;
    ASSERT_TRUE(group->GetCompteID(*courant, &id));
    Facture paid;
    paid.header.compte = id;
    paid.header.operation = 3;
    int32_t invoice = 0;
    group->AddFacture(paid, &invoice, false);
    ui.yesNoAnswers = {false};
    menu(kVUVFirstGroupCompteItem, {down, down, enter});
    ui.yesNoAnswers = {true, false};
    menu(kVUVFirstGroupCompteItem, {down, down, enter});
    EXPECT_EQ(ui.Of(PlatformRequestKind::YesNo).size(), 3u);
    EXPECT_EQ(group->GetNbOfComptes(), 2);
    ui.yesNoAnswers = {true, true};
    menu(kVUVFirstGroupCompteItem, {down, down, enter});
    EXPECT_EQ(group->GetNbOfComptes(), 1);
    EXPECT_TRUE(group->CanDeleteCompte(id)); // the invoice lost its account
    EXPECT_TRUE(ui.yesNoAnswers.empty());
}

TEST_F(MainWindow, AnOptionDoubleClickOpensASecondWindowOnTheSameContext) {
    ASSERT_TRUE(app->SwitchUserPreferences(dir.Spec("Famille"), true));
    VUVCompte* courant = Create("Courant");
    ASSERT_TRUE(courant);
    ASSERT_EQ(VUVGetUserPreferences()->AddCompte(dir.Spec("Courant")), 1);
    VUVMainWindow& w = Open();
    CPHierarchicView& pane = *w.GetDocumentsView();
    int32_t ref = 0;
    long line = 0;
    ASSERT_TRUE(pane.FindItemByID(kVUVFirstGroupCompteItem, &ref, &line));
    pane.ClickInItem(ref, false, 0);
    ASSERT_EQ(w.GetSelectedDocumentItem(), kVUVFirstGroupCompteItem);
    const size_t before = app->GetMainWindows().size();
    pane.ClickInItem(ref, true, kPlatformOptionKey);
    ASSERT_EQ(app->GetMainWindows().size(), before + 1);
    auto* second = dynamic_cast<VUVMainWindow*>(app->GetMainWindows().back());
    ASSERT_NE(second, nullptr);
    windows.push_back(second);
    EXPECT_EQ(second->GetUserPreferences(), w.GetUserPreferences());
    EXPECT_EQ(second->GetSelectedDocumentItem(), kVUVFirstGroupCompteItem);
    // A plain double-click only selects.
    pane.ClickInItem(ref, true, 0);
    EXPECT_EQ(app->GetMainWindows().size(), before + 1);
}
