// The balances of all accounts: live figures of open accounts, cached ones of closed
// accounts (none behind a password), the display by status, the details of a cell,
// the refresh when an account that was already open changes, and the currency pop-up
// of every group table's own window.
#include "groupreports/VUVUserSoldes.h"

#include "groupreports/VUVUserFiltres.h"
#include "groupreports/VUVUserTitres.h"
#include "mainwindow/VUVTableView.h"
#include "platform/kit/PlatformControl.h"
#include "platform/testkit/PlatformImageCompare.h"
#include "platform/wm/PlatformWindow.h"
#include "records/UserCompte.h"
#include "tests/mainwindow/DetailFilterTestSupport.h"
#include "ui/CPWindow.h"

#include <memory>
#include <numeric>

using namespace detail_filters_test;

namespace {

struct Soldes : DetailFilterFixture {
    std::unique_ptr<CPWindow> window;
    VUVUserSoldes* soldes = nullptr;
    VUVTableView* view = nullptr;

    Soldes() {
        CPWindowPos pos{Rect{40, 40, 640, 1240}};
        window = std::make_unique<CPWindow>(nullptr, kCPDocumentWindow, Pascal("Soldes").b, 0, &pos);
        window->Show();
        // Euros: 50 carried forward reconciled; 100 reconciled, 30 committed, -20 planned.
        MontantSet reports;
        reports.pointe = 50;
        euros->SetReportValues(reports);
        Add(*euros, MakeOp(100, kOpPointe, Day(3, 2)));
        Add(*euros, MakeOp(30, kOpEngage, Day(4, 2)));
        Add(*euros, MakeOp(-20, kOpPrevu, Day(5, 2)));
        Add(*dollars, MakeOp(10, kOpPointe, Day(3, 2)));
    }
    ~Soldes() override { Close(); }

    VUVUserSoldes& Open() {
        Close();
        soldes = new VUVUserSoldes(*group, true);
        soldes->ISoldeGlobal(window.get());
        view = new VUVTableView(*soldes, soldes->GetTable(), *group->GetTablePrefs(), kVUVSoldesModuleID,
                                *dynamic_cast<VUVWindowPosSet*>(group->GetWindowPos()),
                                *dynamic_cast<VUVPageSetupSet*>(group->GetPageSetup()), soldes->GetTopLeft(),
                                soldes->GetColumnsHeader(), soldes->GetRowsHeader(), window.get(), nullptr, 2, 0, 0,
                                1200, 560, 0);
        view->ITableView();
        soldes->SetTableView(view);
        return *soldes;
    }
    void Close() {
        if (!soldes) return;
        soldes->SetTableView(nullptr);
        view->DetachFromParent();
        delete view;
        delete soldes;
        soldes = nullptr;
        view = nullptr;
    }
    short Rows() { return soldes->GetRowsHeader().GetNbOfDataHeaders(); }
    double Cell(short row, short column, short line = 1) {
        VUVUserSoldesTable& table = soldes->GetSoldesTable();
        if (!table.BufferIsValid()) table.UpdateBuffer();
        if (row == Rows() + 1) return table.GetNumTotal(column, line, nullptr, nullptr, nullptr);
        return table.GetNumData(row, column, line, nullptr, nullptr, nullptr);
    }
    double Dollars(double amount) { return group->MontantToDevise(0, group->DeviseToMontant(usd, amount)); }
    // An account of the list that is not open, with the figures its entry keeps.
    short AddClosed(const char* name, bool password, bool counted) {
        folder.Write(name, "x");
        const short position = group->AddCompte(folder.Spec(name));
        UserCompte entry;
        group->GetCompteInfos(position, &entry);
        entry.reports.pointe = 7;
        entry.sums.pointe = 1;
        entry.sums.engage = 2;
        entry.sums.prevu = 3;
        entry.plusValues.prevu = 4;
        entry.hasPassword = password;
        entry.solde = counted;
        group->SetCompteInfos(position, entry);
        return position;
    }
};

TEST_F(Soldes, OneLinePerAccountAndTheTotalRow) {
    Open();
    const short e = Position(*euros), d = Position(*dollars);
    // Carried forward, movements, gains, total | reconciled, committed, forecast.
    const double expected[7] = {50, 110, 0, 160, 150, 180, 160};
    for (short c = 1; c <= 7; ++c) {
        SCOPED_TRACE(c);
        EXPECT_NEAR(Cell(e, c), expected[c - 1], 1e-9);
    }
    // The dollar row in the display's currency, every column alike.
    EXPECT_NEAR(Cell(d, 2), Dollars(10), 1e-9);
    EXPECT_NEAR(Cell(d, 7), Dollars(10), 1e-9);
    for (short c = 1; c <= 7; ++c) EXPECT_NEAR(Cell(short(Rows() + 1), c), Cell(e, c) + Cell(d, c), 1e-9) << c;
}

TEST_F(Soldes, ByStatusSubLines) {
    Open().SetShowStatus(true);
    const short e = Position(*euros);
    struct Case {
        short column, line;
        double value;
    };
    const Case cases[] = {
        {2, 1, 100}, {2, 2, 30}, {2, 3, -20}, // movements by status, each alone
        {4, 1, 150}, {5, 1, 150}, {5, 2, 0},  // a balance only on its own sub-line
        {6, 2, 180}, {6, 1, 0},               // committed + reconciled
        {7, 3, 160}, {7, 2, 0},
    };
    for (const Case& c : cases) EXPECT_NEAR(Cell(e, c.column, c.line), c.value, 1e-9) << c.column << "/" << c.line;
    EXPECT_TRUE(soldes->DoCommand(kVUVSoldesByStatusCommand));
    EXPECT_FALSE(soldes->GetShowStatus());
    EXPECT_NEAR(Cell(e, 2), 110, 1e-9);
}

TEST_F(Soldes, ClosedAccountsByTheirEntry) {
    const short cached = AddClosed("Ferme", false, true);
    const short locked = AddClosed("Secret", true, true);
    const short uncounted = AddClosed("Hors", false, false);
    Open();
    EXPECT_NEAR(Cell(cached, 1), 7, 1e-9);
    EXPECT_NEAR(Cell(cached, 2), 6, 1e-9);
    EXPECT_NEAR(Cell(cached, 3), 4, 1e-9);
    // The forecast balance: every status of opening, movements and gains.
    EXPECT_NEAR(Cell(cached, 7), 17, 1e-9);
    EXPECT_NEAR(Cell(cached, 5), 8, 1e-9);
    for (short row : {locked, uncounted})
        for (short c = 1; c <= 7; ++c) EXPECT_EQ(Cell(row, c), 0.0) << row << "/" << c;
    // A closed account has nothing to show in detail.
    EXPECT_EQ(soldes->GetSoldesTable().OpenCell(cached, 2, 1, true), nullptr);
}

TEST_F(Soldes, AChangeInAnAccountAlreadyOpenRefreshesItsRow) {
    Open();
    const short e = Position(*euros);
    EXPECT_NEAR(Cell(e, 7), 160, 1e-9);
    Add(*euros, MakeOp(-60, kOpPointe, Day(6, 2)));
    EXPECT_NEAR(Cell(e, 5), 90, 1e-9);
    EXPECT_NEAR(Cell(e, 7), 100, 1e-9);
}

TEST_F(Soldes, EachDetailSumsToItsCell) {
    Open();
    const short e = Position(*euros), total = short(Rows() + 1);
    for (auto [row, column] : {std::pair<short, short>{e, 2}, {e, 4}, {e, 5}, {e, 7}, {total, 2}, {total, 6}}) {
        SCOPED_TRACE(testing::Message() << row << "/" << column);
        auto* filter = dynamic_cast<VUVDetailFilter*>(soldes->GetSoldesTable().OpenCell(row, column, 1, true));
        ASSERT_NE(filter, nullptr);
        VUVDetail* detail = row == total ? OpenGroup(filter) : OpenCompte(filter);
        ASSERT_NE(detail, nullptr);
        const std::vector<Line> lines = Lines(*detail);
        const double sum = std::accumulate(lines.begin(), lines.end(), 0.0,
                                           [](double s, const Line& l) { return s + l.amount; });
        EXPECT_NEAR(sum, Cell(row, column), 1e-6);
        delete detail;
    }
}

TEST_F(Soldes, TheGroupCommandShowsItsOwnWindow) {
    ASSERT_TRUE(group->DoCommand(kVUVSoldesShowCommand));
    auto* shown = dynamic_cast<VUVUserSoldes*>(group->GetUserSoldes());
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(shown->GetWindow(), nullptr);
    Str255 title = {0};
    shown->GetWindow()->GetName(title);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(title + 1), title[0]).rfind("Soldes globaux de ", 0), 0u);
    // Asked again, the same module comes forward.
    group->DoCommand(kVUVSoldesShowCommand);
    EXPECT_EQ(group->GetUserSoldes(), shown);
    shown->GetWindow()->GetCocoaWindow()->PerformClose();
    EXPECT_EQ(group->GetUserSoldes(), nullptr);
}

// Each group table shown in its own window chooses its display currency from the
// pop-up above its table, named for screen readers; the choice converts the cells and
// is kept for the next opening.
TEST_F(Soldes, TheOwnWindowsChooseTheirCurrencyAboveTheTable) {
    const uint32_t commands[] = {kVUVSoldesShowCommand, kVUVFiltresShowCommand, kVUVTitresShowCommand};
    for (uint32_t command : commands) {
        SCOPED_TRACE(command);
        auto shownModule = [&]() -> VUVUserTableModule* {
            VUVModule* m = command == kVUVSoldesShowCommand    ? group->GetUserSoldes()
                           : command == kVUVFiltresShowCommand ? group->GetUserFiltres()
                                                               : group->GetUserTitres();
            return dynamic_cast<VUVUserTableModule*>(m);
        };
        ASSERT_TRUE(group->DoCommand(command));
        VUVUserTableModule* shown = shownModule();
        ASSERT_NE(shown, nullptr);
        auto* popup = dynamic_cast<VUVDevisesPopUpButton*>(shown->GetDeviseMenuControl());
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->GetNbOfItems(), group->GetDevises()->GetResourcesCount());
        EXPECT_EQ(popup->GetItemDevise(popup->GetValue()), group->DeviseIdToCode(1)) << "the reference at first";
        PlatformPopUpButton* button = popup->GetPlatformPopUpButton();
        ASSERT_NE(button, nullptr);
        EXPECT_TRUE(button->AccessibleInfo().focusable);
        EXPECT_FALSE(button->AccessibleInfo().name.empty());
        const long item = popup->GetDeviseItem(usd);
        ASSERT_GT(item, 0);
        popup->SetValue(item);
        popup->DoMenuItemAction(item);
        EXPECT_EQ(shown->GetDeviseCode(), usd);
        if (auto* balances = dynamic_cast<VUVUserSoldes*>(shown)) {
            VUVUserSoldesTable& table = balances->GetSoldesTable();
            if (!table.BufferIsValid()) table.UpdateBuffer();
            EXPECT_NEAR(table.GetNumData(Position(*euros), 2, 1, nullptr, nullptr, nullptr),
                        group->MontantToDevise(usd, 110), 1e-9);
        }
        shown->GetWindow()->GetCocoaWindow()->PerformClose();
        ASSERT_TRUE(group->DoCommand(command));
        shown = shownModule();
        ASSERT_NE(shown, nullptr);
        popup = dynamic_cast<VUVDevisesPopUpButton*>(shown->GetDeviseMenuControl());
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->GetItemDevise(popup->GetValue()), usd) << "kept";
        shown->GetWindow()->GetCocoaWindow()->PerformClose();
    }
}

TEST_F(Soldes, TheTableByStatusLooksRight) {
    AddClosed("Ferme", false, true);
    AddClosed("Secret", true, true);
    Open().SetShowStatus(true);
    PlatformWindow* w = window->GetCocoaWindow();
    ASSERT_NE(w, nullptr);
    w->Display();
    std::string message;
    EXPECT_TRUE(PlatformCheckGolden(w->Backing(),
                                    std::string(KAMBRIO_SOURCE_DIR) + "/tests/goldens/groupreports/soldes-statuts.png",
                                    std::string(KAMBRIO_BINARY_DIR) + "/golden-output/groupreports/soldes-statuts-",
                                    {}, message))
        << message;
}

} // namespace
