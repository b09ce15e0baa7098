#include "core/CPDates.h"
#include "core/CPFiles.h"
#include "group/VUVUserPreferences.h"
#include "platform/Files.h"
#include "tests/support/FakeGroupCompte.h"
#include "tests/support/MemoryUserPreferences.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestStrings.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// A container with its own models of one kind.
struct ModelsContainer : FakeContainer {
    bool GetModelsFolder(short kind, FSSpec* folder) override {
        if (kind != 2 || own.empty()) return false;
        return PlatformPathToSpec(own, folder) == 0;
    }
    std::string own;
};

struct UserFoldersTest : ::testing::Test {
    UserFoldersTest() {
        folder.Write("Groupe", "g");
        group = std::make_unique<MemoryUserPreferences>(folder.Spec("Groupe"));
    }
    TempFolder folder;
    ModelsContainer container;
    std::unique_ptr<MemoryUserPreferences> group;
};

TEST_F(UserFoldersTest, ModelsOfAKindStartWithTheApplicationsOwn) {
    TempFolder own;
    own.Write("Particulier.txt", "p");
    std::filesystem::create_directory(own.Path("sous-dossier"));
    container.own = own.path;
    FSSpec models;
    ASSERT_TRUE(group->GetModelsFolder(2, &models, false));
    EXPECT_EQ(PlatformSpecPath(models), folder.Path("Documents/Mod\xC3\xA8les/Cat\xC3\xA9gories"));
    EXPECT_TRUE(
        std::filesystem::exists(folder.Path("Documents/Mod\xC3\xA8les/Cat\xC3\xA9gories/Particulier.txt")));
    EXPECT_FALSE(
        std::filesystem::exists(folder.Path("Documents/Mod\xC3\xA8les/Cat\xC3\xA9gories/sous-dossier")));
    for (short kind : {0, 3, 9, 10, 23})
        EXPECT_FALSE(group->GetModelsFolder(kind, &models, true)) << kind;
    ASSERT_TRUE(group->GetModelsFolder(14, &models, true));
    EXPECT_EQ(PlatformSpecPath(models), folder.Path("Documents/Mod\xC3\xA8les/Mod\xC3\xA8les de devis"));

    // One model is taken without asking; hidden, underscored and application files are left out.
    const std::string dir = folder.Path("Documents/Mod\xC3\xA8les/Cat\xC3\xA9gories/");
    folder.Write("Documents/Mod\xC3\xA8les/Cat\xC3\xA9gories/_brouillon.txt", "b");
    FSSpec chosen;
    ASSERT_TRUE(group->ChooseModelFile(2, &chosen, false, true));
    EXPECT_EQ(PlatformSpecPath(chosen), dir + "Particulier.txt");
    EXPECT_FALSE(group->ChooseModelFile(2, &chosen, false, false)) << "the list asked and was cancelled";
    EXPECT_FALSE(group->ChooseModelFile(4, &chosen, false, true)) << "an empty folder";
}

TEST_F(UserFoldersTest, StatementFilesOfAnAccount) {
    folder.Write("Compte courant avec un nom tres long", "c");
    const FSSpec compte = folder.Spec("Compte courant avec un nom tres long");
    FSSpec releves;
    EXPECT_FALSE(group->GetRelevesInternetFolder(compte, &releves, false));
    Str255 card;
    CPStrCopy(Pascal("4970"), card);
    Str255 name;
    CPStrCopy(Pascal("export.ofx"), name);
    FSSpec file;
    EXPECT_FALSE(group->GetReleveCarteFileSpec(compte, card, name, &file))
        << "the folder is not made for cards";
    ASSERT_TRUE(group->GetRelevesInternetFolder(compte, &releves, true));
    // The account's name is cut so that the folder's name fits in 31 characters.
    const std::string base = PlatformSpecPath(releves);
    EXPECT_EQ(base, folder.Path("Compte courant avec u - Relev\xC3\xA9s/Relev\xC3\xA9s t\xC3\xA9l\xC3\xA9"
                                "charg\xC3\xA9s"));

    ASSERT_TRUE(group->GetReleveInternetFileSpec(compte, name, &file));
    EXPECT_EQ(Text(name), "Relev\x8E 1.ofx");
    folder.Write(base.substr(folder.path.size() + 1) + "/Relev\xC3\xA9 1.ofx", "1");
    folder.Write(base.substr(folder.path.size() + 1) + "/Relev\xC3\xA9 2.ofx", "2");
    CPStrCopy(Pascal("sans extension"), name);
    ASSERT_TRUE(group->GetReleveInternetFileSpec(compte, name, &file));
    EXPECT_EQ(Text(name), "Relev\x8E 1");
    CPStrCopy(Pascal("b.ofx"), name);
    ASSERT_TRUE(group->GetReleveInternetFileSpec(compte, name, &file));
    EXPECT_EQ(Text(name), "Relev\x8E 3.ofx");
    std::filesystem::remove(base + "/Relev\xC3\xA9 2.ofx");
    CPStrCopy(Pascal("b.ofx"), name);
    ASSERT_TRUE(group->GetReleveInternetFileSpec(compte, name, &file));
    EXPECT_EQ(Text(name), "Relev\x8E 2.ofx");
    CPStrCopy(Pascal("b.qif"), name);
    ASSERT_TRUE(group->GetReleveCarteFileSpec(compte, card, name, &file));
    EXPECT_EQ(Text(name), "Carte 49701.qif");

    ASSERT_TRUE(group->GetRelevePDFFileSpec(compte, Pascal("Mars"), &file));
    EXPECT_EQ(PlatformSpecPath(file),
              folder.Path("Compte courant avec u - Relev\xC3\xA9s/Relev\xC3\xA9s PDF/Mars.pdf"));

    std::vector<FSSpec> files(1);
    CPGetSubFile(releves, Pascal("Relev\x8E 1.ofx"), &files[0]);
    group->DeleteRelevesInternetFiles(files);
    EXPECT_FALSE(std::filesystem::exists(base + "/Relev\xC3\xA9 1.ofx"));
}

TEST_F(UserFoldersTest, TheDownloadedBalance) {
    folder.Write("Courant", "c");
    const FSSpec compte = folder.Spec("Courant");
    uint32_t date = 0;
    double balance = 0;
    EXPECT_FALSE(group->GetReleveInternetSolde(compte, &date, &balance, false));
    group->SetReleveInternetSolde(compte, CPGetDate(5, 3, 2026), -1234.5);
    ASSERT_TRUE(group->GetReleveInternetSolde(compte, &date, &balance, false));
    EXPECT_EQ(date, CPGetDate(5, 3, 2026));
    EXPECT_DOUBLE_EQ(balance, -1234.5);
    ASSERT_TRUE(group->GetReleveInternetSolde(compte, &date, &balance, true));
    EXPECT_FALSE(group->GetReleveInternetSolde(compte, &date, &balance, false)) << "removed once read";
}

// The first call makes the folder; the answer is remembered even after the folder is
// removed behind the program's back.
TEST_F(UserFoldersTest, DocumentFoldersAreMadeThenRemembered) {
    FSSpec factures;
    ASSERT_TRUE(group->GetFacturesFolder(&factures));
    EXPECT_EQ(PlatformSpecPath(factures), folder.Path("Documents/Factures"));
    EXPECT_TRUE(std::filesystem::is_directory(folder.Path("Documents/Factures")));
    std::filesystem::remove(folder.Path("Documents/Factures"));
    FSSpec again;
    ASSERT_TRUE(group->GetFacturesFolder(&again));
    EXPECT_EQ(PlatformSpecPath(again), PlatformSpecPath(factures));
    EXPECT_FALSE(std::filesystem::exists(folder.Path("Documents/Factures")));

    FSSpec models;
    ASSERT_TRUE(group->GetModelsFolder(&models));
    EXPECT_EQ(PlatformSpecPath(models), folder.Path("Documents/Mod\xC3\xA8les"));
}

TEST_F(UserFoldersTest, CarriedForwardFileOfADate) {
    FSSpec file;
    ASSERT_TRUE(group->GetANouveauxFile(CPGetDate(5, 3, 2009), &file));
    EXPECT_EQ(PlatformSpecPath(file), folder.Path("Documents/A nouveaux/AN 2009-03-05.txt"));
}

// A document renamed with a name that looks like a path stays in its folder; a name
// already taken leaves it as it was.
TEST_F(UserFoldersTest, RenamedAndDeletedDocumentsStayInTheirFolder) {
    FSSpec factures;
    ASSERT_TRUE(group->GetFacturesFolder(&factures));
    folder.Write("Documents/Factures/Facture 12.pdf", "%PDF");
    folder.Write("Documents/Factures/Facture 13.pdf", "%PDF");
    FSSpec renamed;
    EXPECT_FALSE(group->RenameDocument(factures, Pascal("Facture 12"), Pascal("Facture 13"), &renamed));
    // A name the document could not be found by again (hidden, or going down a folder).
    for (const char* hidden : {"../x", ".x", "a\\x", ""})
        EXPECT_FALSE(group->RenameDocument(factures, Pascal("Facture 12"), Pascal(hidden), &renamed)) << hidden;
    EXPECT_TRUE(std::filesystem::exists(folder.Path("Documents/Factures/Facture 12.pdf")));
    ASSERT_TRUE(group->RenameDocument(factures, Pascal("Facture 12"), Pascal("x/../../y"), &renamed));
    EXPECT_EQ(PlatformSpecPath(renamed), folder.Path("Documents/Factures/x:..:..:y.pdf"));
    EXPECT_FALSE(std::filesystem::exists(folder.Path("Documents/Factures/Facture 12.pdf")));

    EXPECT_TRUE(group->DeleteDocument(factures, Pascal("x/../../y")));
    EXPECT_FALSE(std::filesystem::exists(folder.Path("Documents/Factures/x:..:..:y.pdf")));
    EXPECT_FALSE(group->DeleteDocument(factures, Pascal("x/../../y")));
    EXPECT_TRUE(std::filesystem::exists(folder.Path("Documents/Factures/Facture 13.pdf")));
}

TEST(UserFolders, FilesSortByNameInTheLocalizedOrder) {
    FSSpec a, b;
    a.folder = b.folder = "/tmp";
    std::memcpy(a.name,
                Pascal("z\x8A"
                       "bre")
                    .b,
                6);
    std::memcpy(b.name,
                Pascal("\x8E"
                       "cole")
                    .b,
                6);
    EXPECT_GT(sSortFileSpecArray(&a, b, 1, nullptr), 0);
    EXPECT_LT(sSortFileSpecArray(&b, a, 1, nullptr), 0);
}

} // namespace
