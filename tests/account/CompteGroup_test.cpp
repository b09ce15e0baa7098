// The account with the open group: carried-forward values read from another open
// account of the group, the currency told to the group before the broadcast.
#include "account/VUVCompte.h"
#include "core/CPDates.h"
#include "core/CPFormula.h"
#include "core/CPString.h"
#include "tests/support/CompteRecorder.h"
#include "tests/support/MemoryCompte.h"
#include "tests/support/MemoryUserPreferences.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestStrings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

struct CompteWithGroup : ::testing::Test {
    CompteWithGroup() {
        folder.Write("Groupe", "g");
        folder.Write("Courant", "c");
        folder.Write("Epargne", "e");
        group = std::make_unique<MemoryUserPreferences>(folder.Spec("Groupe"));
        group->GetDevises()->AddResource(1, Pascal("EUR"), Devise(), nullptr);
        group->GetDevises()->AddResource(2, Pascal("USD"), Devise(), nullptr);
        group->AddCompte(folder.Spec("Courant"));
        group->AddCompte(folder.Spec("Epargne"));
        courant = std::make_unique<MemoryCompte>("Courant", folder.path.c_str());
        epargne = std::make_unique<MemoryCompte>("Epargne", folder.path.c_str());
        courant->Open();
        epargne->Open();
    }

    TempFolder folder;
    FakeContainer container;
    std::unique_ptr<MemoryUserPreferences> group;
    std::unique_ptr<MemoryCompte> courant, epargne;
};

TEST_F(CompteWithGroup, CarriedForwardValuesOfAnotherOpenAccount) {
    epargne->SetReportValues(MontantSet(1, 2, 3));
    Operation op;
    op.montant = 40;
    op.status = kOpPointe;
    int32_t id = 0;
    epargne->AddOperation(op, &id, false);
    MontantSet values;
    ASSERT_TRUE(courant->ReadReportValues(folder.Spec("Epargne"), &values));
    EXPECT_DOUBLE_EQ(values.prevu, 1);
    EXPECT_DOUBLE_EQ(values.pointe, 43);
    folder.Write("Autre", "a");
    EXPECT_FALSE(courant->ReadReportValues(folder.Spec("Autre"), &values));
}

TEST_F(CompteWithGroup, TheGroupLearnsTheNewCurrencyBeforeTheBroadcast) {
    uint32_t seenByGroup = 0;
    CompteRecorder heard(*courant);
    heard.onHeard = [&](CPBroadcaster*, const CompteRecorder::Heard& h) {
        if (h.code == kVUVCompteDeviseChanged) seenByGroup = group->GetCompteDeviseCode(*courant);
    };
    courant->SetCompteDevise(CPFourCC("USD "));
    EXPECT_EQ(seenByGroup, CPFourCC("USD "));
    EXPECT_EQ(courant->GetCompteDevise(), CPFourCC("USD "));
}

} // namespace

namespace {

// The group keeps the figures of its open accounts: a change of the holder address
// refreshes the account's record of the list.
TEST_F(CompteWithGroup, AnAddressChangeRefreshesTheGroupsRecord) {
    Operation op;
    op.montant = 25;
    int32_t id = 0;
    courant->AddOperation(op, &id, false);
    VUVCompteEcheancierPrefs prefs;
    prefs.hasSeuilSoldePositif = prefs.hasSeuilSoldeNegatif = 0;
    courant->SetPrefs(prefs);
    courant->SetUserAddress(VUVUserAddress());
    UserCompte record;
    ASSERT_TRUE(group->GetCompteInfos(1, &record));
    EXPECT_DOUBLE_EQ(+record.sums.engage, 25);
}

} // namespace

namespace {

// The account's functions and variables come before the group's, which it chains to.
TEST_F(CompteWithGroup, FunctionsAndVariablesChainToTheGroup) {
    CPFunctionsProvider& groupFunctions = *group;
    CPVariablesProvider& groupVariables = *group;
    CPFunctionsProvider& functions = *courant;
    CPVariablesProvider& variables = *courant;
    EXPECT_EQ(functions.GetNbOfFunctions(), groupFunctions.GetNbOfFunctions() + 4);
    EXPECT_EQ(variables.GetNbOfVariables(), groupVariables.GetNbOfVariables() + 3);
}

} // namespace

namespace {

// The group's refresh of a listed account stores the account's schedule events,
// balance crossings included.
TEST_F(CompteWithGroup, RefreshStoresTheBalanceCrossingsOfTheSchedule) {
    Operation op;
    op.montant = 2000;
    op.status = kOpEngage;
    op.date = CPGetDate(2, 3, 2026);
    int32_t id = 0;
    courant->AddOperation(op, &id, false);
    VUVCompteEcheancierPrefs prefs;
    prefs.hasSeuilOpPositif = prefs.hasSeuilOpNegatif = 0;
    prefs.hasSeuilSoldeNegatif = 0;
    prefs.hasSeuilSoldePositif = 1;
    prefs.seuilSoldePositif = 1500;
    courant->SetPrefs(prefs);
    short compteId = 0;
    ASSERT_TRUE(group->GetNthCompte(1, &compteId));
    UserCompte record;
    ASSERT_TRUE(group->GetComptes()->ReadResource(compteId, &record));
    record.echeancier = 1;
    group->GetComptes()->SetResource(compteId, record);

    group->SaveCompteInfos(*courant, 1);
    VUVUserEcheancierHeader header;
    CPArray_T<VUVUserEcheancierItem> items;
    ASSERT_TRUE(group->GetComptesEvents()->ReadResource(compteId, header, items));
    ASSERT_EQ(items.GetNumItems(), 1u);
    VUVUserEcheancierItem item;
    items.GetArrayItem(1, item);
    EXPECT_EQ(int(item.type), 2);
    EXPECT_DOUBLE_EQ(double(item.montant), 2000);
    EXPECT_EQ(int32_t(item.extra), 1);
}

} // namespace

namespace {

// A currency's symbol with one parameter reads it in that currency; with two the
// call goes on down the chain, where nothing knows it.
TEST_F(CompteWithGroup, CurrencySymbolsConvertIntoTheAccountsCurrency) {
    Devise usd;
    usd.taux = 0.5;
    std::memcpy(usd.symbol, Pascal("US").b, 3);
    group->GetDevises()->SetResource(2, usd);
    double result = 0;
    int16_t error = 0, position = 0, length = 0;
    ASSERT_TRUE(CPEvaluateFormule(Pascal("US(10)+1"), courant.get(), result, error, position, length));
    EXPECT_DOUBLE_EQ(result, 6);
    EXPECT_FALSE(CPEvaluateFormule(Pascal("US(10;2)"), courant.get(), result, error, position, length));
    EXPECT_EQ(error, kFormuleUnknownFunction);
}

} // namespace
