// The dashboard: its eighteen rows by status, count and year, its conversions, and the
// operations or documents each cell opens.
#include "tests/groupreports/SalesFixture.h"

#include <set>

using namespace sales_test;

namespace {

struct TdB : TableFixture {
    std::vector<int32_t> mayInvoices, mayQuotes, unpaid, overdue;
    int32_t client2024 = 0;
    // March's operations with a third party, by kind of third party.
    std::multiset<int32_t> clientsMarch, suppliersMarch, associatesMarch, tiersMarch;

    TdB() {
        auto op = [&](double amount, OpStatus status, uint32_t date, short categorie, short tiers) {
            Operation o = MakeOp(amount, status, date, categorie);
            o.tiers = tiers;
            return Add(*euros, o);
        };
        clientsMarch = {op(200, kOpPointe, Day(10, 3), 2, 1),  // income, client, reconciled
                        op(100, kOpPrevu, Day(11, 3), 2, 1)};  // income, client, planned
        suppliersMarch = {op(-80, kOpEngage, Day(12, 3), 1, 2)}; // expense, supplier, committed
        associatesMarch = {op(-50, kOpPointe, Day(13, 3), 3, 3)}; // savings, associate
        const int32_t employee = op(-30, kOpEngage, Day(14, 3), 0, 4); // an employee, no category
        tiersMarch = clientsMarch;
        tiersMarch.insert(suppliersMarch.begin(), suppliersMarch.end());
        tiersMarch.insert(associatesMarch.begin(), associatesMarch.end());
        tiersMarch.insert(employee);
        op(40, kOpEngage, Day(2, 4), 2, 0);    // income without third party
        client2024 = op(70, kOpPointe, Day(5, 3, 2024), 2, 1);
        // Nine quotes of May, seven made invoices; of those two settled and three due
        // before today.
        for (int i = 0; i < 9; ++i) {
            const bool invoiced = i < 7;
            Facture f = MakeFacture(invoiced ? 3 : 1, Day(20, 5), 21, 100);
            f.header.no_devis[0] = 1;
            f.header.no_devis[1] = 'D';
            f.header.date_devis = Day(3, 5);
            f.header.soldee = i < 2;
            if (invoiced && i >= 4) f.header.echeance = Day(31, 5);
            const int32_t key = group->Add(f);
            mayQuotes.push_back(key);
            if (invoiced) mayInvoices.push_back(key);
            if (invoiced && i >= 2) unpaid.push_back(key);
            if (invoiced && i >= 4) overdue.push_back(key);
        }
    }
    VUVUserTdB& OpenTdB() { return Open(&VUVUserTdB::IUserTdB); }
};

TEST_F(TdB, RowsSumTheOperationsByKindOfCategoryAndThirdParty) {
    VUVUserTdB& t = OpenTdB();
    ASSERT_EQ(t.GetRowsHeader().GetNbOfHeaders(), 18);
    struct Case {
        short row;
        double all, reconciledOnly;
    };
    // March; with only the reconciled switch on rows 4 and 5 keep every status and the
    // amounts outstanding show nothing.
    const Case cases[] = {
        {1, 300, 200}, {2, -80, 0},   {3, -50, -50}, {4, 170, 170}, {5, 170, 170}, {6, 300, 200},
        {7, -80, 0},   {8, -50, -50}, {9, 0, 0},     {10, 140, 150}, {11, 100, 0}, {12, -80, 0},
        {13, 20, 0},
    };
    for (bool reconciledOnly : {false, true}) {
        t.SetShowStatus(!reconciledOnly, !reconciledOnly, true);
        for (const Case& c : cases)
            EXPECT_DOUBLE_EQ(Data(c.row, 3, 1), reconciledOnly ? c.reconciledOnly : c.all)
                << "row " << c.row << (reconciledOnly ? " reconciled only" : "");
    }
    t.SetShowStatus(true, true, true);
    // Row 5 runs row 4 from the period's first month; it has no total.
    EXPECT_DOUBLE_EQ(Data(5, 4, 1), 210);
    EXPECT_DOUBLE_EQ(Data(5, 4, 1), Data(4, 1, 1) + Data(4, 2, 1) + Data(4, 3, 1) + Data(4, 4, 1));
    EXPECT_DOUBLE_EQ(Data(5, 13, 1), 0);
    EXPECT_DOUBLE_EQ(Data(4, 13, 1), 210);
}

TEST_F(TdB, DocumentRowsCountAndRateTheQuotes) {
    VUVUserTdB& t = OpenTdB();
    t.SetDisplayMode(2);
    struct Case {
        short row;
        double amount, count;
    };
    const Case may[] = {{14, 700, 7}, {15, 900, 9}, {16, 7000.0 / 90, 77}, {17, 500, 5}, {18, 300, 3}, {1, 0, 0},
                        {13, 0, 0}};
    for (const Case& c : may) {
        EXPECT_DOUBLE_EQ(Data(c.row, 5, 1), c.amount) << "row " << c.row;
        EXPECT_DOUBLE_EQ(Data(c.row, 5, 2), c.count) << "row " << c.row;
    }
    // March has operations but no quote; the counts line is empty outside the documents.
    EXPECT_DOUBLE_EQ(Data(16, 6, 1), 0);
    EXPECT_DOUBLE_EQ(Data(16, 6, 2), 0);
    EXPECT_DOUBLE_EQ(Data(1, 3, 2), 0);
    // The total column: sums, and the rate of the sums.
    EXPECT_DOUBLE_EQ(Data(14, 13, 1), 700);
    EXPECT_DOUBLE_EQ(Data(16, 13, 2), 77);
    t.SetShowMoyenne(true);
    EXPECT_DOUBLE_EQ(Data(14, 14, 1), 700.0 / 12);
    EXPECT_DOUBLE_EQ(Data(16, 14, 1), 7000.0 / 90);
    EXPECT_DOUBLE_EQ(Data(5, 14, 1), 0);
}

TEST_F(TdB, EarlierYearsAndTheDisplayCurrency) {
    VUVUserTdB& t = OpenTdB();
    t.SetDisplayMode(4);
    EXPECT_EQ(view->GetNbOfLines(), 3);
    EXPECT_DOUBLE_EQ(Data(6, 3, 1), 300);
    EXPECT_DOUBLE_EQ(Data(6, 3, 2), 0);
    EXPECT_DOUBLE_EQ(Data(6, 3, 3), 70);
    t.SetDisplayMode(2);
    t.SetDeviseCode(usd);
    const double converted = t.LocalDeviseToDevise(0, 300, 0, 0);
    ASSERT_NE(converted, 300.0);
    EXPECT_DOUBLE_EQ(Data(1, 3, 1), converted);
    EXPECT_DOUBLE_EQ(Data(14, 5, 1), t.LocalDeviseToDevise(0, 700, 0, 0));
    EXPECT_DOUBLE_EQ(Data(16, 5, 1), 7000.0 / 90);
    EXPECT_DOUBLE_EQ(Data(14, 5, 2), 7);
}

TEST_F(TdB, OperationCellsOpenTheirOperations) {
    VUVUserTdB& t = OpenTdB();
    // The operations a detail window lists, and their sum.
    auto listed = [&](CPCellViewer* cell, double* sum) {
        std::multiset<int32_t> ops;
        *sum = 0;
        auto* filter = dynamic_cast<VUVDetailFilter*>(cell);
        if (!filter) return ops;
        VUVDetail* detail = OpenGroup(filter);
        if (!detail) return ops;
        for (const Line& line : Lines(*detail))
            if (line.operation) {
                ops.insert(line.operation);
                *sum += line.amount;
            }
        return ops;
    };
    for (short row : {1, 2, 3, 4, 6, 7, 8, 10, 11, 12}) {
        double sum = 0;
        listed(t.GetTable().OpenCell(row, 3, 1, false), &sum);
        EXPECT_DOUBLE_EQ(sum, Data(row, 3, 1)) << "row " << row;
    }
    // A month of a kind of third party lists that kind's operations of the month and
    // no other: not the income without third party, not March two years back.
    const std::pair<short, const std::multiset<int32_t>*> kinds[] = {
        {6, &clientsMarch}, {7, &suppliersMarch}, {8, &associatesMarch}, {9, nullptr}, {10, &tiersMarch}};
    for (auto [row, expected] : kinds) {
        double listedSum = 0;
        EXPECT_EQ(listed(t.GetTable().OpenCell(row, 3, 1, false), &listedSum),
                  expected ? *expected : std::multiset<int32_t>{})
            << "row " << row;
    }
    double sum = 0;
    listed(t.GetTable().OpenCell(5, 4, 1, false), &sum);
    EXPECT_DOUBLE_EQ(sum, Data(5, 4, 1));
    EXPECT_EQ(t.GetTable().OpenCell(5, 13, 1, false), nullptr);
    EXPECT_EQ(t.GetTable().OpenCell(13, 3, 1, true), nullptr);
    // Two years back: March 2024's client operation alone.
    t.SetDisplayMode(4);
    EXPECT_EQ(listed(t.GetTable().OpenCell(6, 3, 3, false), &sum), std::multiset<int32_t>{client2024});
    EXPECT_DOUBLE_EQ(sum, 70);
}

TEST_F(TdB, DocumentCellsOpenTheInvoiceList) {
    VUVUserTdB& t = OpenTdB();
    struct Case {
        short row;
        EtatFacture etat;
        bool convertis, nonSoldees, echues;
        std::vector<int32_t>* keys;
    };
    const Case cases[] = {{14, 3, false, false, false, &mayInvoices}, {15, 1, false, false, false, &mayQuotes},
                          {16, 3, true, false, false, &mayInvoices},  {17, 3, false, true, false, &unpaid},
                          {18, 3, false, false, true, &overdue}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "row " << c.row);
        EXPECT_EQ(t.GetTable().OpenCell(c.row, 5, 1, true), nullptr);
        VUVFacturesRequest expected;
        expected.etat = c.etat;
        expected.devisConvertis = c.convertis;
        expected.nonSoldees = c.nonSoldees;
        expected.echues = c.echues;
        expected.fromYear = 2026;
        expected.fromMonth = 5;
        EXPECT_TRUE(factures->GetRequest() == expected);
        EXPECT_EQ(Listed(), *c.keys);
        // As many documents as the cell counts (the rate counts the converted quotes).
        t.SetDisplayMode(2);
        EXPECT_DOUBLE_EQ(double(Listed().size()), Data(c.row == 16 ? 14 : c.row, 5, 2));
        t.SetDisplayMode(1);
    }
    // Without the open flag, or on the total column, nothing opens.
    VUVFacturesRequest before;
    before.etat = 2;
    factures->ShowDetail(before);
    t.GetTable().OpenCell(14, 5, 1, false);
    t.GetTable().OpenCell(14, 13, 1, true);
    EXPECT_TRUE(factures->GetRequest() == before);
}

TEST_F(TdB, ModeCommands) {
    VUVUserTdB& t = OpenTdB();
    const std::pair<uint32_t, short> cases[] = {{9115, 2}, {9103, 3}, {9104, 4}, {9100, 1}};
    for (auto [command, mode] : cases) {
        EXPECT_TRUE(t.DoCommand(command));
        EXPECT_EQ(t.GetDisplayMode(), mode);
        EXPECT_EQ(view->GetNbOfLines(), VUVUserTdB::LinesOfMode(mode));
        bool enabled = false, checked = false;
        EXPECT_TRUE(t.GetCommandState(command, &enabled, &checked));
        EXPECT_TRUE(enabled && checked);
    }
}

} // namespace
