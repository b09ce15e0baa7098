// QIF and text files imported as new accounts of the group: pairing of the cash
// companions, naming, the existing-file alert and the register's import calls.
#include "account/VUVCompte.h"
#include "core/CPString.h"
#include "group/VUVUserPreferences.h"
#include "platform/UserInteraction.h"
#include "register/VUVCompteList.h"
#include "tests/support/FakeGroupCompte.h"
#include "tests/support/MemoryCompte.h"
#include "tests/support/MemoryUserPreferences.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestStrings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// The register's import entry point, recording what it is asked to import.
struct ImportLog {
    std::vector<std::tuple<std::string, std::string, bool>> calls; // account, file, main
};

class RecordingCompteList : public VUVCompteList {
public:
    RecordingCompteList(VUVCompte& compte, ImportLog& log)
        : VUVCompteList(compte), mCompte(compte), mLog(log) {}
    uint32_t GetModuleType() override { return CPFourCC("LIST"); }
    bool DoUserImport(const FSSpec& file, bool main) override {
        Str255 name;
        mCompte.GetName(name);
        mLog.calls.emplace_back(Text(name), Text(file.name), main);
        return true;
    }

private:
    VUVCompte& mCompte;
    ImportLog& mLog;
};

// Creating an account writes its file and opens an in-memory account over it, with
// a register unless told otherwise.
class ImportContainer : public FakeContainer {
public:
    bool CreateCompte(const FSSpec& file) override {
        created.push_back(Text(file.name));
        if (failCreate) return false;
        std::ofstream(file.folder + "/" + Text(file.name)) << ""; // names here are plain ASCII
        auto compte = std::make_unique<MemoryCompte>(Text(file.name).c_str(), file.folder.c_str());
        compte->Open();
        if (withRegister) {
            lists.push_back(std::make_unique<RecordingCompteList>(*compte, log));
            compte->SetModuleWindow(kVUVListeModule, lists.back().get());
        }
        CompteOpened(*compte);
        accounts.push_back(std::move(compte));
        return true;
    }

    ImportLog log;
    std::vector<std::string> created;
    bool failCreate = false;
    bool withRegister = true;
    // The registers go before their accounts, which would otherwise delete them.
    std::vector<std::unique_ptr<MemoryCompte>> accounts;
    std::vector<std::unique_ptr<RecordingCompteList>> lists;
};

struct UserImport : ::testing::Test {
    UserImport() {
        PlatformSetUI(&ui);
        group = std::make_unique<MemoryUserPreferences>(groupFolder.Spec("Groupe"));
    }
    ~UserImport() override {
        for (auto& a : container.accounts)
            a->SetModuleWindow(kVUVListeModule, nullptr);
        PlatformSetUI(nullptr);
    }
    // A file of the bank folder (Mac Roman name given as UTF-8).
    FSSpec File(const std::string& name) {
        bankFolder.Write(name, "!Type:Bank\n^\n");
        return bankFolder.Spec(name);
    }
    using Call = std::tuple<std::string, std::string, bool>;

    PlatformScriptedInteraction ui;
    ImportContainer container;
    TempFolder groupFolder, bankFolder;
    std::unique_ptr<MemoryUserPreferences> group;
};

TEST_F(UserImport, CompanionsJoinTheirMainFileWhicheverComesFirst) {
    const std::vector<FSSpec> files = {File("Courant (caisse).qif"), File("Livret.qif"), File("Courant.qif"),
                                       File("Livret (liquidités).qif"), File("Seul (CAISSE).qif")};
    ASSERT_TRUE(group->ImportQIFFiles(files));
    const std::string liquidites = "Livret (liquidit\x8Es).qif";
    EXPECT_EQ(container.log.calls, (std::vector<Call>{{"Courant", "Courant.qif", true},
                                                      {"Courant", "Courant (caisse).qif", false},
                                                      {"Livret", "Livret.qif", true},
                                                      {"Livret", liquidites, false},
                                                      {"Seul (CAISSE)", "Seul (CAISSE).qif", true}}));
    EXPECT_EQ(container.created, (std::vector<std::string>{"Courant", "Livret", "Seul (CAISSE)"}));
    EXPECT_EQ(group->GetNbOfComptes(), 3);
    EXPECT_TRUE(groupFolder.Has("Courant"));
}

TEST_F(UserImport, LongNamesAreCutAndExistingFilesStopTheList) {
    const std::string longName(40, 'x');
    ASSERT_TRUE(group->ImportQIFFile(File(longName + ".qif"), nullptr));
    EXPECT_EQ(container.created, (std::vector<std::string>{std::string(32, 'x')}));

    groupFolder.Write("Courant", "");
    EXPECT_FALSE(group->ImportQIFFiles({File("Courant.qif"), File("Epargne.qif")}));
    const auto alerts = ui.Of(PlatformRequestKind::Warning);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_NE(alerts[0].message.text.find("le nom Courant existe"), std::string::npos);
    EXPECT_EQ(container.created.size(), 1u);
}

TEST_F(UserImport, TextFilesAskFirstAndKeepACapitalExtension) {
    ui.yesNoAnswers = {false, true, true};
    EXPECT_FALSE(group->ImportTEXTFile(File("Releve.txt")));
    EXPECT_TRUE(container.created.empty());
    EXPECT_TRUE(group->ImportTEXTFile(File("Releve.txt")));
    EXPECT_TRUE(group->ImportTEXTFile(File("Carte.TXT")));
    EXPECT_EQ(container.log.calls,
              (std::vector<Call>{{"Releve", "Releve.txt", false}, {"Carte.TXT", "Carte.TXT", false}}));
}

TEST_F(UserImport, NothingIsReportedImportedWithoutAccountOrRegister) {
    container.failCreate = true;
    EXPECT_FALSE(group->ImportQIFFile(File("A.qif"), nullptr));
    EXPECT_EQ(group->GetNbOfComptes(), 0);
    container.failCreate = false;
    container.withRegister = false;
    EXPECT_FALSE(group->ImportQIFFile(File("B.qif"), nullptr));
    // The account stays created and listed.
    EXPECT_EQ(group->GetNbOfComptes(), 1);
    EXPECT_TRUE(container.log.calls.empty());
}

} // namespace
