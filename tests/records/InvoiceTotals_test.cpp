#include "core/CPString.h"
#include "records/Categorie.h"
#include "records/FactureTotals.h"
#include "records/TVA.h"
#include "records/UserCompte.h"
#include "tests/support/TestStrings.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

template <size_t N> void Set(unsigned char (&field)[N], const char* text) {
    CPRecordSetText(field, N, text);
}

// The group's articles and VAT rates, by id.
struct Tables : VUVFactureArticles, VUVFactureTauxTVA {
    std::map<CPResID, Article> articles;
    std::map<CPResID, TauxTVA> tvas;

    bool GetArticle(CPResID id, Article& out) const override {
        auto it = articles.find(id);
        if (it == articles.end()) return false;
        out = it->second;
        return true;
    }
    bool GetTauxTVA(CPResID id, TauxTVA& out) const override {
        auto it = tvas.find(id);
        if (it == tvas.end()) return false;
        out = it->second;
        return true;
    }
    void AddTaux(CPResID id, double rate, int16_t menuItem = 1) {
        TauxTVA t;
        t.taux = rate;
        SetAffectation(t, menuItem);
        tvas[id] = t;
    }
    void AddArticle(CPResID id, double prixAchat) {
        Article a;
        a.prixAchat = prixAchat;
        articles[id] = a;
    }
};

LigneFacture Ligne(const char* reference, CPResID article, double quantity, double pu, CPResID tva = 0,
                   double remise = 0, double eco = 0) {
    LigneFacture l;
    Set(l.reference, reference);
    l.article = article;
    l.quantity = quantity;
    l.pu = pu;
    l.tauxTVA = tva;
    l.remise = remise;
    l.ecoParticipation = eco;
    return l;
}

std::vector<FactureTVATotal> Rows(const CPArray_T<FactureTVATotal>& breakdown) {
    std::vector<FactureTVATotal> rows(breakdown.GetNumItems());
    for (uint32_t i = 1; i <= breakdown.GetNumItems(); ++i)
        breakdown.GetArrayItem(i, rows[i - 1]);
    return rows;
}

} // namespace

TEST(InvoiceTotals, LineTotalDiscountsThePriceButNeverTheEcoParticipation) {
    struct Case {
        double pu, eco, remise, quantity;
        int16_t decimals;
        double expected;
    };
    const Case cases[] = {
        {100, 10, 10, 2, 2, 182},                            // (10 + 90 x 0.9) x 2
        {100, 0, 0, 3, 2, 300},     {3.333, 0, 0, 3, 2, 10}, // 9.999 rounds to 10.00
        {3.333, 0, 0, 3, 3, 9.999}, {12.5, 0, 0, 1, 0, 13},  // half away from zero
        {12.5, 0, 0, -1, 0, -13},   {20, 20, 50, 4, 2, 80},  // a price made only of eco-participation
        {19.99, 0.5, 100, 2, 2, 1},                          // a full discount leaves the eco-participation
    };
    for (const Case& c : cases) {
        const LigneFacture l = Ligne("A", 1, c.quantity, c.pu, 0, c.remise, c.eco);
        EXPECT_DOUBLE_EQ(GetTotalHT(l, c.decimals), c.expected) << c.pu << " x " << c.quantity;
    }
}

TEST(InvoiceTotals, SpecialLinesAreToldByTheirReference) {
    struct Case {
        const char* reference;
        bool special;
        int16_t kind;
    };
    const Case cases[] = {
        {"", true, kLigneTexte},           {"=ZERO", true, kLigneZero},
        {"=z\x8Ero", true, kLigneZero}, // "=zéro": case and accents do not matter
        {"=SSTOT", true, kLigneSousTotal}, {"=sStot", true, kLigneSousTotal},
        {"=TOTAL", true, kLigneTotal},     {"=total", true, kLigneTotal},
        {"=TOTALE", true, kLigneArticle}, // "=" but no keyword
        {"=", true, kLigneArticle},        {"ART-01", false, kLigneArticle},
        {"A=TOTAL", false, kLigneArticle}, {" =TOTAL", false, kLigneArticle},
    };
    for (const Case& c : cases) {
        LigneFacture l;
        Set(l.reference, c.reference);
        EXPECT_EQ(IsSpecialItem(l), c.special) << c.reference;
        EXPECT_EQ(GetSpecialItem(l), c.kind) << c.reference;
    }
}

TEST(InvoiceTotals, VATIsComputedOncePerRateOnTheRateSummedNet) {
    Tables t;
    t.AddTaux(1, 19.6);
    t.AddTaux(2, 5.5, 2);
    t.AddTaux(3, 19.6, 14); // EU acquisition: no VAT of its own
    t.AddTaux(4, 7.0, 13);  // EU delivery
    t.AddArticle(10, 4.0);
    t.AddArticle(11, 1.25);

    Facture f;
    f.lignes.AddItem(Ligne("A1", 10, 1, 10.01, 1));         // 10.01 at 19.6
    f.lignes.AddItem(Ligne("", 0, 0, 0, 0));                // a text line
    f.lignes.AddItem(Ligne("A2", 11, 2, 100, 2, 10, 10));   // 182 at 5.5, eco 20
    f.lignes.AddItem(Ligne("A3", 11, 1, 10.02, 1));         // 10.02 at 19.6
    f.lignes.AddItem(Ligne("A4", 10, 3, 50, 3));            // 150 at 0 (kind 5)
    f.lignes.AddItem(Ligne("LIBRE", 0, 1, 7.5, 4, 0, 0.5)); // free line, 7.5 at 0 (kind 2)
    f.lignes.AddItem(Ligne("A9", 99, 2, 1, 77, 0, 0.25));   // article and rate gone: 2 at 0

    // Stale rows and outputs are replaced.
    CPArray_T<FactureTVATotal> breakdown;
    breakdown.AddItem(FactureTVATotal{33, 1, 1});
    double ht = 1, tva = 1, ttc = 1, eco = 1, achat = 1;
    const double result = CalculateTotal(f, t, t, breakdown, ht, tva, ttc, eco, achat, 2);

    const auto rows = Rows(breakdown);
    ASSERT_EQ(rows.size(), 3u);
    // In the order the rates first appear; one 19.6 row of 20.03 taxed 3.93 (3.92588).
    EXPECT_EQ(double(rows[0].taux), 19.6);
    EXPECT_DOUBLE_EQ(double(rows[0].totalHT), 20.03);
    EXPECT_DOUBLE_EQ(double(rows[0].totalTVA), 3.93);
    EXPECT_EQ(double(rows[1].taux), 0.0);
    EXPECT_DOUBLE_EQ(double(rows[1].totalHT), 159.5);
    EXPECT_EQ(double(rows[1].totalTVA), 0.0);
    EXPECT_EQ(double(rows[2].taux), 5.5);
    EXPECT_DOUBLE_EQ(double(rows[2].totalHT), 182);
    EXPECT_DOUBLE_EQ(double(rows[2].totalTVA), 10.01);

    EXPECT_DOUBLE_EQ(ht, 361.53);
    EXPECT_DOUBLE_EQ(tva, 13.94);
    EXPECT_DOUBLE_EQ(ttc, 375.47);
    EXPECT_EQ(result, ttc);
    // Only lines whose article still exists: 2 x 10 eco; purchases 4 + 2.5 + 1.25 + 12.
    EXPECT_DOUBLE_EQ(eco, 20);
    EXPECT_DOUBLE_EQ(achat, 19.75);
}

TEST(InvoiceTotals, AnEmptyDocumentHasNoRowsAndZeroTotals) {
    Tables t;
    Facture f;
    CPArray_T<FactureTVATotal> breakdown;
    double ht = 9, tva = 9, ttc = 9, eco = 9, achat = 9;
    EXPECT_EQ(CalculateTotal(f, t, t, breakdown, ht, tva, ttc, eco, achat, 2), 0.0);
    EXPECT_EQ(breakdown.GetNumItems(), 0u);
    EXPECT_EQ(ht + tva + ttc + eco + achat, 0.0);
}

TEST(InvoiceTotals, SpecialLinesPrintSubTotalsAndRunningTotals) {
    Facture f;
    f.lignes.AddItem(Ligne("A1", 1, 1, 100));   // 1
    f.lignes.AddItem(Ligne("A2", 2, 2, 25));    // 2
    f.lignes.AddItem(Ligne("=SSTOT", 0, 0, 0)); // 3: 150
    f.lignes.AddItem(Ligne("A3", 3, 1, 30));    // 4
    f.lignes.AddItem(Ligne("=sstot", 0, 0, 0)); // 5: 30
    f.lignes.AddItem(Ligne("=TOTAL", 0, 0, 0)); // 6: 180
    f.lignes.AddItem(Ligne("A4", 4, 1, 40));    // 7
    f.lignes.AddItem(Ligne("=ZERO", 0, 0, 0));  // 8: restarts the sub-total
    f.lignes.AddItem(Ligne("A5", 5, 1, 5.5));   // 9
    f.lignes.AddItem(Ligne("", 0, 0, 0));       // 10: a text line
    f.lignes.AddItem(Ligne("LIBRE", 0, 1, 99)); // 11: free line, counts nowhere
    f.lignes.AddItem(Ligne("=SSTOT", 0, 0, 0)); // 12: 5.5 only
    f.lignes.AddItem(Ligne("=Total", 0, 0, 0)); // 13: 225.5
    f.lignes.AddItem(Ligne("=AUTRE", 0, 0, 0)); // 14: no keyword

    const double expected[] = {0, 0, 0, 150, 0, 30, 180, 0, 0, 0, 0, 0, 5.5, 225.5, 0, 0};
    for (uint32_t n = 0; n <= 15; ++n)
        EXPECT_DOUBLE_EQ(GetSpecialItemTotal(f, n, 2), expected[n]) << "line " << n;
}

TEST(InvoiceTotals, ArticleLinesAreRoundedWithTheGivenDecimals) {
    Facture f;
    f.lignes.AddItem(Ligne("A1", 1, 1, 0.4));
    f.lignes.AddItem(Ligne("A2", 1, 1, 0.4));
    f.lignes.AddItem(Ligne("=TOTAL", 0, 0, 0));
    EXPECT_DOUBLE_EQ(GetSpecialItemTotal(f, 3, 2), 0.8);
    EXPECT_DOUBLE_EQ(GetSpecialItemTotal(f, 3, 0), 0.0);
}

TEST(InvoiceTotals, NumberAndDateFollowTheDocumentState) {
    FactureHeader h;
    Set(h.numero, "F-000000000123"); // longer than the field: kept to 12
    Set(h.no_devis, "D-7");
    Set(h.no_bl, "BL-9");
    h.date = 1000;
    h.date_devis = 2000;
    h.date_bl = 3000;

    struct Case {
        uint8_t etat;
        const char* numero;
        CPDate date;
    };
    const Case cases[] = {
        {0, "", 1000},
        {1, "D-7", 2000},
        {2, "BL-9", 3000},
        {3, "F-0000000001", 1000},
        {4, "F-0000000001", 1000},
    };
    for (const Case& c : cases) {
        h.etat = c.etat;
        Str255 out;
        out[0] = 5; // whatever was there goes
        EXPECT_EQ(Text(GetNumero(h, out)), c.numero) << int(c.etat);
        EXPECT_EQ(GetDate(h), c.date) << int(c.etat);

        Facture f;
        f.header = h;
        EXPECT_EQ(Text(GetNumero(f, out)), c.numero);
        EXPECT_EQ(GetDate(f), c.date);
    }
}

TEST(InvoiceTotals, AddressLinesSkipEmptyParts) {
    struct Case {
        const char *societe, *prenom, *nom, *adresse1, *adresse2, *cp, *ville, *pays;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"", "", "Martin", "", "", "", "Lyon", "", {"Martin", "Lyon"}},
        {"ACME",
         "Jean",
         "Martin",
         "1 rue Haute",
         "BP 2",
         "69001",
         "Lyon",
         "France",
         {"ACME", "Jean Martin", "1 rue Haute", "BP 2", "69001 Lyon", "France"}},
        {"", "Jean", "", "", "", "69001", "", "", {"Jean", "69001"}},
        {"", "", "", "", "B\x89t. B", "", "", "Suisse", {"B\x89t. B", "Suisse"}},
        {"", "", "", "", "", "", "", "", {}},
    };
    for (const Case& c : cases) {
        FactureAddress a;
        Set(a.societe, c.societe);
        Set(a.prenom, c.prenom);
        Set(a.nom, c.nom);
        Set(a.adresse1, c.adresse1);
        Set(a.adresse2, c.adresse2);
        Set(a.cp, c.cp);
        Set(a.ville, c.ville);
        Set(a.pays, c.pays);
        for (int16_t n = 0; n <= 7; ++n) {
            Str255 out;
            out[0] = 3;
            EXPECT_TRUE(GetAddressLine(a, n, out));
            const std::string expected = n >= 1 && size_t(n) <= c.lines.size() ? c.lines[size_t(n - 1)] : "";
            EXPECT_EQ(Text(out), expected) << c.nom << " line " << n;
        }
    }
}

TEST(InvoiceTotals, AddressesAreEqualOnlyWhenEveryTextIsExactlyTheSame) {
    FactureAddress a;
    Set(a.societe, "ACME");
    Set(a.nom, "Martin");
    Set(a.ville, "Lyon");
    FactureAddress b = a;
    b.pays[5] = 'x'; // past the text: not part of it
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a != b);

    Set(b.ville, "LYON");
    EXPECT_FALSE(a == b);
    EXPECT_TRUE(a != b);

    b = a;
    Set(b.nom, "M\x89rtin"); // "Mârtin": accents count
    EXPECT_TRUE(a != b);
}

TEST(InvoiceTotals, ExtraTextsAreThereWhenAnyOfThemIsGiven) {
    Facture f;
    EXPECT_FALSE(HasExtra(f));
    Set(f.extra.commentaire4, "Merci");
    EXPECT_TRUE(HasExtra(f));
    f.extra = FactureExtra();
    Set(f.extra.nii, "FR12345678901");
    EXPECT_TRUE(HasExtra(f));
}
