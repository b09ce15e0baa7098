// The events dialog of an account's opening: postponing, skipping and carrying out
// rows with a series of occurrences kept in step, its buttons, its rows as drawn and
// read, and an account whose due operations and pending transfer are proposed at
// opening and applied once.
#include "account/VUVCompte.h"
#include "core/CPDates.h"
#include "core/CPStream.h"
#include "core/CPString.h"
#include "records/OperationAuto.h"
#include "records/VUVOperationAutoSets.h"
#include "register/VUVOpenEventsDialog.h"
#include "core/CPCommandHandler.h"
#include "tests/register/RegisterTestSupport.h"
#include "platform/Clock.h"
#include "tests/register/EntryDialogTestSupport.h"
#include "tests/support/FakeGroupCompte.h"

namespace {

uint32_t Day(int d, int m) {
    return CPGetDate(uint16_t(d), uint16_t(m), uint16_t(2026));
}

VUVOpenEvent Event(int32_t source, bool repeat, const char* label, uint32_t date) {
    VUVOpenEvent e;
    e.kind = kOpenEventOperation;
    e.action = kOpenEventCreateEngage;
    e.sourceID = source;
    e.followUp = repeat;
    e.date = date;
    e.status = kOpEngage;
    CPDialogSetPString(label, e.libelle);
    return e;
}

struct OpenEventsDialog : EntryDialogTest {
    // Three monthly occurrences of source 1 with one of source 2 between them.
    void Fill() {
        events.AddItem(Event(1, false, "Loyer", Day(1, 1)));
        events.AddItem(Event(2, false, "Salaire", Day(2, 1)));
        events.AddItem(Event(1, true, "Loyer", Day(1, 2)));
        events.AddItem(Event(1, true, "Loyer", Day(1, 3)));
    }
    // One letter per row: c carried out, p postponed, s skipped.
    std::string Flags() {
        std::string out;
        for (uint32_t n = 1; n <= events.GetNumItems(); ++n) {
            VUVOpenEvent e;
            events.GetArrayItem(n, e);
            out += e.skip ? (e.postpone ? '?' : 's') : e.postpone ? 'p' : 'c';
        }
        return out;
    }
    void Select(VUVOpenEventsDialog& dialog, std::initializer_list<short> rows) {
        dialog.List().ClearSelection();
        for (short row : rows) dialog.List().SelectRow(row, true);
        dialog.UpdateButtons();
    }
    CPArray_T<VUVOpenEvent> events;
};

TEST_F(OpenEventsDialog, ASeriesIsPostponedSkippedAndCarriedOutTogether) {
    Fill();
    VUVOpenEventsDialog dialog(&compte, events);
    ASSERT_NE(dialog.GetDialog(), nullptr);
    EXPECT_EQ(dialog.List().GetNbOfRows(), 4);
    // Nothing selected: the three buttons wait.
    for (short item : {kOpenEventsPostpone, kOpenEventsSkip, kOpenEventsCarryOut})
        EXPECT_FALSE(dialog.GetButtonState(item)) << item;

    // Postponing the second occurrence takes the third along, not the first, and
    // leaves the other source alone.
    Select(dialog, {2});
    EXPECT_TRUE(dialog.GetButtonState(kOpenEventsPostpone));
    dialog.Postpone();
    EXPECT_EQ(Flags(), "ccpp");
    // Carrying out the third withdraws the postponement of the second.
    Select(dialog, {3});
    dialog.CarryOut();
    EXPECT_EQ(Flags(), "cccc");

    // With the first skipped and the second postponed, skipping the third carries
    // the second out; the first stays skipped.
    Select(dialog, {0});
    dialog.Skip();
    Select(dialog, {2});
    dialog.Postpone();
    EXPECT_EQ(Flags(), "scpp");
    Select(dialog, {3});
    dialog.Skip();
    EXPECT_EQ(Flags(), "sccs");
    // The other source between them is left alone by every scan.
    Select(dialog, {1});
    dialog.Postpone();
    Select(dialog, {3});
    dialog.CarryOut();
    EXPECT_EQ(Flags(), "spcc");

    // Rows read as sentences; the dialog's title names the account.
    Select(dialog, {1});
    PlatformAccessibleInfo info;
    dialog.List().Describe(info);
    EXPECT_NE(info.value.find("Créer l’opération engagée « Salaire » : Reporter"), std::string::npos) << info.value;
    unsigned char title[256];
    dialog.GetTitle(title);
    EXPECT_EQ(EntryText(title), "Événements de Compte courant");
    ExpectGolden(dialog, "evenements");
}

// Two scheduled operations due and a transfer another account left: proposed at
// opening, OK applies them, and the next opening has nothing left to propose.
TEST_F(OpenEventsDialog, DueOperationsAndATransferAreProposedAndAddedOnce) {
    FakeContainer container;
    auto addAuto = [&](const char* label, uint32_t next, const char* montant) {
        OperationAuto a;
        a.next = next;
        CPDialogSetPString(label, a.libelle);
        CPDialogSetPString(montant, a.montant);
        a.debCred = kMontantDebit;
        auto* autos = compte.GetOpAutomatiques();
        const short id = autos->GetUniqueID();
        autos->AddResource(id, EntryPString(label), a, nullptr);
    };
    addAuto("Loyer", Day(5, 3), "650");
    addAuto("Assurance", Day(8, 3), "42");
    {
        MemoryCompte other("Livret", "/comptes");
        other.Open();
        Operation op;
        CPDialogSetPString("Vers le courant", op.libelle);
        op.montant = -120;
        op.date = Day(6, 3);
        op.status = kOpEngage;
        int32_t id = 0;
        other.AddOperation(op, &id, false);
        CPHandleStream stream;
        ASSERT_TRUE(other.ConvertVirementToEvent(id, op, true, stream));
        std::vector<char> bytes(size_t(stream.GetLength()) + 1);
        stream.SetMarker(0, kCPFromStart);
        int32_t n = stream.GetLength();
        stream.ReadData(bytes.data(), &n);
        compte.GetVirementEvts()->AddResource(compte.GetVirementEvts()->GetUniqueID(), EntryPString("A77"),
                                              bytes.data(), uint32_t(n), nullptr);
    }
    const auto live = [&] {
        std::vector<std::string> labels;
        Operation op;
        int32_t id = 0;
        for (bool more = compte.GetFirstOperation(op, id); more; more = compte.GetNextOperation(op, id))
            labels.push_back(EntryText(op.libelle));
        std::sort(labels.begin(), labels.end());
        return labels;
    };

    PressReturn();
    compte.HandleOpenEvents(false, Day(10, 3));
    EXPECT_TRUE(input.empty()) << "the events were not proposed";
    const std::vector<std::string> added{"Assurance", "Loyer", "Vers le courant"};
    EXPECT_EQ(live(), added);
    // Opened again: nothing is proposed (no key is there to answer) or added.
    compte.HandleOpenEvents(false, Day(10, 3));
    EXPECT_EQ(live(), added);

    // Cancelled: nothing applied, and the events wait for the next opening.
    addAuto("Eau", Day(9, 3), "30");
    PressEscape();
    compte.HandleOpenEvents(false, Day(10, 3));
    EXPECT_TRUE(input.empty());
    EXPECT_EQ(live(), added);
    CPArray_T<VUVOpenEvent> waiting;
    compte.BuildOpenEventsArray(false, Day(10, 3), waiting);
    EXPECT_EQ(waiting.GetNumItems(), 1u);
}

// The register handles what fell due up to today as the account's opening does, and
// what was undoable before no longer is; asked to check the account's setting, an
// account that does not generate its operations gets nothing.
TEST_F(OpenEventsDialog, TheRegisterHandlesTodaysEventsAndForgetsTheUndo) {
    struct Undoable : CPAction {
        Undoable() : CPAction(0, 0, 0, 0) {}
        bool DoAction() override { return true; }
        bool UndoAction() override { return true; }
    };
    FakeContainer container;
    PlatformSetTestClock(Day(10, 3) + 12 * 3600);
    OperationAuto a;
    a.next = Day(5, 3);
    CPDialogSetPString("Loyer", a.libelle);
    CPDialogSetPString("650", a.montant);
    a.debCred = kMontantDebit;
    compte.GetOpAutomatiques()->AddResource(1, EntryPString("Loyer"), a, nullptr);
    auto* list = new TestCompteList(compte); // the account deletes it
    list->ICompteList(nullptr);

    compte.SetGenerateOpAuto(false);
    list->DoUserHandleTodayEvents(true);
    EXPECT_EQ(compte.GetNbOfOperations(), 0);

    ASSERT_TRUE(list->GetActionHandler().PostToDoAction(new Undoable));
    PressReturn();
    list->DoUserHandleTodayEvents(false);
    EXPECT_TRUE(input.empty()) << "the events were not proposed";
    EXPECT_EQ(compte.GetNbOfOperations(), 1);
    EXPECT_FALSE(list->GetActionHandler().UndoLastAction());
    PlatformSetTestClock(std::nullopt);
}

} // namespace
