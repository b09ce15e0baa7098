#include "core/CPFileSpecAlias.h"

#include "app/CMacFileStream.h"
#include "app/MacResourceStorage.h"
#include "core/CPException.h"
#include "core/CPFileAlias.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>

namespace {

// A group file whose own store keeps references to its account files.
struct GroupWithAccounts : ::testing::Test {
    GroupWithAccounts() {
        std::filesystem::create_directories(temp.Path("Livres/Comptes"));
        group = temp.Spec("Livres/Groupe");
        stream.emplace(group);
        stream->Create(CPFourCC("VuvP"), CPFourCC("SOC3"), false);
        store.SetResRefnum(stream->OpenResources(kCPReadWriteAccess));
        courant = temp.Spec("Livres/Comptes/Courant");
        livret = temp.Spec("Livres/Comptes/Livret");
        PlatformCreate(courant, CPFourCC("VuvP"), CPFourCC("CPT3"));
        PlatformCreate(livret, CPFourCC("VuvP"), CPFourCC("CPT3"));
    }
    TempFolder temp;
    FSSpec group, courant, livret;
    std::optional<CMacFileStream> stream;
    MacResourceStorage store;
};

} // namespace

TEST_F(GroupWithAccounts, MakeKeepsTheNewIdAndLaterCallsUseIt) {
    CPFileSpecAlias alias(store);
    EXPECT_EQ(alias.GetID(), 0);
    ASSERT_TRUE(alias.MakeAlias(courant, &group));
    const short id = alias.GetID();
    ASSERT_NE(id, 0);
    EXPECT_TRUE(alias.AliasIsPresent());
    EXPECT_TRUE(CPAliasResourceIsPresent(store, id));

    // Made again with an id held: the same record is rewritten, no other is made.
    ASSERT_TRUE(alias.MakeAlias(livret, &group));
    EXPECT_EQ(alias.GetID(), id);
    EXPECT_EQ(store.GetResourcesCount(kCPAliasResourceType), 1);
    FSSpec found;
    ASSERT_TRUE(alias.ResolveAlias(false, nullptr, nullptr, 0, &group, &found));
    EXPECT_EQ(PlatformSpecPath(found), temp.Path("Livres/Comptes/Livret"));

    // The account file renamed: found through its alias data when asking is allowed.
    std::filesystem::rename(temp.Path("Livres/Comptes/Livret"), temp.Path("Livres/Comptes/Epargne"));
    EXPECT_FALSE(alias.ResolveAlias(false, nullptr, nullptr, 0, &group, &found));
    ASSERT_TRUE(alias.ResolveAlias(true, nullptr, nullptr, 0, &group, &found));
    EXPECT_EQ(PlatformSpecPath(found), temp.Path("Livres/Comptes/Epargne"));

    ASSERT_TRUE(alias.UpdateAlias(courant, &group));
    ASSERT_TRUE(alias.ResolveAlias(false, nullptr, nullptr, 0, &group, &found));
    EXPECT_EQ(PlatformSpecPath(found), temp.Path("Livres/Comptes/Courant"));

    // Deleted: the id stays held and a later make reuses it.
    ASSERT_TRUE(alias.DeleteAlias());
    EXPECT_FALSE(alias.AliasIsPresent());
    EXPECT_FALSE(alias.DeleteAlias());
    EXPECT_EQ(alias.GetID(), id);
    ASSERT_TRUE(alias.MakeAlias(courant, &group));
    EXPECT_EQ(alias.GetID(), id);

    // A second holder set to that id sees the same reference.
    CPFileSpecAlias other(store);
    other.SetID(id);
    EXPECT_TRUE(other.AliasIsPresent());
}

TEST_F(GroupWithAccounts, WithoutAnIdNothingIsFoundOrChanged) {
    CPFileSpecAlias held(store);
    ASSERT_TRUE(held.MakeAlias(courant, &group));
    CPFileSpecAlias none(store);
    FSSpec found;
    EXPECT_FALSE(none.AliasIsPresent());
    EXPECT_FALSE(none.UpdateAlias(livret, &group));
    EXPECT_FALSE(none.ResolveAlias(false, nullptr, nullptr, 0, &group, &found));
    EXPECT_FALSE(none.DeleteAlias());
    EXPECT_EQ(none.GetID(), 0);
    EXPECT_EQ(store.GetResourcesCount(kCPAliasResourceType), 1);

    // A make that fails (the target does not exist) keeps no id.
    EXPECT_THROW(none.MakeAlias(temp.Spec("Livres/Comptes/Absent"), &group), CPException);
    EXPECT_EQ(none.GetID(), 0);
    EXPECT_EQ(store.GetResourcesCount(kCPAliasResourceType), 1);
}
