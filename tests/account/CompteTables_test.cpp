// Shared tables of the account: merging by rename, replacing, and copying entries
// between accounts and with the group by name.
#include "account/VUVCompte.h"
#include "core/CPString.h"
#include "tests/support/CompteRecorder.h"
#include "tests/support/MemoryCompte.h"
#include "tests/support/MemoryUserPreferences.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestStrings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

template <class T> T Val(T v) {
    return v;
}

struct CompteSharedTables : ::testing::Test {
    CompteSharedTables() { compte.Open(); }

    int32_t AddOp(short categorie, short tva = 0) {
        Operation op;
        op.montant = -10;
        op.status = kOpEngage;
        op.categorie = categorie;
        op.tva = tva;
        int32_t id = 0;
        compte.AddOperation(op, &id, false);
        return id;
    }
    int32_t AddLine(int32_t opId, short categorie) {
        Operation op;
        compte.GetOperation(opId, &op);
        SousOperation line(op);
        line.montant = -4;
        line.categorie = categorie;
        int32_t id = 0;
        compte.AddSousOperation(opId, line, &id);
        return id;
    }

    FakeContainer container;
    MemoryCompte compte;
};

TEST_F(CompteSharedTables, RenamingOntoAnExistingNameMovesEveryReferenceAndRemovesTheEntry) {
    auto* cats = compte.GetCategories();
    cats->AddResource(10, Pascal("Loyer"), Categorie(), nullptr);
    cats->AddResource(11, Pascal("Logement"), Categorie(), nullptr);
    const int32_t op = AddOp(10);
    const int32_t line = AddLine(op, 10);
    const int32_t other = AddOp(12);
    VUVCompteDefaultValues defaults;
    defaults.categorie = 10;
    compte.SetDefaultValues(defaults);
    OpPredefinie pred;
    pred.categorie = 10;
    compte.GetOpPredefinies()->AddResource(3, Pascal("P"), pred, nullptr);
    SousOpPredefinie predLine;
    predLine.categorie = 10;
    compte.GetSousOpPredefinies()->AddResource(4, Pascal("L"), predLine, nullptr);
    OperationAuto autoOp;
    autoOp.categorie = 10;
    compte.GetOpAutomatiques()->AddResource(5, Pascal("A"), autoOp, nullptr);
    LibelleTelematique rule;
    rule.categorie = 10;
    compte.GetLibelles()->AddResource(6, Pascal("R"), rule, nullptr);

    // Its own name, or an id the table lacks: nothing changes.
    compte.RenameCategorie(10, Pascal("Loyer"));
    compte.RenameCategorie(99, Pascal("Logement"));
    EXPECT_TRUE(cats->ResourceExists(10));

    compte.RenameCategorie(10, Pascal("Logement"));
    EXPECT_FALSE(cats->ResourceExists(10));
    Operation o;
    compte.GetOperation(op, &o);
    EXPECT_EQ(Val(o.categorie), 11);
    SousOperation s;
    compte.GetSousOperation(line, &s);
    EXPECT_EQ(Val(s.categorie), 11);
    compte.GetOperation(other, &o);
    EXPECT_EQ(Val(o.categorie), 12);
    compte.GetDefaultValues(&defaults);
    EXPECT_EQ(Val(defaults.categorie), 11);
    compte.GetOpPredefinies()->GetResource(3, &pred);
    compte.GetSousOpPredefinies()->GetResource(4, &predLine);
    compte.GetOpAutomatiques()->GetResource(5, &autoOp);
    compte.GetLibelles()->GetResource(6, &rule);
    EXPECT_EQ(Val(pred.categorie), 11);
    EXPECT_EQ(Val(predLine.categorie), 11);
    EXPECT_EQ(Val(autoOp.categorie), 11);
    EXPECT_EQ(Val(rule.categorie), 11);

    // A free name only renames.
    compte.RenameCategorie(11, Pascal("Habitation"));
    unsigned char name[256];
    EXPECT_EQ(Text(cats->GetResourceName(11, name)), "Habitation");
}

TEST_F(CompteSharedTables, ReplacingAVatRateUsedByBothDefaultsStoresThemTwice) {
    compte.GetTVAs()->AddResource(1, Pascal("20 %"), TauxTVA(), nullptr);
    compte.GetTVAs()->AddResource(2, Pascal("10 %"), TauxTVA(), nullptr);
    VUVCompteDefaultValues defaults;
    defaults.tvaDep = defaults.tvaRec = 1;
    compte.SetDefaultValues(defaults);
    CompteRecorder recorder(compte);
    compte.ChangeTauxTVA(1, 2);
    const auto codes = recorder.Codes();
    EXPECT_EQ(std::count(codes.begin(), codes.end(), kVUVCompteDefaultValuesChanged), 2);
    compte.GetDefaultValues(&defaults);
    EXPECT_EQ(Val(defaults.tvaDep), 2);
    EXPECT_EQ(Val(defaults.tvaRec), 2);
    // The old id must be in the table.
    compte.ChangeTauxTVA(7, 1);
    compte.GetDefaultValues(&defaults);
    EXPECT_EQ(Val(defaults.tvaDep), 2);
}

TEST_F(CompteSharedTables, ACheckBookChangeReachesAModeThatAsksButDoesNotMakeItUsed) {
    compte.GetChequiers()->AddResource(1, Pascal("Carnet 1"), Chequier(), nullptr);
    compte.GetChequiers()->AddResource(2, Pascal("Carnet 2"), Chequier(), nullptr);
    Mode asking;
    asking.askForChequier = true;
    asking.chequierID = 1;
    compte.GetModes()->AddResource(5, Pascal("Chèque"), asking, nullptr);
    unsigned char name[256];
    EXPECT_FALSE(compte.ChequierIsUsed(1, name));
    compte.ChangeChequier(1, 2);
    compte.GetModes()->GetResource(5, &asking);
    EXPECT_EQ(Val(asking.chequierID), 2);
    // Removing the book clears the mode's reference.
    compte.GetChequiers()->RemoveResource(2);
    compte.GetModes()->GetResource(5, &asking);
    EXPECT_EQ(Val(asking.chequierID), 0);
}

TEST_F(CompteSharedTables, ACopiedModeLeavesItsCardAndBooksBehindAndIsFoundByNameNextTime) {
    MemoryCompte other("Epargne");
    other.Open();
    Mode card;
    card.chequierID = 3;
    card.virementID = 4;
    card.askForVirement = true;
    card.expirationCarte = 1234;
    CPStrCopy(Pascal("4970 1234"), card.noCarte, sizeof(card.noCarte) - 1);
    CPStrCopy(Pascal("M. Durand"), card.titulaireCarte, sizeof(card.titulaireCarte) - 1);
    CPStrCopy(Pascal("0800"), card.noAppelCarte, sizeof(card.noAppelCarte) - 1);
    compte.GetModes()->AddResource(7, Pascal("Carte"), card, nullptr);

    EXPECT_EQ(compte.CompteToCompteMode(7, other, false), 0);
    EXPECT_EQ(other.GetModes()->GetResourcesCount(), 0);
    const short copied = compte.CompteToCompteMode(7, other, true);
    ASSERT_NE(copied, 0);
    Mode result;
    other.GetModes()->GetResource(copied, &result);
    EXPECT_EQ(Val(result.chequierID), 0);
    EXPECT_EQ(Val(result.virementID), 0);
    EXPECT_EQ(Val(result.expirationCarte), 0u);
    EXPECT_EQ(result.noCarte[0], 0);
    EXPECT_EQ(result.titulaireCarte[0], 0);
    EXPECT_EQ(Text(result.noAppelCarte), "0800");
    EXPECT_TRUE(result.askForVirement);

    EXPECT_EQ(compte.CompteToCompteMode(7, other, true), copied);
    EXPECT_EQ(other.GetModes()->GetResourcesCount(), 1);
    EXPECT_EQ(compte.CompteToCompteMode(0, other, true), 0);
    EXPECT_EQ(compte.CompteToCompteMode(8, other, true), 0);
}

TEST_F(CompteSharedTables, CopiesWithTheGroupMatchByNameAndOnlyUpdateWhenAsked) {
    MemoryUserPreferences group;
    UserTiers tiers;
    tiers.remise = 15;
    group.GetTiers()->AddResource(30, Pascal("Durand"), &tiers, sizeof(tiers), nullptr);
    UserTiers local;
    local.remise = 5;
    compte.GetTiers()->AddResource(2, Pascal("Durand"), local, nullptr);

    EXPECT_EQ(compte.UserToCompteTiers(group, 30, true, false), 2);
    compte.GetTiers()->GetResource(2, &local);
    EXPECT_EQ(Val(local.remise), 5);
    EXPECT_EQ(compte.UserToCompteTiers(group, 30, true, true), 2);
    compte.GetTiers()->GetResource(2, &local);
    EXPECT_EQ(Val(local.remise), 15);
    EXPECT_EQ(compte.GetTiers()->GetResourcesCount(), 1);

    // An account category the group lacks: 0 without create, never the account's id.
    compte.GetCategories()->AddResource(12, Pascal("Voyages"), Categorie(), nullptr);
    EXPECT_EQ(compte.CompteToUserCategorie(group, 12, false, false), 0);
    EXPECT_EQ(group.GetCategories()->GetResourcesCount(), 0);
    const short inGroup = compte.CompteToUserCategorie(group, 12, true, false);
    ASSERT_NE(inGroup, 0);
    unsigned char name[256];
    EXPECT_EQ(Text(group.GetCategories()->GetResourceName(inGroup, name)), "Voyages");
    EXPECT_EQ(compte.UserToCompteCategorie(group, inGroup, false, false), 12);
    compte.GetAffectations()->AddResource(3, Pascal("Projet"), Affectation(), nullptr);
    EXPECT_EQ(compte.CompteToUserAffectation(group, 3, false, false), 0);
}

} // namespace
