// Settling selected operations: two operations take the mode, the next cheque number of
// the mode's cheque book and the value date, and undo and redo bring the account back
// and forth; one operation takes a corrected amount; Cancel changes nothing; the
// dialog's picture.
#include "account/VUVCompte.h"
#include "core/CPDates.h"
#include "core/CPString.h"
#include "platform/Clock.h"
#include "platform/System.h"
#include "records/Categorie.h"
#include "register/VUVCompteListRegler.h"
#include "register/VUVCompteListView.h"
#include "tests/register/EntryDialogTestSupport.h"
#include "tests/register/RegisterTestSupport.h"
#include "tests/support/TestStrings.h"
#include "ui/CPDialogTextItem.h"

#include <sstream>

namespace {

uint32_t Day(int d, int m, int y) {
    return CPGetDate(uint16_t(d), uint16_t(m), uint16_t(y)) + 12 * 3600;
}

template <size_t N> void Set(unsigned char (&field)[N], const std::string& macRoman) {
    CPSetFieldText(field, N, Pascal(macRoman));
}

template <size_t N> std::string Field(const unsigned char (&field)[N]) {
    unsigned char text[256];
    CPGetFieldText(field, N, text);
    return Text(text);
}

class Regler : public EntryDialogTest {
protected:
    enum : short { kBook = 1, kCheque = 1, kVirement = 2 };

    void SetUp() override {
        EntryDialogTest::SetUp();
        PlatformSetTestClock(Day(14, 3, 2026));
        PlatformSetScreenBounds(PlatformRect{0, 0, 900, 1440});
        Chequier book;
        book.first = 1000000;
        book.number = 50;
        compte.GetChequiers()->AddResource(kBook, Pascal("Carnet 1"), &book, sizeof book, nullptr);
        Mode cheque;
        cheque.chequierID = kBook;
        cheque.debitModeType.Enabled = 1;
        cheque.debitModeType.ModeType = 1; // a fixed delay
        cheque.debitModeType.Types.Delta.DeltaDay = 2;
        compte.GetModes()->AddResource(kCheque, Pascal("Ch\x8Fque"), &cheque, sizeof cheque, nullptr);
        Mode virement;
        compte.GetModes()->AddResource(kVirement, Pascal("Virement"), &virement, sizeof virement, nullptr);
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
        for (OpRefnum n : numbers) {
            ListDataItem item;
            item.type = kVUVListOperationItem;
            item.data.op.op = n;
            items.AddItem(item);
        }
        List().GetListView()->SetUserSelection(items);
    }
    OpRefnum Add(const std::string& label, double montant, short mode, OpStatus status = kOpPrevu,
                 const std::string& cheque = "") {
        Operation op;
        op.date = Day(2, 3, 2026);
        op.mois = 3;
        Set(op.libelle, label);
        op.montant = montant;
        op.status = status;
        op.mode = mode;
        Set(op.noCheque, cheque);
        int32_t id = 0;
        compte.AddOperation(op, &id, false);
        compte.GetOperation(id, &op);
        return op.header.dataID;
    }
    Operation Get(OpRefnum number) {
        Operation op;
        int32_t id = 0;
        EXPECT_TRUE(compte.FindOperation(number, &op, &id));
        return op;
    }
    std::string Snapshot() {
        std::ostringstream out;
        Operation op;
        int32_t id = 0;
        for (bool more = compte.GetFirstOperation(op, id); more; more = compte.GetNextOperation(op, id))
            out << op.header.dataID << ':' << Field(op.libelle) << '|' << op.montant << '|' << int(op.status)
                << '|' << op.datePointe << '|' << op.mode << '|' << Field(op.noCheque) << '\n';
        return out.str();
    }

    TestCompteList* list = nullptr;
};

TEST_F(Regler, TwoOperationsTakeTheNextChequeAndTheValueDateAndUndo) {
    Add("Used", -5, kCheque, kOpEngage, "1000000"); // the book's first number is taken
    const OpRefnum loyer = Add("Loyer", -850, kCheque);
    const OpRefnum eau = Add("Eau", -42.10, 0);
    const OpRefnum done = Add("Vieux", -1, kVirement, kOpPointe);
    Select({loyer, eau, done});
    const std::string before = Snapshot();

    bool enabled = false, checked = true;
    ASSERT_TRUE(List().GetCommandState(3016, &enabled, &checked));
    EXPECT_TRUE(enabled);
    PressReturn();
    ASSERT_TRUE(List().DoCommand(3016));
    EXPECT_TRUE(input.empty());

    uint32_t valeur = 0;
    ASSERT_TRUE(compte.DateToDatePointe(CPGetDate(14, 3, 2026), kCheque, kMontantDebit, &valeur));
    for (OpRefnum n : {loyer, eau}) {
        SCOPED_TRACE(n);
        const Operation o = Get(n);
        EXPECT_EQ(o.status, kOpPointe);
        EXPECT_EQ(o.mode, kCheque);
        EXPECT_EQ(Field(o.noCheque), "1000001") << "the used number is passed over";
        EXPECT_EQ(o.datePointe, valeur);
    }
    EXPECT_DOUBLE_EQ(Get(eau).montant, -42.10);
    EXPECT_EQ(Get(done).mode, kVirement) << "reconciled before: untouched";
    ExtMontant total;
    List().GetReglementTotal(&total);
    EXPECT_NEAR(double(total), -892.10, 1e-9);
    const std::string after = Snapshot();

    ASSERT_TRUE(List().GetActionHandler().UndoLastAction());
    EXPECT_EQ(Snapshot(), before);
    ASSERT_TRUE(List().GetActionHandler().RedoLastAction());
    EXPECT_EQ(Snapshot(), after);
}

TEST_F(Regler, CancelChangesNothing) {
    const OpRefnum loyer = Add("Loyer", -850, kCheque);
    Select({loyer});
    const std::string before = Snapshot();
    PressEscape();
    List().DoCommand(3016);
    EXPECT_TRUE(input.empty());
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(Regler, OneOperationTakesTheCorrectedAmountWithTheTotalsSign) {
    VUVCompteListReglementDialog dialog(List(), 1, -120, kVirement);
    ASSERT_NE(dialog.GetDialog(), nullptr);
    EXPECT_EQ(ItemText(dialog, kReglementMontant), "120,00");
    EXPECT_EQ(ItemText(dialog, kReglementCheque), "") << "no cheque book for the mode";
    dialog.Montant().SetText(EntryPString("100"));
    VUVReglementChoices choices;
    ASSERT_TRUE(dialog.Store(&choices));
    EXPECT_DOUBLE_EQ(choices.montant, -100);
    EXPECT_EQ(choices.mode, kVirement);
    EXPECT_FALSE(choices.partiel);
}

TEST_F(Regler, TheDialogShowsTheTotalOfSeveralOperations) {
    Add("Loyer", -850, kCheque);
    VUVCompteListReglementDialog dialog(List(), 3, -1234.5, kCheque);
    ASSERT_NE(dialog.GetDialog(), nullptr);
    unsigned char title[256];
    dialog.GetTitle(title);
    EXPECT_NE(EntryText(title).find("-1"), std::string::npos) << EntryText(title);
    EXPECT_EQ(ItemText(dialog, kReglementCheque), "1000000");
    ExpectGolden(dialog, "reglement");
}

} // namespace
