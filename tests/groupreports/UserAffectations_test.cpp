// The group's allocations by month: cells per display mode on a two-account group
// (euros, and dollars at 0.8) against figures worked by hand, targets, the drill-down of
// any cell against the sum of its window's lines, and the allocation filters.
#include "group/VUVUserRecordFilters.h"
#include "group/VUVUserPreferences.h"
#include "group/VUVUserTauxTVAFilters.h"
#include "groupreports/VUVUserAffectations.h"
#include "mainwindow/VUVTableView.h"
#include "platform/System.h"
#include "records/Categorie.h"
#include "tests/mainwindow/DetailFilterTestSupport.h"
#include "ui/CPTableSelection.h"
#include "ui/CPWindow.h"

#include <random>

using namespace detail_filters_test;

namespace {

struct AllocationTable : DetailFilterFixture {
    short projetA = 51, projetB = 52;
    std::unique_ptr<CPWindow> window;
    VUVUserAffectations* table = nullptr;
    VUVTableView* view = nullptr;

    AllocationTable() {
        GroupRecord(group->GetAffectations(), projetA, "Projet A", Affectation{});
        GroupRecord(group->GetAffectations(), projetB, "Projet B", Affectation{});
        euros->GetAffectations()->AddResource(1, Pascal("Projet A").b, Affectation{}, nullptr);
        euros->GetAffectations()->AddResource(2, Pascal("Projet B").b, Affectation{}, nullptr);
        dollars->GetAffectations()->AddResource(7, Pascal("Projet A").b, Affectation{}, nullptr);
        // A period of 12 months from November 2025.
        VUVCompteAffectationsPrefs prefs;
        prefs.period.begin = Day(1, 11, 2025);
        prefs.period.end = Day(31, 10, 2026);
        group->SetPrefs(prefs);

        Add(*euros, Op(-100, kOpEngage, Day(10, 11, 2025), 11, 1));
        Add(*euros, Op(-40, kOpPointe, Day(12, 11, 2024), 11, 1)); // a year earlier
        Add(*euros, Op(300, kOpPointe, Day(5, 1, 2026), 1, 2));
        Add(*euros, Op(-50, kOpPrevu, Day(20, 1, 2026), 1, 1));
        const int32_t split = Add(*euros, Op(-200, kOpEngage, Day(3, 12, 2025), 12, 2));
        SousOperation line = MakeLine(-80, 0, 0, 12);
        line.affectation = 1;
        AddLine(*euros, split, line);
        Add(*dollars, Op(-100, kOpEngage, Day(15, 11, 2025), 11, 7)); // -80 in euros
        Add(*euros, Op(-999, kOpEngage, Day(15, 11, 2025), 11, 0));   // no allocation

        CPWindowPos pos{Rect{40, 40, 640, 1240}};
        window = std::make_unique<CPWindow>(nullptr, kCPDocumentWindow, Pascal("Affectations").b, 0, &pos);
        window->Show();
    }
    ~AllocationTable() override { Close(); }

    static Operation Op(double montant, OpStatus status, uint32_t date, int16_t mois, short affectation) {
        Operation op = MakeOp(montant, status, date, 0, mois);
        op.affectation = affectation;
        return op;
    }

    VUVUserAffectations& Open(bool registered = true) {
        Close();
        table = new VUVUserAffectations(*group, registered);
        view = new VUVTableView(*table, table->GetTable(), *group->GetTablePrefs(), kVUVAffectationsModuleID,
                                *dynamic_cast<VUVWindowPosSet*>(group->GetWindowPos()),
                                *dynamic_cast<VUVPageSetupSet*>(group->GetPageSetup()), table->GetTopLeft(),
                                table->GetColumnsHeader(), table->GetRowsHeader(), window.get(), nullptr, 2, 0, 0,
                                1200, 560, 0);
        view->ITableView();
        table->SetTableView(view);
        table->IUserAffectations(window.get());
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
    short Row(short id) { return table->GetReportTable().GetRows().GetHeaderIndex(id); }
    double Cell(short row, short column, short line = 1) {
        VUVUserMonthsReportTable& t = table->GetReportTable();
        if (!t.BufferIsValid()) t.UpdateBuffer();
        const short rows = t.GetNbOfRecords();
        if (row == rows + 1) return t.GetNumTotal(column, line, nullptr, nullptr, nullptr);
        if (row == rows + 2) return t.GetNumCumul(column, line, nullptr, nullptr, nullptr);
        return t.GetNumData(row, column, line, nullptr, nullptr, nullptr);
    }
    void SelectRows(std::initializer_list<short> rows) {
        CPTableSelectionItems items;
        for (short row : rows) items.AddItem(CPTableSelectionItem{0, row});
        view->GetSelection()->LoadSelection(items, CPTableSelectionItem{0, *rows.begin()});
    }
    double Target(short id) {
        Affectation record;
        group->GetAffectations()->GetResource(id, &record, sizeof record);
        return record.objectif;
    }
    void SetTarget(short id, double target) {
        Affectation record;
        group->GetAffectations()->GetResource(id, &record, sizeof record);
        record.objectif = target;
        group->GetAffectations()->SetResource(id, &record, sizeof record);
    }
};

TEST_F(AllocationTable, CellsOfEachModeAgainstFiguresWorkedByHand) {
    VUVUserAffectations& t = Open();
    const short a = Row(projetA), b = Row(projetB);
    const short total = 3, cumul = 4;
    // Headers: November and December 25, then January 26; the total after 12 months.
    unsigned char text[256] = {0};
    t.GetColumnsHeader().GetHeaderName(1, text, nullptr, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(text + 1), text[0]).substr(text[0] - 2), "25");
    t.GetColumnsHeader().GetHeaderName(3, text, nullptr, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(text + 1), text[0]).substr(text[0] - 2), "26");
    EXPECT_EQ(t.GetColumnsHeader().GetNbOfDataHeaders(), 13);

    struct Case {
        short mode, row, column, line;
        double value;
    };
    const Case cases[] = {
        {1, a, 1, 1, -180}, {1, a, 2, 1, -80},  {1, a, 3, 1, -50},  {1, b, 2, 1, -120},  {1, b, 3, 1, 300},
        {1, a, 13, 1, -310}, {1, b, 13, 1, 180}, {1, total, 1, 1, -180}, {1, total, 3, 1, 250},
        {1, cumul, 2, 1, -380}, {1, cumul, 3, 1, -130}, {1, cumul, 13, 1, 0},
        {2, a, 1, 1, -180}, {2, a, 1, 2, 0}, {2, b, 3, 1, 0}, {2, b, 3, 2, 300},
        {3, a, 3, 1, -50}, {3, a, 1, 2, -180}, {3, b, 3, 3, 300}, {3, a, 3, 2, 0},
        // The same months a year (and two) earlier.
        {4, a, 1, 1, -180}, {4, a, 1, 2, -40}, {5, a, 1, 3, 0}, {5, a, 13, 2, -40},
    };
    for (const Case& c : cases) {
        t.SetDisplayMode(c.mode);
        EXPECT_NEAR(Cell(c.row, c.column, c.line), c.value, 1e-9)
            << "mode " << c.mode << " row " << c.row << " column " << c.column << " line " << c.line;
    }
    EXPECT_EQ(view->GetNbOfLines(), 3);

    // Reconciled amounts hidden: January of Projet B shows nothing.
    t.SetDisplayMode(1);
    t.SetShowStatus(true, true, false);
    EXPECT_NEAR(Cell(b, 3), 0, 1e-9);
}

TEST_F(AllocationTable, TargetsOnTheirSideAndTheGapFromTheAverage) {
    SetTarget(projetA, -100);
    SetTarget(projetB, 50);
    VUVUserAffectations& t = Open();
    const short a = Row(projetA), b = Row(projetB);
    ASSERT_EQ(t.GetColumnsHeader().GetNbOfDataHeaders(), 13);
    t.DoCommand(kVUVReportTargetsCommand);
    ASSERT_EQ(t.GetColumnsHeader().GetNbOfDataHeaders(), 16);
    EXPECT_NEAR(Cell(a, 14), -310.0 / 12, 1e-9);
    EXPECT_NEAR(Cell(a, 15), -100, 1e-9);
    EXPECT_NEAR(Cell(a, 16), -310.0 / 12 + 100, 1e-9);
    t.SetDisplayMode(2);
    EXPECT_NEAR(Cell(a, 15, 1), -100, 1e-9);
    EXPECT_NEAR(Cell(a, 15, 2), 0, 1e-9);
    EXPECT_NEAR(Cell(b, 15, 2), 50, 1e-9);
    // A target is a reconciled amount: hidden with them.
    t.SetDisplayMode(1);
    t.SetShowStatus(true, true, false);
    EXPECT_NEAR(Cell(a, 15), 0, 1e-9);
    EXPECT_NEAR(Cell(a, 16), -310.0 / 12, 1e-9);

    // Typed as a formula in the target cell; a text that does not evaluate beeps.
    ui.textAnswers.push_back("1200/12");
    EXPECT_EQ(t.GetTable().OpenCell(a, 15, 1, true), nullptr);
    EXPECT_DOUBLE_EQ(Target(projetA), 100);
    const uint32_t beeps = PlatformBeepCount();
    ui.textAnswers.push_back("12*(3");
    t.GetTable().OpenCell(a, 15, 1, true);
    EXPECT_DOUBLE_EQ(Target(projetA), 100);
    EXPECT_EQ(PlatformBeepCount(), beeps + 1);
    ui.textAnswers.push_back(std::nullopt);
    t.GetTable().OpenCell(a, 15, 1, true);
    EXPECT_DOUBLE_EQ(Target(projetA), 100);
}

// A period of one month keeps its average: the month's total.
TEST_F(AllocationTable, AOneMonthPeriodHasItsAverage) {
    VUVCompteAffectationsPrefs prefs;
    group->GetPrefs(&prefs);
    prefs.period.begin = Day(1, 11, 2025);
    prefs.period.end = Day(30, 11, 2025);
    group->SetPrefs(prefs);
    VUVUserAffectations& t = Open();
    t.DoCommand(kVUVReportTargetsCommand);
    ASSERT_EQ(t.GetColumnsHeader().GetNbOfDataHeaders(), 5);
    const short a = Row(projetA);
    for (short column = 1; column <= 3; ++column) EXPECT_NEAR(Cell(a, column), -180, 1e-9) << column;
}

TEST_F(AllocationTable, EveryCellOpensTheLinesThatMakeIt) {
    VUVUserAffectations& t = Open();
    std::mt19937 rng(7402);
    const short rows = 4;
    int opened = 0;
    for (short mode = 1; mode <= 5; ++mode) {
        t.SetDisplayMode(mode);
        for (int n = 0; n < 40; ++n) {
            const short row = short(1 + rng() % rows);
            const short column = short(1 + rng() % 13);
            const short line = short(1 + rng() % VUVBilanLinesOf(mode));
            const double value = Cell(row, column, line);
            CPCellViewer* viewer = t.GetTable().OpenCell(row, column, line, false);
            if (row == rows && column == 13) {
                EXPECT_EQ(viewer, nullptr);
                continue;
            }
            ASSERT_NE(viewer, nullptr) << row << "/" << column;
            auto* filter = dynamic_cast<VUVDetailFilter*>(viewer);
            ASSERT_NE(filter, nullptr);
            VUVDetail* detail = OpenGroup(filter);
            ASSERT_NE(detail, nullptr);
            double sum = 0;
            for (const Line& l : Lines(*detail)) sum += l.amount;
            EXPECT_NEAR(sum, value, 1e-6) << "mode " << mode << " row " << row << " column " << column
                                          << " line " << line;
            detail->DoCommand(4);
            ++opened;
        }
    }
    EXPECT_GT(opened, 100);
}

TEST_F(AllocationTable, TheAllocationFiltersMatchByNameAndFollowTheGroup) {
    // Spelt otherwise in the euro account, its lines are still admitted.
    euros->GetAffectations()->SetResourceName(1, Pascal("PROJET A").b);
    VUVDetail* detail = OpenGroup(new VUVUserAffectationDetailFilter(*group, false, 7, 2, 2, projetA));
    ASSERT_NE(detail, nullptr);
    double sum = 0;
    for (const Line& l : Lines(*detail)) sum += l.amount;
    EXPECT_NEAR(sum, -100 - 40 - 50 - 80 - 80, 1e-6);
    VUVUserAffectationsAffectationMonthDetailFilter named(*group, true, 7, 2, 0, projetB, 1, 2026);
    EXPECT_NE(FilterName(named).find("Projet B"), std::string::npos) << FilterName(named);
    detail->DoCommand(4);

    // Every allocation, with or without the lines that have none.
    for (bool sans : {false, true}) {
        VUVDetail* all = OpenGroup(new VUVUserAffectationsMonthDetailFilter(*group, true, 7, 2, 0, sans, 11, 2025));
        double total = 0;
        for (const Line& l : Lines(*all)) total += l.amount;
        EXPECT_NEAR(total, sans ? -180 - 999 : -180, 1e-6) << sans;
        all->DoCommand(4);
    }

    // Once the group's allocation is gone, a filter of it admits no line with one.
    auto* gone = new VUVUserAffectationDetailFilter(*group, false, 7, 2, 2, projetB);
    group->GetAffectations()->RemoveResource(projetB);
    VUVDetail* after = OpenGroup(gone);
    EXPECT_TRUE(Lines(*after).empty());
    after->DoCommand(4);
}

// A window of the group's records names what it lists between the group and its
// criteria, whichever record kind it lists.
TEST_F(AllocationTable, TheGroupsRecordWindowsNameWhatTheyList) {
    const struct {
        VUVDetailFilter* filter;
        const char* listed;
    } cases[] = {
        {new VUVUserAffectationsAffectationMonthDetailFilter(*group, true, 7, 2, 0, projetB, 1, 2026),
         "Affectation du groupe"},
        {new VUVUserAffectationDetailFilter(*group, false, 7, 2, 2, projetA), "Affectation du groupe"},
        {new VUVUserTauxTVADetailFilter(*group, false, 7, 2, 2, 1), "Taux de TVA du groupe"},
        {new VUVUserFamilleDetailFilter(*group, false, 7, 2, 2, 1), "Famille du groupe"},
    };
    for (const auto& c : cases) {
        VUVDetail* detail = OpenGroup(c.filter);
        ASSERT_NE(detail, nullptr);
        const std::string title = Title(*detail);
        EXPECT_NE(title.find(std::string(" : ") + c.listed + " ("), std::string::npos) << title;
        EXPECT_EQ(title.find("  "), std::string::npos) << title;
        detail->DoCommand(4);
    }
}

TEST_F(AllocationTable, AnAllocationSpeltOtherwiseInAnAccountIsTheGroupsRow) {
    // The euro account spells Projet A in capitals and Projet B with an accent ("projét b"
    // in Mac Roman); its check copies neither, only an allocation the group lacks.
    euros->GetAffectations()->SetResourceName(1, Pascal("PROJET A").b);
    euros->GetAffectations()->SetResourceName(2, Pascal("proj\x8Et b").b);
    euros->GetAffectations()->AddResource(3, Pascal("Projet C").b, Affectation{}, nullptr);
    group->CheckCompte(*euros);
    CPResourceSet& affectations = *group->GetAffectations();
    EXPECT_EQ(affectations.GetResourcesCount(), 3);
    EXPECT_TRUE(affectations.ResourceExists(Pascal("Projet C").b));
    EXPECT_EQ(VUVFindUserAffectation(*group, Pascal("projet a").b), projetA);
    EXPECT_EQ(VUVFindUserAffectation(*group, Pascal("Projet D").b), 0);

    // The rows count those lines, and each row's window sums to its cell.
    VUVUserAffectations& t = Open();
    const short months = 12;
    struct Case {
        short id;
        double total;
    };
    for (const Case& c : {Case{projetA, -310}, Case{projetB, 180}}) {
        SCOPED_TRACE(c.id);
        const short row = Row(c.id);
        EXPECT_NEAR(Cell(row, months + 1), c.total, 1e-9);
        auto* filter = dynamic_cast<VUVDetailFilter*>(t.GetTable().OpenCell(row, months + 1, 1, false));
        ASSERT_NE(filter, nullptr);
        VUVDetail* detail = OpenGroup(filter);
        ASSERT_NE(detail, nullptr);
        double sum = 0;
        for (const Line& l : Lines(*detail)) sum += l.amount;
        EXPECT_NEAR(sum, c.total, 1e-6);
        detail->DoCommand(4);
    }
}

TEST_F(AllocationTable, SettingsGoBackToTheGroupAndBadOnesGiveDefaults) {
    VUVUserAffectations& t = Open();
    t.SetDisplayMode(4);
    t.SetDisplayTTC(true);
    t.DoCommand(kVUVPeriod6Command);
    Close();
    VUVCompteAffectationsPrefs prefs;
    group->GetPrefs(&prefs);
    EXPECT_EQ(prefs.displayMode, 4);
    EXPECT_EQ(prefs.display_ttc, 1);
    EXPECT_EQ(prefs.period.begin, Day(1, 11, 2025));
    // An instance that is not the group's writes nothing back.
    prefs.displayMode = 9;
    group->SetPrefs(prefs);
    VUVUserAffectations& other = Open(false);
    EXPECT_EQ(other.GetDisplayMode(), 1);
    other.SetDisplayMode(3);
    Close();
    group->GetPrefs(&prefs);
    EXPECT_EQ(prefs.displayMode, 9);
}

TEST_F(AllocationTable, RecordCommandsRenameMergeAndDelete) {
    VUVUserAffectations& t = Open();
    bool enabled = true;
    t.GetCommandState(kVUVReportRenameCommand, &enabled, nullptr);
    EXPECT_FALSE(enabled);
    SelectRows({Row(projetA)});
    t.GetCommandState(kVUVReportRenameCommand, &enabled, nullptr);
    EXPECT_TRUE(enabled);
    // An empty name changes nothing.
    ui.textAnswers.push_back("");
    t.DoCommand(kVUVReportRenameCommand);
    EXPECT_TRUE(group->GetAffectations()->ResourceExists(projetA));
    ui.textAnswers.push_back("Projet C");
    t.DoCommand(kVUVReportRenameCommand);
    unsigned char name[256] = {0};
    group->GetAffectations()->GetResourceName(projetA, name);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(name + 1), name[0]), "Projet C");

    // Used by an open account: refused with an alert.
    const size_t alerts = ui.Of(PlatformRequestKind::Alert).size();
    t.DoCommand(kVUVReportDeleteCommand);
    EXPECT_EQ(ui.Of(PlatformRequestKind::Alert).size(), alerts + 1);
    EXPECT_TRUE(group->GetAffectations()->ResourceExists(projetA));

    // Both merged into Projet B: the row of A goes, its totals with it.
    SelectRows({Row(projetA), Row(projetB)});
    ui.chooseAnswers.push_back(std::vector<int16_t>{short(Row(projetB) - 1)});
    t.DoCommand(kVUVReportMergeCommand);
    EXPECT_FALSE(group->GetAffectations()->ResourceExists(projetA));
    EXPECT_TRUE(group->GetAffectations()->ResourceExists(projetB));
    EXPECT_EQ(t.GetReportTable().GetNbOfRecords(), 1);
}

} // namespace

namespace {

// The group's commands whose windows are not built are answered, disabled, and never
// carried out as if done.
TEST_F(AllocationTable, CommandsNotBuiltAreDisabledAndNotDone) {
    for (const uint32_t command : {2004u, 2122u, 2128u}) {
        SCOPED_TRACE(command);
        bool enabled = true;
        ASSERT_TRUE(group->GetCommandState(command, &enabled, nullptr));
        EXPECT_FALSE(enabled);
        EXPECT_FALSE(group->DoCommand(command));
    }
}

// The group's command and its lists open a chosen allocation's operations; a family
// of categories opens those of its categories, over every account.
TEST_F(AllocationTable, TheGroupOpensTheOperationsOfAnAllocation) {
    const size_t before = Windows();
    // The window of the allocation chosen, second in the list: its title names it.
    ui.chooseAnswers.push_back(std::vector<int16_t>{1});
    ASSERT_TRUE(group->DoCommand(2134));
    ASSERT_EQ(Windows(), before + 1);
    const std::string title = PlatformWindowServer::Shared().Windows().front()->Title();
    EXPECT_NE(title.find("Projet B"), std::string::npos) << title;
    EXPECT_EQ(title.find("Projet A"), std::string::npos) << title;
    ui.chooseAnswers.push_back(std::nullopt);
    EXPECT_TRUE(group->DoCommand(2134));
    EXPECT_EQ(Windows(), before + 1);
    bool enabled = false;
    ASSERT_TRUE(group->GetCommandState(2134, &enabled, nullptr));
    EXPECT_TRUE(enabled);
}

} // namespace

namespace {

using FamilyFilter = DetailFilterFixture;

TEST_F(FamilyFilter, AFamilyListsItsCategoriesOverAccountsTickedForNothing) {
    group->SetCategorieFamily(Pascal("Loyer").b, Pascal("Logement").b, true);
    short famille = 0;
    ASSERT_TRUE(group->GetCategorieFamily(Pascal("Loyer").b, famille));
    for (ModuleGlobal module : {kModuleBilan, kModulePro, kModuleSoldes}) Tick(*dollars, module, false);
    Add(*euros, MakeOp(-700, kOpPointe, Day(5, 3), 1, 3));
    Add(*dollars, MakeOp(-100, kOpEngage, Day(1, 3), 1, 3));
    Add(*dollars, MakeOp(900, kOpEngage, Day(1, 3), 2, 3)); // Ventes: no family
    EXPECT_TRUE(VUVOpenUserRecordDetail(*group, *group->GetCatFamilies(), famille));
    VUVDetail* detail = OpenGroup(new VUVUserFamilleDetailFilter(*group, false, 7, 2, 2, famille));
    double sum = 0;
    for (const Line& l : Lines(*detail)) sum += l.amount;
    EXPECT_NEAR(sum, -780, 1e-6);
}

} // namespace
