// Linked with the record floor and the floors under it only (platform, core, services):
// an account's record sets open over a store, take records and give them back. A record
// file that reached for a window or a document would leave this program unlinked.
#include "core/CPResourceSet.h"
#include "records/Categorie.h"
#include "records/VUVCompteResourceSets.h"
#include "tests/support/FakeCompteServices.h"
#include "tests/support/MemoryResourceStorage.h"

#include <gtest/gtest.h>

namespace {

struct ListAccount : FakeCompteServices {
    VUVCompteResourceSets sets;
    CPResourceSet* GetResourcesIndexes() override { return sets.GetResourcesIndexes(); }
};

TEST(RecordFloorAlone, AnAccountsRecordSetsOpenOverAStoreAndKeepTheirRecordsAndOrder) {
    MemoryResourceStorage store;
    short loyer = 0, salaire = 0;
    {
        ListAccount account;
        account.sets.Open(account, store);
        auto* categories = account.sets.GetCategories();
        ASSERT_NE(categories, nullptr);
        Categorie c;
        c.colorID = 0x0203;
        unsigned char n1[256] = "\005Loyer", n2[256] = "\007Salaire";
        loyer = categories->GetUniqueID();
        categories->AddResource(loyer, n1, c, nullptr);
        salaire = categories->GetUniqueID();
        c.colorID = 0x0405;
        categories->AddResource(salaire, n2, c, nullptr);
        categories->MoveResourceTo(2, 1); // Salaire, Loyer
        account.sets.Close();
    }
    ListAccount account;
    account.sets.Open(account, store);
    auto* categories = account.sets.GetCategories();
    ASSERT_EQ(categories->GetResourcesCount(), 2);
    EXPECT_EQ(categories->GetNthResource(1, true), salaire);
    EXPECT_EQ(categories->GetNthResource(2, true), loyer);
    Categorie c;
    categories->GetResource(salaire, &c);
    EXPECT_EQ(+c.colorID, 0x0405);
    account.sets.Close();
}

} // namespace
