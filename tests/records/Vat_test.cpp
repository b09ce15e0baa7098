#include "records/Categorie.h"
#include "records/TVA.h"
#include "records/UserCompte.h"

#include <gtest/gtest.h>

namespace {

struct Fields {
    uint8_t affectation;
    uint8_t typeOfTaux;
    uint8_t typeOfTVA;
    bool immobilisation;
};

TauxTVA MakeTaux(Fields f, double rate = 19.6) {
    TauxTVA t;
    t.taux = rate;
    t.affectation = f.affectation;
    t.typeOfTaux = f.typeOfTaux;
    t.typeOfTVA = f.typeOfTVA;
    t.immobilisation = f.immobilisation;
    return t;
}

} // namespace

TEST(TauxTVA, EveryMenuItemWritesItsFieldsAndReadsBack) {
    // The rate editors' menu: item -> (kind, rate type, VAT type, fixed assets).
    const Fields expected[20] = {
        {1, 1, 1, false}, {1, 2, 1, false}, {1, 1, 2, false}, {1, 2, 2, false}, {1, 3, 1, false},
        {1, 4, 1, false}, {1, 3, 2, false}, {1, 4, 2, false}, {4, 1, 1, false}, {4, 1, 1, true},
        {4, 1, 2, false}, {4, 1, 2, true},  {2, 0, 1, false}, {5, 1, 1, false}, {5, 1, 1, true},
        {5, 2, 1, false}, {5, 2, 1, true},  {3, 0, 0, false}, {6, 0, 0, false}, {7, 0, 0, false},
    };
    for (int16_t item = 1; item <= 20; ++item) {
        // Start from the opposite fixed-asset flag so a missed write shows.
        TauxTVA t = MakeTaux({0, 9, 9, !expected[item - 1].immobilisation});
        SetAffectation(t, item);
        const Fields& e = expected[item - 1];
        EXPECT_EQ(t.affectation, e.affectation) << "item " << item;
        EXPECT_EQ(t.typeOfTaux, e.typeOfTaux) << "item " << item;
        EXPECT_EQ(t.typeOfTVA, e.typeOfTVA) << "item " << item;
        EXPECT_EQ(t.immobilisation != 0, e.immobilisation) << "item " << item;
        EXPECT_EQ(GetAffectation(t), item);
        EXPECT_EQ(double(t.taux), 19.6) << "the rate itself is never touched";
    }
}

TEST(TauxTVA, ItemsOutsideTheMenuChangeNothing) {
    for (int16_t item : {int16_t(0), int16_t(21), int16_t(-1)}) {
        TauxTVA t = MakeTaux({4, 1, 2, true});
        SetAffectation(t, item);
        EXPECT_EQ(t.affectation, 4);
        EXPECT_EQ(t.typeOfTaux, 1);
        EXPECT_EQ(t.typeOfTVA, 2);
        EXPECT_TRUE(t.immobilisation);
    }
}

TEST(TauxTVA, ReadingBackLooksOnlyAtWhatTellsTheItemsApart) {
    struct Case {
        Fields fields;
        int16_t item;
    };
    const Case cases[] = {
        {{1, 1, 3, false}, 1}, // kind 1 with an unknown VAT type
        {{1, 2, 2, true}, 4},  // kind 1 ignores the fixed-asset flag
        {{1, 0, 1, false}, 1}, // kind 1 without a rate type
        {{4, 3, 2, true}, 12}, // kind 4 ignores the rate type
        {{4, 1, 0, false}, 1}, // kind 4 with no VAT type
        {{5, 2, 0, true}, 17}, // kind 5 ignores the VAT type
        {{5, 3, 1, false}, 1}, // kind 5 with an overseas rate type
        {{2, 4, 2, true}, 13}, // kind 2 has one item
        {{3, 1, 1, true}, 18}, {{6, 1, 1, false}, 19}, {{7, 2, 2, false}, 20},
        {{0, 1, 1, false}, 1}, {{8, 1, 1, false}, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetAffectation(MakeTaux(c.fields)), c.item)
            << int(c.fields.affectation) << "/" << int(c.fields.typeOfTaux) << "/" << int(c.fields.typeOfTVA);
}

TEST(TauxTVA, OnlyTaxedAndDeductibleKindsCarryVAT) {
    // Kinds 0 to 8; 0 and anything unknown count as carrying VAT.
    const bool hasTVA[] = {true, true, false, false, true, false, false, false, true};
    for (uint8_t kind = 0; kind <= 8; ++kind) {
        const TauxTVA t = MakeTaux({kind, 1, 1, false}, 5.5);
        EXPECT_EQ(HasTVA(t), hasTVA[kind]) << int(kind);
        EXPECT_EQ(GetTaux(t), hasTVA[kind] ? 5.5 : 0.0) << int(kind);
    }

    // An EU acquisition keeps its rate type and VAT type, yet carries no VAT itself.
    TauxTVA acquisition;
    SetAffectation(acquisition, 16);
    EXPECT_EQ(acquisition.typeOfTaux, 2);
    EXPECT_FALSE(HasTVA(acquisition));
    EXPECT_EQ(GetTaux(acquisition), 0.0);
    EXPECT_EQ(double(acquisition.taux), 19.6);
}

TEST(DeclarationTVA, ClosingLinesFollowTheSignOfTheVATDue) {
    struct Case {
        const char* what;
        double tvaN, tvaR, tvaN_dom, tvaR_dom, tvaDed, tvaDedImmo, tvaCredit, remboursement;
        double due, credit, aReverser;
    };
    const Case cases[] = {
        {"credit less the refund asked", 1000, 0, 0, 0, 1500, 0, 0, 200, -500, 300, 0},
        {"VAT to pay", 1000, 200, 50, 25, 300, 100, 75, 999, 800, 0, 800},
        {"nothing either way", 500, 0, 0, 0, 200, 0, 300, 40, 0, 0, 0},
        {"credit carried from the previous return", 100, 0, 0, 0, 0, 0, 250, 0, -150, 150, 0},
        {"overseas columns only", 0, 0, 85, 21, 6, 0, 0, 0, 100, 0, 100},
    };
    for (const Case& c : cases) {
        DeclarationTVA d;
        d.tvaN = c.tvaN;
        d.tvaR = c.tvaR;
        d.tvaN_dom = c.tvaN_dom;
        d.tvaR_dom = c.tvaR_dom;
        d.tvaDed = c.tvaDed;
        d.tvaDedImmo = c.tvaDedImmo;
        d.tvaCredit = c.tvaCredit;
        d.tvaDemandeRemboursement = c.remboursement;
        d.tvaCreditAReporter = d.tvaAReverser = 12345; // stale results are overwritten
        EXPECT_EQ(Calculate(d, false), c.due) << c.what;
        EXPECT_EQ(double(d.tvaDue), c.due) << c.what;
        EXPECT_EQ(double(d.tvaCreditAReporter), c.credit) << c.what;
        EXPECT_EQ(double(d.tvaAReverser), c.aReverser) << c.what;
    }
}

TEST(DeclarationTVA, WholeUnitsRoundAndStoreTheInputsFirst) {
    DeclarationTVA d;
    d.baseN = 1234.5;
    d.tvaN = 10.5;
    d.tvaR = -10.5;
    d.baseR = 99.49;
    d.baseN_dom = 0.5;
    d.tvaN_dom = 2.5;
    d.baseR_dom = 7.51;
    d.tvaR_dom = 3.4;
    d.tvaDed = 1.5;
    d.tvaDedImmo = 0.49;
    d.tvaCredit = 2.5;
    d.tvaDemandeRemboursement = 4.5;
    d.ventes = 0.5; // takes no part: left as it is
    d.tvaAcquiCEE = 1000.7;

    // 11 - 11 + 3 + 3 - 2 - 0 - 3
    EXPECT_EQ(Calculate(d, true), 1.0);
    EXPECT_EQ(double(d.baseN), 1235);
    EXPECT_EQ(double(d.tvaN), 11);
    EXPECT_EQ(double(d.tvaR), -11);
    EXPECT_EQ(double(d.baseR), 99);
    EXPECT_EQ(double(d.baseN_dom), 1);
    EXPECT_EQ(double(d.tvaN_dom), 3);
    EXPECT_EQ(double(d.baseR_dom), 8);
    EXPECT_EQ(double(d.tvaR_dom), 3);
    EXPECT_EQ(double(d.tvaDed), 2);
    EXPECT_EQ(double(d.tvaDedImmo), 0);
    EXPECT_EQ(double(d.tvaCredit), 3);
    EXPECT_EQ(double(d.tvaDemandeRemboursement), 5);
    EXPECT_EQ(double(d.ventes), 0.5);
    EXPECT_EQ(double(d.tvaAcquiCEE), 1000.7);
    EXPECT_EQ(double(d.tvaAReverser), 1);

    // Without rounding the same inputs are used as they are.
    DeclarationTVA e;
    e.tvaN = 10.5;
    e.tvaDed = 0.25;
    EXPECT_DOUBLE_EQ(Calculate(e, false), 10.25);
    EXPECT_EQ(double(e.tvaN), 10.5);
}

TEST(DeclarationTVA, SelfAssessedAcquisitionVATDoesNotChangeTheVATDue) {
    DeclarationTVA d;
    d.tvaN = 300;
    d.tvaDed = 100;
    const double before = Calculate(d, false);
    d.tvaAcquiCEE = 5000;
    d.acquiCEE = 25000;
    d.tvaReversee = 40;
    d.tvaRemboursee = 60;
    EXPECT_EQ(Calculate(d, false), before);
    EXPECT_EQ(double(d.tvaAReverser), 200);
}
