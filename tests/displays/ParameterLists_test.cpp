// The group's and the account's parameter lists in the main window: each list display by
// its id, its class, the number it keeps its split under, split or plain, what its strip
// offers and the help menu it brings; the lower pane of a record chosen listing as many
// operations as the account holds for it; the currencies' update leading to the rates'
// update and back; the returns that the list cannot add; selections naming records gone.
#include "tests/app/ContainerTestSupport.h"

#include "account/VUVCompte.h"
#include "app/VUVWebSite.h"
#include "core/CPDates.h"
#include "core/CPString.h"
#include "core/CocoaStrings.h"
#include "displays/account/VUVMainWindowCompteListeDisplay.h"
#include "displays/group/VUVMainWindowGroupeCategoriesDisplays.h"
#include "displays/group/VUVMainWindowGroupeDeclarationsTVADisplay.h"
#include "displays/group/VUVMainWindowGroupeDevisesDisplay.h"
#include "displays/group/VUVMainWindowGroupeFamillesDisplay.h"
#include "displays/group/VUVMainWindowGroupeRepertoiresDisplay.h"
#include "displays/group/VUVMainWindowGroupeTauxTVADisplay.h"
#include "displays/group/VUVMainWindowUpdateDevisesDisplay.h"
#include "group/VUVUserPreferences.h"
#include "group/VUVUserSets.h"
#include "platform/Clock.h"
#include "platform/event/PlatformEvent.h"
#include "mainwindow/VUVMainWindow.h"
#include "mainwindow/VUVMainWindowControls.h"
#include "mainwindow/VUVMainWindowSplitView.h"
#include "mainwindow/VUVMainWindowSubDisplay.h"
#include "platform/MacRoman.h"
#include "platform/testkit/PlatformImageCompare.h"
#include "platform/wm/PlatformWindow.h"
#include "records/Operation.h"
#include "records/UserCompte.h"
#include "script/CPScriptStock.h"
#include "script/CPWebAccess.h"
#include "tests/support/LocalHttpServer.h"
#include "ui/CPControl.h"
#include "ui/CPDataViewerPanes.h"
#include "ui/CPViewToolbarView.h"
#include "ui/CPMenuBar.h"
#include "ui/CPWindow.h"

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

uint32_t Day(int d, int m, int y) { return CPGetDate(uint16_t(d), uint16_t(m), uint16_t(y)) + 12 * 3600; }

struct Pascal {
    explicit Pascal(const char* utf8) { stringToPString(utf8, p); }
    unsigned char p[256] = {};
};

void Walk(PlatformView* view, std::vector<PlatformView*>& out) {
    if (!view) return;
    out.push_back(view);
    for (PlatformView* sub : view->Subviews()) Walk(sub, out);
}

// The records each kind of line carries, the same in the group and in the account.
enum : short { kHonoraires = 901, kLoyer = 903, kAtelier = 701, kNormal = 601, kDupont = 501, kChantier = 401 };

class ParameterLists : public HeadlessContainerFixture {
protected:
    void SetUp() override {
        HeadlessContainerFixture::SetUp();
        ASSERT_TRUE(app->SwitchUserPreferences(dir.Spec("Famille"), true));
        VUVUserCompteServices* made = nullptr;
        ASSERT_TRUE(app->CreateCompte(dir.Spec("Courant"), &made));
        compte = dynamic_cast<VUVCompte*>(made);
        ASSERT_NE(compte, nullptr);
        VUVUserPreferences& group = Group();
        Both(group.GetCategories(), compte->GetCategories(), kHonoraires, "Honoraires");
        Both(group.GetCategories(), compte->GetCategories(), kLoyer, "Loyer");
        Both(group.GetAffectations(), compte->GetAffectations(), kAtelier, "Atelier");
        Both(group.GetTVAs(), VUVGetCompteRecordsSet(*compte, VUVCompteRecordsKind::kTauxTVA), kNormal, "Normal");
        Both(group.GetTiers(), compte->GetTiers(), kDupont, "Dupont");
        Both(group.GetAffaires(), compte->GetAffaires(), kChantier, "Chantier");
        ASSERT_GE(group.AddCompte(dir.Spec("Courant")), 1);
        Add(1200, kHonoraires, kAtelier, kNormal, kDupont, kChantier);
        Add(800, kHonoraires, 0, 0, 0, 0);
        Add(-700, kLoyer, kAtelier, 0, 0, 0);
    }
    void TearDown() override {
        window.reset();
        HeadlessContainerFixture::TearDown();
    }
    // A record of that name in both sets, each with its default content.
    static void Both(CPResourceSet* groupSet, CPResourceSet* compteSet, short id, const char* name) {
        for (CPResourceSet* set : {groupSet, compteSet}) {
            ASSERT_NE(set, nullptr) << name;
            std::vector<unsigned char> record(std::max<uint32_t>(set->GetDefaultBufferSize(), 1));
            set->GetDefaultResource(id, record.data());
            Pascal n(name);
            set->AddResource(id, n.p, record.data(), set->GetDefaultSize(), nullptr);
        }
    }
    void Add(double amount, short categorie, short affectation, short tva, short tiers, short affaire) {
        Operation op;
        op.date = Day(5, 3, 2026);
        op.mois = CPGetMonth(op.date);
        CPStrCopy(Pascal("Opération").p, op.libelle);
        op.montant = amount;
        op.status = kOpEngage;
        op.categorie = categorie;
        op.affectation = affectation;
        op.tva = tva;
        op.tiers = tiers;
        op.affaire = affaire;
        int32_t id = 0;
        compte->AddOperation(op, &id, false);
        operations.push_back(op);
    }
    // The account's operations that carry that record: the count the lower pane must show.
    size_t Carrying(short Operation::*field, short id) const {
        size_t n = 0;
        for (const Operation& op : operations) n += op.*field == id;
        return n;
    }
    VUVMainWindow& Open() {
        window = std::make_unique<VUVMainWindow>(*app, *app);
        window->SetContext();
        return *window;
    }
    VUVUserPreferences& Group() { return *VUVGetUserPreferences(); }
    std::string FirstHelpItem() {
        CPMenuBar bar;
        int32_t help = 0;
        Str255 name = {};
        if (!bar.GetMenuByID(2, &help) || !bar.GetMenuItemName(help, 1, name)) return "?";
        return PlatformMacRomanToUTF8(std::string_view(reinterpret_cast<char*>(name + 1), name[0]));
    }

    VUVCompte* compte = nullptr;
    std::vector<Operation> operations;
    std::unique_ptr<VUVMainWindow> window;
};

using Buttons = std::vector<std::string>;
const Buttons kCategoriesButtons{"Ajouter une nouvelle catégorie", "Supprimer une catégorie",
                                 "Modifier une catégorie", "Trier par ordre alphabétique", "Présentation d'origine"};
const Buttons kAffectationsButtons{"Ajouter une nouvelle affectation", "Supprimer une affectation",
                                   "Modifier une affectation", "Trier par ordre alphabétique",
                                   "Présentation d'origine"};

} // namespace

// Every parameter list by its id: built of its class, over its bar for a segment, split
// with its hint below and its layout kept under its own number when it leaves, or plain;
// its strip's buttons as screen readers name them, the help menu it brings, and for one
// record chosen the lower pane listing exactly the account's operations that carry it.
TEST_F(ParameterLists, EachListDisplayByItsId) {
    using Is = std::function<bool(VUVMainWindowDisplay*)>;
    const auto is = [](auto* kind) -> Is {
        return [](VUVMainWindowDisplay* d) { return dynamic_cast<decltype(kind)>(d) != nullptr; };
    };
    const Buttons posts{"Ajouter un nouveau poste budgétaire", "Supprimer un poste budgétaire",
                        "Modifier un poste budgétaire", "Présentation d'origine"};
    const Buttons familles{"Ajouter une nouvelle famille comptable", "Supprimer une famille comptable",
                           "Modifier une famille comptable", "Présentation d'origine"};
    const Buttons taux{"Ajouter un nouveau taux de TVA", "Supprimer un taux de TVA", "Modifier un taux de TVA",
                       "Trier par ordre alphabétique", "Présentation d'origine"};
    const Buttons devises{"Ajouter une nouvelle devise", "Supprimer une devise", "Modifier une devise",
                          "Trier par ordre alphabétique", "Mettre à jour le cours des devises",
                          "Présentation d'origine"};
    const Buttons repertoires{"Ajouter un nouveau répertoire", "Supprimer un répertoire", "Modifier un répertoire",
                              "Trier par ordre alphabétique", "Présentation d'origine"};
    const Buttons affaires{"Ajouter une nouvelle affaire", "Supprimer une affaire", "Modifier une affaire",
                           "Trier par ordre alphabétique", "Présentation d'origine"};
    const Buttons tiers{"Ajouter un nouveau tiers", "Supprimer un tiers", "Modifier un tiers",
                        "Trier par ordre alphabétique", "Présentation d'origine"};
    const struct {
        short id;
        bool account;
        short bar;        // the family of its segment bar; 0: none
        Is kind;
        short settingsID; // 0: a plain list, which keeps no split
        Buttons buttons;
        const char* help; // the help menu's first item
        short record;     // chosen to fill the lower pane (0: none)
        short Operation::*field;
    } cases[] = {
        {1902, false, 0, is((VUVMainWindowGroupeDevisesDisplay*)nullptr), 0, devises, "Aide sur les listes", 0,
         nullptr},
        {1903, false, 0, is((VUVMainWindowGroupeCategoriesDisplay*)nullptr), 1036, kCategoriesButtons,
         "Aide sur les listes", kHonoraires, &Operation::categorie},
        {3101, false, 3100, is((VUVMainWindowGroupeCategoriesDisplay*)nullptr), 1036, kCategoriesButtons,
         "Aide sur les listes", kLoyer, &Operation::categorie},
        {3112, false, 3110, is((VUVMainWindowGroupeCategoriesDisplay*)nullptr), 1036, kCategoriesButtons,
         "Aide sur les listes", 0, nullptr},
        {1904, false, 0, is((VUVMainWindowGroupeAffectationsDisplay*)nullptr), 1038, kAffectationsButtons,
         "Aide sur les listes", kAtelier, &Operation::affectation},
        {3071, false, 3070, is((VUVMainWindowGroupeAffectationsDisplay*)nullptr), 1038, kAffectationsButtons,
         "Aide sur les listes", 0, nullptr},
        {1905, false, 0, is((VUVMainWindowGroupePostesDisplay*)nullptr), 1055, posts,
         "Aide sur les postes budgétaires", 0, nullptr},
        {3113, false, 3110, is((VUVMainWindowGroupePostesDisplay*)nullptr), 1055, posts,
         "Aide sur les postes budgétaires", 0, nullptr},
        {1906, false, 0, is((VUVMainWindowGroupeFamillesDisplay*)nullptr), 1076, familles,
         "Aide sur les familles comptables", 0, nullptr},
        {3001, false, 0, is((VUVMainWindowGroupeTauxTVADisplay*)nullptr), 1070, taux, "Aide sur les listes", 0,
         nullptr},
        {1910, false, 0, is((VUVMainWindowGroupeRepertoiresDisplay*)nullptr), 0, repertoires,
         "Aide sur les listes", 0, nullptr},
        {2902, true, 0, is((VUVMainWindowCompteCategoriesDisplay*)nullptr), 1057, kCategoriesButtons,
         "Aide sur les listes", kHonoraires, &Operation::categorie},
        {2903, true, 0, is((VUVMainWindowCompteRecordsDisplay*)nullptr), 1058, kAffectationsButtons,
         "Aide sur les listes", kAtelier, &Operation::affectation},
        {2920, true, 0, is((VUVMainWindowCompteRecordsDisplay*)nullptr), 1067, affaires, "Aide sur les listes",
         kChantier, &Operation::affaire},
        {2921, true, 0, is((VUVMainWindowCompteRecordsDisplay*)nullptr), 1068, taux, "Aide sur les listes", kNormal,
         &Operation::tva},
        {2922, true, 0, is((VUVMainWindowCompteRecordsDisplay*)nullptr), 1069, tiers, "Aide sur les listes",
         kDupont, &Operation::tiers},
    };
    VUVMainWindow& w = Open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        if (c.account)
            ASSERT_TRUE(w.SelectDocumentItem(1001, false, true));
        else
            ASSERT_TRUE(w.SelectDocumentItem(kVUVGroupItem, false, true));
        w.SelectDisplay(c.id, false);
        VUVMainWindowDisplay* shown = w.GetDisplay();
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(c.kind(shown));
        EXPECT_EQ(w.GetSegmentBar() ? w.GetSegmentBar()->GetMainDisplayID() : short(0), c.bar);
        if (c.bar) {
            // The segment can be chosen again from its bar.
            VUVMainWindowSegmentTopView& bar = *w.GetSegmentBar();
            EXPECT_TRUE(bar.IsSegmentEnabled(bar.GetSegmentedControl()->GetSelectedSegment()));
        }
        EXPECT_EQ(shown->GetSplitView() != nullptr, c.settingsID != 0);
        if (c.settingsID) {
            EXPECT_NE(dynamic_cast<VUVMainWindowMessageSubDisplay*>(shown->GetSubDisplay()), nullptr);
            EXPECT_EQ(shown->GetSubViewID(), 0);
        }
        std::vector<PlatformView*> views;
        Walk(w.GetDisplayArea()->GetCocoaView(), views);
        Buttons buttons;
        for (PlatformView* v : views) {
            const PlatformAccessibleInfo info = v->AccessibleInfo();
            if (info.role == PlatformAccessibleRole::PushButton && info.name != "Affichage de la liste")
                buttons.push_back(info.name);
        }
        EXPECT_EQ(buttons, c.buttons);
        EXPECT_EQ(FirstHelpItem(), c.help);

        if (c.record) {
            auto* viewer = dynamic_cast<CPDataViewer*>(shown);
            ASSERT_NE(viewer, nullptr);
            const unsigned long index = viewer->DataRefToDataIndex(c.record);
            unsigned long line = 0;
            ASSERT_TRUE(index && viewer->DataToListIndex(index, &line));
            viewer->GetListView()->SetSelection({short(line - 1)});
            EXPECT_EQ(shown->GetSubViewID(), 1);
            auto* detail = dynamic_cast<VUVMainWindowDetailSubDisplay*>(shown->GetSubDisplay());
            ASSERT_NE(detail, nullptr);
            EXPECT_EQ(size_t(detail->GetNbOfItems()), Carrying(c.field, c.record));
            EXPECT_TRUE(detail->GetFilter()->GetShowSolde());
            // The group's list a third down, the account's two thirds, the operations below.
            const char* golden = c.id == 1903 ? "parametres-categories-detail"
                                 : c.id == 2921 ? "parametres-compte-taux-tva-detail"
                                                : nullptr;
            if (golden) {
                PlatformWindow* platform = w.GetWindow()->GetCocoaWindow();
                platform->Display();
                std::string message;
                EXPECT_TRUE(PlatformCheckGolden(
                    platform->Backing(),
                    std::string(KAMBRIO_SOURCE_DIR) + "/tests/goldens/displays/" + golden + ".png",
                    std::string(KAMBRIO_BINARY_DIR) + "/golden-output/displays/" + golden + "-", {}, message))
                    << message;
            }
        }
        // Left, the split is kept under the list's own number, in the group or the account.
        CPResourceSet& layouts = c.account ? *compte->GetModuleDisplayPrefs() : *Group().GetModuleDisplayPrefs();
        w.SelectDisplay(c.account ? 2904 : 1907, false);
        if (c.settingsID) EXPECT_TRUE(layouts.ResourceExists(c.settingsID));
    }
}

// A state kept with lines that name records deleted since: coming back drops them, the
// lower pane back to its hint, in the group's lists as in the account's.
TEST_F(ParameterLists, AKeptSelectionOfRecordsGoneIsDropped) {
    const struct {
        short id;
        bool account;
        short record;
    } cases[] = {{1904, false, kAtelier}, {2922, true, kDupont}};
    VUVMainWindow& w = Open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        ASSERT_TRUE(w.SelectDocumentItem(c.account ? short(1001) : short(kVUVGroupItem), false, true));
        w.SelectDisplay(c.id, false);
        auto* viewer = dynamic_cast<CPDataViewer*>(w.GetDisplay());
        ASSERT_NE(viewer, nullptr);
        ASSERT_EQ(viewer->GetNbOfShownLines(), 1u);
        viewer->GetListView()->SetSelection({0});
        ASSERT_EQ(w.GetDisplay()->GetSubViewID(), 1);
        w.SelectDisplay(c.account ? 2904 : 1907, false);
        CPResourceSet* set = c.account ? (c.id == 2922 ? compte->GetTiers() : nullptr) : Group().GetAffectations();
        ASSERT_NE(set, nullptr);
        set->RemoveResource(c.record);
        w.GoBackward();
        ASSERT_EQ(w.GetSelectedDisplayItem(), c.id);
        viewer = dynamic_cast<CPDataViewer*>(w.GetDisplay());
        ASSERT_NE(viewer, nullptr);
        std::vector<short> selection;
        viewer->GetListView()->GetSelection(selection);
        EXPECT_TRUE(selection.empty());
        EXPECT_EQ(w.GetDisplay()->GetSubViewID(), 0);
        EXPECT_NE(dynamic_cast<VUVMainWindowMessageSubDisplay*>(w.GetDisplay()->GetSubDisplay()), nullptr);
    }
}

// Returns are made by the VAT calculation's new return: their list offers no add, by its
// button, its menu command or its key, and adds nothing when asked all the same.
TEST_F(ParameterLists, TheReturnsListAddsNothing) {
    VUVMainWindow& w = Open();
    w.SelectDisplay(3124, false);
    auto* display = dynamic_cast<VUVMainWindowGroupeDeclarationsTVADisplay*>(w.GetDisplay());
    ASSERT_NE(display, nullptr);
    bool enabled = true, checked = false;
    ASSERT_TRUE(w.GetDisplay()->GetCommandState(950, &enabled, &checked));
    EXPECT_FALSE(enabled);
    CPImageButton* add = nullptr;
    for (const CPViewToolbarViewItem& item : display->GetStrip()->GetItems())
        if (!add) add = dynamic_cast<CPImageButton*>(item.control);
    ASSERT_NE(add, nullptr);
    EXPECT_FALSE(add->IsEnabled());
    const short before = Group().GetDeclarationsTVA()->GetResourcesCount();
    w.GetDisplay()->DoCommand(950);
    EXPECT_EQ(Group().GetDeclarationsTVA()->GetResourcesCount(), before);
}

// The rates updated from the update display against a rates site of the test's own: the
// rate written; the result page left by its button that asks for the list shows the
// currencies once the updater is done with it (quit otherwise, the update stays shown:
// GroupDisplays' update test).
TEST_F(ParameterLists, TheRatesUpdatedFromTheDisplayLeadBackToTheCurrencies) {
    std::string base;
    const auto tabs = [](std::string text) {
        for (char& c : text) c = c == '|' ? '\t' : c == '~' ? '\r' : c;
        return text;
    };
    LocalHttpServer server(
        [&](const LocalHttpServer::Request& r) {
            LocalHttpServer::Answer a;
            if (r.target.rfind("/index.php?query=devisesUpdateScript&", 0) == 0) {
                a.body = "URL\t" + base + "/scripts/devises.ksc\r";
            } else if (r.target == "/scripts/devises.ksc") {
                a.body = tabs("DOWNLOAD|URL=" + base + "/taux,PAGE=p~"
                              "SETMARKER|PAGE=p,ACTION=FINDNEXT,TARGET=TABLEDATA,VAR=c~"
                              "SETMARKER|PAGE=p,ACTION=FINDNEXT,TARGET=TABLEDATA,VAR=r~"
                              "CALLBACK|ACTION=DEVISE,CODE=<c>,COURS=<r>,DEVISE=Dollar~");
            } else if (r.target == "/taux") {
                a.body = "<html><body><table><tr><td>USD</td><td>1,0850</td></tr></table></body></html>";
            } else {
                a.status = 404;
            }
            return a;
        },
        {true});
    base = server.Base();
    const std::string query = VUVWebSiteQuery("x");
    const std::string site = query.substr(0, query.find("index.php"));
    VUVSetWebSiteHost(base);
    CPSetInternetProbeHost("127.0.0.1");
    const char* savedCache = std::getenv("XDG_CACHE_HOME");
    const std::string savedCacheValue = savedCache ? savedCache : "";
    setenv("XDG_CACHE_HOME", dir.Path("cache").c_str(), 1);
    CPInstallStockScripts(true);
    PlatformSetTestClock(std::nullopt);
    Devise usd;
    usd.taux = 0.8;
    Pascal code("USD");
    Group().GetDevises()->AddResource(Group().GetDevises()->GetUniqueID(), code.p, &usd, sizeof usd, nullptr);

    VUVMainWindow& w = Open();
    w.SelectDisplay(kVUVGroupeDevisesDisplay, false);
    EXPECT_TRUE(w.DoCommand(kVUVUpdateDevisesCommand));
    auto* shown = dynamic_cast<VUVMainWindowUpdateDevisesDisplay*>(w.GetDisplay());
    ASSERT_NE(shown, nullptr);
    // Its options confirmed, the update runs; then its result page is left by the button
    // that asks for the list.
    for (PlatformWindow* page : PlatformWindowServer::Shared().Windows())
        if (page->Title() == "Mise à jour des cours") page->PerformClose();
    PlatformEventPump::Shared().RunMain();
    VUVUserDevisesUpdateParams params;
    shown->UpdateDevises(params);
    Devise read;
    short id = 0;
    ASSERT_TRUE(Group().GetDevises()->ReadResource(code.p, &id, &read, sizeof read));
    EXPECT_DOUBLE_EQ(read.taux, 1.085);
    // The result page finished from the keyboard.
    PlatformWindow* result = nullptr;
    for (PlatformWindow* page : PlatformWindowServer::Shared().Windows())
        if (page->Title() == "Mise à jour des cours") result = page;
    ASSERT_NE(result, nullptr);
    Key(result, U'\r');
    PlatformEventPump::Shared().RunMain();
    PlatformEventPump::Shared().AdvanceTo(backend->Ticks() + 12, PlatformRunLoopMode::Default);
    EXPECT_EQ(w.GetSelectedDisplayItem(), kVUVGroupeDevisesDisplay);

    CPInstallStockScripts(false);
    if (savedCache)
        setenv("XDG_CACHE_HOME", savedCacheValue.c_str(), 1);
    else
        unsetenv("XDG_CACHE_HOME");
    CPSetInternetProbeHost("");
    VUVSetWebSiteHost(site);
}
