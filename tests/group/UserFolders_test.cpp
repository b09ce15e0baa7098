#include "core/CPDates.h"
#include "group/VUVUserPreferences.h"
#include "platform/Files.h"
#include "tests/support/FakeGroupCompte.h"
#include "tests/support/MemoryUserPreferences.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestStrings.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

struct UserFoldersTest : ::testing::Test {
    UserFoldersTest() {
        folder.Write("Groupe", "g");
        group = std::make_unique<MemoryUserPreferences>(folder.Spec("Groupe"));
    }
    TempFolder folder;
    FakeContainer container;
    std::unique_ptr<MemoryUserPreferences> group;
};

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
    ASSERT_TRUE(group->RenameDocument(factures, Pascal("Facture 12"), Pascal("../x"), &renamed));
    EXPECT_EQ(PlatformSpecPath(renamed), folder.Path("Documents/Factures/..:x.pdf"));
    EXPECT_FALSE(std::filesystem::exists(folder.Path("Documents/x.pdf")));
    EXPECT_FALSE(std::filesystem::exists(folder.Path("Documents/Factures/Facture 12.pdf")));

    EXPECT_TRUE(group->DeleteDocument(factures, Pascal("../x")));
    EXPECT_FALSE(std::filesystem::exists(folder.Path("Documents/Factures/..:x.pdf")));
    EXPECT_FALSE(group->DeleteDocument(factures, Pascal("../x")));
    EXPECT_TRUE(std::filesystem::exists(folder.Path("Documents/Factures/Facture 13.pdf")));
}

TEST(UserFolders, FilesSortByNameInTheLocalizedOrder) {
    FSSpec a, b;
    a.folder = b.folder = "/tmp";
    std::memcpy(a.name, Pascal("z\x8A" "bre").b, 6);
    std::memcpy(b.name, Pascal("\x8E" "cole").b, 6);
    EXPECT_GT(sSortFileSpecArray(&a, b, 1, nullptr), 0);
    EXPECT_LT(sSortFileSpecArray(&b, a, 1, nullptr), 0);
}

} // namespace
