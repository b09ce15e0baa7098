// The budget table over the group's totals engine: its cells in each display mode,
// its totals, average and cumulation, the details its cells open, and every change of
// a budget amount (apply, clear, copy, paste) with its undo and redo, against the
// stored records and against a model of the cells.
#include "tests/groupreports/BudgetFixture.h"

#include "core/CPClipboard.h"
#include "groupreports/VUVBudgetActions.h"
#include "tests/support/MemoryResourceStorage.h"

#include <map>
#include <optional>
#include <random>
#include <set>

using namespace budget_test;

namespace {

struct BudgetTable : BudgetFixture {
    double converted = 0;

    BudgetTable() {
        converted = group->DeviseToMontant(usd, -10);
        Add(*euros, MakeOp(-100, kOpPrevu, Day(10, 3), 1));
        Add(*euros, MakeOp(-50, kOpEngage, Day(12, 3), 1));
        Add(*euros, MakeOp(200, kOpPointe, Day(2, 3), 2));
        Add(*euros, MakeOp(30, kOpEngage, Day(5, 4), 2));
        Add(*euros, MakeOp(-5, kOpEngage, Day(5, 4), 3)); // a category under no post
        Add(*dollars, MakeOp(-10, kOpEngage, Day(20, 3), 1));
        Add(*euros, MakeOp(-70, kOpPointe, Day(10, 3, 2025), 1));
        Add(*euros, MakeOp(-20, kOpPrevu, Day(10, 3, 2024), 1));
        Totaux().SetBudgetValue(logement, uint16_t(3), uint16_t(2026), 80.0);
        EXPECT_DOUBLE_EQ(Budget(logement, 3), 80);
        Open();
    }
    void SetClipboard(const std::string& text) { CPPutToScrap(CPFourCC("TEXT"), text.data(), uint32_t(text.size())); }
    size_t Alerts() { return ui.Of(PlatformRequestKind::Alert).size(); }
    bool CanUndo() {
        bool enabled = false, checked = false;
        budget->GetActionHandler().GetCommandState(kVUVUndoCommand, &enabled, &checked);
        return enabled;
    }
};

TEST_F(BudgetTable, CellsOfEachModeComeFromTheEngine) {
    const short l = Row(logement), c = Row(chiffre);
    const double loyer = -150 + converted;
    struct Case {
        short mode;
        short row, column, line;
        double expected;
    };
    const Case cases[] = {
        {1, l, 3, 1, loyer},       {1, l, 3, 2, 80},         {1, l, 3, 3, loyer - 80},   {1, l, 4, 2, 0},
        {2, l, 3, 1, loyer},       {2, c, 3, 1, 200},        {3, l, 3, 1, loyer},        {3, c, 3, 2, 200},
        {3, c, 3, 1, 0},           {4, l, 3, 1, -100},       {4, l, 3, 2, -50 + converted}, {4, l, 3, 3, 0},
        {4, c, 3, 3, 200},         {5, l, 3, 1, loyer},      {5, l, 3, 2, -70},          {5, l, 3, 3, 0},
        {6, l, 3, 3, -20},         {6, l, 13, 2, -70},
        // Total row, cumul row, total column.
        {2, 3, 3, 1, loyer + 200}, {2, 4, 4, 1, loyer + 200 + 30}, {2, 4, 2, 1, 0}, {2, l, 13, 1, loyer},
        {2, 3, 13, 1, loyer + 230}, {1, 3, 3, 2, 80},        {1, 4, 13, 1, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << "mode " << k.mode << " row " << k.row << " column " << k.column
                                          << " line " << k.line);
        budget->SetDisplayMode(k.mode);
        EXPECT_EQ(view->GetNbOfLines(), VUVUserBudget::LinesOfMode(k.mode));
        EXPECT_NEAR(Cell(k.row, k.column, k.line), k.expected, 1e-9);
    }
}

TEST_F(BudgetTable, TheAverageColumnDividesTheTotalByTheMonths) {
    budget->SetDisplayMode(2);
    EXPECT_EQ(view->GetNbOfColumns(), 13);
    budget->DoCommand(kVUVBudgetAverageCommand);
    EXPECT_EQ(view->GetNbOfColumns(), 14);
    EXPECT_NEAR(Cell(Row(logement), 14, 1), (-150 + converted) / 12, 1e-9);
    EXPECT_NEAR(Cell(3, 14, 1), (-150 + converted + 230) / 12, 1e-9);
    EXPECT_DOUBLE_EQ(Cell(4, 14, 1), 0); // the cumulation has no average
    // No month at all: no month column, and an average of 0.
    budget->DoCmdDefinePeriodLength(3);
    budget->GetPeriod().SetEndDate(budget->GetPeriod().GetBeginDate() - 86400);
    budget->GetTable().NbOfHeadersChanged(&budget->GetColumnsHeader());
    budget->GetTable().CellsChanged();
    EXPECT_EQ(budget->GetColumnsHeader().GetNbOfDataHeaders(), 0);
    EXPECT_DOUBLE_EQ(Cell(Row(logement), 2, 1), 0);
}

TEST_F(BudgetTable, AnOperationChangedIsRecomputed) {
    budget->SetDisplayMode(2);
    EXPECT_NEAR(Cell(Row(logement), 3, 1), -150 + converted, 1e-9);
    Add(*euros, MakeOp(-1, kOpEngage, Day(30, 3), 1));
    EXPECT_NEAR(Cell(Row(logement), 3, 1), -151 + converted, 1e-9);
    EXPECT_NEAR(Cell(3, 3, 1), -151 + converted + 200, 1e-9);
    EXPECT_NEAR(Cell(4, 12, 1), -151 + converted + 230, 1e-9);
    EXPECT_NEAR(Cell(Row(logement), 13, 1), -151 + converted, 1e-9);
    // Under no post: nothing moves.
    Add(*euros, MakeOp(-9, kOpEngage, Day(30, 3), 3));
    EXPECT_NEAR(Cell(3, 3, 1), -151 + converted + 200, 1e-9);
}

// A cell, a total and the cumulation list exactly the operations a walk of the
// accounts finds, and their sum is the cell's value.
TEST_F(BudgetTable, DetailsListWhatAWalkOfTheAccountsFinds) {
    budget->SetDisplayMode(2);
    struct Case {
        const char* name;
        short row, column;
        std::set<short> categories;
        int firstMonth, lastMonth;
    };
    const Case cases[] = {
        {"post and month", Row(logement), 3, {1}, 3, 3},
        {"post and period", Row(chiffre), 13, {2}, 1, 12},
        {"total row", 3, 3, {1, 2}, 3, 3},
        {"cumul row", 4, 4, {1, 2}, 1, 4},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        CPCellViewer* cell = budget->GetTable().OpenCell(k.row, k.column, 1, false);
        auto* filter = dynamic_cast<VUVDetailFilter*>(cell);
        ASSERT_NE(filter, nullptr);
        VUVDetail* detail = OpenGroup(filter);
        ASSERT_NE(detail, nullptr);
        std::multiset<std::pair<const VUVCompte*, int32_t>> listed, walked;
        double sum = 0;
        for (const Line& line : Lines(*detail))
            if (line.operation) {
                listed.insert({line.compte, line.operation});
                sum += line.amount;
            }
        for (MemoryCompte* compte : {euros.get(), dollars.get()}) {
            Operation op;
            int32_t id = 0;
            for (bool more = compte->GetFirstOperation(op, id); more; more = compte->GetNextOperation(op, id)) {
                PlatformDateTime fields;
                PlatformSecondsToDate(op.date, fields);
                if (fields.year == 2026 && op.mois >= k.firstMonth && op.mois <= k.lastMonth &&
                    k.categories.count(op.categorie))
                    walked.insert({compte, id});
            }
        }
        EXPECT_EQ(listed, walked);
        EXPECT_NEAR(sum, Cell(k.row, k.column, 1), 1e-6);
        for (PlatformWindow* w : std::vector<PlatformWindow*>(PlatformWindowServer::Shared().Windows()))
            if (w->Title() != "Budget") w->PerformClose();
    }
    // The cumulation's total column opens nothing.
    EXPECT_EQ(budget->GetTable().OpenCell(4, 13, 1, false), nullptr);
}

TEST_F(BudgetTable, EditingWritesTheStoredBudgetAndFormulas) {
    const short row = Row(logement);
    struct Case {
        const char* name;
        std::function<void()> act;
        std::function<void()> check;
    };
    const Case cases[] = {
        {"a number empties the formula of a cell that had one",
         [&] {
             SelectCells({{2, row}});
             Type("10+1");
             SelectCells({{2, row}, {3, row}});
             Type("1200");
         },
         [&] {
             EXPECT_DOUBLE_EQ(Budget(logement, 2), 1200);
             EXPECT_DOUBLE_EQ(Budget(logement, 3), 1200);
             EXPECT_EQ(Formula(logement, 2), "");
             EXPECT_FALSE(HasExtra(logement, 3));
         }},
        {"a formula is kept and shown again",
         [&] {
             SelectCells({{5, row}});
             Type("1000*1.05");
             SelectCells({{6, row}});
             SelectCells({{5, row}});
         },
         [&] {
             EXPECT_DOUBLE_EQ(Budget(logement, 5), 1050);
             EXPECT_EQ(Formula(logement, 5), "1000*1.05");
             EXPECT_EQ(FieldText(), "1000*1.05");
         }},
        {"a power alone is no formula", [&] { SelectCells({{6, row}}); Type("2^3"); },
         [&] {
             EXPECT_DOUBLE_EQ(Budget(logement, 6), 8);
             EXPECT_FALSE(HasExtra(logement, 6));
         }},
        {"a minus sign is", [&] { SelectCells({{7, row}}); Type("-50"); },
         [&] {
             EXPECT_DOUBLE_EQ(Budget(logement, 7), -50);
             EXPECT_EQ(Formula(logement, 7), "-50");
         }},
        {"the actual amount of the shown statuses",
         [&] {
             SelectCells({{3, row}, {4, row}});
             Type("REALISE()*2");
         },
         [&] {
             EXPECT_NEAR(Budget(logement, 3), 2 * (-150 + converted), 1e-9);
             EXPECT_DOUBLE_EQ(Budget(logement, 4), 0);
             budget->SetShowStatus(false, false, false);
             SelectCells({{3, row}});
             Type("REALISE()");
             EXPECT_DOUBLE_EQ(Budget(logement, 3), 0);
         }},
        {"undo puts back amounts and formulas, redo the new ones",
         [&] {
             SelectCells({{3, row}});
             Type("7*3");
             budget->DoCommand(kVUVUndoCommand);
         },
         [&] {
             EXPECT_DOUBLE_EQ(Budget(logement, 3), 80);
             EXPECT_EQ(Formula(logement, 3), "");
             budget->DoCommand(kVUVUndoCommand);
             EXPECT_DOUBLE_EQ(Budget(logement, 3), 21);
             EXPECT_EQ(Formula(logement, 3), "7*3");
         }},
        {"clearing a cell without extra writes 0 and no extra",
         [&] {
             SelectCells({{3, row}});
             budget->DoCommand(kVUVBudgetClearCommand);
         },
         [&] {
             EXPECT_DOUBLE_EQ(Budget(logement, 3), 0);
             EXPECT_FALSE(HasExtra(logement, 3));
             EXPECT_EQ(FieldText(), "");
         }},
        {"one number pasted into one cell, two fields beep",
         [&] {
             SelectCells({{8, row}});
             SetClipboard("12,5");
             budget->DoCommand(kVUVBudgetPasteCommand);
             SelectCells({{9, row}});
             SetClipboard("1\t2");
             budget->DoCommand(kVUVBudgetPasteCommand);
         },
         [&] {
             EXPECT_DOUBLE_EQ(Budget(logement, 8), 12.5);
             EXPECT_DOUBLE_EQ(Budget(logement, 9), 0);
         }},
        {"a copied row pasted into a row, its title skipped",
         [&] {
             SelectCells({{0, row}});
             SetClipboard("Logement\t1\tnon\t3.5\r\n");
             budget->DoCommand(kVUVBudgetPasteCommand);
         },
         [&] {
             EXPECT_DOUBLE_EQ(Budget(logement, 1), 1);
             EXPECT_DOUBLE_EQ(Budget(logement, 2), 0);
             EXPECT_DOUBLE_EQ(Budget(logement, 3), 3.5);
         }},
        {"copy right at the last month writes nothing and leaves nothing to undo",
         [&] {
             SelectCells({{12, row}});
             Type("5");
             budget->DoCommand(kVUVBudgetCopyRightCommand);
         },
         [&] {
             EXPECT_DOUBLE_EQ(Budget(logement, 12), 5);
             EXPECT_FALSE(CanUndo());
         }},
        {"copy right to the end fills the row with the first cell",
         [&] {
             SelectCells({{10, row}});
             Type("4*2");
             SelectCells({{10, row}, {11, row}});
             budget->DoCommand(kVUVBudgetCopyRightToEndCommand);
         },
         [&] {
             for (int m : {10, 11, 12}) {
                 EXPECT_DOUBLE_EQ(Budget(logement, m), 8) << m;
                 EXPECT_EQ(Formula(logement, m), "4*2") << m;
             }
             budget->DoCommand(kVUVUndoCommand);
             EXPECT_DOUBLE_EQ(Budget(logement, 11), 0);
             EXPECT_EQ(Formula(logement, 12), "");
             budget->DoCommand(kVUVUndoCommand);
             EXPECT_DOUBLE_EQ(Budget(logement, 12), 8);
         }},
        {"copy left to the first month writes a cell twice; redo ends with the last write",
         [&] {
             SelectCells({{2, row}});
             Type("1");
             SelectCells({{3, row}});
             Type("3");
             SelectCells({{2, row}, {3, row}});
             budget->DoCommand(kVUVBudgetCopyLeftToEndCommand);
         },
         [&] {
             EXPECT_DOUBLE_EQ(Budget(logement, 1), 3);
             EXPECT_DOUBLE_EQ(Budget(logement, 2), 3);
             budget->DoCommand(kVUVUndoCommand);
             EXPECT_DOUBLE_EQ(Budget(logement, 1), 0);
             EXPECT_DOUBLE_EQ(Budget(logement, 2), 1);
             budget->DoCommand(kVUVUndoCommand);
             EXPECT_DOUBLE_EQ(Budget(logement, 1), 3);
             EXPECT_DOUBLE_EQ(Budget(logement, 2), 3);
         }},
        {"a bad formula stops with the evaluation alert",
         [&] {
             SelectCells({{3, row}, {4, row}});
             Type("2+$");
         },
         [&] {
             EXPECT_EQ(Alerts(), 1u);
             EXPECT_DOUBLE_EQ(Budget(logement, 3), 80);
         }},
        {"a formula longer than a cell keeps is refused before any cell",
         [&] {
             SelectCells({{3, row}});
             Type("1+" + std::string(62, '1'));
         },
         [&] {
             EXPECT_EQ(Alerts(), 1u);
             EXPECT_DOUBLE_EQ(Budget(logement, 3), 80);
             EXPECT_FALSE(HasExtra(logement, 3));
         }},
        {"a formula over a post's twelve months writes the post once and its extras once, each way",
         [&] {
             SelectCells({{1, row}, {2, row}, {3, row}, {4, row}, {5, row}, {6, row}, {7, row}, {8, row}, {9, row},
                          {10, row}, {11, row}, {12, row}});
         },
         [&] {
             auto* store = dynamic_cast<MemoryResourceStorage*>(&group->GetResourceStorage());
             ASSERT_NE(store, nullptr);
             const int before = store->writes;
             Type("BUDGET()+10");
             // The post's amounts; its extras made, then written.
             EXPECT_EQ(store->writes - before, 3);
             for (int m = 1; m <= 12; ++m) {
                 EXPECT_DOUBLE_EQ(Budget(logement, m), m == 3 ? 90 : 10) << m;
                 EXPECT_EQ(Formula(logement, m), "BUDGET()+10") << m;
             }
             const int typed = store->writes;
             budget->DoCommand(kVUVUndoCommand);
             EXPECT_EQ(store->writes - typed, 2);
             EXPECT_DOUBLE_EQ(Budget(logement, 3), 80);
             EXPECT_EQ(Formula(logement, 12), "");
         }},
        {"the total row takes no budget",
         [&] {
             SelectCells({{3, 3}});
             Type("99");
         },
         [&] { EXPECT_DOUBLE_EQ(Budget(0, 3), 0); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // A fresh budget: March of Logement at 80, nothing else.
        Close();
        for (short poste : {logement, chiffre}) {
            for (int m = 1; m <= 12; ++m)
                Totaux().SetBudgetValue(poste, uint16_t(m), uint16_t(2026), poste == logement && m == 3 ? 80.0 : 0.0);
            if (group->GetPostesExtra()->ResourceExists(poste)) group->GetPostesExtra()->RemoveResource(poste);
        }
        ui.requests.clear();
        Open();
        budget->SetDisplayMode(1);
        k.act();
        k.check();
    }
}

// Random applies, copies, pastes, undos and redos against a model of the cells.
TEST_F(BudgetTable, RandomEditsFollowAModelOfTheCells) {
    using Key = std::pair<short, int>; // post row, month
    struct State {
        std::map<Key, double> amount;
        std::map<Key, std::string> formula;
        bool operator==(const State&) const = default;
    };
    const short rows[] = {Row(logement), Row(chiffre)};
    const short ids[] = {logement, chiffre};
    auto read = [&] {
        State s;
        for (int p = 0; p < 2; ++p)
            for (int m = 1; m <= 12; ++m) {
                s.amount[{rows[p], m}] = Budget(ids[p], m);
                const std::string f = Formula(ids[p], m);
                s.formula[{rows[p], m}] = f == "<none>" ? "" : f;
            }
        return s;
    };
    State model = read();
    std::optional<State> before, after;
    bool undone = false;
    std::mt19937 rng(20261215);
    auto pick = [&](int n) { return int(rng() % uint32_t(n)); };
    for (int step = 0; step < 300; ++step) {
        SCOPED_TRACE(step);
        std::vector<std::pair<short, short>> cells;
        const int count = 1 + pick(3);
        for (int i = 0; i < count; ++i) cells.push_back({short(1 + pick(13)), rows[pick(2)]});
        CPTableSelectionItems items;
        for (auto [c, r] : cells) items.AddItem(CPTableSelectionItem{c, r});
        view->GetSelection()->LoadSelection(items, CPTableSelectionItem{cells[0].first, cells[0].second});
        auto selected = [&](short c, short r) { return view->GetSelection()->CellIsSelected(c, r); };
        const State start = model;
        bool kept = false;
        switch (pick(5)) {
        case 0: { // a number or a formula
            const int n = pick(100);
            const bool formula = pick(2) != 0;
            const std::string text = formula ? std::to_string(n) + "*2" : std::to_string(n);
            field->SetText(Pascal(text).b, 255, false);
            budget->DoCommand(kVUVBudgetValidateCommand);
            for (auto& [key, value] : model.amount)
                if (selected(short(key.second), key.first)) {
                    value = formula ? 2 * n : n;
                    model.formula[key] = formula ? text : "";
                }
            kept = true;
            break;
        }
        case 1: { // a copy along the rows
            const bool left = pick(2) != 0, toTheEnd = pick(2) != 0;
            budget->DoCmdCopy(left, toTheEnd);
            for (short r : {short(1), short(2)})
                for (short c = 1; c <= 13; ++c) {
                    if (!selected(c, r)) continue;
                    const short step = left ? -1 : 1;
                    for (short t = short(c + step); t >= 1 && t <= 13; t = short(t + step)) {
                        if (c <= 12 && t <= 12) {
                            model.amount[{r, t}] = model.amount[{r, c}];
                            model.formula[{r, t}] = model.formula[{r, c}];
                            kept = true;
                        }
                        if (!toTheEnd) break;
                    }
                }
            break;
        }
        case 2: { // a number pasted into the first selected cell
            const auto [c, r] = cells[0];
            const int n = pick(1000);
            SetClipboard(std::to_string(n));
            budget->DoCommand(kVUVBudgetPasteCommand);
            if (c <= 12) {
                model.amount[{r, c}] = n;
                kept = true;
            }
            break;
        }
        case 3: // undo
            if (before && !undone) {
                budget->DoCommand(kVUVUndoCommand);
                model = *before;
                undone = true;
            }
            continue;
        default: // redo
            if (after && undone) {
                budget->DoCommand(kVUVUndoCommand);
                model = *after;
                undone = false;
            }
            continue;
        }
        // Only an action that wrote something can be undone; any other forgets the last.
        if (kept) {
            before = start;
            after = model;
        } else {
            before.reset();
            after.reset();
        }
        undone = false;
        ASSERT_EQ(read().amount, model.amount);
        ASSERT_EQ(read().formula, model.formula);
    }
    EXPECT_EQ(read().amount, model.amount);
}

} // namespace
