// The frame every group table shares, seen through the budget: the settings record
// kept by the registered instance only, the period commands, the currency and status
// switches, and the status mask and amount kind a detail takes from a sub-line.
#include "tests/groupreports/BudgetFixture.h"

#include "platform/System.h"
#include "platform/event/PlatformEvent.h"

#include <cstring>

using namespace budget_test;

namespace {

struct Frame : BudgetFixture {
    VUVUserBudgetPrefs Stored() {
        VUVUserBudgetPrefs prefs;
        group->GetPrefs(&prefs);
        return prefs;
    }
    std::pair<int, int> Begin() {
        uint16_t m = 0, y = 0;
        budget->GetPeriod().GetBeginMonthYear(m, y);
        return {m, y};
    }
    std::pair<int, int> End() {
        uint16_t m = 0, y = 0;
        budget->GetPeriod().GetEndMonthYear(m, y);
        return {m, y};
    }
};

TEST_F(Frame, OnlyTheRegisteredInstanceWritesItsSettingsBack) {
    const uint32_t usd = CPFourCC("USD ");
    for (bool registered : {false, true}) {
        SCOPED_TRACE(registered ? "registered" : "not registered");
        group->SetPrefs(VUVUserBudgetPrefs());
        const VUVUserBudgetPrefs before = Stored();
        Open(registered);
        EXPECT_EQ(group->GetUserBudget() == budget, registered);
        budget->DoCommand(kVUVNextPeriodCommand);
        budget->SetDeviseCode(usd);
        budget->DoCommand(kVUVShowPrevuCommand);
        budget->SetDisplayMode(4);
        Close();
        EXPECT_EQ(group->GetUserBudget(), nullptr);
        const VUVUserBudgetPrefs after = Stored();
        if (!registered) {
            EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);
            continue;
        }
        EXPECT_EQ(after.devise, usd);
        EXPECT_EQ(after.showPrevu, 0);
        EXPECT_EQ(after.showEngage, 1);
        EXPECT_EQ(after.displayMode, 4);
        EXPECT_EQ(after.period.begin, Day(1, 1, 2027));
        EXPECT_EQ(after.period.end, Day(31, 12, 2027));
        // Read back by the next instance.
        Open(false);
        EXPECT_EQ(Begin(), std::make_pair(1, 2027));
        EXPECT_FALSE(budget->ShowPrevu());
        EXPECT_EQ(budget->GetDisplayMode(), 4);
    }
}

TEST_F(Frame, PeriodCommandsMoveTheColumns) {
    struct Case {
        const char* name;
        uint32_t command;
        uint16_t modifiers;
        std::pair<int, int> begin, end;
    };
    const Case cases[] = {
        {"next", kVUVNextPeriodCommand, 0, {1, 2027}, {12, 2027}},
        {"previous", kVUVPreviousPeriodCommand, 0, {1, 2025}, {12, 2025}},
        {"next by a month", kVUVNextPeriodCommand, kPlatformOptionKey, {2, 2026}, {1, 2027}},
        {"previous by a month", kVUVPreviousPeriodCommand, kPlatformOptionKey, {12, 2025}, {11, 2026}},
        {"next one month longer", kVUVNextPeriodCommand, kPlatformShiftKey, {1, 2026}, {1, 2027}},
        {"previous one month shorter", kVUVPreviousPeriodCommand, kPlatformShiftKey, {1, 2026}, {11, 2026}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        group->SetPrefs(VUVUserBudgetPrefs());
        Open(false);
        PlatformSetModifierKeys(c.modifiers);
        EXPECT_TRUE(budget->DoCommand(c.command));
        PlatformSetModifierKeys(0);
        EXPECT_EQ(Begin(), c.begin);
        EXPECT_EQ(End(), c.end);
        EXPECT_EQ(view->GetNbOfColumns(), budget->GetPeriod().GetNbOfMonths() + 1);
    }
}

TEST_F(Frame, LengthCommandsAreCheckedOnTheCurrentLength) {
    Open(false);
    const std::pair<uint32_t, int> lengths[] = {{kVUVPeriod3Command, 3},
                                                {kVUVPeriod6Command, 6},
                                                {kVUVPeriod9Command, 9},
                                                {kVUVPeriod12Command, 12},
                                                {kVUVPeriod24Command, 24}};
    for (auto [command, months] : lengths) {
        SCOPED_TRACE(months);
        budget->DoCommand(command);
        EXPECT_EQ(budget->GetPeriod().GetNbOfMonths(), months);
        EXPECT_EQ(Begin(), std::make_pair(1, 2026));
        EXPECT_EQ(view->GetNbOfColumns(), months + 1);
        for (auto [other, n] : lengths) {
            bool enabled = false, checked = false;
            ASSERT_TRUE(budget->GetCommandState(other, &enabled, &checked));
            EXPECT_TRUE(enabled);
            EXPECT_EQ(checked, n == months);
        }
    }
    // Asked: the answer is the length; a cancel changes nothing.
    ui.numberAnswers = {std::string("4"), std::nullopt};
    budget->DoCommand(kVUVPeriodLengthCommand);
    EXPECT_EQ(budget->GetPeriod().GetNbOfMonths(), 4);
    budget->DoCommand(kVUVPeriodLengthCommand);
    EXPECT_EQ(budget->GetPeriod().GetNbOfMonths(), 4);
}

TEST_F(Frame, ABeginningThatIsNoDateChangesNothing) {
    Open(false);
    ui.textAnswers = {std::string("pas une date"), std::nullopt, std::string("01/03/2026")};
    budget->DoCommand(kVUVPeriodBeginCommand);
    EXPECT_EQ(Begin(), std::make_pair(1, 2026));
    budget->DoCommand(kVUVPeriodBeginCommand);
    EXPECT_EQ(Begin(), std::make_pair(1, 2026));
    budget->DoCommand(kVUVPeriodBeginCommand);
    EXPECT_EQ(Begin(), std::make_pair(3, 2026));
    EXPECT_EQ(End(), std::make_pair(2, 2027));
}

TEST_F(Frame, CurrencyAndStatusesRecomputeTheCells) {
    Add(*euros, MakeOp(-100, kOpPrevu, Day(10, 3), 1));
    Add(*euros, MakeOp(-40, kOpPointe, Day(11, 3), 1));
    Open(false);
    budget->SetDisplayMode(2);
    const short row = Row(logement);
    EXPECT_DOUBLE_EQ(Cell(row, 3, 1), -140);
    budget->DoCommand(kVUVShowPrevuCommand);
    EXPECT_FALSE(budget->ShowPrevu());
    EXPECT_DOUBLE_EQ(Cell(row, 3, 1), -40);
    budget->DoCommand(kVUVShowAllCommand);
    EXPECT_DOUBLE_EQ(Cell(row, 3, 1), -140);
    budget->SetDeviseCode(CPFourCC("USD "));
    EXPECT_DOUBLE_EQ(Cell(row, 3, 1), group->MontantToDevise(CPFourCC("USD "), -140));
    EXPECT_NE(Cell(row, 3, 1), -140);
}

TEST_F(Frame, DetailMaskAndAmountKindFollowTheModeAndSubLine) {
    Open(false);
    struct Case {
        short mode, line;
        bool prevu, engage, pointe;
        short mask;
        MontantType kind;
    };
    const Case cases[] = {
        {1, 1, true, true, true, 7, 2},   {1, 3, true, false, true, 5, 2},  {2, 1, false, false, false, 0, 2},
        {3, 1, true, true, true, 7, 0},   {3, 2, true, true, true, 7, 1},   {4, 1, true, true, true, 1, 2},
        {4, 2, true, true, true, 2, 2},   {4, 3, true, true, true, 4, 2},   {4, 1, false, true, true, 0, 2},
        {4, 0, true, false, true, 5, 2},  {5, 2, true, true, false, 3, 2},  {6, 3, false, true, true, 6, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "mode " << c.mode << " line " << c.line);
        budget->SetDisplayMode(c.mode);
        budget->SetShowStatus(c.prevu, c.engage, c.pointe);
        EXPECT_EQ(budget->DetailStatusMask(c.line, c.mode == 4), c.mask);
        EXPECT_EQ(VUVUserTableModule::DetailAmountKind(c.line, c.mode == 3), c.kind);
        // The filter a post's month cell opens carries them.
        std::unique_ptr<CPCellViewer> cell(budget->GetTable().OpenCell(Row(logement), 3, c.line, false));
        auto* filter = dynamic_cast<VUVDetailFilter*>(cell.get());
        ASSERT_NE(filter, nullptr);
        EXPECT_EQ(filter->GetStatusMask(), c.mask);
        EXPECT_EQ(filter->GetTypeFilter(), c.kind);
    }
}

TEST_F(Frame, OnlyTheFrontViewsSelectionIsTheModules) {
    Open(false);
    Add(*euros, MakeOp(-10, kOpEngage, Day(1, 3), 1));
    budget->SetTableView(view);
    group->GetUserTotaux()->SetBudgetValue(logement, uint16_t(3), uint16_t(2026), 75.0);
    // Another view of the same table selecting a cell leaves the edit field alone.
    VUVTableView other(*budget, budget->GetTable(), *group->GetTablePrefs(), 99,
                       *dynamic_cast<VUVWindowPosSet*>(group->GetWindowPos()),
                       *dynamic_cast<VUVPageSetupSet*>(group->GetPageSetup()), budget->GetTopLeft(),
                       budget->GetColumnsHeader(), budget->GetRowsHeader(), window.get(), nullptr, 3, 0, 300, 600, 200,
                       0);
    other.ITableView();
    other.AddListener(budget, true);
    other.GetSelection()->SelectCell(3, Row(logement), 0);
    EXPECT_EQ(FieldText(), "");
    view->GetSelection()->SelectCell(3, Row(logement), 0);
    EXPECT_NE(FieldText(), "");
    other.DetachFromParent();
}

} // namespace
