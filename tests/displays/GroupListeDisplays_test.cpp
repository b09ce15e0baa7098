// The group's income and expense categories in the main window, each under its bar: the
// list over the hint, the one category selected over its operations, the split kept per
// list in the group and the list's place in the window's state, damaged layouts and stale
// states brought within bounds, a display failing half-way; and the bars of every family,
// the segments of displays not built greyed, skipped and read as unavailable.
#include "tests/app/ContainerTestSupport.h"

#include "account/VUVCompte.h"
#include "account/VUVDetailFilter.h"
#include "core/CPDates.h"
#include "core/CPException.h"
#include "core/CPString.h"
#include "core/CocoaStrings.h"
#include "displays/group/VUVMainWindowGroupeCategoriesDisplays.h"
#include "displays/group/VUVMainWindowGroupeCroiseDisplays.h"
#include "displays/group/VUVMainWindowSegmentBars.h"
#include "group/VUVUserPreferences.h"
#include "mainwindow/VUVMainWindow.h"
#include "mainwindow/VUVMainWindowControls.h"
#include "mainwindow/VUVMainWindowSplitView.h"
#include "mainwindow/VUVMainWindowSubDisplay.h"
#include "platform/MacRoman.h"
#include "platform/event/PlatformEvent.h"
#include "platform/kit/PlatformControl.h"
#include "platform/testkit/PlatformImageCompare.h"
#include "platform/wm/PlatformWindow.h"
#include "records/Categorie.h"
#include "records/VUVModuleDisplayPrefs.h"
#include "ui/CPDataViewerPanes.h"
#include "ui/CPViewToolbarView.h"
#include "ui/CPWindow.h"

#include <algorithm>
#include <string>
#include <vector>

// The list over operations compiles over the group's other lists as their displays will use it.
template class VUVMainWindowGroupeListeWithSubViewDisplay_T<VUVUserFamillesListe>;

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

class GroupListeDisplays : public HeadlessContainerFixture {
protected:
    void SetUp() override {
        HeadlessContainerFixture::SetUp();
        ASSERT_TRUE(app->SwitchUserPreferences(dir.Spec("Famille"), true));
        VUVUserCompteServices* made = nullptr;
        ASSERT_TRUE(app->CreateCompte(dir.Spec("Courant"), &made));
        compte = dynamic_cast<VUVCompte*>(made);
        ASSERT_NE(compte, nullptr);
        // Two income categories and one expense, by name in the group and in the account.
        Category(901, "Honoraires", 2);
        Category(902, "Ventes", 2);
        Category(903, "Loyer", 1);
        ASSERT_GE(Group().AddCompte(dir.Spec("Courant")), 1);
        Add(Day(5, 3, 2026), 1200, 901);
        Add(Day(9, 4, 2026), 800, 901);
        Add(Day(12, 4, 2026), 450, 902);
        Add(Day(2, 6, 2026), -700, 903);
    }
    void TearDown() override {
        window.reset();
        HeadlessContainerFixture::TearDown();
    }
    void Category(short id, const char* name, uint8_t type) {
        Categorie record;
        record.type = type;
        Pascal n(name);
        Group().GetCategories()->AddResource(id, n.p, &record, sizeof record, nullptr);
        compte->GetCategories()->AddResource(id, n.p, &record, sizeof record, nullptr);
    }
    void Add(uint32_t date, double amount, short categorie) {
        Operation op;
        op.date = date;
        op.mois = CPGetMonth(date);
        CPStrCopy(Pascal("Opération").p, op.libelle);
        op.montant = amount;
        op.status = kOpEngage;
        op.categorie = categorie;
        int32_t id = 0;
        compte->AddOperation(op, &id, false);
    }
    VUVMainWindow& Open() {
        window = std::make_unique<VUVMainWindow>(*app, *app);
        window->SetContext();
        return *window;
    }
    VUVUserPreferences& Group() { return *VUVGetUserPreferences(); }
    VUVMainWindowGroupeRecettesDisplay* Recettes() {
        return dynamic_cast<VUVMainWindowGroupeRecettesDisplay*>(window->GetDisplay());
    }
    // The list's line of a category.
    template <class D> short LineOf(D& display, short id) {
        for (unsigned long p = 1; p <= display.GetNbOfShownLines(); ++p)
            if (display.DataIndexToDataRef(display.ListToDataIndex(p)) == id) return short(p - 1);
        ADD_FAILURE() << "no line for " << id;
        return 0;
    }
    void WriteLayout(short id, const std::vector<unsigned char>& bytes) {
        CPResourceSet& layouts = *Group().GetModuleDisplayPrefs();
        CPDataEncoding encoding;
        layouts.GetDefaultEncoding(encoding);
        unsigned char empty[256] = {0};
        if (layouts.ResourceExists(id))
            layouts.SetResource(id, encoding, bytes.data(), uint32_t(bytes.size()));
        else
            layouts.AddResource(id, encoding, empty, bytes.data(), uint32_t(bytes.size()), nullptr);
    }

    void AdvanceTicks(uint32_t ticks) {
        PlatformEventPump::Shared().AdvanceTo(backend->Ticks() + ticks, PlatformRunLoopMode::Default);
    }

    VUVCompte* compte = nullptr;
    std::unique_ptr<VUVMainWindow> window;
};

} // namespace

// Each list under its bar, its segment selected: the categories of its kind, named for
// screen readers, the strip's five buttons, the hint below, the divider a third down.
TEST_F(GroupListeDisplays, EachCategoryListShowsItsKindOverTheHint) {
    const struct {
        short id, bar, segment, layout;
        unsigned long lines;
        const char* name;
    } cases[] = {
        {3081, 3080, 6, 1046, 2, "Catégories de recettes du groupe "},
        {3091, 3090, 6, 1047, 1, "Catégories de dépenses du groupe "},
    };
    VUVMainWindow& w = Open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        w.SelectDisplay(3001, false);
        w.SelectDisplay(c.id, false);
        auto* liste = dynamic_cast<VUVUserCategoriesListe*>(w.GetDisplay());
        ASSERT_NE(liste, nullptr);
        const bool recettes = Recettes() != nullptr;
        ASSERT_NE(w.GetSegmentBar(), nullptr);
        EXPECT_EQ(w.GetSegmentBar()->GetMainDisplayID(), c.bar);
        EXPECT_EQ(w.GetSegmentBar()->GetSegmentedControl()->GetSelectedSegment(), c.segment);
        EXPECT_EQ(liste->GetNbOfShownLines(), c.lines);
        EXPECT_EQ(recettes, c.id == 3081);
        VUVMainWindowDisplay* shown = w.GetDisplay();
        auto* hint = dynamic_cast<VUVMainWindowMessageSubDisplay*>(shown->GetSubDisplay());
        ASSERT_NE(hint, nullptr);
        EXPECT_EQ(shown->GetSubViewID(), 0);
        VUVMainWindowSplitView* split = shown->GetSplitView();
        ASSERT_NE(split, nullptr);
        EXPECT_NEAR(split->GetDividerPosition(), split->GetHeight() / 3, 12);
        // What the strip offers and the list is called.
        std::vector<PlatformView*> views;
        Walk(shown->GetSplitView()->GetCocoaView(), views);
        std::vector<std::string> buttons;
        std::string list;
        for (PlatformView* v : views) {
            const PlatformAccessibleInfo info = v->AccessibleInfo();
            if (info.role == PlatformAccessibleRole::PushButton) buttons.push_back(info.name);
            if (info.role == PlatformAccessibleRole::Table) list = info.name;
        }
        EXPECT_EQ(buttons, (std::vector<std::string>{"Ajouter une nouvelle catégorie", "Supprimer une catégorie",
                                                     "Modifier une catégorie", "Trier par ordre alphabétique",
                                                     "Présentation d'origine", "Affichage de la liste"}));
        EXPECT_EQ(list.rfind(c.name, 0), 0u) << list;
    }
}

// One category chosen: its operations below with their balance; the same one again
// rebuilds nothing; two lines, or none, bring the hint back, which stays as it is.
TEST_F(GroupListeDisplays, OneCategorySelectedShowsItsOperations) {
    VUVMainWindow& w = Open();
    w.SelectDisplay(3081, false);
    VUVMainWindowGroupeRecettesDisplay* display = Recettes();
    ASSERT_NE(display, nullptr);
    CPDataViewerListView& list = *display->GetList();
    list.SetSelection({LineOf(*display, 901)});
    EXPECT_EQ(display->GetSelectedRecord(), 901);
    EXPECT_EQ(display->GetSubViewID(), 1);
    auto* detail = dynamic_cast<VUVMainWindowDetailSubDisplay*>(display->GetSubDisplay());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->GetNbOfItems(), 2);
    EXPECT_TRUE(detail->GetFilter()->GetShowSolde());
    // Told again of the same line: what is below stays.
    display->UserSelectionChanged();
    EXPECT_EQ(display->GetSubDisplay(), detail);
    list.SetSelection({LineOf(*display, 902)});
    detail = dynamic_cast<VUVMainWindowDetailSubDisplay*>(display->GetSubDisplay());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->GetNbOfItems(), 1);
    list.SetSelection({0, 1});
    EXPECT_EQ(display->GetSelectedRecord(), 0);
    VUVMainWindowDisplay* hint = display->GetSubDisplay();
    EXPECT_NE(dynamic_cast<VUVMainWindowMessageSubDisplay*>(hint), nullptr);
    list.SetSelection({});
    EXPECT_EQ(display->GetSubDisplay(), hint);
    // Back to one line: its operations again.
    list.SetSelection({LineOf(*display, 901)});
    EXPECT_NE(dynamic_cast<VUVMainWindowDetailSubDisplay*>(display->GetSubDisplay()), nullptr);

    PlatformWindow* platform = w.GetWindow()->GetCocoaWindow();
    ASSERT_NE(platform, nullptr);
    platform->Display();
    std::string message;
    const std::string golden = "groupe-recettes-categories-detail";
    EXPECT_TRUE(PlatformCheckGolden(platform->Backing(),
                                    std::string(KAMBRIO_SOURCE_DIR) + "/tests/goldens/displays/" + golden + ".png",
                                    std::string(KAMBRIO_BINARY_DIR) + "/golden-output/displays/" + golden + "-", {},
                                    message))
        << message;
}

// Left with the sub-view folded, the divider at 200 and a category chosen: the group keeps
// the income list's layout alone; coming back folds it again and chooses the same line.
TEST_F(GroupListeDisplays, TheSplitIsKeptPerListAndTheLineInTheState) {
    VUVMainWindow& w = Open();
    w.SelectDisplay(3081, false);
    VUVMainWindowGroupeRecettesDisplay* display = Recettes();
    ASSERT_NE(display, nullptr);
    const short line = LineOf(*display, 902);
    display->GetList()->SetSelection({line});
    display->GetSplitView()->SetPosition(1, 200);
    display->GetSplitView()->CollapseSubView(2, false);
    w.SelectDisplay(3091, false);
    CPResourceSet& layouts = *Group().GetModuleDisplayPrefs();
    VUVModuleDisplayPrefs kept;
    ASSERT_TRUE(layouts.ReadResource(1046, &kept, sizeof kept));
    EXPECT_EQ(kept.mode, 0);
    EXPECT_EQ(int32_t(kept.options), 200);
    // The expense list is still the one shown: its layout is written only as it goes.
    EXPECT_FALSE(layouts.ResourceExists(1047));
    EXPECT_TRUE(w.GetDisplay()->IsSubViewVisible());

    w.SelectDisplay(3081, false);
    display = Recettes();
    ASSERT_NE(display, nullptr);
    EXPECT_TRUE(display->GetSplitView()->IsSubViewCollapsed(2));
    EXPECT_EQ(display->GetSplitView()->GetDividerPosition(), 200);
    std::vector<short> selection;
    display->GetList()->GetSelection(selection);
    EXPECT_EQ(selection, std::vector<short>{line});
    // Built while folded: unfolding shows it.
    EXPECT_EQ(display->GetSelectedRecord(), 902);
    EXPECT_NE(dynamic_cast<VUVMainWindowDetailSubDisplay*>(display->GetSubDisplay()), nullptr);
}

// A damaged layout record and a state kept before lines went are brought within bounds.
TEST_F(GroupListeDisplays, DamagedLayoutsAndStaleStatesAreBroughtWithinBounds) {
    // Records as the file holds them: big-endian.
    const struct {
        const char* what;
        std::vector<unsigned char> record;
        bool folded;
        int where; // -1: at the third; 0: at 50; 1: low down
    } cases[] = {
        {"too short to hold the divider", {0, 0, 0, 0}, false, -1},
        {"a divider above the least", {1, 0, 0, 0, 0, 10}, false, 0},
        {"the default divider", {1, 0, 0xFF, 0xFF, 0xFF, 0xFF}, false, 0},
        {"a divider past the split", {1, 0, 0, 0, 0x9C, 0x40}, false, 1},
        {"a divider past 16 bits", {1, 0, 0, 1, 0, 0x32}, false, 1},
        {"a shown flag neither 0 nor 1", {7, 0, 0, 0, 0, 120}, false, 2},
        {"folded", {0, 0, 0, 0, 0, 120}, true, 2},
    };
    VUVMainWindow& w = Open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        w.SelectDisplay(3001, false);
        WriteLayout(1046, c.record);
        w.SelectDisplay(3081, false);
        VUVMainWindowGroupeRecettesDisplay* display = Recettes();
        ASSERT_NE(display, nullptr);
        VUVMainWindowSplitView& split = *display->GetSplitView();
        EXPECT_EQ(split.IsSubViewCollapsed(2), c.folded);
        const short position = split.GetDividerPosition();
        switch (c.where) {
        case -1: EXPECT_NEAR(position, split.GetHeight() / 3, 12); break;
        case 0: EXPECT_EQ(position, 50); break;
        case 1: EXPECT_GT(position, split.GetHeight() / 2); break;
        default: EXPECT_EQ(position, 120); break;
        }
        // Left again: a sound record.
        w.SelectDisplay(3001, false);
        VUVModuleDisplayPrefs kept;
        ASSERT_TRUE(Group().GetModuleDisplayPrefs()->ReadResource(1046, &kept, sizeof kept));
        EXPECT_EQ(kept.mode, c.folded ? 0 : 1);
        EXPECT_EQ(int32_t(kept.options), c.where == 2 ? 120 : int32_t(position));
    }

    // A state naming lines that are gone: the scroll stops at the last line, the lines
    // past the end are dropped, the one left shows its operations.
    w.SelectDisplay(3081, false);
    VUVMainWindowGroupeRecettesDisplay* display = Recettes();
    ASSERT_NE(display, nullptr);
    VUVDisplayState stale;
    stale.listPosition = 40;
    stale.listSelection = {1, 5, 99};
    display->SetState(&stale);
    std::vector<short> selection;
    display->GetList()->GetSelection(selection);
    EXPECT_EQ(selection, std::vector<short>{1});
    EXPECT_LE(display->GetList()->GetScrollPosition(), 1);
    EXPECT_NE(display->GetSelectedRecord(), 0);
    stale.listSelection = {-3, 2};
    display->SetState(&stale);
    display->GetList()->GetSelection(selection);
    EXPECT_TRUE(selection.empty());
    EXPECT_EQ(display->GetSelectedRecord(), 0);
    EXPECT_EQ(display->GetSubViewID(), 0);
}

namespace {

// The income list stopping half-way, after its split and its list were made.
class ThrowingRecettes : public VUVMainWindowGroupeCategoriesDisplay_T<VUVUserListeRecettes> {
public:
    ThrowingRecettes(VUVMainWindow* window, short item, CPContainerView* area, VUVUserPreferences* group)
        : VUVMainWindowGroupeCategoriesDisplay_T(window, item, 3081, area, group) {
        GetList()->SetSelection({0});
        throw CPException(short(-108));
    }
};

} // namespace

// Under the address sanitizer: a list over operations failing in its constructor, the
// detail of a line already built, leaves its area as it found it, each pane deleted once.
TEST_F(GroupListeDisplays, AListFailingHalfWayDeletesEachPaneOnce) {
    VUVMainWindow& w = Open();
    w.SelectDisplay(3001, false);
    CPContainerView* area = w.GetDisplayArea();
    std::vector<PlatformView*> before;
    Walk(area->GetCocoaView(), before);
    EXPECT_THROW(ThrowingRecettes(&w, w.GetSelectedDocumentItem(), area, &Group()), CPException);
    std::vector<PlatformView*> after;
    Walk(area->GetCocoaView(), after);
    EXPECT_EQ(after, before);
    // The window goes on.
    w.SelectDisplay(3081, false);
    EXPECT_NE(Recettes(), nullptr);
}

// The cross tables' categories command switches to the categories of their kind, the
// category of the row selected chosen there over its operations; with no row, the list
// comes back as it was left.
TEST_F(GroupListeDisplays, TheCrossTablesCategoriesCommandShowsTheList) {
    const struct {
        short table, list, category; // 0: no row selected
        short chosen;
    } cases[] = {{3083, 3081, 902, 902}, {3095, 3091, 903, 903}, {3083, 3081, 0, 902}};
    VUVMainWindow& w = Open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table * 1000 + c.category);
        w.SelectDisplay(3001, false);
        w.SelectDisplay(c.table, false);
        auto* croise = dynamic_cast<VUVUserSuiviCroise*>(w.GetDisplay());
        ASSERT_NE(croise, nullptr);
        if (c.category) {
            CPTableHeader& rows = croise->GetRowsHeader();
            short position = 0;
            for (short p = 1; p <= rows.GetNbOfDataHeaders(); ++p)
                if (rows.GetHeaderID(p) == c.category) position = p;
            ASSERT_NE(position, 0);
            croise->GetFrontTableView()->GetSelection()->SelectRow(position, 0);
        }
        croise->DoCmdEditResource1();
        AdvanceTicks(12);
        EXPECT_EQ(w.GetSelectedDisplayItem(), c.list);
        auto* liste = dynamic_cast<VUVMainWindowGroupeCategoriesDisplay_T<VUVUserListeRecettes>*>(w.GetDisplay());
        auto* depenses = dynamic_cast<VUVMainWindowGroupeCategoriesDisplay_T<VUVUserListeDepenses>*>(w.GetDisplay());
        ASSERT_TRUE(liste || depenses);
        const short selected = liste ? liste->GetSelectedRecord() : depenses->GetSelectedRecord();
        EXPECT_EQ(selected, c.chosen);
        EXPECT_EQ(w.GetDisplay()->GetSubViewID(), 1);
    }
}

// Every bar by a display id: its family, its segments, the one selected (0: none, the
// previous one kept) and which segments can be chosen.
TEST_F(GroupListeDisplays, EachBarSelectsItsDisplaysSegmentAndGreysTheUnbuilt) {
    const struct {
        short display, family;
        int segments;
        short selected;
        const char* labels; // the segments' labels, "|" between
        const char* enabled; // per segment: 1 built, 0 greyed
    } cases[] = {
        {3080, 3080, 6, 1, "Recettes par mois|Par affectations|Par affaires|Par clients|Encours|Catégories de recettes",
         "111111"},
        {3095, 3090, 6, 4, "Dépenses par mois|Par affectations|Par affaires|Par fournisseurs|Encours|Catégories de dépenses",
         "111111"},
        {3056, 3056, 1, 1, "Associés", "1"},
        {3053, 3053, 2, 1, "Employes|Suivi par mois", "11"},
        {3065, 3060, 4, 0, "Affaires par mois|Par catégories|Par affectations|Affaires", "1111"},
        {3075, 3070, 4, 0, "Affectations par mois|Par catégories|Par affaires|Affectations", "1111"},
        {3011, 3011, 2, 1, "Devis / BL / Factures|Articles", "11"},
        {3022, 3020, 2, 2, "Ventes par articles|Par clients", "11"},
        {3033, 3030, 4, 3, "Clients|Suivi par mois|Encours|Extrait de compte", "1111"},
        {3040, 3040, 4, 1, "Fournisseurs|Suivi par mois|Encours|Extrait de compte", "1111"},
        {3059, 3057, 2, 2, "Autres tiers|Suivi par mois", "11"},
        {3101, 3100, 5, 5, "Résultat par mois|Par affectations|Par affaires|Tableau de bord|Catégories", "11111"},
        {3110, 3110, 3, 1, "Budget|Catégories|Postes budgétaires", "111"},
        {3124, 3121, 3, 3, "Calcul de TVA|Justification de TVA|Déclarations de TVA", "111"},
        {3134, 3130, 6, 4, "Plan comptable|Journaux|Balance|Grand livre|Totaux par catégories|Totaux par tiers",
         "111111"},
        {3138, 3138, 2, 1, "Immobilisations|Honoraires", "11"},
    };
    VUVMainWindow& w = Open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.display);
        EXPECT_EQ(VUVGetSegmentFamily(c.display), c.family);
        w.SelectDisplay(3001, false);
        w.SelectDisplay(c.display, false);
        VUVMainWindowSegmentTopView* bar = w.GetSegmentBar();
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->GetMainDisplayID(), c.family);
        CPSegmentedControl& control = *bar->GetSegmentedControl();
        ASSERT_EQ(control.GetNbOfSegments(), c.segments);
        EXPECT_EQ(control.GetSelectedSegment(), c.selected);
        PlatformSegmentedControl& platform = *control.GetPlatformSegmentedControl();
        std::string labels, enabled;
        for (short s = 1; s <= c.segments; ++s) {
            std::string label = platform.Label(s - 1);
            // One space before, two after.
            EXPECT_EQ(label.substr(0, 1), " ");
            EXPECT_EQ(label.substr(label.size() - 2), "  ");
            labels += (s > 1 ? "|" : "") + label.substr(1, label.size() - 3);
            enabled += bar->IsSegmentEnabled(s) ? "1" : "0";
            // A greyed segment says so to screen readers.
            const std::string read = platform.AccessibleItem(s - 1).name;
            EXPECT_EQ(read, bar->IsSegmentEnabled(s) ? label : label + ", indisponible");
        }
        EXPECT_EQ(labels, c.labels);
        EXPECT_EQ(enabled, c.enabled);
        // Centred in the bar.
        short left = 0, top = 0;
        control.GetPosition(&left, &top);
        EXPECT_EQ(left, (bar->GetWidth() - control.GetWidth()) / 2);
    }
    // The assistant the ledger's report opened went with it.
    PlatformEventPump::Shared().RunMain();
}

// A greyed segment cannot be chosen: a click on it changes nothing, the arrows pass over it.
TEST_F(GroupListeDisplays, AGreyedSegmentIsSkipped) {
    VUVMainWindow& w = Open();
    w.SelectDisplay(3033, false);
    VUVMainWindowSegmentTopView* bar = w.GetSegmentBar();
    ASSERT_NE(bar, nullptr);
    CPSegmentedControl& control = *bar->GetSegmentedControl();
    // Every segment of the group's bars is built: the clients by month greyed here.
    bar->SetDisplayEnabled(3032, false);
    control.HandleSegmentSelection(2);
    EXPECT_EQ(w.GetSelectedDisplayItem(), 3033);
    EXPECT_EQ(control.GetSelectedSegment(), 3);
    PlatformSegmentedControl& platform = *control.GetPlatformSegmentedControl();
    EXPECT_FALSE(platform.AccessibleItemAction(1, "press"));
    // From the first segment, Right reaches the third and Space chooses it; Left goes back
    // to the first, which Space shows.
    constexpr char32_t kLeft = 0xF702, kRight = 0xF703;
    const auto key = [&](char32_t ch) {
        PlatformEvent e;
        e.kind = PlatformEventKind::KeyDown;
        e.ch = ch;
        return platform.KeyDown(e);
    };
    control.HandleSegmentSelection(1);
    EXPECT_EQ(w.GetSelectedDisplayItem(), 3031);
    platform.AccessibleItemAction(0, "press"); // the focus on the first, as a click leaves it
    EXPECT_TRUE(key(kRight));
    EXPECT_TRUE(key(U' '));
    EXPECT_EQ(w.GetSelectedDisplayItem(), 3033);
    EXPECT_TRUE(key(kLeft));
    EXPECT_TRUE(key(U' '));
    EXPECT_EQ(w.GetSelectedDisplayItem(), 3031);
}

// The keyboard from the bar: Tab goes from the segments through the strip's buttons, the
// categories and the operations below, and back; Shift-Tab the other way.
TEST_F(GroupListeDisplays, TabGoesFromTheBarThroughTheStripTheListAndTheOperations) {
    VUVMainWindow& w = Open();
    w.SelectDisplay(3081, false);
    VUVMainWindowGroupeRecettesDisplay* display = Recettes();
    ASSERT_NE(display, nullptr);
    display->GetList()->SetSelection({LineOf(*display, 901)});
    ASSERT_NE(dynamic_cast<VUVMainWindowDetailSubDisplay*>(display->GetSubDisplay()), nullptr);
    PlatformWindow& window = *w.GetWindow()->GetCocoaWindow();
    PlatformView* segments = w.GetSegmentBar()->GetSegmentedControl()->GetPlatformSegmentedControl();
    ASSERT_TRUE(window.MakeFirstResponder(segments));
    const auto walk = [&](bool forward) {
        std::vector<std::string> names;
        for (int step = 0; step < 30; ++step) {
            if (!(forward ? window.SelectNextKeyView() : window.SelectPreviousKeyView())) break;
            PlatformView* now = window.FirstResponder();
            if (now == segments) return names;
            names.push_back(now->AccessibleInfo().name);
        }
        names.push_back("(no way back)");
        return names;
    };
    const std::vector<std::string> forward = walk(true);
    const std::vector<std::string> expected{
        "Ajouter une nouvelle catégorie", "Supprimer une catégorie", "Modifier une catégorie",
        "Trier par ordre alphabétique", "Présentation d'origine", "Catégories de recettes du groupe Famille",
        "Affichage de la liste", "Totaux du détail", "Opérations du détail", "Affichage de la liste"};
    ASSERT_GT(forward.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(forward.begin(), forward.begin() + long(expected.size())), expected);
    // Past the display the keyboard goes on to the window's own views (its toolbar's
    // search field here), and round to the bar: it is never kept inside the display.
    EXPECT_NE(std::find(forward.begin(), forward.end(), "Recherche"), forward.end()) << testing::PrintToString(forward);
    EXPECT_NE(forward.back(), "(no way back)");
    std::vector<std::string> backward = walk(false);
    std::reverse(backward.begin(), backward.end());
    EXPECT_EQ(backward, forward);
}
