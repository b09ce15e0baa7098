#include "core/CPDates.h"
#include "core/CPString.h"
#include "platform/International.h"
#include "records/Categorie.h"
#include "records/FactureVariables.h"
#include "records/TVA.h"
#include "records/UserCompte.h"
#include "records/Mode.h"
#include "tests/support/MemoryUserPreferences.h"
#include "tests/support/TestStrings.h"

#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <string>

namespace {

template <size_t N> void Set(unsigned char (&field)[N], const char* text) {
    CPRecordSetText(field, N, text);
}

// The open group as the variables see it.
struct Group : VUVFactureGroup {
    int16_t decimals = 2;
    bool thousands = true;
    VUVUserAddress address;
    std::map<CPResID, Article> articles;
    std::map<CPResID, TauxTVA> tvas;
    std::map<CPResID, std::pair<std::string, UserTiers>> tiers;
    std::map<CPResID, std::string> modes, affaires, affectations;

    int16_t GetDecimals() const override { return decimals; }
    bool GetThousands() const override { return thousands; }
    void GetUserAddress(VUVUserAddress* out) const override { *out = address; }
    bool GetArticle(CPResID id, Article& out) const override { return Find(articles, id, out); }
    bool GetTauxTVA(CPResID id, TauxTVA& out) const override { return Find(tvas, id, out); }
    bool GetTiers(CPResID id, UserTiers& out, unsigned char* name) const override {
        auto it = tiers.find(id);
        if (it == tiers.end()) return false;
        CPRecordSetText(name, 256, it->second.first.c_str());
        out = it->second.second;
        return true;
    }
    bool GetModeName(CPResID id, unsigned char* name) const override { return Name(modes, id, name); }
    bool GetAffaireName(CPResID id, unsigned char* name) const override { return Name(affaires, id, name); }
    bool GetAffectationName(CPResID id, unsigned char* name) const override {
        return Name(affectations, id, name);
    }

    template <class T> static bool Find(const std::map<CPResID, T>& map, CPResID id, T& out) {
        auto it = map.find(id);
        if (it == map.end()) return false;
        out = it->second;
        return true;
    }
    static bool Name(const std::map<CPResID, std::string>& map, CPResID id, unsigned char* name) {
        auto it = map.find(id);
        if (it == map.end()) return false;
        CPRecordSetText(name, 256, it->second.c_str());
        return true;
    }
};

LigneFacture Ligne(const char* reference, const char* libelle, CPResID article, double quantity, double pu,
                   CPResID tva = 0, double remise = 0, double eco = 0) {
    LigneFacture l;
    Set(l.reference, reference);
    Set(l.libelle, libelle);
    l.article = article;
    l.quantity = quantity;
    l.pu = pu;
    l.tauxTVA = tva;
    l.remise = remise;
    l.ecoParticipation = eco;
    return l;
}

class InvoiceVariables : public ::testing::Test {
protected:
    void SetUp() override {
        PlatformResetIntl(); // French: decimal comma, no-break space between thousands

        TauxTVA normal;
        normal.taux = 19.6;
        TauxTVA reduit;
        reduit.taux = 5.5;
        SetAffectation(reduit, 2);
        TauxTVA exonere;
        exonere.taux = 0;
        group.tvas = {{1, normal}, {2, reduit}, {3, exonere}};
        Article chaise;
        chaise.prixAchat = 40;
        group.articles = {{1, chaise}, {2, Article()}, {3, Article()}};

        UserTiers client;
        Set(client.code, "C001");
        Set(client.conditions, "Paiement sous 30 jours");
        Set(client.siren, "123456789");
        Set(client.etablissement, "00012");
        Set(client.telephone, "04 72 00 00 01");
        Set(client.fax, "04 72 00 00 02");
        Set(client.email, "compta@acme.fr");
        Set(client.web, "www.acme.fr");
        Set(client.banqueName, "Banque du Rh\x99ne");
        Set(client.banqueBIC, "BNPAFRPP");
        Set(client.banquePrefixIBAN, "FR76");
        Set(client.banqueEtablissement, "30004");
        Set(client.banqueGuichet, "00001");
        Set(client.banqueNoCompte, "12345678901");
        Set(client.banqueCleRIB, "85");
        group.tiers[5] = {"ACME Lyon", client};
        group.modes = {{2, "Virement"}};
        group.affaires = {{4, "Chantier Nord"}};
        group.affectations = {{6, "Atelier"}};

        Set(group.address.company, "Kambrio SARL");
        Set(group.address.firstName, "Anne");
        Set(group.address.lastName, "Petit");
        Set(group.address.address1, "3 place Neuve");
        Set(group.address.cp, "75002");
        Set(group.address.town, "Paris");
        Set(group.address.phone, "01 40 00 00 00");
        Set(group.address.fax, "01 40 00 00 09");
        Set(group.address.email, "contact@kambrio.fr");
        Set(group.address.siren, "987654321");
        Set(group.address.etablissement, "00034");
        Set(group.address.codeAPE, "6201Z");

        FactureHeader& h = facture.header;
        Set(h.numero, "F2026-001");
        h.date = CPGetDate(5, 2, 2026);
        Set(h.no_devis, "D-12");
        h.date_devis = CPGetDate(20, 1, 2026);
        Set(h.no_bl, "BL-3");
        h.date_bl = CPGetDate(1, 2, 2026);
        Set(h.reference, "CMD 77");
        h.client = 5;
        h.hasLivraison = 1;
        h.etat = 3;
        h.modalite = 3;
        h.echeance = CPGetDate(7, 3, 2026);
        h.solde = 100;
        h.mode = 2;
        h.affaire = 4;
        h.mois = 2;
        h.affectation = 6;

        Set(facture.facturation.societe, "ACME");
        Set(facture.facturation.prenom, "Jean");
        Set(facture.facturation.nom, "Martin");
        Set(facture.facturation.adresse1, "1 rue Haute");
        Set(facture.facturation.cp, "69001");
        Set(facture.facturation.ville, "Lyon");
        Set(facture.livraison.societe, "D\x8Ep\x99t ACME"); // Dépôt
        Set(facture.livraison.nom, "Durand");
        Set(facture.livraison.adresse1, "ZI Nord");
        Set(facture.livraison.cp, "38000");
        Set(facture.livraison.ville, "Grenoble");

        facture.lignes.AddItem(Ligne("ART-1", "Chaise", 1, 2, 100, 1, 10, 10)); // 182 at 19.6
        facture.lignes.AddItem(Ligne("ART-2", "Table", 2, 1.5, 1000, 2));       // 1500 at 5.5
        facture.lignes.AddItem(Ligne("=SSTOT", "Sous-total", 0, 0, 0));         // prints 1682
        facture.lignes.AddItem(Ligne("", "Livraison offerte", 0, 0, 0));
        facture.lignes.AddItem(Ligne("PORT", "Port", 0, 1, 20, 1)); // free line, 20 at 19.6
        facture.lignes.AddItem(Ligne("=TOTAL", "Total", 0, 0, 0));  // prints 1682
        facture.lignes.AddItem(Ligne("=ZERO", "", 0, 0, 0));
        facture.lignes.AddItem(Ligne("ART-3", "Notice", 3, 1, 0.5, 3)); // 0.50 at 0 %

        Set(facture.extra.nii, "FR40123456789");
        Set(facture.extra.commentaire1, "Merci de votre confiance");
        Set(facture.extra.commentaire4, "Garantie deux ans");
    }

    // The text of a variable; fails the test when the name is not recognised.
    std::string Eval(const char* name, uint32_t format = 0) {
        Str255 pname;
        CPRecordSetText(pname, sizeof pname, name);
        Str255 out;
        out[0] = 7; // whatever was there goes
        EXPECT_TRUE(EvaluateVariable(facture, group, pname, out, format)) << name;
        return Text(out);
    }

    Group group;
    Facture facture;
};

} // namespace

TEST_F(InvoiceVariables, EveryVariableOnOneSmallInvoice) {
    // Breakdown: 19.6 % 202.00 (VAT 39.59), 5.5 % 1500.00 (VAT 82.50), 0 % 0.50.
    const char* const kSp = "\xCA"; // the thousands separator
    const std::map<std::string, std::string> expected = {
        {"NUMERO", "F2026-001"},
        {"DATE", "05/02/26"},
        {"NUMERO_DEVIS", "D-12"},
        {"DATE_DEVIS", "20/01/26"},
        {"NUMERO_BL", "BL-3"},
        {"DATE_BL", "01/02/26"},
        {"REFERENCE", "CMD 77"},
        {"SOCIETE", "ACME"},
        {"PRENOM", "Jean"},
        {"NOM", "Martin"},
        {"PRENOM_NOM", "Jean Martin"},
        {"ADRESSE_1", "ACME"},
        {"ADRESSE_2", "Jean Martin"},
        {"ADRESSE_3", "1 rue Haute"},
        {"ADRESSE_4", "69001 Lyon"},
        {"ADRESSE_5", ""},
        {"LIV_SOCIETE", "D\x8Ep\x99t ACME"},
        {"LIV_PRENOM", ""},
        {"LIV_NOM", "Durand"},
        {"LIV_PRENOM_NOM", "Durand"},
        {"LIV_ADRESSE_2", "Durand"},
        {"LIV_ADRESSE_4", "38000 Grenoble"},
        {"LIGNE_REF_1", "ART-1"},
        {"LIGNE_REF_3", ""},
        {"LIGNE_REF_5", "PORT"},
        {"LIGNE_LIBELLE_2", "Table"},
        {"LIGNE_LIBELLE_3", "Sous-total"},
        {"LIGNE_QTE_1", "2"},
        {"LIGNE_QTE_2", "1,5"},
        {"LIGNE_QTE_3", ""},
        {"LIGNE_QTE_5", ""}, // a free line is no article line
        {"LIGNE_PU_1", "100,0000"},
        {"LIGNE_PU_2", std::string("1") + kSp + "000,0000"},
        {"LIGNE_PU2_1", "100,00"},
        {"LIGNE_PU2_8", "0,50"},
        {"LIGNE_ECO_1", "10,00"},
        {"LIGNE_ECO_2", "0,00"},
        {"LIGNE_REMISE_1", "10%"},
        {"LIGNE_REMISE_2", "0%"},
        {"LIGNE_TVA_1", "19,6%"},
        {"LIGNE_TVA_2", "5,5%"},
        {"LIGNE_TVA_8", ""}, // a rate of 0
        {"LIGNE_TVA_NO_1", "1"},
        {"LIGNE_TVA_NO_2", "2"},
        {"LIGNE_TVA_NO_8", "3"},
        {"LIGNE_TVA_NO_5", ""},
        {"LIGNE_TOTAL_1", "182,00"},
        {"LIGNE_TOTAL_2", std::string("1") + kSp + "500,00"},
        {"LIGNE_TOTAL_3", std::string("1") + kSp + "682,00"},
        {"LIGNE_TOTAL_4", ""},
        {"LIGNE_TOTAL_5", ""},
        {"LIGNE_TOTAL_6", std::string("1") + kSp + "682,00"},
        {"LIGNE_TOTAL_7", ""},
        {"TVA_NO_1", "1"},
        {"TVA_NO_3", "3"},
        {"TVA_NO_4", ""},
        {"TVA_TAUX_1", "19,6%"},
        {"TVA_TAUX_2", "5,5%"},
        {"TVA_TAUX_3", "0,0%"},
        {"TVA_HT_1", "202,00"},
        {"TVA_HT_2", std::string("1") + kSp + "500,00"},
        {"TVA_HT_3", "0,50"},
        {"TVA_MONTANT_1", "39,59"},
        {"TVA_MONTANT_2", "82,50"},
        {"TVA_MONTANT_3", "0,00"},
        {"TOTAL_HT", std::string("1") + kSp + "702,50"},
        {"TOTAL_TVA", "122,09"},
        {"TOTAL_TTC", std::string("1") + kSp + "824,59"},
        {"TOTAL_ECO", "20,00"},
        {"DEJA_REGLE", std::string("1") + kSp + "724,59"},
        {"RESTE_DU", "100,00"},
        {"ECHEANCE", "07/03/26"},
        {"MODALITE", "Paiement \x88 30 jours (07/03/26)."},
        {"MODE", "Virement"},
        {"MOIS", "F\x8Evrier"},
        {"AFFAIRE", "Chantier Nord"},
        {"AFFECTATION", "Atelier"},
        {"COMMENTAIRE_1", "Merci de votre confiance"},
        {"COMMENTAIRE_2", ""},
        {"COMMENTAIRE_4", "Garantie deux ans"},
        {"COMMENTAIRE_5", ""},
        {"NII", "FR40123456789"},
        {"CLIENT", "ACME Lyon"},
        {"CLIENT_CODE", "C001"},
        {"CLIENT_CONDITIONS", "Paiement sous 30 jours"},
        {"CLIENT_SIREN", "123456789"},
        {"CLIENT_SIRET", "123456789 00012"},
        {"CLIENT_TEL", "04 72 00 00 01"},
        {"CLIENT_FAX", "04 72 00 00 02"},
        {"CLIENT_EMAIL", "compta@acme.fr"},
        {"CLIENT_WEB", "www.acme.fr"},
        {"CLIENT_BANQUE", "Banque du Rh\x99ne"},
        {"CLIENT_BIC", "BNPAFRPP"},
        {"CLIENT_RIB", "30004 00001 12345678901 85"},
        {"CLIENT_BANQUE_CODE", "30004"},
        {"CLIENT_GUICHET", "00001"},
        {"CLIENT_COMPTE", "12345678901"},
        {"CLIENT_CLE_RIB", "85"},
        {"CLIENT_IBAN", "FR76 3000 4000 0112 3456 7890 185"},
        {"EMETTEUR", "Kambrio SARL"},
        {"EMETTEUR_NOM", "Anne Petit"},
        {"EMETTEUR_ADRESSE", "3 place Neuve 75002 Paris"},
        {"EMETTEUR_TEL", "01 40 00 00 00"},
        {"EMETTEUR_FAX", "01 40 00 00 09"},
        {"EMETTEUR_EMAIL", "contact@kambrio.fr"},
        {"EMETTEUR_SIREN", "987654321"},
        {"EMETTEUR_ETABLISSEMENT", "00034"},
        {"EMETTEUR_APE", "6201Z"},
    };
    for (const auto& [name, text] : expected)
        EXPECT_EQ(Eval(name.c_str()), text) << name;

    // Every one of the 71 names of the list is covered above.
    for (int16_t index = 1; index <= 71; ++index) {
        const CPString entry{kFactureVariablesListID, index};
        ASSERT_GT(entry.GetLength(), 0) << index;
        const std::string prefix = Text(entry);
        bool covered = false;
        for (const auto& item : expected)
            covered = covered || item.first == prefix ||
                      (prefix.back() == '_' && item.first.rfind(prefix, 0) == 0 &&
                       isdigit(item.first[prefix.size()]));
        EXPECT_TRUE(covered) << prefix;
    }
}

TEST_F(InvoiceVariables, NamesCompareWithoutCaseOrAccents) {
    EXPECT_EQ(Eval("numero"), "F2026-001");
    EXPECT_EQ(Eval("Num\x83ro"), "F2026-001"); // NumÉro
    EXPECT_EQ(Eval("ligne_total_2"), "1\xCA"
                                     "500,00");
    EXPECT_EQ(Eval("tva_no_02"), "2");
}

TEST_F(InvoiceVariables, UnknownNamesAreRefusedWithAnEmptyText) {
    for (const char* name : {"NUMEROS", "", "TOTAL", "CLIENT_", "LIGNE", "XYZ"}) {
        Str255 pname;
        CPRecordSetText(pname, sizeof pname, name);
        Str255 out;
        out[0] = 4;
        EXPECT_FALSE(EvaluateVariable(facture, group, pname, out, 0)) << name;
        EXPECT_EQ(out[0], 0) << name;
    }
}

TEST_F(InvoiceVariables, LineAndRowNumbersOutOfRangeGiveEmptyTexts) {
    for (const char* name : {"LIGNE_LIBELLE_0", "LIGNE_LIBELLE_9", "LIGNE_LIBELLE_-1", "LIGNE_LIBELLE_",
                             "LIGNE_LIBELLE_X", "LIGNE_LIBELLE_4294967297", "TVA_NO_0", "TVA_HT_4",
                             "ADRESSE_0", "ADRESSE_65537", "LIV_ADRESSE_99", "COMMENTAIRE_0"})
        EXPECT_EQ(Eval(name), "") << name;
}

TEST_F(InvoiceVariables, FormatThreeDropsTheThousandsSeparator) {
    EXPECT_EQ(Eval("TOTAL_TTC", kFactureFormatSansMilliers), "1824,59");
    EXPECT_EQ(Eval("LIGNE_PU_2", kFactureFormatSansMilliers), "1000,0000");
    EXPECT_EQ(Eval("TOTAL_TTC", 2), "1\xCA"
                                    "824,59");

    group.thousands = false;
    EXPECT_EQ(Eval("TOTAL_TTC"), "1824,59");
    group.decimals = 0;
    EXPECT_EQ(Eval("TOTAL_HT"), "1703"); // lines rounded to units: 182 + 1500 + 20 + 1
}

TEST_F(InvoiceVariables, AnAmountOfTwelveThirtyFourFifty) {
    facture.lignes.Clear();
    facture.lignes.AddItem(Ligne("A", "", 1, 1, 1234.5, 3));
    EXPECT_EQ(Eval("TOTAL_HT", kFactureFormatSansMilliers), "1234,50");
    EXPECT_EQ(Eval("TOTAL_HT", 0), "1\xCA"
                                   "234,50");
}

TEST_F(InvoiceVariables, ADeletedClientLeavesItsVariablesEmpty) {
    group.tiers.clear();
    for (const char* name :
         {"CLIENT", "CLIENT_CODE", "CLIENT_CONDITIONS", "CLIENT_SIREN", "CLIENT_SIRET", "CLIENT_TEL",
          "CLIENT_FAX", "CLIENT_EMAIL", "CLIENT_WEB", "CLIENT_BANQUE", "CLIENT_BIC", "CLIENT_RIB",
          "CLIENT_BANQUE_CODE", "CLIENT_GUICHET", "CLIENT_COMPTE", "CLIENT_CLE_RIB", "CLIENT_IBAN"})
        EXPECT_EQ(Eval(name), "") << name;
    // The names on the document itself stay.
    EXPECT_EQ(Eval("SOCIETE"), "ACME");
}

TEST_F(InvoiceVariables, PaymentTermsShowTheDueDateOnInvoicesOnly) {
    struct Case {
        uint8_t etat;
        uint8_t modalite;
        std::string text;
    };
    const Case cases[] = {
        {2, 1, "Paiement en date du."},
        {3, 1, "Paiement en date du (07/03/26)."},
        {3, 2,
         "Paiement \x88 r\x8E"
         "ception de facture."},
        {3, 11, "Paiement \x88 90 jours le 10 (07/03/26)."},
        {3, 12, "Solde \x88 la livraison."},
        {3, 14,
         "Facture sold\x8E"
         "e."},
        {3, 15,
         "Paiement \x88 l'\x8E"
         "ch\x8E"
         "ance convenue (07/03/26)."},
        {1, 15,
         "Paiement \x88 l'\x8E"
         "ch\x8E"
         "ance convenue."},
        {3, 0, "."},
        {3, 99, "."},
    };
    for (const Case& c : cases) {
        facture.header.etat = c.etat;
        facture.header.modalite = c.modalite;
        EXPECT_EQ(Eval("MODALITE"), c.text) << int(c.etat) << "/" << int(c.modalite);
    }
}

TEST_F(InvoiceVariables, WithoutADeliveryAddressTheBillingOneIsUsed) {
    facture.header.hasLivraison = 0;
    EXPECT_EQ(Eval("LIV_SOCIETE"), "ACME");
    EXPECT_EQ(Eval("LIV_PRENOM_NOM"), "Jean Martin");
    EXPECT_EQ(Eval("LIV_ADRESSE_4"), "69001 Lyon");
}

TEST_F(InvoiceVariables, IssuerNameStandsInForAMissingCompany) {
    group.address.company[0] = 0;
    EXPECT_EQ(Eval("EMETTEUR"), "Anne Petit");
    group.address.firstName[0] = 0;
    EXPECT_EQ(Eval("EMETTEUR"), "Petit");
    Set(group.address.address2, "B\x89t. C");
    group.address.cp[0] = 0;
    EXPECT_EQ(Eval("EMETTEUR_ADRESSE"), "3 place Neuve B\x89t. C Paris");
}

TEST_F(InvoiceVariables, MissingTablesEntriesGiveEmptyTexts) {
    facture.header.mode = 9;
    facture.header.affaire = 0;
    facture.header.affectation = 1;
    facture.header.mois = 13;
    EXPECT_EQ(Eval("MODE"), "");
    EXPECT_EQ(Eval("AFFAIRE"), "");
    EXPECT_EQ(Eval("AFFECTATION"), "");
    EXPECT_EQ(Eval("MOIS"), "");
    // A line whose rate is gone shows no rate and no breakdown row.
    group.tvas.erase(2);
    EXPECT_EQ(Eval("LIGNE_TVA_2"), "");
    EXPECT_EQ(Eval("LIGNE_TVA_NO_2"), "");
    EXPECT_EQ(Eval("TVA_TAUX_2"), "0,0%"); // its amount moved to the 0 % row
}

// The same invoice over the group document itself, its tables filled as the stand-in's.
TEST_F(InvoiceVariables, TheGroupDocumentAnswersAsTheStandIn) {
    MemoryUserPreferences real;
    real.GetProUserPrefs().decimales = group.decimals;
    real.GetProUserPrefs().milliers = group.thousands;
    real.SetUserAddress(group.address);
    auto add = [](CPResourceSet* set, CPResID id, const std::string& name, const void* data, uint32_t size) {
        set->AddResource(id, Pascal(name), data, size, nullptr);
    };
    for (const auto& [id, article] : group.articles)
        add(real.GetArticles(), id, "Article " + std::to_string(id), &article, sizeof article);
    for (const auto& [id, taux] : group.tvas) add(real.GetTVAs(), id, "TVA " + std::to_string(id), &taux, sizeof taux);
    for (const auto& [id, tiers] : group.tiers) add(real.GetTiers(), id, tiers.first, &tiers.second, sizeof tiers.second);
    const Mode mode;
    for (const auto& [id, name] : group.modes) add(real.GetModes(), id, name, &mode, sizeof mode);
    const UserAffaire affaire;
    for (const auto& [id, name] : group.affaires) add(real.GetAffaires(), id, name, &affaire, sizeof affaire);
    const Affectation affectation;
    for (const auto& [id, name] : group.affectations)
        add(real.GetAffectations(), id, name, &affectation, sizeof affectation);

    int compared = 0;
    for (int16_t index = 1; index <= 71; ++index) {
        std::string name = Text(CPString{kFactureVariablesListID, index});
        if (!name.empty() && name.back() == '_') name += "1";
        for (uint32_t format : {0u, kFactureFormatSansMilliers}) {
            Str255 pname, fromDouble, fromGroup;
            CPRecordSetText(pname, sizeof pname, name.c_str());
            const bool a = EvaluateVariable(facture, group, pname, fromDouble, format);
            const bool b = EvaluateVariable(facture, real, pname, fromGroup, format);
            EXPECT_EQ(a, b) << name;
            EXPECT_EQ(Text(fromDouble), Text(fromGroup)) << name;
            ++compared;
        }
    }
    EXPECT_EQ(compared, 142);
}
