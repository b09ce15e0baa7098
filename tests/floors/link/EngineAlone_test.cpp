// Linked with the engine floors only (documents, container, records, services, core,
// platform), no window floor: the sample group opens for a look, its accounts give their
// balances, nothing is written, and the questions the engine raises reach the answerer
// the test installs, the one way the engine has to ask anyone.
#include "app/CPPreferences.h"
#include "app/VUV3Container.h"
#include "core/CPQuestions.h"
#include "group/VUVUserPreferences.h"
#include "records/MontantSet.h"
#include "account/VUVCompte.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace {

// Answers every question no and remembers it was asked.
struct Answerer : CPQuestions {
    int asked = 0;
    void Alert(const PlatformMessage&) override { ++asked; }
    void Warning(const PlatformMessage&) override { ++asked; }
    void Message(const PlatformMessage&) override { ++asked; }
    bool YesNo(const PlatformMessage&) override { return ++asked, false; }
    bool Confirm(const PlatformMessage&) override { return ++asked, false; }
};

std::map<std::string, std::string> Files(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        files[entry.path().filename().string()] = bytes.str();
    }
    return files;
}

TEST(EngineWithoutWindows, TheSampleGroupOpensForALookAndItsAccountsGiveTheirBalances) {
    TempFolder dir;
    setenv("XDG_CONFIG_HOME", dir.Path("config").c_str(), 1);
    std::filesystem::create_directories(dir.Path("home"));
    setenv("HOME", dir.Path("home").c_str(), 1);
    CPPreferences::ReloadStore();
    std::filesystem::copy(KAMBRIO_SAMPLE_DIR, dir.Path("Exemples"));
    const auto before = Files(dir.Path("Exemples"));

    Answerer answers;
    CPScopedQuestions scoped(&answers);
    {
        VUV3Container app(dir.Path("app"));
        app.SetReadOnly(true);
        app.IContainer();
        ASSERT_TRUE(app.OpenDocument(dir.Spec("Exemples/Exemple")));
        VUVUserPreferences* group = VUVGetUserPreferences();
        ASSERT_NE(group, nullptr);

        std::map<std::string, double> balances;
        FSSpec file;
        for (short n = 1; group->GetNthCompte(n, &file, false); ++n) {
            VUVUserCompteServices* services = nullptr;
            ASSERT_TRUE(app.OpenCompte(file, &services, false, false));
            auto* compte = dynamic_cast<VUVCompte*>(services);
            ASSERT_NE(compte, nullptr);
            MontantSet sums;
            compte->GetSumsValues(&sums);
            balances[std::string(reinterpret_cast<const char*>(file.name + 1), file.name[0])] = sums.Total();
        }
        ASSERT_EQ(balances.size(), 2u);
        EXPECT_NEAR(balances["Compte courant"], 2150.00 - 780.00 - 64.35 - 42.90 - 150.00, 0.005);
        EXPECT_NEAR(balances["Livret A"], 3150.00, 0.005);
        EXPECT_EQ(answers.asked, 0); // a plain look asks nothing

        // A look creates nothing: a new group is refused.
        EXPECT_FALSE(app.SwitchUserPreferences(dir.Spec("Exemples/Nouveau"), true));
        app.CloseAllComptes();
        app.CloseUserPreferences(&gUserPrefs);
    }
    EXPECT_EQ(Files(dir.Path("Exemples")), before);
    unsetenv("XDG_CONFIG_HOME");
}

} // namespace
