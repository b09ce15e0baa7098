// Scripts run by the interpreter through the real HTTP session and HTML pages against
// servers of the test's own on 127.0.0.1: a quote updating a security through its
// account, a rate script's call-backs, a statement site with a login, and a form sent
// with the cookies of its host only.
#include "script/CPScriptStock.h"
#include "core/CPStream.h"

#include "account/VUVCompte.h"
#include "core/CPString.h"
#include "platform/NumberText.h"
#include "platform/UserInteraction.h"
#include "script/CPScriptStatement.h"
#include "script/CPWebScripts.h"
#include "tests/support/FakeGroupCompte.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/MemoryCompte.h"
#include "tests/support/MemoryUserPreferences.h"
#include "tests/support/QuoteSite.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestStrings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Script text written readably, and addresses as script lines hold them.
constexpr auto Lines = &QuoteSite::Lines;
constexpr auto Hashed = &QuoteSite::Hashed;

std::string Header(const LocalHttpServer::Request& request, const std::string& name) {
    const std::string& h = request.headers;
    for (size_t at = 0; at < h.size();) {
        const size_t end = h.find("\r\n", at);
        const std::string line = h.substr(at, end - at);
        if (line.size() > name.size() && strncasecmp(line.c_str(), name.c_str(), name.size()) == 0 &&
            line[name.size()] == ':')
            return line.substr(line.find_first_not_of(' ', name.size() + 1));
        if (end == std::string::npos) break;
        at = end + 2;
    }
    return {};
}

LocalHttpServer::Answer Page(const std::string& body, const std::string& headers = {}) {
    LocalHttpServer::Answer a;
    a.body = "<html><body>" + body + "</body></html>";
    a.headers = headers;
    return a;
}

LocalHttpServer::Answer NotFound() {
    LocalHttpServer::Answer a;
    a.status = 404;
    a.body = "absent";
    return a;
}

struct LiveScripts : ::testing::Test {
    LiveScripts() {
        PlatformSetUI(&ui);
        CPInstallStockScripts(true);
    }
    ~LiveScripts() override {
        CPInstallStockScripts(false);
        PlatformSetUI(nullptr);
    }
    PlatformScriptedInteraction ui;
    TempFolder dir;
};

TEST_F(LiveScripts, AQuoteScriptUpdatesASecurityThroughItsAccount) {
    QuoteSite site("FR0000120271", "54,25");
    QuoteSite::Container container(site);
    MemoryUserPreferences group;
    MemoryCompte compte;
    compte.Open();
    auto add = [&](const char* name, const char* isin) {
        Titre t;
        CPStrCopy(Pascal(isin), t.codeISIN);
        t.coursAchat = t.coursVente = 1;
        const short id = compte.GetTitres()->GetUniqueID();
        compte.GetTitres()->AddResource(id, Pascal(name), t, nullptr);
        return id;
    };
    const short total = add("Total", "FR0000120271"), other = add("Autre", "FR0000000001");
    Str255 error = {};
    EXPECT_TRUE(compte.UpdateRateOnInternet(total, error)) << Text(error);
    Titre t;
    compte.GetTitres()->ReadResource(total, &t);
    EXPECT_DOUBLE_EQ(t.coursVente, 54.25);
    EXPECT_FALSE(compte.UpdateRateOnInternet(other, error)) << "the server answers 404";
    EXPECT_EQ(Text(error), "cours introuvable");
}

std::vector<std::string> gRates;
bool ReceiveRate(int32_t, const unsigned char* code, const unsigned char*, uint32_t, double rate) {
    gRates.push_back(Text(code) + "=" + PlatformFixedText(rate, 6));
    return true;
}

TEST_F(LiveScripts, ARateScriptsCallBacksReachTheReceiver) {
    LocalHttpServer server(
        [](const LocalHttpServer::Request& r) {
            return r.target == "/taux" ? Page("<table><tr><td>USD</td><td>1,0850</td></tr>"
                                              "<tr><td>GBP</td><td>0,8575</td></tr></table>")
                                       : NotFound();
        },
        {true});
    dir.Write("devises.ksc",
              Lines("DOWNLOAD|URL=" + Hashed(server.Base()) + "#taux,PAGE=p/"
                    "SETMARKER|PAGE=p,ACTION=FINDNEXT,TARGET=TABLEDATA,VAR=c1/"
                    "SETMARKER|PAGE=p,ACTION=FINDNEXT,TARGET=TABLEDATA,VAR=r1/"
                    "CALLBACK|ACTION=DEVISE,CODE=<c1>,COURS=<r1>/"
                    "SETMARKER|PAGE=p,ACTION=FINDNEXT,TARGET=TABLEDATA,VAR=c2/"
                    "SETMARKER|PAGE=p,ACTION=FINDNEXT,TARGET=TABLEDATA,VAR=r2/"
                    "CALLBACK|ACTION=DEVISE,CODE=<c2>,COURS=<r2>/"
                    "CALLBACK|ACTION=ERREUR,ERREUR=3,MESSAGE=fin <DEVISE_REF>/CALLBACK|ACTION=DEVISE,CODE=JPY,COURS=1/"));
    gRates.clear();
    Str255 error = {};
    EXPECT_TRUE(CPUpdateDevises(nullptr, CPFileContainer(dir.spec), Pascal("devises.ksc"), nullptr, 0, Pascal("EUR"),
                                ReceiveRate, 1, error, nullptr, nullptr));
    EXPECT_EQ(gRates, (std::vector<std::string>{"USD=1.085000", "GBP=0.857500"}));
    EXPECT_EQ(Text(error), "fin EUR") << "an error line ends the script with its text";
}

std::vector<CPComptaReleveItem> gLines;
bool ReceiveLine(int32_t, const CPComptaReleveItem& line) {
    gLines.push_back(line);
    return false;
}

TEST_F(LiveScripts, AStatementScriptLogsInAndReportsLines) {
    LocalHttpServer server(
        [](const LocalHttpServer::Request& r) {
            if (r.target == "/login")
                return Page("<form action=\"releve\" method=\"post\"><input name=\"user\">"
                            "<input type=\"password\" name=\"secret\"><input type=\"submit\" value=\"OK\"></form>");
            if (r.method == "POST" && r.target == "/releve" && r.body.find("user=dupont") != std::string::npos &&
                r.body.find("secret=s3cret") != std::string::npos)
                return Page("<table><tr><td>Loyer</td><td>-500,00</td></tr></table>");
            LocalHttpServer::Answer refused;
            refused.status = 403;
            return refused;
        },
        {true});
    dir.Write("releve.ksc",
              Lines("DOWNLOAD|URL=<SITE>#login,PAGE=p,ONERROR=failed/SETMARKER|PAGE=p,ACTION=FINDNEXT,TARGET=FORM/"
                    "NEWSESSION|PAGE=p,NAME=f/SETINPUT|SESSION=f,NAME=user,VALUE=<IDENTIFIANT>/"
                    "SETINPUT|SESSION=f,NAME=secret,VALUE=<MOTDEPASSE>/"
                    "DOWNLOAD|SESSION=f,METHOD=POST,PAGE=r,ONERROR=failed/"
                    "SETMARKER|PAGE=r,ACTION=FINDNEXT,TARGET=TABLEDATA,VAR=l/"
                    "SETMARKER|PAGE=r,ACTION=FINDNEXT,TARGET=TABLEDATA,VAR=m/"
                    "CALLBACK|ACTION=OPER,DATE=01#03#2009,LIBELLE=<l>,MONTANT=<m>/GOTO|LABEL=end/"
                    "LABEL|NAME=failed/CALLBACK|ACTION=ERREUR,MESSAGE=connexion refusee/LABEL|NAME=end/"));
    struct Case {
        const char* password;
        size_t lines;
        const char* error;
    };
    for (const Case& c : {Case{"s3cret", 1, ""}, Case{"faux", 0, "connexion refusee"}}) {
        SCOPED_TRACE(c.password);
        CPReleveInternetParam params[3];
        const std::pair<std::string, std::string> values[] = {
            {"SITE", server.Base()}, {"IDENTIFIANT", "dupont"}, {"MOTDEPASSE", c.password}};
        for (int i = 0; i < 3; ++i) {
            CPStrCopy(Pascal(values[i].first), params[i].name);
            CPStrCopy(Pascal(values[i].second), params[i].value);
        }
        CPHandleStream log;
        Str255 error = {};
        gLines.clear();
        EXPECT_TRUE(CPGetReleveInternet(nullptr, CPFileContainer(dir.spec), Pascal("releve.ksc"), nullptr, 0, 3,
                                        params, ReceiveLine, 1, error, &log));
        EXPECT_EQ(Text(error), c.error);
        ASSERT_EQ(gLines.size(), c.lines);
        if (c.lines) {
            EXPECT_EQ(Text(gLines[0].libelle), "Loyer");
            EXPECT_DOUBLE_EQ(gLines[0].montant, -500);
        }
        const std::string trace(*static_cast<char**>(log), size_t(log.GetLength()));
        EXPECT_NE(trace.find("user=dupont"), std::string::npos);
        EXPECT_EQ(trace.find(c.password), std::string::npos) << "the password stays out of the log";
    }
}

TEST_F(LiveScripts, AFormGoesWithTheCookiesOfItsHostOnly) {
    LocalHttpServer shop(
        [](const LocalHttpServer::Request& r) {
            if (r.target == "/start")
                return Page("<form action=\"/send\" method=\"post\"><input type=\"hidden\" name=\"t\" value=\"1\">"
                            "<input name=\"q\"></form>",
                            "Set-Cookie: sid=abc; Path=/\r\n");
            if (r.target == "/send") return Page("<table><tr><td>merci</td></tr></table>");
            return NotFound();
        },
        {true});
    LocalHttpServer other([](const std::string&) { return Page("<p>autre</p>"); });
    std::string otherBase = other.Base();
    otherBase.replace(otherBase.find("127.0.0.1"), 9, "localhost");
    CPWebAccess runner(nullptr, CPFileContainer(dir.spec));
    runner.SetVar(0, Pascal("A"), Pascal(shop.Base()));
    runner.SetVar(0, Pascal("B"), Pascal(otherBase));
    dir.Write("form.ksc", Lines("DOWNLOAD|URL=<A>#start,PAGE=p/SETMARKER|PAGE=p,ACTION=FINDNEXT,TARGET=FORM/"
                                "NEWSESSION|PAGE=p,NAME=f/SETINPUT|SESSION=f,NAME=q,VALUE=bonjour/"
                                "DOWNLOAD|SESSION=f,METHOD=POST,PAGE=r/DOWNLOAD|URL=<B>#x,PAGE=o,ONERROR=end/"
                                "SETMARKER|PAGE=r,ACTION=FINDNEXT,TARGET=TABLEDATA,VAR=got/LABEL|NAME=end/"));
    runner.ExecuteScript(Pascal("form.ksc"));
    Str255 got = {};
    ASSERT_TRUE(runner.GetVar(Pascal("got"), nullptr, got)) << "the answer to the form was read";
    EXPECT_EQ(Text(got), "merci");
    const std::vector<LocalHttpServer::Request> sent = shop.Requests();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].method, "POST");
    EXPECT_EQ(sent[1].body, "t=1&q=bonjour");
    EXPECT_NE(Header(sent[1], "Cookie").find("sid=\"abc\""), std::string::npos) << Header(sent[1], "Cookie");
    const std::vector<LocalHttpServer::Request> elsewhere = other.Requests();
    ASSERT_EQ(elsewhere.size(), 1u);
    EXPECT_EQ(Header(elsewhere[0], "Cookie"), "") << "another host gets none of them";
}

} // namespace
