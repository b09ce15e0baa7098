// The group's budget, filters and portfolio in the main window: each reached from its
// row, its bar or its go-to command; budgets typed from the keyboard alone into the
// selected cells (Return applies, Escape gives the cells' text back, a formula that does
// not read is refused) and found again in the group's file; the sub-view under each
// table; the filter sets' pop-up and rows kept in step; the portfolio's quote pages.
#include "records/VUVRecordHooks.h"
#include "tests/app/ContainerTestSupport.h"

#include "account/VUVCompte.h"
#include "cocoa/CocoaTableViewController.h"
#include "core/CPDates.h"
#include "core/CPResourceSet.h"
#include "core/CPString.h"
#include "core/CocoaStrings.h"
#include "displays/group/VUVMainWindowGroupeBudgetDisplay.h"
#include "displays/account/VUVMainWindowCompteListDisplay.h"
#include "displays/group/VUVMainWindowGroupeCategoriesDisplays.h"
#include "displays/group/VUVMainWindowGroupeDetailDisplay.h"
#include "displays/group/VUVMainWindowGroupeFiltresDisplay.h"
#include "displays/group/VUVMainWindowGroupePortefeuilleDisplay.h"
#include "group/VUVUserPreferences.h"
#include "group/VUVUserTotaux.h"
#include "mainwindow/VUVMainWindow.h"
#include "mainwindow/VUVMainWindowControls.h"
#include "mainwindow/VUVMainWindowSplitView.h"
#include "mainwindow/VUVMainWindowSubDisplay.h"
#include "mainwindow/VUVMainWindowWeb.h"
#include "platform/kit/PlatformControl.h"
#include "platform/kit/PlatformTextEditing.h"
#include "platform/wm/PlatformWindow.h"
#include "mainwindow/VUVDetailViews.h"
#include "records/Categorie.h"
#include "records/VUVSelectionMask.h"
#include "records/Titre.h"
#include "records/UserCompte.h"
#include "records/VUVModuleDisplayPrefs.h"
#include "ui/CPPopUpButton.h"
#include "ui/CPTableSelection.h"
#include "ui/CPTextField.h"
#include "ui/CPViewToolbarView.h"
#include "ui/CPWindow.h"

#include <optional>
#include <string>
#include <vector>

namespace {

uint32_t Day(int d, int m, int y) { return CPGetDate(uint16_t(d), uint16_t(m), uint16_t(y)) + 12 * 3600; }

struct Pascal {
    explicit Pascal(const char* utf8) { stringToPString(utf8, p); }
    unsigned char p[256] = {};
};

constexpr char32_t kReturn = 13, kEscape = 0x1B, kTab = 9, kDown = 0xF701;

class GroupBudgetDisplays : public HeadlessContainerFixture {
protected:
    void SetUp() override {
        HeadlessContainerFixture::SetUp();
        ASSERT_TRUE(app->SwitchUserPreferences(dir.Spec("Famille"), true));
        VUVUserCompteServices* made = nullptr;
        ASSERT_TRUE(app->CreateCompte(dir.Spec("Courant"), &made));
        compte = dynamic_cast<VUVCompte*>(made);
        ASSERT_NE(compte, nullptr);
        const struct {
            short id;
            const char* categorie;
            const char* poste;
            uint8_t type;
        } kinds[] = {{901, "Loyer", "Logement", 1}, {902, "Courses", "Vie courante", 1}, {903, "Salaire", "Revenus", 2}};
        for (const auto& k : kinds) {
            Categorie c;
            c.type = k.type;
            Group().GetCategories()->AddResource(k.id, Pascal(k.categorie).p, &c, sizeof c, nullptr);
            compte->GetCategories()->AddResource(k.id, Pascal(k.categorie).p, &c, sizeof c, nullptr);
            Group().SetCategoriePoste(Pascal(k.categorie).p, Pascal(k.poste).p, true);
        }
        ASSERT_GE(Group().AddCompte(dir.Spec("Courant")), 1);
        for (short n = 1; n <= Group().GetNbOfComptes(); ++n) Group().CheckModule(n, kModuleBudget, true);
        Add(Day(5, 1, 2026), -700, 901);
        Add(Day(9, 1, 2026), -120, 902);
        Add(Day(12, 2, 2026), -95, 902);
        Add(Day(28, 1, 2026), 2100, 903);
        // The budget starts on the year of the book.
        VUVUserBudgetPrefs prefs;
        Group().GetPrefs(&prefs);
        prefs.period.begin = Day(1, 1, 2026);
        prefs.period.end = Day(31, 12, 2026);
        prefs.displayMode = 1;
        Group().SetPrefs(prefs);
        logement = Group().GetPostes()->GetResourceID(Pascal("Logement").p);
        courses = Group().GetPostes()->GetResourceID(Pascal("Vie courante").p);
    }
    void TearDown() override {
        window.reset();
        HeadlessContainerFixture::TearDown();
    }
    void Add(uint32_t date, double amount, short categorie) {
        Operation op;
        op.date = date;
        op.mois = CPGetMonth(date);
        CPStrCopy(CPString("Opération"), op.libelle);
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
    template <class D> D* Shown() { return window ? dynamic_cast<D*>(window->GetDisplay()) : nullptr; }
    PlatformWindow* Platform() { return window->GetWindow()->GetCocoaWindow(); }
    // The window's idle tick: a display asked for by another shows then.
    static void Idle() {
        PlatformEventPump& pump = PlatformEventPump::Shared();
        pump.AdvanceTo(pump.Now() + 30, PlatformRunLoopMode::Default);
    }
    void Type(const std::string& text) {
        for (char c : text) Key(Platform(), char32_t(static_cast<unsigned char>(c)));
    }
    double Budget(short poste, int month) {
        return Group().GetUserTotaux()->GetBudgetValue(poste, uint16_t(month), uint16_t(2026));
    }
    static std::string Text(CPTextFieldBase* field) {
        unsigned char text[256] = {0};
        field->GetText(text, 255);
        return CPPascalToUTF8(text);
    }
    // The selection as "column,row" items.
    static std::string Selected(CPTableView* view) {
        CPTableSelectionItems items;
        CPTableSelectionItem anchor;
        view->GetSelection()->SaveSelection(items, anchor);
        std::string out;
        for (uint32_t n = 1; n <= items.GetNumItems(); ++n) {
            CPTableSelectionItem item;
            items.GetArrayItem(n, item);
            out += (out.empty() ? "" : " ") + std::to_string(item.column) + "," + std::to_string(item.row);
        }
        return out;
    }

    VUVCompte* compte = nullptr;
    short logement = 0, courses = 0;
    std::unique_ptr<VUVMainWindow> window;
};

} // namespace

// The budget's row, its segment and both go-to commands show the budget, the group's own
// module while it shows, under the budget bar with its segment chosen; the posts' command
// leads to their list in the window.
TEST_F(GroupBudgetDisplays, TheBudgetComesFromItsRowItsSegmentAndItsCommands) {
    VUVMainWindow& w = Open();
    const struct {
        const char* how;
        std::function<void()> show;
        short display;
    } cases[] = {
        {"row", [&] { w.SelectDisplay(kVUVGroupeBudgetFamily, false); }, kVUVGroupeBudgetFamily},
        {"segment", [&] { w.SelectDisplay(kVUVGroupeBudgetSegment, false); }, kVUVGroupeBudgetSegment},
        {"2016", [&] { EXPECT_TRUE(w.DoCommand(2016)); }, kVUVGroupeBudgetDisplay},
        {"2015", [&] { EXPECT_TRUE(w.DoCommand(2015)); }, kVUVGroupeBudgetDisplay},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        w.SelectDisplay(1907, false);
        c.show();
        EXPECT_EQ(w.GetSelectedDisplayItem(), c.display);
        auto* shown = Shown<VUVMainWindowGroupeBudgetDisplay>();
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(Group().GetUserBudget(), static_cast<VUVModule*>(static_cast<VUVUserBudget*>(shown)));
        VUVMainWindowSegmentTopView* bar = w.GetSegmentBar();
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(bar->GetMainDisplayID(), kVUVGroupeBudgetFamily);
        EXPECT_EQ(bar->GetSegmentedControl()->GetSelectedSegment(), 1);
        // Both go-to commands are checked while it shows.
        bool enabled = false, checked = false;
        ASSERT_TRUE(w.GetCommandState(2016, &enabled, &checked));
        EXPECT_TRUE(enabled);
        EXPECT_EQ(checked, c.display == kVUVGroupeBudgetDisplay);
    }
    // Twelve months, their dates; the table a third of the height.
    auto* shown = Shown<VUVMainWindowGroupeBudgetDisplay>();
    const VUVGroupeTablePanes& panes = shown->GetPanes();
    EXPECT_EQ(panes.GetPeriodControl()->GetSelectedSegment(), 5);
    const std::string dates = panes.GetPeriodText()->GetPlatformStaticText()->StringValue();
    EXPECT_EQ(dates.rfind("Période du 01/01/26", 0), 0u) << dates;
    VUVMainWindowSplitView* split = shown->GetSplitView();
    EXPECT_NEAR(split->GetDividerPosition(), split->GetHeight() / 3, 12);
    // The strips: six buttons, the period and its dates, the currency and the fitting;
    // under them the three formula buttons and the field.
    ASSERT_NE(panes.GetSecondToolbar(), nullptr);
    EXPECT_EQ(panes.GetToolbar()->GetItems().size(), 10u);
    ASSERT_EQ(panes.GetSecondToolbar()->GetItems().size(), 4u);
    EXPECT_EQ(panes.GetSecondToolbar()->GetItems()[3].control, shown->GetFormulaField());
    EXPECT_EQ(shown->GetTextField(), shown->GetFormulaField());

    // The posts' command shows their list.
    ASSERT_TRUE(w.DoCommand(kVUVBudgetPostesCommand));
    Idle();
    EXPECT_EQ(w.GetSelectedDisplayItem(), kVUVGroupePostesDisplay);
}

// From the keyboard: the table takes it, the arrows choose a post's month, Tab reaches
// the formula strip, the amount typed and Return write it; a formula typed onto two
// months; what is typed then Escape writes nothing; a formula that does not read is
// refused with the evaluator's message, the cells keeping their amounts.
// The amounts and the formula are in the group's file once it is opened again.
TEST_F(GroupBudgetDisplays, BudgetsTypedFromTheKeyboardReachTheGroupFile) {
    VUVMainWindow& w = Open();
    w.SelectDisplay(kVUVGroupeBudgetSegment, false);
    auto* shown = Shown<VUVMainWindowGroupeBudgetDisplay>();
    ASSERT_NE(shown, nullptr);
    CPTableView* view = shown->GetFrontTableView();
    const short row = shown->GetRowsHeader().GetHeaderIndex(logement);
    ASSERT_GT(row, 0);
    shown->BecomeTheTarget();
    EXPECT_EQ(Platform()->FirstResponder(), shown->GetTableView()->GetTableController()->tableView());
    // The first arrow starts at the first cell; down to the post's row.
    Key(Platform(), kDown);
    for (short r = 1; r < row; ++r) Key(Platform(), kDown);
    ASSERT_EQ(Selected(view), "1," + std::to_string(row));
    // Shift-Tab goes back from the table to the formula field above it.
    Key(Platform(), kTab, kPlatformShiftKey);
    ASSERT_TRUE(shown->GetFormulaField()->IsEditing()) << Platform()->FirstResponder()->ClassName();
    Type("800");
    Key(Platform(), kReturn);
    EXPECT_DOUBLE_EQ(Budget(logement, 1), 800);
    EXPECT_DOUBLE_EQ(Budget(logement, 2), 0);

    // Two months of the groceries: a formula over their actual amounts, typed as one.
    const short groceries = shown->GetRowsHeader().GetHeaderIndex(courses);
    CPTableSelectionItems items;
    items.AddItem(CPTableSelectionItem{1, groceries});
    items.AddItem(CPTableSelectionItem{2, groceries});
    view->GetSelection()->LoadSelection(items, CPTableSelectionItem{1, groceries});
    Platform()->MakeFirstResponder(shown->GetFormulaField()->GetPlatformTextField());
    shown->GetFormulaField()->SelectAllText();
    Type("100*1,5");
    Key(Platform(), kReturn);
    EXPECT_DOUBLE_EQ(Budget(courses, 1), 150);
    EXPECT_DOUBLE_EQ(Budget(courses, 2), 150);
    view->GetSelection()->SelectCell(2, groceries, 0);
    EXPECT_EQ(Text(shown->GetFormulaField()), "100*1,5");

    // Escape: nothing written, the field shows the cell's formula again, the table has
    // the keyboard back.
    Platform()->MakeFirstResponder(shown->GetFormulaField()->GetPlatformTextField());
    shown->GetFormulaField()->SelectAllText();
    Type("999");
    Key(Platform(), kEscape);
    EXPECT_DOUBLE_EQ(Budget(courses, 2), 150);
    EXPECT_EQ(Text(shown->GetFormulaField()), "100*1,5");
    EXPECT_EQ(Platform()->FirstResponder(), shown->GetTableView()->GetTableController()->tableView());

    // A formula that does not read: refused with the evaluator's message.
    Key(Platform(), kTab, kPlatformShiftKey);
    shown->GetFormulaField()->SelectAllText();
    Type("2+$");
    const size_t asked = ui.requests.size();
    Key(Platform(), kReturn);
    ASSERT_GT(ui.requests.size(), asked);
    EXPECT_EQ(ui.requests.back().kind, PlatformRequestKind::Alert);
    EXPECT_DOUBLE_EQ(Budget(courses, 2), 150);

    // Read back from the group's file.
    window.reset();
    app->CloseAllComptes();
    app->CloseUserPreferences(&gUserPrefs);
    ASSERT_EQ(VUVGetUserPreferences(), nullptr);
    ASSERT_TRUE(app->SwitchUserPreferences(dir.Spec("Famille"), true));
    EXPECT_DOUBLE_EQ(Budget(logement, 1), 800);
    EXPECT_DOUBLE_EQ(Budget(courses, 1), 150);
    EXPECT_DOUBLE_EQ(Budget(courses, 2), 150);
    PosteExtraItem extra;
    ASSERT_TRUE(Group().GetBudgetExtra(courses, CPMonth(2), CPYear(2026), &extra));
    EXPECT_EQ(CPPascalToUTF8(extra.formula), "100*1,5");
}

// Under the table: a cell's operations, a column's and a row's chart, the prompt for
// nothing selected and while the lower pane is folded away; the layout kept per group.
TEST_F(GroupBudgetDisplays, TheSubViewFollowsTheSelection) {
    VUVMainWindow& w = Open();
    w.SelectDisplay(kVUVGroupeBudgetSegment, false);
    auto* shown = Shown<VUVMainWindowGroupeBudgetDisplay>();
    ASSERT_NE(shown, nullptr);
    CPTableSelection* selection = shown->GetFrontTableView()->GetSelection();
    const short row = shown->GetRowsHeader().GetHeaderIndex(logement);
    const struct {
        const char* what;
        std::function<void()> select;
        short subView;
        bool chart;
    } cases[] = {
        {"cell", [&] { selection->SelectCell(1, row, 0); }, 1, false},
        {"column", [&] { selection->SelectColumn(1, 0); }, 2, true},
        {"row", [&] { selection->SelectRow(row, 0); }, 3, true},
        {"nothing", [&] { selection->SelectAll(); }, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.select();
        EXPECT_EQ(shown->GetSubViewID(), c.subView);
        VUVMainWindowDisplay* sub = shown->GetSubDisplay();
        if (c.subView == 1) EXPECT_NE(dynamic_cast<VUVMainWindowDetailSubDisplay*>(sub), nullptr);
        if (c.chart) EXPECT_NE(dynamic_cast<VUVMainWindowGraphSubDisplay*>(sub), nullptr);
        if (c.subView == 0) EXPECT_NE(dynamic_cast<VUVMainWindowMessageSubDisplay*>(sub), nullptr);
    }
    // Folded away: the prompt, whatever is chosen.
    shown->GetSplitView()->CollapseSubView(2, false);
    selection->SelectCell(1, row, 0);
    EXPECT_EQ(shown->GetSubViewID(), 0);
    w.SelectDisplay(1907, false);
    VUVModuleDisplayPrefs layout;
    ASSERT_TRUE(Group().GetModuleDisplayPrefs()->ReadResource(kVUVBudgetModuleID, &layout, sizeof layout));
    EXPECT_EQ(layout.mode, 0);
    w.SelectDisplay(kVUVGroupeBudgetSegment, false);
    EXPECT_FALSE(Shown<VUVMainWindowGroupeBudgetDisplay>()->IsSubViewVisible());
}

// The filters: 1301 opens on the set the module kept, that set's row chosen; 1301 + i on
// the i-th set; the pop-up's choice shows its set with its row; a set removed elsewhere
// leaves the display on no set and its row the first; a cell the module has no detail
// for says so under the table.
TEST_F(GroupBudgetDisplays, TheFiltersFollowTheirSets) {
    CPResourceSet& sets = *Group().GetFiltersSets();
    const char data[4] = {};
    const short fixed = sets.GetUniqueID();
    sets.AddResource(fixed, Pascal("Dépenses fixes").p, data, sizeof data, nullptr);
    const short courant = sets.GetUniqueID();
    sets.AddResource(courant, Pascal("Vie courante").p, data, sizeof data, nullptr);
    const short firstRow = short(kVUVGroupeFiltresDisplay + sets.GetResourceIndex(fixed));
    const short secondRow = short(kVUVGroupeFiltresDisplay + sets.GetResourceIndex(courant));
    VUVMainWindow& w = Open();
    int32_t selected = 0;

    // The go-to command: no set kept yet.
    ASSERT_TRUE(w.DoCommand(2013));
    auto* shown = Shown<VUVMainWindowGroupeFiltresDisplay>();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->GetSetID(), 0);
    EXPECT_EQ(w.GetSelectedDisplayItem(), kVUVGroupeFiltresDisplay);
    ASSERT_NE(shown->GetFiltersSetPopUpMenu(), nullptr);
    EXPECT_EQ(shown->GetActionsMenuControl(), nullptr);

    // A set's row: that set, its row chosen.
    w.SelectDisplay(secondRow, false);
    shown = Shown<VUVMainWindowGroupeFiltresDisplay>();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->GetSetID(), courant);
    ASSERT_TRUE(w.GetDisplaysView()->GetSelectedItemID(&selected, nullptr));
    EXPECT_EQ(selected, secondRow);

    // The pop-up's choice of the other set: the prompt below, its row chosen, the
    // display now that row's.
    CPPopUpButton* popUp = shown->GetFiltersSetPopUpMenu();
    popUp->SetValue(5 + sets.GetResourceIndex(fixed) - 1 + 1);
    ASSERT_TRUE(w.DoCommand(kVUVFiltresSetPopupCommand));
    EXPECT_EQ(shown->GetSetID(), fixed);
    EXPECT_EQ(shown->GetSubViewID(), 0);
    ASSERT_TRUE(w.GetDisplaysView()->GetSelectedItemID(&selected, nullptr));
    EXPECT_EQ(selected, firstRow);
    EXPECT_EQ(w.GetSelectedDisplayItem(), firstRow);
    EXPECT_EQ(Shown<VUVMainWindowGroupeFiltresDisplay>(), shown);

    // 1301 opens on the set kept by the module.
    w.SelectDisplay(1907, false);
    w.SelectDisplay(kVUVGroupeFiltresDisplay, false);
    shown = Shown<VUVMainWindowGroupeFiltresDisplay>();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->GetSetID(), fixed);
    EXPECT_EQ(w.GetSelectedDisplayItem(), firstRow);

    // The set removed elsewhere: none, the first row.
    sets.RemoveResource(fixed);
    EXPECT_EQ(shown->GetSetID(), 0);
    EXPECT_EQ(w.GetSelectedDisplayItem(), kVUVGroupeFiltresDisplay);
    ASSERT_TRUE(w.GetDisplaysView()->GetSelectedItemID(&selected, nullptr));
    EXPECT_EQ(selected, kVUVGroupeFiltresDisplay);
    // A row past the sets shows the first one's display.
    w.SelectDisplay(1907, false);
    w.SelectDisplay(short(kVUVGroupeFiltresDisplay + 5), false);
    EXPECT_EQ(w.GetSelectedDisplayItem(), kVUVGroupeFiltresDisplay);
}

// The portfolio: one cell of the quote columns or a security's row shows the security's
// quote page; a cell of the other columns its operations or the prompt; a column, the
// prompt (no chart); a layout restored keeps the selection.
TEST_F(GroupBudgetDisplays, ThePortfolioShowsQuotePagesAndOperations) {
    for (short n = 1; n <= Group().GetNbOfComptes(); ++n) Group().CheckModule(n, kModuleTitres, true);
    VUVCompteTitresSet& set = *compte->GetTitres();
    const short alpha = set.GetUniqueID();
    Titre titre;
    titre.initialQuantity = 10;
    titre.initialSolde = 500;
    titre.initialPAMP = 50;
    titre.coursAchat = titre.coursVente = 58;
    set.AddResource(alpha, CPString("Alpha"), titre, nullptr);
    Operation op;
    op.date = Day(3, 2, 2026);
    op.mois = CPGetMonth(op.date);
    op.montant = -100;
    op.status = kOpEngage;
    op.titre = alpha;
    op.isATitre = true;
    op.quantity = 1;
    int32_t id = 0;
    compte->AddOperation(op, &id, false);
    compte->SetHasTitres(true);
    // The group lists the securities of the accounts counted, as when they open.
    Group().GetUserTotaux()->UpdateTitresItems();

    VUVMainWindow& w = Open();
    w.SelectDisplay(kVUVGroupePortefeuilleDisplay, false);
    auto* shown = Shown<VUVMainWindowGroupePortefeuilleDisplay>();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(Group().GetUserTitres(), static_cast<VUVModule*>(static_cast<VUVUserTitres*>(shown)));
    EXPECT_EQ(shown->GetPanes().GetToolbar()->GetItems().size(), 5u);
    VUVMainWindowSplitView* split = shown->GetSplitView();
    EXPECT_NEAR(split->GetDividerPosition(), split->GetHeight() / 3, 12);
    ASSERT_GE(shown->GetRowsHeader().GetNbOfDataHeaders(), 1);

    CPTableSelection& selection = *shown->GetFrontTableView()->GetSelection();
    enum class Shows { kPrompt, kOperations, kQuotePage };
    const auto shows = [&] {
        VUVMainWindowDisplay* sub = shown->GetSubDisplay();
        if (dynamic_cast<VUVMainWindowDetailSubDisplay*>(sub)) return Shows::kOperations;
        if (dynamic_cast<VUVMainWindowWebDisplay*>(sub)) return Shows::kQuotePage;
        EXPECT_NE(dynamic_cast<VUVMainWindowMessageSubDisplay*>(sub), nullptr);
        return Shows::kPrompt;
    };
    const struct {
        const char* what;
        std::function<void()> select;
        Shows shows;
    } cases[] = {
        {"cell of column 12", [&] { selection.SelectCell(12, 1, 0); }, Shows::kQuotePage},
        {"cell of column 7", [&] { selection.SelectCell(7, 1, 0); }, Shows::kPrompt},
        {"cell of column 3", [&] { selection.SelectCell(3, 1, 0); }, Shows::kOperations},
        {"row of a security", [&] { selection.SelectRow(1, 0); }, Shows::kQuotePage},
        {"column", [&] { selection.SelectColumn(3, 0); }, Shows::kPrompt},
        {"nothing", [&] { selection.ClearSelection(); }, Shows::kPrompt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        selection.ClearSelection();
        c.select();
        EXPECT_EQ(shows(), c.shows);
    }
    // The layout restored leaves the selection as it was.
    selection.SelectCell(12, 1, 0);
    shown->DefaultState();
    EXPECT_EQ(Selected(shown->GetFrontTableView()), "12,1");
}

namespace {

// The criteria dialog: counts its showings and gives the mask set, or cancels.
int gAsked = 0;
std::optional<VUVSelectionMask> gGiven;
bool GiveCriteria(VUVCompteServices*, unsigned char*, VUVSelectionMask& mask, bool, bool, bool, bool) {
    ++gAsked;
    if (!gGiven) return false;
    mask = *gGiven;
    return true;
}

} // namespace

// The group's detail and search: each asks for criteria when first shown (cancelled, it
// lists nothing); criteria given list the group's operations; coming back applies them
// again with the lines selected, without asking; a line shown from the detail goes to
// its account's register in the window; the new-window button is on without criteria.
TEST_F(GroupBudgetDisplays, TheGroupDetailAndSearchKeepTheirCriteria) {
    gRecordHooks.selectionModule = &VUVGetOpSelectionModule();
    gRecordHooks.selectionEditor = &GiveCriteria;
    for (short id : {kVUVGroupeFindDisplay, kVUVGroupeDetailDisplay}) {
        SCOPED_TRACE(id);
        gGiven.reset();
        window.reset();
        VUVMainWindow& w = Open();
        w.SelectDisplay(1907, false);
        gAsked = 0;
        w.SelectDisplay(id, false);
        auto* display = Shown<VUVMainWindowGroupeDetailDisplay>();
        ASSERT_NE(display, nullptr);
        EXPECT_EQ(gAsked, 1);
        EXPECT_FALSE(display->CriteriaDefined());
        EXPECT_EQ(display->GetNbOfItems(), 0);
        bool enabled = false, checked = true;
        ASSERT_TRUE(w.GetCommandState(kVUVDetailNewWindowCommand, &enabled, &checked));
        EXPECT_TRUE(enabled);
        EXPECT_EQ(display->GetStrip()->GetItems().size(), 6u);

        gGiven = VUVSelectionMask();
        EXPECT_TRUE(w.DoCommand(kVUVDetailCriteriaCommand));
        EXPECT_EQ(gAsked, 2);
        ASSERT_TRUE(display->CriteriaDefined());
        const int32_t listed = display->GetNbOfItems();
        EXPECT_EQ(listed, 4);
        display->GetListView()->SetSelection({1});

        w.SelectDisplay(1907, false);
        w.GoBackward();
        display = Shown<VUVMainWindowGroupeDetailDisplay>();
        ASSERT_NE(display, nullptr);
        EXPECT_EQ(gAsked, 2);
        EXPECT_EQ(display->GetNbOfItems(), listed);
        std::vector<short> lines;
        display->GetListView()->GetSelection(lines);
        EXPECT_EQ(lines, (std::vector<short>{1}));
    }
    // From the detail: the line's account, open in the window, shows it in its register.
    auto* display = Shown<VUVMainWindowGroupeDetailDisplay>();
    ASSERT_NE(display, nullptr);
    EXPECT_TRUE(window->DoCommand(kVUVDetailShowLineCommand));
    Idle();
    EXPECT_NE(Shown<VUVMainWindowCompteListDisplay>(), nullptr);
    EXPECT_EQ(window->GetSelectedDisplayItem(), 2001);
    gRecordHooks.selectionEditor = nullptr;
    gRecordHooks.selectionModule = nullptr;
}
