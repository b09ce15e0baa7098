// Numbers of quotes, delivery notes and invoices: local counters, the shared numbering
// file (two processes taking numbers at once) and the web numbering against a server
// of the test's own.
#include "group/VUVNoFactureVarProvider.h"
#include "group/VUVUserPreferences.h"

#include "app/VUVWebSite.h"
#include "core/CPDates.h"
#include "core/CPFileStream.h"
#include "core/CPString.h"
#include "platform/MacRoman.h"
#include "platform/UserInteraction.h"
#include "script/CPWebAccess.h"
#include "tests/support/FakeGroupCompte.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/MemoryUserPreferences.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestStrings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Variables of list 643 between « and » (Mac Roman 199 and 200).
std::string Var(short index) {
    return "\xC7" + Text(CPString(643, index)) + "\xC8";
}

struct Numbering : ::testing::Test {
    Numbering() { PlatformSetUI(&ui); }
    ~Numbering() override { PlatformSetUI(nullptr); }

    void SetFormats(const std::string& facture, int32_t next) {
        VUVUserFacturesPrefs prefs;
        group.GetPrefs(&prefs);
        CPStrCopy(Pascal(facture.c_str()), prefs.formatNoFacture);
        prefs.nextNoFacture = next;
        group.SetPrefs(prefs);
    }
    void SetSource(bool on, uint8_t method, short alias = 0, const char* key = "") {
        VUVUserSynchroPrefs prefs;
        group.GetPrefs(&prefs);
        prefs.on = on;
        prefs.nextNoPieceMethod = method;
        prefs.sharedFileNoPieceAliasID = alias;
        CPStrCopy(Pascal(key), prefs.networkKey);
        group.SetPrefs(prefs);
    }
    int32_t Counter() {
        VUVUserFacturesPrefs prefs;
        group.GetPrefs(&prefs);
        return prefs.nextNoFacture;
    }

    PlatformScriptedInteraction ui;
    FakeContainer container;
    TempFolder folder;
    MemoryUserPreferences group{folder.Spec("Groupe")};
};

TEST_F(Numbering, LocalCountersAndFormats) {
    const unsigned long date = CPGetDate(7, 3, 2026);
    struct Case {
        std::string format;
        int32_t number;
        std::string reference;
    } cases[] = {
        {"F" + Var(3), 12, "F0012"},
        {"F" + Var(3), 123456, "F3456"},
        {Var(2) + "/" + Var(4), 7, "007/00007"},
        {Var(6) + "-" + Var(7) + "-" + Var(8) + "-" + Var(1), 41, "2026-03-07-4"}, // cut to 12
        {Var(5) + Var(1), 5, "265"},
        {"", 3, ""},
    };
    for (const Case& c : cases) {
        SetFormats(c.format, c.number);
        long number = 0;
        Str255 reference;
        EXPECT_EQ(Text(group.GetNextNoFacture(&number, date, reference, false)), c.reference) << c.format;
        EXPECT_EQ(number, c.number);
    }
    // Taking a number moves the counter on; reading does not.
    SetFormats("", 41);
    long number = 0;
    Str255 reference;
    group.GetNextNoFacture(&number, date, reference, false);
    EXPECT_EQ(number, 41);
    EXPECT_EQ(Counter(), 41);
    group.GetNextNoFacture(&number, date, reference, true);
    EXPECT_EQ(number, 41);
    EXPECT_EQ(Counter(), 42);
    // The variables list announces seven names; the day is known all the same.
    VUVNoFactureVarProvider provider(&group, 1, date);
    EXPECT_EQ(provider.GetNbOfVariables(), 7);
    Str255 value;
    ASSERT_TRUE(provider.EvaluateVariable(CPString(643, 8), value));
    EXPECT_EQ(Text(value), "07");
    EXPECT_TRUE(ui.requests.empty());
}

// A new group's formats, for the documents and the purchases: every variable they
// name is one of the numbering's, so the year of the date shows in the reference.
TEST_F(Numbering, TheDefaultFormatsNameTheDatesYear) {
    struct Case {
        const char* what;
        unsigned long date;
        std::vector<std::string> references; // quote, delivery note, invoice, the three purchases
    } cases[] = {
        {"2026",
         CPGetDate(7, 3, 2026),
         {"D2026-0001", "BL2026-0001", "F2026-0001", "CF2026-0001", "BR2026-0001", "FF2026-0001"}},
        {"1999",
         CPGetDate(31, 12, 1999),
         {"D1999-0001", "BL1999-0001", "F1999-0001", "CF1999-0001", "BR1999-0001", "FF1999-0001"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> references;
        long number = 0;
        Str255 reference;
        references.push_back(Text(group.GetNextNoDevis(&number, c.date, reference, false)));
        references.push_back(Text(group.GetNextNoBL(&number, c.date, reference, false)));
        references.push_back(Text(group.GetNextNoFacture(&number, c.date, reference, false)));
        for (const char* prefix : {"CF", "BR", "FF"}) {
            Str255 piece = {};
            EXPECT_TRUE(group.GetNextNoPiece(Pascal(prefix), c.date, piece)) << prefix;
            references.push_back(Text(piece));
        }
        EXPECT_EQ(references, c.references);
    }
}

TEST_F(Numbering, TheSharedFileIsReadKeyByKey) {
    FSSpec file = folder.Spec("numeros.txt");
    short alias = 0;
    ASSERT_TRUE(group.CreateSharedFilePiecesNo(file, 0, &alias));
    EXPECT_TRUE(group.SharedFilePiecesNoExists(alias));
    struct Case {
        std::string text;
        bool read;
        long devis, bl, facture;
    } cases[] = {
        {"BL\t7\r", true, 1, 7, 1},
        {"", true, 1, 1, 1},
        {"facture\t12\rDEVIS\t3\rAutre\t9\r", true, 3, 1, 12}, // any case; unknown keys skipped
        {"Devis\r", true, 1, 1, 1},                            // a key alone at the end
        {"Devis\rBL\t4\r", false, 0, 0, 0},                    // a key alone before it
        {"Facture\t99999999999\r", false, 0, 0, 0},            // past 32 bits: damage
    };
    for (const Case& c : cases) {
        folder.Write("numeros.txt", c.text);
        long devis = 0, bl = 0, facture = 0;
        EXPECT_EQ(group.GetSharedFilePiecesNo(alias, &devis, &bl, &facture), c.read) << c.text;
        if (c.read) {
            EXPECT_EQ(std::vector<long>({devis, bl, facture}), std::vector<long>({c.devis, c.bl, c.facture}));
        }
    }
    ASSERT_TRUE(group.SetSharedFilePiecesNo(alias, 4, 5, 6));
    EXPECT_EQ(folder.Read("numeros.txt"), "Devis\t4\rBL\t5\rFacture\t6\r");
    long n = 0;
    EXPECT_FALSE(group.GetSharedFilePiecesNo(alias, EtatFacture(0), &n));
    ASSERT_TRUE(group.GetSharedFilePiecesNextNo(alias, 2, &n));
    EXPECT_EQ(n, 5);
    EXPECT_EQ(folder.Read("numeros.txt"), "Devis\t4\rBL\t6\rFacture\t6\r");

    // Numbering through the file leaves the local counter alone.
    SetFormats("", 100);
    SetSource(true, 1, alias);
    Str255 reference;
    group.GetNextNoFacture(&n, CPGetDate(), reference, true);
    EXPECT_EQ(n, 6);
    EXPECT_EQ(Counter(), 100);
    // With sharing off the file is never read.
    SetSource(false, 1, alias);
    group.GetNextNoFacture(&n, CPGetDate(), reference, true);
    EXPECT_EQ(n, 100);
    EXPECT_EQ(Counter(), 101);
    // A file that is gone: alert, then the local counter.
    SetSource(true, 1, alias);
    std::remove(folder.Path("numeros.txt").c_str());
    group.GetNextNoFacture(&n, CPGetDate(), reference, true);
    EXPECT_EQ(n, 101);
    ASSERT_EQ(ui.Of(PlatformRequestKind::Alert).size(), 1u);
    EXPECT_EQ(PlatformMacRomanToUTF8(ui.Of(PlatformRequestKind::Alert)[0].message.text),
              std::string("Impossible d'incrémenter le prochain numéro de facture (fichier partagé) !"));
    ASSERT_TRUE(group.DeleteSharedFilePiecesNo(alias, false));
    EXPECT_FALSE(group.SharedFilePiecesNoExists(alias));
}

TEST_F(Numbering, TwoProcessesTakingNumbersAtOnceNeverShareOne) {
    FSSpec file = folder.Spec("numeros.txt");
    short alias = 0;
    ASSERT_TRUE(group.CreateSharedFilePiecesNo(file, 0, &alias));
    constexpr int kEach = 60;
    pid_t children[2];
    for (int c = 0; c < 2; ++c) {
        children[c] = fork();
        if (children[c] == 0) {
            std::ofstream out(folder.Path("taken" + std::to_string(c)));
            for (int i = 0; i < kEach; ++i) {
                long n = 0;
                if (!group.GetSharedFilePiecesNextNo(alias, 3, &n)) _exit(1);
                out << n << "\n";
            }
            out.close();
            _exit(0);
        }
    }
    for (pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    std::set<long> taken;
    for (int c = 0; c < 2; ++c) {
        std::ifstream in(folder.Path("taken" + std::to_string(c)));
        for (long n; in >> n;)
            EXPECT_TRUE(taken.insert(n).second) << n << " was taken twice";
    }
    EXPECT_EQ(taken.size(), size_t(2 * kEach));
    EXPECT_EQ(*taken.begin(), 1);
    EXPECT_EQ(*taken.rbegin(), 2 * kEach);
    EXPECT_EQ(folder.Read("numeros.txt"),
              "Devis\t1\rBL\t1\rFacture\t" + std::to_string(2 * kEach + 1) + "\r");
}

TEST_F(Numbering, TheFourWebQueries) {
    std::map<std::string, std::string> answers = {
        {"synchroPiecesKEY", "KEY\tk-42\r"},
        {"synchroPiecesGET", "ACK\tyes\rVALUES\t3;8;15\r"},
        {"synchroPiecesSET", "ACK\tYES\r"},
        {"synchroPiecesNEXT", "ACK\tYES\rVALUE\t15\r"},
    };
    LocalHttpServer server([&](const std::string& target) {
        const size_t at = target.find("query=") + 6;
        return LocalHttpServer::Answer{200, answers[target.substr(at, target.find('&', at) - at)], ""};
    });
    CPSetInternetProbeHost("127.0.0.1");
    VUVSetWebSiteHost(server.Base());

    Str255 key;
    ASSERT_TRUE(group.GetVUVWebSitePiecesNoKEY(key));
    EXPECT_EQ(Text(key), "k-42");
    long devis = 0, bl = 0, facture = 0;
    ASSERT_TRUE(group.GetVUVWebSitePiecesNo(key, &devis, &bl, &facture));
    EXPECT_EQ(std::vector<long>({devis, bl, facture}), std::vector<long>({3, 8, 15}));
    EXPECT_TRUE(group.SetVUVWebSitePiecesNo(key, 4, 9, 16));
    long n = 0;
    ASSERT_TRUE(group.GetVUVWebSitePiecesNextNo(key, 5, &n));
    EXPECT_EQ(n, 15);
    const std::vector<std::string> targets = server.Targets();
    ASSERT_EQ(targets.size(), 4u);
    EXPECT_NE(targets[0].find("query=synchroPiecesKEY&product="), std::string::npos);
    EXPECT_EQ(targets[1].substr(targets[1].find("&key=")), "&key=k-42");
    EXPECT_EQ(targets[2].substr(targets[2].find("&key=")), "&key=k-42&values=4%3B9%3B16");
    EXPECT_EQ(targets[3].substr(targets[3].find("&key=")), "&key=k-42&piece=FACTURE");

    // The set query wants "YES" exactly; a partial VALUES sets only what it holds.
    answers["synchroPiecesSET"] = "ACK\tyes\r";
    EXPECT_FALSE(group.SetVUVWebSitePiecesNo(key, 1, 2, 3));
    answers["synchroPiecesGET"] = "ACK\tYES\rVALUES\t5;6\r";
    devis = bl = facture = -1;
    ASSERT_TRUE(group.GetVUVWebSitePiecesNo(key, &devis, &bl, &facture));
    EXPECT_EQ(std::vector<long>({devis, bl, facture}), std::vector<long>({5, -1, -1}));

    // Invoices numbered by the site; a refusal falls back on the local counter.
    SetFormats("", 50);
    SetSource(true, 2, 0, "k-42");
    Str255 reference;
    group.GetNextNoFacture(&n, CPGetDate(), reference, true);
    EXPECT_EQ(n, 15);
    answers["synchroPiecesNEXT"] = "ACK\tNO\r";
    group.GetNextNoFacture(&n, CPGetDate(), reference, true);
    EXPECT_EQ(n, 50);
    EXPECT_EQ(Counter(), 51);
    ASSERT_EQ(ui.Of(PlatformRequestKind::Alert).size(), 1u);
    EXPECT_EQ(
        PlatformMacRomanToUTF8(ui.Of(PlatformRequestKind::Alert)[0].message.text),
        std::string("Impossible d'incrémenter le prochain numéro de facture (numérotation en ligne) !"));
    CPSetInternetProbeHost("");
}

// What the site answers is outside input: a value that is no document number is a
// failure of the site, and the local counter gives the number after the alert.
TEST_F(Numbering, AWebAnswerThatIsNoNumberFallsBackOnTheLocalCounter) {
    std::string next, values;
    LocalHttpServer server([&](const std::string& target) {
        const bool get = target.find("query=synchroPiecesGET&") != std::string::npos;
        return LocalHttpServer::Answer{
            200, "ACK\tYES\r" + (get ? "VALUES\t" + values : "VALUE\t" + next) + "\r", ""};
    });
    CPSetInternetProbeHost("127.0.0.1");
    VUVSetWebSiteHost(server.Base());
    SetSource(true, 2, 0, "k-42");
    const std::string taking =
        "Impossible d'incrémenter le prochain numéro de facture (numérotation en ligne) !";
    const std::string reading =
        "Impossible d'obtenir le prochain numéro de facture (numérotation en ligne) !";
    struct Case {
        const char* what;
        std::string next, values;
        long number;       // the invoice number given
        std::string alert; // what the user is shown, empty for nothing
    } cases[] = {
        {"past 32 bits", "99999999999", "1;2;99999999999", 50, taking},
        {"negative", "-7", "1;2;-7", 50, taking},
        {"trailing letters", "12abc", "1;2;12abc", 50, taking},
        {"a sign", "+12", "1;2;+12", 50, taking},
        {"a blank", " 12", "1;2; 12", 50, taking},
        {"empty", "", "1;;3", 50, taking},
        {"the largest number", "2147483647", "1;2;2147483647", 2147483647, ""},
        {"a plain number", "0012", "1;2;12", 12, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        next = c.next;
        SetFormats("", 50);
        ui.requests.clear();
        long n = 0;
        Str255 reference;
        group.GetNextNoFacture(&n, CPGetDate(), reference, true);
        EXPECT_EQ(n, c.number);
        EXPECT_EQ(Counter(), c.alert.empty() ? 50 : 51)
            << "the local counter moves only when it gave the number";
        const auto alerts = ui.Of(PlatformRequestKind::Alert);
        ASSERT_EQ(alerts.size(), c.alert.empty() ? 0u : 1u);
        if (!c.alert.empty()) {
            EXPECT_EQ(PlatformMacRomanToUTF8(alerts[0].message.text), c.alert);
        }

        // Reading the numbers: the same refusal, nothing taken from the answer.
        values = c.values;
        SetFormats("", 50);
        ui.requests.clear();
        group.GetNextNoFacture(&n, CPGetDate(), reference, false);
        EXPECT_EQ(n, c.alert.empty() ? c.number : 50);
        const auto readAlerts = ui.Of(PlatformRequestKind::Alert);
        ASSERT_EQ(readAlerts.size(), c.alert.empty() ? 0u : 1u);
        if (!c.alert.empty()) {
            EXPECT_EQ(PlatformMacRomanToUTF8(readAlerts[0].message.text), reading);
        }
    }
    CPSetInternetProbeHost("");
}

} // namespace
