// The group's result, expenses and income by month over the group's category totals:
// cells against figures worked by hand, untyped categories typed from their last two
// years, the one-kind reports following a category's type, shared settings, and every
// cell's window against the cell.
#include "groupreports/VUVUserBilan.h"
#include "mainwindow/VUVTableView.h"
#include "tests/mainwindow/DetailFilterTestSupport.h"
#include "ui/CPWindow.h"

#include <random>

using namespace detail_filters_test;

namespace {

struct CategoryReport : DetailFilterFixture {
    std::unique_ptr<CPWindow> window;
    VUVUserBilan* report = nullptr;
    VUVTableView* view = nullptr;
    short loyer = 11, ventes = 12;

    CategoryReport() {
        VUVCompteBilanPrefs prefs;
        prefs.period.begin = Day(1, 1, 2026);
        prefs.period.end = Day(31, 12, 2026);
        group->SetPrefs(0, prefs);
        // Account categories: 1 Loyer, 2 Ventes, 3 Epargne.
        Add(*euros, MakeOp(-700, kOpPointe, Day(5, 3), 1, 3));
        Add(*dollars, MakeOp(-100, kOpEngage, Day(1, 3), 1, 3)); // -80 in euros
        Add(*euros, MakeOp(1500, kOpEngage, Day(10, 4), 2, 4));
        Add(*euros, MakeOp(-300, kOpPrevu, Day(10, 4, 2025), 1, 4)); // a year earlier
        CPWindowPos pos{Rect{40, 40, 640, 1240}};
        window = std::make_unique<CPWindow>(nullptr, kCPDocumentWindow, Pascal("Bilan").b, 0, &pos);
        window->Show();
    }
    ~CategoryReport() override { Close(); }

    VUVUserBilan& Open(TypeOfBilan kind) {
        Close();
        report = kind == 0 ? new VUVUserBilan(*group, 0, *VUVUserCategoriesOf(*group), true)
                           : new VUVUserSubBilan(*group, kind, true);
        view = new VUVTableView(*report, report->GetTable(), *group->GetTablePrefs(), kVUVUserBilanModuleID,
                                *dynamic_cast<VUVWindowPosSet*>(group->GetWindowPos()),
                                *dynamic_cast<VUVPageSetupSet*>(group->GetPageSetup()), report->GetTopLeft(),
                                report->GetColumnsHeader(), report->GetRowsHeader(), window.get(), nullptr, 2, 0, 0,
                                1200, 560, 0);
        view->ITableView();
        report->SetTableView(view);
        report->IUserBilan(window.get());
        return *report;
    }
    void Close() {
        if (!report) return;
        report->SetTableView(nullptr);
        view->DetachFromParent();
        delete view;
        delete report;
        report = nullptr;
        view = nullptr;
    }
    short Row(short id) { return report->GetReportTable().GetRows().GetHeaderIndex(id); }
    double Cell(short row, short column, short line = 1) {
        VUVUserMonthsReportTable& t = report->GetReportTable();
        if (!t.BufferIsValid()) t.UpdateBuffer();
        const short rows = t.GetNbOfRecords();
        if (row == rows + 1) return t.GetNumTotal(column, line, nullptr, nullptr, nullptr);
        if (row == rows + 2) return t.GetNumCumul(column, line, nullptr, nullptr, nullptr);
        return t.GetNumData(row, column, line, nullptr, nullptr, nullptr);
    }
    Categorie Record(short id) {
        Categorie c;
        VUVUserCategoriesOf(*group)->GetResource(id, &c);
        return c;
    }
};

TEST_F(CategoryReport, CellsOfTheResultAgainstFiguresWorkedByHand) {
    VUVUserBilan& r = Open(0);
    const short l = Row(loyer), v = Row(ventes);
    const short total = short(r.GetReportTable().GetNbOfRecords() + 1);
    EXPECT_NEAR(Cell(l, 3), -780, 1e-9);
    EXPECT_NEAR(Cell(v, 4), 1500, 1e-9);
    EXPECT_NEAR(Cell(l, 13), -780, 1e-9);
    EXPECT_NEAR(Cell(total, 4), 1500, 1e-9);
    EXPECT_NEAR(Cell(total + 1, 4), 720, 1e-9);
    r.SetDisplayMode(3);
    EXPECT_NEAR(Cell(l, 3, 2), -80, 1e-9);
    EXPECT_NEAR(Cell(l, 3, 3), -700, 1e-9);
    r.SetDisplayMode(4);
    EXPECT_NEAR(Cell(l, 4, 2), -300, 1e-9);
    EXPECT_NEAR(Cell(l, 4, 1), 0, 1e-9);
    // Each cell's window lists what makes it.
    std::mt19937 rng(74);
    for (short mode = 1; mode <= 5; ++mode) {
        r.SetDisplayMode(mode);
        for (int n = 0; n < 20; ++n) {
            const short row = short(1 + rng() % (total + 1)), column = short(1 + rng() % 13);
            const short line = short(1 + rng() % VUVBilanLinesOf(mode));
            const double value = Cell(row, column, line);
            CPCellViewer* viewer = r.GetTable().OpenCell(row, column, line, false);
            if (!viewer) {
                EXPECT_TRUE(row == total + 1 && column == 13) << row << "/" << column;
                continue;
            }
            VUVDetail* detail = OpenGroup(dynamic_cast<VUVDetailFilter*>(viewer));
            double sum = 0;
            for (const Line& line2 : Lines(*detail)) sum += line2.amount;
            EXPECT_NEAR(sum, value, 1e-6) << "mode " << mode << " " << row << "/" << column << "/" << line;
            detail->DoCommand(4);
        }
    }
}

// The texts show the exact amounts at the result decimals (none here), a half going
// away from zero even when the cents add up a hair short of it (-0.1 - 12.2 - 0.2 is
// -12.4999... in binary); the total row adds the exact amounts.
TEST_F(CategoryReport, TextsRoundTheExactAmountsHalfAwayFromZero) {
    for (double amount : {-0.1, -12.2, -0.2}) Add(*euros, MakeOp(amount, kOpPointe, Day(5, 6), 1, 6));
    VUVUserBilan& r = Open(0);
    VUVUserMonthsReportTable& t = r.GetReportTable();
    const short l = Row(loyer), total = short(t.GetNbOfRecords() + 1);
    EXPECT_NEAR(Cell(l, 6), -12.5, 1e-9);
    EXPECT_NEAR(Cell(total, 6), -12.5, 1e-9);
    unsigned char text[256] = {0};
    t.GetStringData(l, 6, 1, text, nullptr, nullptr, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(text + 1), text[0]), "-13");
    t.GetStringTotal(6, 1, text, nullptr, nullptr, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(text + 1), text[0]), "-13");
}

TEST_F(CategoryReport, UntypedCategoriesTakeTheKindOfTheirLastTwoYears) {
    // Divers had 150 of income and 40 of expenses in the last 24 months: income; the
    // older expense does not count. Sans mouvement had nothing: expense.
    Categorie untyped;
    untyped.type = 0;
    GroupRecord(group->GetCategories(), 15, "Sans mouvement", untyped);
    GroupRecord(group->GetCategories(), 16, "Divers", untyped);
    euros->GetCategories()->AddResource(5, Pascal("Divers").b, Categorie{}, nullptr);
    Add(*euros, MakeOp(150, kOpPointe, Day(5, 2), 5, 2));
    Add(*euros, MakeOp(-40, kOpPointe, Day(5, 9, 2024), 5, 9));
    Add(*euros, MakeOp(-1000, kOpPointe, Day(5, 2, 2024), 5, 2));
    Open(0);
    EXPECT_EQ(Record(16).type, 2);
    EXPECT_EQ(Record(15).type, 1);
}

TEST_F(CategoryReport, OneKindReportsFollowTheTypeAndShareTheSettings) {
    Categorie c = Record(loyer);
    c.type = 1;
    VUVUserCategoriesOf(*group)->SetResource(loyer, c);
    VUVUserBilan& depenses = Open(1);
    EXPECT_GE(Row(loyer), 1);
    EXPECT_EQ(depenses.GetModuleType(), CPFourCC("eBiD"));
    c.type = 2;
    VUVUserCategoriesOf(*group)->SetResource(loyer, c);
    EXPECT_LT(Row(loyer), 1);
    depenses.SetDisplayMode(5);
    depenses.DoCommand(kVUVReportTargetsCommand);
    Close();
    VUVUserBilan& resultat = Open(0);
    EXPECT_EQ(resultat.GetDisplayMode(), 5);
    EXPECT_TRUE(resultat.GetShowObjectifs());
}

} // namespace
