// The month totals of the group's saved filters: the shown set's filters as rows, the
// five display modes, the average, names of automatic filters, a removed set, the
// details of the cells, and the group command's own window.
#include "groupreports/VUVUserFiltres.h"

#include "core/CPNumbers.h"
#include "mainwindow/VUVTableView.h"
#include "app/VUV3UserPreferences.h"
#include "platform/MacRoman.h"
#include "platform/System.h"
#include "records/VUVRecordHooks.h"
#include "tests/support/TempFolder.h"
#include "platform/kit/PlatformControl.h"
#include "records/Categorie.h"
#include "records/VUVSelectionCriteria.h"
#include "ui/CPPopUpButton.h"
#include "platform/testkit/PlatformImageCompare.h"
#include "platform/wm/PlatformWindow.h"
#include "tests/mainwindow/DetailFilterTestSupport.h"
#include "ui/CPTableSelection.h"
#include "ui/CPWindow.h"

#include <deque>
#include <memory>
#include <optional>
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
    // The filters of the shown set as the table lists them.
    std::vector<short> Shown() {
        std::vector<short> ids;
        for (short r = 1; r <= Rows(); ++r) ids.push_back(filtres->GetRowsHeader().GetHeaderID(r));
        return ids;
    }
    std::vector<short> InSet(short id) {
        std::vector<short> ids;
        CPResourceSet* sets = group->GetFiltersSets();
        for (short n = 1; n <= sets->GetSubResourcesCount(id); ++n) ids.push_back(sets->GetNthSubResource(id, n));
        return ids;
    }
    std::string Name(CPResourceSet* set, short id) {
        Str255 name = {0};
        set->GetResourceName(id, name);
        return PlatformMacRomanToUTF8(std::string(reinterpret_cast<char*>(name + 1), name[0]));
    }
    // The chooser's row of a record (a list without "none").
    static std::vector<int16_t> RowOf(CPResourceSet* set, short id) {
        return {int16_t(set->GetResourceIndex(id) - 1)};
    }
    void SelectFilter(short filter) { view->GetSelection()->SelectRow(Row(filter), 0); }
    bool Enabled(uint32_t command) {
        bool enabled = false, checked = false;
        filtres->GetCommandState(command, &enabled, &checked);
        return enabled;
    }
};

// The criteria editor answered by the test: confirmed with a rule, or cancelled.
struct EditingSelection : RuleSelectionModule {
    std::deque<std::optional<uint8_t>> answers; // the rule's kind; nullopt cancels
    bool SelectionDialog(VUVCompteServices*, unsigned char*, VUVSelectionMask& mask, bool, bool, bool,
                         bool) override {
        if (answers.empty()) return false;
        const std::optional<uint8_t> kind = answers.front();
        answers.pop_front();
        if (!kind) return false;
        mask.libl[0] = *kind;
        mask.libl[1] = 1;
        return true;
    }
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
    EXPECT_NEAR(Cell(Row(loyer), 14), (-100 + Dollars(-50)) / 12, 1e-9) << "exact; its text is rounded";
    // A period without a month: a total and an average of 0, no division by zero.
    filtres->GetPeriod().SetNbOfMonths(0);
    filtres->GetFiltresTable().NbOfHeadersChanged(&filtres->GetColumnsHeader());
    filtres->GetFiltresTable().CellsChanged();
    ASSERT_EQ(filtres->GetColumnsHeader().GetNbOfDataHeaders(), 2);
    EXPECT_EQ(Cell(Row(loyer), 2), 0);
    filtres->DoCmdDefinePeriodLength(short(12));
    EXPECT_TRUE(filtres->DoCommand(kVUVFiltresAverageCommand));
    EXPECT_EQ(filtres->GetColumnsHeader().GetNbOfDataHeaders(), 13);
}

// The cells keep exact amounts, so that the total row adds amounts and not amounts
// already rounded; their texts show them at the result decimals, a half going away from
// zero even when the cents add up a hair short of it (-0.1 - 12.2 - 0.2 is -12.4999...).
TEST_F(UserFiltres, CellsKeepExactAmountsAndTheirTextsRoundHalfAwayFromZero) {
    group->SetResultsDecimals(0);
    for (double amount : {-0.1, -12.2, -0.2}) Add(*euros, MakeOp(amount, kOpPointe, Day(5, 6), 1));
    Open(set);
    VUVUserFiltresTable& t = filtres->GetFiltresTable();
    const short rent = Row(loyer), total = short(Rows() + 1);
    EXPECT_NEAR(Cell(rent, 6), -12.5, 1e-9);
    // Each of the three filters admits the rent: -37.50, not three times -13 or -12.
    EXPECT_NEAR(Cell(total, 6), -37.5, 1e-9);
    const auto text = [&](short row) {
        unsigned char s[256] = {0};
        if (row == total)
            t.GetStringTotal(6, 1, s, nullptr, nullptr, nullptr);
        else
            t.GetStringData(row, 6, 1, s, nullptr, nullptr, nullptr);
        return std::string(reinterpret_cast<const char*>(s + 1), s[0]);
    };
    short decimals = 0;
    bool thousands = false;
    t.GetNumContext(&decimals, &thousands);
    const auto shown = [&](double value) {
        Str255 s = {0};
        MacNumToStr(value, s, decimals, thousands);
        return std::string(reinterpret_cast<const char*>(s + 1), s[0]);
    };
    EXPECT_EQ(text(rent), shown(-13));
    EXPECT_EQ(text(total), shown(-38));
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

struct UserFiltresEditing : UserFiltres {
    EditingSelection editing;
    UserFiltresEditing() { gRecordHooks.selectionModule = &editing; }
    ~UserFiltresEditing() override {
        Close();
        gRecordHooks.selectionModule = &selection;
    }
};

TEST_F(UserFiltresEditing, FiltersAreMadeAndEditedInTheShownSet) {
    Open(set);
    const size_t before = group->GetFilters()->GetResourcesCount();
    // Cancelled at the name, then in the editor: nothing is made.
    ui.textAnswers = {std::nullopt, std::string("Charges")};
    editing.answers = {std::nullopt};
    filtres->DoCommand(kVUVFiltresNewFilterCommand);
    filtres->DoCommand(kVUVFiltresNewFilterCommand);
    EXPECT_EQ(size_t(group->GetFilters()->GetResourcesCount()), before);
    EXPECT_FALSE(Enabled(kVUVFiltresEditFilterCommand)) << "no filter selected";

    // Named, then given the rule "rent": the new filter heads the set and is selected.
    ui.textAnswers = {std::string("Charges")};
    editing.answers = {uint8_t(1)};
    ASSERT_TRUE(filtres->DoCommand(kVUVFiltresNewFilterCommand));
    ASSERT_EQ(Rows(), 4);
    const short made = filtres->GetRowsHeader().GetHeaderID(1);
    EXPECT_EQ(RowName(1), "Charges");
    EXPECT_EQ(filtres->GetSelectedFilter(), made);
    const double rentMarch = -100 + Dollars(-50);
    EXPECT_NEAR(Cell(1, 3), rentMarch, 1e-6);

    // Edited into "everything": its cells follow.
    editing.answers = {uint8_t(0)};
    ASSERT_TRUE(Enabled(kVUVFiltresEditFilterCommand));
    filtres->DoCommand(kVUVFiltresEditFilterCommand);
    EXPECT_NEAR(Cell(1, 3), rentMarch + 300, 1e-6);

    // Renamed.
    ui.textAnswers = {std::string("Tout")};
    filtres->DoCommand(kVUVFiltresRenameFilterCommand);
    EXPECT_EQ(RowName(Row(made)), "Tout");

    // Duplicated: the copy, under a name of its own, follows its original.
    SelectFilter(loyer);
    filtres->DoCommand(kVUVFiltresDuplicateFilterCommand);
    ASSERT_EQ(Rows(), 5);
    const short copy = filtres->GetRowsHeader().GetHeaderID(short(Row(loyer) + 1));
    EXPECT_NE(copy, loyer);
    EXPECT_EQ(Name(group->GetFilters(), copy), "[12]Loyer 1");
    EXPECT_EQ(filtres->GetSelectedFilter(), copy);
    EXPECT_NEAR(Cell(Row(copy), 3), Cell(Row(loyer), 3), 1e-6);
}

TEST_F(UserFiltres, FiltersMoveInsideTheirSetAndIntoOthers) {
    Open(set);
    ASSERT_EQ(Shown(), (std::vector<short>{all, loyer, depenses}));
    for (uint32_t command : {kVUVFiltresFilterUpCommand, kVUVFiltresFilterDownCommand, kVUVFiltresCopyFilterCommand,
                             kVUVFiltresMoveFilterCommand})
        EXPECT_FALSE(Enabled(command)) << command << " without a selected filter";

    // Up and down, the selection following; a beep at either end, nothing moved.
    SelectFilter(loyer);
    filtres->DoCommand(kVUVFiltresFilterUpCommand);
    EXPECT_EQ(Shown(), (std::vector<short>{loyer, all, depenses}));
    EXPECT_EQ(filtres->GetSelectedFilter(), loyer);
    const uint32_t beeps = PlatformBeepCount();
    filtres->DoCommand(kVUVFiltresFilterUpCommand);
    EXPECT_EQ(PlatformBeepCount(), beeps + 1);
    EXPECT_EQ(Shown(), (std::vector<short>{loyer, all, depenses}));
    SelectFilter(all);
    filtres->DoCommand(kVUVFiltresFilterDownCommand);
    EXPECT_EQ(Shown(), (std::vector<short>{loyer, depenses, all}));
    filtres->DoCommand(kVUVFiltresFilterDownCommand);
    EXPECT_EQ(PlatformBeepCount(), beeps + 2);
    EXPECT_EQ(Shown(), (std::vector<short>{loyer, depenses, all}));

    // Copied into the other set: a new filter with the same rule heads it; the
    // original stays. Cancelling the choice copies nothing.
    CPResourceSet* sets = group->GetFiltersSets();
    const short vide = sets->GetResourceID(Pascal("Vide").b);
    SelectFilter(depenses);
    ASSERT_TRUE(Enabled(kVUVFiltresCopyFilterCommand));
    ui.chooseAnswers = {std::nullopt, RowOf(sets, vide)};
    filtres->DoCommand(kVUVFiltresCopyFilterCommand);
    EXPECT_TRUE(InSet(vide).empty());
    filtres->DoCommand(kVUVFiltresCopyFilterCommand);
    ASSERT_EQ(InSet(vide).size(), 1u);
    const short copy = InSet(vide)[0];
    EXPECT_NE(copy, depenses);
    EXPECT_EQ(Shown(), (std::vector<short>{loyer, depenses, all}));
    VUVSelectionMask mask;
    dynamic_cast<CPResourceSet_T<VUVSelectionMask>*>(group->GetFilters())->GetResource(copy, &mask);
    EXPECT_EQ(mask.libl[0], 2) << "the expenses rule";

    // Moved: it leaves the shown set and heads the other one.
    SelectFilter(loyer);
    ui.chooseAnswers = {RowOf(sets, vide)};
    filtres->DoCommand(kVUVFiltresMoveFilterCommand);
    EXPECT_EQ(Shown(), (std::vector<short>{depenses, all}));
    EXPECT_EQ(InSet(vide), (std::vector<short>{loyer, copy}));
    EXPECT_EQ(filtres->GetSelectedFilter(), 0);
}

// A group over a real file: what the commands change is there once it is opened again.
struct UserFiltresFile : ::testing::Test {
    TempFolder folder;
    std::unique_ptr<PlatformHeadlessBackend> backend;
    PlatformScriptedInteraction ui;
    std::unique_ptr<VUV3UserPreferences> group;
    std::unique_ptr<CPWindow> window;
    RuleSelectionModule rules;
    short courant = 0, autre = 0, a = 0, b = 0, c = 0;

    UserFiltresFile() {
        PlatformEventPump::Shared().Reset();
        PlatformWindowServer::Shared().Reset();
        backend = std::make_unique<PlatformHeadlessBackend>();
        PlatformSetUI(&ui);
        gRecordHooks.selectionModule = &rules;
        CPWindowPos pos{Rect{40, 40, 640, 1040}};
        window = std::make_unique<CPWindow>(nullptr, kCPDocumentWindow, Pascal("Filtres").b, 0, &pos);
        Open(true);
    }
    ~UserFiltresFile() override {
        group.reset();
        window.reset();
        gRecordHooks.selectionModule = nullptr;
        PlatformSetUI(nullptr);
        backend.reset();
        PlatformWindowServer::Shared().Reset();
        PlatformEventPump::Shared().Reset();
    }
    void Open(bool create) {
        group.reset();
        group = std::make_unique<VUV3UserPreferences>(folder.Spec("Groupe"));
        group->IUserPreferences(create, create, false, false);
    }
    short Add(CPResourceSet* set, const char* name) {
        const short id = set->GetUniqueID();
        if (set == group->GetFilters()) {
            VUVSelectionMask mask;
            dynamic_cast<CPResourceSet_T<VUVSelectionMask>*>(set)->AddResource(id, Pascal(name).b, mask, nullptr);
        } else {
            const int32_t none = 0;
            set->AddResource(id, Pascal(name).b, &none, sizeof none, nullptr);
        }
        return id;
    }
    std::vector<short> InSet(short id) {
        std::vector<short> ids;
        CPResourceSet* sets = group->GetFiltersSets();
        for (short n = 1; n <= sets->GetSubResourcesCount(id); ++n) ids.push_back(sets->GetNthSubResource(id, n));
        return ids;
    }
};

TEST_F(UserFiltresFile, SetsFiltersAndTheirOrderAreKeptInTheGroupFile) {
    CPResourceSet* sets = group->GetFiltersSets();
    courant = Add(sets, "Courant");
    autre = Add(sets, "Autre");
    a = Add(group->GetFilters(), "A");
    b = Add(group->GetFilters(), "B");
    c = Add(group->GetFilters(), "C");
    for (short f : {a, b, c}) ASSERT_TRUE(sets->SetSupResourceID(f, courant));
    {
        VUVUserFiltres filtres(*group, true);
        filtres.IUserFiltres(window.get());
        VUVTableView view(filtres, filtres.GetTable(), *group->GetTablePrefs(), kVUVFiltresModuleID,
                          *dynamic_cast<VUVWindowPosSet*>(group->GetWindowPos()),
                          *dynamic_cast<VUVPageSetupSet*>(group->GetPageSetup()), filtres.GetTopLeft(),
                          filtres.GetColumnsHeader(), filtres.GetRowsHeader(), window.get(), nullptr, 2, 0, 0, 900,
                          500, 0);
        view.ITableView();
        filtres.SetTableView(&view);
        filtres.SelectFiltersSet(courant);
        // C goes up once; B moves into the other set; the set is renamed.
        view.GetSelection()->SelectRow(3, 0);
        filtres.DoCommand(kVUVFiltresFilterUpCommand);
        view.GetSelection()->SelectRow(3, 0);
        ASSERT_EQ(filtres.GetSelectedFilter(), b);
        ui.chooseAnswers = {std::vector<int16_t>{int16_t(sets->GetResourceIndex(autre) - 1)}};
        filtres.DoCommand(kVUVFiltresMoveFilterCommand);
        ui.textAnswers = {std::string("Courant 2026")};
        filtres.DoCommand(kVUVFiltresRenameSetCommand);
        filtres.SetTableView(nullptr);
        view.DetachFromParent();
    }
    Open(false);
    sets = group->GetFiltersSets();
    ASSERT_TRUE(sets->ResourceExists(courant));
    EXPECT_EQ(InSet(courant), (std::vector<short>{a, c}));
    EXPECT_EQ(InSet(autre), (std::vector<short>{b}));
    Str255 name = {0};
    sets->GetResourceName(courant, name);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(name + 1), name[0]), "Courant 2026");
    // The module shows the set it showed.
    VUVUserFiltres filtres(*group, true);
    filtres.IUserFiltres(window.get());
    EXPECT_EQ(filtres.GetSetID(), courant);
}

struct UserFiltresAutomatic : UserFiltres {
    short chantier = 0, bureau = 0, siege = 0;
    UserFiltresAutomatic() {
        // Criteria as the program stores them, lists included.
        gRecordHooks.selectionModule = &VUVGetOpSelectionModule();
        GroupRecord(group->GetAffectations(), 51, "Chantier", Affectation{});
        GroupRecord(group->GetAffectations(), 52, "Bureau", Affectation{});
        GroupRecord(group->GetAffectations(), 53, "Siege", Affectation{});
        chantier = 51, bureau = 52, siege = 53;
        // The accounts know them under their own ids, in another order.
        euros->GetAffectations()->AddResource(7, Pascal("Bureau").b, Affectation{}, nullptr);
        euros->GetAffectations()->AddResource(8, Pascal("Chantier").b, Affectation{}, nullptr);
        dollars->GetAffectations()->AddResource(3, Pascal("Chantier").b, Affectation{}, nullptr);
        dollars->GetAffectations()->AddResource(4, Pascal("Siege").b, Affectation{}, nullptr);
        // Rent on "Bureau" in euros, then on "Chantier" twice; in dollars a split line of
        // rent on "Siege" under an operation of another category, and rent on "Chantier".
        Operation op = MakeOp(-10, kOpEngage, Day(2, 2), 1);
        op.affectation = 7;
        Add(*euros, op);
        op.affectation = 8;
        Add(*euros, op);
        Add(*euros, op);
        op.affectation = 0;
        Add(*euros, op); // no allocation: nothing to add
        Operation split = MakeOp(-30, kOpEngage, Day(3, 2), 2);
        const int32_t splitId = Add(*dollars, split);
        SousOperation line = MakeLine(-30, 0, 1, 2);
        line.affectation = 4;
        AddLine(*dollars, splitId, line);
        op.affectation = 3;
        Add(*dollars, op);
        // Sales on "Siege": not rent.
        Operation ventes = MakeOp(20, kOpEngage, Day(4, 2), 2);
        ventes.affectation = 8;
        Add(*euros, ventes);
    }
    ~UserFiltresAutomatic() override {
        Close();
        gRecordHooks.selectionModule = &selection;
    }
};

TEST_F(UserFiltresAutomatic, ASetFromACategoryHasAFilterPerAllocationMetWithIt) {
    Open(set);
    EXPECT_EQ(VUVUserFiltres::FindAutomaticSetRecords(*group, 11, true),
              (std::vector<short>{bureau, chantier, siege}));
    EXPECT_EQ(VUVUserFiltres::FindAutomaticSetRecords(*group, chantier, false), (std::vector<short>{11, 12}));

    CPResourceSet* categories = group->GetCategories();
    ui.chooseAnswers = {RowOf(categories, 11)};
    ui.textAnswers = {std::string("Loyer")};
    ASSERT_TRUE(filtres->DoCommand(kVUVFiltresSetFromCategorieCommand));
    const short made = filtres->GetSetID();
    ASSERT_NE(made, set);
    EXPECT_EQ(Name(group->GetFiltersSets(), made), "Loyer");
    ASSERT_EQ(Rows(), 3);
    const char* names[] = {"Bureau", "Chantier", "Siege"};
    const short allocations[] = {bureau, chantier, siege};
    for (short r = 1; r <= 3; ++r) {
        const short id = filtres->GetRowsHeader().GetHeaderID(r);
        EXPECT_EQ(RowName(r), names[r - 1]);
        EXPECT_EQ(Name(group->GetFilters(), id), "[" + std::to_string(id) + "]" + names[r - 1]);
        VUVSelectionMask mask;
        dynamic_cast<CPResourceSet_T<VUVSelectionMask>*>(group->GetFilters())->GetResource(id, &mask);
        ASSERT_NE(mask.GetList(mask.cate), nullptr);
        ASSERT_NE(mask.GetList(mask.affe), nullptr);
        EXPECT_EQ(GetIdListCount(mask.GetList(mask.cate)), 1);
        EXPECT_EQ(GetIdListItem(mask.GetList(mask.cate), 1), 11);
        EXPECT_EQ(GetIdListCount(mask.GetList(mask.affe)), 1);
        EXPECT_EQ(GetIdListItem(mask.GetList(mask.affe), 1), allocations[r - 1]);
    }

    // An allocation no operation carries: said, and no set is made.
    const short sets = group->GetFiltersSets()->GetResourcesCount();
    GroupRecord(group->GetAffectations(), 54, "Vide", Affectation{});
    ui.chooseAnswers = {RowOf(group->GetAffectations(), 54)};
    ui.textAnswers = {std::string("Rien")};
    filtres->DoCommand(kVUVFiltresSetFromAffectationCommand);
    EXPECT_EQ(group->GetFiltersSets()->GetResourcesCount(), sets);
    EXPECT_EQ(Alerts(ui).back(),
              "Aucune opération de cette affectation n'a de catégorie : aucun ensemble n'a été créé.");
}

// A closed account is opened for the walk, and what its operations carry counts.
TEST_F(UserFiltresAutomatic, AClosedAccountIsOpenedForTheWalk) {
    std::unique_ptr<MemoryCompte> livret = GroupFixture::OpenCompte("Livret", 0);
    GroupRecord(group->GetAffectations(), 54, "Parking", Affectation{});
    livret->GetAffectations()->AddResource(5, Pascal("Parking").b, Affectation{}, nullptr);
    Operation op = MakeOp(-5, kOpEngage, Day(5, 2), 1);
    op.affectation = 5;
    Add(*livret, op);
    container.CompteBeingClosed(*livret);
    VUVUserCompteServices* open = nullptr;
    ASSERT_FALSE(group->GetNthCompte(3, &open, false));
    container.opener = [&](const FSSpec& file) -> VUVUserCompteServices* {
        return livret->IsTheSameCompte(file) ? livret.get() : nullptr;
    };
    container.opened.clear();
    EXPECT_EQ(VUVUserFiltres::FindAutomaticSetRecords(*group, 11, true),
              (std::vector<short>{bureau, chantier, siege, 54}));
    ASSERT_EQ(container.opened.size(), 1u);
    EXPECT_EQ(Text(container.opened[0].name), "Livret");
    ASSERT_TRUE(group->GetNthCompte(3, &open, false));
    EXPECT_EQ(open, livret.get());
    container.CompteBeingClosed(*livret);
}

// A closed account behind a password joins the walk only once its password is given:
// cancelled or refused twice, it is left out and the other accounts still count. The
// container opens it as opening an account file does, its password asked first.
TEST_F(UserFiltresAutomatic, AClosedAccountBehindAPasswordCountsOnlyOnceItIsGiven) {
    std::unique_ptr<MemoryCompte> livret = GroupFixture::OpenCompte("Livret", 0);
    GroupRecord(group->GetAffectations(), 54, "Parking", Affectation{});
    livret->GetAffectations()->AddResource(5, Pascal("Parking").b, Affectation{}, nullptr);
    Operation op = MakeOp(-5, kOpEngage, Day(5, 2), 1);
    op.affectation = 5;
    Add(*livret, op);
    livret->SetPassword(true, Pascal("Clef").b);
    container.CompteBeingClosed(*livret);
    container.opener = [&](const FSSpec& file) -> VUVUserCompteServices* {
        return livret->IsTheSameCompte(file) && livret->TestPassword() ? livret.get() : nullptr;
    };
    struct Case {
        const char* what;
        std::deque<std::optional<std::string>> answers;
        size_t asked;
        bool counted;
    };
    // The right one last: the group remembers a password once given.
    const Case cases[] = {{"cancelled", {std::nullopt}, 1, false},
                          {"refused twice", {std::string("Cle"), std::string("faux")}, 2, false},
                          {"given", {std::string("Clef")}, 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ui.passwordAnswers = c.answers;
        const size_t before = ui.Of(PlatformRequestKind::Password).size();
        std::vector<short> expected{bureau, chantier, siege};
        if (c.counted) expected.push_back(54);
        EXPECT_EQ(VUVUserFiltres::FindAutomaticSetRecords(*group, 11, true), expected);
        EXPECT_EQ(ui.Of(PlatformRequestKind::Password).size() - before, c.asked);
        VUVUserCompteServices* open = nullptr;
        EXPECT_EQ(group->GetNthCompte(3, &open, false) && open == livret.get(), c.counted);
    }
    container.CompteBeingClosed(*livret);
}

TEST_F(UserFiltres, TheOwnWindowsPopUpsChooseSetsAndActions) {
    ASSERT_TRUE(group->DoCommand(kVUVFiltresShowCommand));
    auto* shown = dynamic_cast<VUVUserFiltres*>(group->GetUserFiltres());
    ASSERT_NE(shown, nullptr);
    CPPopUpButton* sets = shown->GetFiltersSetPopUp();
    CPPullDownButton* actions = shown->GetActionsPopUp();
    ASSERT_NE(sets, nullptr);
    ASSERT_NE(actions, nullptr);
    // New, delete, rename, a line, no set, then "Courant" and "Vide".
    EXPECT_EQ(sets->GetNbOfItems(), 7);
    sets->SetValue(6);
    sets->DoMenuItemAction(6);
    EXPECT_EQ(shown->GetSetID(), set);
    EXPECT_EQ(shown->GetRowsHeader().GetNbOfDataHeaders(), 3);
    // The head items run their commands and leave the pop-up on the shown set.
    ui.textAnswers = {std::string("Neuf")};
    sets->SetValue(1);
    sets->DoMenuItemAction(1);
    const short made = shown->GetSetID();
    EXPECT_NE(made, set);
    EXPECT_EQ(sets->GetNbOfItems(), 8) << "the new set is listed";
    EXPECT_EQ(shown->GetMenuSet(), made);
    sets->SetValue(5);
    sets->DoMenuItemAction(5);
    EXPECT_EQ(shown->GetSetID(), 0);
    // The actions: the first makes a filter in the shown set.
    sets->SetValue(6);
    sets->DoMenuItemAction(6);
    ui.textAnswers = {std::string("Rien")};
    const size_t asked = ui.Of(PlatformRequestKind::AskText).size();
    actions->SetValue(1);
    actions->DoMenuItemAction(1);
    EXPECT_EQ(ui.Of(PlatformRequestKind::AskText).size(), asked + 1) << "the new filter's name was asked";
    // Named for screen readers.
    EXPECT_EQ(sets->GetPlatformPopUpButton()->AccessibleInfo().name, "Ensemble de filtres affiché");
    EXPECT_EQ(actions->GetPlatformPullDownButton()->AccessibleInfo().name, "Actions sur les filtres");
    EXPECT_TRUE(sets->GetPlatformPopUpButton()->AccessibleInfo().focusable);
    shown->GetWindow()->GetCocoaWindow()->PerformClose();
}

TEST_F(UserFiltres, TheOwnWindowWithItsPopUpsLooksRight) {
    ASSERT_TRUE(group->DoCommand(kVUVFiltresShowCommand));
    auto* shown = dynamic_cast<VUVUserFiltres*>(group->GetUserFiltres());
    ASSERT_NE(shown, nullptr);
    shown->SelectFiltersSet(set);
    shown->SetDisplayMode(2);
    PlatformWindow* w = shown->GetWindow()->GetCocoaWindow();
    ASSERT_NE(w, nullptr);
    w->Display();
    std::string message;
    EXPECT_TRUE(PlatformCheckGolden(w->Backing(),
                                    std::string(KAMBRIO_SOURCE_DIR) + "/tests/goldens/groupreports/filtres-fenetre.png",
                                    std::string(KAMBRIO_BINARY_DIR) + "/golden-output/groupreports/filtres-fenetre-",
                                    {}, message))
        << message;
    w->PerformClose();
}

} // namespace
