// Settling selected operations: two operations take the mode, the next cheque number of
// the mode's cheque book and the value date, and undo and redo bring the account back
// and forth; one operation takes a corrected amount; Cancel changes nothing; the
// dialog's picture. Payment notices: refused lines, notices received by a local
// server with their variables filled in, and a refused send that is not counted.
#include "account/VUVCompte.h"
#include "core/CPDates.h"
#include "core/CPString.h"
#include "platform/Clock.h"
#include "platform/MacRoman.h"
#include "platform/System.h"
#include "records/Categorie.h"
#include "register/VUVCompteListRegler.h"
#include "register/VUVCompteListView.h"
#include "tests/register/EntryDialogTestSupport.h"
#include "tests/register/RegisterTestSupport.h"
#include "tests/support/LocalSmtpServer.h"
#include "tests/support/TestStrings.h"
#include "records/UserCompte.h"
#include "script/mail/CPMailSender.h"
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
        EXPECT_EQ(o.status, kOpEngage) << "settled: committed, not reconciled";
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
    CPArray_T<ListDataItem> lines;
    VUVCompteListReglementDialog dialog(List(), 1, -120, kVirement, lines);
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
    CPArray_T<ListDataItem> lines;
    VUVCompteListReglementDialog dialog(List(), 3, -1234.5, kCheque, lines);
    ASSERT_NE(dialog.GetDialog(), nullptr);
    unsigned char title[256];
    dialog.GetTitle(title);
    EXPECT_NE(EntryText(title).find("-1"), std::string::npos) << EntryText(title);
    EXPECT_EQ(ItemText(dialog, kReglementCheque), "1000000");
    ExpectGolden(dialog, "reglement");
}

TEST_F(Regler, APartialPaymentLeavesTheRestPlannedExceptWhereNothingCanBeSplit) {
    // Date, keep, mode, cheque, full payment, then partial: Space picks it; then the amount.
    auto partial = [&](const std::string& amount) {
        for (int t = 0; t < 5; ++t)
            input.push_back(Key(0, U'\t', 48));
        input.push_back(Key(0, U' ', 49));
        input.push_back(Key(0, U'\t', 48));
        Type(amount);
        PressReturn();
        List().DoCommand(3016);
        EXPECT_TRUE(input.empty());
    };
    const OpRefnum facture = Add("Facture", -120, kVirement);
    Select({facture});
    const std::string before = Snapshot();
    partial("50");
    EXPECT_DOUBLE_EQ(Get(facture).montant, -50);
    EXPECT_EQ(Get(facture).status, kOpEngage);
    double rest = 0;
    int planned = 0;
    Operation op;
    int32_t id = 0;
    for (bool more = compte.GetFirstOperation(op, id); more; more = compte.GetNextOperation(op, id))
        if (op.header.dataID != facture && op.status == kOpPrevu) rest += op.montant, ++planned;
    EXPECT_EQ(planned, 1);
    EXPECT_DOUBLE_EQ(rest, -70);
    ASSERT_TRUE(List().GetActionHandler().UndoLastAction());
    EXPECT_EQ(Snapshot(), before);

    // A fictive operation cannot be split: told so, and settled whole.
    Operation fictive;
    fictive.date = Day(2, 3, 2026);
    Set(fictive.libelle, "Provision");
    fictive.montant = -300;
    fictive.fictive = 1;
    fictive.mode = kVirement;
    compte.AddOperation(fictive, &id, false);
    compte.GetOperation(id, &fictive);
    Select({fictive.header.dataID});
    ui.requests.clear();
    partial("100");
    EXPECT_DOUBLE_EQ(Get(fictive.header.dataID).montant, -300);
    EXPECT_EQ(Get(fictive.header.dataID).status, kOpEngage);
    bool told = false;
    for (const auto& r : ui.requests)
        told |= r.message.listId == 438 && r.message.index == 17;
    EXPECT_TRUE(told);
}

TEST_F(Regler, AChequeNumberAlreadyUsedIsConfirmedOnOK) {
    Add("Ancien", -5, kVirement, kOpEngage, "77");
    const OpRefnum loyer = Add("Loyer", -850, kVirement);
    Select({loyer});
    const std::string before = Snapshot();
    for (int t = 0; t < 3; ++t)
        input.push_back(Key(0, U'\t', 48));
    Type("77");
    PressReturn(); // declined: the dialog stays
    PressEscape();
    List().DoCommand(3016);
    EXPECT_TRUE(input.empty());
    EXPECT_EQ(Snapshot(), before);
    bool asked = false;
    for (const auto& r : ui.requests)
        asked |= r.kind == PlatformRequestKind::YesNo && r.message.listId == 444 && r.message.index == 18;
    EXPECT_TRUE(asked);

    ui.requests.clear();
    ui.yesNoAnswers.push_back(true);
    for (int t = 0; t < 3; ++t)
        input.push_back(Key(0, U'\t', 48));
    Type("77");
    PressReturn();
    List().DoCommand(3016);
    EXPECT_EQ(Field(Get(loyer).noCheque), "77");
}

// ---- payment notices

class Notices : public Regler {
protected:
    OpRefnum AddFor(const std::string& label, double montant, short tiers, const std::string& piece) {
        Operation op;
        op.date = Day(2, 3, 2026);
        Set(op.libelle, label);
        op.montant = montant;
        op.tiers = tiers;
        Set(op.noPiece, piece);
        int32_t id = 0;
        compte.AddOperation(op, &id, false);
        compte.GetOperation(id, &op);
        return op.header.dataID;
    }
    short Tiers(const char* name, const std::string& prenom, const std::string& nom, const std::string& email) {
        return AddRecord<UserTiers>(*compte.GetTiers(), name, [&](UserTiers& t) {
            Set(t.prenom, prenom);
            Set(t.nom, nom);
            Set(t.email, email);
        });
    }
    static CPArray_T<ListDataItem> Lines(const std::vector<OpRefnum>& numbers) {
        CPArray_T<ListDataItem> items;
        for (OpRefnum n : numbers) {
            ListDataItem item;
            item.type = kVUVListOperationItem;
            item.data.op.op = n;
            items.AddItem(item);
        }
        return items;
    }
    std::vector<std::string> Told() {
        std::vector<std::string> texts;
        for (const auto& r : ui.requests)
            if (r.kind == PlatformRequestKind::Alert || r.kind == PlatformRequestKind::Warning)
                texts.push_back(PlatformMacRomanToUTF8(r.message.text));
        return texts;
    }
    static CPMailServer Local(const LocalSmtpServer& server) {
        CPMailServer where;
        where.host = "127.0.0.1";
        where.port = server.Port();
        return where;
    }
};

TEST_F(Notices, TheCheckRefusesLinesThatCannotBeMailed) {
    const short dupont = Tiers("Dupont SA", "Jean", "Dupont", "jean@example.org");
    const short blank = Tiers("Martin", "", "Martin", "   ");
    const OpRefnum good = AddFor("Loyer", -850, dupont, "F1");
    const struct {
        const char* trace;
        OpRefnum op;
        std::string told;
    } cases[] = {
        {"no third party", AddFor("Eau", -42, 0, ""), "L'opération 'Eau' n'a pas de tiers !"},
        {"missing", AddFor("Gaz", -30, 99, ""), "Le tiers de l'opération 'Gaz' n'existe pas !"},
        {"blank address", AddFor("Box", -20, blank, ""), "Le tiers 'Martin' n'a pas d'email !"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.trace);
        ui.requests.clear();
        CPArray_T<ListDataItem> lines = Lines({good, c.op});
        EXPECT_FALSE(List().CheckForEmails(lines, false));
        EXPECT_TRUE(Told().empty());
        EXPECT_FALSE(List().CheckForEmails(lines, true));
        EXPECT_EQ(Told(), std::vector<std::string>{c.told});
    }
    CPArray_T<ListDataItem> lines = Lines({good});
    EXPECT_TRUE(List().CheckForEmails(lines, true));
}

TEST_F(Notices, EachThirdPartyReceivesItsNoticeFilledIn) {
    const short dupont = Tiers("Dupont SA", "Jean", "Dupont", "jean@example.org");
    const short durand = Tiers("Durand", "", "Durand", "durand@example.org");
    const OpRefnum a = AddFor("Loyer", -234.5, dupont, "F12");
    const OpRefnum b = AddFor("Travaux", -80, durand, "F13");
    LocalSmtpServer server;
    const int sent = List().SendReglementEmails(
        Lines({a, b}), "moi@example.org", "Avis", {"jean@example.org", "durand@example.org"},
        "Bonjour <NOM_COMPLET>,\rfacture <nofacture> : <MONTANT>, <INCONNU>.", Local(server));
    EXPECT_EQ(sent, 2);
    EXPECT_EQ(Told(), std::vector<std::string>{"2 mails envoyés."});
    const auto messages = server.Messages();
    ASSERT_EQ(messages.size(), 2u);
    const struct {
        const char* to;
        const char* line1;
        const char* line2;
    } expected[] = {
        {"jean@example.org", "Bonjour Jean Dupont,", "facture F12 : -234,50, <INCONNU>."},
        {"durand@example.org", "Bonjour Durand,", "facture F13 : -80,00, <INCONNU>."},
    };
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(messages[i].mailFrom, "moi@example.org");
        EXPECT_EQ(messages[i].rcptTo, std::vector<std::string>{expected[i].to});
        EXPECT_NE(messages[i].data.find(std::string(expected[i].line1) + "\r\n"), std::string::npos)
            << messages[i].data;
        EXPECT_NE(messages[i].data.find(expected[i].line2), std::string::npos) << messages[i].data;
    }
}

TEST_F(Notices, NothingIsClaimedSentThatWasNot) {
    const short dupont = Tiers("Dupont SA", "Jean", "Dupont", "jean@example.org");
    const OpRefnum a = AddFor("Loyer", -234.5, dupont, "F12");
    const OpRefnum b = AddFor("Eau", -12, dupont, "F14");
    {
        // A recipient removed: the notices no longer match the lines.
        LocalSmtpServer server;
        EXPECT_EQ(List().SendReglementEmails(Lines({a, b}), "moi@example.org", "Avis", {"jean@example.org"},
                                             "<MONTANT>", Local(server)),
                  0);
        EXPECT_EQ(Told(), std::vector<std::string>{"Aucun mail envoyé."});
        EXPECT_TRUE(server.Messages().empty());
    }
    ui.requests.clear();
    LocalSmtpServer::Options options;
    options.rcptCode = 550;
    LocalSmtpServer refusing(options);
    EXPECT_EQ(List().SendReglementEmails(Lines({a}), "moi@example.org", "Avis", {"jean@example.org"}, "<MONTANT>",
                                         Local(refusing)),
              0);
    const std::vector<std::string> told = Told();
    ASSERT_EQ(told.size(), 2u) << "the failure, then the count";
    EXPECT_FALSE(told[0].empty());
    EXPECT_EQ(told[1], "Aucun mail envoyé.");
    EXPECT_TRUE(refusing.Messages().empty());
}

} // namespace

