#include "account/VUVCompte.h"
#include "core/CPException.h"
#include "devtools/VUVTestRoutines.h"
#include "platform/System.h"
#include "platform/UserInteraction.h"
#include "tests/support/CompteRecorder.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/MemoryCompte.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TestRoutines, SoundDateBuilderMakesNoSound) {
    const uint32_t before = PlatformBeepCount();
    CheckDates();
    EXPECT_EQ(PlatformBeepCount(), before);
}

TEST(TestRoutines, SpeedTestReadsEveryOperationAndShowsTheTicks) {
    PlatformScriptedInteraction ui;
    PlatformScopedUI scoped(ui);
    FakeContainer container;
    MemoryCompte compte;
    compte.Open();
    for (int i = 0; i < 3; ++i) {
        Operation op;
        op.montant = 10.0 * (i + 1);
        int32_t id = 0;
        compte.AddOperation(op, &id, false);
    }
    SpeedTest(compte);
    const auto alerts = ui.Of(PlatformRequestKind::Alert);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_NE(alerts[0].message.text.find("Test de vitesse"), std::string::npos) << alerts[0].message.text;
}

// ---- the web routines against servers on this computer

struct Pages {
    std::string first;  // the converter page
    std::string answer; // what the form's post gives
};

LocalHttpServer::RequestHandler Site(const Pages& pages) {
    return [pages](const LocalHttpServer::Request& request) -> LocalHttpServer::Answer {
        if (request.method == "POST") return {200, pages.answer, "Content-Type: text/html\r\n"};
        return {200, pages.first, "Content-Type: text/html\r\n"};
    };
}

const char* kFirstPage = "<html><body>"
                         "<form action=\"/search\" method=\"get\"><input name=\"q\" value=\"\"></form>"
                         "<form action=\"/converter/result\" method=\"post\">"
                         "<input name=\"value\" value=\"9\"><input name=\"date\" value=\"\">"
                         "<input name=\"format\" value=\"TEXT\"><input type=\"submit\" name=\"dest\" value=\"Go\">"
                         "</form></body></html>";

std::string Table(const std::string& rows) {
    return "<html><body><table><tr><td>menu</td></tr></table>"
           "<table><tr><td>Code</td><td>Devise</td><td>Taux</td></tr>" +
           rows + "</table></body></html>";
}

struct Scraper : ::testing::Test {
    Scraper() : scoped(ui) {}
    std::string Run(const Pages& pages, bool second) {
        LocalHttpServer server(Site(pages), {});
        VUVDevTestHosts hosts;
        hosts.quotesFirst = hosts.quotesSecond = server.Base();
        if (second) {
            TestDevisesXE(hosts);
        } else {
            TestDevisesOuanda(hosts);
        }
        requests = server.Requests();
        return folder.Has("Devises") ? folder.Read("Devises") : "(none)";
    }
    TempFolder folder;
    PlatformScriptedInteraction ui;
    PlatformScopedUI scoped;
    std::vector<LocalHttpServer::Request> requests;
};

TEST_F(Scraper, FirstSiteRowsBecomeCurrencyLines) {
    const struct {
        const char* what;
        std::string rows;
        std::string file;
    } cases[] = {
        {"two currencies",
         "<tr><td>USD</td><td>Dollar US</td><td>1,0832</td></tr><tr><td>CHF</td><td>Franc suisse</td><td>0,9412</td></tr>",
         "Nom\tTaux\tBase\rDollar US\t1,0832\t1\rFranc suisse\t0,9412\t1\r"},
        {"a row of two cells is left out", "<tr><td>X</td><td>Rien</td></tr>", "Nom\tTaux\tBase\r"},
        {"the title line alone", "", "Nom\tTaux\tBase\r"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        folder.Write("Devises", "ancien contenu plus long que le nouveau");
        ui.saveFileAnswers = {folder.Spec("HTML"), folder.Spec("Devises")};
        EXPECT_EQ(Run({kFirstPage, Table(c.rows)}, false), c.file);
        EXPECT_FALSE(folder.Has("HTML")); // the first dialog only asks whether to go on
    }
    // The second form was posted, filled as the site expects.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].target, "/converter/cc_quotes?lang=fr");
    EXPECT_EQ(requests[1].target, "/converter/result");
    for (const char* part : {"value=1", "date=25%2F10%2F99", "format=HTML", "Currency=FRF", "Currency=USD"})
        EXPECT_NE(requests[1].body.find(part), std::string::npos) << part << " in " << requests[1].body;
}

TEST_F(Scraper, CancelledFirstDialogPostsNothing) {
    ui.saveFileAnswers = {std::nullopt};
    EXPECT_EQ(Run({kFirstPage, Table("")}, false), "(none)");
    ASSERT_EQ(requests.size(), 1u);
}

TEST_F(Scraper, SecondSiteJoinsRatesSpanningLines) {
    const std::string first = "<html><body><form action=\"/ict/result\" method=\"post\">"
                              "<input name=\"currency\" value=\"\"><input name=\"year\" value=\"\"></form></body></html>";
    // The rows begin after the third row of the second table inside the first item.
    const std::string answer = "<html><body><table><tr><td>a</td></tr></table><table>"
                               "<tr><td>t1</td></tr><tr><td>t2</td></tr><tr><td>t3</td></tr>"
                               "<tr><td>USD\r\n</td><td>Dollar</td><td>1,08\r\n32</td></tr>"
                               "<tr><td>CHF</td><td>Franc</td><td>0,94</td></tr>"
                               "</table></body></html>";
    ui.saveFileAnswers = {folder.Spec("Devises")};
    const std::string file = Run({first, answer}, true);
    EXPECT_EQ(file, "Nom\tTaux\tBase\rUSD\t1,0832\t1\rCHF\t0,94\t1\r");
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].target, "/ict");
    for (const char* part : {"currency=EUR%2BEuro", "year=2000", "historical=false"})
        EXPECT_NE(requests[1].body.find(part), std::string::npos) << part << " in " << requests[1].body;
}

TEST(TestRoutines, OFXProbePostsItsRequest) {
    LocalHttpServer server([](const LocalHttpServer::Request&) -> LocalHttpServer::Answer { return {200, "OK", ""}; },
                           {});
    VUVDevTestHosts hosts;
    hosts.ofx = server.Base();
    EXPECT_EQ(TestOFXAccess(hosts), 0);
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].target, "/bics/");
    EXPECT_EQ(requests[0].body, "\r\nOFXHEADER:100\r\nDATA:OFXSGML\r\nVERSION:151\r\nSECURITY:TYPE1\r\n"
                                "ENCODING:USASCII\r\n\r\n<OFX>\r\n\r\n</OFX>");
    EXPECT_NE(requests[0].headers.find("Content-Type: application/x-ofx"), std::string::npos);
}

TEST(TestRoutines, CurrencyScriptComesOverHttpsOnly) {
    LocalHttpServer::Options tls;
    tls.tls = true;
    LocalHttpServer server(
        [](const LocalHttpServer::Request& request) -> LocalHttpServer::Answer {
            if (request.target == "/vuv/scripts/3.1.0/devises.txt") return {200, "SET\tNAME=r,VALUE=1\r", ""};
            return {404, "", ""};
        },
        tls);
    TestCertificateTrust trust;
    VUVDevTestHosts hosts;
    hosts.scripts = server.Base();
    ASSERT_EQ(hosts.scripts.rfind("https://", 0), 0u);
    TestDevisesScript(hosts);
    EXPECT_EQ(server.Targets(), std::vector<std::string>{"/vuv/scripts/3.1.0/devises.txt"});

    // A plain-http folder is refused before anything is fetched, even on this computer.
    LocalHttpServer plain([](const std::string&) -> LocalHttpServer::Answer { return {200, "", ""}; });
    hosts.scripts = plain.Base();
    try {
        TestDevisesScript(hosts);
        ADD_FAILURE() << "ran a script fetched over http";
    } catch (const CPException& e) {
        EXPECT_EQ(e.GetError(), kBdNamErr);
    }
    EXPECT_TRUE(plain.Targets().empty());
}

} // namespace
