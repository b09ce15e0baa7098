// The sales tables: the cells of each display mode against the invoices behind them,
// the mode commands, and what opening a cell asks of the invoice list.
#include "business/VUVUserTiersSets.h"
#include "tests/groupreports/SalesFixture.h"

#include <algorithm>

using namespace sales_test;

namespace {

struct Ventes : TableFixture {
    int32_t april = 0, supplierMay = 0, quote = 0, lastYear = 0, unknownArticle = 0, twoYearsBack = 0;

    Ventes() {
        Facture f = MakeFacture(3, Day(5, 4), 21, 130);
        AddLigne(f, 41, 2, 50);
        AddLigne(f, 42, 1, 30);
        april = group->Add(f);
        // To a supplier: counts for the article, for no client.
        f = MakeFacture(3, Day(8, 5), 22, 10);
        AddLigne(f, 41, 1, 10);
        supplierMay = group->Add(f);
        // A quote adds nothing.
        f = MakeFacture(1, Day(6, 4), 21, 500);
        AddLigne(f, 41, 5, 100);
        quote = group->Add(f);
        f = MakeFacture(3, Day(10, 4, 2025), 21, 60);
        AddLigne(f, 41, 3, 20);
        lastYear = group->Add(f);
        // An article the group does not hold: in no row, in no total.
        f = MakeFacture(3, Day(12, 4), 21, 1000);
        AddLigne(f, 99, 1, 1000);
        unknownArticle = group->Add(f);
        f = MakeFacture(3, Day(2, 3, 2024), 21, 7);
        AddLigne(f, 41, 1, 7);
        twoYearsBack = group->Add(f);
    }
    VUVUserVentesParArticles& OpenArticles() { return Open(&VUVUserVentesParArticles::IUserVentesParArticles); }
};

TEST_F(Ventes, EachModeShowsTheInvoicedAmountsAndQuantities) {
    VUVUserVentesParArticles& v = OpenArticles();
    ASSERT_EQ(v.GetRowsSet().GetResourcesCount(), 2);
    ASSERT_EQ(v.GetRowsHeader().GetHeaderID(1), 41);
    struct Case {
        short mode, row, column, line;
        double value;
    };
    const Case cases[] = {
        {1, 1, 4, 1, 100}, {1, 1, 5, 1, 10}, {1, 1, 13, 1, 110}, {1, 2, 4, 1, 30}, {1, 1, 3, 1, 0},
        {2, 1, 4, 1, 2},   {2, 1, 13, 1, 3}, {3, 1, 4, 1, 100},  {3, 1, 4, 2, 2},  {4, 1, 4, 1, 100},
        {4, 1, 4, 2, 60},  {5, 1, 4, 2, 3},  {6, 1, 3, 3, 7},    {6, 1, 13, 3, 7}, {7, 1, 3, 3, 1},
        {7, 1, 4, 2, 3},   {1, 1, 4, 2, 0},  // a sub-line the mode does not have
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "mode " << c.mode << " row " << c.row << " column " << c.column
                                          << " line " << c.line);
        v.SetDisplayMode(c.mode);
        EXPECT_DOUBLE_EQ(Data(c.row, c.column, c.line), c.value);
    }
}

// The totals read once follow the invoices changed, added and deleted while no table
// shows: the table opened again reads what reading them afresh would.
TEST_F(Ventes, TablesOpenedAgainFollowTheInvoicesChangedMeanwhile) {
    OpenArticles();
    EXPECT_DOUBLE_EQ(Data(1, 4, 1), 100);
    Close();
    Facture changed = MakeFacture(3, Day(5, 4), 21, 90);
    AddLigne(changed, 41, 3, 30);
    group->Modify(april, changed);
    group->Delete(lastYear);
    Facture may = MakeFacture(3, Day(9, 5), 21, 40);
    AddLigne(may, 42, 4, 10);
    group->Add(may);
    OpenArticles().SetDisplayMode(4);
    const struct {
        short row, column, line;
        double value;
    } cases[] = {{1, 4, 1, 90}, {2, 4, 1, 0}, {2, 5, 1, 40}, {1, 4, 2, 0}, {1, 5, 1, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "row " << c.row << " column " << c.column << " line " << c.line);
        EXPECT_DOUBLE_EQ(Data(c.row, c.column, c.line), c.value);
    }
}

TEST_F(Ventes, TotalRowSumsTheRowsAndTheCumulRunsOverTheMonths) {
    VUVUserVentesParArticles& v = OpenArticles();
    v.SetDisplayMode(1);
    // The unknown article's 1000 is in no row and so in no total.
    EXPECT_DOUBLE_EQ(Total(4, 1), 130);
    EXPECT_DOUBLE_EQ(Total(5, 1), 10);
    EXPECT_DOUBLE_EQ(Total(13, 1), 140);
    EXPECT_DOUBLE_EQ(Cumul(4, 1), 130);
    EXPECT_DOUBLE_EQ(Cumul(5, 1), 140);
    EXPECT_DOUBLE_EQ(Cumul(12, 1), 140);
    EXPECT_DOUBLE_EQ(Cumul(13, 1), 0);
    // Every total equals the sum of its row's months.
    for (short row = 1; row <= 2; ++row) {
        double sum = 0;
        for (short c = 1; c <= 12; ++c) sum += Data(row, c, 1);
        EXPECT_DOUBLE_EQ(Data(row, 13, 1), sum) << "row " << row;
    }
    v.SetShowMoyenne(true);
    EXPECT_EQ(v.GetColumnsHeader().GetNbOfHeaders(), 14);
    EXPECT_DOUBLE_EQ(Data(1, 14, 1), 110.0 / 12);
}

TEST_F(Ventes, ClientsAreTheRowsAndOtherThirdPartiesCountNowhere) {
    auto& v = Open(&VUVUserVentesParClients::IUserVentesParClients);
    ASSERT_EQ(v.GetRowsSet().GetResourcesCount(), 1);
    EXPECT_EQ(v.GetRowsHeader().GetHeaderID(1), 21);
    EXPECT_DOUBLE_EQ(Data(1, 4, 1), 1130);
    EXPECT_DOUBLE_EQ(Data(1, 5, 1), 0);
    EXPECT_DOUBLE_EQ(Total(5, 1), 0);
    // A third party made a client joins the rows.
    UserTiers supplier;
    group->GetTiers()->GetResource(22, &supplier, sizeof supplier);
    supplier.type = 1;
    group->GetTiers()->SetResource(22, &supplier, sizeof supplier);
    v.GetTable().CellsChanged();
    EXPECT_EQ(v.GetRowsSet().GetResourcesCount(), 2);
    EXPECT_DOUBLE_EQ(Total(5, 1), 10);
}

// The clients' and the suppliers' sets each hold the third parties of their kind and
// follow the group's set: a change of kind moves one across, a new one joins, a removed
// one leaves.
TEST_F(Ventes, TheClientAndSupplierSetsFollowTheKindsOfThirdParties) {
    CPResourceSet& tiers = *group->GetTiers();
    VUVUserClientsSet clients(tiers);
    VUVUserFournisseursSet fournisseurs(tiers);
    auto ids = [](CPResourceSet& set) {
        std::vector<short> out;
        for (short n = 1, count = set.GetResourcesCount(); n <= count; ++n)
            out.push_back(set.GetNthResource(n, false));
        std::sort(out.begin(), out.end());
        return out;
    };
    EXPECT_EQ(ids(clients), std::vector<short>{21});
    EXPECT_EQ(ids(fournisseurs), std::vector<short>{22});

    UserTiers t;
    tiers.GetResource(24, &t, sizeof t);
    t.type = kTiersFournisseur;
    tiers.SetResource(24, &t, sizeof t);
    UserTiers nouveau;
    nouveau.type = kTiersClient;
    tiers.AddResource(25, Pascal("Client E"), &nouveau, sizeof nouveau, nullptr);
    tiers.RemoveResource(22);
    EXPECT_EQ(ids(clients), (std::vector<short>{21, 25}));
    EXPECT_EQ(ids(fournisseurs), std::vector<short>{24});
    EXPECT_TRUE(clients.IsConcerned(25));
    EXPECT_FALSE(fournisseurs.IsConcerned(25));
}

TEST_F(Ventes, AmountsAreConvertedAndQuantitiesNever) {
    VUVUserVentesParArticles& v = OpenArticles();
    v.SetDeviseCode(usd);
    const double converted = v.LocalDeviseToDevise(0, 100, 0, 0);
    ASSERT_NE(converted, 100.0);
    for (short mode : {1, 3, 4, 6}) {
        v.SetDisplayMode(mode);
        EXPECT_DOUBLE_EQ(Data(1, 4, 1), converted) << "mode " << mode;
    }
    for (short mode : {2, 5, 7}) {
        v.SetDisplayMode(mode);
        EXPECT_DOUBLE_EQ(Data(1, 4, 1), 2) << "mode " << mode;
    }
    v.SetDisplayMode(3);
    EXPECT_DOUBLE_EQ(Data(1, 4, 2), 2);
}

TEST_F(Ventes, ModeCommandsSwitchAmountsQuantitiesAndYears) {
    VUVUserVentesParArticles& v = OpenArticles();
    struct Case {
        short from;
        uint32_t command;
        short to;
    };
    const Case cases[] = {
        {1, 7000, 2}, {2, 7000, 1}, {3, 7000, 1}, {4, 7000, 5}, {5, 7000, 4}, {6, 7000, 7}, {7, 7000, 6},
        {3, 7001, 2}, {1, 7001, 2}, {6, 7001, 7}, {1, 7002, 3}, {2, 7002, 3}, {4, 7002, 4}, {5, 9100, 2},
        {7, 9100, 2}, {4, 9100, 1}, {3, 9100, 1}, {2, 9103, 5}, {7, 9103, 5}, {5, 9103, 4}, {1, 9103, 4},
        {2, 9104, 7}, {5, 9104, 7}, {1, 9104, 6}, {7, 9104, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "mode " << c.from << " command " << c.command);
        v.SetDisplayMode(c.from);
        EXPECT_TRUE(v.DoCommand(c.command));
        EXPECT_EQ(v.GetDisplayMode(), c.to);
        EXPECT_EQ(view->GetNbOfLines(), VUVUserVentes::LinesOfMode(c.to));
    }
    // Enabled and checked, mode by mode: 7000, 7001, 7002, 9100, 9103, 9104.
    const uint32_t commands[] = {7000, 7001, 7002, 9100, 9103, 9104};
    const char* expected[] = {"EC E  E  EC E  E  ", "E  EC E  EC E  E  ", "E  E  eC EC E  E  ",
                              "EC E  e  E  EC E  ", "E  EC e  E  EC E  ", "EC E  e  E  E  EC ",
                              "E  EC e  E  E  EC "};
    for (short mode = 1; mode <= 7; ++mode) {
        v.SetDisplayMode(mode);
        std::string states;
        for (uint32_t command : commands) {
            bool enabled = false, checked = false;
            ASSERT_TRUE(v.GetCommandState(command, &enabled, &checked));
            states += enabled ? "E" : "e";
            states += checked ? "C " : "  ";
        }
        EXPECT_EQ(states, expected[mode - 1]) << "mode " << mode;
    }
}

TEST_F(Ventes, OpeningACellRestrictsTheInvoiceListToItsInvoices) {
    VUVUserVentesParArticles& v = OpenArticles();
    struct Case {
        const char* name;
        short mode, row, column, line;
        VUVFacturesRequest request;
        std::vector<int32_t> listed;
    };
    auto request = [](CPResID article, uint16_t fy, uint16_t fm, uint16_t ty = 0, uint16_t tm = 0) {
        VUVFacturesRequest r;
        r.etat = 3;
        r.article = article;
        r.moisVente = true;
        r.fromYear = fy;
        r.fromMonth = fm;
        r.toYear = ty;
        r.toMonth = tm;
        return r;
    };
    const Case cases[] = {
        {"an article's month", 1, 1, 4, 1, request(41, 2026, 4), {april}},
        {"an article's total: the period", 1, 1, 13, 1, request(41, 2026, 1, 2026, 12), {april, supplierMay}},
        {"the total row's month", 1, 3, 4, 1, request(0, 2026, 4), {april, unknownArticle}},
        {"the cumul row: the period's start to the month", 1, 4, 5, 1, request(0, 2026, 1, 2026, 5),
         {april, supplierMay, unknownArticle}},
        {"two years back", 6, 1, 3, 3, request(41, 2024, 3), {twoYearsBack}},
        {"one year back", 4, 1, 4, 2, request(41, 2025, 4), {lastYear}},
        {"both sub-lines of mode 3 ask for the same month", 3, 1, 4, 2, request(41, 2026, 4), {april}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        factures->ShowDetail(VUVFacturesRequest{});
        v.SetDisplayMode(c.mode);
        EXPECT_EQ(v.GetTable().OpenCell(c.row, c.column, c.line, false), nullptr);
        EXPECT_TRUE(factures->GetRequest() == c.request);
        EXPECT_EQ(Listed(), c.listed);
    }
    // The total and cumul rows' total columns open nothing.
    VUVFacturesRequest before;
    before.etat = 2;
    factures->ShowDetail(before);
    v.SetDisplayMode(1);
    v.GetTable().OpenCell(3, 13, 1, false);
    v.GetTable().OpenCell(4, 13, 1, false);
    EXPECT_TRUE(factures->GetRequest() == before);
}

TEST_F(Ventes, WithoutArticlesOnlyEmptyTotalsShowAndNothingOpens) {
    group->GetArticles()->RemoveResource(41);
    group->GetArticles()->RemoveResource(42);
    VUVUserVentesParArticles& v = OpenArticles();
    EXPECT_EQ(v.GetRowsSet().GetResourcesCount(), 0);
    EXPECT_DOUBLE_EQ(Total(4, 1), 0);
    EXPECT_DOUBLE_EQ(Cumul(4, 1), 0);
    VUVFacturesRequest before;
    before.etat = 2;
    factures->ShowDetail(before);
    v.GetTable().OpenCell(1, 4, 1, false);
    v.GetTable().OpenCell(2, 4, 1, false);
    EXPECT_TRUE(factures->GetRequest() == before);
}

TEST_F(Ventes, SettingsAreKeptInTheGroup) {
    VUVUserVentesParArticles& v = OpenArticles();
    v.SetDisplayMode(5);
    v.SetShowMoyenne(true);
    Close();
    VUVUserVentesParArticlesPrefs prefs;
    group->GetPrefs(&prefs);
    EXPECT_EQ(prefs.displayMode, 5);
    EXPECT_EQ(prefs.showMoyenne, 1);
    VUVUserVentesParClientsPrefs clients;
    group->GetPrefs(&clients);
    EXPECT_EQ(clients.displayMode, 1);
}

} // namespace
