// The month totals of the group's saved filters: the shown set's filters as rows, the
// five display modes, the average, names of automatic filters, a removed set, the
// details of the cells, and the group command's own window.
#include "groupreports/VUVUserFiltres.h"

#include "core/CPNumbers.h"
#include "mainwindow/VUVTableView.h"
#include "platform/MacRoman.h"
#include "platform/testkit/PlatformImageCompare.h"
#include "platform/wm/PlatformWindow.h"
#include "tests/mainwindow/DetailFilterTestSupport.h"
#include "ui/CPTableSelection.h"
#include "ui/CPWindow.h"

#include <memory>
#include <numeric>
#include <string>

using namespace detail_filters_test;

namespace {

struct UserFiltres : DetailFilterFixture {
    std::unique_ptr<CPWindow> window;
    VUVUserFiltres* filtres = nullptr;
    VUVTableView* view = nullptr;
    short set = 0, all = 0, loyer = 0, depenses = 0;

    UserFiltres() {
        CPWindowPos pos{Rect{40, 40, 640, 1440}};
        window = std::make_unique<CPWindow>(nullptr, kCPDocumentWindow, Pascal("Filtres").b, 0, &pos);
        window->Show();
        // March 2026: rent 100 committed in euros, 50 dollars planned; income 300
        // reconciled. March 2025: rent 80.
        Add(*euros, MakeOp(-100, kOpEngage, Day(10, 3), 1));
        Add(*dollars, MakeOp(-50, kOpPrevu, Day(12, 3), 1));
        Add(*euros, MakeOp(300, kOpPointe, Day(15, 3), 2));
        Add(*euros, MakeOp(-80, kOpPointe, Day(10, 3, 2025), 1));
        all = AddFilter(0, 0, false);
        loyer = AddFilter(1, 1, false);
        depenses = AddFilter(2, 0, false);
        group->GetFilters()->SetResourceName(loyer, Pascal("[12]Loyer").b);
        set = AddSet("Courant", {all, loyer, depenses});
        AddSet("Vide", {});
    }
    ~UserFiltres() override { Close(); }

    short AddSet(const char* name, std::vector<short> filters) {
        CPResourceSet* sets = group->GetFiltersSets();
        const short id = sets->GetUniqueID();
        const int32_t none = 0;
        sets->AddResource(id, Pascal(name).b, &none, sizeof none, nullptr);
        for (short f : filters) EXPECT_TRUE(sets->SetSupResourceID(f, id));
        return id;
    }

    VUVUserFiltres& Open(short shown) {
        Close();
        filtres = new VUVUserFiltres(*group, true);
        filtres->IUserFiltres(window.get());
        view = new VUVTableView(*filtres, filtres->GetTable(), *group->GetTablePrefs(), kVUVFiltresModuleID,
                                *dynamic_cast<VUVWindowPosSet*>(group->GetWindowPos()),
                                *dynamic_cast<VUVPageSetupSet*>(group->GetPageSetup()), filtres->GetTopLeft(),
                                filtres->GetColumnsHeader(), filtres->GetRowsHeader(), window.get(), nullptr, 2, 0,
                                0, 1400, 560, 0);
        view->ITableView();
        filtres->SetTableView(view);
        filtres->SelectFiltersSet(shown);
        return *filtres;
    }
    void Close() {
        if (!filtres) return;
        filtres->SetTableView(nullptr);
        view->DetachFromParent();
        delete view;
        delete filtres;
        filtres = nullptr;
        view = nullptr;
    }
    short Rows() { return filtres->GetRowsHeader().GetNbOfDataHeaders(); }
    short Row(short filter) { return filtres->GetRowsHeader().GetHeaderIndex(filter); }
    double Cell(short row, short column, short line = 1) {
        VUVUserFiltresTable& table = filtres->GetFiltresTable();
        if (!table.BufferIsValid()) table.UpdateBuffer();
        if (row == Rows() + 1) return table.GetNumTotal(column, line, nullptr, nullptr, nullptr);
        return table.GetNumData(row, column, line, nullptr, nullptr, nullptr);
    }
    std::string RowName(short row) {
        Str255 name = {0};
        filtres->GetRowsHeader().GetHeaderName(row, name, nullptr, nullptr);
        return std::string(reinterpret_cast<char*>(name + 1), name[0]);
    }
    double Dollars(double amount) { return group->DeviseToMontant(usd, amount); }
};

TEST_F(UserFiltres, TheShownSetsFiltersByMonthInEachMode) {
    Open(set);
    ASSERT_EQ(filtres->GetPeriod().GetNbOfMonths(), 12);
    ASSERT_EQ(Rows(), 3);
    EXPECT_EQ(RowName(Row(loyer)), "Loyer") << "the automatic number is not shown";
    const short rent = Row(loyer), everything = Row(all), total = 13;
    const double rentMarch = -100 + Dollars(-50);
    struct Case {
        short mode, row, column, line;
        double value;
    };
    const Case cases[] = {
        {1, rent, 3, 1, rentMarch},   {1, everything, 3, 1, rentMarch + 300},
        {1, rent, total, 1, rentMarch},
        {2, everything, 3, 1, rentMarch}, {2, everything, 3, 2, 300},        // expenses, income
        {3, rent, 3, 1, Dollars(-50)},    {3, rent, 3, 2, -100}, {3, rent, 3, 3, 0}, // by status
        {4, rent, 3, 1, rentMarch},       {4, rent, 3, 2, -80},              // a year earlier
        {5, rent, 3, 3, 0},
    };
    for (const Case& c : cases) {
        filtres->SetDisplayMode(c.mode);
        EXPECT_NEAR(Cell(c.row, c.column, c.line), c.value, 1e-6)
            << "mode " << c.mode << " row " << c.row << " column " << c.column << " line " << c.line;
    }
    // The total row adds the filters.
    filtres->SetDisplayMode(1);
    EXPECT_NEAR(Cell(short(Rows() + 1), 3), Cell(1, 3) + Cell(2, 3) + Cell(3, 3), 1e-6);
}

TEST_F(UserFiltres, TheAverageIsOverEveryMonthOfThePeriod) {
    Open(set).SetShowAverage(true);
    EXPECT_EQ(filtres->GetColumnsHeader().GetNbOfDataHeaders(), 14);
    EXPECT_NEAR(Cell(Row(loyer), 14), CPArrondi((-100 + Dollars(-50)) / 12, uint16_t(group->GetResultsDecimals())),
                1e-9)
        << "rounded to the group's decimals for results";
    EXPECT_TRUE(filtres->DoCommand(kVUVFiltresAverageCommand));
    EXPECT_EQ(filtres->GetColumnsHeader().GetNbOfDataHeaders(), 13);
}

TEST_F(UserFiltres, ASetThatNoLongerExistsShowsNone) {
    Open(set);
    EXPECT_EQ(filtres->GetSetID(), set);
    filtres->SelectFiltersSet(999);
    EXPECT_EQ(filtres->GetSetID(), 0);
    EXPECT_EQ(Rows(), 0);
    // A stored set id that went away is no set either.
    filtres->SelectFiltersSet(set);
    Close();
    group->GetFiltersSets()->RemoveResource(set);
    Open(0);
    EXPECT_EQ(filtres->GetSetID(), 0);
    EXPECT_EQ(Rows(), 0);
    unsigned char expected[256] = {0};
    CPString(359, 50).GetString(expected);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(filtres->GetPrintSubtitle()) + 1,
                          filtres->GetPrintSubtitle()[0]),
              std::string(reinterpret_cast<char*>(expected + 1), expected[0]));
}

TEST_F(UserFiltres, EachDetailSumsToItsCell) {
    Open(set);
    struct Case {
        short mode, row, column, line;
    };
    // The filter of every operation: the details read the criteria through the real
    // selection, the totals through the test's rules, and both admit everything there.
    const short a = Row(all);
    const Case cases[] = {{1, a, 3, 1}, {1, a, 13, 1}, {2, a, 3, 1}, {2, a, 3, 2}, {3, a, 3, 1}, {3, a, 3, 2},
                          {4, a, 3, 2}, {4, a, 13, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " column " << c.column << " line " << c.line);
        filtres->SetDisplayMode(c.mode);
        auto* filter = dynamic_cast<VUVDetailFilter*>(filtres->GetFiltresTable().OpenCell(c.row, c.column, c.line,
                                                                                         true));
        ASSERT_NE(filter, nullptr);
        VUVDetail* detail = OpenGroup(filter);
        ASSERT_NE(detail, nullptr);
        const std::vector<Line> lines = Lines(*detail);
        EXPECT_FALSE(lines.empty());
        const double sum = std::accumulate(lines.begin(), lines.end(), 0.0,
                                           [](double s, const Line& l) { return s + l.amount; });
        EXPECT_NEAR(sum, Cell(c.row, c.column, c.line), 1e-6);
        delete detail;
    }
    // The total row has no detail: a message says so.
    filtres->SetDisplayMode(1);
    const size_t before = ui.requests.size();
    EXPECT_EQ(filtres->GetFiltresTable().OpenCell(short(Rows() + 1), 3, 1, true), nullptr);
    EXPECT_GT(ui.requests.size(), before);
}

TEST_F(UserFiltres, ModeCommandsAndTheirState) {
    Open(set);
    for (short mode = 1; mode <= 5; ++mode) {
        ASSERT_TRUE(filtres->DoCommand(kVUVFiltresMode1Command + uint32_t(mode - 1)));
        bool enabled = false, checked = false;
        filtres->GetCommandState(kVUVFiltresMode1Command + uint32_t(mode - 1), &enabled, &checked);
        EXPECT_TRUE(enabled && checked) << mode;
        EXPECT_EQ(view->GetNbOfLines(), mode == 1 ? 1 : mode == 2 || mode == 4 ? 2 : 3);
    }
}

std::vector<std::string> Alerts(const PlatformScriptedInteraction& ui) {
    std::vector<std::string> texts;
    for (const auto& r : ui.requests)
        if (r.kind == PlatformRequestKind::Alert || r.kind == PlatformRequestKind::Warning)
            texts.push_back(PlatformMacRomanToUTF8(r.message.text));
    return texts;
}

TEST_F(UserFiltres, SetsAreNamedUntilTheNameIsNewAndGoWithTheirFilters) {
    Open(set);
    // Empty, then another set's name, then a new one.
    ui.textAnswers = {std::string(), std::string("Vide"), std::string("Vacances")};
    ASSERT_TRUE(filtres->DoCommand(kVUVFiltresNewSetCommand));
    EXPECT_EQ(Alerts(ui), (std::vector<std::string>{"Un ensemble de filtres doit avoir un nom.",
                                                    "Un autre ensemble de filtres porte déjà ce nom."}));
    const short made = filtres->GetSetID();
    ASSERT_NE(made, set);
    EXPECT_EQ(Rows(), 0);
    // Cancelled: nothing made.
    ui.textAnswers = {std::nullopt};
    const short sets = group->GetFiltersSets()->GetResourcesCount();
    filtres->DoCommand(kVUVFiltresNewSetCommand);
    EXPECT_EQ(group->GetFiltersSets()->GetResourcesCount(), sets);

    // Deleting the first set takes its three filters out of the group.
    filtres->SelectFiltersSet(set);
    ui.yesNoAnswers = {true};
    filtres->DoCommand(kVUVFiltresDeleteSetCommand);
    EXPECT_FALSE(group->GetFiltersSets()->ResourceExists(set));
    for (short f : {all, loyer, depenses}) EXPECT_FALSE(group->GetFilters()->ResourceExists(f)) << f;
    EXPECT_EQ(filtres->GetSetID(), 0);
}

TEST_F(UserFiltres, DeletingAFilterNamesItWithoutItsNumber) {
    // A ']' without a leading '[': the whole name in the table, what follows it when asked.
    group->GetFilters()->SetResourceName(depenses, Pascal("Sorties]Banque").b);
    Open(set);
    EXPECT_EQ(RowName(Row(depenses)), "Sorties]Banque");
    for (auto [filter, asked] : {std::pair<short, const char*>{depenses, "Banque"}, {loyer, "Loyer"}}) {
        view->GetSelection()->SelectRow(Row(filter), 0);
        ui.yesNoAnswers = {true};
        const size_t before = ui.requests.size();
        ASSERT_TRUE(filtres->DoCommand(kVUVFiltresDeleteFilterCommand));
        ASSERT_GT(ui.requests.size(), before);
        EXPECT_EQ(PlatformMacRomanToUTF8(ui.requests.back().message.text),
                  std::string("Supprimer le filtre « ") + asked + " » ?");
        EXPECT_FALSE(group->GetFilters()->ResourceExists(filter));
    }
    EXPECT_EQ(Rows(), 1);
}

TEST_F(UserFiltres, TheGroupCommandShowsItsOwnWindow) {
    ASSERT_TRUE(group->DoCommand(kVUVFiltresShowCommand));
    auto* shown = dynamic_cast<VUVUserFiltres*>(group->GetUserFiltres());
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(shown->GetWindow(), nullptr);
    Str255 title = {0};
    shown->GetWindow()->GetName(title);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(title + 1), title[0]).rfind("Filtres de ", 0), 0u);
    shown->GetWindow()->GetCocoaWindow()->PerformClose();
    EXPECT_EQ(group->GetUserFiltres(), nullptr);
}

TEST_F(UserFiltres, TheTableByDirectionLooksRight) {
    Open(set).SetDisplayMode(2);
    PlatformWindow* w = window->GetCocoaWindow();
    ASSERT_NE(w, nullptr);
    w->Display();
    std::string message;
    EXPECT_TRUE(PlatformCheckGolden(w->Backing(),
                                    std::string(KAMBRIO_SOURCE_DIR) + "/tests/goldens/groupreports/filtres-mode2.png",
                                    std::string(KAMBRIO_BINARY_DIR) + "/golden-output/groupreports/filtres-mode2-",
                                    {}, message))
        << message;
}

} // namespace
