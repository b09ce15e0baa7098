// Values applied to the selected lines: what the lines share, fields written into
// operations and splits and undone back to the same account, the amount type and the
// VAT recomputed, the dialog's starting state, what it refuses, and a cancelled
// dialog; the dialog's picture.
#include "account/VUVCompte.h"
#include "cocoa/CocoaListViewController.h"
#include "core/CPString.h"
#include "platform/Clock.h"
#include "platform/System.h"
#include "records/Categorie.h"
#include "records/Mode.h"
#include "register/VUVCompteListApply.h"
#include "register/VUVCompteListView.h"
#include "tests/register/EntryDialogTestSupport.h"
#include "tests/register/RegisterTestSupport.h"
#include "tests/support/MemoryUserPreferences.h"
#include "tests/support/TestStrings.h"
#include "ui/CPDialogPopUpItem.h"
#include "ui/CPDialogTextItem.h"

#include <sstream>

namespace {

uint32_t Day(int d, int m, int y) {
    return CPGetDate(uint16_t(d), uint16_t(m), uint16_t(y)) + 12 * 3600;
}

template <size_t N> void Set(unsigned char (&field)[N], const std::string& macRoman) {
    CPSetFieldText(field, N, Pascal(macRoman));
}

class Apply : public EntryDialogTest {
protected:
    void SetUp() override {
        EntryDialogTest::SetUp();
        PlatformSetTestClock(Day(14, 3, 2026));
        PlatformSetScreenBounds(PlatformRect{0, 0, 900, 1440});
        courses = AddRecord<Categorie>(*compte.GetCategories(), "Courses", [](Categorie&) {});
        loisirs = AddRecord<Categorie>(*compte.GetCategories(), "Loisirs", [](Categorie&) {});
        carte = AddRecord<Mode>(*compte.GetModes(), "Carte", [](Mode&) {});
        cheque = AddRecord<Mode>(*compte.GetModes(), "Ch\xE8que", [](Mode&) {});
    }
    void TearDown() override {
        PlatformSetTestClock(std::nullopt);
        EntryDialogTest::TearDown();
    }

    VUVCompteList& List() {
        if (!list) {
            list = new TestCompteList(compte); // the account deletes it
            list->ICompteList(nullptr);
            list->ShowGroups(false);
        }
        return *list;
    }
    // Lines of the register, from 1.
    void Select(std::initializer_list<uint32_t> lines) {
        auto* c = List().GetListView()->GetListController();
        c->selectAllLines(false);
        for (uint32_t line : lines) c->selectLine(int(line - 1), true);
    }
    CPArray_T<ListDataItem> Lines(std::initializer_list<uint32_t> lines) {
        CPArray_T<ListDataItem> items;
        for (uint32_t line : lines) {
            ListDataItem item;
            List().GetListItem(line, &item);
            items.AddItem(item);
        }
        return items;
    }
    OpRefnum Add(const std::string& label, double montant, std::vector<double> splits = {}, CPResID mode = 0,
                 CPResID categorie = 0, const std::string& releve = "") {
        Operation op;
        op.date = Day(2, 3, 2026);
        op.mois = 3;
        Set(op.libelle, label);
        op.montant = montant;
        op.mode = mode;
        op.categorie = categorie;
        Set(op.releve, releve);
        int32_t id = 0;
        compte.AddOperation(op, &id, false);
        int n = 0;
        for (double part : splits) {
            SousOperation line;
            Set(line.libelle, label + " " + std::to_string(++n));
            line.montant = part;
            line.mois = 3;
            int32_t lineId = 0;
            compte.AddSousOperation(id, line, &lineId);
        }
        compte.GetOperation(id, &op);
        return op.header.dataID;
    }
    Operation Get(OpRefnum number) {
        Operation op;
        int32_t id = 0;
        EXPECT_TRUE(compte.FindOperation(number, &op, &id));
        return op;
    }
    // Every field the apply action may change, operation by operation, split by split.
    std::string Snapshot() {
        std::ostringstream out;
        Operation op;
        int32_t id = 0;
        for (bool more = compte.GetFirstOperation(op, id); more; more = compte.GetNextOperation(op, id)) {
            out << op.header.dataID << ':' << Text(op.libelle) << '|' << op.montant << '|' << op.montantTva << '|'
                << int(op.status) << '|' << op.mode << '|' << op.categorie << '|' << op.mois << '|' << op.tva
                << '|' << op.date << '|' << Text(op.releve) << '|' << op.montantSousOp << '\n';
            SousOperation s;
            int32_t sId = 0;
            for (bool l = compte.GetFirstSousOperation(op, &s, &sId); l; l = compte.GetNextSousOperation(op, &s, &sId))
                out << "  " << s.header.dataID << ':' << Text(s.libelle) << '|' << s.montant << '|' << s.montantTva
                    << '|' << s.categorie << '|' << s.mois << '|' << s.tva << '\n';
        }
        return out.str();
    }

    MemoryUserPreferences group;
    TestCompteList* list = nullptr;
    short courses = 0, loisirs = 0, carte = 0, cheque = 0;
};

TEST_F(Apply, ACategoryAStatusAndALabelGoToThreeOperationsAndUndo) {
    const OpRefnum a = Add("Carrefour", -40, {}, carte, loisirs);
    const OpRefnum b = Add("Auchan", -25.5, {}, cheque);
    const OpRefnum c = Add("Remboursement", 12, {}, carte, loisirs);
    const OpRefnum other = Add("Loyer", -850, {}, cheque, loisirs);
    ASSERT_EQ(Words(List().GetLines()), "O1 O3 O5 O7");
    Select({1, 2, 3});
    const std::string before = Snapshot();

    ApplyRecord record;
    record.hasCategorie = 1;
    record.categorie = courses;
    record.hasStatus = 1;
    record.status = kOpPointe;
    record.hasLibelle = 1;
    CPStrCopy(Pascal("Supermarch\x8E"), record.libelle);
    List().DoApplyRecordAction(record);

    for (OpRefnum n : {a, b, c}) {
        SCOPED_TRACE(n);
        const Operation op = Get(n);
        EXPECT_EQ(op.categorie, courses);
        EXPECT_EQ(op.status, kOpPointe);
        EXPECT_EQ(Text(op.libelle), "Supermarch\x8E");
    }
    // Fields not ticked stay as they were.
    EXPECT_EQ(Get(a).mode, carte);
    EXPECT_EQ(Get(b).mode, cheque);
    EXPECT_DOUBLE_EQ(Get(c).montant, 12);
    EXPECT_EQ(Get(other).categorie, loisirs);
    EXPECT_EQ(Text(Get(other).libelle), "Loyer");
    const std::string after = Snapshot();

    ASSERT_TRUE(List().GetActionHandler().UndoLastAction());
    EXPECT_EQ(Snapshot(), before);
    CPArray_T<ListDataItem> selected;
    List().GetListView()->GetUserSelection(selected);
    EXPECT_EQ(Words(selected), "O1 O3 O5") << "the lines are selected again";
    ASSERT_TRUE(List().GetActionHandler().RedoLastAction());
    EXPECT_EQ(Snapshot(), after);
}

TEST_F(Apply, TheSharedValuesOfTheLinesSetTheFlags) {
    Add("Carrefour", -40, {}, carte, courses, "12");
    Add("carrefour", -15, {}, cheque, courses, "13");
    Add("CARREFOUR", 20, {}, cheque, courses, "13");
    struct Case {
        const char* name;
        std::initializer_list<uint32_t> lines;
        bool libelle, mode, categorie, releve, debCred;
    } cases[] = {
        {"one line: every flag", {1}, true, true, true, true, true},
        {"same category, other modes, statements 12 and 13", {1, 2}, true, false, true, false, true},
        {"labels equal but for case; an income among expenses", {2, 3}, true, true, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ApplyRecord r;
        ASSERT_TRUE(List().GetApplyRecord(Lines(c.lines), r));
        EXPECT_EQ(bool(r.hasLibelle), c.libelle);
        EXPECT_EQ(bool(r.hasMode), c.mode);
        EXPECT_EQ(bool(r.hasCategorie), c.categorie);
        EXPECT_EQ(CPResID(r.categorie), courses);
        EXPECT_EQ(bool(r.hasReleve), c.releve);
        EXPECT_EQ(bool(r.hasDebCred), c.debCred);
        EXPECT_FALSE(r.hasVirement) << "no transfer on these operations";
    }
    ApplyRecord none;
    EXPECT_FALSE(List().GetApplyRecord(CPArray_T<ListDataItem>(), none));
}

TEST_F(Apply, SplitLinesTakeTheirOwnFieldsAndLeaveTheOperationsOnes) {
    const OpRefnum split = Add("Hypermarch\x8E", -100, {-60, -40});
    const OpRefnum plain = Add("Boulangerie", -8);
    ASSERT_EQ(Words(List().GetLines()), "O1 O3");
    Select({1});
    List().DoCommand(3009); // its split lines opened
    ASSERT_EQ(Words(List().GetLines()), "O1+ S1.1 S1.2 O3");

    // A split first: the operation-only flags start off.
    ApplyRecord shared;
    ASSERT_TRUE(List().GetApplyRecord(Lines({2, 4}), shared));
    EXPECT_FALSE(shared.hasStatus);
    EXPECT_FALSE(shared.hasDate);
    EXPECT_FALSE(shared.hasReleve);
    EXPECT_TRUE(shared.hasMois);
    EXPECT_TRUE(shared.hasDebCred);

    Select({2, 4});
    const std::string before = Snapshot();
    ApplyRecord record;
    record.hasCategorie = 1;
    record.categorie = courses;
    record.hasStatus = 1;
    record.status = kOpPointe;
    record.hasMois = 1;
    record.mois = 4;
    List().DoApplyRecordAction(record);

    SousOperation first;
    int32_t id = 0;
    const Operation op = Get(split);
    ASSERT_TRUE(compte.GetFirstSousOperation(op, &first, &id));
    EXPECT_EQ(CPResID(first.categorie), courses);
    EXPECT_EQ(CPMonth(first.mois), 4);
    SousOperation second;
    ASSERT_TRUE(compte.GetNextSousOperation(op, &second, &id));
    EXPECT_EQ(CPResID(second.categorie), 0) << "a split not selected";
    EXPECT_EQ(OpStatus(op.status), kOpEngage) << "a split has no status: its operation keeps its own";
    EXPECT_EQ(CPResID(op.categorie), 0);
    EXPECT_EQ(OpStatus(Get(plain).status), kOpPointe);
    EXPECT_EQ(CPResID(Get(plain).categorie), courses);

    ASSERT_TRUE(List().GetActionHandler().UndoLastAction());
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(Apply, TheAmountTypeTurnsTheSignsAndTheVATIsRecomputedOnRequest) {
    const OpRefnum income = Add("Vente", 50);
    const OpRefnum expense = Add("Achat", -30);
    for (OpRefnum n : {income, expense}) {
        Operation op;
        int32_t id = 0;
        ASSERT_TRUE(compte.FindOperation(n, &op, &id));
        op.montantTva = op.montant > 0 ? 8.33 : -5;
        compte.ModifyOperation(id, op);
    }
    Select({1, 2});
    ApplyRecord side;
    side.hasDebCred = 1;
    side.debCred = kMontantDebit;
    List().DoApplyRecordAction(side);
    EXPECT_DOUBLE_EQ(Get(income).montant, -50);
    EXPECT_DOUBLE_EQ(Get(income).montantTva, -8.33);
    EXPECT_DOUBLE_EQ(Get(expense).montant, -30) << "an expense stays one";

    // Rate 0 with the recomputation accepted: no VAT left on any line.
    ApplyRecord rate;
    rate.hasTva = 1;
    rate.tva = 0;
    ui.yesNoAnswers = {true};
    List().DoApplyRecordAction(rate);
    ASSERT_EQ(ui.Of(PlatformRequestKind::YesNo).size(), 1u);
    EXPECT_EQ(ui.Of(PlatformRequestKind::YesNo)[0].message.index, 43);
    EXPECT_DOUBLE_EQ(Get(income).montantTva, 0);
    EXPECT_DOUBLE_EQ(Get(expense).montantTva, 0);
}

TEST_F(Apply, TheDialogStartsUntickedWithTheSharedValues) {
    Add("Carrefour", -40, {}, carte, courses);
    Add("Carrefour", -15, {}, cheque, courses);
    ApplyRecord record;
    ASSERT_TRUE(List().GetApplyRecord(Lines({1, 2}), record));
    VUVCompteListApplyDialog dialog(compte, record);
    ASSERT_NE(dialog.GetDialog(), nullptr);
    for (short box : {kApplyLibelleBox, kApplyDateBox, kApplyCategorieBox, kApplyModeBox, kApplyStatusBox})
        EXPECT_FALSE(dialog.IsTicked(box)) << box;
    EXPECT_EQ(ItemText(dialog, kApplyLibelle), "Carrefour");
    EXPECT_EQ(dialog.Combo(kApplyCategorie).GetValue(), courses);
    EXPECT_TRUE(dialog.Combo(kApplyMode).IsUndefined()) << "the modes differ";
    ExpectGolden(dialog, "appliquer");

    // A pop-up left on its value keeps its box unticked; a changed one ticks it.
    dialog.ItemActed(kApplyCategorie + 1);
    EXPECT_FALSE(dialog.IsTicked(kApplyCategorieBox));
    dialog.Combo(kApplyCategorie).SetValue(loisirs);
    dialog.ItemActed(kApplyCategorie + 1);
    EXPECT_TRUE(dialog.IsTicked(kApplyCategorieBox));
    // A typed label ticks its box.
    dialog.TextItem(kApplyLibelle).SetText(EntryPString("Courses de la semaine"));
    dialog.ItemActed(kApplyLibelle);
    EXPECT_TRUE(dialog.IsTicked(kApplyLibelleBox));
    // A ticked pop-up that was undefined takes a value.
    dialog.Tick(kApplyModeBox, true);
    dialog.Update();
    EXPECT_FALSE(dialog.Combo(kApplyMode).IsUndefined());

    ASSERT_TRUE(dialog.Store());
    EXPECT_TRUE(record.hasCategorie);
    EXPECT_EQ(CPResID(record.categorie), loisirs);
    EXPECT_TRUE(record.hasLibelle);
    EXPECT_EQ(EntryText(record.libelle), "Courses de la semaine");
    EXPECT_TRUE(record.hasMode);
    EXPECT_NE(CPResID(record.mode), 0);
    EXPECT_FALSE(record.hasStatus);
    EXPECT_FALSE(record.hasDate);
}

TEST_F(Apply, TheDialogRefusesValuesTheRecordsCannotHold) {
    Add("Carrefour", -40);
    Add("Auchan", -15);
    struct Case {
        const char* name;
        short box, item;
        std::string text;
    } cases[] = {
        {"a label longer than an operation holds", kApplyLibelleBox, kApplyLibelle, std::string(100, 'x')},
        {"a statement number of six characters", kApplyReleveBox, kApplyReleve, "123456"},
        {"a ticked date left empty", kApplyDateBox, kApplyDate, ""},
        {"a date past what the files hold", kApplyDateBox, kApplyDate, "01/01/2040"},
        {"a reconciliation date that is no date", kApplyDatePointeBox, kApplyDatePointe, "31/02/2026"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ApplyRecord record;
        ASSERT_TRUE(List().GetApplyRecord(Lines({1, 2}), record));
        const ApplyRecord kept = record;
        VUVCompteListApplyDialog dialog(compte, record);
        ASSERT_NE(dialog.GetDialog(), nullptr);
        dialog.TextItem(c.item).SetText(EntryPString(c.text));
        dialog.Tick(c.box, true);
        ui.requests.clear();
        EXPECT_FALSE(dialog.Store());
        EXPECT_EQ(ui.Of(PlatformRequestKind::Warning).size(), 1u) << "the reason is shown";
        EXPECT_EQ(std::memcmp(&record, &kept, sizeof record), 0) << "nothing taken";
    }
    // Through the edit command: a date past what the files hold typed in the date
    // field (its box, then the date, after the label); the dialog stays after the alert, Escape leaves it.
    Select({1, 2});
    const std::string before = Snapshot();
    ui.requests.clear();
    input.push_back(Key(0, U'\t', 48)); // to the date's box
    input.push_back(Key(0, U'\t', 48)); // to the date
    Type("01/01/2040");
    PressReturn();
    PressEscape();
    List().DoCommand(3000);
    EXPECT_TRUE(input.empty()) << "the dialog took Escape after the alert";
    EXPECT_EQ(ui.Of(PlatformRequestKind::Warning).size(), 1u);
    EXPECT_EQ(Snapshot(), before);

    // At the limits, the values go through.
    ApplyRecord record;
    ASSERT_TRUE(List().GetApplyRecord(Lines({1, 2}), record));
    VUVCompteListApplyDialog dialog(compte, record);
    dialog.TextItem(kApplyLibelle).SetText(EntryPString(std::string(99, 'x')));
    dialog.TextItem(kApplyReleve).SetText(EntryPString("12345"));
    dialog.TextItem(kApplyDate).SetText(EntryPString("31/12/2039"));
    dialog.Tick(kApplyLibelleBox, true);
    dialog.Tick(kApplyReleveBox, true);
    dialog.Tick(kApplyDateBox, true);
    ASSERT_TRUE(dialog.Store());
    EXPECT_EQ(record.libelle[0], 99);
    EXPECT_EQ(Text(record.releve), "12345");
    EXPECT_EQ(CPDate(record.date), CPGetDate(31, 12, 2039));
}

TEST_F(Apply, EditWithSeveralLinesOpensTheDialogAndCancelChangesNothing) {
    Add("Carrefour", -40, {}, carte, courses);
    Add("Auchan", -15, {}, cheque, courses);
    Select({1, 2});
    const std::string before = Snapshot();
    PressEscape();
    List().DoCommand(3000);
    EXPECT_TRUE(input.empty()) << "the dialog took the key";
    EXPECT_EQ(Snapshot(), before);
    EXPECT_FALSE(List().GetActionHandler().UndoLastAction()) << "nothing to undo";

    // OK with nothing ticked changes nothing either.
    PressReturn();
    List().DoCommand(3000);
    EXPECT_TRUE(input.empty());
    EXPECT_EQ(Snapshot(), before);

    // A label typed over the shared one ticks its box: OK applies it to both.
    Type("Courses");
    PressReturn();
    List().DoCommand(3000);
    EXPECT_TRUE(input.empty());
    Operation op;
    int32_t id = 0;
    for (bool more = compte.GetFirstOperation(op, id); more; more = compte.GetNextOperation(op, id))
        EXPECT_EQ(Text(op.libelle), "Courses");
    ASSERT_TRUE(List().GetActionHandler().UndoLastAction());
    EXPECT_EQ(Snapshot(), before);
}

} // namespace
