// QIF and text files imported as new accounts of the group: pairing of the cash
// companions, naming, the existing-file alert and the register's import calls.
#include "account/VUVCompte.h"
#include "core/CPString.h"
#include "group/VUVUserPreferences.h"
#include "platform/MacRoman.h"
#include "platform/UserInteraction.h"
#include "register/VUVCompteList.h"
#include "tests/support/FakeGroupCompte.h"
#include "tests/support/MemoryCompte.h"
#include "tests/support/MemoryUserPreferences.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestStrings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// The register's import entry point, recording what it is asked to import.
struct ImportLog {
    std::vector<std::tuple<std::string, std::string, bool>> calls; // account, file, main
    std::set<std::string> failing;                                  // files whose import fails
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
        return mLog.failing.count(Text(file.name)) == 0;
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
            listOf[static_cast<VUVUserCompteServices*>(compte.get())] = lists.back().get();
            compte->SetModuleWindow(kVUVListeModule, lists.back().get());
        }
        CompteOpened(*compte);
        accounts.push_back(std::move(compte));
        return true;
    }

    // An account taken back is closed by the import, its register with it.
    void CompteBeingClosed(VUVUserCompteServices& account) override {
        FakeContainer::CompteBeingClosed(account);
        if (tearingDown) return;
        const auto list = listOf.find(&account);
        for (auto& l : lists)
            if (list != listOf.end() && l.get() == list->second) (void)l.release();
        for (auto& a : accounts)
            if (a.get() == &account) (void)a.release();
    }
    bool DeleteCompteFile(const FSSpec& file) override {
        deleted.push_back(Text(file.name));
        return std::filesystem::remove(file.folder + "/" + Text(file.name));
    }
    ~ImportContainer() override { tearingDown = true; }

    ImportLog log;
    std::vector<std::string> created, deleted;
    bool tearingDown = false;
    std::map<const VUVUserCompteServices*, RecordingCompteList*> listOf;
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
            if (a) a->SetModuleWindow(kVUVListeModule, nullptr);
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

// Whatever stops an import leaves no account made in part: one that was made is taken
// back (off the list, its file deleted), and the stop names the file and the reason.
TEST_F(UserImport, AnAccountThatCannotBeFilledIsTakenBackAndTheReasonTold) {
    const struct {
        const char* what;
        bool failCreate, withRegister, failImport;
        const char* told;
    } cases[] = {
        {"no account", true, true, false, "le compte A n’a pas pu être créé."},
        {"no register", false, false, false, "le compte A n’a pas de registre pour recevoir ses opérations"},
        {"nothing imported", false, true, true, "aucune opération de A.qif n’a pu être importée"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
#ifdef KAMBRIO_ACCOUNT_ON_FILE
        // Accounts on file always have their register here: that case is the memory run's.
        if (!c.withRegister) continue;
#endif
        ui.requests.clear();
        container.failCreate = c.failCreate;
        container.withRegister = c.withRegister;
        container.log.failing = c.failImport ? std::set<std::string>{"A.qif"} : std::set<std::string>{};
        EXPECT_FALSE(group->ImportQIFFile(File("A.qif"), nullptr));
        EXPECT_EQ(group->GetNbOfComptes(), 0);
        EXPECT_FALSE(groupFolder.Has("A"));
        const auto told = ui.Of(PlatformRequestKind::Warning);
        ASSERT_EQ(told.size(), 1u);
        EXPECT_NE(PlatformMacRomanToUTF8(told[0].message.text).find("Le fichier A.qif n’a pas été importé : "), std::string::npos);
        EXPECT_NE(PlatformMacRomanToUTF8(told[0].message.text).find(c.told), std::string::npos) << PlatformMacRomanToUTF8(told[0].message.text);
    }
}

TEST_F(UserImport, AStopKeepsTheAccountsBeforeItAndNamesThem) {
    container.log.failing = {"Carte.qif"};
    EXPECT_FALSE(group->ImportQIFFiles({File("Courant.qif"), File("Livret.qif"), File("Carte.qif"), File("Z.qif")}));
    EXPECT_EQ(container.created, (std::vector<std::string>{"Courant", "Livret", "Carte"}));
    EXPECT_EQ(container.deleted, (std::vector<std::string>{"Carte"}));
    EXPECT_EQ(group->GetNbOfComptes(), 2);
    EXPECT_TRUE(groupFolder.Has("Livret"));
    EXPECT_FALSE(groupFolder.Has("Carte"));
    const auto told = ui.Of(PlatformRequestKind::Warning);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(PlatformMacRomanToUTF8(told[0].message.text), "L’import des fichiers QIF s’est arrêté à Carte.qif : aucune opération de Carte.qif "
                                    "n’a pu être importée ; le compte n’a pas été gardé. Comptes importés : Courant, "
                                    "Livret.");
}

// Every file is looked at first: one that is not QIF, or cannot be read, makes nothing.
TEST_F(UserImport, AFileThatIsNotQIFStopsTheImportBeforeAnyAccount) {
    bankFolder.Write("Notes.qif", "Ceci n'est pas un relevé\n");
    const struct {
        std::vector<FSSpec> files;
        const char* told;
    } cases[] = {
        {{File("Courant.qif"), bankFolder.Spec("Notes.qif")},
         "Le fichier Notes.qif n’est pas un fichier QIF : aucun compte n’a été créé."},
        {{File("Courant.qif"), bankFolder.Spec("Absent.qif")},
         "Le fichier Absent.qif n’a pas pu être lu : aucun compte n’a été créé."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.told);
        ui.requests.clear();
        EXPECT_FALSE(group->ImportQIFFiles(c.files));
        EXPECT_TRUE(container.created.empty());
        const auto told = ui.Of(PlatformRequestKind::Warning);
        ASSERT_EQ(told.size(), 1u);
        EXPECT_EQ(PlatformMacRomanToUTF8(told[0].message.text), c.told);
    }
}

} // namespace
