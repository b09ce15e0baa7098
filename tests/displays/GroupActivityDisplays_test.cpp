// The group's activity tables in the main window: the income, expenses, result,
// allocations and deals by month, the deal tables by category, allocation and third party,
// and the deals list. Each display by its id: its viewer, its toolbar, what shows under it
// at first, its divider and the menus it puts in the bar. Over a generated group, any
// cell's lines add up to the cell and a row's chart is the row. The go-to commands of the
// tables and of the group's menus reach their displays.
#include "tests/app/ContainerTestSupport.h"

#include "account/VUVCompte.h"
#include "cocoa/CocoaHierarchicViewController.h"
#include "cocoa/CocoaTableViewController.h"
#include "core/CPDates.h"
#include "core/CPString.h"
#include "core/CocoaStrings.h"
#include "displays/group/VUVMainWindowGroupeAffairesDisplay.h"
#include "displays/group/VUVMainWindowGroupeCroiseDisplays.h"
#include "displays/group/VUVMainWindowGroupeMoisDisplays.h"
#include "group/VUVUserPreferences.h"
#include "mainwindow/VUVDetail.h"
#include "mainwindow/VUVMainWindow.h"
#include "mainwindow/VUVMainWindowControls.h"
#include "mainwindow/VUVMainWindowSplitView.h"
#include "mainwindow/VUVMainWindowSubDisplay.h"
#include "platform/event/PlatformEvent.h"
#include "platform/wm/PlatformWindow.h"
#include "records/Categorie.h"
#include "records/UserCompte.h"
#include "records/VUVUserBudgetPrefs.h"
#include "ui/CPDataViewerPanes.h"
#include "ui/CPMenuBar.h"
#include "ui/CPTableSelection.h"
#include "ui/CPViewToolbarView.h"
#include "ui/CPWindow.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

uint32_t Day(int d, int m, int y) { return CPGetDate(uint16_t(d), uint16_t(m), uint16_t(y)) + 12 * 3600; }

struct Pascal {
    explicit Pascal(const char* utf8) { stringToPString(utf8, p); }
    unsigned char p[256] = {};
};

enum : short { kIncome = 2, kExpense = 1 };
constexpr short kCategories = 6, kRecords = 4; // income 1-3, expenses 4-6; allocations and deals 1-4

class GroupActivityDisplays : public HeadlessContainerFixture {
protected:
    void SetUp() override {
        HeadlessContainerFixture::SetUp();
        ASSERT_TRUE(app->SwitchUserPreferences(dir.Spec("Famille"), true));
        VUVUserCompteServices* made = nullptr;
        ASSERT_TRUE(app->CreateCompte(dir.Spec("Courant"), &made));
        compte = dynamic_cast<VUVCompte*>(made);
        ASSERT_NE(compte, nullptr);
        for (short id = 1; id <= kCategories; ++id) {
            Categorie c;
            c.type = id <= 3 ? kIncome : kExpense;
            Record(Group().GetCategories(), compte->GetCategories(), id, ("Catégorie " + std::to_string(id)).c_str(),
                   c);
        }
        for (short id = 1; id <= kRecords; ++id) {
            Record(Group().GetAffectations(), compte->GetAffectations(), id,
                   ("Affectation " + std::to_string(id)).c_str(), Affectation{});
            Record(Group().GetAffaires(), compte->GetAffaires(), id, ("Affaire " + std::to_string(id)).c_str(),
                   UserAffaire{});
        }
        ASSERT_GE(Group().AddCompte(dir.Spec("Courant")), 1);
        // Every table starts on the year of the book.
        for (TypeOfBilan kind : {0, 1, 2}) {
            VUVCompteBilanPrefs prefs;
            Group().GetPrefs(kind, &prefs);
            prefs.period.begin = Day(1, 1, 2026);
            prefs.period.end = Day(31, 12, 2026);
            Group().SetPrefs(kind, prefs);
        }
        VUVCompteAffectationsPrefs affectations;
        Group().GetPrefs(&affectations);
        affectations.period.begin = Day(1, 1, 2026);
        affectations.period.end = Day(31, 12, 2026);
        Group().SetPrefs(affectations);
        VUVUserAffairesPrefs affaires;
        Group().GetPrefs(&affaires);
        affaires.period = affectations.period;
        Group().SetPrefs(affaires);
        VUVCompteBilanCroisePrefs croise;
        Group().GetPrefs(&croise);
        croise.period = affectations.period;
        Group().SetPrefs(croise);
    }
    void TearDown() override {
        window.reset();
        HeadlessContainerFixture::TearDown();
    }
    template <class T>
    static void Record(CPResourceSet* group, CPResourceSet* account, short id, const char* name, const T& record) {
        Pascal n(name);
        group->AddResource(id, n.p, &record, sizeof record, nullptr);
        account->AddResource(id, n.p, &record, sizeof record, nullptr);
    }
    // A split line of its own when split: the operation's records then go on its lines.
    void Add(uint32_t date, double amount, short categorie, short affectation, short affaire, OpStatus status) {
        Operation op;
        op.date = date;
        op.mois = CPGetMonth(date);
        CPStrCopy(CPString("Opération"), op.libelle);
        op.montant = amount;
        op.status = status;
        op.categorie = categorie;
        op.affectation = affectation;
        op.affaire = affaire;
        int32_t id = 0;
        compte->AddOperation(op, &id, false);
    }
    // Operations over the year: income on categories 1-3, expenses on 4-6, any allocation
    // and deal (or none), any status.
    void Generate(unsigned seed, int count) {
        std::mt19937 rng(seed);
        auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        for (int n = 0; n < count; ++n) {
            const short categorie = short(pick(1, kCategories));
            const double amount = pick(1, 200000) / 100.0 * (categorie <= 3 ? 1 : -1);
            Add(Day(pick(1, 28), pick(1, 12), 2026), amount, categorie, short(pick(0, kRecords)),
                short(pick(0, kRecords)), OpStatus(pick(0, 2)));
        }
    }
    VUVMainWindow& Open() {
        window = std::make_unique<VUVMainWindow>(*app, *app);
        window->SetContext();
        return *window;
    }
    VUVUserPreferences& Group() { return *VUVGetUserPreferences(); }
    // The main window's selection asked for after a command comes on its idle time.
    void AdvanceTicks(uint32_t ticks) {
        PlatformEventPump::Shared().AdvanceTo(backend->Ticks() + ticks, PlatformRunLoopMode::Default);
    }
    template <class D> short LineOf(D& display, short id) {
        for (unsigned long p = 1; p <= display.GetNbOfShownLines(); ++p)
            if (display.DataIndexToDataRef(display.ListToDataIndex(p)) == id) return short(p - 1);
        ADD_FAILURE() << "no line for " << id;
        return 0;
    }
    template <class D> D* Shown() { return window ? dynamic_cast<D*>(window->GetDisplay()) : nullptr; }

    VUVCompte* compte = nullptr;
    std::unique_ptr<VUVMainWindow> window;
};

// The toolbar's controls, named as a screen reader reads them, left to right.
std::vector<std::string> ToolbarNames(CPViewToolbarView* strip) {
    std::vector<std::pair<long, std::string>> items;
    for (PlatformView* view : strip->GetCocoaView()->Subviews())
        if (!view->IsHidden()) items.push_back({view->Frame().origin.x, view->AccessibleInfo().name});
    std::sort(items.begin(), items.end());
    std::vector<std::string> names;
    for (auto& [x, name] : items) names.push_back(name);
    return names;
}

} // namespace

// One row per display id: the display and its viewer, the toolbar, the prompt under the
// table (or list), the divider, the menu put in the bar and taken out again.
TEST_F(GroupActivityDisplays, EachDisplayIdBuildsItsDisplay) {
    using Check = std::function<bool(VUVMainWindowDisplay*)>;
    auto is = []<class T>(T*) -> Check { return [](VUVMainWindowDisplay* d) { return dynamic_cast<T*>(d) != nullptr; }; };
    const std::vector<std::string> tableToolbar = {"", "", "", "Ajuster les colonnes et les lignes", ""};
    const struct {
        short id;
        short bar;
        Check display;
        Check viewer;
        int thirds; // where the divider stands
        short menu;
    } cases[] = {
        {3082, 3080, is((VUVMainWindowGroupeRecettesParMoisDisplay*)nullptr), is((VUVUserSubBilan*)nullptr), 2, 5100},
        {3092, 3090, is((VUVMainWindowGroupeDepensesParMoisDisplay*)nullptr), is((VUVUserSubBilan*)nullptr), 2, 5100},
        {3102, 3100, is((VUVMainWindowGroupeResultatParMoisDisplay*)nullptr), is((VUVUserBilan*)nullptr), 2, 5100},
        {3072, 3070, is((VUVMainWindowGroupeAffectationsParMoisDisplay*)nullptr), is((VUVUserAffectations*)nullptr),
         2, 5100},
        {3062, 3060, is((VUVMainWindowGroupeAffairesParMoisDisplay*)nullptr), is((VUVUserAffaires*)nullptr), 2, 5100},
        {3032, 3030, is((VUVMainWindowGroupeClientsParMoisDisplay*)nullptr), is((VUVUserClients*)nullptr), 2, 5100},
        {3042, 3040, is((VUVMainWindowGroupeFournisseursParMoisDisplay*)nullptr), is((VUVUserFournisseurs*)nullptr),
         2, 5100},
        {3055, 3053, is((VUVMainWindowGroupeEmployesParMoisDisplay*)nullptr), is((VUVUserEmployes*)nullptr), 2, 5100},
        {3059, 3057, is((VUVMainWindowGroupeAutresTiersParMoisDisplay*)nullptr), is((VUVUserAutresTiers*)nullptr), 2,
         5100},
        {3063, 3060, is((VUVMainWindowGroupeAffairesParCategoriesDisplay*)nullptr),
         is((VUVUserAffairesCategoriesSuiviCroise*)nullptr), 2, 5100},
        {3064, 3060, is((VUVMainWindowGroupeAffairesParAffectationsDisplay*)nullptr),
         is((VUVUserAffairesAffectationsSuiviCroise*)nullptr), 2, 5100},
        {3065, 3060, is((VUVMainWindowGroupeAffairesParTiersDisplay*)nullptr),
         is((VUVUserAffairesTiersSuiviCroise*)nullptr), 2, 5100},
        {3083, 3080, is((VUVMainWindowGroupeRecettesParAffectationsDisplay*)nullptr),
         is((VUVUserRecettesAffectationsSuiviCroise*)nullptr), 2, 6600},
        {3103, 3100, is((VUVMainWindowGroupeResultatParAffectationsDisplay*)nullptr),
         is((VUVUserCategoriesAffectationsSuiviCroise*)nullptr), 2, 6500},
        {3104, 3100, is((VUVMainWindowGroupeResultatParAffairesDisplay*)nullptr),
         is((VUVUserCategoriesAffairesSuiviCroise*)nullptr), 2, 5800},
        {3061, 3060, is((VUVMainWindowGroupeAffairesDisplay*)nullptr), is((VUVUserAffairesListe*)nullptr), 1, 9200},
        {3000, 0, is((VUVMainWindowGroupeAffairesDisplay*)nullptr), is((VUVUserAffairesListe*)nullptr), 1, 9200},
    };
    VUVMainWindow& w = Open();
    // The window sized so that a split under a bar is 601 high, measured on a list of the
    // income bar that none of the tables below shares its layout with.
    w.SelectDisplay(3081, false);
    ASSERT_NE(w.GetDisplay()->GetSplitView(), nullptr);
    PlatformWindow* host = w.GetWindow()->GetCocoaWindow();
    PlatformFRect frame = host->Frame();
    frame.size.height += 601 - w.GetDisplay()->GetSplitView()->GetHeight();
    host->SetFrame(frame);
    CPMenuBar bar;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        w.SelectDisplay(3001, false);
        w.SelectDisplay(c.id, false);
        ASSERT_EQ(w.GetSelectedDisplayItem(), c.id);
        VUVMainWindowDisplay* shown = w.GetDisplay();
        ASSERT_TRUE(c.display(shown));
        EXPECT_TRUE(c.viewer(shown));
        if (c.bar) {
            ASSERT_NE(w.GetSegmentBar(), nullptr);
            EXPECT_EQ(w.GetSegmentBar()->GetMainDisplayID(), c.bar);
        }
        // The prompt under the table or the list.
        EXPECT_NE(dynamic_cast<VUVMainWindowMessageSubDisplay*>(shown->GetSubDisplay()), nullptr);
        EXPECT_EQ(shown->GetSubViewID(), 0);
        VUVMainWindowSplitView* split = shown->GetSplitView();
        ASSERT_NE(split, nullptr);
        // Under a bar the split is 601 high: the divider stands at a third or two thirds
        // of it, rounded down.
        if (c.bar) {
            ASSERT_EQ(split->GetHeight(), 601);
            EXPECT_EQ(split->GetDividerPosition(), c.thirds == 2 ? 400 : 200);
        } else {
            EXPECT_NEAR(split->GetDividerPosition(), split->GetHeight() * c.thirds / 3, 12);
        }
        if (auto* table = dynamic_cast<VUVMainWindowGroupeTableDisplay_T<VUVUserAffectations>*>(shown)) {
            // The lines, the period and its dates on the left; the fit button and the
            // currency on the right.
            const VUVGroupeTablePanes& panes = table->GetPanes();
            EXPECT_NE(panes.GetLinesControl(), nullptr);
            EXPECT_EQ(panes.GetPeriodControl()->GetSelectedSegment(), 5); // twelve months
            EXPECT_NE(panes.GetDevisePopUp(), nullptr);
        }
        int32_t menu = 0;
        shown->InstallMenus();
        EXPECT_TRUE(bar.GetMenuByID(c.menu, &menu));
        EXPECT_TRUE(bar.GetMenuByID(1000, &menu)); // the group's
        // Shown twice without leaving, the menu is still there once.
        shown->InstallMenus();
        shown->UninstallMenus();
        EXPECT_FALSE(bar.GetMenuByID(c.menu, &menu));
    }
}

// Every table display's toolbar: the lines, the period and its dates from the left, the
// currency rightmost and the fit button to its left.
TEST_F(GroupActivityDisplays, TheTablesToolbarsReadInOrder) {
    VUVMainWindow& w = Open();
    for (short id : {3082, 3092, 3102, 3072, 3062}) {
        SCOPED_TRACE(id);
        w.SelectDisplay(id, false);
        auto* table = dynamic_cast<VUVUserMonthsReport*>(w.GetDisplay());
        ASSERT_NE(table, nullptr);
        CPViewToolbarView* strip = nullptr;
        if (auto* d = dynamic_cast<VUVMainWindowGroupeTableDisplay_T<VUVUserSubBilan>*>(w.GetDisplay()))
            strip = d->GetPanes().GetToolbar();
        else if (auto* d = dynamic_cast<VUVMainWindowGroupeTableDisplay_T<VUVUserBilan>*>(w.GetDisplay()))
            strip = d->GetPanes().GetToolbar();
        else if (auto* d = dynamic_cast<VUVMainWindowGroupeTableDisplay_T<VUVUserAffectations>*>(w.GetDisplay()))
            strip = d->GetPanes().GetToolbar();
        else if (auto* d = dynamic_cast<VUVMainWindowGroupeTableDisplay_T<VUVUserAffaires>*>(w.GetDisplay()))
            strip = d->GetPanes().GetToolbar();
        ASSERT_NE(strip, nullptr);
        const std::vector<std::string> names = ToolbarNames(strip);
        ASSERT_EQ(names.size(), 5u);
        EXPECT_EQ(names[3], "Ajuster les colonnes et les lignes");
    }
}

// A month table switched to another currency of the group's list shows its amounts at
// that currency's rate, and in the group's own again when switched back.
TEST_F(GroupActivityDisplays, AMonthTableInAnotherCurrencyShowsItsAmountsAtItsRate) {
    Devise dollar;
    dollar.taux = 1.1; // one dollar is worth 1.10 of the group's currency
    CPSetFieldText(dollar.monnaie, sizeof dollar.monnaie, Pascal("Dollar").p);
    CPResourceSet* devises = Group().GetDevises();
    devises->AddResource(devises->GetUniqueID(), Pascal("USD").p, &dollar, sizeof dollar, nullptr);
    Add(Day(10, 3, 2026), 2150, 1, 0, 0, kOpPointe);
    VUVMainWindow& w = Open();
    ASSERT_TRUE(w.SelectDisplay(3082, false));
    auto* shown = dynamic_cast<VUVMainWindowGroupeTableDisplay_T<VUVUserSubBilan>*>(w.GetDisplay());
    ASSERT_NE(shown, nullptr);
    VUVUserSubBilan& module = *shown;
    CPTable& table = module.GetTable();
    const auto march = [&] {
        if (!table.BufferIsValid()) table.UpdateBuffer();
        return table.GetNumTotal(3, 1, nullptr, nullptr, nullptr);
    };
    EXPECT_NEAR(march(), 2150, 1e-9);
    CPControl* popup = shown->GetPanes().GetDevisePopUp();
    ASSERT_NE(popup, nullptr);
    for (const auto& [item, expected] : {std::pair{2L, 1954.55}, std::pair{1L, 2150.0}}) {
        popup->SetValue(item);
        ASSERT_TRUE(module.DoCommand(kVUVDeviseMenuCommand));
        EXPECT_NEAR(march(), expected, 1e-6) << "item " << item;
    }
}

namespace {

// A month table's cells and headers, whichever report it is built on.
struct MonthTable {
    VUVUserMonthsReport* report = nullptr;
    CPTableView* view = nullptr;
};

MonthTable MonthTableOf(VUVMainWindowDisplay* display) {
    MonthTable t;
    t.report = dynamic_cast<VUVUserMonthsReport*>(display);
    t.view = t.report ? t.report->GetFrontTableView() : nullptr;
    return t;
}

// The detail's lines added up in whole cents (every amount of the book is in cents).
int64_t CentsOfDetail(VUVMainWindowDisplay* sub) {
    auto* detail = dynamic_cast<VUVMainWindowDetailSubDisplay*>(sub);
    if (!detail) return INT64_MIN;
    int64_t cents = 0;
    for (int32_t i = 1; i <= detail->GetNbOfItems(); ++i) {
        double amount = 0;
        bool tva = false;
        if (detail->GetDetailItemMontant(i, &amount, &tva)) cents += std::llround(amount * 100);
    }
    return cents;
}

double SumOfDetail(VUVMainWindowDisplay* sub) {
    auto* detail = dynamic_cast<VUVMainWindowDetailSubDisplay*>(sub);
    if (!detail) return NAN;
    ExtMontantSet totals;
    detail->GetTotaux(&totals);
    return totals.Prevu() + totals.Engage() + totals.Pointe();
}

} // namespace

// Over a generated group, in each month table: the lines of a random cell add up to the
// cell (records, totals and the year's total), the chart of a random row has the row's
// months as its points, that of a column the column's records.
TEST_F(GroupActivityDisplays, ACellsLinesAddUpToTheCellAndAChartIsItsRow) {
    Generate(126, 400);
    VUVMainWindow& w = Open();
    std::mt19937 rng(7);
    for (short id : {3082, 3092, 3102, 3072, 3062}) {
        SCOPED_TRACE(id);
        w.SelectDisplay(id, false);
        VUVMainWindowDisplay* shown = w.GetDisplay();
        MonthTable t = MonthTableOf(shown);
        ASSERT_NE(t.view, nullptr);
        VUVUserMonthsReportTable& table = t.report->GetReportTable();
        const short records = table.GetNbOfRecords(), months = table.GetNbOfMonths();
        ASSERT_EQ(months, 12);
        ASSERT_GT(records, 0);
        CPTableSelection* selection = t.view->GetSelection();
        for (int n = 0; n < 12; ++n) {
            // Any record row or the total row; any month or the year's total.
            const short row = short(std::uniform_int_distribution<int>(1, records + 1)(rng));
            const short column = short(std::uniform_int_distribution<int>(1, months + 1)(rng));
            SCOPED_TRACE(testing::Message() << "row " << row << " column " << column);
            selection->SelectCell(column, row, 0);
            ASSERT_EQ(shown->GetSubViewID(), 1);
            const double cell = row <= records ? table.GetNumData(row, column, 1, nullptr, nullptr, nullptr)
                                               : table.GetNumTotal(column, 1, nullptr, nullptr, nullptr);
            // To the cent, the total row too (its text shows the result decimals).
            EXPECT_EQ(std::llround(cell * 100), CentsOfDetail(shown->GetSubDisplay()));
        }
        // A row's chart: one serie, the row's months.
        const short row = short(std::uniform_int_distribution<int>(1, records)(rng));
        selection->SelectRow(row, 0);
        ASSERT_EQ(shown->GetSubViewID(), 3);
        auto* graph = dynamic_cast<VUVMainWindowGraphSubDisplay*>(shown->GetSubDisplay());
        ASSERT_NE(graph, nullptr);
        ASSERT_EQ(graph->GetNbOfSeries(), 1);
        ASSERT_GE(graph->GetNbOfEntries(), months);
        for (short m = 1; m <= months; ++m) {
            double value = 0;
            ASSERT_TRUE(graph->GetValue(1, m, &value, nullptr));
            EXPECT_NEAR(value, table.GetNumData(row, m, 1, nullptr, nullptr, nullptr), 0.005) << "month " << m;
        }
        // A column's chart: the records of the month.
        const short column = short(std::uniform_int_distribution<int>(1, months)(rng));
        selection->SelectColumn(column, 0);
        ASSERT_EQ(shown->GetSubViewID(), 2);
        graph = dynamic_cast<VUVMainWindowGraphSubDisplay*>(shown->GetSubDisplay());
        ASSERT_NE(graph, nullptr);
        ASSERT_GE(graph->GetNbOfEntries(), records);
        for (short r = 1; r <= records; ++r) {
            double value = 0;
            ASSERT_TRUE(graph->GetValue(1, r, &value, nullptr));
            EXPECT_NEAR(value, table.GetNumData(r, column, 1, nullptr, nullptr, nullptr), 0.005) << "record " << r;
        }
    }
}

// The chart's menu and the lines' menu take turns, never twice: a row gives menu 133, a
// cell next takes it out for menu 9000; the sub-view hidden takes both out, shown again
// brings the one of the selection back.
TEST_F(GroupActivityDisplays, TheSubViewsMenusTakeTurns) {
    Generate(3, 40);
    VUVMainWindow& w = Open();
    w.SelectDisplay(3082, false);
    auto* shown = Shown<VUVMainWindowGroupeRecettesParMoisDisplay>();
    ASSERT_NE(shown, nullptr);
    CPMenuBar bar;
    int32_t menu = 0;
    auto count = [&](short id) {
        int n = 0;
        for (short i = 1; i <= bar.GetNbOfMenus(); ++i) {
            int32_t nth = 0;
            if (bar.GetNthMenu(i, &nth) && bar.GetMenuID(nth) == id) ++n;
        }
        return n;
    };
    CPTableSelection* selection = shown->GetFrontTableView()->GetSelection();
    selection->SelectRow(1, 0);
    selection->SelectRow(2, 0);
    EXPECT_EQ(count(133), 1);
    EXPECT_EQ(count(9000), 0);
    selection->SelectCell(1, 1, 0);
    EXPECT_EQ(count(133), 0);
    EXPECT_EQ(count(9000), 1);
    shown->GetSplitView()->CollapseSubView(2, false);
    EXPECT_EQ(shown->GetSubViewID(), 0);
    EXPECT_FALSE(bar.GetMenuByID(9000, &menu));
    shown->GetSplitView()->UncollapseSubView(2, false);
    EXPECT_EQ(shown->GetSubViewID(), 1);
    EXPECT_EQ(count(9000), 1);
}

// The income by month from the keyboard: Return on the rows gives the table the keys, the
// arrows move the cell (its lines below follow), Escape gives the keys back to the rows,
// and Return on the cell opens its lines in a window.
TEST_F(GroupActivityDisplays, AMonthTableIsWorkedFromTheKeyboard) {
    constexpr char32_t kReturn = 13, kEscape = 0x1B, kRight = 0xF703, kDown = 0xF701;
    Generate(9, 60);
    VUVMainWindow& w = Open();
    w.SelectDisplay(3082, false);
    auto* shown = Shown<VUVMainWindowGroupeRecettesParMoisDisplay>();
    ASSERT_NE(shown, nullptr);
    PlatformWindow* host = w.GetWindow()->GetCocoaWindow();
    PlatformView* rows = w.GetDisplaysView()->Controller()->outlineView();
    PlatformView* cells = shown->GetTableView()->GetTableController()->tableView();
    CPTableSelection* selection = shown->GetFrontTableView()->GetSelection();
    auto selected = [&] {
        CPTableSelectionItems items;
        CPTableSelectionItem anchor;
        selection->SaveSelection(items, anchor);
        std::string out;
        for (uint32_t n = 1; n <= items.GetNumItems(); ++n) {
            CPTableSelectionItem item;
            items.GetArrayItem(n, item);
            out += (out.empty() ? "" : " ") + std::to_string(item.column) + "," + std::to_string(item.row);
        }
        return out;
    };
    ASSERT_TRUE(host->MakeFirstResponder(rows));
    Key(host, kReturn);
    ASSERT_EQ(host->FirstResponder(), cells);

    selection->SelectCell(1, 1, 0);
    Key(host, kRight);
    EXPECT_EQ(selected(), "2,1");
    Key(host, kDown);
    EXPECT_EQ(selected(), "2,2");
    EXPECT_EQ(shown->GetSubViewID(), 1);
    EXPECT_NE(dynamic_cast<VUVMainWindowDetailSubDisplay*>(shown->GetSubDisplay()), nullptr);

    Key(host, kEscape);
    EXPECT_EQ(host->FirstResponder(), rows);
    EXPECT_EQ(w.GetDisplay(), shown);
    // Back in the table, the cell is still there; Return opens its lines.
    Key(host, kReturn);
    ASSERT_EQ(host->FirstResponder(), cells);
    EXPECT_EQ(selected(), "2,2");
    const size_t before = PlatformWindowServer::Shared().Windows().size();
    Key(host, kReturn);
    EXPECT_EQ(PlatformWindowServer::Shared().Windows().size(), before + 1);
    for (PlatformWindow* other : std::vector<PlatformWindow*>(PlatformWindowServer::Shared().Windows()))
        if (other != host) other->PerformClose();
}

// The go-to commands: the records of a month table open their list in the main window;
// the group's commands of the month tables show their displays.
TEST_F(GroupActivityDisplays, TheGoToCommandsReachTheirDisplays) {
    VUVMainWindow& w = Open();
    const struct {
        short from;
        uint32_t command;
        short to;
    } cases[] = {
        {3082, 4110, 3081}, {3092, 4110, 3091}, {3102, 4110, 3101}, {3072, 4110, 1904}, {3062, 4110, 3000},
        {3073, 4610, 3071}, {3074, 4612, 3000}, {3063, 4610, 3061}, {3064, 4612, 1904},
        // The group's menu.
        {3001, 2018, 3082}, {3001, 2017, 3092}, {3001, 2012, 3102}, {3001, 2130, 3072}, {3001, 2105, 3062},
        {3001, 2125, 3063}, {3001, 2126, 3064}, {3001, 2127, 3065}, {3001, 2124, 3061},
        // The third parties by month open their lists; the group's menu shows them.
        {3032, 4110, 3031}, {3042, 4110, 3041}, {3055, 4110, 3054}, {3059, 4110, 3058},
        {3001, 2101, 3032}, {3001, 2102, 3042}, {3001, 2103, 3055}, {3001, 2104, 3059},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " " << c.command);
        w.SelectDisplay(c.from, false);
        bool enabled = false, checked = false;
        ASSERT_TRUE(w.GetCommandState(c.command, &enabled, &checked));
        EXPECT_TRUE(enabled);
        ASSERT_TRUE(w.DoCommand(c.command));
        AdvanceTicks(10);
        EXPECT_EQ(w.GetSelectedDisplayItem(), c.to);
    }
    // The deals by third party and month are not built: their command stays disabled.
    bool enabled = true, checked = false;
    w.GetCommandState(2128, &enabled, &checked);
    EXPECT_FALSE(enabled);
}

// The deals list: a deal selected shows its operations below, another deal replaces them,
// two deals bring the prompt back; 3000 and 3061 keep one split layout.
TEST_F(GroupActivityDisplays, TheDealsListShowsTheDealsOperations) {
    Add(Day(3, 2, 2026), 300, 1, 0, 2, kOpEngage);
    Add(Day(4, 2, 2026), -120, 4, 0, 2, kOpPointe);
    Add(Day(5, 2, 2026), 80, 2, 0, 3, kOpEngage);
    VUVMainWindow& w = Open();
    w.SelectDisplay(3061, false);
    auto* shown = Shown<VUVMainWindowGroupeAffairesDisplay>();
    ASSERT_NE(shown, nullptr);
    CPDataViewerListView* list = shown->GetList();
    ASSERT_NE(list, nullptr);
    list->SetSelection({LineOf(*shown, 2)});
    EXPECT_EQ(shown->GetSelectedRecord(), 2);
    EXPECT_NEAR(SumOfDetail(shown->GetSubDisplay()), 180, 0.005);
    list->SetSelection({LineOf(*shown, 3)});
    EXPECT_NEAR(SumOfDetail(shown->GetSubDisplay()), 80, 0.005);
    list->SetSelection({LineOf(*shown, 2), LineOf(*shown, 3)});
    EXPECT_EQ(shown->GetSubViewID(), 0);
    // Hidden in one, hidden in the other.
    shown->GetSplitView()->CollapseSubView(2, false);
    w.SelectDisplay(3000, false);
    shown = Shown<VUVMainWindowGroupeAffairesDisplay>();
    ASSERT_NE(shown, nullptr);
    EXPECT_FALSE(shown->IsSubViewVisible());
}
