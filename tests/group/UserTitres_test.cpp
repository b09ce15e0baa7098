// The securities of the group's open accounts as one set: numbering across the
// accounts, the accounts left out, renumbering when a security goes or an account
// closes.
#include "group/VUVUserTitresSet.h"
#include "records/VUVEncodedSet_T.h"
#include "tests/support/FakeGroupCompte.h"
#include "tests/support/MemoryResourceStorage.h"
#include "tests/support/MemoryUserPreferences.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestStrings.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

struct Account {
    Account(const TempFolder& folder, const std::string& name, std::vector<std::string> securities)
        : compte(folder.Spec(name)), set(store, CPFourCC("TITR")) {
        folder.Write(name, "x");
        short id = 10;
        for (const std::string& s : securities) {
            Titre titre;
            set.AddResource(id++, Pascal(s), titre, nullptr);
        }
        compte.titres = &set;
    }
    MemoryResourceStorage store{CPMacPowerPCEncoding()};
    FakeGroupCompte compte;
    VUVEncodedResourceSet_T<Titre> set;
};

struct Titres : ::testing::Test {
    TempFolder folder;
    FakeContainer container;
    std::unique_ptr<MemoryUserPreferences> group;
    Account courant{folder, "Courant", {"Air", "Eau", "Feu"}};
    Account epargne{folder, "Epargne", {"Terre", "Air"}};
    Account sans{folder, "Sans titres", {"Bois"}};
    Account ferme{folder, "Ferme", {"Or"}};

    Titres() {
        folder.Write("Groupe", "g");
        group = std::make_unique<MemoryUserPreferences>(folder.Spec("Groupe"));
        for (Account* a : {&courant, &epargne, &sans, &ferme}) group->AddCompte(a->compte.file);
        group->CheckModule(3, kModuleTitres, false);
        container.Open(courant.compte);
        container.Open(epargne.compte);
        container.Open(sans.compte);
    }
    std::string NameOf(short id) {
        unsigned char name[256] = {0};
        return Text(group->GetTitres()->GetResourceName(id, name));
    }
};

} // namespace

TEST_F(Titres, IdsRunAcrossTheOpenAccountsThatShowSecurities) {
    VUVUserTitresSet& set = *group->GetTitres();
    EXPECT_EQ(set.GetResourcesCount(), 0); // until first updated
    set.Update();
    ASSERT_EQ(set.GetResourcesCount(), 5);
    const char* names[] = {"Air", "Eau", "Feu", "Terre", "Air"};
    for (short id = 1; id <= 5; ++id) EXPECT_EQ(NameOf(id), names[id - 1]) << id;

    VUVUserCompteServices* compte = nullptr;
    short titre = 0;
    ASSERT_TRUE(set.GetTitreInfos(4, &compte, &titre));
    EXPECT_EQ(compte, &epargne.compte);
    EXPECT_EQ(titre, 10);
    short id = 0;
    ASSERT_TRUE(set.GetTitreID(epargne.compte, 11, &id));
    EXPECT_EQ(id, 5);
    EXPECT_FALSE(set.GetTitreID(sans.compte, 10, &id)); // its module is off
    EXPECT_FALSE(set.GetTitreInfos(6, &compte, &titre));
    EXPECT_FALSE(set.GetCompte(0, &compte));
    EXPECT_FALSE(set.ResourceExists(short(6)));
    EXPECT_TRUE(set.ResourceExists(Pascal("Air")));
    EXPECT_FALSE(set.ResourceExists(Pascal("Or"))); // its account is not open
    EXPECT_EQ(set.GetNthResource(4, true), 4);
    EXPECT_EQ(set.GetResourceID(Pascal("Eau")), 0);
    EXPECT_EQ(NameOf(9), "");

    // Removing a security renumbers the ones behind it.
    courant.set.RemoveResource(11);
    ASSERT_EQ(set.GetResourcesCount(), 4);
    EXPECT_EQ(NameOf(3), "Terre");

    // A closing account leaves the list at once: no id keeps pointing at it.
    container.Close(courant.compte);
    ASSERT_EQ(set.GetResourcesCount(), 2);
    ASSERT_TRUE(set.GetCompte(1, &compte));
    EXPECT_EQ(compte, &epargne.compte);
}
