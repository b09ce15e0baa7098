// Prices of an account's securities: the rates file, downloads through a script runner
// of the test's own, the report of a run over every security, and the update at opening.
#include "account/VUVCompte.h"

#include "core/CPDates.h"
#include "core/CPFileAlias.h"
#include "core/CPString.h"
#include "platform/MacRoman.h"
#include "platform/UserInteraction.h"
#include "script/CPWebScripts.h"
#include "tests/support/FakeGroupCompte.h"
#include "tests/support/MemoryCompte.h"
#include "tests/support/MemoryUserPreferences.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestStrings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

template <class T> T Val(T v) {
    return v;
}

// A container that knows the script addresses when asked to.
struct ScriptContainer : FakeContainer {
    bool GetTitreUpdateScriptURL(unsigned char* url) override {
        if (!haveURL) return false;
        CPStrCopy(Pascal("https://scripts.example/titres/cours.ksc"), url);
        return true;
    }
    bool GetTitreInfosScriptURL(unsigned char* url) override {
        if (!haveURL) return false;
        CPStrCopy(Pascal("https://scripts.example/titres/infos.ksc"), url);
        return true;
    }
    bool haveURL = true;
};

// Answers rates by ISIN code; a code it does not know fails with a message.
struct FakeRunner : CPStockScriptRunner {
    bool GetRate(const CPStockScriptRequest& r, double* rate, unsigned char* errorText) override {
        firstFlags.push_back(r.firstRequest);
        folders.push_back(r.scripts->GetPath());
        names.push_back(Text(r.scriptName));
        if (Text(r.codeISIN) == "FR0000120271") {
            *rate = 54.25;
            return true;
        }
        CPStrCopy(Pascal("cours introuvable"), errorText);
        return false;
    }
    bool ShowInfos(const CPStockScriptRequest& r, CPWebAccessView*, unsigned char*) override {
        names.push_back(Text(r.scriptName));
        return true;
    }
    std::vector<bool> firstFlags;
    std::vector<std::string> folders, names;
};

struct CompteTitres : ::testing::Test {
    CompteTitres() {
        PlatformSetUI(&ui);
        compte.Open();
        total = Add("Total", "", "FR0000120271", 50, 51);
        air = Add("Air", "12345", "", 10, 11);
        sans = Add("Sans code", "", "", 3, 4);
    }
    ~CompteTitres() override {
        PlatformSetUI(nullptr);
        CPSetStockScriptRunner(nullptr);
    }
    short Add(const char* name, const char* sicovam, const char* isin, double achat, double vente) {
        Titre t;
        CPStrCopy(Pascal(sicovam), t.codeSICOVAM);
        CPStrCopy(Pascal(isin), t.codeISIN);
        t.coursAchat = achat;
        t.coursVente = vente;
        t.dateMAJ = 1000;
        const short id = compte.GetTitres()->GetUniqueID();
        compte.GetTitres()->AddResource(id, Pascal(name), t, nullptr);
        return id;
    }
    Titre Get(short id) {
        Titre t;
        compte.GetTitres()->ReadResource(id, &t);
        return t;
    }
    std::vector<std::string> Alerts() {
        std::vector<std::string> texts;
        for (const auto& r : ui.requests)
            if (r.kind == PlatformRequestKind::Alert || r.kind == PlatformRequestKind::Warning)
                texts.push_back(PlatformMacRomanToUTF8(r.message.text));
        return texts;
    }

    PlatformScriptedInteraction ui;
    ScriptContainer container;
    MemoryUserPreferences group;
    MemoryCompte compte;
    TempFolder folder;
    short total = 0, air = 0, sans = 0;
};

TEST_F(CompteTitres, TheRatesFileIsWrittenAndReadBack) {
    ASSERT_TRUE(compte.MakeTitresRatesFile(folder.Spec("cours.txt")));
    EXPECT_EQ(folder.Read("cours.txt"),
              "Total\tFR0000120271\t50,00\t51,00\rAir\t12345\t10,00\t11,00\rSans code\t\t3,00\t4,00\r");
    // Edited by the user: an empty code takes any security of the name, another code
    // none, an unknown name is skipped.
    folder.Write("cours.txt",
                 "Total\tFR0000120271\t60\t61,5\rAir\t99999\t1\t2\rSans code\t\t7\t8\rAutre\t\t5\t5\r");
    ASSERT_TRUE(compte.UpdateTitresRates(folder.Spec("cours.txt")));
    EXPECT_DOUBLE_EQ(Val(Get(total).coursVente), 61.5);
    EXPECT_NE(Val(Get(total).dateMAJ), 1000u);
    EXPECT_DOUBLE_EQ(Val(Get(air).coursAchat), 10);
    EXPECT_EQ(Val(Get(air).dateMAJ), 1000u);
    EXPECT_DOUBLE_EQ(Val(Get(sans).coursAchat), 7);
}

TEST_F(CompteTitres, BadRatesFiles) {
    folder.Write("trois.txt", "Total\tFR0000120271\t60\rAir\t12345\t1\r");
    EXPECT_FALSE(compte.UpdateTitresRates(folder.Spec("trois.txt")));
    EXPECT_DOUBLE_EQ(Val(Get(total).coursAchat), 50);
    // A price that is no number stops the reading there and the call fails; the lines
    // before it stay applied.
    folder.Write(
        "cinq.txt",
        "Total\t\t1\t1\rAir\t\t2\t2\rSans code\t\t3\t3\rTotal\t\t4\t4\rAir\t\t5\tcinq\rSans code\t\t6\t6\r");
    EXPECT_FALSE(compte.UpdateTitresRates(folder.Spec("cinq.txt")));
    EXPECT_DOUBLE_EQ(Val(Get(total).coursVente), 4);
    EXPECT_DOUBLE_EQ(Val(Get(air).coursVente), 2);
    EXPECT_DOUBLE_EQ(Val(Get(sans).coursVente), 3);
    EXPECT_FALSE(compte.UpdateTitresRates(folder.Spec("absent.txt")));
}

TEST_F(CompteTitres, TheLinkedFileIsReadAtOpening) {
    folder.Write("cours.txt", "Air\t12345\t20\t21\r");
    short alias = 0;
    ASSERT_TRUE(CPMakeAliasResource(nullptr, folder.Spec("cours.txt"), compte.GetAliasHandler()->GetStorage(),
                                    &alias));
    VUVCompteTitresPrefs prefs;
    compte.GetPrefs(prefs);
    prefs.autoFileRefID = alias;
    EXPECT_TRUE(compte.AutoUpdateTitres(prefs)) << "switched off: nothing read";
    EXPECT_DOUBLE_EQ(Val(Get(air).coursVente), 11);
    prefs.autoUpdate = 1;
    compte.SetPrefs(prefs);
    // The opening events carry one securities update, applied like the others.
    CPArray_T<VUVOpenEvent> events;
    compte.BuildOpenEventsArray(false, CPGetDate(), events);
    ASSERT_EQ(events.GetNumItems(), 1u);
    VUVOpenEvent event;
    events.GetArrayItem(1, event);
    EXPECT_EQ(Val(event.kind), kOpenEventTitres);
    compte.ApplyOpenEventsArray(events);
    EXPECT_DOUBLE_EQ(Val(Get(air).coursVente), 21);
    // A linked file that cannot be read: the alert, and false.
    folder.Write("cours.txt", "Air\t12345\r");
    EXPECT_FALSE(compte.AutoUpdateTitres(prefs));
    EXPECT_EQ(ui.Of(PlatformRequestKind::Alert).size(), 1u);
}

TEST_F(CompteTitres, DownloadsThroughTheScripts) {
    Str255 error = {};
    // No interpreter installed: an error, no update date.
    EXPECT_FALSE(compte.UpdateRateOnInternet(total, error));
    EXPECT_GT(error[0], 0);
    EXPECT_EQ(Val(Get(total).dateMAJ), 0u);

    FakeRunner runner;
    CPSetStockScriptRunner(&runner);
    ASSERT_TRUE(compte.UpdateRateOnInternet(total, error));
    EXPECT_DOUBLE_EQ(Val(Get(total).coursVente), 54.25);
    EXPECT_DOUBLE_EQ(Val(Get(total).coursAchat), 50) << "the buying price stays";
    EXPECT_NE(Val(Get(total).dateMAJ), 0u);
    EXPECT_FALSE(compte.UpdateRateOnInternet(air, error));
    EXPECT_EQ(Text(error), "cours introuvable");
    EXPECT_EQ(Val(Get(air).dateMAJ), 0u);
    // A security without code never reaches the script and loses its date.
    EXPECT_FALSE(compte.UpdateRateOnInternet(sans, error));
    EXPECT_EQ(Val(Get(sans).dateMAJ), 0u);
    EXPECT_EQ(runner.firstFlags, (std::vector<bool>{false, false}))
        << "the first request was the one without runner";
    EXPECT_EQ(runner.folders[0], "https://scripts.example/titres/");
    EXPECT_EQ(runner.names[0], "cours.ksc");

    container.haveURL = false;
    EXPECT_FALSE(compte.UpdateRateOnInternet(total, error));
    EXPECT_EQ(PlatformMacRomanToUTF8(Text(error)),
              "Impossible d'obtenir l'URL du script de mise à jour des titres.");
    container.haveURL = true;
    EXPECT_TRUE(compte.DisplayTitreInfosOnInternet(total, nullptr, error));
    EXPECT_EQ(runner.names.back(), "infos.ksc");
    EXPECT_FALSE(compte.DisplayTitreInfosOnInternet(sans, nullptr, error));
}

TEST_F(CompteTitres, TheFirstRequestSinceOpeningIsFlagged) {
    FakeRunner runner;
    CPSetStockScriptRunner(&runner);
    Str255 error;
    compte.UpdateRateOnInternet(total, error);
    compte.UpdateRateOnInternet(total, error);
    EXPECT_EQ(runner.firstFlags, (std::vector<bool>{true, false}));
}

TEST_F(CompteTitres, ARunOverEverySecurityReportsItsFailures) {
    FakeRunner runner;
    CPSetStockScriptRunner(&runner);
    compte.UpdateRatesOnInternet();
    // One failure (Air); the one without code does not count.
    ASSERT_EQ(Alerts().size(), 1u);
    EXPECT_EQ(Alerts()[0], "Le cours d'un titre n'a pas pu être mis à jour : cours introuvable");
    Add("Autre", "", "XX", 1, 1);
    compte.UpdateRatesOnInternet();
    ASSERT_EQ(Alerts().size(), 2u);
    EXPECT_EQ(Alerts()[1], "Les cours de plusieurs titres n'ont pas pu être mis à jour : cours introuvable");
}

TEST_F(CompteTitres, PricesSentByCode) {
    double achat = 70, vente = 71;
    EXPECT_TRUE(compte.UpdateTitreRate(Pascal("12345"), 5000, achat, vente));
    EXPECT_DOUBLE_EQ(Val(Get(air).coursVente), 71);
    EXPECT_EQ(Val(Get(air).dateMAJ), 5000u);
    EXPECT_FALSE(compte.UpdateTitreRate(Pascal("fr0000120271"), 5000, achat, vente)) << "case counts";
    EXPECT_FALSE(compte.UpdateTitreRate(Pascal(""), 5000, achat, vente)) << "an empty code matches none";
    // The quotes application is never present here: nothing changes.
    compte.UpdateTitresRates();
    EXPECT_DOUBLE_EQ(Val(Get(total).coursVente), 51);
}

TEST_F(CompteTitres, LiquidAssetsAreOperationsOtherThanSecurities) {
    EXPECT_FALSE(compte.HasLiquidites());
    Operation op(&compte, true);
    int32_t id = 0;
    compte.AddOperation(op, &id, false);
    EXPECT_FALSE(compte.HasLiquidites());
    Operation cash(&compte, false);
    compte.AddOperation(cash, &id, false);
    EXPECT_TRUE(compte.HasLiquidites());
}

} // namespace
