// The register's actions: the lines they work on reselected after an undo, the
// split-off of an operation into a part and a rest, and every editing action done,
// undone and redone with the account compared line for line (numbers and split order
// kept). Deleted splits come back in their order.
#include "account/VUVCompteActions.h"
#include "core/CPString.h"
#include "cocoa/CocoaListViewController.h"
#include "core/CPNumbers.h"
#include "platform/Clock.h"
#include "platform/MacRoman.h"
#include "platform/System.h"
#include "platform/UserInteraction.h"
#include "records/Mode.h"
#include "records/Titre.h"
#include "register/VUVCompteListAction.h"
#include "register/VUVCompteListEditActions.h"
#include "register/VUVCompteListView.h"
#include "tests/register/RegisterTestSupport.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/MemoryCompte.h"
#include "tests/support/MemoryUserPreferences.h"
#include "tests/support/TestStrings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

uint32_t Day(int d, int m, int y) { return CPGetDate(uint16_t(d), uint16_t(m), uint16_t(y)) + 12 * 3600; }

std::string Utf8(const unsigned char* p) {
    return CPPascalToUTF8(p);
}

template <size_t N> void SetLabel(unsigned char (&field)[N], const std::string& utf8) {
    std::string macRoman;
    PlatformUTF8ToMacRoman(utf8, macRoman);
    field[0] = uint8_t(std::min(macRoman.size(), N - 1));
    std::memcpy(field + 1, macRoman.data(), field[0]);
}

// An action that only splits an operation off, as the advance and settlement do.
class SplitOffAction : public VUVCompteListAction {
public:
    SplitOffAction(VUVCompteList& list, std::function<bool(SplitOffAction&)> work)
        : VUVCompteListAction(409, 47, 409, 46, list), mWork(std::move(work)) {}
    bool DoAction() override { return mWork(*this); }

private:
    std::function<bool(SplitOffAction&)> mWork;
};

class RegisterActions : public HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        PlatformSetTestClock(Day(14, 3, 2026));
        PlatformSetScreenBounds(PlatformRect{0, 0, 900, 1440});
        scoped = std::make_unique<PlatformScopedUI>(ui);
        group = std::make_unique<MemoryUserPreferences>();
        compte = new MemoryCompte("Courant");
        compte->Open();
    }
    void TearDown() override {
        delete compte; // its register with it
        group.reset();
        scoped.reset();
        PlatformSetTestClock(std::nullopt);
        HeadlessFixture::TearDown();
    }

    int32_t Add(const std::string& label, double amount, std::vector<double> splits = {},
                OpStatus status = kOpEngage, uint32_t date = Day(10, 3, 2026)) {
        Operation op;
        op.date = date;
        op.mois = CPMonth(CPGetMonth(date));
        SetLabel(op.libelle, label);
        op.montant = amount;
        op.status = status;
        int32_t id = 0;
        compte->AddOperation(op, &id, false);
        int n = 0;
        for (double part : splits) {
            SousOperation line;
            SetLabel(line.libelle, label + " " + std::to_string(++n));
            line.montant = part;
            line.mois = op.mois;
            int32_t lineId = 0;
            compte->AddSousOperation(id, line, &lineId);
        }
        return id;
    }
    OpRefnum Number(int32_t id) {
        Operation op;
        compte->GetOperation(id, &op);
        return op.header.dataID;
    }
    TestCompteList* Open() {
        list = new TestCompteList(*compte);
        list->ICompteList(nullptr);
        list->ShowGroups(false);
        return list;
    }
    VUVCompteListView& View() { return *list->GetListView(); }
    void Select(std::initializer_list<uint32_t> lines) {
        View().GetListController()->selectAllLines(false);
        for (uint32_t line : lines) View().GetListController()->selectLine(int(line - 1), true);
    }
    std::string SelectedWords() {
        CPArray_T<ListDataItem> items;
        View().GetUserSelection(items);
        return Words(items);
    }
    // The account's live operations by number (an operation put back is stored
    // again at the end): each with its label, amounts and status, then its splits
    // with their numbers, in the account's order or by number (a split put back
    // alone is stored again after its operation's others).
    std::string Account(bool splitsByNumber = false) {
        std::map<OpRefnum, std::string> lines;
        Operation op;
        int32_t id = 0;
        for (bool more = compte->GetFirstOperation(op, id); more; more = compte->GetNextOperation(op, id)) {
            std::ostringstream out;
            out << op.header.dataID << ' ' << Utf8(op.libelle) << ' ' << op.montant << '/' << op.montantTva << " s"
                << int(op.status) << " n" << op.sousOpsNbr << '=' << op.montantSousOp;
            std::map<uint32_t, std::string> splits;
            SousOperation line;
            int32_t lineId = 0;
            uint32_t n = 0;
            for (bool l = compte->GetFirstSousOperation(op, &line, &lineId); l;
                 l = compte->GetNextSousOperation(op, &line, &lineId)) {
                std::ostringstream split;
                split << " [" << line.header.dataID << ' ' << Utf8(line.libelle) << ' ' << line.montant << ']';
                splits[splitsByNumber ? uint32_t(line.header.dataID) : ++n] = split.str();
            }
            for (const auto& [key, split] : splits) out << split;
            lines[OpRefnum(op.header.dataID)] = out.str();
        }
        std::string text;
        for (const auto& [number, line] : lines) text += line + '\n';
        return text;
    }
    std::vector<double> SplitAmounts(int32_t id) {
        Operation op;
        compte->GetOperation(id, &op);
        std::vector<double> amounts;
        SousOperation line;
        int32_t lineId = 0;
        for (bool l = compte->GetFirstSousOperation(op, &line, &lineId); l;
             l = compte->GetNextSousOperation(op, &line, &lineId))
            amounts.push_back(line.montant);
        return amounts;
    }
    Operation Op(int32_t id) {
        Operation op;
        compte->GetOperation(id, &op);
        return op;
    }
    CPActionHandler& Handler() { return list->GetActionHandler(); }
    void Key(char32_t c) { input.push_back(HeadlessFixture::Key(0, c, 0)); }
    // Mac Roman text typed into the front dialog.
    void Type(const std::string& macRoman) {
        for (char c : macRoman) Key(char32_t(uint8_t(c)));
    }

    PlatformScriptedInteraction ui;
    std::unique_ptr<PlatformScopedUI> scoped;
    std::unique_ptr<MemoryUserPreferences> group;
    MemoryCompte* compte = nullptr;
    TestCompteList* list = nullptr;
};

// ---------------------------------------------------------------- the base

TEST_F(RegisterActions, UndoOfADeleteRestoresTheOperationsAndReselectsTheLinesAboveAndBelow) {
    Add("Salaire", 2500, {}, kOpEngage, Day(1, 3, 2026));
    const int32_t loyer = Add("Loyer", -850, {-600, -200, -50}, kOpEngage, Day(5, 3, 2026));
    Add("Boulangerie", -4.2, {}, kOpEngage, Day(6, 3, 2026));
    Add("March\xC3\xA9", -35.5, {}, kOpEngage, Day(8, 3, 2026));
    Open();
    ASSERT_EQ(Words(list->GetLines()), "O1 O3 O5 O7");
    const std::string before = Account();
    // Two lines apart: the lower one moves up once the upper one is gone.
    Select({2, 4});
    ui.yesNoAnswers = {true};
    ASSERT_TRUE(list->DoUserDelete());
    EXPECT_EQ(Words(list->GetLines()), "O1 O5");
    EXPECT_EQ(ui.Of(PlatformRequestKind::YesNo).size(), 1u);

    ASSERT_TRUE(Handler().UndoLastAction());
    EXPECT_EQ(Account(), before) << "numbers, amounts and the splits in their order";
    // Put back, the operation shows its splits.
    EXPECT_EQ(Words(list->GetLines()), "O1 O3+ S3.1 S3.2 S3.3 O5 O7");
    EXPECT_EQ(SelectedWords(), "O3+ O7");
    Operation back;
    int32_t backId = 0;
    ASSERT_TRUE(compte->FindOperation(Number(loyer), &back, &backId));
    EXPECT_EQ(SplitAmounts(backId), (std::vector<double>{-600, -200, -50}));
}

TEST_F(RegisterActions, UndoPutsDeletedSplitsBackInTheirOrder) {
    const int32_t id = Add("Courses", -100, {-10, -20, -30, -40});
    const int32_t other = Add("Essence", -60, {-25, -35});
    const std::string before = Account();
    {
        // The whole operation with its splits, as the register deletes it.
        VUVCompteAction action(*compte, 0, 0, 0, 0);
        SousOperation line;
        int32_t lineId = 0;
        std::vector<int32_t> lines;
        for (bool l = compte->GetFirstSousOperation(Op(id), &line, &lineId); l;
             l = compte->GetNextSousOperation(Op(id), &line, &lineId))
            lines.push_back(lineId);
        for (int32_t l : lines) action.DeleteSousOperation(id, l, true);
        action.DeleteOperation(id);
        // Two lone splits of another operation.
        lines.clear();
        for (bool l = compte->GetFirstSousOperation(Op(other), &line, &lineId); l;
             l = compte->GetNextSousOperation(Op(other), &line, &lineId))
            lines.push_back(lineId);
        for (int32_t l : lines) action.DeleteSousOperation(other, l, false);
        const std::string after = Account();
        ASSERT_TRUE(action.UndoAction());
        EXPECT_EQ(Account(), before);
        ASSERT_TRUE(action.RedoAction());
        EXPECT_EQ(Account(), after);
        ASSERT_TRUE(action.UndoAction());
        EXPECT_EQ(Account(), before);
    }
}

struct SplitOffCase {
    const char* name;
    double montant;
    std::vector<double> splits;
    std::string label;
    double part;
    const char* given; // label given, or null
    short partNo, parts;
    double keptAmount, restAmount;
    std::vector<double> keptSplits, restSplits;
    std::string keptLabel, restLabel;
};

TEST_F(RegisterActions, SplitOffTable) {
    const std::string long99(99, 'x');
    const std::vector<SplitOffCase> cases = {
        {"an expense takes the part's sign", -100, {}, "Loyer", 30, nullptr, 0, 0, -30, -70, {}, {},
         "Loyer (acompte)", "Loyer (solde)"},
        {"the split passing the part is divided", 100, {40, 60}, "Vente", 50, nullptr, 0, 0, 50, 50, {40, 10}, {50},
         "Vente (acompte)", "Vente (solde)"},
        {"splits up to the part exactly stay; the next keeps 0", 120, {40, 60, 20}, "Vente", 100, nullptr, 0, 0,
         100, 20, {40, 60, 0}, {20}, "Vente (acompte)", "Vente (solde)"},
        {"later splits move in their order", 150, {40, 60, 20, 30}, "Vente", 50, nullptr, 0, 0, 50, 100,
         {40, 10}, {50, 20, 30}, "Vente (acompte)", "Vente (solde)"},
        {"a rest split again swaps its suffix", -80, {}, "Loyer (solde)", 20, nullptr, 0, 0, -20, -60, {}, {},
         "Loyer (acompte)", "Loyer (solde)"},
        {"part 2 of 3 names both", -90, {}, "Facture", 30, "\xC3\x89" "ch\xC3\xA9" "ance", 2, 3, -30, -60, {}, {},
         "\xC3\x89" "ch\xC3\xA9" "ance (1/3)", "\xC3\x89" "ch\xC3\xA9" "ance (2/3)"},
        {"part 3 of 3 names the rest only", -60, {}, "\xC3\x89" "ch\xC3\xA9" "ance (2/3)", 30,
         "\xC3\x89" "ch\xC3\xA9" "ance", 3, 3, -30, -30, {}, {}, "\xC3\x89" "ch\xC3\xA9" "ance (2/3)",
         "\xC3\x89" "ch\xC3\xA9" "ance (3/3)"},
        {"a 99-character label is cut", -10, {}, long99, 4, nullptr, 0, 0, -4, -6, {}, {}, long99, long99},
    };
    Open();
    for (const SplitOffCase& c : cases) {
        SCOPED_TRACE(c.name);
        const int32_t id = Add(c.label, c.montant, c.splits);
        const std::string before = Account();
        int32_t restId = 0;
        auto* action = new SplitOffAction(*list, [&](SplitOffAction& a) {
            std::string macRoman;
            unsigned char given[256] = {};
            if (c.given) {
                PlatformUTF8ToMacRoman(c.given, macRoman);
                given[0] = uint8_t(macRoman.size());
                std::memcpy(given + 1, macRoman.data(), macRoman.size());
            }
            return a.Acompte(id, c.part, 0, c.given ? given : nullptr, c.partNo, c.parts, &restId);
        });
        ASSERT_TRUE(Handler().PostToDoAction(action));
        ASSERT_NE(restId, 0);
        const std::string after = Account();
        EXPECT_DOUBLE_EQ(Op(id).montant, c.keptAmount);
        EXPECT_DOUBLE_EQ(Op(restId).montant, c.restAmount);
        EXPECT_EQ(SplitAmounts(id), c.keptSplits);
        EXPECT_EQ(SplitAmounts(restId), c.restSplits);
        EXPECT_EQ(Utf8(Op(id).libelle), c.keptLabel);
        EXPECT_EQ(Utf8(Op(restId).libelle), c.restLabel);
        ASSERT_TRUE(Handler().UndoLastAction());
        EXPECT_EQ(Account(), before);
        ASSERT_TRUE(Handler().RedoLastAction());
        EXPECT_EQ(Account(), after);
    }
}

TEST_F(RegisterActions, SplitOffRefusesWhatCannotBeSplitAndLeavesTheNoteWithThePart) {
    const int32_t zero = Add("Rien", 0);
    Operation fictive = Op(Add("Fictive", -10));
    fictive.fictive = true;
    int32_t fictiveId = 0;
    ASSERT_TRUE(compte->FindOperation(fictive.header.dataID, &fictive, &fictiveId));
    fictive.fictive = true;
    compte->ModifyOperation(fictiveId, fictive);
    const int32_t noted = Add("Avec note", -50);
    CPText text{CPString("notes")};
    VUVSmallNoteInfos infos;
    compte->SetNote(kVUVOperationNote, noted, 0, text, infos);
    ASSERT_NE(Op(noted).note, 0);
    Open();
    const std::string before = Account();
    for (int32_t id : {zero, fictiveId}) {
        SplitOffAction action(*list, [](SplitOffAction&) { return false; });
        EXPECT_FALSE(action.Acompte(id, 5, 0, nullptr, 0, 0, nullptr));
    }
    EXPECT_EQ(Account(), before);

    SplitOffAction action(*list, [](SplitOffAction&) { return false; });
    int32_t restId = 0;
    ASSERT_TRUE(action.Acompte(noted, 20, 0, nullptr, 0, 0, &restId));
    EXPECT_EQ(Op(restId).note, 0) << "one note, one owner: deleting either would lose it";
    EXPECT_NE(Op(noted).note, 0);
}

// ---------------------------------------------------------------- the editing actions

TEST_F(RegisterActions, DeletingAReconciledOperationDeletesNothing) {
    Add("Salaire", 2500, {}, kOpPointe, Day(1, 3, 2026));
    Add("Loyer", -850, {}, kOpEngage, Day(5, 3, 2026));
    Open();
    const std::string before = Account();
    Select({1, 2});
    EXPECT_FALSE(list->DoUserDelete());
    EXPECT_EQ(Account(), before);
    ASSERT_EQ(ui.Of(PlatformRequestKind::Alert).size(), 1u);
    EXPECT_EQ(ui.Of(PlatformRequestKind::Alert)[0].message.index, 52);
    EXPECT_TRUE(ui.Of(PlatformRequestKind::YesNo).empty());
}

TEST_F(RegisterActions, DeleteRefusedForALockedOperationDeletesItsSelectedSplitAlone) {
    const int32_t locked = Add("Ancien", -90, {-30, -60}, kOpEngage, Day(1, 1, 2026));
    const int32_t other = Add("R\xC3\xA9" "cent", -20, {}, kOpEngage, Day(10, 3, 2026));
    compte->SetLockDate(Day(31, 1, 2026));
    Open();
    list->ExtendOperations(true);
    ASSERT_EQ(Words(list->GetLines()), "O1+ S1.1 S1.2 O3+");
    const std::string before = Account();
    Select({1, 3, 4});
    ui.yesNoAnswers = {true};
    ASSERT_TRUE(list->DoUserDelete());
    EXPECT_FALSE(Op(other).header.deleted == 0) << "the other operation goes";
    EXPECT_EQ(Op(locked).header.deleted, 0);
    EXPECT_EQ(SplitAmounts(locked), std::vector<double>{-30}) << "its selected split went alone";
    ASSERT_TRUE(Handler().UndoLastAction());
    EXPECT_EQ(Account(true), before);
}

TEST_F(RegisterActions, AdjustTotalChangesOnlyOperationsWithSplits) {
    const int32_t plain = Add("Simple", -10);
    Add("Ventil\xC3\xA9" "e", -100, {-40, -50}, kOpEngage, Day(11, 3, 2026));
    Open();
    ASSERT_EQ(Words(list->GetLines()), "O1 O3");
    const std::string before = Account();
    Select({1});
    EXPECT_FALSE(list->DoUserAdjustTotal());
    EXPECT_EQ(Account(), before);
    Select({1, 2});
    ASSERT_TRUE(list->DoUserAdjustTotal());
    EXPECT_DOUBLE_EQ(Op(plain).montant, -10);
    Operation adjusted;
    int32_t adjustedId = 0;
    ASSERT_TRUE(compte->FindOperation(3, &adjusted, &adjustedId));
    EXPECT_DOUBLE_EQ(adjusted.montant, -90);
}

// Each action done, undone and redone: the account after the undo is the account
// before, after the redo the account after.
TEST_F(RegisterActions, EveryEditingActionUndoesAndRedoes) {
    struct Case {
        const char* name;
        std::function<void()> prepare; // selection, answers, keys
        std::function<CPAction*()> make;
    };
    const int32_t courses = Add("Courses", -100, {-40, -50}, kOpEngage, Day(8, 3, 2026));
    const int32_t vente = Add("Vente", 150, {40, 60, 20, 30}, kOpPointe, Day(9, 3, 2026));
    Add("Essence", -60, {}, kOpEngage, Day(10, 3, 2026));
    // A cheque book for the cancelled cheque.
    Chequier book;
    const short bookId = 1;
    compte->GetChequiers()->AddResource(bookId, Pascal("Carnet"), book, nullptr);
    Mode cheque;
    cheque.chequierID = bookId;
    compte->GetModes()->AddResource(compte->GetModes()->GetUniqueID(), Pascal("Ch\x8Fque"), cheque, nullptr);
    // No piece number: the operation dialog starts on the label.
    compte->SetHasNoPiece(false);
    Open();
    list->ExtendOperations(true);
    // O1 courses (lines 1-4 with its remainder), O3 vente, O5 essence, by date.
    ASSERT_EQ(Words(list->GetLines()), "O1+ S1.1 S1.2 R1 O3+ S3.1 S3.2 S3.3 S3.4 O5+");
    const std::vector<Case> cases = {
        {"delete an operation with a selected split and a lone split",
         [&] {
             Select({1, 2, 7});
             ui.yesNoAnswers = {true};
         },
         [&] { return new VUVCompteListDeleteAction(*list); }},
        {"adjust the total to the splits", [&] { Select({1}); },
         [&] { return new VUVCompteListAjustTotalAction(*list); }},
        {"move two splits onto another operation", [&] {},
         [&] {
             CPArray_T<ListDataItem> moved;
             for (uint32_t line : {6u, 8u}) {
                 ListDataItem item;
                 list->GetListItem(line, &item);
                 moved.AddItem(item);
             }
             return new VUVCompteListMoveSousOpsAction(*list, moved, Number(courses));
         }},
        {"duplicate an operation with its split lines", [&] {
             Select({1, 2, 3});
             Key(U'\r');
         },
         [&] { return new VUVCompteListDuplicateAction(*list); }},
        {"split off a part", [] {},
         [&] {
             return new SplitOffAction(*list, [&](SplitOffAction& a) {
                 return a.Acompte(vente, 50, 0, nullptr, 0, 0, nullptr);
             });
         }},
        {"cancel a cheque", [] {}, [&] { return new VUVCompteListChequeAnnuleAction(*list); }},
        {"enter a new operation, then cancel the next", [&] {
             Type("Cin\x8Ema");
             for (int n = 0; n < 4; ++n) Key(U'\t');
             Type("12");
             Key(U'\r');
             Key(27);
         },
         [&] { return new VUVCompteListAddOperationsAction(*list, false, 0); }},
        {"add a split proposed with what the others leave", [&] {
             Select({1});
             Type("Divers");
             Key(U'\r');
             Key(27);
         },
         [&] { return new VUVCompteListAddSsOperationAction(*list, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui.requests.clear();
        const std::string before = Account(true);
        c.prepare();
        ASSERT_TRUE(Handler().PostToDoAction(c.make())) << [&] {
            std::string asked;
            for (const auto& r : ui.requests) asked += r.message.text + "; ";
            return asked + " keys left " + std::to_string(input.size());
        }();
        const std::string after = Account(true);
        EXPECT_NE(after, before);
        ASSERT_TRUE(Handler().UndoLastAction());
        EXPECT_EQ(Account(true), before);
        ASSERT_TRUE(Handler().RedoLastAction());
        EXPECT_EQ(Account(true), after);
        ASSERT_TRUE(Handler().UndoLastAction());
        EXPECT_EQ(Account(true), before);
        list->ExtendOperations(true);
    }
}

TEST_F(RegisterActions, DuplicateGivesACommittedCopyOfTodayAndShiftsSplitMonths) {
    Operation op;
    const int32_t source = Add("Loyer mars", -900, {}, kOpPointe, Day(10, 3, 2026));
    for (auto [label, month] : {std::pair{"F\xC3\xA9vrier", 2}, {"Janvier", 1}}) {
        SousOperation line;
        SetLabel(line.libelle, std::string("Part ") + label);
        line.montant = -450;
        line.mois = CPMonth(month);
        int32_t lineId = 0;
        compte->AddSousOperation(source, line, &lineId);
    }
    op = Op(source);
    SetLabel(op.noCheque, "1234567");
    SetLabel(op.releve, "R1");
    compte->ModifyOperation(source, op);
    PlatformSetTestClock(Day(14, 1, 2027));
    Open();
    Select({1});
    Key(U'\r');
    ui.yesNoAnswers = {true};
    ASSERT_TRUE(list->DoUserDuplicate());
    Operation copy;
    int32_t copyId = 0;
    ASSERT_TRUE(compte->FindOperation(Number(source) + 2, &copy, &copyId));
    EXPECT_EQ(copy.status, kOpEngage);
    EXPECT_EQ(CPGetMonth(copy.date), 1);
    EXPECT_EQ(copy.noCheque[0], 0);
    EXPECT_EQ(copy.releve[0], 0);
    std::vector<std::string> labels;
    std::vector<int> months;
    SousOperation line;
    int32_t lineId = 0;
    for (bool l = compte->GetFirstSousOperation(copy, &line, &lineId); l;
         l = compte->GetNextSousOperation(copy, &line, &lineId)) {
        labels.push_back(Utf8(line.libelle));
        months.push_back(line.mois);
    }
    EXPECT_EQ(months, (std::vector<int>{12, 11}));
    EXPECT_EQ(labels, (std::vector<std::string>{"Part D\xC3\xA9" "cembre", "Part Novembre"}));
}

TEST_F(RegisterActions, CommandStatesFollowTheSelection) {
    Add("Courses", -100, {-40, -60});
    Open();
    list->ExtendOperations(true);
    auto enabled = [&](uint32_t command) {
        bool on = false, checked = false;
        EXPECT_TRUE(list->GetCommandState(command, &on, &checked)) << command;
        return on;
    };
    Select({});
    for (uint32_t command : {15u, 3000u, 3001u, 3002u, 3013u, 3101u, 3102u}) EXPECT_FALSE(enabled(command)) << command;
    for (uint32_t command : {3100u, 3108u, 3109u, 3110u, 3120u, 3121u}) EXPECT_TRUE(enabled(command)) << command;
    Select({2});
    EXPECT_TRUE(enabled(15));
    EXPECT_TRUE(enabled(3101));
    EXPECT_FALSE(enabled(3002)) << "the first line is a split";
    Select({1, 2});
    EXPECT_TRUE(enabled(3002));
    EXPECT_FALSE(enabled(3101));
    // Several lines: the apply dialog, here cancelled.
    Key(27);
    EXPECT_TRUE(list->DoUserEdit());
    EXPECT_TRUE(input.empty()) << "the dialog took the key";
}

// Not offered for undo: the amounts stay as recorded.
TEST_F(RegisterActions, TheAmountInAForeignCurrencyIsRecordedForTheSelectedLines) {
    Devise dollar;
    dollar.taux = 0.8;
    dollar.base = 1.0;
    group->GetDevises()->AddResource(group->GetDevises()->GetUniqueID(), Pascal("USD"), dollar, nullptr);
    const uint32_t usd = group->DeviseIdToCode(group->GetDevises()->GetNthResource(1, true));
    ASSERT_NE(usd, 0u);
    const int32_t courses = Add("Courses", -100, {-40, -60}, kOpEngage, Day(8, 3, 2026));
    const int32_t essence = Add("Essence", -60, {}, kOpEngage, Day(9, 3, 2026));
    Open();
    list->ExtendOperations(true);
    ASSERT_EQ(Words(list->GetLines()), "O1+ S1.1 S1.2 O3+");
    // The operation line and one split of the first, nothing of the second.
    Select({1, 3});
    Key(U'\r'); // the only currency, chosen
    EXPECT_FALSE(list->DoUserFindOriginalMontant());
    double origin = 0;
    double amount = -100;
    ASSERT_TRUE(group->CalculateMontantOrigine(amount, usd, compte->GetCompteDevise(), &origin));
    EXPECT_EQ(Op(courses).deviseOrigine, usd);
    EXPECT_DOUBLE_EQ(Op(courses).montantOrigine, CPArrondi(origin, 2));
    EXPECT_EQ(Op(essence).deviseOrigine, 0u);
    Operation op = Op(courses);
    SousOperation line;
    int32_t lineId = 0;
    std::vector<uint32_t> codes;
    for (bool l = compte->GetFirstSousOperation(op, &line, &lineId); l;
         l = compte->GetNextSousOperation(op, &line, &lineId))
        codes.push_back(line.deviseOrigine);
    EXPECT_EQ(codes, (std::vector<uint32_t>{0, usd}));
    EXPECT_FALSE(Handler().UndoLastAction());
}

TEST_F(RegisterActions, SplitsMovedOntoTheirOwnOperationStay) {
    const int32_t courses = Add("Courses", -100, {-40, -60});
    Open();
    list->ExtendOperations(true);
    ASSERT_EQ(Words(list->GetLines()), "O1+ S1.1 S1.2");
    const std::string before = Account();
    CPArray_T<ListDataItem> moved;
    ListDataItem item;
    list->GetListItem(3, &item);
    moved.AddItem(item);
    EXPECT_FALSE(list->DoUserMoveSousOps(moved, Number(courses)));
    EXPECT_EQ(Account(), before);
}

#ifndef KAMBRIO_ACCOUNT_ON_FILE
// Writes are made to fail in the account kept in memory only: the file has no such switch.

// A purchase or a sale offers its unit price as the security's; when the account does
// not keep it (a full disk), the person is told and the security keeps its prices.
TEST_F(RegisterActions, NewSecurityPricesAreKeptOrTheirLossIsReported) {
    const struct {
        double amount;
        bool failing;
        double achat, vente;  // the security's prices afterwards
    } cases[] = {
        {60, false, 15, 15},   // a purchase of 4 at 15
        {-60, false, 15, 15},  // a sale
        {60, true, 10, 10},
        {-60, true, 10, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.amount << (c.failing ? " failing" : ""));
        Titre titre;
        titre.coursAchat = 10;
        titre.coursVente = 10;
        Str255 name = {};
        CPStrCopy(Pascal("Acier"), name);
        VUVCompteTitresSet& titres = *compte->GetTitres();
        const short id = titres.GetUniqueID();
        titres.AddResource(id, name, titre, nullptr);
        Operation op;
        op.isATitre = 1;
        op.titre = id;
        op.quantity = 4;
        op.montant = c.amount;
        ui.requests.clear();
        ui.yesNoAnswers = {true};
        compte->FailWrites(c.failing);
        VUVOfferTitrePrices(*compte, op);
        compte->FailWrites(false);

        ASSERT_TRUE(titres.ReadResource(id, &titre));
        EXPECT_DOUBLE_EQ(double(titre.coursAchat), c.achat);
        EXPECT_DOUBLE_EQ(double(titre.coursVente), c.vente);
        ASSERT_EQ(ui.requests.size(), c.failing ? 2u : 1u);
        if (c.failing) {
            EXPECT_EQ(ui.requests[1].kind, PlatformRequestKind::Alert);
            EXPECT_EQ(ui.requests[1].message.listId, 351);
            EXPECT_EQ(ui.requests[1].message.index, 87);
            EXPECT_NE(ui.requests[1].message.text.find("Acier"), std::string::npos) << ui.requests[1].message.text;
        }
    }
}
#endif

} // namespace
