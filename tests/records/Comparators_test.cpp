#include "records/SortComparators.h"

#include "core/CPDates.h"
#include "platform/MacRoman.h"
#include "tests/support/TestStrings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

// Test texts are written in UTF-8; records hold Mac Roman.
void PutText(unsigned char* field, size_t size, const char* utf8) {
    std::string macRoman;
    PlatformUTF8ToMacRoman(utf8, macRoman);
    CPRecordSetText(field, size, macRoman.c_str());
}

struct FakeSet {
    std::map<CPResID, std::string> names;
    bool ResourceExists(CPResID id) const { return names.count(id) != 0; }
    void GetResourceName(CPResID id, unsigned char* out) const { PutText(out, 256, names.at(id).c_str()); }
};

struct FakeCompte {
    std::string name;
    FakeSet categories, modes, tvas, targets, tiers, affaires, affectations, titres;
    FakeSet* GetCategories() { return &categories; }
    FakeSet* GetModes() { return &modes; }
    FakeSet* GetTVAs() { return &tvas; }
    FakeSet* GetTargets() { return &targets; }
    FakeSet* GetTiers() { return &tiers; }
    FakeSet* GetAffaires() { return &affaires; }
    FakeSet* GetAffectations() { return &affectations; }
    FakeSet* GetTitres() { return &titres; }
    void GetName(unsigned char* out) { PutText(out, 256, name.c_str()); }
};

struct FakeGroupe {
    FakeSet tiers, modes, comptes, affaires, devises;
    std::map<DeviseCode, int16_t> codes;
    FakeSet* GetTiers() { return &tiers; }
    FakeSet* GetModes() { return &modes; }
    FakeSet* GetComptes() { return &comptes; }
    FakeSet* GetAffaires() { return &affaires; }
    FakeSet* GetDevises() { return &devises; }
    int16_t DeviseCodeToId(DeviseCode code) { return codes.count(code) ? codes[code] : 0; }
};

template <size_t N> void SetText(unsigned char (&field)[N], const char* text) {
    PutText(field, N, text);
}

CPDate D(int day, int month, int year) {
    return CPGetDate(uint16_t(day), uint16_t(month), uint16_t(year));
}

int Sign(int32_t v) {
    return (v > 0) - (v < 0);
}

// Four operations A to D, each key giving them a different order.
struct Register {
    FakeCompte banque, caisse;
    std::vector<Operation> ops;
    std::vector<FakeCompte*> comptes;

    Register() {
        FakeCompte shared;
        shared.categories.names = {{1, "Alimentation"}, {2, "Loyer"}};
        shared.modes.names = {{1, "Virement"}, {2, "Chèque"}, {3, "Carte"}};
        shared.tvas.names = {{1, "20 %"}, {2, "5,5 %"}, {3, "10 %"}};
        shared.targets.names = {{1, "Livret"}, {2, "Compte joint"}};
        shared.tiers.names = {{1, "Dupont"}, {2, "Martin"}, {3, "Bernard"}};
        shared.affaires.names = {{1, "Projet Z"}, {2, "Projet A"}};
        shared.affectations.names = {{1, "Maison"}, {2, "Bureau"}, {3, "Auto"}};
        shared.titres.names = {{1, "Air Liquide"}, {2, "Total"}};
        banque = shared;
        banque.name = "Banque";
        caisse = shared;
        caisse.name = "Caisse";

        Operation a, b, c, d;
        a.date = D(15, 3, 2008), b.date = 0, c.date = D(1, 1, 2008), d.date = D(31, 12, 2025);
        a.datePointe = D(2, 2, 2009), b.datePointe = 0, c.datePointe = 0, d.datePointe = D(1, 6, 2007);
        SetText(a.noCheque, "100"), SetText(b.noCheque, "99"), SetText(d.noCheque, "1234567");
        SetText(a.libelle, "banque"), SetText(b.libelle, "Électricité");
        SetText(c.libelle, "achat"), SetText(d.libelle, "eau");
        a.categorie = 2, b.categorie = 0, c.categorie = 9 /* gone */, d.categorie = 1;
        a.mode = 1, b.mode = 2, c.mode = 0, d.mode = 3;
        a.mois = 11, b.mois = 1, c.mois = 1, d.mois = 1;
        a.montant = 12, b.montant = -10, c.montant = 3, d.montant = -5;
        a.montantTva = 2, b.montantTva = -1, c.montantTva = 3, d.montantTva = -3;
        a.status = kOpEngage, b.status = kOpPointe, c.status = kOpPrevu, d.status = kOpPointe;
        SetText(a.releve, "12"), SetText(b.releve, "3"), SetText(d.releve, "10000");
        a.tva = 1, b.tva = 2, c.tva = 0, d.tva = 3;
        a.virementId = 0, b.virementId = 1, c.virementId = 2, d.virementId = 0;
        a.header.creation = D(1, 1, 2024), b.header.creation = D(1, 1, 2020), c.header.creation = 0;
        d.header.creation = D(1, 1, 2022);
        a.header.modification = D(1, 1, 2020), b.header.modification = D(1, 1, 2024);
        c.header.modification = D(1, 1, 2022), d.header.modification = 0;
        a.isATitre = 1, a.quantity = 5, b.isATitre = 1, b.quantity = -2;
        c.isATitre = 0, c.quantity = 100, d.isATitre = 1, d.quantity = 1;
        a.note = 3, b.note = 0, c.note = 1, d.note = 0;
        a.pj = 0, b.pj = 5, c.pj = 0, d.pj = 2;
        a.tiers = 1, b.tiers = 2, c.tiers = 3, d.tiers = 0;
        a.affaire = 0, b.affaire = 1, c.affaire = 2, d.affaire = 1;
        a.affectation = 1, b.affectation = 0, c.affectation = 2, d.affectation = 3;
        a.titre = 0, b.titre = 2, c.titre = 1, d.titre = 0;
        SetText(a.noPiece, "P-10"), SetText(b.noPiece, "P-2"), SetText(d.noPiece, "A-1");
        ops = {a, b, c, d};
        comptes = {&caisse, &banque, &caisse, &banque};
    }

    std::string SortedBy(Classement key) {
        std::vector<int> order = {0, 1, 2, 3};
        std::stable_sort(order.begin(), order.end(), [&](int x, int y) {
            return OperationSort::sCompare(comptes[x], ops[x], comptes[y], ops[y], key) < 0;
        });
        std::string s;
        for (int i : order)
            s += char('A' + i);
        return s;
    }
};

TEST(OperationSortTest, EachKeyOrdersTheRegister) {
    struct Case {
        Classement key;
        const char* order;
    };
    const Case cases[] = {
        {kClassementDate, "BCAD"},       // date 0 before 2025 despite a 32-bit gap
        {kClassementDatePointe, "BDCA"}, // no reconciliation date: the operation's date
        {kClassementNoCheque, "CBAD"},   // 99 before 100
        {kClassementLibelle, "CADB"},    // case and accents ignored first
        {kClassementCategorie, "BCDA"},  // none and a gone category first
        {kClassementMode, "CDBA"},
        {kClassementMois, "BACD"},    // March 2008 month 11 is 2007
        {kClassementMontant, "DBCA"}, // expenses by magnitude, then income
        {kClassementStatus, "BDAC"},  // reconciled first, planned last
        {kClassementReleve, "CBAD"},
        {kClassementTauxTVA, "CDAB"},
        {kClassementMontantTva, "BDAC"},
        {kClassementMontantHT, "DBCA"},
        {kClassementVirement, "ADCB"},
        {kClassementMontantOperation, "DBCA"},
        {kClassementCreation, "CBDA"},
        {kClassementModification, "DACB"},
        {kClassementQuantite, "BCDA"}, // not a security: 0
        {kClassementNote, "BDAC"},
        {kClassementPieceJointe, "ACBD"},
        {kClassementTiers, "DCAB"},
        {kClassementAffaire, "ACBD"},
        {kClassementAffectation, "BDCA"},
        {kClassementCompte, "BDAC"}, // each side's own account name
        {kClassementTitre, "ADCB"},
        {kClassementNoPiece, "CDAB"},
        {kClassementPourcentageTVA, "CBAD"}, // zero net amount: 0 %
        {27, "ABCD"},                        // unknown key
    };
    Register r;
    for (const Case& c : cases)
        EXPECT_EQ(r.SortedBy(c.key), c.order) << "key " << int(c.key);
}

TEST(OperationSortTest, DatesFarApartCompareWithoutOverflow) {
    Operation old, recent;
    old.date = 0;
    recent.date = D(31, 12, 2025); // more than 2^31 seconds after 1904
    ASSERT_GT(CPDate(recent.date), 0x80000000u);
    FakeCompte compte;
    EXPECT_LT(OperationSort::sCompare(&compte, old, &compte, recent, kClassementDate), 0);
    EXPECT_GT(OperationSort::sCompare(&compte, recent, &compte, old, kClassementDate), 0);
    EXPECT_EQ(OperationSort::sCompare(&compte, recent, &compte, recent, kClassementDate), 0);
}

TEST(OperationSortTest, NamesComeFromEachSidesAccount) {
    FakeCompte one, two;
    one.categories.names = {{1, "Zoo"}};
    two.categories.names = {{1, "Achats"}, {2, "Zoo"}};
    Operation a, b;
    a.categorie = 1, b.categorie = 1;
    EXPECT_GT(OperationSort::sCompare(&one, a, &two, b, kClassementCategorie), 0);
    b.categorie = 2; // equal names, different ids: same place
    EXPECT_EQ(OperationSort::sCompare(&one, a, &two, b, kClassementCategorie), 0);
    a.categorie = 0, b.categorie = 7; // none and gone
    EXPECT_EQ(OperationSort::sCompare(&one, a, &two, b, kClassementCategorie), 0);
}

TEST(OperationSortTest, AmountOrder) {
    std::vector<double> amounts = {12, 0, -10, 3, -5};
    std::sort(amounts.begin(), amounts.end(),
              [](double x, double y) { return VUVSortCompareAmounts(x, y) < 0; });
    EXPECT_EQ(amounts, (std::vector<double>{-5, -10, 0, 3, 12}));
    EXPECT_EQ(VUVSortCompareAmounts(-7.5, -7.5), 0);
}

TEST(OperationSortTest, PaddedNumbers) {
    Str255 out;
    EXPECT_EQ(Text(OperationSort::sGetFilledNoCheque((const unsigned char*)"\x02"
                                                                           "99",
                                                     out)),
              "     99");
    EXPECT_EQ(Text(OperationSort::sGetFilledReleve((const unsigned char*)"\x01"
                                                                         "7",
                                                   out)),
              "    7");
    EXPECT_EQ(Text(OperationSort::sGetFilledReleve((const unsigned char*)"\x00", out)), "     ");
    // Longer texts stay as they are, so an 8-character number compares unpadded.
    EXPECT_EQ(Text(OperationSort::sGetFilledNoCheque((const unsigned char*)"\x08"
                                                                           "12345678",
                                                     out)),
              "12345678");
    Operation op;
    SetText(op.releve, "123");
    EXPECT_EQ(Text(OperationSort::GetFilledReleve(op, out)), "  123");
    // A damaged length byte reads no further than the field.
    op.noCheque[0] = 200;
    std::memset(op.noCheque + 1, '9', sizeof(NoCheque) - 1);
    EXPECT_EQ(Text(OperationSort::GetFilledNoCheque(op, out)), "9999999");
}

TEST(OperationSortTest, LocalizedTextOrder) {
    auto cmp = [](const char* x, const char* y) {
        Str255 a, b;
        PutText(a, 256, x);
        PutText(b, 256, y);
        return int(VUVSortCompareText(a, b));
    };
    EXPECT_EQ(cmp("eau", "Électricité"), -1); // accents ignored on the first pass
    EXPECT_EQ(cmp("ete", "été"), -1);         // then unaccented first
    EXPECT_EQ(cmp("abc", "ABC"), 1);          // then case: upper case first
    EXPECT_EQ(cmp("Ab", "Abc"), -1);
    EXPECT_EQ(cmp("Zoé", "Zoé"), 0);
}

TEST(SousOperationSortTest, SplitKeysUseTheSplitsFieldOthersTheParents) {
    FakeCompte compte;
    compte.categories.names = {{1, "Alimentation"}, {2, "Loyer"}};
    Operation opA, opB;
    opA.montant = 100, opB.montant = 50;
    opA.categorie = 2, opB.categorie = 1;
    opA.date = D(1, 3, 2008);
    SousOperation split(opA);
    split.montant = 10;
    split.categorie = 1;
    split.mois = 11; // from its operation's March 2008 date: November 2007
    opB.date = D(1, 1, 2008), opB.mois = 1;

    struct Case {
        Classement key;
        int splitVsOp;
    };
    const Case cases[] = {
        {kClassementMontant, -1},         // the split's 10 against 50
        {kClassementMontantOperation, 1}, // the parents' 100 against 50
        {kClassementCategorie, 0},        // the split's category against the operation's
        {kClassementMois, -1},            // split month with its parent's date
        {kClassementMode, 0},             // parents
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.key));
        EXPECT_EQ(Sign(SousOperationSort::sCompare(&compte, opA, split, &compte, opB, c.key)), c.splitVsOp);
        // The operation-against-split form is the same with the sign turned.
        EXPECT_EQ(Sign(SousOperationSort::sCompare(&compte, opB, &compte, opA, split, c.key)), -c.splitVsOp);
    }

    SousOperation other(opB);
    other.montant = -3;
    other.categorie = 2;
    EXPECT_GT(SousOperationSort::sCompare(&compte, opA, split, &compte, opB, other, kClassementMontant), 0);
    EXPECT_LT(SousOperationSort::sCompare(&compte, opA, split, &compte, opB, other, kClassementCategorie), 0);
    EXPECT_GT(
        SousOperationSort::sCompare(&compte, opA, split, &compte, opB, other, kClassementMontantOperation),
        0);
}

// Four documents W to Z: an invoice, two quotes and a delivery note.
struct InvoiceList {
    FakeGroupe groupe;
    std::vector<FactureHeader> headers;

    InvoiceList() {
        groupe.tiers.names = {{1, "Durand"}, {2, "Blanc"}};
        groupe.modes.names = {{1, "Virement"}, {2, "Chèque"}, {3, "Espèces"}};
        groupe.comptes.names = {{1, "Banque"}, {2, "Caisse"}};
        groupe.affaires.names = {{1, "Rénovation"}, {2, "Audit"}};
        groupe.devises.names = {{1, "Euro"}, {2, "Dollar US"}};
        groupe.codes = {{0x20525545u, 1}, {0x20445355u, 2}};

        FactureHeader w, x, y, z;
        w.etat = 3, x.etat = 1, x.etatDevis = 2, y.etat = 2, z.etat = 1, z.etatDevis = 1;
        w.date = D(10, 5, 2024), x.date_devis = D(1, 1, 2024), y.date_bl = D(1, 3, 2024);
        z.date = D(1, 1, 1990); // not its state's date
        SetText(w.numero, "F-003"), SetText(x.no_devis, "D-010"), SetText(y.no_bl, "B-001");
        SetText(z.no_devis, "D-002");
        SetText(w.libelle, "Conseil"), SetText(x.libelle, "audit"), SetText(y.libelle, "Bâtiment");
        SetText(z.libelle, "Zinc");
        w.client = 2, x.client = 0, y.client = 1, z.client = 0;
        SetText(w.reference, "R2"), SetText(y.reference, "R10"), SetText(z.reference, "R1");
        w.header.creation = D(1, 1, 2024), x.header.creation = 0, y.header.creation = D(1, 1, 2023);
        z.header.creation = D(1, 1, 2022);
        w.header.modification = 100, x.header.modification = 400, y.header.modification = 300;
        z.header.modification = 200;
        w.echeance = D(10, 6, 2024), y.echeance = D(1, 4, 2024);
        w.solde = 100, x.solde = -20, y.solde = 0, z.solde = -5;
        w.soldee = 1, y.soldee = 1;
        w.relances = 2, y.relances = 1, z.relances = 3;
        w.relance1 = D(1, 6, 2024), w.relance2 = D(1, 8, 2024), y.relance1 = D(1, 7, 2024);
        z.relance1 = D(1, 9, 2024), z.relance3 = D(1, 5, 2024);
        w.mode = 1, x.mode = 2, y.mode = 0, z.mode = 3;
        w.compte = 1, x.compte = 0, y.compte = 2, z.compte = 1;
        w.mois = 3, x.mois = 12, y.mois = 1, z.mois = -1; // -1 reads as 65535
        w.affaire = 0, x.affaire = 1, y.affaire = 2, z.affaire = 0;
        x.note = 1, z.note = 2;
        w.pj = 1;
        w.devise = 0x20525545u, y.devise = 0x20445355u, z.devise = 0x20585858u; // EUR, USD, unknown
        w.total_ht = 100, x.total_ht = 50, y.total_ht = -10, z.total_ht = 0;
        w.total_tva = 20, x.total_tva = 10, y.total_tva = -2, z.total_tva = 0;
        w.total_ttc = 120, x.total_ttc = 60, y.total_ttc = -12, z.total_ttc = -20;
        headers = {w, x, y, z};
    }

    std::string SortedBy(ClassementFactures key) {
        std::vector<int> order = {0, 1, 2, 3};
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            return FactureHeaderSort::sCompare(&groupe, headers[a], &groupe, headers[b], key) < 0;
        });
        std::string s;
        for (int i : order)
            s += char('W' + i);
        return s;
    }
};

TEST(FactureHeaderSortTest, EachKeyOrdersTheList) {
    struct Case {
        ClassementFactures key;
        const char* order;
    };
    const Case cases[] = {
        {0, "WXYZ"}, // no order
        {kClassementFactureDateEtat, "ZXYW"},
        {kClassementFactureNumeroEtat, "YZXW"},
        {kClassementFactureLibelle, "XYWZ"},
        {kClassementFactureClient, "XZWY"}, // no client first
        {kClassementFactureReference, "XZYW"},
        {kClassementFactureEtat, "ZXYW"}, // quotes by quote state, then by state
        {kClassementFactureDateDevis, "WYZX"},
        {kClassementFactureNoDevis, "WYZX"},
        {kClassementFactureDateBL, "WXZY"},
        {kClassementFactureNoBL, "WXZY"},
        {kClassementFactureDate, "XYZW"},
        {kClassementFactureNumero, "XYZW"},
        {kClassementFactureCreation, "XZYW"}, // date 0 first
        {kClassementFactureModification, "WZYX"},
        {kClassementFactureEcheance, "XZYW"},
        {kClassementFactureSolde, "ZXYW"},
        {kClassementFactureSoldee, "XZWY"}, // not settled first
        {kClassementFactureRelances, "XYWZ"},
        {kClassementFactureDerniereRelance, "XZYW"}, // the third reminder wins even when earlier
        {kClassementFactureMode, "YXZW"},
        {kClassementFactureCompte, "XWZY"},
        {kClassementFactureMois, "YWXZ"}, // unsigned
        {kClassementFactureAffaire, "WZYX"},
        {kClassementFactureNote, "WYXZ"},
        {kClassementFacturePieceJointe, "XYZW"},
        {kClassementFactureDevise, "XZYW"}, // no currency first, then by name
        {kClassementFactureTotalHT, "YZXW"},
        {kClassementFactureTotalTVA, "YZXW"},
        {kClassementFactureTotalTTC, "YZXW"},
        {30, "WXYZ"},
    };
    InvoiceList list;
    for (const Case& c : cases)
        EXPECT_EQ(list.SortedBy(c.key), c.order) << "key " << c.key;
}

TEST(FactureHeaderSortTest, NoReminderOnEitherSideIsEqual) {
    FakeGroupe groupe;
    FactureHeader a, b;
    EXPECT_EQ(FactureHeaderSort::sCompare(&groupe, a, &groupe, b, kClassementFactureDerniereRelance), 0);
}

TEST(VUVGroupEqualityTest, RegisterGroups) {
    struct Value {
        unsigned char bytes[8];
    };
    struct Case {
        Classement keyA, keyB;
        Value a, b;
        bool equal;
    };
    const Case cases[] = {
        {kClassementDate, kClassementDate, {{8, 1}}, {{8, 2}}, true},  // only the date group counts
        {kClassementDate, kClassementDatePointe, {{8}}, {{8}}, false}, // different keys
        {kClassementStatus, kClassementStatus, {{2}}, {{1}}, false},
        {kClassementNoCheque, kClassementNoCheque, {{2, '9', '9'}}, {{2, '9', '9'}}, true},
        {kClassementReleve, kClassementReleve, {{1, 'a'}}, {{1, 'A'}}, false},        // case counts
        {kClassementNoCheque, kClassementNoCheque, {{200, '1'}}, {{201, '1'}}, true}, // read within the value
        {kClassementCategorie, kClassementCategorie, {{0, 4}}, {{0, 4, 9}}, true},
        {kClassementCategorie, kClassementCategorie, {{0, 4}}, {{0, 5}}, false}, // equal names do not matter
        {kClassementMois, kClassementMois, {{0, 11, 0x07, 0xD7}}, {{0, 11, 0x07, 0xD8}}, false},
        {kClassementMontantOperation,
         kClassementMontantOperation,
         {{'E', 'U', 'R', ' '}},
         {{'E', 'U', 'R', ' '}},
         true},
        {kClassementLibelle, kClassementLibelle, {{}}, {{}}, false}, // no group value
        {kClassementNoPiece, kClassementNoPiece, {{}}, {{}}, false}, // 25 and above
    };
    for (const Case& c : cases)
        EXPECT_EQ(VUVGroupEquality::sEqualCompteGroups(c.keyA, c.a.bytes, c.keyB, c.b.bytes), c.equal)
            << int(c.keyA) << " " << int(c.keyB);
}

TEST(VUVGroupEqualityTest, InvoiceGroupsAndRows) {
    struct Case {
        ClassementFactures key;
        unsigned char a[4], b[4];
        bool equal;
    };
    const Case cases[] = {
        {kClassementFactureDate, {8, 1}, {8, 2}, true},
        {kClassementFactureClient, {0, 3}, {0, 3}, true},
        {30, {0, 3}, {0, 4}, false},
        {kClassementFactureEtat, {1, 2}, {1, 1}, false},
        {kClassementFactureDevise, {'E', 'U', 'R', ' '}, {'E', 'U', 'R', 0}, false},
        {kClassementFactureLibelle, {}, {}, false},
        {31, {}, {}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VUVGroupEquality::sEqualFacturesGroups(c.key, c.a, c.key, c.b), c.equal) << c.key;
    EXPECT_FALSE(VUVGroupEquality::sEqualFacturesGroups(kClassementFactureDate, cases[0].a,
                                                        kClassementFactureDateDevis, cases[0].a));

    EXPECT_TRUE(VUVGroupEquality::sEqualListRows(1, 5, 0, 1, 5, 1));
    EXPECT_FALSE(VUVGroupEquality::sEqualListRows(1, 5, 0, 2, 5, 0));
    EXPECT_TRUE(VUVGroupEquality::sEqualListRows(3, 1, 7, 3, 2, 7)); // kind 3: the second number
    EXPECT_FALSE(VUVGroupEquality::sEqualListRows(5, 1, 1, 5, 1, 1));
    EXPECT_TRUE(VUVGroupEquality::sEqualFacturesRows(2, 9, 2, 9));
    EXPECT_FALSE(VUVGroupEquality::sEqualFacturesRows(3, 9, 3, 9));
}

TEST(VUVGroupEqualityTest, RecordsBuiltFromOperations) {
    Operation a, b;
    a.categorie = 4, b.categorie = 4;
    a.mode = 1, b.mode = 2;
    SetText(a.noCheque, "99"), SetText(b.noCheque, "99");
    VUVCompteListGroupPref byCategorieA(kClassementCategorie, a, true),
        byCategorieB(kClassementCategorie, b, false);
    EXPECT_TRUE(VUVGroupEquality::sEqualItems(&byCategorieA, &byCategorieB));
    VUVCompteListGroupPref byModeA(kClassementMode, a, true), byModeB(kClassementMode, b, true);
    EXPECT_FALSE(VUVGroupEquality::sEqualItems(&byModeA, &byModeB));
    VUVCompteListGroupPref byChequeA(kClassementNoCheque, a, true), byChequeB(kClassementNoCheque, b, true);
    EXPECT_TRUE(VUVGroupEquality::sEqualItems(&byChequeA, &byChequeB));
    EXPECT_FALSE(VUVGroupEquality::sEqualItems(&byCategorieA, &byModeA));

    FactureHeader x, y;
    x.etat = 1, x.etatDevis = 2, y.etat = 1, y.etatDevis = 2;
    VUVFacturesGroupPref stateX(kClassementFactureEtat, x, true), stateY(kClassementFactureEtat, y, true);
    EXPECT_TRUE(VUVGroupEquality::sEqualItems(&stateX, &stateY));
    y.etatDevis = 3;
    VUVFacturesGroupPref stateY2(kClassementFactureEtat, y, true);
    EXPECT_FALSE(VUVGroupEquality::sEqualItems(&stateX, &stateY2));

    ListDataItem splitA, splitB;
    splitA.type = splitB.type = kListDataReste;
    splitA.data.sousOp.sousOp = 1, splitB.data.sousOp.sousOp = 2;
    splitA.data.sousOp.op = splitB.data.sousOp.op = 40;
    EXPECT_TRUE(VUVGroupEquality::sEqualItems(&splitA, &splitB));
    FacturesDataItem rowA, rowB;
    rowA.type = rowB.type = 1;
    rowA.data = rowB.data = 12;
    EXPECT_TRUE(VUVGroupEquality::sEqualItems(&rowA, &rowB));
}

} // namespace
