// Accounting entries of a small account: charge, bank, VAT, third-party and intra-EU
// lines, receipts-and-expenses lines, the VAT of an amount and per-rate VAT.
#include "account/VUVCompte.h"
#include "core/CPDevise.h"
#include "core/CPString.h"
#include "records/CPComptaEcriture.h"
#include "records/Categorie.h"
#include "tests/support/MemoryCompte.h"
#include "tests/support/TestStrings.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

constexpr uint32_t kDate = 3900000000u;
constexpr uint32_t kValueDate = kDate + 86400 * 3;

CPComptaCompte Chart(const char* numero, const char* intitule) {
    CPComptaCompte c;
    CPStrCopy(Pascal(numero), c.numero);
    CPStrCopy(Pascal(intitule), c.intitule);
    return c;
}

struct CompteEcritures : ::testing::Test {
    CompteEcritures() {
        compte.Open();
        compte.SetCompteDevise(kCPDeviseEuro);
        Categorie achats;
        CPStrCopy(Pascal("607000"), achats.noCompte);
        compte.GetCategories()->AddResource(60, Pascal("Achats"), achats, nullptr);
        compte.GetCategories()->AddResource(61, Pascal("Divers"), Categorie(), nullptr);
        TauxTVA normal;
        CPStrCopy(Pascal("445660"), normal.noCompte);
        compte.GetTVAs()->AddResource(1, Pascal("Normal"), normal, nullptr);
        TauxTVA sansCompte;
        sansCompte.taux = 5.5;
        compte.GetTVAs()->AddResource(2, Pascal("Réduit"), sansCompte, nullptr);
        TauxTVA intra;
        intra.taux = 20;
        intra.affectation = 7;
        CPStrCopy(Pascal("445200"), intra.noCompte);
        compte.GetTVAs()->AddResource(3, Pascal("Intracom"), intra, nullptr);
        UserTiers fournisseur;
        CPStrCopy(Pascal("401DUP"), fournisseur.noCompte);
        compte.GetTiers()->AddResource(4, Pascal("Dupont"), fournisseur, nullptr);
        compte.GetTiers()->AddResource(5, Pascal("Martin"), UserTiers(), nullptr);
        Mode cheque;
        compte.GetModes()->AddResource(1, Pascal("Chèque"), cheque, nullptr);

        // An expense of 119.60 with 19.60 of VAT, paid by cheque to Dupont.
        Operation op;
        CPStrCopy(Pascal("Fournitures"), op.libelle);
        op.date = kDate;
        op.datePointe = kValueDate;
        op.montant = -119.60;
        op.tva = 1;
        op.montantTva = -19.60;
        op.categorie = 60;
        op.tiers = 4;
        op.mode = 1;
        op.status = kOpPointe;
        CPStrCopy(Pascal("1234567"), op.noCheque);
        compte.AddOperation(op, &expenseId, false);
        compte.GetOperation(expenseId, &expense);
    }

    int32_t AddSplitOperation(short tva, std::initializer_list<short> rates) {
        Operation op;
        CPStrCopy(Pascal("Facture"), op.libelle);
        op.montant = -300;
        op.tva = tva;
        op.montantTva = -40;
        int32_t id = 0;
        compte.AddOperation(op, &id, false);
        for (short rate : rates) {
            compte.GetOperation(id, &op);
            SousOperation line(op);
            line.tva = rate;
            line.montant = -120;
            line.montantTva = -20;
            int32_t lineId = 0;
            compte.AddSousOperation(id, line, &lineId);
        }
        return id;
    }

    MemoryCompte compte;
    Operation expense;
    int32_t expenseId = 0;
    const CPComptaCompte defaut = Chart("471000", "Attente");
    const CPComptaCompte banque = Chart("512000", "Banque");
};

TEST_F(CompteEcritures, ExpenseGivesChargeBankVatAndThirdPartyLines) {
    const int32_t n = int32_t(expense.header.dataID);
    CPComptaEcriture charge;
    ASSERT_TRUE(compte.ConvertToEcritureChargeProduit(expense, charge, Pascal("ACHATS"), defaut, false));
    EXPECT_EQ(charge.mouvement, 2 * n);
    EXPECT_EQ(charge.date, kDate);
    EXPECT_EQ(Text(charge.journal), "ACHA");
    EXPECT_EQ(Text(charge.libelle), "Fournitures");
    EXPECT_NEAR(charge.debit, 100.00, 1e-9);
    EXPECT_EQ(charge.credit, 0);
    EXPECT_NEAR(charge.montantEuro, -100.00, 1e-9);
    EXPECT_EQ(Text(charge.devise), "EUR");
    EXPECT_EQ(Text(charge.noPiece), "1234567");
    EXPECT_EQ(Text(charge.compte.numero), "607000");
    EXPECT_EQ(Text(charge.compte.intitule), "Achats");
    EXPECT_EQ(Text(charge.compteCentralisateur.numero), "607000");
    EXPECT_EQ(Text(charge.compteAuxiliaire.numero), "");

    CPComptaEcriture bank;
    ASSERT_TRUE(compte.ConvertToEcritureBanque(expense, bank, Pascal("BQ"), banque));
    EXPECT_EQ(bank.mouvement, 2 * n + 1);
    EXPECT_EQ(bank.date, kValueDate);
    EXPECT_NEAR(bank.credit, 119.60, 1e-9);
    EXPECT_EQ(bank.debit, 0);
    EXPECT_EQ(Text(bank.compteCentralisateur.numero), "512000");

    CPComptaEcriture vat;
    ASSERT_TRUE(compte.ConvertToEcritureTva(expense, vat, Pascal("AC"), defaut, false));
    EXPECT_NEAR(vat.debit, 19.60, 1e-9);
    EXPECT_EQ(Text(vat.compte.numero), "445660");
    EXPECT_EQ(Text(vat.compte.intitule), "Normal");

    // The supplier's line: credited in the books, debited seen from the bank.
    CPComptaEcriture books, bankSide;
    ASSERT_TRUE(compte.ConvertToEcritureTiers(expense, false, books, Pascal("AC"), defaut, false));
    ASSERT_TRUE(compte.ConvertToEcritureTiers(expense, true, bankSide, Pascal("AC"), defaut, false));
    EXPECT_NEAR(books.credit, 119.60, 1e-9);
    EXPECT_EQ(books.mouvement, 2 * n);
    EXPECT_EQ(books.date, kDate);
    EXPECT_NEAR(bankSide.debit, 119.60, 1e-9);
    EXPECT_EQ(bankSide.mouvement, 2 * n + 1);
    EXPECT_EQ(bankSide.date, kValueDate);
    EXPECT_EQ(Text(books.compteCentralisateur.numero), "471000");
    EXPECT_EQ(Text(books.compteAuxiliaire.numero), "401DUP");
    EXPECT_EQ(Text(books.compteAuxiliaire.intitule), "Dupont");
}

TEST_F(CompteEcritures, FictiveAndNullAmounts) {
    Operation op = expense;
    op.fictive = 1;
    CPComptaEcriture e;
    EXPECT_FALSE(compte.ConvertToEcritureBanque(op, e, Pascal("BQ"), banque));
    EXPECT_FALSE(compte.ConvertToEcritureTiers(op, false, e, Pascal("AC"), defaut, false));
    EXPECT_TRUE(compte.ConvertToEcritureChargeProduit(op, e, Pascal("AC"), defaut, false));
    SousOperation line(op);
    line.montant = -50;
    line.tiers = 5;
    EXPECT_TRUE(compte.ConvertToEcritureTiers(op, line, true, e, Pascal("OD"), defaut));

    op = expense;
    op.montant = op.montantTva = 0.00005;
    EXPECT_FALSE(compte.ConvertToEcritureBanque(op, e, Pascal("BQ"), banque));
    EXPECT_FALSE(compte.ConvertToEcritureChargeProduit(op, e, Pascal("AC"), defaut, false));
    EXPECT_FALSE(compte.ConvertToEcritureTva(op, e, Pascal("AC"), defaut, false));

    // Subtracting splits that carry the whole amount leaves nothing.
    op = expense;
    op.montantSousOp = op.montant;
    op.montantTvaSousOp = op.montantTva;
    EXPECT_FALSE(compte.ConvertToEcritureChargeProduit(op, e, Pascal("AC"), defaut, true));
    EXPECT_TRUE(compte.ConvertToEcritureChargeProduit(op, e, Pascal("AC"), defaut, false));
}

TEST_F(CompteEcritures, SplitLinesTakeTheirOwnReferences) {
    SousOperation line(expense);
    CPStrCopy(Pascal("Papier"), line.libelle);
    line.montant = -60;
    line.montantTva = -10;
    line.tiers = 5; // no accounting number
    line.categorie = 61;
    CPComptaEcriture e;
    ASSERT_TRUE(compte.ConvertToEcritureTiers(expense, line, false, e, Pascal("AC"), defaut));
    EXPECT_EQ(Text(e.libelle), "Fournitures/Papier");
    EXPECT_EQ(Text(e.compteAuxiliaire.numero), "");
    EXPECT_EQ(Text(e.compteAuxiliaire.intitule), "Martin");
    EXPECT_NEAR(e.credit, 60, 1e-9);

    // A split with no third party falls back on an allocation-7 rate, then on the operation's.
    line.tiers = 0;
    line.tva = 3;
    ASSERT_TRUE(compte.ConvertToEcritureTiers(expense, line, false, e, Pascal("AC"), defaut));
    EXPECT_EQ(Text(e.compteAuxiliaire.numero), "445200");
    line.tva = 1;
    ASSERT_TRUE(compte.ConvertToEcritureTiers(expense, line, false, e, Pascal("AC"), defaut));
    EXPECT_EQ(Text(e.compteAuxiliaire.numero), "401DUP");

    // A category without a number keeps the default account.
    ASSERT_TRUE(compte.ConvertToEcritureChargeProduit(expense, line, e, Pascal("AC"), defaut));
    EXPECT_EQ(Text(e.compte.numero), "471000");
    EXPECT_NEAR(e.debit, 50, 1e-9);
}

TEST_F(CompteEcritures, IntraEuAcquisitionVat) {
    Operation op = expense;
    op.tva = 3;
    CPComptaEcriture e;
    ASSERT_TRUE(compte.ConvertToEcritureTvaAcquiCEE(op, e, Pascal("AC"), false));
    EXPECT_NEAR(e.debit, 119.60 * 20 / 100, 1e-9);
    EXPECT_EQ(Text(e.compte.numero), "445200");
    op.tva = 2; // no accounting number
    EXPECT_FALSE(compte.ConvertToEcritureTvaAcquiCEE(op, e, Pascal("AC"), false));
    op.tva = 99; // missing
    EXPECT_FALSE(compte.ConvertToEcritureTvaAcquiCEE(op, e, Pascal("AC"), false));
}

TEST_F(CompteEcritures, ReceiptsAndExpensesLines) {
    const CPComptaCompte categorie = Chart("600000", "Charges");
    const CPComptaCompte tiers = Chart("401000", "Fournisseurs");
    CPComptaDepenseRecette ligne;
    ASSERT_TRUE(compte.ConvertToDepenseRecette(expense, ligne, Pascal("LIVRE"), categorie, tiers, banque, false));
    EXPECT_EQ(ligne.mouvement, int32_t(expense.header.dataID));
    EXPECT_EQ(Text(ligne.journal), "LIVR");
    EXPECT_NEAR(ligne.montant, -100.00, 1e-9);
    EXPECT_NEAR(ligne.montantTva, -19.60, 1e-9);
    EXPECT_NEAR(ligne.tauxTva, 19.6, 1e-9);
    EXPECT_EQ(Text(ligne.nomTva), "Normal");
    EXPECT_EQ(Text(ligne.compte.numero), "607000");
    EXPECT_EQ(Text(ligne.compteTiers.numero), "401DUP");
    EXPECT_EQ(Text(ligne.mode), "Chèque");
    EXPECT_EQ(ligne.pourcentagePro, 100);
    EXPECT_TRUE(ligne.pointe);

    SousOperation line(expense);
    line.categorie = 61;
    line.tiers = 0;
    line.tva = 0;
    line.montant = -59.80;
    line.montantTva = -9.80;
    ASSERT_TRUE(compte.ConvertToDepenseRecette(expense, line, ligne, Pascal("LIVRE"), categorie, tiers, banque));
    EXPECT_NEAR(ligne.montant, -59.80, 1e-9); // VAT included
    EXPECT_NEAR(ligne.montantTva, -9.80, 1e-9);
    EXPECT_EQ(Text(ligne.compte.numero), "600000");
    EXPECT_EQ(Text(ligne.compteTiers.numero), "401000");
    EXPECT_EQ(Text(ligne.nomTva), "");

    line.montant = line.montantTva = 0;
    EXPECT_FALSE(compte.ConvertToDepenseRecette(expense, line, ligne, Pascal("L"), categorie, tiers, banque));
}

TEST_F(CompteEcritures, VatOfAnAmount) {
    struct Case {
        double montant;
        short tva;
        bool net;
        double vat;
    } cases[] = {{119.60, 1, false, 19.60}, {100, 1, true, 19.60}, {-119.60, 1, false, -19.60},
                 {105.50, 2, false, 5.50},  {100, 0, false, 0},    {100, 42, true, 0}};
    for (const Case& c : cases)
        EXPECT_NEAR(compte.CalculateTVA(c.montant, c.tva, c.net), c.vat, 1e-9) << c.montant << " " << c.tva;
}

TEST_F(CompteEcritures, PerRateVatOfSplits) {
    CPArray_T<KMBTVAMultipleItem> items;
    KMBTVAMultipleItem marker;
    marker.tva = 77;
    items.AddItem(marker);

    EXPECT_FALSE(compte.GetTVAMultiples(AddSplitOperation(1, {1, 2}), items)); // own rate
    EXPECT_FALSE(compte.GetTVAMultiples(AddSplitOperation(0, {0, 0}), items)); // no split rate
    EXPECT_FALSE(compte.GetTVAMultiples(AddSplitOperation(0, {}), items));     // no split
    ASSERT_EQ(items.GetNumItems(), 1u);

    ASSERT_TRUE(compte.GetTVAMultiples(AddSplitOperation(0, {1, 0}), items));
    ASSERT_EQ(items.GetNumItems(), 2u);
    KMBTVAMultipleItem item;
    items.GetArrayItem(1, item);
    EXPECT_EQ(item.tva, 1);
    EXPECT_NEAR(item.base, 100, 1e-9);
    EXPECT_NEAR(item.taxe, 20, 1e-9);
    items.GetArrayItem(2, item);
    EXPECT_EQ(item.tva, 0);
}

TEST_F(CompteEcritures, DamagedLengthsAreCut) {
    Operation op = expense;
    op.noPiece[0] = 200; // damaged: longer than its field
    CPComptaEcriture e;
    ASSERT_TRUE(compte.ConvertToEcritureBanque(op, e, Pascal("BQ"), banque));
    EXPECT_EQ(e.noPiece[0], 12);
}

} // namespace
