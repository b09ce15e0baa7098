// Exchange rates and quotes downloaded by scripts: the call-back protocol of the rate
// scripts, the variables a script is given and read back, the script cache, and whole
// runs against a server of the test's own on 127.0.0.1. The interpreter is a double:
// each "script" is a C++ function that does what a web-access script would, through
// the real session, page and cell text.
#include "script/CPRates.h"

#include "account/VUVCompte.h"
#include "core/CPDates.h"
#include "core/CPException.h"
#include "core/CPFileStream.h"
#include "core/CPString.h"
#include "platform/MacRoman.h"
#include "platform/UserInteraction.h"
#include "script/CPHtmlData.h"
#include "script/CPHttpSession.h"
#include "script/CPWebScripts.h"
#include "tests/support/FakeGroupCompte.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/MemoryCompte.h"
#include "tests/support/MemoryUserPreferences.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestStrings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

// The interpreter's double: variables, call-backs, and scripts written in C++.
struct FakeInterpreter : CPRatesScriptRunner {
    using Script = std::function<void(FakeInterpreter&)>;
    struct Shared {
        std::map<std::string, Script> scripts;
        std::map<std::string, std::string> texts; // what ReadScript gives, by name
        std::vector<std::string> read, run;       // names read and run
        std::vector<CPFileContainer::Kind> runFrom;
        std::map<std::string, std::string> lastVars;
    };
    FakeInterpreter(Shared& s, const CPFileContainer& c, CPRatesCallBack cb)
        : shared(s), container(c), callBack(std::move(cb)) {}
    ~FakeInterpreter() override { shared.lastVars = vars; }

    void SetLogStream(CPStream* stream) override { log = stream; }
    void SetWebView(CPWebAccessView*) override {}
    void SetStandardVar() override {
        Str255 date;
        CPDateToStr(CPGetDate(), date);
        vars["_DATE"] = Text(date);
    }
    void SetVar(const std::string& name, const std::string& value) override { vars[name] = value; }
    bool GetVar(const std::string& name, std::string& value) override {
        const auto it = vars.find(name);
        if (it == vars.end()) return false;
        value = it->second;
        return true;
    }
    Handle ReadScript(const unsigned char* name) override {
        const auto found = shared.texts.find(Text(name));
        if (found == shared.texts.end()) throw CPException(short(-43));
        const std::string text = found->second;
        shared.read.push_back(Text(name));
        Handle h = PlatformNewHandle(text.size());
        std::memcpy(*h, text.data(), text.size());
        return h;
    }
    void ExecuteScript(const unsigned char* name) override {
        shared.run.push_back(Text(name));
        shared.runFrom.push_back(container.GetKind());
        shared.scripts.at(Text(name))(*this);
    }
    // A CALLBACK line: true ends the script.
    bool Call(const CPRatesCallBackParams& params) { return callBack && callBack(params); }

    Shared& shared;
    CPFileContainer container;
    CPRatesCallBack callBack;
    std::map<std::string, std::string> vars;
    CPStream* log = nullptr;
};

struct Received {
    std::string code, label;
    uint32_t date;
    double rate;
};
std::vector<Received>* gReceived = nullptr;

bool Receive(int32_t context, const unsigned char* code, const unsigned char* label, uint32_t date, double rate) {
    EXPECT_EQ(context, 77);
    gReceived->push_back({Text(code), Text(label), date, rate});
    return true;
}

// A quotes site: the rates table, a quote page by code, and an error page.
LocalHttpServer::Answer Site(const std::string& target) {
    if (target == "/devises.html")
        return {200,
                "<html><table><tr><th>Code</th><th>Devise</th><th>Cours</th></tr>"
                "<tr><td>USD</td><td>Dollar US</td><td><b>1,3456</b></td></tr>"
                "<tr><td>GBP</td><td>Livre \xA3</td><td>0,7912\r</td></tr>"
                "<tr><td>XX</td><td>Inconnue</td><td>2,0</td></tr></table></html>",
                ""};
    if (target == "/cotes?code=FR0000120271")
        return {200, "<table><tr><td>FR0000120271</td><td> 54,25 EUR</td></tr></table>", ""};
    return {404, "introuvable", ""};
}

std::string gSite; // the server's base address, for the scripts

// The rate script: each row of the table after the header becomes a CALLBACK line.
void RatesScript(FakeInterpreter& run) {
    CPHtmlWebSession session;
    std::vector<CPHtmlCookie> jar;
    session.SetCookies(&jar);
    CPHtmlWebPage page;
    session.Get(gSite + run.vars["PAGE"], page);
    page.Parse();
    page.SetMarker(kCPHtmlRow, 1, kCPHtmlForward);
    while (page.SetMarker(kCPHtmlRow, 1, kCPHtmlSameLevel)) {
        const int32_t row = page.GetMarker();
        std::string cells[3];
        for (int n = 0; n < 3; ++n) {
            page.SetMarker(row);
            page.SetMarker(kCPHtmlDataCell, n + 1, kCPHtmlChildren);
            CPHtmlWebData cell(page, page.GetMarker());
            cell.Parse();
            cells[n] = cell.GetData(0, false);
        }
        page.SetMarker(row);
        if (run.Call({{"ACTION", "DEVISE"}, {"CODE", cells[0]}, {"DEVISE", cells[1]}, {"COURS", cells[2]},
                      {"DATE", "12/01/2008"}}))
            return;
    }
}

// The quote script: the page of the security's code, the cell after the code.
void QuoteScript(FakeInterpreter& run) {
    CPHtmlWebSession session;
    session.AddFormValue("code", run.vars["CODE"]);
    CPHtmlWebPage page;
    try {
        session.Get(gSite + "/cotes", page);
    } catch (const CPException&) {
        run.vars["ERROR"] = "cours introuvable";
        return;
    }
    page.Parse();
    if (!page.SetMarker(kCPHtmlDataCell, kCPHtmlEqual, run.vars["CODE"], false, kCPHtmlForward) ||
        !page.SetMarker(kCPHtmlDataCell, 1, kCPHtmlSameLevel))
        return;
    CPHtmlWebData cell(page, page.GetMarker());
    cell.Parse();
    run.vars["RATE"] = cell.GetData(0, false);
}

struct Rates : ::testing::Test {
    Rates() : server(Site) {
        PlatformSetUI(&ui);
        gSite = server.Base();
        gReceived = &received;
        shared.scripts["devises.ksc"] = RatesScript;
        shared.scripts["cours.ksc"] = QuoteScript;
        shared.texts["devises.ksc"] = "REM taux\r";
        CPSetRatesRunnerMaker([this](const CPFileContainer& c, CPRatesCallBack cb) {
            return std::make_unique<FakeInterpreter>(shared, c, std::move(cb));
        });
    }
    ~Rates() override {
        CPSetRatesRunnerMaker({});
        PlatformSetUI(nullptr);
        gReceived = nullptr;
    }
    bool Update(const char* pageName, unsigned char* error, const FSSpec* cache = nullptr, long delay = 0) {
        shared.scripts["devises.ksc"] = [pageName](FakeInterpreter& run) {
            run.vars["PAGE"] = pageName;
            RatesScript(run);
        };
        return CPUpdateDevises(nullptr, CPFileContainer(Pascal("https://scripts.example/")), Pascal("devises.ksc"),
                               cache, delay, Pascal("EUR"), Receive, 77, error, nullptr, nullptr);
    }

    PlatformScriptedInteraction ui;
    LocalHttpServer server;
    FakeInterpreter::Shared shared;
    std::vector<Received> received;
};

TEST_F(Rates, RateLinesReachTheReceiverOnlyWhenValid) {
    uint32_t date = 0;
    ASSERT_TRUE(CPStrToDate(Pascal("12/01/2008"), date, false));
    struct Case {
        const char* what;
        CPRatesCallBackParams params;
        bool stops;
        size_t received;
        std::string label;
        double rate;
    } cases[] = {
        {"a rate",
         {{"ACTION", "DEVISE"}, {"code", "USD"}, {"DEVISE", "Dollar US"}, {"COURS", "1,3456"}, {"DATE", "12/01/2008"}},
         false, 1, "Dollar US", 1.3456},
        {"a code of two letters", {{"ACTION", "DEVISE"}, {"CODE", "US"}, {"COURS", "1,3"}}, false, 0, "", 0},
        {"no rate", {{"ACTION", "DEVISE"}, {"CODE", "USD"}, {"COURS", ""}}, false, 0, "", 0},
        {"no number", {{"ACTION", "DEVISE"}, {"CODE", "USD"}, {"COURS", "abc"}}, false, 0, "", 0},
        {"a bad date", {{"ACTION", "DEVISE"}, {"CODE", "USD"}, {"COURS", "1"}, {"DATE", "45/13/2008"}}, false, 0, "",
         0},
        {"signs and line ends go",
         {{"ACTION", "DEVISE"}, {"CODE", " GBP\r"}, {"DEVISE", "Livre \xA3 d'or"}, {"COURS", "0,79\xDB"},
          {"DATE", "12/01/2008"}},
         false, 1, "Livre  dor", 0.79},
        // The receiver refuses it: its sign must not go with the other characters.
        {"a negative rate",
         {{"ACTION", "DEVISE"}, {"CODE", "CHF"}, {"COURS", "-1,5"}, {"DATE", "12/01/2008"}},
         false, 1, "", -1.5},
        {"no action", {{"CODE", "USD"}}, true, 0, "", 0},
        {"another action", {{"ACTION", "devise"}}, true, 0, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        received.clear();
        EXPECT_EQ(CPDevisesCallBack(c.params, Receive, 77, nullptr), c.stops);
        ASSERT_EQ(received.size(), c.received);
        if (c.received) {
            EXPECT_EQ(received[0].label, c.label);
            EXPECT_DOUBLE_EQ(received[0].rate, c.rate);
            EXPECT_EQ(received[0].date, date);
        }
    }
    // An error fills the caller's text, or is shown when there is none; either way the
    // script stops.
    Str255 error = {};
    const CPRatesCallBackParams failed = {
        {"ACTION", "ERREUR"}, {"ERREUR", "12"}, {"MESSAGE", "Service indisponible \xC9t\xE9"}};
    EXPECT_TRUE(CPDevisesCallBack(failed, Receive, 77, error));
    EXPECT_EQ(Text(error), "Service indisponible t");
    EXPECT_TRUE(ui.Of(PlatformRequestKind::Alert).empty());
    EXPECT_TRUE(CPDevisesCallBack(failed, Receive, 77, nullptr));
    EXPECT_FALSE(ui.requests.empty());
}

TEST_F(Rates, ARateScriptRunsAgainstTheSite) {
    Str255 error = {};
    ASSERT_TRUE(Update("/devises.html", error));
    ASSERT_EQ(received.size(), 2u) << "XX is no code";
    EXPECT_EQ(received[0].code, "USD");
    EXPECT_EQ(received[0].label, "Dollar US");
    EXPECT_DOUBLE_EQ(received[0].rate, 1.3456);
    EXPECT_EQ(received[1].label, "Livre");
    EXPECT_DOUBLE_EQ(received[1].rate, 0.7912);
    EXPECT_EQ(shared.lastVars["DEVISE_REF"], "EUR");
    EXPECT_FALSE(shared.lastVars["_DATE"].empty());
    // A page the server does not have: the run fails with the transfer's text.
    received.clear();
    EXPECT_FALSE(Update("/absent.html", error));
    EXPECT_EQ(Text(error), "Impossible de t\x8E" "l\x8E" "charger " + server.Base() + "/absent.html !");
    EXPECT_TRUE(received.empty());
}

TEST_F(Rates, TheScriptCacheKeepsACopyForTheDelay) {
    TempFolder folder;
    FSSpec cache;
    PlatformPathToSpec(folder.path, &cache);
    Str255 error = {};
    ASSERT_TRUE(Update("/devises.html", error, &cache, 86400));
    EXPECT_EQ(folder.Read("devises.ksc"), "REM taux\r");
    EXPECT_EQ(shared.read.size(), 1u);
    EXPECT_EQ(shared.runFrom.back(), CPFileContainer::kFolder) << "run from the copy's folder";
    ASSERT_TRUE(Update("/devises.html", error, &cache, 86400));
    EXPECT_EQ(shared.read.size(), 1u) << "the copy is young enough";
    shared.texts["devises.ksc"] = "REM nouveau\r";
    ASSERT_TRUE(Update("/devises.html", error, &cache, -1));
    EXPECT_EQ(shared.read.size(), 2u) << "too old: read again";
    EXPECT_EQ(folder.Read("devises.ksc"), "REM nouveau\r");
    // A script the container cannot give: the run goes on from the container itself.
    shared.scripts["autre.ksc"] = [](FakeInterpreter&) {};
    EXPECT_TRUE(CPUpdateDevises(nullptr, CPFileContainer(Pascal("https://scripts.example/")), Pascal("autre.ksc"),
                                &cache, 86400, Pascal("EUR"), Receive, 77, error, nullptr, nullptr));
    EXPECT_EQ(shared.runFrom.back(), CPFileContainer::kPathPrefix);
}

TEST_F(Rates, WithoutInterpreterNothingRuns) {
    CPSetRatesRunnerMaker({});
    Str255 error = {};
    EXPECT_FALSE(Update("/devises.html", error));
    EXPECT_GT(error[0], 0);
    EXPECT_TRUE(shared.run.empty());
}

// The container of the test's account: the quote script's address.
struct ScriptContainer : FakeContainer {
    bool GetTitreUpdateScriptURL(unsigned char* url) override {
        CPStrCopy(Pascal("https://scripts.example/titres/cours.ksc"), url);
        return true;
    }
    bool GetTitreInfosScriptURL(unsigned char* url) override {
        CPStrCopy(Pascal("https://scripts.example/titres/infos.ksc"), url);
        return true;
    }
};

TEST_F(Rates, ASecuritysRateIsUpdatedThroughItsAccount) {
    TempFolder cache;
    const char* saved = std::getenv("XDG_CACHE_HOME");
    const std::string savedValue = saved ? saved : "";
    setenv("XDG_CACHE_HOME", cache.path.c_str(), 1);
    shared.texts["cours.ksc"] = "REM cours\r";
    ScriptContainer container;
    MemoryUserPreferences group;
    MemoryCompte compte;
    compte.Open();
    auto add = [&](const char* name, const char* sicovam, const char* isin) {
        Titre t;
        CPStrCopy(Pascal(sicovam), t.codeSICOVAM);
        CPStrCopy(Pascal(isin), t.codeISIN);
        t.coursAchat = t.coursVente = 1;
        const short id = compte.GetTitres()->GetUniqueID();
        compte.GetTitres()->AddResource(id, Pascal(name), t, nullptr);
        return id;
    };
    const short total = add("Total", "000120271", "FR0000120271");
    const short air = add("Air", "0012345", "");
    Str255 error = {};
    EXPECT_TRUE(compte.UpdateRateOnInternet(total, error)) << Text(error);
    Titre t;
    compte.GetTitres()->ReadResource(total, &t);
    EXPECT_DOUBLE_EQ(t.coursVente, 54.25);
    EXPECT_NE(t.dateMAJ, 0u);
    EXPECT_EQ(shared.lastVars["SICOVAM-NLZ"], "120271");
    EXPECT_EQ(shared.lastVars["CODE"], "FR0000120271");
    EXPECT_EQ(shared.lastVars["START"], "FIRST");
    EXPECT_FALSE(compte.UpdateRateOnInternet(air, error));
    EXPECT_EQ(Text(error), "cours introuvable");
    EXPECT_EQ(shared.lastVars["CODE-NLZ"], "12345");
    EXPECT_EQ(shared.lastVars["START"], "ALL");
    compte.GetTitres()->ReadResource(air, &t);
    EXPECT_EQ(t.dateMAJ, 0u);
    // The information script: true unless it leaves an error.
    shared.texts["infos.ksc"] = "REM infos\r";
    std::string infosError;
    shared.scripts["infos.ksc"] = [&infosError](FakeInterpreter& run) {
        if (!infosError.empty()) run.vars["ERROR"] = infosError;
    };
    EXPECT_TRUE(compte.DisplayTitreInfosOnInternet(total, nullptr, error));
    EXPECT_EQ(shared.run.back(), "infos.ksc");
    EXPECT_EQ(shared.lastVars.count("START"), 0u);
    infosError = "page absente";
    EXPECT_FALSE(compte.DisplayTitreInfosOnInternet(total, nullptr, error));
    EXPECT_EQ(Text(error), "page absente");
    if (saved)
        setenv("XDG_CACHE_HOME", savedValue.c_str(), 1);
    else
        unsetenv("XDG_CACHE_HOME");
}

} // namespace
