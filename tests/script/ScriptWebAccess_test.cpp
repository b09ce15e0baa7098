// Web-access scripts over a page model and sessions of the test's own: downloads,
// markers, form fields, errors that return or jump, and the log of a run.
#include "script/CPScriptWebAccess.h"

#include "core/CPDates.h"
#include "core/CPFileStream.h"
#include "platform/MacRoman.h"
#include "script/CPScriptStatement.h"
#include "script/CPScriptStock.h"
#include "script/CPWebScripts.h"

#include "core/CPException.h"
#include "core/CPString.h"
#include "platform/Clock.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestStrings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

struct Item {
    int16_t kind;
    std::string name, value, text;
};

// A page whose items the test gives; the site is a map from address to items.
struct FakePage : CPWebAccessPage {
    explicit FakePage(const std::map<std::string, std::vector<Item>>& site) : site(site) {}
    void Parse() override { ++parsed; }
    int32_t GetMarker() override { return marker; }
    void SetMarker(int32_t m) override { marker = m; }
    bool SetMarker(int16_t kind, int32_t count, int16_t) override {
        for (int32_t i = marker + 1; i <= int32_t(items.size()); ++i)
            if (items[i - 1].kind == kind && --count == 0) return marker = i, true;
        return false;
    }
    bool SetMarker(int16_t kind, int16_t test, const unsigned char* text, bool byName, int16_t) override {
        for (int32_t i = marker + 1; i <= int32_t(items.size()); ++i) {
            const Item& it = items[i - 1];
            const std::string& seen = byName ? it.name : it.kind == kCPWebItemTableData ? it.text : it.value;
            const bool equal = seen == Text(text);
            if (it.kind == kind && (test == kCPWebTestNotEqual ? !equal : equal)) return marker = i, true;
        }
        return false;
    }
    int16_t GetItemKind(int32_t i) override { return i >= 1 && i <= int32_t(items.size()) ? items[i - 1].kind : 0; }
    std::string GetItemValue(int32_t i, int16_t type) override { return type ? "onclick" : items[i - 1].value; }
    std::string GetText(int32_t i, int32_t until, bool markup) override {
        std::string out;
        const int32_t last = until == 0 ? i : std::min<int32_t>(until, int32_t(items.size()));
        for (int32_t n = i; n <= last; ++n)
            out += markup ? "<td>" + items[n - 1].text + "</td>" : items[n - 1].text;
        return out;
    }
    void SaveProperties(CPStream& s) override { s.WriteData("200", 3); }
    void SaveContent(CPStream&) override {}
    void SaveItems(CPStream&) override {}
    bool IsTheSamePage(CPWebAccessPage& other) override { return &other == this; }
    void Fill(const std::string& url) {
        const auto found = site.find(url);
        if (found == site.end()) throw CPException(short(-1));
        items = found->second;
        marker = 0;
    }
    const std::map<std::string, std::vector<Item>>& site;
    std::vector<Item> items;
    int32_t marker = 0;
    int parsed = 0;
};

struct FakeSession : CPWebAccessSession {
    explicit FakeSession(std::vector<std::string>& requests) : requests(requests) {}
    void SetCookies(CPWebAccessCookies* c) override { cookies = c; }
    void Get(CPWebAccessPage& page) override { Send("GET", form, page); }
    void Post(CPWebAccessPage& page) override { Send("POST", form, page); }
    void Get(const std::string& url, CPWebAccessPage& page) override { Send("GET", url, page); }
    void Post(const std::string& url, CPWebAccessPage& page) override { Send("POST", url, page); }
    std::string GetRequestUrl() override { return last; }
    std::string GetRequestHeader() override { return "Host: test"; }
    std::string GetRequestBody() override {
        std::string body;
        for (const auto& in : inputs)
            body += in.name + "=" + (in.type == 2 ? "****" : in.value) + "&";
        return body;
    }
    void SetFormValue(const std::string& name, const std::string& value) override {
        for (auto& in : inputs)
            if (in.name == name) return void(in.value = value);
        inputs.push_back({name, value, 0});
    }
    bool GetFormValue(const std::string& name, std::string& value) override {
        for (auto& in : inputs)
            if (in.name == name) return value = in.value, true;
        return false;
    }
    void SetFormClicPos(int32_t x, int32_t y) override { click = std::to_string(x) + "," + std::to_string(y); }
    std::vector<CPWebAccessInput> GetFormValues() override { return inputs; }
    void AddFormValues(const std::vector<CPWebAccessInput>& more) override {
        inputs.insert(inputs.end(), more.begin(), more.end());
    }
    void Send(const char* method, const std::string& url, CPWebAccessPage& page) {
        last = url;
        requests.push_back(std::string(method) + " " + url);
        static_cast<FakePage&>(page).Fill(url);
    }
    std::vector<std::string>& requests;
    std::vector<CPWebAccessInput> inputs;
    std::string form = "form", last, click;
    CPWebAccessCookies* cookies = nullptr;
};

struct FakeFactory : CPWebAccessFactory {
    std::unique_ptr<CPWebAccessPage> NewPage() override {
        ++pages;
        return std::make_unique<FakePage>(site);
    }
    std::unique_ptr<CPWebAccessSession> NewSession() override { return std::make_unique<FakeSession>(requests); }
    std::unique_ptr<CPWebAccessSession> NewSession(CPWebAccessPage& page, int32_t item) override {
        auto s = std::make_unique<FakeSession>(requests);
        s->form = "form@" + std::to_string(item);
        for (const Item& it : static_cast<FakePage&>(page).items)
            if (it.kind == kCPWebItemInput) s->inputs.push_back({it.name, it.value, int16_t(it.text == "password" ? 2 : 0)});
        return s;
    }
    std::unique_ptr<CPWebAccessCookies> NewCookies() override { return std::make_unique<CPWebAccessCookies>(); }
    std::map<std::string, std::vector<Item>> site;
    std::vector<std::string> requests;
    int pages = 0;
};

std::string Lines(std::string text) {
    for (char& c : text)
        c = c == '|' ? '\t' : c == '/' ? '\r' : c == '#' ? '/' : c;
    return text;
}

struct WebScripts : ::testing::Test {
    WebScripts() {
        CPSetWebAccessFactory(&factory);
        factory.site["https://bank/rates"] = {
            {kCPWebItemTable, "", "", ""},       {kCPWebItemTableRow, "", "", ""},
            {kCPWebItemTableData, "", "", "USD"}, {kCPWebItemTableData, "", "", "1,3456"},
            {kCPWebItemTable, "", "", ""},       {kCPWebItemTableData, "", "", "GBP"},
            {kCPWebItemLink, "next", "https://bank/next", "suite"},
        };
        factory.site["https://bank/login"] = {
            {kCPWebItemForm, "login", "", ""},
            {kCPWebItemInput, "user", "", "text"},
            {kCPWebItemInput, "secret", "", "password"},
        };
        factory.site["form@1"] = {{kCPWebItemTableData, "", "", "bienvenue"}};
    }
    ~WebScripts() override { CPSetWebAccessFactory(nullptr); }
    void Run(CPWebAccess& runner, const std::string& name, const std::string& text) {
        dir.Write(name, Lines(text));
        runner.ExecuteScript(Pascal(name));
    }
    static std::string Var(CPWebAccess& runner, const std::string& name) {
        Str255 value;
        return runner.GetVar(Pascal(name), nullptr, value, 0) ? Text(value) : "?";
    }
    TempFolder dir;
    FakeFactory factory;
};

} // namespace

TEST_F(WebScripts, DownloadsAndReadsPages) {
    CPWebAccess runner(nullptr, CPFileContainer(dir.spec));
    Run(runner, "rates",
        "DOWNLOAD|URL=https:##bank#rates,PAGE=p,SESSION=s/"
        "SETMARKER|PAGE=p,ACTION=FINDNEXT,TARGET=TABLE/GETMARKER|PAGE=p,MARKER=m/"
        "SETMARKER|PAGE=p,ACTION=FINDNEXT,TARGET=TABLEDATA,VALUE=USD/"
        "SETMARKER|PAGE=p,ACTION=FINDNEXT,TARGET=TABLEDATA,VAR=rate/"
        "SETMARKER|PAGE=p,ACTION=FINDNEXT,TARGET=LINK,VAR=link/"
        "SETMARKER|PAGE=p,ACTION=SET,MARKER=m/SETMARKER|PAGE=p,ACTION=FINDNEXT,TARGET=TABLEDATA,ARRAY=cells,UNTIL=6,"
        "ARRAYSIZE=4,GET=SOURCE/"
        "SETMARKER|PAGE=p,ACTION=FINDNEXT,TARGET=table,VAR=lower,ONERROR=nowhere/SET|NAME=after,VALUE=1/"
        "CALLBACK|ACTION=DEVISE/DOWNLOAD|URL=https:##bank#rates,METHOD=post,PAGE=p/DOWNLOAD|METHOD=PUT,PAGE=q/"
        "BROWSER|URL=/");
    EXPECT_EQ(Var(runner, "m"), "1");
    EXPECT_EQ(Var(runner, "rate"), "1,3456");
    EXPECT_EQ(Var(runner, "link"), "https://bank/next");
    EXPECT_EQ(Var(runner, "cells;1"), "<td>");
    EXPECT_EQ(Var(runner, "cells;2"), "USD<");
    EXPECT_EQ(Var(runner, "lower"), "?") << "a target in lower case finds nothing";
    EXPECT_EQ(Var(runner, "after"), "1") << "a missing ONERROR label runs on, and CALLBACK does not end";
    EXPECT_EQ(factory.requests, (std::vector<std::string>{"GET https://bank/rates", "POST https://bank/rates"}));
    EXPECT_EQ(factory.pages, 2) << "the page p is refilled; PUT sends nothing but makes q";
    CPWebAccessPage* q = nullptr;
    EXPECT_TRUE(runner.GetPage(Pascal("Q"), nullptr, &q)) << "names ignore case";
}

TEST_F(WebScripts, FormsAreFilledInAndSent) {
    CPWebAccess runner(nullptr, CPFileContainer(dir.spec));
    CPHandleStream log;
    runner.SetLogStream(&log);
    Run(runner, "login",
        "DOWNLOAD|URL=https:##bank#login,PAGE=p/SETMARKER|PAGE=p,ACTION=FINDNEXT,TARGET=FORM/"
        "NEWSESSION|PAGE=p,NAME=f/SETINPUT|SESSION=f,NAME=user,VALUE=dupont/SETINPUT|SESSION=f,NAME=secret,value=s3cret/"
        "SETINPUT|SESSION=f,X=10,Y=5/SETINPUT|SESSION=f,NAME=" + std::string(40, 'n') + ",VALUE=long/"
        "GETINPUT|SESSION=f,NAME=user,var=who/DOWNLOAD|SESSION=f,METHOD=POST,PAGE=welcome/"
        "SETMARKER|PAGE=welcome,ACTION=FINDNEXT,TARGET=TABLEDATA,VAR=hello/"
        "NEWSESSION|NAME=copy/SETINPUT|SESSION=copy,FROM=f/SETINPUT|SESSION=copy,FROM=copy/");
    EXPECT_EQ(Var(runner, "who"), "dupont");
    EXPECT_EQ(Var(runner, "hello"), "bienvenue");
    CPWebAccessSession* f = nullptr;
    ASSERT_TRUE(runner.GetSession(Pascal("f"), nullptr, &f));
    auto& form = static_cast<FakeSession&>(*f);
    EXPECT_EQ(form.click, "10,5");
    std::string value;
    EXPECT_TRUE(form.GetFormValue(std::string(32, 'n'), value));
    EXPECT_EQ(value, "long");
    EXPECT_NE(form.cookies, nullptr);
    CPWebAccessSession* copy = nullptr;
    ASSERT_TRUE(runner.GetSession(Pascal("copy"), nullptr, &copy));
    EXPECT_EQ(copy->GetFormValues().size(), 2 * form.GetFormValues().size()) << "a copy of itself added once";
    const std::string trace(*static_cast<char**>(log), size_t(log.GetLength()));
    EXPECT_NE(trace.find("\rURL: form@1\rHEADER: Host: test\rBODY: user=dupont&secret=****&"), std::string::npos);
    EXPECT_EQ(trace.find("s3cret"), std::string::npos) << "a password stays out of the log";
    EXPECT_NE(trace.find("SCRIPT: SETINPUT, SESSION=f [f], NAME=secret [secret], value=**** [****]"), std::string::npos);
    EXPECT_NE(trace.find(", NAME=user [user], VALUE=dupont [dupont]"), std::string::npos);
    EXPECT_NE(trace.find("\rRESULT: Marker=1"), std::string::npos);
}

TEST_F(WebScripts, FailuresReturnOrJump) {
    dir.Write("inner", Lines("SET|NAME=mine,VALUE=1/DOWNLOAD|URL=https:##bank#missing,PAGE=p,ONERROR=RETURN/"
                             "SET|NAME=unreached,VALUE=1/"));
    CPWebAccess runner(nullptr, CPFileContainer(dir.spec));
    Run(runner, "outer",
        "DO|SCRIPT=inner/SET|NAME=back,VALUE=1/"
        "SET|NAME=v,VALUE=RETURN/DOWNLOAD|URL=https:##bank#missing,ONERROR=<v>/SET|NAME=next,VALUE=1/"
        "GOTO|LABEL=end/LABEL|NAME=retry/SET|NAME=retried,VALUE=1/GOTO|LABEL=end/LABEL|NAME=end/"
        "GOTO|LABEL=done,TEST=EQUAL,VALUE1=<retried>,VALUE2=1/"
        "DOWNLOAD|URL=https:##bank#rates,PAGE=p/SETMARKER|PAGE=p,ACTION=FINDNEXT,TARGET=FORM,ONERROR=retry/"
        "LABEL|NAME=done/");
    EXPECT_EQ(Var(runner, "mine"), "?") << "RETURN forgets the script's variables";
    EXPECT_EQ(Var(runner, "unreached"), "?");
    EXPECT_EQ(Var(runner, "back"), "1") << "the calling script goes on";
    EXPECT_EQ(Var(runner, "next"), "1") << "a variable's RETURN is a label name";
    EXPECT_EQ(Var(runner, "retried"), "1") << "a failed search on the last line jumps back";

    CPSetWebAccessFactory(nullptr);
    CPWebAccess alone(nullptr, CPFileContainer(dir.spec));
    Run(alone, "none", "DOWNLOAD|URL=https:##bank#rates,ONERROR=failed/SET|NAME=ok,VALUE=1/LABEL|NAME=failed/");
    EXPECT_EQ(Var(alone, "ok"), "?") << "without a page model nothing is downloaded";
}

TEST_F(WebScripts, StandardVariablesAreToday) {
    PlatformSetTestClock(PlatformDateToSeconds({2009, 3, 5, 12, 0, 0, 0}));
    CPWebAccess runner(nullptr, CPFileContainer(dir.spec));
    runner.SetStandardVar();
    PlatformSetTestClock(std::nullopt);
    EXPECT_EQ(Var(runner, "_JOUR"), "5");
    EXPECT_EQ(Var(runner, "_MOIS"), "3");
    EXPECT_EQ(Var(runner, "_ANNEE"), "2009");
    EXPECT_EQ(Var(runner, "_DATE"), "05/03/09");
    int32_t owner = -1;
    Str255 value;
    runner.GetVar(Pascal("_DATE"), &owner, value);
    EXPECT_EQ(owner, 0);
}

TEST_F(WebScripts, QuoteScriptsLeaveTheRate) {
    factory.site["https://bank/quote/FR0000120271"] = {{kCPWebItemTableData, "", "", "FR0000120271"},
                                                      {kCPWebItemTableData, "", "", " 12,50 \xDB"}};
    factory.site["https://bank/quote/123"] = {{kCPWebItemTableData, "", "", "123"}};
    std::filesystem::create_directories(dir.Path("scripts"));
    std::filesystem::create_directories(dir.Path("cache"));
    dir.Write("scripts/cours.ksc",
              Lines("SET|NAME=u,VALUE=https:##bank#quote#<CODE-NLZ>/DOWNLOAD|URL=<u>,PAGE=p,ONERROR=missing/"
                    "SETMARKER|PAGE=p,ACTION=FINDNEXT,TARGET=TABLEDATA,VALUE=<CODE-NLZ>,ONERROR=missing/"
                    "SETMARKER|PAGE=p,ACTION=FINDNEXT,TARGET=TABLEDATA,VAR=RATE,ONERROR=missing/"
                    "SET|NAME=start,VALUE=<START>/GOTO|LABEL=end/"
                    "LABEL|NAME=missing/SET|NAME=ERROR,VALUE=cours introuvable pour <SICOVAM-NLZ>/LABEL|NAME=end/"));
    CPFileContainer scripts(dir.Spec("scripts"));
    FSSpec cache = dir.Spec("cache");
    CPSetRatesRunnerMaker(CPScriptRatesRunnerMaker());
    Str255 error = {};
    double rate = 0;
    Pascal name("cours.ksc"), isin("FR0000120271"), none(""), sicovam("000123");
    ASSERT_TRUE(CPGetStockExchangeRate(nullptr, &scripts, name, nullptr, 0, true, none, isin, &rate, error, nullptr))
        << Text(error);
    EXPECT_DOUBLE_EQ(rate, 12.5);
    EXPECT_EQ(Text(error), "");
    EXPECT_FALSE(CPGetStockExchangeRate(nullptr, &scripts, name, &cache, 86400, false, sicovam, none, &rate, error,
                                        nullptr));
    EXPECT_EQ(Text(error), "cours introuvable pour 123");
    EXPECT_DOUBLE_EQ(rate, 12.5) << "left as it was";
    ASSERT_TRUE(dir.Has("cache/cours.ksc")) << "a copy is kept";

    // A fresh copy is used as it is; one older than the delay is fetched again.
    CPFileStream copy(cache, Pascal("cours.ksc"));
    const uint32_t made = copy.GetCreationDate();
    dir.Write("cache/cours.ksc", Lines("SET|NAME=RATE,VALUE=7/"));
    PlatformSetTestClock(made + 23 * 3600);
    EXPECT_TRUE(CPGetStockExchangeRate(nullptr, &scripts, name, &cache, 86400, false, sicovam, none, &rate, error,
                                       nullptr));
    EXPECT_DOUBLE_EQ(rate, 7);
    PlatformSetTestClock(made + 25 * 3600);
    EXPECT_FALSE(CPGetStockExchangeRate(nullptr, &scripts, name, &cache, 86400, false, sicovam, none, &rate, error,
                                        nullptr));
    PlatformSetTestClock(std::nullopt);

    // A script that cannot be found, and no page model at all: false with a text.
    Pascal absent("absent.ksc");
    EXPECT_FALSE(CPGetStockExchangeRate(nullptr, &scripts, absent, nullptr, 0, false, sicovam, none, &rate, error,
                                        nullptr));
    EXPECT_GT(error[0], 0);
    CPSetWebAccessFactory(nullptr);
    EXPECT_FALSE(CPGetStockExchangeRate(nullptr, &scripts, name, nullptr, 0, false, sicovam, none, &rate, error,
                                        nullptr));
    EXPECT_EQ(PlatformMacRomanToUTF8(Text(error)), "Les scripts d'accès au web ne sont pas disponibles.");
    CPSetRatesRunnerMaker({});
}

namespace {

std::vector<CPComptaReleveItem> gLines;
bool Receive(int32_t context, const CPComptaReleveItem& line) {
    if (context != 42) ADD_FAILURE() << "context " << context;
    gLines.push_back(line);
    return false;
}

} // namespace

TEST_F(WebScripts, StatementScriptsLogInAndReportLines) {
    PlatformSetTestClock(PlatformDateToSeconds({2009, 3, 5, 12, 0, 0, 0}));
    factory.site["form@1"] = {{kCPWebItemTableData, "", "", "-500,00"}};
    dir.Write("releve.ksc",
              Lines("DOWNLOAD|URL=https:##bank#login,PAGE=p/SETMARKER|PAGE=p,ACTION=FINDNEXT,TARGET=FORM/"
                    "NEWSESSION|PAGE=p,NAME=f/SETINPUT|SESSION=f,NAME=user,VALUE=<IDENTIFIANT>/"
                    "SETINPUT|SESSION=f,NAME=secret,VALUE=<MOTDEPASSE>/DOWNLOAD|SESSION=f,METHOD=POST,PAGE=r/"
                    "SETMARKER|PAGE=r,ACTION=FINDNEXT,TARGET=TABLEDATA,VAR=m/"
                    "CALLBACK|ACTION=SOLD,DATE=01#03#2009,MONTANT=\"1 200,50\"/"
                    "CALLBACK|ACTION=OPER,DATE=05#04#2009,LIBELLE=Loyer d'avril \xDB,MONTANT=<m>,DEVISE=EURO,"
                    "NOPIECE=123456789012345678/"
                    "CALLBACK|ACTION=OPER,MONTANT=1/SET|NAME=after,VALUE=1/"));
    CPHandleStream log;
    CPReleveInternetParam params[2];
    CPStrCopy(Pascal("IDENTIFIANT"), params[0].name);
    CPStrCopy(Pascal("dupont"), params[0].value);
    CPStrCopy(Pascal("MOTDEPASSE"), params[1].name);
    CPStrCopy(Pascal("s3cret"), params[1].value);
    Str255 error = {};
    gLines.clear();
    EXPECT_TRUE(CPGetReleveInternet(nullptr, CPFileContainer(dir.spec), Pascal("releve.ksc"), nullptr, 0, 2, params,
                                    Receive, 42, error, &log));
    ASSERT_EQ(gLines.size(), 2u) << "a line without label stops the script";
    EXPECT_EQ(gLines[0].nature, 1);
    EXPECT_DOUBLE_EQ(gLines[0].montant, 1200.5);
    EXPECT_EQ(gLines[0].date, CPGetDate(1, 3, 2009));
    EXPECT_EQ(gLines[1].nature, 2);
    EXPECT_EQ(Text(gLines[1].libelle), "Loyer davril");
    EXPECT_DOUBLE_EQ(gLines[1].montant, -500);
    EXPECT_EQ(gLines[1].date, CPGetDate(5, 4, 2008)) << "a date to come is last year's";
    EXPECT_EQ(Text(gLines[1].devise), "EUR");
    EXPECT_EQ(Text(gLines[1].noPiece), "12345678901234");
    const std::string trace(*static_cast<char**>(log), size_t(log.GetLength()));
    EXPECT_EQ(trace.find("s3cret"), std::string::npos) << "the password stays out of the log";

    // An error line fills the error text and stops; the entry point still answers true.
    dir.Write("erreur.ksc", Lines("CALLBACK|ACTION=ERREUR,ERREUR=12,MESSAGE=Service indisponible/SET|NAME=x,VALUE=1/"));
    EXPECT_TRUE(CPGetReleveInternet(nullptr, CPFileContainer(dir.spec), Pascal("erreur.ksc"), nullptr, 0, 0, nullptr,
                                    Receive, 42, error, nullptr));
    EXPECT_EQ(Text(error), "Service indisponible");
    EXPECT_FALSE(CPGetReleveInternet(nullptr, CPFileContainer(dir.spec), Pascal("absent.ksc"), nullptr, 0, 0, nullptr,
                                     Receive, 42, error, nullptr));
    PlatformSetTestClock(std::nullopt);
}
