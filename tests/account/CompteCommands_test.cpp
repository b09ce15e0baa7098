// The account's commands: the command table, the password on opening, the bank
// identifiers as text and the documents made from models.
#include "account/VUVCompte.h"
#include "account/VUVCompteWindows.h"
#include "account/VUVDocumentHooks.h"
#include "platform/Desktop.h"
#include "platform/Files.h"
#include "platform/UserInteraction.h"
#include "tests/support/FakeGroupCompte.h"
#include "tests/support/MemoryCompte.h"
#include "tests/support/MemoryUserPreferences.h"
#include "tests/support/RecordingLauncher.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestStrings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Offers one model file of each kind asked, as the models folder would.
struct ModelsContainer : FakeContainer {
    bool ChooseModelFile(short kind, FSSpec* file) override {
        kinds.push_back(kind);
        if (!model) return false;
        *file = *model;
        return true;
    }
    std::optional<FSSpec> model;
    std::vector<short> kinds;
};

void Put(unsigned char* field, const char* text) {
    field[0] = uint8_t(std::strlen(text));
    std::memcpy(field + 1, text, field[0]);
}

std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

struct CompteCommands : ::testing::Test {
    CompteCommands() : scoped(ui), desktop(launcher) {
        compte.Open();
        VUVCompteBanqueInfos banque;
        Put(banque.prefixIBAN, "FR76");
        Put(banque.etablissement, "30006");
        Put(banque.guichet, "00001");
        Put(banque.numeroCompte, "12345678901");
        Put(banque.cleRIB, "89");
        Put(banque.contacts[0].Name, "Mme Abgrall");
        Put(banque.contacts[1].Name, "M. Lenoir");
        compte.SetBanqueInfos(banque);
    }

    TempFolder folder;
    PlatformScriptedInteraction ui;
    PlatformScopedUI scoped;
    RecordingLauncher launcher;
    PlatformScopedDesktop desktop;
    ModelsContainer container;
    MemoryUserPreferences group{folder.Spec("Groupe")};
    MemoryCompte compte{"Courant", folder.path.c_str()};
};

TEST_F(CompteCommands, CommandTable) {
    struct Case {
        uint32_t command;
        bool known, enabled;
    };
    const Case cases[] = {
        {5, true, false},     {6, true, false},     {18, true, true},     {1034, true, true},
        {1100, true, true},   {1104, true, true},  {1107, true, false},  {1109, true, true},
        {1110, true, true},   {1111, true, true},   {1114, false, false}, {1115, true, false},
        {1116, true, true},   {1118, true, true},  {1119, true, true},   {1120, true, true},
        {1121, true, true},   {1130, true, false},  {1131, false, false}, {999, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        bool enabled = !c.enabled, checked = false;
        EXPECT_EQ(compte.GetCommandState(c.command, &enabled, &checked), c.known);
        if (c.known) {
            EXPECT_EQ(enabled, c.enabled);
        }
        EXPECT_FALSE(checked);
    }
    // Without the analyses' windows the balances are off and not reported shown.
    {
        const VUVCompteWindows installed = gDocumentHooks.compte;
        VUVCompteWindows without = installed;
        without.showBilan = nullptr;
        without.showBilanCroise = nullptr;
        gDocumentHooks.compte = without;
        bool on = true;
        compte.GetCommandState(1104, &on, nullptr);
        EXPECT_FALSE(on);
        EXPECT_FALSE(compte.DoCommand(1117));
        on = true;
        compte.GetCommandState(1120, &on, nullptr);
        EXPECT_FALSE(on);
        EXPECT_FALSE(compte.DoCommand(1120));
        gDocumentHooks.compte = installed;
    }
    EXPECT_TRUE(compte.DoCommand(1130)) << "handled, does nothing";
    EXPECT_FALSE(compte.DoCommand(1114));
    // What is not built yet is not reported done.
    EXPECT_FALSE(compte.DoCommand(1034));
    // Without its dialog the settings command is not reported done (the dialog itself
    // is tested with the settings forms).
    {
        const VUVCompteWindows installed = gDocumentHooks.compte;
        VUVCompteWindows without = installed;
        without.editPrefs = nullptr;
        gDocumentHooks.compte = without;
        EXPECT_FALSE(compte.DoCommand(1113));
        gDocumentHooks.compte = installed;
    }
    EXPECT_FALSE(compte.DoCommand(1112));

    // Securities swap 1107 and 1034; an account in euros cannot be converted to euros.
    compte.SetHasTitres(true);
    bool enabled = false;
    compte.GetCommandState(1107, &enabled, nullptr);
    EXPECT_TRUE(enabled);
    compte.GetCommandState(1034, &enabled, nullptr);
    EXPECT_FALSE(enabled);
    compte.GetCommandState(1033, &enabled, nullptr);
    EXPECT_EQ(enabled, compte.GetCompteDevise() != CPFourCC('E', 'U', 'R', ' '));
}

TEST_F(CompteCommands, BankIdentifiersAsText) {
    Str255 text = {};
    compte.GetCompteRIB(text);
    EXPECT_EQ(Text(text), "30006 00001 12345678901 89");
    compte.GetCompteIBAN(text);
    EXPECT_EQ(Text(text), "FR76 3000 6000 0112 3456 7890 189") << "27 characters: six fours and a three";
    // Exactly 24 characters: no space trails.
    VUVCompteBanqueInfos banque;
    compte.GetBanqueInfos(&banque);
    Put(banque.numeroCompte, "12345678");
    Put(banque.cleRIB, "90");
    compte.SetBanqueInfos(banque);
    compte.GetCompteIBAN(text);
    EXPECT_EQ(Text(text), "FR76 3000 6000 0112 3456 7890"); // 4 + 5 + 5 + 8 + 2
    // The template variables say the same.
    Str255 value = {};
    ASSERT_TRUE(VUVCompte::sCompteDocVariables(Pascal("IBAN"), value, &compte, 0));
    EXPECT_EQ(Text(value), "FR76 3000 6000 0112 3456 7890");
    ASSERT_TRUE(VUVCompte::sCompteDocVariables(Pascal("RIB"), value, &compte, 0));
    EXPECT_EQ(Text(value), "30006 00001 12345678 90");
}

TEST_F(CompteCommands, PasswordOnOpening) {
    struct Case {
        const char* what;
        const char* password; // nullptr: none
        const char* lastPassword;
        std::vector<std::optional<std::string>> answers;
        bool opens;
        size_t asked;
        bool refused; // the refusal shown
        const char* lastAfter;
    };
    const Case cases[] = {
        {"no password", nullptr, "", {}, true, 0, false, ""},
        {"right", "Secret", "", {"secret"}, true, 1, false, "secret"},
        {"wrong once", "Secret", "", {"faux", "SECRET"}, true, 2, false, "SECRET"},
        {"wrong twice", "Secret", "", {"faux", "encore"}, false, 2, true, ""},
        {"cancelled", "Secret", "", {std::nullopt}, false, 1, false, ""},
        {"the group's last password", "Secr\x8Et", "secret", {}, true, 0, false, "secret"},
        {"another last password", "Secret", "autre", {"secret"}, true, 1, false, "secret"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryCompte other{"Épargne", folder.path.c_str()};
        other.Open();
        if (c.password) other.SetPassword(true, Pascal(c.password));
        group.SetLastPassword(Pascal(c.lastPassword));
        ui.requests.clear();
        ui.passwordAnswers.assign(c.answers.begin(), c.answers.end());
        EXPECT_EQ(other.TestPassword(), c.opens);
        const auto asked = ui.Of(PlatformRequestKind::Password);
        ASSERT_EQ(asked.size(), c.asked);
        for (size_t k = 0; k < asked.size(); ++k) {
            EXPECT_EQ(asked[k].message.listId, 378);
            EXPECT_EQ(asked[k].message.index, short(k + 1));
            EXPECT_NE(asked[k].message.text.find("pargne"), std::string::npos) << "names the account";
        }
        const auto alerts = ui.Of(PlatformRequestKind::Alert);
        EXPECT_EQ(alerts.size(), c.refused ? 1u : 0u);
        if (c.refused && !alerts.empty()) {
            EXPECT_EQ(alerts[0].message.index, 3);
        }
        Str255 last = {};
        group.GetLastPassword(last);
        EXPECT_EQ(Text(last), c.opens ? c.lastAfter : c.lastPassword);
    }
}

struct CompteDocuments : CompteCommands {
    CompteDocuments() {
        std::filesystem::create_directories(folder.Path("Modèles"));
        // A binary template keeps its length: each field is padded for its value.
        folder.Write("Modèles/RIB", "Titulaire : Courant\nIBAN : \xC7IBAN" + std::string(36, '#') +
                                        "\xC8\nRIB : \xC7RIB" + std::string(30, '#') + "\xC8\n");
        FSSpec model;
        PlatformPathToSpec(folder.Path("Modèles/RIB"), &model);
        container.model = model;
    }
};

TEST_F(CompteDocuments, BankDetailsDocumentIsFilledAndOpened) {
    ui.saveFileAnswers.push_back(folder.Spec("Mon RIB"));
    ASSERT_TRUE(compte.DoUserRIB());
    EXPECT_EQ(container.kinds, std::vector<short>{13});
    const std::string made = Read(folder.Path("Mon RIB"));
    EXPECT_NE(made.find("IBAN : FR76 3000 6000 0112 3456 7890 189 "), std::string::npos) << made;
    EXPECT_NE(made.find("RIB : 30006 00001 12345678901 89 "), std::string::npos) << made;
    ASSERT_EQ(launcher.runs.size(), 1u) << "the document is opened";
    EXPECT_EQ(launcher.runs[0].back(), folder.Path("Mon RIB"));
    // Only the document is left in the folder: no work file stays behind.
    size_t count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path))
        if (entry.path().filename().string()[0] != '.') ++count;
    EXPECT_EQ(count, 2u); // the models folder and the document

    // Cancelled at the save dialog, or no model: nothing is made.
    EXPECT_FALSE(compte.DoUserRIB());
    container.model.reset();
    EXPECT_FALSE(compte.DoUserRIB());
}

TEST_F(CompteDocuments, ReplacedFileGoesOnlyForAWholeDocument) {
    folder.Write("Lettre", "la lettre d’hier");
    // A model of a kind that makes no document: the file chosen to be replaced stays.
    folder.Write("Modèles/Lettre.xml", "<?xml version=\"1.0\"?><autre/>");
    FSSpec model;
    PlatformPathToSpec(folder.Path("Modèles/Lettre.xml"), &model);
    container.model = model;
    ui.chooseAnswers.push_back(std::vector<int16_t>{1});
    ui.saveFileAnswers.push_back(folder.Spec("Lettre"));
    EXPECT_FALSE(compte.DoUserCourrier());
    EXPECT_EQ(Read(folder.Path("Lettre")), "la lettre d’hier");
    EXPECT_EQ(compte.GetCurrentContact(), 1) << "the contact chosen";
    ASSERT_FALSE(ui.choiceRequests.empty());
    EXPECT_NE(ui.choiceRequests.back().rows.at(1).find("M. Lenoir"), std::string::npos);

    // A model that fills in: the old letter is replaced by the whole new one.
    PlatformPathToSpec(folder.Path("Modèles/RIB"), &model);
    container.model = model;
    ui.chooseAnswers.push_back(std::vector<int16_t>{0});
    ui.saveFileAnswers.push_back(folder.Spec("Lettre"));
    EXPECT_TRUE(compte.DoUserCourrier());
    EXPECT_NE(Read(folder.Path("Lettre")).find("FR76 3000"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(folder.Path("Lettre (1)~")));

    // The contact dialog cancelled: no model is even asked for.
    container.kinds.clear();
    ui.chooseAnswers.push_back(std::nullopt);
    EXPECT_FALSE(compte.DoUserCourrier());
    EXPECT_TRUE(container.kinds.empty());
}

} // namespace
