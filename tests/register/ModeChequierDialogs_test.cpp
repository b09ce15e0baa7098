// The payment-mode and cheque-book editors over an account in memory: the sections
// and presets a mode's kind brings, what OK writes, a card's expiry typed as a month,
// a cheque book's current cheque kept inside it, and the account's cheque-book
// choice and re-basing going through these dialogs.
#include "account/VUVCompte.h"
#include "core/CPDates.h"
#include "records/Mode.h"
#include "records/VUVCompteReferenceSets.h"
#include "register/VUVModeChequierDialogs.h"
#include "tests/register/EntryDialogTestSupport.h"
#include "ui/CPDialogPopUpItem.h"
#include "ui/CPDialogTextItem.h"
#include "ui/CPResourceSetDialogItems.h"

namespace {

struct ModeChequierDialogs : EntryDialogTest {
    short AddBook(const char* name, int32_t first, int16_t number, int16_t next = 1) {
        return AddRecord<Chequier>(*compte.GetChequiers(), name, [&](Chequier& b) {
            b.first = first, b.number = number, b.next = next;
        });
    }
};

TEST_F(ModeChequierDialogs, AKindChosenSetsItsSectionsAndPresets) {
    Mode mode;
    VUVModeDialog dialog(&compte, EntryPString("Carte bleue"), mode);
    ASSERT_NE(dialog.GetDialog(), nullptr);
    dialog.Kind().SetValue(3); // kind 2
    dialog.ItemHit(kModeKind);
    unsigned char name[256];
    Mode stored;
    ASSERT_TRUE(dialog.Store(name, stored));
    EXPECT_EQ(stored.type, 2);
    for (const ModeTypeInfo* rule : {&stored.debitModeType, &stored.creditModeType}) {
        EXPECT_TRUE(rule->Enabled);
        EXPECT_EQ(rule->ModeType, 2);
        EXPECT_EQ(rule->Types.Differed.MonthDay, 31);
        EXPECT_EQ(rule->Types.Differed.StopDay, 25);
    }
    EXPECT_TRUE(dialog.GetItemEnable(kModeReleveSepare));
    EXPECT_FALSE(dialog.GetItemEnable(kModeChequierOn));
    EXPECT_FALSE(dialog.Check(kModeChequierOn).GetValue());

    // From 2 to 1: no credit rule, a delay of five days for debits.
    dialog.Kind().SetValue(2);
    dialog.ItemHit(kModeKind);
    ASSERT_TRUE(dialog.Store(name, stored));
    EXPECT_FALSE(dialog.GetItemEnable(kModeCreditOn));
    EXPECT_FALSE(stored.creditModeType.Enabled);
    EXPECT_TRUE(stored.debitModeType.Enabled);
    EXPECT_EQ(stored.debitModeType.ModeType, 1);
    EXPECT_EQ(stored.debitModeType.Types.Delta.DeltaDay, 5);
    EXPECT_FALSE(stored.releveSepare);
    EXPECT_FALSE(dialog.GetItemEnable(kModeReleveSepare));
    EXPECT_TRUE(dialog.Check(kModeChequierOn).GetValue());
    EXPECT_EQ(EntryText(name), "Carte bleue");
}

// The account's modes open the dialog: Escape leaves the mode as it was, Return
// keeps what the dialog shows.
TEST_F(ModeChequierDialogs, TheModesTableEditsThroughTheDialog) {
    const short id = AddRecord<Mode>(*compte.GetModes(), "Virement", [](Mode& m) {
        m.type = 4;
        m.releveSepare = 1;
        CPDialogSetPString("M DUPONT", m.titulaireCarte);
    });
    auto* modes = compte.GetModes();
    unsigned char name[256];
    modes->GetResourceName(id, name);
    Mode mode;
    modes->GetResource(id, &mode);
    PressEscape();
    EXPECT_FALSE(modes->EditResource(name, &mode));
    PressReturn();
    ASSERT_TRUE(modes->EditResource(name, &mode));
    EXPECT_TRUE(input.empty());
    EXPECT_EQ(EntryText(name), "Virement");
    EXPECT_EQ(mode.type, 4);
    EXPECT_TRUE(mode.releveSepare);
    EXPECT_EQ(EntryText(mode.titulaireCarte), "M DUPONT");
}

TEST_F(ModeChequierDialogs, TheChequeBookBoxAndPopUpGiveTheModesBook) {
    const short book = AddBook("Carnet BNP", 1000, 50);
    struct Case {
        const char* trace;
        bool ticked;
        short chosen;
        bool ask;
        short id;
    } cases[] = {
        {"a book chosen", true, book, false, book},
        {"ticked, none chosen: asked at entry", true, 0, true, 0},
        {"not ticked", false, book, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trace);
        Mode mode;
        VUVModeDialog dialog(&compte, EntryPString("Chèque"), mode);
        ASSERT_NE(dialog.Chequier(), nullptr);
        dialog.Chequier()->SetValue(c.chosen);
        dialog.ItemHit(kModeChequier);
        dialog.Check(kModeChequierOn).SetValue(c.ticked);
        unsigned char name[256];
        ASSERT_TRUE(dialog.Store(name, mode));
        EXPECT_EQ(bool(mode.askForChequier), c.ask);
        EXPECT_EQ(mode.chequierID, c.id);
    }
    // A book chosen while the box was clear ticks it.
    Mode mode;
    mode.type = 1;
    mode.debitModeType.Enabled = 1;
    mode.debitModeType.ModeType = 1;
    mode.debitModeType.Types.Delta.DeltaDay = 2;
    VUVModeDialog dialog(&compte, EntryPString("Chèque"), mode);
    dialog.Check(kModeChequierOn).SetValue(false);
    dialog.Chequier()->SetValue(book);
    dialog.ItemHit(kModeChequier + 1);
    EXPECT_TRUE(dialog.Check(kModeChequierOn).GetValue());
    ExpectGolden(dialog, "mode");
}

TEST_F(ModeChequierDialogs, AnExpiryTypedAsAMonthIsThatMonthsLastDay) {
    const struct {
        const char* typed;
        uint32_t date;
    } cases[] = {
        {"09/12", CPGetDate(30, 9, 2012)},
        {"2/24", CPGetDate(29, 2, 2024)},
        {"12/26", CPGetDate(31, 12, 2026)},
        {"15/03/2027", CPGetDate(15, 3, 2027)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        Mode mode;
        VUVModeDialog dialog(&compte, EntryPString("Carte"), mode);
        dialog.Text(kModeExpiration).SetText(EntryPString(c.typed));
        dialog.ExpirationLeft();
        unsigned char name[256];
        ASSERT_TRUE(dialog.Store(name, mode));
        EXPECT_EQ(uint32_t(mode.expirationCarte), c.date);
    }
}

TEST_F(ModeChequierDialogs, TheCurrentChequeStaysInsideTheBook) {
    Chequier book;
    book.first = 1000, book.number = 50, book.next = 1;
    const struct {
        long current;
        bool stored;
        int16_t next;
    } cases[] = {{1049, true, 50}, {1000, true, 1}, {1050, false, 0}, {999, false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.current);
        ui.requests.clear();
        VUVChequierDialog dialog(EntryPString("Carnet"), book);
        EXPECT_EQ(ItemText(dialog, kChequierFirst), "0001000");
        dialog.Current().SetLong(c.current);
        unsigned char name[256];
        Chequier stored = book;
        EXPECT_EQ(dialog.Store(name, stored), c.stored);
        if (c.stored) {
            EXPECT_EQ(stored.next, c.next);
            EXPECT_TRUE(ui.requests.empty());
        } else {
            const auto alerts = ui.Of(PlatformRequestKind::Alert);
            ASSERT_EQ(alerts.size(), 1u);
            EXPECT_EQ(alerts[0].message.listId, 353);
            EXPECT_EQ(alerts[0].message.index, 13);
        }
    }
    // A new first number takes a current cheque it no longer holds along; one it
    // holds stays.
    Chequier moved = book;
    moved.next = 11; // 1010
    VUVChequierDialog dialog(EntryPString("Carnet"), moved);
    dialog.First().SetText(EntryPString("2000"));
    dialog.FirstLeft();
    EXPECT_EQ(ItemText(dialog, kChequierFirst), "0002000");
    EXPECT_EQ(ItemText(dialog, kChequierCurrent), "0002000");
    dialog.First().SetText(EntryPString("1990"));
    dialog.FirstLeft();
    EXPECT_EQ(ItemText(dialog, kChequierCurrent), "0002000");
    dialog.Prefix().SetText(EntryPString("AB"));
    unsigned char name[256];
    ASSERT_TRUE(dialog.Store(name, moved));
    EXPECT_EQ(moved.first, 1990);
    EXPECT_EQ(moved.next, 11);
    EXPECT_EQ(EntryText(moved.prefix), "AB");
    ExpectGolden(dialog, "chequier");
}

TEST_F(ModeChequierDialogs, TheAccountRebasesABookAndChoosesOneForAModeThatAsks) {
    const short bnp = AddBook("Carnet BNP", 1000, 50);
    const short poste = AddBook("Carnet Poste", 5000, 25, 3);
    // Re-based on a number outside it: the book's editor confirms.
    PressReturn();
    EXPECT_TRUE(compte.UpdateChequier(bnp, EntryPString("0002000")));
    Chequier book;
    compte.GetChequiers()->GetResource(bnp, &book);
    EXPECT_EQ(book.first, 2000);
    EXPECT_EQ(book.next, 2);
    // Cancelled in the editor: nothing changes.
    PressEscape();
    EXPECT_FALSE(compte.UpdateChequier(bnp, EntryPString("0003000")));
    compte.GetChequiers()->GetResource(bnp, &book);
    EXPECT_EQ(book.first, 2000);

    const short asks = AddRecord<Mode>(*compte.GetModes(), "Chèque", [](Mode& m) { m.askForChequier = 1; });
    const short never = AddRecord<Mode>(*compte.GetModes(), "Espèces", [](Mode&) {});
    short chosen = 0;
    unsigned char number[256];
    ui.chooseAnswers = {std::vector<int16_t>{1}};
    ASSERT_TRUE(compte.GetNextNoCheque(asks, &chosen, number, 0));
    EXPECT_EQ(chosen, poste);
    EXPECT_EQ(EntryText(number), "0005002");
    ASSERT_FALSE(ui.choiceRequests.empty());
    EXPECT_EQ(PlatformMacRomanToUTF8(ui.choiceRequests.back().prompt.text), "Choisissez le chéquier :");
    ui.chooseAnswers = {std::nullopt};
    EXPECT_FALSE(compte.GetNextNoCheque(asks, &chosen, number, 0));
    EXPECT_FALSE(compte.GetNextNoCheque(never, &chosen, number, 0));
}

} // namespace
