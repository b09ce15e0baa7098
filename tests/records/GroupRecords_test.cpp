// Defaults and particular fields of the group's records and of invoices.
#include "records/Facture.h"
#include "records/UserCompte.h"

#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

class GroupRecords : public ::testing::Test {
protected:
    void SetUp() override {
        PlatformDateTime d{2023, 11, 5, 9, 0, 0, 0};
        now = PlatformDateToSeconds(d);
        PlatformSetTestClock(now);
    }
    void TearDown() override { PlatformSetTestClock(std::nullopt); }
    uint32_t now = 0;
};

TEST_F(GroupRecords, NewAccountEntryTakesPartInEverything) {
    const UserCompte c;
    for (Boolean flag :
         {c.save, c.solde, c.bilan, c.filters, c.budget, c.tresor, c.titres, c.pro, c.echeancier})
        EXPECT_EQ(flag, 1);
    EXPECT_EQ(+c.type, 1);
    EXPECT_EQ(+c.hasPassword, 0);
    EXPECT_EQ(+c.crypt, 1);
    EXPECT_EQ(+c.password[0], 0);
    EXPECT_TRUE(c.reports.IsNull() && c.sums.IsNull() && c.plusValues.IsNull());
}

TEST_F(GroupRecords, NewCurrencyArticleAndAsset) {
    const Devise d;
    EXPECT_EQ(+d.taux, 1.0);
    EXPECT_EQ(+d.base, 1.0);

    const Article a;
    EXPECT_EQ(+a.decimalesQte, -1);
    EXPECT_EQ(+a.catalogue, 1);

    const Immobilisation i;
    EXPECT_EQ(+i.dateAchat, now);
    EXPECT_EQ(+i.duree, 60);
    EXPECT_EQ(+i.pourcentagePro, 100.0);
    EXPECT_EQ(+i.sortie, 0);

    const DeclarationTVA v;
    EXPECT_EQ(+v.annee, 2023);
    EXPECT_EQ(+v.periode, 11);

    EXPECT_EQ(+UserTiers().type, 1);
    EXPECT_EQ(+VUVExternLink().type, 1);
    EXPECT_EQ(+VUVExternLink().crypt, 1);
    EXPECT_EQ(+VUVUserEcheancierHeader().version, 1);
    const BudgetItem b(4, 2024);
    EXPECT_EQ(+b.month, 4);
    EXPECT_EQ(+b.year, 2024);
    EXPECT_EQ(+PosteExtraItem(5, 2025).year, 2025);
}

TEST_F(GroupRecords, ArticleQuantityDecimalsKeepTheirBytes) {
    Article a;
    a.pu = 12.5;
    a.decimalesQte = 2;
    Article stored = a;
    stored.Encode(CPMacPowerPCEncoding());
    unsigned char bytes[2];
    std::memcpy(bytes, reinterpret_cast<const unsigned char*>(&stored) + offsetof(Article, decimalesQte), 2);
    EXPECT_EQ(+bytes[0], 2); // as an Intel machine lays it out
    EXPECT_EQ(+bytes[1], 0);
    EXPECT_NE(+stored.pu, 12.5);
    stored.Decode(CPMacPowerPCEncoding());
    EXPECT_EQ(+stored.pu, 12.5);
    EXPECT_EQ(+stored.decimalesQte, 2);
}

TEST_F(GroupRecords, AddressesAndExtraTextsAreEmptyOnlyWithNoText) {
    VUVUserAddress address;
    EXPECT_TRUE(address.IsEmpty());
    CPRecordSetText(address.email, sizeof address.email, "a@b.fr");
    EXPECT_FALSE(address.IsEmpty());
    address = VUVUserAddress();
    CPRecordSetText(address.codeAPE, sizeof address.codeAPE, "6201Z");
    EXPECT_FALSE(address.IsEmpty());

    FactureAddress billing;
    EXPECT_TRUE(billing.IsEmpty());
    CPRecordSetText(billing.pays, sizeof billing.pays, "France");
    EXPECT_FALSE(billing.IsEmpty());

    FactureExtra extra;
    EXPECT_TRUE(extra.IsEmpty());
    CPRecordSetText(extra.commentaire4, sizeof extra.commentaire4, "Merci");
    EXPECT_FALSE(extra.IsEmpty());
}

TEST_F(GroupRecords, NewInvoiceHeaderAndLine) {
    for (const FactureHeader& h : {FactureHeader(), FactureHeader(nullptr)}) {
        EXPECT_EQ(+h.header.type, kFactureHeaderDataType);
        EXPECT_EQ(+h.header.creation, now);
        EXPECT_EQ(+h.header.dataID, 0u);
        EXPECT_EQ(+h.etat, 3);
        EXPECT_EQ(+h.etatDevis, 1);
        EXPECT_EQ(+h.modalite, 1);
        EXPECT_EQ(+h.mois, 1);
        EXPECT_EQ(+h.client, 0);
        EXPECT_EQ(h.total_ht + h.total_tva + h.total_ttc + h.solde, 0.0);
        for (CPDate d : {h.date, h.date_devis, h.date_bl, h.echeance, h.relance1, h.relance2, h.relance3})
            EXPECT_EQ(d, 0u);
    }

    LigneFacture line;
    EXPECT_EQ(+line.header.type, kLigneFactureDataType);
    EXPECT_EQ(+line.quantity, 0.0);
    EXPECT_EQ(+line.pu, 0.0);
    EXPECT_EQ(+line.remise, 0.0);
    EXPECT_EQ(+line.ecoParticipation, 0.0);
    line.ecoParticipation = 0.5;
    line.Encode(CPMacPowerPCEncoding());
    line.Decode(CPMacPowerPCEncoding());
    EXPECT_EQ(+line.ecoParticipation, 0.5);
}

TEST_F(GroupRecords, CopiedInvoiceOwnsItsLines) {
    Facture source;
    EXPECT_EQ(source.lignes.GetNumItems(), 0u);
    EXPECT_TRUE(source.facturation.IsEmpty() && source.livraison.IsEmpty() && source.extra.IsEmpty());
    LigneFacture line;
    line.quantity = 2;
    source.lignes.AddItem(line);
    CPRecordSetText(source.facturation.nom, sizeof source.facturation.nom, "Martin");

    Facture copy;
    copy = source;
    ASSERT_EQ(copy.lignes.GetNumItems(), 1u);
    EXPECT_FALSE(copy.facturation.IsEmpty());
    line.quantity = 7;
    copy.lignes.SetArrayItem(1, line);

    LigneFacture kept;
    source.lignes.GetArrayItem(1, kept);
    EXPECT_EQ(+kept.quantity, 2.0);
}

} // namespace
