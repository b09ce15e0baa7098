#include "account/VUVCompte.h"
#include "account/VUVCompteVariables.h"
#include "core/CPDates.h"
#include "core/CPFormula.h"
#include "core/CPVariables.h"
#include "records/OperationAuto.h"
#include "tests/support/FakeGroupCompte.h"
#include "tests/support/MemoryCompte.h"
#include "tests/support/TestStrings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

uint32_t Day(int d, int m, int y = 2026) {
    return CPGetDate(uint16_t(d), uint16_t(m), uint16_t(y));
}

// The value of «name» through the provider, or "?" when no provider knows it.
std::string Var(CPVariablesProvider& provider, const char* name) {
    Str255 value = {};
    if (!provider.EvaluateVariable(Pascal(name), value)) return "?";
    return Text(value);
}

double Formula(CPFunctionsProvider& provider, const char* text) {
    double result = 0;
    int16_t error = 0, position = 0, length = 0;
    EXPECT_TRUE(CPEvaluateFormule(Pascal(text), &provider, result, error, position, length)) << text;
    return result;
}

struct VariablesTest : ::testing::Test {
    VariablesTest() {
        compte.Open();
        Operation op;
        op.montant = 250;
        op.status = kOpPointe;
        op.date = Day(2, 3);
        int32_t id = 0;
        compte.AddOperation(op, &id, false);
        op.montant = -40;
        op.status = kOpPrevu;
        compte.AddOperation(op, &id, false);
    }
    FakeContainer container;
    MemoryCompte compte;
};

TEST_F(VariablesTest, AccountFunctionsAndVariables) {
    EXPECT_DOUBLE_EQ(Formula(compte, "NBOPERATIONS()"), 2);
    EXPECT_DOUBLE_EQ(Formula(compte, "soldepointe()+1"), 251);
    EXPECT_DOUBLE_EQ(Formula(compte, "SOLDEPREVU()"), 210);
    Str255 name;
    compte.GetName(name);
    EXPECT_EQ(Var(compte, "Compte"), Text(name));
    EXPECT_EQ(Var(compte, "compte"), "?"); // variable names are exact
}

// Months and quarters wrap at the year's ends; the securities variables of an
// operation that holds no security answer false instead of asking the chain.
TEST_F(VariablesTest, OperationVariablesAndFunctions) {
    Operation op;
    op.date = Day(15, 1, 2008);
    op.mois = 1;
    op.montant = -80;
    op.montantSousOp = -30;
    op.sousOpsNbr = 2;
    VUVOperationVariables variables(&compte, &op);
    EXPECT_EQ(Var(variables, "Mois"), "Janvier");
    EXPECT_EQ(Var(variables, "Num\x8Ero" "MoisPr\x8E" "c\x8E" "dent"), "12");
    EXPECT_EQ(Var(variables, "Trimestre"), "1");
    EXPECT_EQ(Var(variables, "An"), "8");
    EXPECT_EQ(Var(variables, "Sens"), "d\x8E" "bit");
    EXPECT_EQ(Var(variables, "Titre"), "?");
    EXPECT_EQ(Var(variables, "Compte"), Var(compte, "Compte")); // the account behind
    op.mois = 12;
    EXPECT_EQ(Var(variables, "Num\x8Ero" "MoisSuivant"), "1");
    EXPECT_EQ(Var(variables, "Trimestre"), "4");

    VUVOperationFunctions functions(&compte, &op);
    EXPECT_DOUBLE_EQ(Formula(functions, "RESTE()"), -50);
    EXPECT_DOUBLE_EQ(Formula(functions, "NBVENTILATIONS()+NBOPERATIONS()"), 4);
    SousOperation line(op);
    VUVSsOperationFunctions lineFunctions(&functions, &op, &line, -10);
    EXPECT_DOUBLE_EQ(Formula(lineFunctions, "RESTE()"), -60);
    EXPECT_DOUBLE_EQ(Formula(lineFunctions, "MONTANT()"), -80);
}

TEST_F(VariablesTest, ScheduleVariables) {
    Operation op;
    OperationAuto autoOp;
    autoOp.next = Day(5, 8, 2008);
    VUVOperationVariables opVariables(&compte, &op);
    VUVOpAutoVariables variables(&compte, &opVariables, &autoOp);
    EXPECT_EQ(Var(variables, "An\x83" "ch\x8E" "ance"), "08");
    EXPECT_EQ(Var(variables, "Occurrence"), "1er");
    autoOp.number = 2;
    EXPECT_EQ(Var(variables, "Occurrence"), "3e");
    EXPECT_EQ(Var(variables, "Trimestre\x83" "ch\x8E" "ance"), "3e");
    EXPECT_EQ(Var(variables, "Mois\x83" "ch\x8E" "ance"), "Ao\x9E" "t");
    EXPECT_EQ(Var(variables, "Mois"), "Janvier"); // the operation's, behind
}

// A generated operation takes its amount from the schedule's formula and its label
// from the template, both through the chains of the operation and the schedule.
TEST_F(VariablesTest, ScheduledOperationUsesTheChains) {
    OperationAuto autoOp;
    autoOp.next = Day(5, 8, 2008);
    autoOp.number = 2;
    autoOp.debCred = kMontantCredit;
    autoOp.mois = kMonthPrevious;
    Pascal formula("100+OCCURRENCES()+SOLDEPOINTE()");
    std::memcpy(autoOp.montant, formula.b, formula.b[0] + 1u);
    Pascal label("Loyer \xC7Mois\xC8 \xC7Occurrence\xC8 \xC7Inconnue\xC8");
    std::memcpy(autoOp.libelle, label.b, label.b[0] + 1u);
    Operation op(&compte, false);
    ASSERT_TRUE(compte.AutoToOperation(autoOp, 7, &op, kOpEngage, false));
    EXPECT_DOUBLE_EQ(op.montant, 352);
    EXPECT_EQ(Text(op.libelle), "Loyer Juillet 3e \xC7Inconnue\xC8");
    EXPECT_EQ(int(op.mois), 7);
    EXPECT_EQ(int(op.automatique), 7);
}

// Document names ignore case and accents; a holder without a second address line
// gets the post code and the town there, and the country on the next line.
TEST_F(VariablesTest, DocumentVariables) {
    VUVCompteBanqueInfos banque;
    std::memcpy(banque.banque, Pascal("Banque du Port").b, 15);
    std::memcpy(banque.contacts[1].Name, Pascal("M. Lenoir").b, 10);
    compte.SetBanqueInfos(banque);
    VUVUserAddress address;
    std::memcpy(address.lastName, Pascal("Martin").b, 7);
    std::memcpy(address.cp, Pascal("29200").b, 6);
    std::memcpy(address.town, Pascal("Brest").b, 6);
    std::memcpy(address.country, Pascal("France").b, 7);
    compte.SetUserAddress(address);
    auto doc = [&](const char* name) {
        Str255 value = {};
        if (!VUVCompte::sCompteDocVariables(Pascal(name), value, &compte, 0)) return std::string("?");
        return Text(value);
    };
    EXPECT_EQ(doc("banque"), "Banque du Port");
    EXPECT_EQ(doc("NOM"), "Martin");
    EXPECT_EQ(doc("Adresse2"), "29200 Brest");
    EXPECT_EQ(doc("Adresse3"), "France");
    EXPECT_EQ(doc("Adresse4"), "");
    EXPECT_EQ(doc("NomContact"), ""); // the first contact is the current one
    EXPECT_EQ(doc("Inconnu"), "?");
}

TEST_F(VariablesTest, DictionaryNamesComeBeforeTheChain) {
    Pascal word("Facture");
    compte.GetDico()->AddResource(compte.GetDico()->GetUniqueID(), word, CPNullStruct{}, nullptr);
    VUVDicoVariables variables(&compte, &compte);
    const int16_t chain = compte.GetNbOfVariables();
    EXPECT_EQ(variables.GetNbOfVariables(), chain + 1);
    VariablesInfos infos;
    variables.GetVariablesInfos(1, infos);
    EXPECT_EQ(Text(infos.name), "Facture");
    variables.GetVariablesInfos(2, infos);
    VariablesInfos first;
    compte.GetVariablesInfos(1, first);
    EXPECT_EQ(Text(infos.name), Text(first.name));
}

} // namespace
