// Settling with payment notices, end to end: the e-mail box ticked in the settlement
// dialog, the e-mail form filled from the keyboard and sent, and a local mail server
// receiving one notice per third party with its variables filled in; a line without a
// third party refuses the box. The form's answer with attachments by recipient.
#include "account/VUVCompte.h"
#include "app/VUVGlobalPreferences.h"
#include "contacts/VUVSendMailDialog.h"
#include "core/CPDates.h"
#include "core/CPString.h"
#include "platform/Clock.h"
#include "platform/MacRoman.h"
#include "platform/System.h"
#include "platform/wm/PlatformWindow.h"
#include "records/Categorie.h"
#include "records/UserCompte.h"
#include "register/VUVCompteListRegler.h"
#include "register/VUVCompteListView.h"
#include "script/CPScriptHooks.h"
#include "script/mail/VUVSendMailForm.h"
#include "tests/register/EntryDialogTestSupport.h"
#include "tests/register/RegisterTestSupport.h"
#include "tests/support/LocalSmtpServer.h"
#include "tests/support/MemoryUserPreferences.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestStrings.h"

#include <filesystem>
#include <functional>
#include <fstream>
#include <tuple>

namespace {

uint32_t Day(int d, int m, int y) { return CPGetDate(uint16_t(d), uint16_t(m), uint16_t(y)) + 12 * 3600; }

template <size_t N> void Set(unsigned char (&field)[N], const std::string& macRoman) {
    CPSetFieldText(field, N, Pascal(macRoman));
}

template <size_t N> std::string Field(const unsigned char (&field)[N]) {
    unsigned char text[256];
    CPGetFieldText(field, N, text);
    return Text(text);
}

class ReglerMail : public EntryDialogTest {
protected:
    enum : short { kBook = 1, kCheque = 1 };

    void SetUp() override {
        EntryDialogTest::SetUp();
        PlatformSetTestClock(Day(14, 3, 2026));
        PlatformSetScreenBounds(PlatformRect{0, 0, 900, 1440});
        gGlobalPrefs = &globals;
        VUVUserAddress address;
        CPStrCopy(CPString("compta@exemple.org"), address.email);
        group.SetUserAddress(address);
        Chequier book;
        book.first = 2000000;
        book.number = 50;
        compte.GetChequiers()->AddResource(kBook, Pascal("Carnet"), &book, sizeof book, nullptr);
        Mode cheque;
        cheque.chequierID = kBook;
        compte.GetModes()->AddResource(kCheque, Pascal("Ch\x8Fque"), &cheque, sizeof cheque, nullptr);
    }
    void TearDown() override {
        gGlobalPrefs = nullptr;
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
    OpRefnum Add(const std::string& label, double montant, short tiers, const std::string& piece) {
        Operation op;
        op.date = Day(2, 3, 2026);
        Set(op.libelle, label);
        op.montant = montant;
        op.tiers = tiers;
        op.mode = kCheque;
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
    Operation Get(OpRefnum number) {
        Operation op;
        int32_t id = 0;
        EXPECT_TRUE(compte.FindOperation(number, &op, &id));
        return op;
    }
    void UseServer(const LocalSmtpServer& server) {
        globals.SetSMTPPreferences(CPString("127.0.0.1"), server.Port(), false, CPString(""), CPString(""));
    }
    // Runs the settle command with the script as the user's input; the alerts told.
    std::vector<std::string> Settle(const std::string& script, std::function<void()> action = {}) {
        PlatformScriptOptions options;
        options.goldenDir = std::string(KAMBRIO_SOURCE_DIR) + "/tests/goldens/register";
        options.outDir = std::string(KAMBRIO_BINARY_DIR) + "/test-output/reglermail";
        PlatformScriptRunner runner(*backend, options);
        std::string error;
        EXPECT_TRUE(runner.Load(script, error)) << error;
        EXPECT_TRUE(runner.Run([&] {
            if (action)
                action();
            else
                List().DoCommand(3016);
            PlatformEventPump::Shared().RunMain();
        }));
        for (const std::string& failure : runner.Failures()) ADD_FAILURE() << failure;
        std::vector<std::string> told;
        for (const auto& r : runner.Interaction().requests)
            if (r.kind == PlatformRequestKind::Alert || r.kind == PlatformRequestKind::Warning)
                told.push_back(PlatformMacRomanToUTF8(r.message.text));
        return told;
    }

    VUVGlobalPreferences globals;
    MemoryUserPreferences group;
    TestCompteList* list = nullptr;
};

} // namespace

// The e-mail box of the settlement dialog lies at (16, 174); the form's "Envoyer" at
// (618, 631) in its window.
TEST_F(ReglerMail, TwoSettledOperationsSendTwoNoticesFilledIn) {
    const short dupont = Tiers("Dupont SA", "Jean", "Dupont", "jean@exemple.org");
    const short durand = Tiers("Durand", "", "Durand", " durand@exemple.org ");
    const OpRefnum loyer = Add("Loyer", -1234.5, dupont, "F12");
    const OpRefnum travaux = Add("Travaux", -80, durand, "F13");
    Select({loyer, travaux});
    LocalSmtpServer server;
    UseServer(server);
    const std::vector<std::string> told = Settle(R"(
wait 5
click 30,184
key Return
wait 10
window "Envoi d'emails d'avis de règlements"
assert view "item-2" value="compta@exemple.org"
assert view "item-7" value="pop-up items=2 selected=0 Jean Dupont <jean@exemple.org>"
type "Avis de paiement"
key Tab
key Tab
key Tab
type "Bonjour <NOM>, nous avons réglé <MONTANT> (<nofacture>)."
click 665,643
wait 2
)");
    for (OpRefnum n : {loyer, travaux}) {
        SCOPED_TRACE(n);
        EXPECT_NE(Get(n).status, kOpPrevu) << "settled";
        EXPECT_EQ(Get(n).mode, kCheque);
    }
    EXPECT_EQ(Field(Get(loyer).noCheque), "2000000");
    EXPECT_EQ(Field(Get(travaux).noCheque), "2000000") << "one cheque for the settlement";
    EXPECT_EQ(told, std::vector<std::string>{"2 mails envoyés."});
    const auto messages = server.Messages();
    ASSERT_EQ(messages.size(), 2u);
    const struct {
        const char* to;
        const char* text;
    } expected[] = {
        {"jean@exemple.org", "Bonjour Dupont, nous avons r=C3=A9gl=C3=A9 -1=C2=A0234,50 (F12)."},
        {"durand@exemple.org", "Bonjour Durand, nous avons r=C3=A9gl=C3=A9 -80,00 (F13)."},
    };
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(messages[i].mailFrom, "compta@exemple.org");
        EXPECT_EQ(messages[i].rcptTo, std::vector<std::string>{expected[i].to});
        EXPECT_TRUE(messages[i].overTls);
        EXPECT_NE(messages[i].data.find("Subject: Avis de paiement"), std::string::npos) << messages[i].data;
        EXPECT_NE(messages[i].data.find(expected[i].text), std::string::npos) << messages[i].data;
    }
}

TEST_F(ReglerMail, LinesOtherThanOperationsTakeNoRecipientAndLeaveTheNoticesToTheirOwn) {
    const short dupont = Tiers("Dupont SA", "Jean", "Dupont", "jean@exemple.org");
    const short durand = Tiers("Durand", "", "Durand", "durand@exemple.org");
    const OpRefnum loyer = Add("Loyer", -1234.5, dupont, "F12");
    const OpRefnum travaux = Add("Travaux", -80, durand, "F13");
    // A date group's header above the two operations.
    CPArray_T<ListDataItem> lines;
    ListDataItem header;
    header.type = kVUVListGroupItem;
    header.data.group.op = loyer;
    lines.AddItem(header);
    const CPArray_T<ListDataItem> ops = Lines({loyer, travaux});
    for (uint32_t n = 1; n <= ops.GetNumItems(); ++n) {
        ListDataItem item;
        ops.GetArrayItem(n, &item);
        lines.AddItem(item);
    }
    LocalSmtpServer server;
    UseServer(server);
    const std::vector<std::string> told = Settle(R"(
wait 10
window "Envoi d'emails d'avis de règlements"
type "Avis"
click 665,643
wait 2
)",
                                                 [&] { EXPECT_TRUE(List().DisplaySendReglementsEmailsDialog(lines)); });
    EXPECT_EQ(told, std::vector<std::string>{"2 mails envoyés."});
    const auto messages = server.Messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].rcptTo, std::vector<std::string>{"jean@exemple.org"});
    EXPECT_EQ(messages[1].rcptTo, std::vector<std::string>{"durand@exemple.org"});
}

TEST_F(ReglerMail, ALineWithoutThirdPartyRefusesTheBox) {
    const short dupont = Tiers("Dupont SA", "Jean", "Dupont", "jean@exemple.org");
    const OpRefnum loyer = Add("Loyer", -850, dupont, "F1");
    const OpRefnum eau = Add("Eau", -42, 0, "");
    Select({loyer, eau});
    const std::vector<std::string> told = Settle(R"(
wait 5
click 30,184
key Return
wait 10
expect no window "Envoi d'emails d'avis de règlements"
)");
    EXPECT_EQ(told, std::vector<std::string>{"L'opération 'Eau' n'a pas de tiers !"});
    EXPECT_NE(Get(loyer).status, kOpPrevu) << "settled without notices";
    EXPECT_NE(Get(eau).status, kOpPrevu);
}

TEST_F(ReglerMail, WithoutTheMailFormNoFormShows) {
    const short dupont = Tiers("Dupont SA", "Jean", "Dupont", "jean@exemple.org");
    CPArray_T<ListDataItem> lines = Lines({Add("Loyer", -100, dupont, "F1")});
    VUVCompteList& list = List();
    const size_t windows = PlatformWindowServer::Shared().Windows().size();
    const VUVSendMailFormFunction form = gScriptHooks.sendMailForm;
    gScriptHooks.sendMailForm = nullptr;
    const bool shown = list.DisplaySendReglementsEmailsDialog(lines);
    gScriptHooks.sendMailForm = form;
    EXPECT_FALSE(shown);
    EXPECT_EQ(PlatformWindowServer::Shared().Windows().size(), windows);
}

TEST_F(ReglerMail, EachNoticeTakesTheAttachmentsOfItsRecipient) {
    const short dupont = Tiers("Dupont SA", "Jean", "Dupont", "jean@exemple.org");
    const short durand = Tiers("Durand", "", "Durand", "durand@exemple.org");
    const OpRefnum a = Add("Loyer", -100, dupont, "F1");
    const OpRefnum b = Add("Travaux", -80, durand, "F2");
    CPArray_T<ListDataItem> lines = Lines({a, b});
    ASSERT_TRUE(List().DisplaySendReglementsEmailsDialog(lines));
    // The form opened on the register: sent at once from here.
    TempFolder folder;
    auto file = [&](const std::string& name) {
        std::ofstream(folder.path + "/" + name) << "contenu " << name;
        FSSpec spec;
        PlatformPathToSpec(folder.path + "/" + name, &spec);
        return spec;
    };
    CPArray_T<VUVSendMailDestinataire> recipients;
    for (const char* address : {"Jean Dupont <jean@exemple.org>", "durand@exemple.org"}) {
        VUVSendMailDestinataire d;
        d.number = recipients.GetNumItems() + 1;
        CPStrCopy(CPString(address), d.address);
        recipients.AddItem(d);
    }
    const std::vector<VUVSendMailEnclosure> enclosures = {
        {0, file("conditions.txt")}, {2, file("facture-durand.txt")}, {1, file("facture-dupont.txt")}};
    LocalSmtpServer server;
    const std::string body = "Ci-joint.";
    Handle h = PlatformNewHandle(body.size());
    std::memcpy(*h, body.data(), body.size());
    VUVCompteList::sSendReglementEmails(&List(), CPString("compta@exemple.org"), CPString("Pieces"), recipients, h,
                                        enclosures, CPString("127.0.0.1"), server.Port(), false, CPString(""),
                                        CPString(""), true);
    PlatformDisposeHandle(h);
    const auto messages = server.Messages();
    ASSERT_EQ(messages.size(), 2u) << "no copy to the sender";
    EXPECT_EQ(messages[0].rcptTo, std::vector<std::string>{"jean@exemple.org"});
    for (const auto& [i, has, hasNot] :
         {std::tuple{0, "facture-dupont.txt", "facture-durand.txt"}, std::tuple{1, "facture-durand.txt", "facture-dupont.txt"}}) {
        SCOPED_TRACE(i);
        EXPECT_NE(messages[size_t(i)].data.find("conditions.txt"), std::string::npos);
        EXPECT_NE(messages[size_t(i)].data.find(has), std::string::npos);
        EXPECT_EQ(messages[size_t(i)].data.find(hasNot), std::string::npos);
    }

    // An attachment gone since it was chosen: that notice is not sent without it.
    std::filesystem::remove(folder.path + "/facture-durand.txt");
    LocalSmtpServer again;
    VUVCompteList::sSendReglementEmails(&List(), CPString("compta@exemple.org"), CPString("Pieces"), recipients,
                                        nullptr, enclosures, CPString("127.0.0.1"), again.Port(), false,
                                        CPString(""), CPString(""), false);
    ASSERT_EQ(again.Messages().size(), 1u);
    EXPECT_EQ(again.Messages()[0].rcptTo, std::vector<std::string>{"jean@exemple.org"});
    // The form opened above, still waiting, is closed by the user.
    PlatformScriptOptions options;
    options.outDir = std::string(KAMBRIO_BINARY_DIR) + "/test-output/reglermail";
    PlatformScriptRunner runner(*backend, options);
    std::string error;
    ASSERT_TRUE(runner.Load("wait 10\nkey Escape\nwait 2\nexpect no window \"Envoi d'emails d'avis de r\u00e8glements\"\n", error))
        << error;
    EXPECT_TRUE(runner.Run([] { PlatformEventPump::Shared().RunMain(); }));
    for (const std::string& failure : runner.Failures()) ADD_FAILURE() << failure;
}
