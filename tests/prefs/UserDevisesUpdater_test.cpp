// The exchange-rate updater: each reported rate goes into the currency of its code
// (rate and base only), a missing currency is added only when asked, with its name cut
// to 31 characters, and a rate that is not a finite number above zero is left out, so
// that no currency gets a rate that later divides by zero. The options assistant's
// log box stays off when its file is not given. A whole update against a site of the
// test's own over HTTPS: the script's address asked of the web site, the rates
// written, the log's lines, and the script kept in the cache for a day.
#include "tests/app/ContainerTestSupport.h"

#include "group/VUVUserSets.h"
#include "prefs/VUVUserDevisesUpdater.h"
#include "app/VUVWebSite.h"
#include "platform/MacRoman.h"
#include "records/UserCompte.h"
#include "script/CPScriptStock.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/MemoryUserPreferences.h"
#include "tests/support/TestStrings.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace {

class DevisesUpdater : public HeadlessContainerFixture {
protected:
    void SetUp() override {
        HeadlessContainerFixture::SetUp();
        ASSERT_TRUE(app->SwitchUserPreferences(dir.Spec("Famille"), true));
        group = VUVGetUserPreferences();
        Devise usd;
        usd.taux = 0.8;
        usd.base = 2.0;
        CPStrCopy(Pascal("Dollar US"), usd.monnaie);
        CPStrCopy(Pascal("$"), usd.symbol);
        group->GetDevises()->AddResource(group->GetDevises()->GetUniqueID(), Pascal("USD"), &usd, sizeof usd,
                                          nullptr);
    }
    void TearDown() override {
        PlatformEventPump::Shared().RunMain();
        HeadlessContainerFixture::TearDown();
    }
    // An updater whose run is over (no script address here), with the option given.
    std::unique_ptr<VUVUserDevisesUpdater> Updater(bool addMissing) {
        auto updater = std::make_unique<VUVUserDevisesUpdater>(group, *app, false);
        VUVUserDevisesUpdateParams params;
        params.addMissing = addMissing;
        updater->UpdateDevises(params);
        return updater;
    }
    bool Read(const char* code, Devise* devise) {
        short id = 0;
        return group->GetDevises()->ReadResource(Pascal(code), &id, devise, sizeof *devise);
    }
    VUVUserPreferences* group = nullptr;
};

TEST_F(DevisesUpdater, ReportedRatesAreWrittenAddedOrLeftOut) {
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    const std::string longName(40, 'n');
    const struct {
        const char* code;
        std::string name;
        double rate;
        bool addMissing;
        bool present;     // the currency exists afterwards
        double expected;  // its rate then
    } cases[] = {
        {"USD", "Dollar", 1.085, false, true, 1.085},  // known: rate and base only
        {"JPY", "Yen", 160.5, false, false, 0},        // unknown, not added
        {"JPY", "Yen", 160.5, true, true, 160.5},      // unknown, added
        {"", "Rien", 2.0, true, false, 0},             // empty code: nothing
        {"GBP", "Livre", 0.0, true, false, 0},         // zero
        {"CHF", "Franc", -1.0, true, false, 0},        // negative
        {"SEK", "Couronne", nan, true, false, 0},      // not a number
        {"NOK", "Couronne", inf, true, false, 0},      // infinite
        {"XAU", longName, 2000, true, true, 2000},     // a name over 31 characters is cut
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        auto updater = Updater(c.addMissing);
        Str255 name = {};
        CPStrCopy(CPString(c.name.c_str()), name);
        const short before = group->GetDevises()->GetResourcesCount();
        updater->CallBack(Pascal(c.code), name, 0, c.rate);
        Devise d;
        EXPECT_EQ(Read(c.code, &d), c.present);
        if (c.present) {
            EXPECT_DOUBLE_EQ(d.taux, c.expected);
            EXPECT_DOUBLE_EQ(d.base, 1.0);
        } else if (c.code[0]) {
            EXPECT_EQ(group->GetDevises()->GetResourcesCount(), before);
        }
    }
    Devise usd, gold;
    ASSERT_TRUE(Read("USD", &usd));
    EXPECT_EQ(Text(usd.monnaie), "Dollar US") << "name and symbol stay";
    EXPECT_EQ(Text(usd.symbol), "$");
    ASSERT_TRUE(Read("XAU", &gold));
    EXPECT_EQ(Text(gold.monnaie), std::string(31, 'n'));
    EXPECT_EQ(gold.symbol[0], 0);
    // A known currency's rate is never replaced by a bad one.
    Updater(true)->CallBack(Pascal("USD"), Pascal("Dollar"), 0, 0.0);
    ASSERT_TRUE(Read("USD", &usd));
    EXPECT_DOUBLE_EQ(usd.taux, 1.085);
}

// A rate the group's file does not take (a full disk): the currency keeps its rate, or
// is not added; the person is told once for the run, and the run is not called a success.
TEST_F(DevisesUpdater, RatesTheGroupCannotKeepAreReportedOnceAndChangeNothing) {
    const struct {
        const char* code;
        bool addMissing;
    } cases[] = {{"USD", false}, {"JPY", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        MemoryResourceStorage memory;
        FailingResourceStorage store{memory};
        MemoryUserPreferences failing(FSSpec(), &store);
        Devise usd;
        usd.taux = 0.8;
        usd.base = 2.0;
        failing.GetDevises()->AddResource(failing.GetDevises()->GetUniqueID(), Pascal("USD"), &usd, sizeof usd,
                                          nullptr);
        VUVUserDevisesUpdater updater(&failing, *app, false);
        VUVUserDevisesUpdateParams params;
        params.addMissing = c.addMissing;
        updater.UpdateDevises(params);
        ui.requests.clear();
        store.failWrites = true;
        updater.CallBack(Pascal(c.code), Pascal("Devise"), 0, 1.5);
        updater.CallBack(Pascal(c.code), Pascal("Devise"), 0, 1.6);
        store.failWrites = false;

        Devise d;
        short id = 0;
        const bool present = failing.GetDevises()->ReadResource(Pascal(c.code), &id, &d, sizeof d);
        EXPECT_EQ(present, !c.addMissing);
        if (present) {
            EXPECT_DOUBLE_EQ(d.taux, 0.8);
            EXPECT_DOUBLE_EQ(d.base, 2.0);
        }
        ASSERT_EQ(ui.requests.size(), 1u);
        EXPECT_EQ(ui.requests[0].message.listId, 426);
        EXPECT_EQ(ui.requests[0].message.index, 67);
        EXPECT_TRUE(updater.GetParams().failed);
        EXPECT_EQ(Text(updater.GetParams().message), Text(CPString(426, 67)));
    }
}

// Script text written readably: "|" a tab, "/" a line end, "#" a slash.
std::string Lines(std::string text) {
    for (char& c : text)
        c = c == '|' ? '\t' : c == '/' ? '\r' : c == '#' ? '/' : c;
    return text;
}

std::string Hashed(std::string address) {
    for (char& c : address)
        if (c == '/') c = '#';
    return address;
}

// The updater's lines of the log (read back as UTF-8), among the web access's own.
std::vector<std::string> LogLines(const std::string& bytes) {
    std::vector<std::string> lines;
    std::string text = PlatformMacRomanToUTF8(bytes);
    std::replace(text.begin(), text.end(), '\n', '\r');
    std::istringstream in(text);
    for (std::string line; std::getline(in, line, '\r');)
        if (line.rfind("Cours ", 0) == 0 || line.rfind("Devise ", 0) == 0) lines.push_back(line);
    return lines;
}

TEST_F(DevisesUpdater, RatesComeFromTheSiteOverHTTPSAreLoggedAndTheScriptIsKeptForADay) {
    std::string base;
    LocalHttpServer server(
        [&](const LocalHttpServer::Request& r) {
            LocalHttpServer::Answer a;
            if (r.target.rfind("/index.php?query=devisesUpdateScript&", 0) == 0) {
                a.body = "URL\t" + base + "/scripts/devises.ksc\r";
            } else if (r.target == "/scripts/devises.ksc") {
                std::string script;
                for (int row = 1; row <= 4; ++row) {
                    const std::string n = std::to_string(row);
                    script += "SETMARKER|PAGE=p,ACTION=FINDNEXT,TARGET=TABLEDATA,VAR=c" + n + "/"
                              "SETMARKER|PAGE=p,ACTION=FINDNEXT,TARGET=TABLEDATA,VAR=r" + n + "/"
                              "CALLBACK|ACTION=DEVISE,CODE=<c" + n + ">,COURS=<r" + n + ">,DEVISE=Yen japonais/";
                }
                a.body = Lines("DOWNLOAD|URL=" + Hashed(base) + "#taux,PAGE=p/" + script);
            } else if (r.target == "/taux") {
                a.body = "<html><body><table><tr><td>USD</td><td>1,0850</td></tr><tr><td>JPY</td><td>160,5</td></tr>"
                         "<tr><td>GBP</td><td>0</td></tr><tr><td>CHF</td><td>-1</td></tr></table></body></html>";
            } else {
                a.status = 404;
            }
            return a;
        },
        {true});
    base = server.Base();
    const std::string query = VUVWebSiteQuery("x");
    const std::string site = query.substr(0, query.find("index.php"));
    VUVSetWebSiteHost(base);
    CPSetInternetProbeHost("127.0.0.1");
    const char* savedCache = std::getenv("XDG_CACHE_HOME");
    const std::string savedCacheValue = savedCache ? savedCache : "";
    setenv("XDG_CACHE_HOME", dir.Path("cache").c_str(), 1);
    CPInstallStockScripts(true);
    // The cached copy's age is measured against today.
    PlatformSetTestClock(std::nullopt);
    Devise franc;
    const bool hasFranc = Read("CHF", &franc);

    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        VUVUserDevisesUpdater updater(group, *app, false);
        VUVUserDevisesUpdateParams params;
        params.addMissing = true;
        params.keepLog = true;
        params.logFile = dir.Spec("journal-" + std::to_string(run) + ".txt");
        updater.UpdateDevises(params);
        const std::string log = dir.Read("journal-" + std::to_string(run) + ".txt");
        EXPECT_EQ(LogLines(log),
                  (std::vector<std::string>{"Cours de USD : 1.085", "Devise ajoutée : JPY", "Cours de JPY : 160.5",
                                            "Cours écarté pour GBP : 0", "Cours écarté pour CHF : -1"}))
            << PlatformMacRomanToUTF8(log);
        Devise usd, yen, other;
        ASSERT_TRUE(Read("USD", &usd));
        EXPECT_DOUBLE_EQ(usd.taux, 1.085);
        EXPECT_DOUBLE_EQ(usd.base, 1.0);
        EXPECT_EQ(Text(usd.monnaie), "Dollar US");
        ASSERT_TRUE(Read("JPY", &yen));
        EXPECT_DOUBLE_EQ(yen.taux, 160.5);
        EXPECT_EQ(Text(yen.monnaie), "Yen japonais");
        EXPECT_FALSE(Read("GBP", &other));
        // A refused rate adds nothing and changes nothing.
        EXPECT_EQ(Read("CHF", &other), hasFranc);
        if (hasFranc) {
            EXPECT_DOUBLE_EQ(other.taux, franc.taux);
        }
        // Before the second run the yen goes, so that it is added again.
        short id = 0;
        ASSERT_TRUE(group->GetDevises()->ReadResource(Pascal("JPY"), &id, &yen, sizeof yen));
        group->GetDevises()->RemoveResource(id);
    }
    // The second run, within the day, took the script from the cache.
    int scripts = 0, pages = 0;
    for (const std::string& target : server.Targets()) {
        scripts += target == "/scripts/devises.ksc";
        pages += target == "/taux";
    }
    EXPECT_EQ(scripts, 1);
    EXPECT_EQ(pages, 2);
    EXPECT_TRUE(std::filesystem::exists(dir.Path("cache/Kambrio/devises.ksc")));

    CPInstallStockScripts(false);
    if (savedCache)
        setenv("XDG_CACHE_HOME", savedCacheValue.c_str(), 1);
    else
        unsetenv("XDG_CACHE_HOME");
    CPSetInternetProbeHost("");
    VUVSetWebSiteHost(site);
}

} // namespace
