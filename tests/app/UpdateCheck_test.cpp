// The update check and the script addresses, against a web site of the test's own on
// 127.0.0.1: what the user is shown, what is opened, what is remembered and when the
// site is asked at all.
#include "app/VUVWebSite.h"
#include "core/CPDates.h"
#include "platform/Desktop.h"
#include "platform/System.h"
#include "tests/app/ContainerTestSupport.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/LocalTcpServer.h"
#include "tests/support/TestStrings.h"

#include <chrono>
#include <thread>

namespace {

class UpdateCheck : public ContainerFixture {
protected:
    void SetUp() override {
        ContainerFixture::SetUp();
        // The start-up check, posted for the pump's first turn, without a network.
        ASSERT_TRUE(Settle()) << "the start-up check, without a network";
        CPSetInternetProbeHost("127.0.0.1");
        VUVSetWebSiteHost(server.Base());
        gGlobalPrefs->SetLastNewVersionCheckDate(0);
    }
    void TearDown() override {
        CPSetInternetProbeHost("");
        CPSetNetworkTimeouts({});
        PlatformSetLogSink(nullptr);
        ContainerFixture::TearDown();
    }
    size_t Asked(const std::string& query) {
        size_t n = 0;
        for (const std::string& target : server.Targets())
            n += target.find("query=" + query + "&") != std::string::npos;
        return n;
    }
    void Today(uint16_t day, uint16_t month, uint16_t year) {
        PlatformSetTestClock(CPGetDate(day, month, year) + 10 * 3600);
    }
    // Runs the event pump's deliveries until the check under way is over; false when it
    // is still going after the seconds.
    bool Settle(double seconds = 5) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        for (;;) {
            PlatformEventPump::Shared().RunPosted();
            if (!app->IsCheckingApplicationVersion()) return true;
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    int status = 200;
    std::string answer;
    LocalHttpServer::Answer how; // how the answer goes: its wait, trickle or silence
    LocalHttpServer server{[this](const std::string&) {
        LocalHttpServer::Answer a = how;
        a.status = status;
        a.body = answer;
        return a;
    }};
    PlatformRecordingDesktop desktop;
    PlatformScopedDesktop scopedDesktop{desktop};
};

TEST_F(UpdateCheck, AnswersOfTheSiteAndWhatTheUserSees) {
    const std::string newer = "UPDATE\ty\rMESSAGE\tLa version 2 est l&agrave;\rDOWNLOAD\tx\rWEB\t";
    struct Case {
        const char* what;
        bool asked;
        int status;
        std::string answer;
        bool confirm;
        std::string shown; // "confirm: …", "alert: …" or ""
        std::string opened;
        bool remembered;
    } cases[] = {
        {"newer, confirmed", false, 200, newer + "https://exemple.fr/v2\r", true,
         "confirm: La version 2 est l\x88", "https://exemple.fr/v2", true},
        {"newer, declined", false, 200, newer + "https://exemple.fr/v2\r", false,
         "confirm: La version 2 est l\x88", "", true},
        {"newer, no page", true, 200, newer + "\r", true, "confirm: La version 2 est l\x88", "", true},
        {"same version, automatic", false, 200, "UPDATE\tN\rMESSAGE\tA jour\r", true, "", "", true},
        {"same version, asked", true, 200, "UPDATE\tN\rMESSAGE\t&Agrave; jour\r", true,
         "alert: \xCB jour", "", true},
        {"newer without a message", true, 200, "UPDATE\tY\rWEB\thttps://exemple.fr/v2\r", true, "", "", true},
        {"a bad answer", true, 200, "<html>\r<body>erreur</body>\r", true, "", "", true},
        {"three fields end the reading", true, 200, "MESSAGE\tA\rUPDATE\tY\tZ\rWEB\thttps://e.fr\r", true,
         "alert: A", "", true},
        {"a server error", true, 500, newer + "https://exemple.fr/v2\r", true, "", "", false},
        {"a file address", false, 200, newer + "file:///etc/passwd\r", true, "confirm: La version 2 est l\x88",
         "", true},
        {"a program's scheme", false, 200, newer + "javascript:alert(1)\r", true,
         "confirm: La version 2 est l\x88", "", true},
        {"an address with a space", false, 200, newer + "https://exemple.fr/v2 --help\r", true,
         "confirm: La version 2 est l\x88", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gGlobalPrefs->SetLastNewVersionCheckDate(0);
        ui.requests.clear();
        ui.yesNoAnswers = {c.confirm};
        desktop.programs.clear();
        status = c.status;
        answer = c.answer;
        Today(9, 3, 2027);
        EXPECT_TRUE(app->CheckApplicationVersion(c.asked));
        ASSERT_TRUE(Settle());

        std::string shown;
        for (const auto& r : ui.requests) {
            if (r.kind == PlatformRequestKind::YesNo) shown += "confirm: " + r.message.text;
            if (r.kind == PlatformRequestKind::Warning || r.kind == PlatformRequestKind::Alert)
                shown += "alert: " + r.message.text;
        }
        EXPECT_EQ(shown, c.shown);
        if (c.opened.empty()) {
            EXPECT_TRUE(desktop.programs.empty());
        } else {
            EXPECT_EQ(desktop.programs, (std::vector<std::vector<std::string>>{{"xdg-open", c.opened}}));
        }
        EXPECT_EQ(gGlobalPrefs->GetLastNewVersionCheckDate() != 0, c.remembered);
    }
}

TEST_F(UpdateCheck, TheAutomaticCheckWaitsForItsDelayAndItsSwitch) {
    answer = "UPDATE\tN\r";
    gGlobalPrefs->SetLastNewVersionCheckDate(CPGetDate(1, 3, 2027) + 5 * 3600);
    Today(8, 3, 2027);
    EXPECT_FALSE(app->CheckApplicationVersion(false));
    EXPECT_EQ(Asked("checkUpdates"), 0u);
    Today(9, 3, 2027);
    EXPECT_TRUE(app->CheckApplicationVersion(false));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Asked("checkUpdates"), 1u);
    EXPECT_TRUE(CPAreSameDates(gGlobalPrefs->GetLastNewVersionCheckDate(), CPGetDate(9, 3, 2027)));

    // Switched off: nothing is asked nor remembered, but the menu command still checks.
    gGlobalPrefs->SetCheckForNewVersion(false);
    gGlobalPrefs->SetLastNewVersionCheckDate(0);
    EXPECT_FALSE(app->CheckApplicationVersion(false));
    EXPECT_EQ(gGlobalPrefs->GetLastNewVersionCheckDate(), 0u);
    EXPECT_TRUE(app->DoCommand(9901));
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Asked("checkUpdates"), 2u);

    // The start of the program checks when due, unless the run has switched it off (a
    // headless run); a container gone before the pump turns asks nothing.
    gGlobalPrefs->SetCheckForNewVersion(true);
    gGlobalPrefs->SetLastNewVersionCheckDate(0);
    app.reset();
    app = std::make_unique<TestContainer>(dir.Path("app"));
    app->SetCheckAtStart(false);
    app->IContainer();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Asked("checkUpdates"), 2u);
    app.reset();
    app = std::make_unique<TestContainer>(dir.Path("app"));
    app->IContainer();
    app.reset();
    app = std::make_unique<TestContainer>(dir.Path("app"));
    app->IContainer();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Asked("checkUpdates"), 3u);
}

// The site is slow, trickles, never answers or never takes the connection: the
// program starts at once and stays usable while the check waits; the check answers
// later, or ends after the network timeouts (shortened here) with its reason in the
// log, the user seeing nothing and the date of the last check unchanged.
TEST_F(UpdateCheck, ASlowOrSilentSiteNeverHoldsTheProgram) {
    CPSetNetworkTimeouts({1, 1});
    std::vector<std::string> log;
    PlatformSetLogSink([&](std::string_view line) {
        if (line.rfind("update check: ", 0) == 0) log.emplace_back(line);
    });
    LocalFullListener full;
    answer = "UPDATE\tY\rMESSAGE\tVersion 2\r";
    struct Case {
        const char* what;
        LocalHttpServer::Answer how;
        bool connectionTaken;
        std::string shown;  // the confirmation shown, or empty
        std::string logged; // part of the reason logged, or empty
    } cases[] = {
        {"answers after half a second", {200, "", "", 500, 0, false}, true, "Version 2", ""},
        {"trickles a byte every 1.5 s",
         {200, "", "", 0, 1500, false},
         true,
         "",
         "update check: Operation too slow"},
        {"never answers", {200, "", "", 0, 0, true}, true, "", "update check: Operation too slow"},
        {"never takes the connection", {}, false, "", "update check: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        how = c.how;
        VUVSetWebSiteHost(c.connectionTaken ? server.Base()
                                            : "http://127.0.0.1:" + std::to_string(full.Port()) + "/");
        log.clear();
        ui.requests.clear();
        ui.yesNoAnswers = {false};
        const size_t asked = Asked("checkUpdates");
        gGlobalPrefs->SetLastNewVersionCheckDate(0);
        // The program starts: the check waits for the event pump's first turn (off the
        // start-up path), is under way then, and commands are served meanwhile; nothing
        // of the site's answer shows before the event pump delivers it.
        app.reset();
        app = std::make_unique<TestContainer>(dir.Path("app"));
        app->IContainer();
        EXPECT_FALSE(app->IsCheckingApplicationVersion());
        PlatformEventPump::Shared().RunPosted();
        EXPECT_TRUE(app->IsCheckingApplicationVersion());
        EXPECT_TRUE(app->DoCommand(9901)) << "a check under way counts as asked";
        EXPECT_TRUE(ui.requests.empty());
        ASSERT_TRUE(Settle(8));
        std::string shown;
        for (const auto& r : ui.requests)
            if (r.kind == PlatformRequestKind::YesNo) shown += r.message.text;
        EXPECT_EQ(shown, c.shown);
        if (c.logged.empty()) {
            EXPECT_TRUE(log.empty()) << log.front();
            EXPECT_NE(gGlobalPrefs->GetLastNewVersionCheckDate(), 0u);
        } else {
            ASSERT_EQ(log.size(), 1u);
            EXPECT_EQ(log[0].rfind(c.logged, 0), 0u) << log[0];
            EXPECT_EQ(gGlobalPrefs->GetLastNewVersionCheckDate(), 0u);
        }
        EXPECT_EQ(Asked("checkUpdates"), asked + (c.connectionTaken ? 1 : 0));
    }
}

// Quitting while the site stays silent: the check is dropped at once, not waited for,
// with the timeouts the program ships with.
TEST_F(UpdateCheck, QuittingDropsACheckUnderWay) {
    EXPECT_EQ(CPGetNetworkTimeouts().connectSeconds, 10);
    EXPECT_EQ(CPGetNetworkTimeouts().stallSeconds, 20);
    how.never = true;
    ASSERT_TRUE(app->CheckApplicationVersion(true));
    while (Asked("checkUpdates") == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const auto start = std::chrono::steady_clock::now();
    app.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    PlatformEventPump::Shared().RunPosted(); // the dropped answer shows nothing
    EXPECT_TRUE(ui.requests.empty());
}

TEST_F(UpdateCheck, NothingIsAskedWithoutANetworkNorOfASiteOverPlainHttp) {
    answer = "UPDATE\tY\rMESSAGE\tm\r";
    CPSetInternetProbeHost("");
    app->CheckApplicationVersion(true);
    ASSERT_TRUE(Settle());
    CPSetInternetProbeHost("127.0.0.1");
    // A plain-http site elsewhere than on this computer is never asked.
    VUVSetWebSiteHost("http://192.0.2.1/");
    EXPECT_FALSE(app->CheckApplicationVersion(true));
    EXPECT_TRUE(server.Targets().empty());
    EXPECT_TRUE(ui.requests.empty());
    EXPECT_EQ(gGlobalPrefs->GetLastNewVersionCheckDate(), 0u);
}

TEST_F(UpdateCheck, ScriptAddressesAreAskedOnceAndOnlyOnTheSitesHost) {
    const std::string port = std::to_string(server.Port());
    Str255 url = {}, post = {};
    const std::string refused[] = {
        "URL\thttp://127.0.0.1:" + port + "/taux.php\r", // plain http
        "URL\thttps://ailleurs.exemple/taux.php\r",      // another host
        "URL\thttps://127.0.0.1@ailleurs.exemple/\r",    // user information
        "URL\tftp://127.0.0.1/soldes\r",
        "URL\t\r",
    };
    for (const std::string& a : refused) {
        answer = a;
        EXPECT_FALSE(app->GetTitreUpdateScriptURL(url)) << a;
    }
    EXPECT_EQ(Asked("titreUpdateScript"), std::size(refused)) << "a refused answer is not kept";

    answer = "URL\thttps://127.0.0.1:" + port + "/titres.php?a=1\r";
    ASSERT_TRUE(app->GetTitreUpdateScriptURL(url));
    answer = "URL\thttps://127.0.0.1/autre.php\r";
    ASSERT_TRUE(app->GetTitreUpdateScriptURL(url));
    EXPECT_EQ(Text(url), "https://127.0.0.1:" + port + "/titres.php?a=1");
    EXPECT_EQ(Asked("titreUpdateScript"), std::size(refused) + 1);

    // Each query has its own cache.
    ASSERT_TRUE(app->GetDevisesUpdateScriptURL(url));
    EXPECT_EQ(Text(url), "https://127.0.0.1/autre.php");
    EXPECT_TRUE(app->GetTitreInfosScriptURL(url));
    EXPECT_EQ(Asked("devisesUpdateScript") + Asked("titreInfosScript"), 2u);

    // The phone balances: the address and its post data from one answer, with the key.
    answer = "URL\thttps://127.0.0.1/soldes.php\rPOST\tcle=^1&data=^2\r";
    ASSERT_TRUE(app->GetiPhoneSoldesHTTP(url, post, Pascal("k&1")));
    answer = "";
    ASSERT_TRUE(app->GetiPhoneSoldesHTTP(url, post, Pascal("k&1")));
    EXPECT_EQ(Text(url), "https://127.0.0.1/soldes.php");
    EXPECT_EQ(Text(post), "cle=^1&data=^2");
    EXPECT_EQ(Asked("iPhoneSoldesHTTP"), 1u);
    EXPECT_NE(server.Targets().back().find("&key=k%261"), std::string::npos);

    // The key is asked every time.
    answer = "KEY\tabc\rACK\tOK\r";
    Str255 key = {}, ack = {};
    ASSERT_TRUE(app->GetiPhoneSoldesKEY(key));
    ASSERT_TRUE(app->GetiPhoneSoldesSENT(ack));
    EXPECT_EQ(Text(key), "abc");
    EXPECT_EQ(Text(ack), "OK");
    EXPECT_EQ(Asked("iPhoneSoldesKEY"), 2u);
}

} // namespace
