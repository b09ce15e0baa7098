// The operation dialog driven by keys as a user types: completion from an earlier
// operation, the proposed cheque number, amounts read from their digits or evaluated
// as formulas, VAT typed excluding tax, refusals that keep the dialog open, and the
// account's add and edit actions that run it and journal the change.
#include "account/VUVCompteActions.h"
#include "core/CPString.h"
#include "platform/Clock.h"
#include "platform/MacRoman.h"
#include "platform/UserInteraction.h"
#include "records/Categorie.h"
#include "records/Mode.h"
#include "records/VUVCompteDefaultValues.h"
#include "records/VUVCompteReferenceSets.h"
#include "register/VUVOperationDialog.h"
#include "tests/register/RegisterTestSupport.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/MemoryCompte.h"
#include "platform/System.h"
#include "platform/testkit/PlatformImageCompare.h"
#include "platform/wm/PlatformWindow.h"
#include "records/OperationAuto.h"
#include "tests/support/TestStrings.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr char32_t kTab = '\t', kReturn = '\r', kEscape = 27;

class OperationDialogTest : public HeadlessFixture {
protected:
    enum : short { kCheque = 1, kBook = 1, kLoyer = 3, kNormal = 1, kVirementMode = 2, kEpargne = 1, kPred = 1 };

    void SetUp() override {
        HeadlessFixture::SetUp();
        PlatformSetTestClock(D(2010, 6, 15) + 12 * 3600);
        compte.Open();
        compte.SetHasNoPiece(false);
        Chequier book;
        book.first = 1000000;
        book.number = 50;
        compte.GetChequiers()->AddResource(kBook, Pascal("Carnet"), &book, sizeof book, nullptr);
        Mode cheque;
        cheque.chequierID = kBook;
        compte.GetModes()->AddResource(kCheque, Pascal("Ch\x8Fque"), &cheque, sizeof cheque, nullptr);
        std::vector<char> data(compte.GetCategories()->GetDefaultBufferSize(), 0);
        compte.GetCategories()->GetDefaultResource(kLoyer, data.data());
        compte.GetCategories()->AddResource(kLoyer, Pascal("Loyer"), data.data(), uint32_t(data.size()), nullptr);
        CompteTarget target;
        compte.GetTargets()->AddResource(kEpargne, Pascal("Livret"), &target, sizeof target, nullptr);
        Mode virement;
        virement.virementID = kEpargne;
        compte.GetModes()->AddResource(kVirementMode, Pascal("Virement"), &virement, sizeof virement, nullptr);
        TauxTVA taux;
        taux.taux = 19.6;
        compte.GetTVAs()->AddResource(kNormal, Pascal("Normal"), &taux, sizeof taux, nullptr);
    }
    void TearDown() override {
        PlatformSetTestClock(std::nullopt);
        HeadlessFixture::TearDown();
    }
    void UseDefaultMode(short mode) {
        VUVCompteDefaultValues defaults;
        compte.GetDefaultValues(&defaults);
        defaults.mode = mode;
        defaults.debCred = kMontantDebit;
        defaults.status = kOpEngage;
        compte.SetDefaultValues(defaults);
    }
    int32_t Add(CPDate date, double montant, const char* libelle, short categorie, short mode = 0) {
        Operation op;
        op.mode = mode;
        op.date = date;
        op.montant = montant;
        op.categorie = categorie;
        CPSetFieldText(op.libelle, sizeof op.libelle, Pascal(libelle));
        int32_t id = 0;
        compte.AddOperation(op, &id, false);
        return id;
    }
    // Keys for the dialog's window, queued before it runs; a string of characters, with
    // \t, \r and \x1B for Tab, Return and Escape.
    void Keys(uint32_t window, const std::string& keys) {
        for (char c : keys) input.push_back(Key(window, char32_t(uint8_t(c)), 0));
    }
    // A new operation entered with the keys; false when the dialog was cancelled.
    bool Enter(const std::string& keys, Operation& op, VUVOperationDialogResult* out = nullptr) {
        Point place{-1, -1};
        VUVCompteOperationDialog dialog(&compte, &place);
        Keys(dialog.GetWindow()->Id(), keys);
        // Whatever happens, the dialog ends.
        Keys(dialog.GetWindow()->Id(), "\x1B");
        op = Operation(&compte, false);
        VUVOperationDialogMode mode;
        mode.add = true;
        VUVOperationDialogResult result;
        const bool ok = dialog.EditOperation(mode, 0, 0, op, result);
        input.clear();
        if (out) *out = result;
        return ok;
    }
    // Runs the dialog on a new operation with the keys queued; before the last key is
    // given, whileOpen looks at the dialog as it stands.
    bool Run(VUVCompteOperationDialog& dialog, const std::string& keys, const std::function<void()>& whileOpen,
             Operation& op) {
        Keys(dialog.GetWindow()->Id(), keys);
        backend->SetInputSource([&](uint32_t) {
            if (input.empty()) return false;
            if (input.size() == 1) whileOpen();
            PlatformEventPump::Shared().Post(input.front());
            input.pop_front();
            return true;
        });
        op = Operation(&compte, false);
        VUVOperationDialogMode mode;
        mode.add = true;
        VUVOperationDialogResult result;
        return dialog.EditOperation(mode, 0, 0, op, result);
    }
    // "Ventiler…" (item 3), at the bottom left; without VAT the buttons move up by the VAT block.
    void ClickSplits(bool withTVA) {
        const float y = withTVA ? 418 : 418 - 32;
        input.push_back(Mouse(PlatformEventKind::MouseDown, 0, 66, y));
        input.push_back(Mouse(PlatformEventKind::MouseUp, 0, 66, y));
    }
    size_t Alerts() const {
        return ui.Of(PlatformRequestKind::Alert).size() + ui.Of(PlatformRequestKind::Warning).size();
    }

    MemoryCompte compte;
    PlatformScriptedInteraction ui;
    PlatformScopedUI scoped{ui};
};

TEST_F(OperationDialogTest, AmountsReadAsTyped) {
    // The label first, then Tab to the date and on to the amount.
    const struct {
        const char* name;
        const char* amount;
        bool ok;
        double montant;
        bool alert;
    } cases[] = {
        {"rounded on its digits", "0,015", true, -0.02, false},
        {"a formula", "10+5,5", true, -15.5, false},
        {"thousands", "1 234,5", true, -1234.5, false},
        {"zero leaves OK off", "0", false, 0, false},
        {"zero with decimals too", "0,00", false, 0, false},
        {"above the largest amount", "1000000000000", false, 0, true},
        {"a formula that does not read", "(10+", false, 0, true},
        // Digits and separators are a number typed, never a formula: two decimal
        // separators are refused rather than computed into another amount.
        {"two decimal separators", "0,7,25", false, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Operation op;
        const size_t alerts = Alerts();
        EXPECT_EQ(Enter(std::string("Courses\t\t\t\t") + c.amount + "\r", op), c.ok);
        if (c.ok) {
            EXPECT_EQ(double(op.montant), c.montant);
            EXPECT_EQ(Text(op.libelle), "Courses");
            EXPECT_EQ(uint32_t(op.date), D(2010, 6, 15));
        }
        // A refusal shows why and keeps the dialog open: only the queued Escape ends it.
        EXPECT_EQ(Alerts() > alerts, c.alert);
    }
    ASSERT_FALSE(ui.requests.empty());
    EXPECT_EQ(PlatformMacRomanToUTF8(ui.requests.back().message.text),
              "« 0,7,25 » n’est pas un montant : il ne peut avoir qu’un seul séparateur décimal. Corrigez-le.");
}

TEST_F(OperationDialogTest, CompletionFillsFromTheLatestOperationAndTheChequeIsProposed) {
    UseDefaultMode(kCheque);
    Add(D(2010, 3, 3), -690, "Loyer", 0);
    Add(D(2010, 5, 10), -700, "Loyer", kLoyer, kCheque);
    Operation op;
    ASSERT_TRUE(Enter("Loy\r", op));
    EXPECT_EQ(Text(op.libelle), "Loyer");
    EXPECT_EQ(double(op.montant), -700);
    EXPECT_EQ(op.categorie, kLoyer);
    EXPECT_EQ(uint32_t(op.date), D(2010, 6, 15));  // never the earlier operation's date
    EXPECT_EQ(op.mode, kCheque);
    EXPECT_EQ(Text(op.noCheque), "1000000");
    // The number is taken from the book.
    Chequier book;
    compte.GetChequiers()->ReadResource(kBook, &book);
    EXPECT_EQ(book.next, 2);
}

TEST_F(OperationDialogTest, TheAddActionEntersOperationsUntilCancelledAndUndoes) {
    UseDefaultMode(kCheque);
    Point place{-1, -1};
    (void)place;
    VUVCompteAddOperationsAction action(compte, false);
    // The dialog's window is made by the action: keys go to whichever window is in front.
    Keys(0, "Pain\t\t\t\t2,5\r");
    Keys(0, "Lait\t\t\t\t1,25\r");
    Keys(0, "\x1B");
    ASSERT_TRUE(action.DoAction());
    ASSERT_EQ(compte.GetNbOfOperations(), 2);
    Operation op;
    int32_t id = 0;
    ASSERT_TRUE(compte.GetFirstOperation(op, id));
    EXPECT_EQ(Text(op.libelle), "Pain");
    EXPECT_EQ(double(op.montant), -2.5);
    EXPECT_EQ(Text(op.noCheque), "1000000");
    ASSERT_TRUE(compte.GetNextOperation(op, id));
    EXPECT_EQ(Text(op.libelle), "Lait");
    EXPECT_EQ(Text(op.noCheque), "1000001");
    ASSERT_TRUE(action.UndoAction());
    EXPECT_EQ(compte.GetNbOfOperations(), 0);
    ASSERT_TRUE(action.RedoAction());
    EXPECT_EQ(compte.GetNbOfOperations(), 2);
}

TEST_F(OperationDialogTest, TheEditActionChangesTheOperationThroughTheJournal) {
    const int32_t id = Add(D(2010, 5, 10), -700, "Loyer", kLoyer);
    VUVCompteEditOperationAction action(compte, id, nullptr);
    // The label is selected: typed over; then the amount.
    Keys(0, "Loyer juin\t\t\t\t750\r");
    ASSERT_TRUE(action.DoAction());
    Operation op;
    compte.GetOperation(id, &op);
    EXPECT_EQ(Text(op.libelle), "Loyer juin");
    EXPECT_EQ(double(op.montant), -750);
    EXPECT_EQ(uint32_t(op.date), D(2010, 5, 10));
    ASSERT_TRUE(action.UndoAction());
    compte.GetOperation(id, &op);
    EXPECT_EQ(Text(op.libelle), "Loyer");
    EXPECT_EQ(double(op.montant), -700);
    // Cancelled: nothing changes and nothing is kept for undo.
    VUVCompteEditOperationAction cancelled(compte, id, nullptr);
    Keys(0, "Autre\x1B");
    EXPECT_FALSE(cancelled.DoAction());
    compte.GetOperation(id, &op);
    EXPECT_EQ(Text(op.libelle), "Loyer");
}

TEST_F(OperationDialogTest, TheEditActionSaysWhetherThePreviousOrNextOperationWasAskedFor) {
    const int32_t id = Add(D(2010, 5, 10), -700, "Loyer", kLoyer);
    // "Précédente" and "Suivante" (items 4 and 5) beside "Ventiler…", moved up with the VAT block.
    const auto click = [&](float x) {
        input.push_back(Mouse(PlatformEventKind::MouseDown, 0, x, 418 - 32));
        input.push_back(Mouse(PlatformEventKind::MouseUp, 0, x, 418 - 32));
    };
    struct Case {
        float x;
        short expected;
    };
    for (const Case& c : {Case{282, 1}, Case{174, -1}}) {
        short result = 9;
        VUVCompteEditOperationAction action(compte, id, nullptr, &result);
        Keys(0, "Loyer " + std::to_string(c.expected));
        click(c.x);
        ASSERT_TRUE(action.DoAction());
        EXPECT_TRUE(input.empty());
        EXPECT_EQ(result, c.expected);
        Operation op;
        compte.GetOperation(id, &op);
        EXPECT_EQ(Text(op.libelle), "Loyer " + std::to_string(c.expected));  // validated as OK
    }
    // Cancelled: neither.
    short result = 9;
    VUVCompteEditOperationAction cancelled(compte, id, nullptr, &result);
    Keys(0, "\x1B");
    EXPECT_FALSE(cancelled.DoAction());
    EXPECT_EQ(result, 0);
}

std::vector<double> SplitAmounts(VUVCompte& compte, int32_t opId) {
    Operation op;
    compte.GetOperation(opId, &op);
    std::vector<double> out;
    SousOperation s;
    int32_t id = 0;
    for (bool more = compte.GetFirstSousOperation(op, &s, &id); more; more = compte.GetNextSousOperation(op, &s, &id))
        out.push_back(s.montant);
    return out;
}

TEST_F(OperationDialogTest, VentilerInTheAddActionSplitsTheOperationInThree) {
    UseDefaultMode(kCheque);
    {
        // Entered, split in three from "Ventiler…", then shown again and confirmed.
        VUVCompteAddOperationsAction action(compte, false);
        Keys(0, "Courses\t\t\t\t100");
        ClickSplits(false);
        Keys(0, "Pain\t\t\t30\r");
        Keys(0, "Lait\t\t\t50\r");
        Keys(0, "Reste\r");
        Keys(0, "\x1B");  // the split dialog
        Keys(0, "\r");    // the operation, shown again
        Keys(0, "\x1B");  // no other operation
        ASSERT_TRUE(action.DoAction());
        EXPECT_TRUE(input.empty());
        ASSERT_EQ(compte.GetNbOfOperations(), 1);
        Operation op;
        int32_t id = 0;
        ASSERT_TRUE(compte.GetFirstOperation(op, id));
        EXPECT_EQ(SplitAmounts(compte, id), (std::vector<double>{-30, -50, -20}));
        EXPECT_DOUBLE_EQ(op.montantSousOp, op.montant);
        // Shown again, it keeps the cheque number it was given, and the book moved on once.
        EXPECT_EQ(Text(op.noCheque), "1000000");
        Chequier book;
        compte.GetChequiers()->ReadResource(kBook, &book);
        EXPECT_EQ(book.next, 2);
        // The splits go with their operation on undo and come back with it.
        ASSERT_TRUE(action.UndoAction());
        EXPECT_EQ(compte.GetNbOfOperations(), 0);
        ASSERT_TRUE(action.RedoAction());
        ASSERT_TRUE(compte.GetFirstOperation(op, id));
        EXPECT_EQ(SplitAmounts(compte, id).size(), 3u);
    }
}

TEST_F(OperationDialogTest, VentilerInTheEditActionAddsSplits) {
    {
        // The edit action: one split more for what is not covered yet.
        // Stored without a value date of its own (the date stands for it).
        const int32_t id = Add(D(2010, 5, 10), -40, "Essence", 0);
        VUVCompteEditOperationAction action(compte, id, nullptr);
        ClickSplits(false);
        Keys(0, "Plein\r");
        Keys(0, "\x1B");
        Keys(0, "\x1B");  // the operation shown again, left as it is
        ASSERT_TRUE(action.DoAction());
        EXPECT_TRUE(input.empty());
        EXPECT_EQ(SplitAmounts(compte, id), (std::vector<double>{-40}));
        ASSERT_TRUE(action.UndoAction());
        EXPECT_TRUE(SplitAmounts(compte, id).empty());
    }
}

TEST_F(OperationDialogTest, WhatTheFieldsPropose) {
    UseDefaultMode(kCheque);
    struct Case {
        const char* name;
        const char* keys;
        bool ok;
        const char* cheque;
        OpStatus status;
        short virement;
    } cases[] = {
        // Label, Tab to the date, Tab to the side, Tab to the amount.
        {"a debit by cheque", "Achat\t\t\t\t12\r", true, "1000000", kOpEngage, 0},
        // Amount, Tab past the no-amount box and the mode to the cheque number.
        {"an eighth digit is refused", "Achat\t\t\t\t12\t\t\t12345678\r", true, "1234567", kOpEngage, 0},
        {"typed over", "Achat\t\t\t\t12\t\t\t77\r", true, "77", kOpEngage, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Operation op;
        ASSERT_EQ(Enter(c.keys, op), c.ok);
        EXPECT_EQ(Text(op.noCheque), c.cheque);
        EXPECT_EQ(op.status, c.status);
        EXPECT_EQ(op.virementId, c.virement);
    }
}

// By the account's type, a new operation starts reconciled on its own date (cash), or
// proposes to bring the first total that is not zero back to it, with its status.
TEST_F(OperationDialogTest, TheAccountsTypeSetsWhatANewOperationProposes) {
    UseDefaultMode(0);
    const int32_t pointe = Add(D(2010, 6, 1), 250, "Apport", 0);
    Operation op;
    compte.GetOperation(pointe, &op);
    op.status = kOpPointe;
    compte.ModifyOperation(pointe, op);
    const int32_t engage = Add(D(2010, 6, 2), -40, "Frais", 0);
    struct Case {
        const char* name;
        VUVTypeOfCompte type;
        std::function<void()> before;
        OpStatus status;
        double montant;
        bool valueDate; // the value date must be the operation's date
    } cases[] = {
        {"a bank account keeps the defaults", 1, [] {}, kOpEngage, 12, false},
        {"a cash account: reconciled on its date", 5, [] {}, kOpPointe, 12, true},
        {"reconciled first", 7, [] {}, kOpPointe, -250, true},
        {"then committed",
         7,
         [&] {
             compte.GetOperation(pointe, &op);
             op.status = kOpEngage;
             op.montant = 0;
             compte.ModifyOperation(pointe, op);
         },
         kOpEngage, 40, false},
        {"then planned",
         7,
         [&] {
             compte.GetOperation(engage, &op);
             op.status = kOpPrevu;
             compte.ModifyOperation(engage, op);
         },
         kOpPrevu, 40, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        compte.SetType(c.type);
        c.before();
        Operation entered;
        // The label, and for the first two the amount; the others take the proposed one.
        ASSERT_TRUE(Enter(c.type == 7 ? "Solde\r" : "Achat\t\t\t\t12\r", entered));
        EXPECT_EQ(entered.status, c.status);
        EXPECT_DOUBLE_EQ(+entered.montant, c.type == 7 ? c.montant : -c.montant);
        const uint32_t valueDate = entered.datePointe, date = entered.date; // the record is packed
        if (c.valueDate) EXPECT_EQ(valueDate, date);
    }
}

TEST_F(OperationDialogTest, ACreditOrAPlannedOperationGetsNoChequeNumber) {
    UseDefaultMode(kCheque);
    VUVCompteDefaultValues defaults;
    compte.GetDefaultValues(&defaults);
    defaults.debCred = kMontantCredit;
    compte.SetDefaultValues(defaults);
    Operation op;
    ASSERT_TRUE(Enter("Remise\t\t\t\t12\r", op));
    EXPECT_EQ(Text(op.noCheque), "");
    EXPECT_GT(double(op.montant), 0);
    defaults.debCred = kMontantDebit;
    defaults.status = kOpPrevu;
    compte.SetDefaultValues(defaults);
    ASSERT_TRUE(Enter("Achat\t\t\t\t12\r", op));
    EXPECT_EQ(Text(op.noCheque), "");
    EXPECT_EQ(op.status, kOpPrevu);
}

TEST_F(OperationDialogTest, ATransferModeProposesItsTargetAndNamesItInTheTitle) {
    UseDefaultMode(kVirementMode);
    Point place{-1, -1};
    VUVCompteOperationDialog dialog(&compte, &place);
    std::string title;
    Operation op;
    ASSERT_TRUE(Run(dialog, "Epargne\t\t\t\t100\r", [&] { title = dialog.GetWindow()->Title(); }, op));
    EXPECT_EQ(op.virementId, kEpargne);
    EXPECT_EQ(op.mode, kVirementMode);
    EXPECT_NE(title.find("Livret"), std::string::npos) << title;
}

TEST_F(OperationDialogTest, BadDatesAndLongLabelsKeepTheDialogOpen) {
    // An impossible date: the date's own message, and the dialog stays on it.
    Operation op;
    const size_t alerts = Alerts();
    EXPECT_FALSE(Enter("Courses\t\t31/02/2010\t\t12\r", op));
    EXPECT_GT(Alerts(), alerts);
    // A label beyond its 99 characters is cut with a beep.
    const int beeps = PlatformBeepCount();
    ASSERT_TRUE(Enter(std::string(120, 'x') + "\t\t\t\t12\r", op));
    EXPECT_EQ(Text(op.libelle), std::string(99, 'x'));
    EXPECT_GT(PlatformBeepCount(), beeps);
}

TEST_F(OperationDialogTest, APredefinedOperationFillsTheDialog) {
    OpPredefinie pred;
    CPSetFieldText(pred.libelle, sizeof pred.libelle, Pascal("Abonnement"));
    CPSetFieldText(pred.montant, sizeof pred.montant, Pascal("29,99"));
    pred.askForMontant = 0;
    pred.askForDate = 1;
    pred.categorie = kLoyer;
    pred.debCred = kMontantDebit;
    const struct {
        int16_t code;
        CPDate today;
        CPMonth month;
    } cases[] = {{kMonthPrevious, D(2011, 1, 15), 12}, {kMonthNext, D(2010, 12, 20), 1}, {kMonthCurrent, D(2010, 6, 15), 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        PlatformSetTestClock(c.today + 12 * 3600);
        pred.mois = c.code;
        compte.GetOpPredefinies()->WriteResource(kPred, Pascal("Abonnement"), &pred, sizeof pred);
        Point place{-1, -1};
        VUVCompteOperationDialog dialog(&compte, &place);
        Keys(dialog.GetWindow()->Id(), "\r");
        Operation op(&compte, false);
        VUVOperationDialogMode mode;
        mode.add = true;
        VUVOperationDialogResult result;
        ASSERT_TRUE(dialog.EditOperation(mode, kPred, 0, op, result));
        input.clear();
        EXPECT_EQ(Text(op.libelle), "Abonnement");
        EXPECT_EQ(double(op.montant), -29.99);
        EXPECT_EQ(op.categorie, kLoyer);
        EXPECT_EQ(uint32_t(op.date), c.today);
        EXPECT_EQ(op.mois, c.month);
    }
}

TEST_F(OperationDialogTest, VatTypedExcludingTax) {
    compte.SetHasTVA(true);
    // The rate, Tab to the VAT amount; the box is clicked.
    Point place{-1, -1};
    VUVCompteOperationDialog dialog(&compte, &place);
    const uint32_t w = dialog.GetWindow()->Id();
    Keys(w, "Fournitures\t\t\t\t100");
    // Past the no-amount box to the rate combo: Down from no rate to the first rate.
    Keys(w, "\t\t");
    input.push_back(Key(w, 0xF701, 0));
    input.push_back(Mouse(PlatformEventKind::MouseDown, w, 20, 164));
    input.push_back(Mouse(PlatformEventKind::MouseUp, w, 20, 164));
    Keys(w, "\r\x1B");
    Operation op(&compte, false);
    VUVOperationDialogMode mode;
    mode.add = true;
    VUVOperationDialogResult result;
    ASSERT_TRUE(dialog.EditOperation(mode, 0, 0, op, result));
    EXPECT_EQ(op.tva, kNormal);
    EXPECT_EQ(double(op.montantTva), -19.6);
    EXPECT_EQ(double(op.montant), -119.6);
}

TEST_F(OperationDialogTest, DialogPicture) {
    UseDefaultMode(kCheque);
    Add(D(2010, 5, 10), -700, "Loyer", kLoyer, kCheque);
    Point place{-1, -1};
    VUVCompteOperationDialog dialog(&compte, &place);
    bool checked = false;
    Operation op;
    ASSERT_TRUE(Run(dialog, "Loy\r", [&] {
        checked = true;
        PlatformWindow* window = dialog.GetWindow();
        window->Display();
        std::string message;
        EXPECT_TRUE(PlatformCheckGolden(window->Backing(),
                                        std::string(KAMBRIO_SOURCE_DIR) + "/tests/goldens/register/operation-dialog.png",
                                        std::string(KAMBRIO_BINARY_DIR) + "/golden-output/register/operation-dialog-",
                                        {}, message))
            << message;
    }, op));
    EXPECT_TRUE(checked);
}

}  // namespace

// A screen reader calls each field by the label beside it (its colon dropped), the
// pop-up after a field as the field, and the fields without a label by what they hold;
// nothing that takes the focus goes unnamed.
TEST_F(OperationDialogTest, EveryFieldIsCalledByItsLabel) {
    Point place{-1, -1};
    VUVCompteOperationDialog dialog(&compte, &place);
    std::vector<std::string> fields, unnamed;
    std::vector<std::pair<std::string, std::string>> combos;
    const auto look = [&] {
        for (PlatformView* view : dialog.GetWindow()->ContentView()->Subviews()) {
            if (view->IsHidden()) continue;
            const PlatformAccessibleInfo info = view->AccessibleInfo();
            if (info.role == PlatformAccessibleRole::TextField) fields.push_back(info.name);
            if (info.role == PlatformAccessibleRole::ComboBox) combos.push_back({view->Identifier(), info.name});
            if (info.focusable && info.name.empty()) unnamed.push_back(view->Identifier());
        }
    };
    Operation op;
    Run(dialog, "\x1B", look, op);
    // (The piece's field shows only for accounts that number their pieces.)
    EXPECT_EQ(fields, (std::vector<std::string>{"Libellé", "Date", "Sens", "Montant", "Mode de paiement", "N° de chèque",
                                                "Statut", "Catégorie", "Mois", "Affectation", "Tiers", "Affaire",
                                                "Date de valeur", "Relevé"}));
    EXPECT_TRUE(unnamed.empty()) << ::testing::PrintToString(unnamed);
    const std::vector<std::pair<std::string, std::string>> expected{
        {"item14", "Sens"},    {"item29", "Mode de paiement"}, {"item36", "Statut"}, {"item39", "Catégorie"},
        {"item42", "Mois"},    {"item45", "Affectation"},      {"item48", "Tiers"},  {"item51", "Affaire"},
        {"item58", "Opération prédéfinie"}};
    EXPECT_EQ(combos, expected);
}
