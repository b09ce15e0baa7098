// An account's analysis tables and filter-set analysis in the main window: each reached by
// its account command, the lower pane following the table's selection (a cell's
// operations, a column's or row's chart, the prompt, nothing built while folded), the
// split kept per module in the account, the record commands showing the account's lists,
// the operations behind random cells of a generated account summing to the cells, and the
// filter sets made, renamed and deleted from the strip with the account's rows following.
#include "tests/app/ContainerTestSupport.h"

#include "account/VUVCompte.h"
#include "app/VUVContainer.h"
#include "core/CPDates.h"
#include "core/CPPeriod.h"
#include "core/CPQuestions.h"
#include "core/CPResourceSet.h"
#include "displays/account/VUVMainWindowCompteAnalysisDisplays.h"
#include "displays/account/VUVMainWindowCompteFiltresDisplay.h"
#include "displays/account/VUVMainWindowCompteItem.h"
#include "group/VUVUserPreferences.h"
#include "mainwindow/VUVMainWindow.h"
#include "mainwindow/VUVMainWindowSplitView.h"
#include "mainwindow/VUVMainWindowSubDisplay.h"
#include "platform/MacRoman.h"
#include "platform/event/PlatformEvent.h"
#include "records/Categorie.h"
#include "records/Operation.h"
#include "records/VUVCompteDisplaySets.h"
#include "ui/CPHierarchicView.h"
#include "ui/CPMenuBar.h"
#include "ui/CPPopUpButton.h"
#include "ui/CPTableSelection.h"
#include "ui/CPWindow.h"

#include <cstring>
#include <deque>
#include <random>
#include <string>

namespace {

uint32_t Day(int d, int m, int y) { return CPGetDate(uint16_t(d), uint16_t(m), uint16_t(y)) + 12 * 3600; }

std::vector<unsigned char> PStrOf(const std::string& text) {
    std::vector<unsigned char> out(text.size() + 1);
    out[0] = uint8_t(text.size());
    std::memcpy(out.data() + 1, text.data(), text.size());
    return out;
}

// The person at the keyboard: texts typed in turn (none left: cancel), yes or no.
struct Answers : CPQuestions {
    std::deque<std::string> texts;
    bool yes = true;
    bool AskText(const PlatformMessage&, std::string& text) override {
        if (texts.empty()) return false;
        text = texts.front();
        texts.pop_front();
        return true;
    }
    bool YesNo(const PlatformMessage&) override { return yes; }
    void Alert(const PlatformMessage&) override {}
};

class CompteAnalysisDisplays : public HeadlessContainerFixture {
protected:
    void SetUp() override {
        HeadlessContainerFixture::SetUp();
        ASSERT_TRUE(app->SwitchUserPreferences(dir.Spec("Famille"), true));
        VUVUserCompteServices* made = nullptr;
        ASSERT_TRUE(app->CreateCompte(dir.Spec("Analyse"), &made));
        compte = dynamic_cast<VUVCompte*>(made);
        ASSERT_NE(compte, nullptr);
        ASSERT_EQ(VUVGetUserPreferences()->AddCompte(dir.Spec("Analyse")), 1);
        // Expenses, income and savings, two of each; three allocations.
        const char* names[] = {"Courses", "Salaire", "Livret", "Loyer", "Primes", "Actions"};
        for (short i = 0; i < 6; ++i) {
            Categorie categorie;
            categorie.type = TypeOfCategorie(i % 3 + 1);
            // The group's category gives the account's its kind.
            VUVGetUserPreferences()->GetCategories()->AddResource(short(i + 1), PStrOf(names[i]).data(), &categorie,
                                                                  sizeof categorie, nullptr);
            compte->GetCategories()->AddResource(short(i + 1), PStrOf(names[i]).data(), categorie, nullptr);
        }
        for (short i = 1; i <= 3; ++i)
            compte->GetAffectations()->AddResource(i, PStrOf("Projet " + std::to_string(i)).data(), Affectation(),
                                                   nullptr);
    }
    void TearDown() override {
        window.reset();
        HeadlessContainerFixture::TearDown();
    }
    int32_t Add(int day, int month, double amount, short categorie, short affectation) {
        Operation op;
        op.date = Day(day, month, 2026);
        op.mois = CPGetMonth(op.date);
        op.montant = amount;
        op.status = kOpEngage;
        op.categorie = categorie;
        op.affectation = affectation;
        int32_t id = 0;
        compte->AddOperation(op, &id, false);
        return id;
    }
    VUVMainWindow& Open() {
        window = std::make_unique<VUVMainWindow>(*app, *app);
        window->SetContext();
        EXPECT_TRUE(window->SelectDocumentItem(1001, false, true));
        return *window;
    }
    static void Idle() {
        PlatformEventPump& pump = PlatformEventPump::Shared();
        pump.AdvanceTo(pump.Now() + 30, PlatformRunLoopMode::Default);
    }
    template <class D> D* Shown() { return window ? dynamic_cast<D*>(window->GetDisplay()) : nullptr; }
    VUVMainWindowDisplay* Sub() { return window && window->GetDisplay() ? window->GetDisplay()->GetSubDisplay() : nullptr; }
    static bool HasMenu(int32_t id) {
        int32_t menu = 0;
        return CPMenuBar().GetMenuByID(id, &menu);
    }
    // The rows under "Analyse" as "id title" lines, the selected row marked '*'.
    std::string FilterRows() {
        CPHierarchicView& view = *window->GetDisplaysView();
        int32_t selected = 0;
        if (!view.GetSelectedItemID(&selected, nullptr)) selected = 0;
        std::string text;
        for (long line = 1; line <= view.GetNbOfItems(); ++line) {
            CPHierarchicViewItem item;
            short level = 0;
            bool expanded = false;
            int32_t ref = 0;
            if (!view.GetNthItem(line, &item, &level, &expanded, &ref) || item.id < 2200 || item.id > 2299) continue;
            text += (item.id == selected ? "*" : "") + std::to_string(item.id) + " " +
                    PlatformMacRomanToUTF8(std::string_view(reinterpret_cast<char*>(item.name + 1), item.name[0])) +
                    "\n";
        }
        return text;
    }

    VUVCompte* compte = nullptr;
    std::unique_ptr<VUVMainWindow> window;
};

} // namespace

// Each account command shows its display, titled with the account, with its menus in the
// bar; the rows of the filters come on.
TEST_F(CompteAnalysisDisplays, EachAnalysisShowsFromItsAccountCommand) {
    VUVMainWindow& w = Open();
    const struct {
        uint32_t command;
        short display, module, menuItem;
    } cases[] = {
        {1104, 2101, 1001, 4110}, {1117, 2102, 1001, 4110}, {1116, 2103, 1001, 4110},
        {1118, 2104, 1001, 4110}, {1119, 2105, 1032, 4110}, {1120, 2106, 1033, 4612},
        {1105, 2201, 1009, 3601},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.display);
        EXPECT_TRUE(VUVMainWindowCompteItem::HasDisplay(c.display));
        EXPECT_TRUE(w.DoCommand(c.command));
        EXPECT_EQ(w.GetSelectedDisplayItem(), c.display);
        auto* module = dynamic_cast<VUVModule*>(w.GetDisplay());
        ASSERT_NE(module, nullptr);
        EXPECT_EQ(module->GetModuleID(), c.module);
        EXPECT_TRUE(HasMenu(c.display == 2201 ? 2600 : 2500));
        // The display answers its menu's commands.
        bool enabled = false, checked = false;
        EXPECT_TRUE(w.GetDisplay()->GetCommandState(c.menuItem, &enabled, &checked));
        EXPECT_TRUE(enabled);
        Str255 title = {};
        w.GetWindow()->GetName(title);
        EXPECT_EQ(std::string(reinterpret_cast<char*>(title + 1), title[0]), "Kambrio - Analyse");
    }
    // Back to the register: the analysis menu goes.
    EXPECT_TRUE(w.DoCommand(1100));
    EXPECT_FALSE(HasMenu(2500));
    EXPECT_FALSE(HasMenu(2600));
}

// A cell shows its operations with the detail's menu, a column and a row their charts with
// the chart's menu, nothing selected the prompt; folded, the pane holds the prompt and
// unfolded it builds the selection's view again.
TEST_F(CompteAnalysisDisplays, TheLowerPaneFollowsTheSelection) {
    Add(3, 2, -120, 1, 1);
    VUVMainWindow& w = Open();
    w.SelectDisplay(2101, false);
    auto* display = Shown<VUVMainWindowCompteBilanDisplay>();
    ASSERT_NE(display, nullptr);
    CPTableSelection& selection = *display->GetTableView()->GetSelection();
    enum class Shows { kPrompt, kOperations, kChart };
    const auto shows = [&] {
        VUVMainWindowDisplay* sub = Sub();
        if (dynamic_cast<VUVMainWindowDetailSubDisplay*>(sub)) return Shows::kOperations;
        if (dynamic_cast<VUVMainWindowGraphSubDisplay*>(sub)) return Shows::kChart;
        EXPECT_NE(dynamic_cast<VUVMainWindowMessageSubDisplay*>(sub), nullptr);
        return Shows::kPrompt;
    };
    EXPECT_EQ(shows(), Shows::kPrompt);
    const struct {
        const char* what;
        int kind; // 1 cell, 2 column, 3 row, 0 none
        Shows shows;
        bool detailMenu, chartMenu;
    } cases[] = {
        {"cell", 1, Shows::kOperations, true, false},
        {"column", 2, Shows::kChart, false, true},
        {"row", 3, Shows::kChart, false, true},
        {"cell again", 1, Shows::kOperations, true, false},
        {"nothing", 0, Shows::kPrompt, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        selection.ClearSelection();
        if (c.kind == 1) selection.SelectCell(2, 1, 0);
        if (c.kind == 2) selection.SelectColumn(2, 0);
        if (c.kind == 3) selection.SelectRow(1, 0);
        EXPECT_EQ(shows(), c.shows);
        EXPECT_EQ(HasMenu(9000), c.detailMenu);
        EXPECT_EQ(HasMenu(133), c.chartMenu);
    }
    selection.SelectColumn(2, 0);
    ASSERT_EQ(shows(), Shows::kChart);
    display->GetSplitView()->CollapseSubView(2, false);
    EXPECT_EQ(shows(), Shows::kPrompt);
    EXPECT_FALSE(HasMenu(133));
    selection.ClearSelection();
    selection.SelectCell(2, 1, 0);
    EXPECT_EQ(shows(), Shows::kPrompt) << "nothing is built while folded";
    display->GetSplitView()->UncollapseSubView(2, false);
    EXPECT_EQ(shows(), Shows::kOperations);
}

// The split is kept in the account per module: the four category balances share theirs,
// the allocations and the cross table keep their own; a divider stored at 10 comes back
// at 50; without a record it stands at two thirds.
TEST_F(CompteAnalysisDisplays, TheSplitIsKeptPerModule) {
    VUVMainWindow& w = Open();
    w.SelectDisplay(2102, false);
    auto* display = dynamic_cast<VUVMainWindowDisplay*>(w.GetDisplay());
    ASSERT_NE(display, nullptr);
    const short height = display->GetSplitView()->GetHeight();
    EXPECT_EQ(display->GetSplitView()->GetPosition(1), short(height * 2 / 3));
    display->GetSplitView()->CollapseSubView(2, false);
    for (short id : {short(2103), short(2105), short(2106), short(2101)}) {
        w.SelectDisplay(id, false);
        display = w.GetDisplay();
        ASSERT_NE(display, nullptr) << id;
        EXPECT_EQ(display->GetSplitView()->IsSubViewCollapsed(2), id == 2103 || id == 2101) << id;
    }
    VUVModuleDisplayPrefs kept;
    kept.mode = 1;
    kept.options = 10;
    ASSERT_TRUE(compte->GetModuleDisplayPrefs()->WriteResource(1032, CPString(""), &kept, sizeof kept));
    w.SelectDisplay(2105, false);
    EXPECT_EQ(w.GetDisplay()->GetSplitView()->GetPosition(1), 50);
    EXPECT_FALSE(w.GetDisplay()->GetSplitView()->IsSubViewCollapsed(2));
}

// The commands that edit the rows' or columns' records show the account's lists instead.
TEST_F(CompteAnalysisDisplays, TheRecordCommandsShowTheAccountsLists) {
    VUVMainWindow& w = Open();
    const struct {
        short display;
        uint32_t command;
        short shown;
    } cases[] = {
        {2101, 4110, 2902}, {2104, 4110, 2902}, {2105, 4110, 2903}, {2106, 4610, 2902}, {2106, 4612, 2903},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.display) + ":" + std::to_string(c.command));
        w.SelectDisplay(c.display, false);
        ASSERT_EQ(w.GetSelectedDisplayItem(), c.display);
        EXPECT_TRUE(w.DoCommand(c.command));
        Idle();
        EXPECT_EQ(w.GetSelectedDisplayItem(), c.shown);
        EXPECT_EQ(w.GetSelectedDocumentItem(), 1001);
    }
}

namespace {

// The table view, the cells and the records' rows of an analysis display over 2026, net
// amounts shown.
struct Analysis {
    VUVMainWindowTableView* view = nullptr;
    CPTable* table = nullptr;
    short rows = 0, columns = 0;
};
template <class V> bool Prepare(VUVMainWindowDisplay* display, Analysis& a) {
    auto* shown = dynamic_cast<VUVMainWindowCompteTableDisplay_T<V>*>(display);
    if (!shown) return false;
    shown->SetPeriod(CPMonthPeriod(Day(1, 1, 2026), Day(31, 12, 2026)));
    shown->SetDisplayMode(1);
    a.view = shown->GetTableView();
    a.table = &shown->GetTable();
    a.rows = shown->GetTable().GetRows().GetNbOfDataHeaders();
    a.columns = shown->GetTable().GetColumns().GetNbOfDataHeaders();
    return true;
}

} // namespace

// Over a generated account, the operations listed under random cells of every table sum
// to the cell's amount (a month of a category or allocation, or a category against an
// allocation).
TEST_F(CompteAnalysisDisplays, TheOperationsOfACellSumToItsAmount) {
    std::mt19937 random(20261217);
    std::uniform_int_distribution<int> month(1, 12), day(1, 28), categorie(0, 6), affectation(0, 3),
        cents(-50000, 50000);
    for (int n = 0; n < 400; ++n)
        Add(day(random), month(random), cents(random) / 100.0, short(categorie(random)), short(affectation(random)));
    VUVMainWindow& w = Open();
    int checked = 0, nonZero = 0;
    for (short id : {short(2101), short(2102), short(2103), short(2104), short(2105), short(2106)}) {
        SCOPED_TRACE(id);
        w.SelectDisplay(id, false);
        VUVMainWindowDisplay* display = w.GetDisplay();
        Analysis a;
        ASSERT_TRUE(Prepare<VUVCompteBilan>(display, a) || Prepare<VUVCompteSubBilan>(display, a) ||
                    Prepare<VUVCompteAffectations>(display, a) || Prepare<VUVCompteBilanCroise>(display, a));
        ASSERT_GT(a.rows, 0);
        // The records' rows (with the line for none, where there is one) and the months (or
        // the allocations), without the totals.
        const short rows = a.rows, columns = id == 2106 ? a.columns : short(12);
        ASSERT_GT(rows, 0);
        std::uniform_int_distribution<int> row(1, rows), column(1, columns);
        CPTableSelection& selection = *a.view->GetSelection();
        for (int n = 0; n < 8; ++n) {
            const short r = short(row(random)), c = short(column(random));
            SCOPED_TRACE(std::to_string(r) + "," + std::to_string(c));
            if (!a.table->BufferIsValid()) a.table->UpdateBuffer();
            const double cell = a.table->GetNumData(r, c, 1, nullptr, nullptr, nullptr);
            selection.ClearSelection();
            selection.SelectCell(c, r, 0);
            auto* detail = dynamic_cast<VUVMainWindowDetailSubDisplay*>(Sub());
            ASSERT_NE(detail, nullptr);
            double sum = 0;
            for (int32_t i = 1; i <= detail->GetNbOfItems(); ++i) {
                double amount = 0;
                ASSERT_TRUE(detail->GetDetailItemMontant(i, &amount, nullptr));
                sum += amount;
            }
            // The table shows whole amounts.
            EXPECT_NEAR(sum, cell, 0.5 + 1e-9);
            ++checked;
            nonZero += cell != 0;
        }
    }
    EXPECT_EQ(checked, 48);
    EXPECT_GT(nonZero, 24) << "the cells drawn hold operations";
}

// Sets made, renamed and deleted from the strip's pop-up: the account's rows follow at once
// (the set shown selected, "Filtres" for none) and after the account is opened again; a
// set deleted elsewhere while shown leaves the display on no set.
TEST_F(CompteAnalysisDisplays, FilterSetsMadeRenamedAndDeletedFromTheStrip) {
    Answers answers;
    CPScopedQuestions scoped(&answers);
    VUVMainWindow& w = Open();
    w.SelectDisplay(2201, false);
    ASSERT_NE(Shown<VUVMainWindowCompteFiltresDisplay>(), nullptr);
    EXPECT_EQ(Shown<VUVMainWindowCompteFiltresDisplay>()->GetSetPopUp()->GetValue(), kVUVFiltresNoSetEntry);
    // An entry chosen in the pop-up of the display shown; the set's display, if another,
    // shows at the next idle tick.
    const auto choose = [&](long entry) {
        auto* display = Shown<VUVMainWindowCompteFiltresDisplay>();
        ASSERT_NE(display, nullptr);
        display->GetSetPopUp()->SetValue(entry);
        EXPECT_TRUE(display->DoCommand(kVUVFiltresSetPopUpCommand));
        Idle();
    };
    const struct {
        const char* what;
        long entry;
        std::vector<std::string> typed;
        bool yes;
        const char* rows;
        short display;
        long shown;
    } steps[] = {
        {"made", kVUVFiltresSetNewEntry, {"Budget"}, true, "2200 Filtres\n2201 Sans groupe\n*2202 Budget\n", 2202, 6},
        {"another made", kVUVFiltresSetNewEntry, {"Loisirs"}, true,
         "2200 Filtres\n2201 Sans groupe\n2202 Budget\n*2203 Loisirs\n", 2203, 7},
        {"making cancelled", kVUVFiltresSetNewEntry, {}, true,
         "2200 Filtres\n2201 Sans groupe\n2202 Budget\n*2203 Loisirs\n", 2203, 7},
        {"renamed", kVUVFiltresSetRenameEntry, {"Sorties"}, true,
         "2200 Filtres\n2201 Sans groupe\n2202 Budget\n*2203 Sorties\n", 2203, 7},
        {"the first chosen", 6, {}, true, "2200 Filtres\n2201 Sans groupe\n*2202 Budget\n2203 Sorties\n", 2202, 6},
        {"no set chosen", kVUVFiltresNoSetEntry, {}, true,
         "2200 Filtres\n*2201 Sans groupe\n2202 Budget\n2203 Sorties\n", 2201, 5},
        {"the second chosen", 7, {}, true, "2200 Filtres\n2201 Sans groupe\n2202 Budget\n*2203 Sorties\n", 2203, 7},
        {"deletion refused", kVUVFiltresSetDeleteEntry, {}, false,
         "2200 Filtres\n2201 Sans groupe\n2202 Budget\n*2203 Sorties\n", 2203, 7},
        {"deleted", kVUVFiltresSetDeleteEntry, {}, true, "2200 Filtres\n*2201 Sans groupe\n2202 Budget\n", 2201, 5},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        answers.texts.assign(step.typed.begin(), step.typed.end());
        answers.yes = step.yes;
        choose(step.entry);
        EXPECT_EQ(FilterRows(), step.rows);
        EXPECT_EQ(w.GetSelectedDisplayItem(), step.display);
        auto* display = Shown<VUVMainWindowCompteFiltresDisplay>();
        ASSERT_NE(display, nullptr);
        EXPECT_EQ(display->GetSetPopUp()->GetValue(), step.shown);
        EXPECT_EQ(display->GetSetPopUp()->GetNbOfItems(), short(5 + compte->GetFiltersSets()->GetResourcesCount()));
        EXPECT_TRUE(dynamic_cast<VUVMainWindowMessageSubDisplay*>(Sub()) != nullptr) << "the prompt again";
    }
    // Shown, then deleted elsewhere: no set, then the display of no set.
    choose(6);
    auto* display = Shown<VUVMainWindowCompteFiltresDisplay>();
    ASSERT_NE(display, nullptr);
    const short budget = display->GetSetID();
    ASSERT_NE(budget, 0);
    compte->GetFiltersSets()->RemoveResource(budget);
    EXPECT_EQ(display->GetSetID(), 0);
    EXPECT_EQ(display->GetSetPopUp()->GetValue(), kVUVFiltresNoSetEntry);
    Idle();
    EXPECT_EQ(FilterRows(), "*2201 Filtres\n");
    EXPECT_EQ(w.GetSelectedDisplayItem(), 2201);
    ASSERT_NE(Shown<VUVMainWindowCompteFiltresDisplay>(), nullptr);
    EXPECT_EQ(Shown<VUVMainWindowCompteFiltresDisplay>()->GetSetID(), 0);

    // Made again, the account opened anew: the rows are there, each opening its set.
    answers.texts = {"Vacances"};
    choose(kVUVFiltresSetNewEntry);
    EXPECT_EQ(w.GetSelectedDisplayItem(), 2202);
    window.reset();
    VUVMainWindow& again = Open();
    EXPECT_NE(FilterRows().find("2202 Vacances\n"), std::string::npos) << FilterRows();
    again.SelectDisplay(2202, false);
    display = Shown<VUVMainWindowCompteFiltresDisplay>();
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(display->GetSetID(), compte->GetFiltersSets()->GetNthResource(1, true));
    EXPECT_EQ(display->GetSetPopUp()->GetValue(), 6);
}
