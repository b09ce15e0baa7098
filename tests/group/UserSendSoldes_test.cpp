// Sending the group's balances: by e-mail to an SMTP receiver and to the phone through
// a web site, both started on 127.0.0.1 by the tests, and to the address book and the
// calendar through in-memory stores.
#include "app/VUVWebSite.h"
#include "contacts/MacAppleCalendarBundleCalendar.h"
#include "contacts/VUVCalendarBackEnds.h"
#include "contacts/VUVInstallContacts.h"
#include "core/CPCoreHooks.h"
#include "core/CPSystemHelpers.h"
#include "core/CPDataEncoding.h"
#include "core/CPString.h"
#include "group/VUVUserSets.h"
#include "platform/AddressBookStore.h"
#include "platform/Clock.h"
#include "platform/MacRoman.h"
#include "script/CPWebAccess.h"
#include "tests/support/FakeGroupCompte.h"
#include "tests/support/FakeSystemStores.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/LocalSmtpServer.h"
#include "tests/support/MemoryUserPreferences.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestStrings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

namespace {

// 13 December 2026, 10:00, in the platform's seconds.
uint32_t Today() {
    PlatformDateTime when{2026, 12, 13, 10, 0, 0, 1};
    return PlatformDateToSeconds(when);
}

std::string DateText() {
    Str255 text;
    CPDateToStr(Today(), text);
    return Text(text);
}

// Quoted-printable undone, line ends as they came.
std::string MailBody(const std::string& data) {
    const std::string qp = data.substr(data.find("\r\n\r\n") + 4);
    std::string out;
    for (size_t i = 0; i < qp.size(); ++i) {
        if (qp[i] == '=' && qp.compare(i + 1, 2, "\r\n") == 0) {
            i += 2;
        } else if (qp[i] == '=' && i + 2 < qp.size()) {
            out += char(std::stoi(qp.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += qp[i];
        }
    }
    return out;
}

std::string WithCrLf(const std::string& text) {
    std::string out;
    for (char c : text)
        out += c == '\r' ? std::string("\r\n") : std::string(1, c);
    return out;
}

// The container's own request and address checks for the phone service. The local site
// speaks no TLS: the https address it gives, accepted as the site's, is then posted to
// in the clear, on this computer only.
struct LocalSiteContainer : FakeContainer {
    bool GetiPhoneSoldesHTTP(unsigned char* url, unsigned char* post, const unsigned char* key) override {
        taken = VUVContainer::GetiPhoneSoldesHTTP(url, post, key);
        const std::string given = Text(url);
        if (taken && given.rfind("https://127.0.0.1:", 0) == 0)
            CPStrCopy(Pascal("http://" + given.substr(8)), url);
        return taken;
    }
    bool taken = false; // whether the container took the last address the site gave
};

struct SendSoldes : ::testing::Test {
    TempFolder folder;
    LocalSiteContainer container;
    std::unique_ptr<MemoryUserPreferences> group;
    std::unique_ptr<FakeGroupCompte> courant;

    SendSoldes() {
        PlatformSetTestClock(Today());
        folder.Write("Famille", "g");
        folder.Write("Courant", "c");
        folder.Write("Livret", "l");
        group = std::make_unique<MemoryUserPreferences>(folder.Spec("Famille"));
        AddDevise(1, "EUR", "\xDB"); // the euro sign in Mac Roman
        AddDevise(2, "USD", "$");
        group->SetDecimals(2);
        group->SetThousands(true);
        const std::pair<short, CPRGBColor> colours[] = {{3, {1, 2, 3}}, {4, {4, 5, 6}}, {5, {65535, 0, 7}}};
        for (const auto& [id, colour] : colours)
            group->GetColors()->SetResource(id, colour);
    }
    ~SendSoldes() override {
        PlatformSetTestClock(std::nullopt);
        VUVUserPreferences::sSendSoldesMailPort = 25;
    }

    void AddDevise(short id, const std::string& name, const std::string& symbol) {
        Devise d;
        d.symbol[0] = uint8_t(symbol.size());
        std::memcpy(d.symbol + 1, symbol.data(), symbol.size());
        group->GetDevises()->AddResource(id, Pascal(name), d, nullptr);
    }

    // "Courant" open (its own figures, security gains included) and "Livret" closed
    // (the figures the group keeps: carried-forward amounts and sums).
    void TwoAccounts() {
        ASSERT_EQ(group->AddCompte(folder.Spec("Courant")), 1);
        ASSERT_EQ(group->AddCompte(folder.Spec("Livret")), 2);
        courant = std::make_unique<FakeGroupCompte>(folder.Spec("Courant"));
        courant->devise = CPFourCC("EUR ");
        courant->reports = MontantSet(0, 0, 100);
        courant->sums = MontantSet(-20, -30, 50.4);
        courant->plusValues = MontantSet(0, 0, 1);
        courant->encours = -35.6;
        container.Open(*courant);
        UserCompte livret;
        ASSERT_TRUE(group->GetCompteInfos(2, &livret));
        livret.reports = MontantSet(0, 0, 1000);
        livret.sums = MontantSet(5, 0, 234.5);
        livret.plusValues = MontantSet(0, 0, 99);
        livret.encours = 0;
        livret.devise = 2;
        ASSERT_TRUE(group->SetCompteInfos(2, livret));
    }

    // The text of the e-mail, the card and the to-do, in Mac Roman.
    std::string ExpectedText() const {
        return "Soldes au " + DateText() +
               "\r"
               "\rCourant:\rSolde en banque : 151, Solde r\x8E"
               "el : 121, Solde final : 101, Encours carte : -36"
               "\rLivret:\rSolde en banque : 1235, Solde r\x8E"
               "el : 1235, Solde final : 1240, Encours carte : 0";
    }

    VUVUserSendSoldesPrefs Prefs(VUVSendSoldesMethod method) {
        VUVUserSendSoldesPrefs prefs;
        prefs.sendMethod = method;
        return prefs;
    }
};

// ---- e-mail

TEST_F(SendSoldes, ByMailTheBalancesOfOpenAndClosedAccountsReachTheServer) {
    TwoAccounts();
    LocalSmtpServer server;
    VUVUserPreferences::sSendSoldesMailPort = uint16_t(server.Port());
    VUVUserSendSoldesPrefs prefs = Prefs(1);
    CPStrCopy(Pascal("moi@example.org"), prefs.email);
    CPStrCopy(Pascal("127.0.0.1"), prefs.emailSMTP);
    ASSERT_TRUE(group->SendSoldes(prefs));

    const auto messages = server.Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].mailFrom, "moi@example.org");
    EXPECT_EQ(messages[0].rcptTo, std::vector<std::string>{"moi@example.org"});
    EXPECT_NE(messages[0].data.find("Subject: Famille\r\n"), std::string::npos);
    EXPECT_EQ(MailBody(messages[0].data), WithCrLf(PlatformMacRomanToUTF8(ExpectedText())) + "\r\n");
    // No login was tried.
    for (const std::string& line : server.Commands())
        EXPECT_NE(line.rfind("AUTH", 0), 0u);
}

TEST_F(SendSoldes, ByMailAFailureIsFalse) {
    LocalSmtpServer::Options refusing;
    refusing.rcptCode = 550;
    LocalSmtpServer server(refusing);
    VUVUserPreferences::sSendSoldesMailPort = uint16_t(server.Port());
    VUVUserSendSoldesPrefs prefs = Prefs(1);
    CPStrCopy(Pascal("moi@example.org"), prefs.email);
    CPStrCopy(Pascal("127.0.0.1"), prefs.emailSMTP);
    EXPECT_FALSE(group->SendSoldes(prefs));
    // No address, or no server: nothing is sent.
    CPStrCopy(Pascal(""), prefs.email);
    EXPECT_FALSE(group->SendSoldes(prefs));
    CPStrCopy(Pascal("moi@example.org"), prefs.email);
    CPStrCopy(Pascal(""), prefs.emailSMTP);
    EXPECT_FALSE(group->SendSoldes(prefs));
}

TEST_F(SendSoldes, UnknownTargetsAreRefused) {
    for (VUVSendSoldesMethod method : {0, 5, 255}) {
        VUVUserSendSoldesPrefs prefs = Prefs(method);
        EXPECT_FALSE(group->SendSoldes(prefs)) << int(method);
    }
}

// ---- the phone, through the web site

struct PhoneSite {
    std::string url = "/soldes.php"; // the address the site gives, https on its own host unless absolute
    std::string format = "cle=^1&soldes=^2&note=%@ %s %d";
    int postStatus = 200;
    std::string ack = "ACK\tOK\r";
};

struct PhoneSoldes : SendSoldes {
    PhoneSite site;
    LocalHttpServer server{[this](const std::string& target) {
        LocalHttpServer::Answer answer;
        if (target.find("query=iPhoneSoldesHTTP") != std::string::npos) {
            const std::string url = site.url.rfind("/", 0) == 0
                                        ? "https://127.0.0.1:" + std::to_string(server.Port()) + site.url
                                        : site.url;
            answer.body = (site.url.empty() ? "" : "URL\t" + url + "\r") + "POST\t" + site.format + "\r";
        } else if (target.find("query=iPhoneSoldesKEY") != std::string::npos) {
            answer.body = site.ack;
        } else {
            answer.status = site.postStatus;
        }
        return answer;
    }};
    std::string previousHost = VUVGetWebSiteHost();

    PhoneSoldes() {
        CPSetInternetProbeHost("127.0.0.1");
        VUVSetWebSiteHost(server.Base());
    }
    ~PhoneSoldes() override {
        CPSetInternetProbeHost("");
        VUVSetWebSiteHost(previousHost);
    }
    VUVUserSendSoldesPrefs PhonePrefs() {
        VUVUserSendSoldesPrefs prefs = Prefs(4);
        CPStrCopy(Pascal("TEL-42"), prefs.phoneID);
        return prefs;
    }
    std::vector<LocalHttpServer::Request> Posts() {
        std::vector<LocalHttpServer::Request> posts;
        for (const auto& r : server.Requests())
            if (r.method == "POST") posts.push_back(r);
        return posts;
    }
    // The dictionary posted, from the body "cle=…&soldes=<Base64>&note=…".
    static std::string Dictionary(const std::string& body) {
        const size_t from = body.find("&soldes=") + 8;
        const auto bytes = decodeBase64ToData(body.substr(from, body.find("&note=") - from));
        return std::string(bytes.begin(), bytes.end());
    }
};

TEST_F(PhoneSoldes, TheBalancesArePostedInTheSitesFormatTakenAsPlainText) {
    TwoAccounts();
    VUVUserSendSoldesPrefs prefs = PhonePrefs();
    ASSERT_TRUE(group->SendSoldes(prefs));

    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_NE(requests[0].target.find("query=iPhoneSoldesHTTP"), std::string::npos);
    EXPECT_NE(requests[0].target.find("&key=TEL-42"), std::string::npos);
    EXPECT_EQ(requests[1].method, "POST");
    EXPECT_EQ(requests[1].target, "/soldes.php");
    EXPECT_NE(requests[2].target.find("query=iPhoneSoldesKEY"), std::string::npos);

    const std::string& body = requests[1].body;
    // The key in place of ^1; "%@", "%s" and "%d" of the format stay as they are.
    EXPECT_EQ(body.rfind("cle=TEL-42&soldes=", 0), 0u);
    EXPECT_EQ(body.substr(body.find("&note=")), "&note=%@ %s %d");
    EXPECT_NE(requests[1].headers.find("Content-Length: " + std::to_string(body.size()) + "\r\n"),
              std::string::npos);
    // Amounts with the group's decimals; the thousands separator (a no-break space) and
    // the euro sign are not ASCII and are dropped.
    EXPECT_EQ(Dictionary(body), "{\n"
                                "    comptes = (\n"
                                "        {\n"
                                "            devise = \"EUR \";\n"
                                "            encours = \"-35,60\";\n"
                                "            label = Courant;\n"
                                "            solde_banque = \"151,40\";\n"
                                "            solde_final = \"101,40\";\n"
                                "            solde_reel = \"121,40\";\n"
                                "            symbol = \"\";\n"
                                "        },\n"
                                "        {\n"
                                "            devise = \"USD \";\n"
                                "            encours = \"0,00\";\n"
                                "            label = Livret;\n"
                                "            solde_banque = \"1234,50\";\n"
                                "            solde_final = \"1239,50\";\n"
                                "            solde_reel = \"1234,50\";\n"
                                "            symbol = $;\n"
                                "        }\n"
                                "    );\n"
                                "    date = " +
                                    DateText() +
                                    ";\n"
                                    "    engage.blue = 6;\n"
                                    "    engage.green = 5;\n"
                                    "    engage.red = 4;\n"
                                    "    pointe.blue = 7;\n"
                                    "    pointe.green = 0;\n"
                                    "    pointe.red = 65535;\n"
                                    "    prevu.blue = 3;\n"
                                    "    prevu.green = 2;\n"
                                    "    prevu.red = 1;\n"
                                    "    version = 1.0;\n"
                                    "}");
}

TEST_F(PhoneSoldes, AKeyHoldingAPlaceholderIsNotFilledAgain) {
    VUVUserSendSoldesPrefs prefs = PhonePrefs();
    CPStrCopy(Pascal("K^2%@"), prefs.phoneID);
    ASSERT_TRUE(group->SendSoldes(prefs));
    const auto posts = Posts();
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].body.rfind("cle=K^2%@&soldes=", 0), 0u);
    // A group without accounts sends an empty list.
    EXPECT_NE(Dictionary(posts[0].body).find("    comptes = ();\n"), std::string::npos);
}

TEST_F(PhoneSoldes, EveryRefusalOnTheWayIsFalse) {
    struct Case {
        const char* what;
        PhoneSite site;
        size_t posts;
        bool ackAsked;
    };
    const std::vector<Case> cases = {
        {"no address from the site", {"", "x=^1", 200, "ACK\tOK\r"}, 0, false},
        {"an address of another host in the clear",
         {"http://localhost:1/soldes.php", "x", 200, "ACK\tOK\r"},
         0,
         false},
        {"an address of another host over TLS",
         {"https://ailleurs.exemple/soldes.php", "x", 200, "ACK\tOK\r"},
         0,
         false},
        {"an address of the site's host in the clear",
         {"http://127.0.0.1:1/soldes.php", "x", 200, "ACK\tOK\r"},
         0,
         false},
        {"an address that is no web address", {"file:///tmp/soldes", "x", 200, "ACK\tOK\r"}, 0, false},
        {"the post refused", {"/soldes.php", "x", 500, "ACK\tOK\r"}, 1, false},
        {"the post sent elsewhere", {"/soldes.php", "x", 302, "ACK\tOK\r"}, 1, false},
        {"no acknowledgement", {"/soldes.php", "x", 200, "NACK\tOK\r"}, 1, true},
    };
    for (const Case& c : cases) {
        site = c.site;
        const size_t before = server.Requests().size();
        const size_t postsBefore = Posts().size();
        VUVUserSendSoldesPrefs prefs = PhonePrefs();
        EXPECT_FALSE(group->SendSoldes(prefs)) << c.what;
        EXPECT_EQ(container.taken, c.posts > 0) << c.what;
        EXPECT_EQ(Posts().size() - postsBefore, c.posts) << c.what;
        const auto requests = server.Requests();
        bool ackAsked = false;
        for (size_t i = before; i < requests.size(); ++i)
            ackAsked = ackAsked || requests[i].target.find("query=iPhoneSoldesKEY") != std::string::npos;
        EXPECT_EQ(ackAsked, c.ackAsked) << c.what;
    }
}

// ---- the address book and the calendar

TEST_F(SendSoldes, WithoutAnAddressBookOrACalendarNothingIsSent) {
    // The system has neither: the platform's own answers.
    VUVUserSendSoldesPrefs card = Prefs(2), todo = Prefs(3);
    EXPECT_FALSE(group->SendSoldes(card));
    EXPECT_FALSE(group->SendSoldes(todo));
    EXPECT_EQ(card.addressID[0], 0);
    EXPECT_EQ(todo.taskID[0], 0);

    FakeAddressBookStore book;
    book.available = false;
    EXPECT_FALSE(group->SendSoldes(card));
    book.available = true;
    book.opens = false;
    EXPECT_FALSE(group->SendSoldes(card));
    EXPECT_TRUE(book.cards.empty());

    FakeCalendarStore calendar;
    calendar.opens = false;
    EXPECT_FALSE(group->SendSoldes(todo));
    EXPECT_TRUE(calendar.todos.empty());
}

TEST_F(SendSoldes, TheCardIsMadeOnceThenUpdatedAndMadeAgainWhenGone) {
    TwoAccounts();
    FakeAddressBookStore book;
    VUVUserSendSoldesPrefs prefs = Prefs(2);
    ASSERT_TRUE(group->SendSoldes(prefs));
    EXPECT_EQ(Text(prefs.addressID), "card-1");
    const auto& card = book.cards.at("card-1");
    EXPECT_EQ(card.kind, CPFourCC("pers"));
    EXPECT_EQ(card.properties.at(CPFourCC("lnam")), "Famille");
    EXPECT_EQ(card.comment, PlatformMacRomanToUTF8(ExpectedText()));
    EXPECT_EQ(card.flushes, 1);
    EXPECT_EQ(book.closeCount, book.openCount);

    ASSERT_TRUE(group->SendSoldes(prefs));
    EXPECT_EQ(book.made, 1);
    EXPECT_EQ(book.cards.at("card-1").flushes, 2);

    book.cards.clear(); // the user deleted it
    ASSERT_TRUE(group->SendSoldes(prefs));
    EXPECT_EQ(Text(prefs.addressID), "card-2");

    book.flushes = false;
    EXPECT_FALSE(group->SendSoldes(prefs));
    EXPECT_EQ(book.closeCount, book.openCount);
}

TEST_F(SendSoldes, TheCardIsWrittenInTheAddressBookFolder) {
    TwoAccounts();
    TempFolder folder;
    PlatformSetAddressBookFolder(folder.path);
    VUVUserSendSoldesPrefs prefs = Prefs(2);
    ASSERT_TRUE(group->SendSoldes(prefs));
    const std::string id = Text(prefs.addressID);
    ASSERT_FALSE(id.empty());
    ASSERT_TRUE(group->SendSoldes(prefs)); // the same card again
    EXPECT_EQ(Text(prefs.addressID), id);
    std::vector<PlatformVCard> cards;
    int files = 0;
    for (const auto& file : std::filesystem::directory_iterator(folder.path)) {
        ++files;
        std::ifstream in(file.path(), std::ios::binary);
        cards = PlatformReadVCards(std::string(std::istreambuf_iterator<char>(in), {}));
    }
    PlatformSetAddressBookFolder(std::string());
    EXPECT_EQ(files, 1);
    ASSERT_EQ(cards.size(), 1u);
    EXPECT_EQ(cards[0].Text("UID"), id);
    EXPECT_EQ(cards[0].Find("N")->Components()[0], "Famille");
    std::string note = PlatformMacRomanToUTF8(ExpectedText());
    std::replace(note.begin(), note.end(), '\r', '\n'); // a card's line breaks are line feeds
    EXPECT_EQ(cards[0].Text("NOTE"), note);
}

TEST_F(SendSoldes, TheToDoIsMadeOnceThenUpdatedAndAMissingOneIsNoSuccess) {
    TwoAccounts();
    FakeCalendarStore calendar;
    VUVUserSendSoldesPrefs prefs = Prefs(3);
    ASSERT_TRUE(group->SendSoldes(prefs));
    EXPECT_EQ(calendar.openName, "Famille");
    EXPECT_EQ(calendar.openProperty, "X-KMBID");
    EXPECT_EQ(Text(prefs.taskID), "todo-1");
    const auto& todo = calendar.todos.at("todo-1");
    EXPECT_EQ(todo.summary, "Soldes");
    EXPECT_EQ(todo.comment, PlatformMacRomanToUTF8(ExpectedText()));
    EXPECT_EQ(todo.date, Today());
    EXPECT_EQ(todo.flushes, 1);

    ASSERT_TRUE(group->SendSoldes(prefs));
    EXPECT_EQ(calendar.made, 1);
    EXPECT_EQ(calendar.todos.at("todo-1").flushes, 2);

    // The calendar opens but takes no to-do: not sent.
    calendar.todos.clear();
    calendar.adds = false;
    EXPECT_FALSE(group->SendSoldes(prefs));
    EXPECT_EQ(calendar.closeCount, calendar.openCount);
    // Once it takes one again, the removed to-do is made anew.
    calendar.adds = true;
    ASSERT_TRUE(group->SendSoldes(prefs));
    EXPECT_EQ(Text(prefs.taskID), "todo-2");
}

TEST_F(SendSoldes, TheCardAndToDoStopAt255CharactersWhileTheMailKeepsEverything) {
    for (int i = 0; i < 12; ++i) {
        const std::string name = "Compte numero " + std::to_string(i);
        folder.Write(name, "x");
        ASSERT_GT(group->AddCompte(folder.Spec(name)), 0);
    }
    FakeAddressBookStore book;
    VUVUserSendSoldesPrefs card = Prefs(2);
    ASSERT_TRUE(group->SendSoldes(card));
    std::string comment;
    ASSERT_TRUE(PlatformUTF8ToMacRoman(book.cards.at("card-1").comment, comment));
    EXPECT_EQ(comment.size(), 255u);

    LocalSmtpServer server;
    VUVUserPreferences::sSendSoldesMailPort = uint16_t(server.Port());
    VUVUserSendSoldesPrefs mail = Prefs(1);
    CPStrCopy(Pascal("moi@example.org"), mail.email);
    CPStrCopy(Pascal("127.0.0.1"), mail.emailSMTP);
    ASSERT_TRUE(group->SendSoldes(mail));
    std::string text;
    ASSERT_TRUE(PlatformUTF8ToMacRoman(MailBody(server.Messages().at(0).data), text));
    EXPECT_NE(text.find("Compte numero 11:"), std::string::npos);
    std::string cr;
    for (size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\n' && i > 0 && text[i - 1] == '\r')) cr += text[i];
    EXPECT_EQ(cr.substr(0, 255), comment);
}

TEST_F(SendSoldes, AGroupWithoutAccountsSendsTheFirstLine) {
    FakeCalendarStore calendar;
    VUVUserSendSoldesPrefs prefs = Prefs(3);
    ASSERT_TRUE(group->SendSoldes(prefs));
    EXPECT_EQ(calendar.todos.at("todo-1").comment, "Soldes au " + DateText() + "\r");
}

// ---- unattended

TEST_F(SendSoldes, UnattendedMailMovesItsNextDateOnlyWhenSent) {
    LocalSmtpServer server;
    VUVUserPreferences::sSendSoldesMailPort = uint16_t(server.Port());
    VUVUserSendSoldesPrefs prefs = Prefs(1);
    CPStrCopy(Pascal("moi@example.org"), prefs.email);
    CPStrCopy(Pascal("127.0.0.1"), prefs.emailSMTP);
    prefs.emailNextDate = Today() - 3 * 86400;
    prefs.emailDelay = 8;
    group->SetPrefs(prefs); // emailAuto off
    group->AutoSendSoldes();
    EXPECT_TRUE(server.Messages().empty());

    prefs.emailAuto = 1;
    group->SetPrefs(prefs);
    group->AutoSendSoldes();
    EXPECT_EQ(server.Messages().size(), 1u);
    VUVUserSendSoldesPrefs stored;
    group->GetPrefs(&stored);
    EXPECT_EQ(stored.emailNextDate, Today() + 5 * 86400);

    CPStrCopy(Pascal(""), prefs.emailSMTP); // sending fails: the date stays
    group->SetPrefs(prefs);
    group->AutoSendSoldes();
    group->GetPrefs(&stored);
    EXPECT_EQ(stored.emailNextDate, Today() - 3 * 86400);
}

TEST_F(SendSoldes, UnattendedCardKeepsItsNewIdentifier) {
    FakeAddressBookStore book;
    VUVUserSendSoldesPrefs prefs = Prefs(2);
    group->SetPrefs(prefs);
    group->AutoSendSoldes(); // not asked for
    EXPECT_EQ(book.made, 0);

    prefs.addressUpdateAuto = 1;
    group->SetPrefs(prefs);
    group->AutoSendSoldes();
    group->AutoSendSoldes();
    EXPECT_EQ(book.made, 1); // the second sending updated the first card
    VUVUserSendSoldesPrefs stored;
    group->GetPrefs(&stored);
    EXPECT_EQ(Text(stored.addressID), "card-1");
}

} // namespace

// Through the calendar back end the program installs when it starts (the plug-in's store
// here): the to-do sent twice is found again by the id kept, and not made twice.
TEST_F(SendSoldes, TheToDoInThePlugInsStoreIsFoundAgainByItsID) {
    TwoAccounts();
    ASSERT_TRUE(VUVCalendarUsesPlugIn(CPGetSystemVersion()));
    EXPECT_FALSE(VUVCalendarUsesPlugIn(0x104F));
    TempFolder folder;
    MacAppleCalendarBundleCalendar::SetDefaultStoreFolder(folder.path);
    VUVInstallContacts();
    VUVUserSendSoldesPrefs prefs = Prefs(3);
    const bool first = group->SendSoldes(prefs);
    const std::string id = Text(prefs.taskID);
    const bool second = group->SendSoldes(prefs);
    gCoreHooks.calendarMaker = nullptr;
    MacAppleCalendarBundleCalendar::SetDefaultStoreFolder(std::nullopt);
    EXPECT_TRUE(first);
    EXPECT_TRUE(second);
    EXPECT_FALSE(id.empty());
    EXPECT_EQ(Text(prefs.taskID), id);
    int files = 0;
    std::string bytes;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder.path))
        if (entry.path().extension() == ".ics") {
            ++files;
            std::ifstream in(entry.path(), std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(in), {});
        }
    EXPECT_EQ(files, 1);
    EXPECT_NE(bytes.find("UID:" + id), std::string::npos);
    EXPECT_NE(bytes.find("SUMMARY:Soldes"), std::string::npos);
}
