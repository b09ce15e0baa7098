// Grouping selected operations into one whose splits reproduce them, an advance split
// off an operation, and an operation cut into instalments: the account after each,
// the same account again after an undo (numbers and split order included) and after a
// redo, what is refused before anything changes, and the two dialogs' pictures.
#include "account/VUVCompte.h"
#include "core/CPNumbers.h"
#include "core/CPString.h"
#include "platform/Clock.h"
#include "platform/System.h"
#include "records/Mode.h"
#include "register/VUVCompteListGrouper.h"
#include "register/VUVCompteListView.h"
#include "tests/register/EntryDialogTestSupport.h"
#include "tests/register/RegisterTestSupport.h"
#include "tests/support/MemoryUserPreferences.h"
#include "tests/support/TestStrings.h"
#include "ui/CPDialogPopUpItem.h"
#include "ui/CPDialogTextItem.h"
#include "ui/CPResourceSetDialogItems.h"

#include <map>
#include <sstream>

namespace {

uint32_t Day(int d, int m, int y) {
    return CPGetDate(uint16_t(d), uint16_t(m), uint16_t(y));
}

// A packed record's field, copied so that a check can bind to it.
template <class T> T V(T value) {
    return value;
}

ListDataItem OpLine(OpRefnum number) {
    ListDataItem item;
    item.type = kVUVListOperationItem;
    item.data.op.op = number;
    return item;
}

struct Split {
    std::string label;
    double montant;
    double tva = 0;
};

class Grouper : public EntryDialogTest {
protected:
    void SetUp() override {
        EntryDialogTest::SetUp();
        PlatformSetTestClock(Day(14, 3, 2026) + 9 * 3600);
        PlatformSetScreenBounds(PlatformRect{0, 0, 900, 1440});
    }
    void TearDown() override {
        PlatformSetTestClock(std::nullopt);
        EntryDialogTest::TearDown();
    }

    VUVCompteList& List() {
        if (!list) {
            list = new TestCompteList(compte); // the account deletes it
            list->ICompteList(nullptr);
        }
        return *list;
    }
    void Select(const std::vector<OpRefnum>& numbers) {
        CPArray_T<ListDataItem> items;
        for (OpRefnum n : numbers)
            items.AddItem(OpLine(n));
        List().GetListView()->SetUserSelection(items);
    }
    OpRefnum Add(const std::string& label, double montant, CPDate date, CPMonth mois = 3,
                 const std::vector<Split>& splits = {}, OpStatus status = kOpEngage, short mode = 0) {
        Operation op;
        op.date = date;
        op.mois = mois;
        CPSetFieldText(op.libelle, sizeof op.libelle, Pascal(label));
        op.montant = montant;
        op.status = status;
        op.mode = mode;
        op.categorie = 7;
        int32_t id = 0;
        compte.AddOperation(op, &id, false);
        for (const Split& s : splits) {
            compte.GetOperation(id, &op);
            SousOperation sousOp(op);
            CPSetFieldText(sousOp.libelle, sizeof sousOp.libelle, Pascal(s.label));
            sousOp.montant = s.montant;
            sousOp.montantTva = s.tva;
            sousOp.categorie = 9;
            int32_t sousOpId = 0;
            compte.AddSousOperation(id, sousOp, &sousOpId);
        }
        compte.GetOperation(id, &op);
        return op.header.dataID;
    }
    Operation Get(OpRefnum number) {
        Operation op;
        int32_t id = 0;
        EXPECT_TRUE(compte.FindOperation(number, &op, &id)) << number;
        return op;
    }
    // Every live operation by number, with what the actions change, then its splits
    // in the account's order. (An operation put back by an undo comes back under its
    // number, at the end of the account's walk.)
    std::string Snapshot() {
        std::map<DataID, std::string> lines;
        Operation op;
        int32_t id = 0;
        for (bool more = compte.GetFirstOperation(op, id); more; more = compte.GetNextOperation(op, id)) {
            std::ostringstream out;
            out << op.header.dataID << ':' << Text(op.libelle) << '|' << op.montant << '|' << op.montantTva
                << '|' << op.date << '|' << int(op.mois) << '|' << int(op.status) << '|' << op.mode << '|'
                << op.categorie << '|' << op.sousOpsNbr << '\n';
            SousOperation s;
            int32_t sid = 0;
            for (bool m = compte.GetFirstSousOperation(op, &s, &sid); m;
                 m = compte.GetNextSousOperation(op, &s, &sid))
                out << "  " << s.header.dataID << ':' << Text(s.libelle) << '|' << s.montant << '|'
                    << s.montantTva << '|' << s.categorie << '|' << int(s.mois) << '\n';
            lines[V(op.header.dataID)] = out.str();
        }
        std::string text;
        for (const auto& [number, line] : lines)
            text += line;
        return text;
    }
    std::vector<std::pair<std::string, double>> Splits(OpRefnum number) {
        std::vector<std::pair<std::string, double>> splits;
        const Operation op = Get(number);
        SousOperation s;
        int32_t sid = 0;
        for (bool m = compte.GetFirstSousOperation(op, &s, &sid); m;
             m = compte.GetNextSousOperation(op, &s, &sid))
            splits.emplace_back(Text(s.libelle), s.montant);
        return splits;
    }
    std::vector<Operation> Operations() {
        std::vector<Operation> ops;
        Operation op;
        int32_t id = 0;
        for (bool more = compte.GetFirstOperation(op, id); more; more = compte.GetNextOperation(op, id))
            ops.push_back(op);
        return ops;
    }
    // Undo gives back the account as it was, redo as the action left it.
    void ExpectUndoRedo(const std::string& before) {
        const std::string after = Snapshot();
        ASSERT_NE(after, before);
        ASSERT_TRUE(List().GetActionHandler().UndoLastAction());
        EXPECT_EQ(Snapshot(), before);
        ASSERT_TRUE(List().GetActionHandler().RedoLastAction());
        EXPECT_EQ(Snapshot(), after);
    }
    size_t Alerts(short list, short index) {
        size_t n = 0;
        for (const auto& r : ui.Of(PlatformRequestKind::Alert))
            n += r.message.listId == list && r.message.index == index;
        return n;
    }

    MemoryUserPreferences group;
    TestCompteList* list = nullptr;
};

// ---- grouping

TEST_F(Grouper, OperationsWithoutSplitsBecomeOneOperationWithASplitEach) {
    const OpRefnum jan = Add("Essence", -40, Day(10, 1, 2026), 1);
    const OpRefnum feb = Add("Peage", -12.5, Day(10, 2, 2026), 2);
    const OpRefnum apr = Add("Parking", -7.5, Day(10, 4, 2026), 4);
    const OpRefnum other = Add("Salaire", 2000, Day(1, 3, 2026));
    Operation op;
    int32_t febId = 0;
    ASSERT_TRUE(compte.FindOperation(feb, &op, &febId));
    CPText note{CPString("ticket 42")};
    VUVSmallNoteInfos infos;
    compte.SetNote(kVUVOperationNote, febId, 0, note, infos);
    Select({jan, feb, apr});
    const std::string before = Snapshot();

    PressReturn(); // the proposed label and today's date
    List().DoCommand(3003);
    EXPECT_TRUE(input.empty()) << "the dialog was not shown";

    const std::vector<Operation> ops = Operations();
    ASSERT_EQ(ops.size(), 2u);
    EXPECT_EQ(V(ops[0].header.dataID), other);
    const Operation& g = ops[1];
    EXPECT_EQ(Text(g.libelle), "Regroupement");
    EXPECT_DOUBLE_EQ(V(g.montant), -60);
    EXPECT_EQ(V(g.date), Day(14, 3, 2026));
    EXPECT_EQ(V(g.mois), 2) << "(1 + 2 + 4) / 3 months";
    EXPECT_EQ(V(g.status), kOpEngage);
    EXPECT_EQ(V(g.datePointe), V(g.date));
    const std::vector<std::pair<std::string, double>> splits = {
        {"Essence", -40}, {"Peage", -12.5}, {"Parking", -7.5}};
    EXPECT_EQ(Splits(g.header.dataID), splits);
    // The note goes along with its operation's split.
    std::vector<std::string> notes;
    SousOperation s;
    int32_t sid = 0, gid = 0;
    Operation found;
    ASSERT_TRUE(compte.FindOperation(g.header.dataID, &found, &gid));
    for (bool m = compte.GetFirstSousOperation(g, &s, &sid); m;
         m = compte.GetNextSousOperation(g, &s, &sid)) {
        CPText text;
        unsigned char chars[256] = {0};
        if (compte.GetNote(kVUVSousOperationNote, gid, sid, text, infos)) text.GetAsString(chars);
        notes.push_back(Text(chars));
    }
    EXPECT_EQ(notes, (std::vector<std::string>{"", "ticket 42", ""}));
    // The group's line is the one selected.
    ASSERT_EQ(List().GetListView()->GetSelectedLines().size(), 1u);
    ListDataItem item;
    List().GetListItem(List().GetListView()->GetSelectedLines().front(), &item);
    EXPECT_EQ(V(item.data.op.op), V(g.header.dataID));

    ExpectUndoRedo(before);
}

TEST_F(Grouper, TheOnlyOperationWithSplitsReceivesTheOthers) {
    const OpRefnum courses = Add("Courses", -50, Day(2, 3, 2026), 3, {{"Pain", -20}, {"Lait", -30}});
    const OpRefnum journal = Add("Journal", -10, Day(5, 3, 2026));
    Select({journal, courses});
    const std::string before = Snapshot();

    // The label and date proposed are the operation's own.
    PressReturn();
    List().DoCommand(3003);
    EXPECT_TRUE(input.empty());
    const std::vector<Operation> ops = Operations();
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(V(ops[0].header.dataID), courses) << "kept, not replaced";
    EXPECT_EQ(Text(ops[0].libelle), "Courses");
    EXPECT_EQ(V(ops[0].date), Day(2, 3, 2026));
    EXPECT_DOUBLE_EQ(V(ops[0].montant), -60);
    const std::vector<std::pair<std::string, double>> splits = {
        {"Pain", -20}, {"Lait", -30}, {"Journal", -10}};
    EXPECT_EQ(Splits(courses), splits);
    ExpectUndoRedo(before);
}

TEST_F(Grouper, SplitsOfSeveralOperationsAreNamedAfterThemAndWhatTheyLeaveIsASplit) {
    const OpRefnum p = Add("Facture", 100, Day(2, 3, 2026), 3, {{"Conseil", 30, 5}, {"Frais", 30, 5}});
    const OpRefnum q = Add("Avoir", 50, Day(3, 3, 2026), 3, {{"Remise", 50}});
    Select({p, q});
    const std::string before = Snapshot();

    PressReturn(); // the label and date of the last with splits

    List().DoCommand(3003);
    const std::vector<Operation> ops = Operations();
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_NE(V(ops[0].header.dataID), p);
    EXPECT_NE(V(ops[0].header.dataID), q);
    EXPECT_DOUBLE_EQ(V(ops[0].montant), 150);
    const std::vector<std::pair<std::string, double>> splits = {
        {"Facture", 40}, {"Facture : Conseil", 30}, {"Facture : Frais", 30}, {"Avoir : Remise", 50}};
    EXPECT_EQ(Splits(ops[0].header.dataID), splits);
    ExpectUndoRedo(before);
}

TEST_F(Grouper, ReconciledAndUnreconciledOperationsAreNotGrouped) {
    const OpRefnum a = Add("Loyer", -850, Day(1, 3, 2026), 3, {}, kOpPointe);
    const OpRefnum b = Add("Charges", -50, Day(1, 3, 2026));
    Select({a, b});
    const std::string before = Snapshot();
    PressEscape();
    List().DoCommand(3003);
    EXPECT_FALSE(input.empty()) << "refused before the dialog";
    input.clear();
    EXPECT_EQ(Alerts(353, 49), 1u);
    EXPECT_EQ(Snapshot(), before);
    EXPECT_FALSE(List().GetActionHandler().UndoLastAction());

    // Cancelled in the dialog: nothing either.
    const OpRefnum c = Add("Eau", -30, Day(2, 3, 2026));
    Select({b, c});
    const std::string still = Snapshot();
    PressEscape();
    List().DoCommand(3003);
    EXPECT_TRUE(input.empty());
    EXPECT_EQ(Snapshot(), still);
    EXPECT_FALSE(List().GetActionHandler().UndoLastAction());
}

TEST_F(Grouper, TheCommandsFollowTheSelection) {
    const OpRefnum a = Add("A", -1, Day(1, 3, 2026), 3, {{"x", -1}});
    const OpRefnum b = Add("B", -2, Day(1, 3, 2026));
    ListDataItem split;
    split.type = kVUVListSousOperationItem;
    split.data.sousOp.op = a;
    split.data.sousOp.sousOp = 1;
    const struct {
        const char* trace;
        std::vector<ListDataItem> lines;
        bool grouper, oneOperation;
    } cases[] = {
        {"nothing", {}, false, false},
        {"one operation", {OpLine(b)}, false, true},
        {"one split", {split}, false, false},
        {"two operations", {OpLine(a), OpLine(b)}, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.trace);
        CPArray_T<ListDataItem> items;
        for (const ListDataItem& i : c.lines)
            items.AddItem(i);
        if (c.lines.size() == 1 && c.lines[0].type == kVUVListSousOperationItem) {
            uint32_t line = 0;
            ASSERT_TRUE(List().FindOperation(a, &line));
            List().ExtendOperation(line, true);
        }
        List().GetListView()->SetUserSelection(items);
        for (auto [command, expected] :
             {std::pair{3003u, c.grouper}, {3014u, c.oneOperation}, {3022u, c.oneOperation}}) {
            bool enabled = false, checked = true;
            ASSERT_TRUE(List().GetCommandState(command, &enabled, &checked));
            EXPECT_EQ(enabled, expected) << command;
            EXPECT_FALSE(checked);
        }
    }
}

TEST_F(Grouper, TheGroupingDialogGivesItsLabelDateAndMode) {
    const short carte = AddRecord<Mode>(*compte.GetModes(), "Carte", [](Mode&) {});
    VUVCompteListGrouperDialog dialog(compte, 3, -60, Pascal("Regroupement"), Day(14, 3, 2026), carte);
    ASSERT_NE(dialog.GetDialog(), nullptr);
    unsigned char title[256];
    dialog.GetTitle(title);
    EXPECT_EQ(Text(title), "Regroupement");
    EXPECT_EQ(ItemText(dialog, kGrouperModeText), "Carte");
    ExpectGolden(dialog, "regroupement");
    dialog.Label().SetText(Pascal("Vacances"));
    unsigned char label[256];
    CPDate date = 0;
    short mode = 0;
    ASSERT_TRUE(dialog.Store(label, &date, &mode));
    EXPECT_EQ(Text(label), "Vacances");
    EXPECT_EQ(date, Day(14, 3, 2026));
    EXPECT_EQ(mode, carte);
    dialog.Label().SetText(Pascal(""));
    EXPECT_FALSE(dialog.Store(label, &date, &mode)) << "a group needs a label";
}

// ---- advance

TEST_F(Grouper, AnAdvanceKeepsItsAmountAndANewOperationTheRest) {
    const OpRefnum loyer = Add("Loyer", -100, Day(2, 3, 2026));
    Select({loyer});
    const std::string before = Snapshot();
    ui.textAnswers = {"30"};
    List().DoCommand(3014);
    ASSERT_EQ(ui.Of(PlatformRequestKind::AskText).size(), 1u);
    EXPECT_EQ(ui.Of(PlatformRequestKind::AskText)[0].message.index, 16);
    const std::vector<Operation> ops = Operations();
    ASSERT_EQ(ops.size(), 2u);
    EXPECT_EQ(V(ops[0].header.dataID), loyer);
    EXPECT_EQ(Text(ops[0].libelle), "Loyer (acompte)");
    EXPECT_DOUBLE_EQ(V(ops[0].montant), -30);
    EXPECT_EQ(Text(ops[1].libelle), "Loyer (solde)");
    EXPECT_DOUBLE_EQ(V(ops[1].montant), -70);
    EXPECT_EQ(V(ops[1].date), V(ops[0].date));
    ExpectUndoRedo(before);
}

TEST_F(Grouper, AnAdvanceIsRefusedOnAnOperationOrAnAmountThatCannotBeSplit) {
    const OpRefnum open = Add("Loyer", -100, Day(2, 3, 2026));
    const OpRefnum reconciled = Add("Eau", -30, Day(2, 3, 2026), 3, {}, kOpPointe);
    const struct {
        const char* trace;
        OpRefnum op;
        std::optional<std::string> answer;
        short list, index; // the alert, 0 for none
    } cases[] = {
        {"reconciled", reconciled, "10", 438, 17},
        {"not a number", open, "dix", 258, 11},
        {"zero", open, "0", 258, 11},
        {"the whole amount", open, "100", 438, 36},
        {"more than the amount", open, "150", 438, 36},
        {"cancelled", open, std::nullopt, 0, 0},
    };
    const std::string before = Snapshot();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.trace);
        ui.requests.clear();
        ui.textAnswers = {c.answer};
        Select({c.op});
        List().DoCommand(3014);
        const auto alerts = ui.Of(PlatformRequestKind::Alert);
        ASSERT_EQ(alerts.size(), c.list ? 1u : 0u);
        if (c.list) {
            EXPECT_EQ(alerts[0].message.listId, c.list);
            EXPECT_EQ(alerts[0].message.index, c.index);
        }
        EXPECT_EQ(Snapshot(), before);
        ui.textAnswers.clear();
    }
    EXPECT_FALSE(List().GetActionHandler().UndoLastAction());
}

// ---- instalments

TEST_F(Grouper, InstalmentsShareTheAmountAtRegularDatesAndTheLastTakesTheRounding) {
    const OpRefnum op = Add("Assurance", 100, Day(2, 3, 2026), 3, {}, kOpPrevu);
    Select({op});
    const std::string before = Snapshot();

    // Today (14/03/2026) as the first date, every month; 3 instalments typed over the 12.
    for (int i = 0; i < 3; ++i)
        input.push_back(Key(0, U'\t', 48));
    Type("3");
    PressReturn();
    List().DoCommand(3022);
    EXPECT_TRUE(input.empty());

    const std::vector<Operation> ops = Operations();
    ASSERT_EQ(ops.size(), 3u);
    const struct {
        const char* label;
        double montant;
        CPDate date;
    } expected[] = {
        {"Assurance (1/3)", 33.33, Day(2, 3, 2026)},
        {"Assurance (2/3)", 33.33, Day(14, 3, 2026)},
        {"Assurance (3/3)", 33.34, Day(14, 4, 2026)},
    };
    EXPECT_EQ(V(ops[0].header.dataID), op);
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Text(ops[i].libelle), expected[i].label);
        EXPECT_NEAR(V(ops[i].montant), expected[i].montant, 1e-9);
        EXPECT_EQ(V(ops[i].date), expected[i].date);
    }
    ExpectUndoRedo(before);
}

TEST_F(Grouper, InstalmentsOfAnExpenseByTheQuarterCarryIntoTheNextYear) {
    const OpRefnum op = Add("Impots", -1000, Day(2, 3, 2026));
    Select({op});
    VUVCompteListEchelonnementAction action(List());
    EXPECT_EQ(action.GetChoices().first, CPGetDate()) << "today, every month, 12 times";
    EXPECT_EQ(action.GetChoices().count, 1);
    EXPECT_EQ(action.GetChoices().unit, 5);
    EXPECT_EQ(action.GetChoices().number, 12);

    // 30/11/2026, every quarter, 3 instalments.
    Type("30/11/26");
    input.push_back(Key(0, U'\t', 48));
    input.push_back(Key(0, U'\t', 48)); // the unit's pop-up
    input.push_back(Key(0, 0x1F, 125)); // down: quarters
    input.push_back(Key(0, U'\t', 48));
    Type("3");
    PressReturn();
    ASSERT_TRUE(action.DoAction());
    EXPECT_TRUE(input.empty());
    EXPECT_EQ(action.GetChoices().unit, 6);
    const std::vector<Operation> ops = Operations();
    ASSERT_EQ(ops.size(), 3u);
    EXPECT_DOUBLE_EQ(V(ops[0].montant), -333.33);
    EXPECT_EQ(V(ops[0].date), Day(2, 3, 2026));
    EXPECT_DOUBLE_EQ(V(ops[1].montant), -333.33);
    EXPECT_EQ(V(ops[1].date), Day(30, 11, 2026));
    EXPECT_DOUBLE_EQ(V(ops[2].montant), -333.34);
    EXPECT_EQ(V(ops[2].date), Day(28, 2, 2027)) << "the day clamped to the month's end";
}

TEST_F(Grouper, InstalmentsAreRefusedOnAnOperationThatCannotBeSplit) {
    const OpRefnum fictive = Add("Cheque annule", -10, Day(2, 3, 2026));
    Operation op = Get(fictive);
    op.fictive = true;
    int32_t id = 0;
    compte.FindOperation(fictive, &op, &id);
    op.fictive = true;
    compte.ModifyOperation(id, op);
    Select({fictive});
    const std::string before = Snapshot();
    PressEscape();
    List().DoCommand(3022);
    EXPECT_FALSE(input.empty()) << "refused before the dialog";
    input.clear();
    EXPECT_EQ(Alerts(438, 17), 1u);
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(Grouper, InstalmentsTooManyForTheAmountAreRefused) {
    // Each would round to nothing; the last would be of the other sign; the last nothing.
    const struct {
        double montant;
        const char* number;
    } cases[] = {{100, "32000"}, {0.11, "7"}, {-0.10, "6"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.montant);
        const OpRefnum op = Add("Petit", c.montant, Day(2, 3, 2026));
        Select({op});
        const std::string before = Snapshot();
        ui.requests.clear();
        for (int i = 0; i < 3; ++i)
            input.push_back(Key(0, U'\t', 48));
        Type(c.number);
        PressReturn();
        List().DoCommand(3022);
        EXPECT_TRUE(input.empty());
        EXPECT_EQ(Alerts(438, 37), 1u);
        EXPECT_EQ(Snapshot(), before);
    }
    EXPECT_FALSE(List().GetActionHandler().UndoLastAction());
}

TEST_F(Grouper, TheInstalmentDialogNeedsADatePeriodAndTwoInstalments) {
    VUVEchelonnementChoices choices;
    choices.first = Day(14, 3, 2026);
    choices.number = 1;
    VUVCompteEchelonnementDialog dialog(choices);
    ASSERT_NE(dialog.GetDialog(), nullptr);
    EXPECT_FALSE(dialog.GetButtonState(1)) << "1 instalment";
    const struct {
        const char *date, *count, *number;
        bool ok;
    } cases[] = {
        {"14/03/26", "1", "12", true}, {"14/03/26", "1", "2", true},  {"14/03/26", "0", "12", false},
        {"", "1", "12", false},        {"14/03/26", "1", "1", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.date) + " " + c.count + " " + c.number);
        dialog.Date().SetText(Pascal(c.date));
        dialog.Count().SetText(Pascal(c.count));
        dialog.Number().SetText(Pascal(c.number));
        dialog.UpdateStates();
        EXPECT_EQ(dialog.GetButtonState(1), c.ok);
        VUVEchelonnementChoices out;
        EXPECT_EQ(dialog.Store(out), c.ok);
    }
    dialog.Number().SetText(Pascal("12"));
    dialog.Unit().SetValue(5);
    VUVEchelonnementChoices out;
    ASSERT_TRUE(dialog.Store(out));
    EXPECT_EQ(out.unit, 7) << "years";
    EXPECT_EQ(out.number, 12);
    ExpectGolden(dialog, "echeancier");
}

} // namespace
