// The group's third parties by month, over a generated group of two accounts (euros,
// and dollars at 0.8): for each kind, every cell of every display mode against the sum
// of the lines it opens, the months and the total row to the cent against the
// operations summed directly, and the rows that are the kind's third parties only.
#include "business/VUVUserTiersSets.h"
#include "core/CPException.h"
#include "group/VUVUserPreferences.h"
#include "groupreports/VUVUserTiers.h"
#include "mainwindow/VUVTableView.h"
#include "platform/MacRoman.h"
#include "records/UserCompte.h"
#include "tests/mainwindow/DetailFilterTestSupport.h"
#include "ui/CPWindow.h"

#include <cmath>
#include <map>
#include <random>

using namespace detail_filters_test;

namespace {

// Beside the fixture's four: a second client, spelt otherwise in the euro account, and
// an other third party; the accounts name each under their own ids.
struct TiersTable : DetailFilterFixture {
    std::unique_ptr<CPWindow> window;
    VUVUserTiers* table = nullptr;
    VUVTableView* view = nullptr;
    // Cents by (kind, group id, month of the period from 1).
    std::map<std::tuple<int, short, int>, long long> expected;

    TiersTable() {
        UserTiers t;
        t.type = kTiersClient;
        GroupRecord(group->GetTiers(), 25, "Client E", t);
        t.type = kTiersAutre;
        GroupRecord(group->GetTiers(), 26, "Autre F", t);
        euros->GetTiers()->AddResource(5, Pascal("CLIENT E").b, UserTiers{}, nullptr);
        euros->GetTiers()->AddResource(6, Pascal("Autre F").b, UserTiers{}, nullptr);
        dollars->GetTiers()->AddResource(5, Pascal("Client E").b, UserTiers{}, nullptr);
        // Known to the accounts only: counted nowhere.
        dollars->GetTiers()->AddResource(6, Pascal("Inconnu").b, UserTiers{}, nullptr);
        // Twelve months from November 2025.
        VUVUserTiersPrefs prefs;
        prefs.period.begin = Day(1, 11, 2025);
        prefs.period.end = Day(31, 10, 2026);
        group->SetPrefs(prefs);

        // Account id -> group id and kind, per account (0: not the group's).
        const short eurosGroup[] = {0, 21, 22, 23, 24, 25, 26};
        const short dollarsGroup[] = {0, 21, 22, 23, 24, 25, 0};
        const int kinds[] = {0, kTiersClient, kTiersFournisseur, kTiersAssocie, kTiersSalarie, kTiersClient,
                             kTiersAutre};
        std::mt19937 rng(2032);
        const OpStatus statuses[] = {kOpPrevu, kOpEngage, kOpPointe};
        for (int n = 0; n < 400; ++n) {
            const bool inDollars = rng() % 3 == 0;
            const short tiers = short(rng() % 7);
            // From September 2025 to December 2026: some months outside the period.
            const int index = int(rng() % 16);
            const int month = (8 + index) % 12 + 1, year = 2025 + (8 + index) / 12;
            // Dollars by 5 cents: 0.8 of them is a whole number of cents.
            long long cents = (long long)(rng() % 400000) - 200000;
            if (inDollars) cents -= cents % 5;
            Operation op = MakeOp(double(cents) / 100, statuses[rng() % 3], Day(1 + int(rng() % 28), month, year));
            op.tiers = tiers;
            Add(inDollars ? *dollars : *euros, op);
            const short groupID = (inDollars ? dollarsGroup : eurosGroup)[tiers];
            const int column = (year - 2025) * 12 + month - 10;
            if (groupID == 0 || column < 1 || column > 12) continue;
            const int kind = groupID == 26 ? kTiersAutre : kinds[groupID - 20];
            expected[{kind, groupID, column}] += inDollars ? cents * 4 / 5 : cents;
        }
        CPWindowPos pos{Rect{40, 40, 640, 1240}};
        window = std::make_unique<CPWindow>(nullptr, kCPDocumentWindow, Pascal("Tiers").b, 0, &pos);
        window->Show();
    }
    ~TiersTable() override { Close(); }

    VUVUserTiers& Open(TypeOfTiers kind) {
        Close();
        table = new VUVUserSubTiers(*group, true, kind);
        view = new VUVTableView(*table, table->GetTable(), *group->GetTablePrefs(), kVUVUserTiersModuleID,
                                *dynamic_cast<VUVWindowPosSet*>(group->GetWindowPos()),
                                *dynamic_cast<VUVPageSetupSet*>(group->GetPageSetup()), table->GetTopLeft(),
                                table->GetColumnsHeader(), table->GetRowsHeader(), window.get(), nullptr, 2, 0, 0,
                                1200, 560, 0);
        view->ITableView();
        table->SetTableView(view);
        table->IUserTiers(window.get());
        return *table;
    }
    void Close() {
        if (!table) return;
        table->SetTableView(nullptr);
        view->DetachFromParent();
        delete view;
        delete table;
        table = nullptr;
        view = nullptr;
    }
    double Cell(short row, short column, short line = 1) {
        VUVUserMonthsReportTable& t = table->GetReportTable();
        if (!t.BufferIsValid()) t.UpdateBuffer();
        const short rows = t.GetNbOfRecords();
        if (row == rows + 1) return t.GetNumTotal(column, line, nullptr, nullptr, nullptr);
        if (row == rows + 2) return t.GetNumCumul(column, line, nullptr, nullptr, nullptr);
        return t.GetNumData(row, column, line, nullptr, nullptr, nullptr);
    }
    double Opened(short row, short column, short line) {
        CPCellViewer* viewer = table->GetTable().OpenCell(row, column, line, false);
        auto* filter = dynamic_cast<VUVDetailFilter*>(viewer);
        if (!filter) {
            delete viewer;
            return std::nan("");
        }
        VUVDetail* detail = OpenGroup(filter);
        if (!detail) return std::nan("");
        double sum = 0;
        for (const Line& l : Lines(*detail)) sum += l.amount;
        detail->DoCommand(4);
        return sum;
    }
};

TEST_F(TiersTable, EachKindsRowsAreItsThirdPartiesAndItsMonthsAddUpToTheCent) {
    const struct {
        TypeOfTiers kind;
        std::vector<short> rows;
        const char* title;
    } cases[] = {
        {kTiersClient, {21, 25}, "Clients par mois de "},
        {kTiersFournisseur, {22}, "Fournisseurs par mois de "},
        {kTiersSalarie, {24}, "Employés par mois de "},
        {kTiersAutre, {26}, "Autres tiers par mois de "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.kind));
        VUVUserTiers& t = Open(c.kind);
        VUVUserMonthsReportTable& report = t.GetReportTable();
        ASSERT_EQ(report.GetNbOfRecords(), short(c.rows.size()));
        Str255 title = {0};
        window->GetName(title);
        const std::string name = PlatformMacRomanToUTF8({reinterpret_cast<char*>(title + 1), title[0]});
        EXPECT_EQ(name.rfind(c.title, 0), 0u) << name;
        const short total = short(c.rows.size() + 1);
        for (short column = 1; column <= 12; ++column) {
            long long sum = 0;
            for (short row = 1; row <= short(c.rows.size()); ++row) {
                const short id = report.GetRows().GetHeaderID(row);
                ASSERT_EQ(id, c.rows[size_t(row - 1)]);
                const long long cents = expected[{int(c.kind), id, column}];
                EXPECT_EQ(std::llround(Cell(row, column) * 100), cents) << "row " << row << " month " << column;
                sum += cents;
            }
            EXPECT_EQ(std::llround(Cell(total, column) * 100), sum) << "month " << column;
        }
    }
}

// Every line of every cell, in each display mode, opens the lines that make it: the
// rows', the total's and the cumul's, months and period alike.
TEST_F(TiersTable, EveryCellOpensTheLinesThatMakeIt) {
    std::mt19937 rng(3042);
    int opened = 0;
    for (TypeOfTiers kind : {kTiersClient, kTiersAutre}) {
        VUVUserTiers& t = Open(kind);
        const short rows = short(t.GetReportTable().GetNbOfRecords() + 2);
        for (short mode = 1; mode <= 5; ++mode) {
            t.SetDisplayMode(mode);
            for (int n = 0; n < 25; ++n) {
                const short row = short(1 + rng() % rows), column = short(1 + rng() % 13);
                const short line = short(1 + rng() % VUVBilanLinesOf(mode));
                const double value = Cell(row, column, line);
                const double sum = Opened(row, column, line);
                // The cumul of the whole period opens nothing.
                if (row == rows && column == 13) {
                    EXPECT_TRUE(std::isnan(sum));
                    continue;
                }
                EXPECT_NEAR(sum, value, 1e-6) << "kind " << int(kind) << " mode " << mode << " row " << row
                                              << " column " << column << " line " << line;
                ++opened;
            }
        }
    }
    EXPECT_GT(opened, 200);
}

// A third party that changes kind leaves one table's rows for the other's; one gone
// from the group leaves its row; a target typed goes to the third party's own record,
// the rest of it unchanged.
TEST_F(TiersTable, RowsFollowTheGroupsThirdPartiesAndTargetsKeepTheirRecord) {
    VUVUserTiers& t = Open(kTiersClient);
    ASSERT_EQ(t.GetReportTable().GetNbOfRecords(), 2);
    UserTiers record;
    group->GetTiers()->GetResource(25, &record, sizeof record);
    record.type = kTiersFournisseur;
    group->GetTiers()->SetResource(25, &record, sizeof record);
    EXPECT_EQ(t.GetReportTable().GetNbOfRecords(), 1);
    group->GetTiers()->RemoveResource(21);
    EXPECT_EQ(t.GetReportTable().GetNbOfRecords(), 0);
    VUVUserTiers& s = Open(kTiersFournisseur);
    ASSERT_EQ(s.GetReportTable().GetNbOfRecords(), 2);
    EXPECT_EQ(s.GetReportTable().GetRows().GetHeaderID(2), 25);

    // The partners have no table by month.
    EXPECT_THROW(VUVUserSubTiers(*group, false, kTiersAssocie), CPException);

    const double before = VUVRecordTarget<UserTiers>(*group->GetTiers(), 25);
    EXPECT_EQ(before, 0);
    s.GetKind().setTarget(*group->GetTiers(), 25, 1500);
    group->GetTiers()->GetResource(25, &record, sizeof record);
    const double target = record.objectif; // a packed record's field, copied
    EXPECT_EQ(record.type, kTiersFournisseur);
    EXPECT_EQ(target, 1500);
}

} // namespace
