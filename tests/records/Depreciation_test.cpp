#include "records/Depreciation.h"

#include "core/CPDates.h"
#include "platform/Clock.h"
#include "records/UserCompte.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace VUVDepreciation;

CPDate D(int y, int m, int d, int hour = 0) {
    return CPGetDate(uint16_t(d), uint16_t(m), uint16_t(y)) + uint32_t(hour * 3600);
}

// Fiscal years ending 31 December, or 30 June (computed at run time, never
// during static initialisation).
CPDate December() {
    return D(1999, 12, 31);
}
CPDate June() {
    return D(1999, 6, 30);
}

struct YearCase {
    CPDate date;
    double amortissement, cumul, valeurNette;
};

class DepreciationTest : public ::testing::Test {
protected:
    void SetUp() override { PlatformSetTestClock(D(2010, 6, 15, 12)); }
    void TearDown() override { PlatformSetTestClock(std::nullopt); }

    static Asset Make(ImmobilisationType type, CPDate achat, double montant, int32_t duree) {
        Immobilisation immo;
        immo.type = type;
        immo.dateAchat = achat;
        immo.montantAchat = montant;
        immo.duree = duree;
        return AssetOf(immo);
    }

    static void CheckYears(const Asset& asset, CPDate fiscalYearEnd, const std::vector<YearCase>& years,
                           int16_t decimals = 2) {
        for (const YearCase& y : years) {
            double a = -1, cumul = -1, v = -1;
            ASSERT_TRUE(GetAmortissement(asset, y.date, fiscalYearEnd, decimals, a, cumul, v))
                << CPGetYear(y.date);
            EXPECT_DOUBLE_EQ(a, y.amortissement) << CPGetYear(y.date);
            EXPECT_DOUBLE_EQ(cumul, y.cumul) << CPGetYear(y.date);
            EXPECT_DOUBLE_EQ(v, y.valeurNette) << CPGetYear(y.date);
        }
    }
};

TEST_F(DepreciationTest, RecordViewReadsTheAssetFields) {
    Immobilisation immo;
    EXPECT_EQ(CPDate(immo.dateAchat), D(2010, 6, 15, 12)); // bought now
    immo.montantAchat = 8000;
    immo.pourcentagePro = 50;
    immo.montantCession = 3000;
    immo.sortie = 1;
    immo.dateSortie = D(2012, 1, 1);
    immo.calcul360 = 1;
    immo.type = kLineaire;
    const Asset asset = AssetOf(immo);
    EXPECT_EQ(asset.duree, 60);
    EXPECT_TRUE(asset.sortie);
    EXPECT_TRUE(asset.calcul360);
    EXPECT_EQ(asset.dateSortie, D(2012, 1, 1));
    EXPECT_DOUBLE_EQ(GetMontantAchat(asset), 4000);
    EXPECT_DOUBLE_EQ(GetMontantCession(asset), 1500);
}

struct CoeffCase {
    CPDate achat;
    int32_t duree;
    double coeff;
};

TEST_F(DepreciationTest, DecliningCoefficientByPurchaseDateAndDuration) {
    const std::vector<CoeffCase> cases = {
        {D(1996, 6, 1), 30, 1.0},
        {D(1996, 6, 1), 36, 2.5},
        {D(1996, 6, 1), 59, 2.5},
        {D(1996, 6, 1), 60, 3.0},
        {D(1996, 6, 1), 72, 3.0},
        {D(1996, 6, 1), 73, 3.5},
        {D(1996, 6, 1), 80, 3.5},
        {D(1996, 2, 1), 60, 3.0},
        {D(1997, 1, 31), 60, 3.0},
        // Compared as date and time against 0:00 of the named days.
        {D(1997, 1, 31, 10), 60, 2.0},
        {D(1996, 1, 31, 23), 60, 2.0},
        {D(1997, 2, 1), 60, 2.0},
        {D(2000, 12, 31), 35, 1.0},
        {D(2000, 12, 31), 36, 1.5},
        {D(2000, 12, 31), 60, 2.0},
        {D(2000, 12, 31), 79, 2.0},
        {D(2000, 12, 31), 80, 2.5},
        {D(2001, 1, 1), 36, 1.25},
        {D(2005, 3, 1), 59, 1.25},
        {D(2005, 3, 1), 60, 1.75},
        {D(2005, 3, 1), 79, 1.75},
        {D(2005, 3, 1), 80, 2.25},
        {D(2005, 3, 1), 0, 1.0},
    };
    for (const CoeffCase& c : cases) {
        const Asset asset = Make(kDegressif, c.achat, 1000, c.duree);
        EXPECT_DOUBLE_EQ(GetCoeffDegressif(asset), c.coeff) << CPGetYear(c.achat) << " over " << c.duree;
    }
}

TEST_F(DepreciationTest, RateStartAndWindow) {
    Asset lineaire = Make(kLineaire, D(2002, 3, 15, 9), 10000, 60);
    EXPECT_DOUBLE_EQ(GetTaux(lineaire), 20);
    EXPECT_EQ(GetDebutAmortissement(lineaire), D(2002, 3, 15, 9));
    CPDate begin = 1, end = 1;
    GetPeriodeAmortissement(lineaire, December(), begin, end);
    EXPECT_EQ(begin, D(2002, 3, 15));
    EXPECT_EQ(end, D(2007, 3, 14));
    lineaire.duree = 0;
    EXPECT_DOUBLE_EQ(GetTaux(lineaire), 100);
    lineaire.duree = 30;
    EXPECT_DOUBLE_EQ(GetTaux(lineaire), 40);

    const Asset degressif = Make(kDegressif, D(2002, 10, 15, 9), 1200, 48);
    EXPECT_DOUBLE_EQ(GetTaux(degressif), 31.25);
    EXPECT_EQ(GetDebutAmortissement(degressif), D(2002, 10, 1));
    GetPeriodeAmortissement(degressif, December(), begin, end);
    EXPECT_EQ(begin, D(2002, 1, 1));
    EXPECT_EQ(end, D(2005, 12, 31));
    GetPeriodeAmortissement(degressif, June(), begin, end);
    EXPECT_EQ(begin, D(2002, 7, 1));
    EXPECT_EQ(end, D(2006, 6, 30));
    // A fiscal year ending on the purchase day holds the purchase.
    GetPeriodeAmortissement(Make(kDegressif, D(2002, 6, 30), 1200, 48), June(), begin, end);
    EXPECT_EQ(begin, D(2001, 7, 1));

    const Asset autre = Make(0, D(2002, 3, 15), 1000, 60);
    EXPECT_EQ(GetDebutAmortissement(autre), 0u);
    begin = end = 7;
    GetPeriodeAmortissement(autre, December(), begin, end);
    EXPECT_EQ(begin, 7u);
    EXPECT_EQ(end, 7u);
    double a = 0, cumul = 0, v = 0;
    EXPECT_FALSE(GetAmortissement(autre, D(2003, 12, 31), December(), 2, a, cumul, v));
}

TEST_F(DepreciationTest, StraightLineOn360Days) {
    Asset asset = Make(kLineaire, D(2002, 3, 15), 10000, 60);
    asset.calcul360 = true;
    // 9 months and 17 days the first year (287/360), the rest (73/360) the last.
    CheckYears(asset, December(),
               {{D(2002, 12, 31), 1594.44, 0, 8405.56},
                {D(2003, 12, 31), 2000, 1594.44, 6405.56},
                {D(2004, 6, 30), 1000, 3594.44, 5405.56}, // a date inside the year counts to that date
                {D(2006, 12, 31), 2000, 7594.44, 405.56},
                {D(2007, 12, 31), 405.56, 9594.44, 0},
                {D(2008, 12, 31), 0, 0, 0}});
    CheckYears(asset, December(), {{D(2002, 12, 31), 1594, 0, 8406}}, 0);
}

TEST_F(DepreciationTest, StraightLineOn365Days) {
    const Asset asset = Make(kLineaire, D(2002, 3, 15), 10000, 60);
    CheckYears(asset, December(),
               {{D(2002, 12, 31), 1600, 0, 8400},
                {D(2003, 12, 31), 2000, 1600, 6400},
                {D(2006, 12, 31), 2000, 7600, 400},
                {D(2007, 12, 31), 400, 9600, 0},
                {D(2009, 12, 31), 0, 0, 0}});
    // Fiscal years ending in June: 108 days the first year.
    CheckYears(asset, June(),
               {{D(2002, 6, 30), 591.78, 0, 9408.22}, {D(2003, 6, 30), 2000, 591.78, 7408.22}});
}

TEST_F(DepreciationTest, StraightLineStartAndBeforeThePurchase) {
    const Asset asset = Make(kLineaire, D(2002, 3, 15), 10000, 60);
    double a = -1, cumul = -1, v = -1;
    EXPECT_FALSE(GetAmortissement(asset, D(2002, 3, 14, 23), December(), 2, a, cumul, v));
    ASSERT_TRUE(GetAmortissement(asset, D(2002, 3, 15, 18), December(), 2, a, cumul, v));
    EXPECT_DOUBLE_EQ(a, 0);
    EXPECT_DOUBLE_EQ(cumul, 0);
    EXPECT_DOUBLE_EQ(v, 10000);

    Asset immediate = asset;
    immediate.duree = 0;
    ASSERT_TRUE(GetAmortissement(immediate, D(2004, 12, 31), December(), 2, a, cumul, v));
    EXPECT_DOUBLE_EQ(a, 10000);
    EXPECT_DOUBLE_EQ(cumul, 0);
    EXPECT_DOUBLE_EQ(v, 0);
}

TEST_F(DepreciationTest, StraightLineDisposal) {
    Asset asset = Make(kLineaire, D(2002, 3, 15), 10000, 60);
    asset.sortie = true;
    asset.dateSortie = D(2004, 7, 1); // held to 30 June
    CheckYears(asset, December(),
               {{D(2003, 12, 31), 2000, 1600, 6400},
                {D(2004, 12, 31), 997.26, 3600, 5402.74}, // 182/365
                {D(2005, 12, 31), 0, 0, 0}});
    // On 360 days a disposal counts its own months, like the first year.
    asset.calcul360 = true;
    CheckYears(asset, December(), {{D(2004, 12, 31), 1000, 3594.44, 5405.56}, {D(2005, 12, 31), 0, 0, 0}});
}

TEST_F(DepreciationTest, StraightLineOn360DaysAfterAWholeFirstYear) {
    // A window that ends mid-year after a whole first year: the last half year is
    // half a year's depreciation, so the total is the base.
    Asset asset = Make(kLineaire, D(2002, 1, 1), 10000, 30);
    asset.calcul360 = true;
    CheckYears(asset, December(),
               {{D(2002, 12, 31), 4000, 0, 6000},
                {D(2003, 12, 31), 4000, 4000, 2000},
                {D(2004, 12, 31), 2000, 8000, 0}});
}

TEST_F(DepreciationTest, DecliningBalanceSwitchesToStraightLine) {
    const Asset asset = Make(kDegressif, D(2002, 1, 20), 1200, 48);
    // 375, then the straight-line share 825 / 3 beats 257.81.
    CheckYears(asset, December(),
               {{D(2002, 12, 31), 375, 0, 825},
                {D(2003, 12, 31), 275, 375, 550},
                {D(2004, 12, 31), 275, 650, 275},
                {D(2005, 12, 31), 275, 925, 0},
                {D(2006, 12, 31), 0, 0, 0}});

    // Bought in October: 3/12 of a year the first year, then the rest in three.
    CheckYears(Make(kDegressif, D(2002, 10, 20), 1200, 48), December(),
               {{D(2002, 12, 31), 93.75, 0, 1106.25},
                {D(2003, 12, 31), 368.75, 93.75, 737.5},
                {D(2005, 12, 31), 368.75, 831.25, 0}});

    // Fiscal years ending in June: the purchase year runs from July 2001.
    CheckYears(Make(kDegressif, D(2002, 1, 20), 1200, 48), June(), {{D(2002, 6, 30), 187.5, 0, 1012.5}});
}

TEST_F(DepreciationTest, DecliningBalanceKeepsTheDeclineWhileItIsLarger) {
    // 10000 over 80 months from 2005: 2.25 x 15 % = 33.75 %, six years (80 / 12).
    const Asset asset = Make(kDegressif, D(2005, 1, 1), 10000, 80);
    EXPECT_DOUBLE_EQ(GetTaux(asset), 33.75);
    CheckYears(asset, December(),
               {{D(2005, 12, 31), 3375, 0, 6625},
                {D(2006, 12, 31), 2235.94, 3375, 4389.06},
                {D(2007, 12, 31), 1481.31, 5610.94, 2907.75},
                {D(2008, 12, 31), 981.37, 7092.25, 1926.38}, // 981.37 beats 1926.38 / 3
                {D(2009, 12, 31), 963.19, 8073.62, 963.19},
                {D(2010, 12, 31), 963.19, 9036.81, 0},
                {D(2011, 12, 31), 0, 10000, 0}, // the window runs on to August
                {D(2012, 12, 31), 0, 0, 0}});
}

TEST_F(DepreciationTest, DecliningBalanceDisposal) {
    Asset asset = Make(kDegressif, D(2002, 1, 20), 1200, 48);
    asset.sortie = true;
    asset.dateSortie = D(2004, 10, 15); // 10 months of 2004
    CheckYears(asset, December(),
               {{D(2003, 12, 31), 275, 375, 550},
                {D(2004, 12, 31), 229.17, 650, 320.83},
                {D(2005, 12, 31), 0, 0, 0}});

    // Disposed of in the purchase year: the months held, October and November.
    asset = Make(kDegressif, D(2002, 10, 20), 1200, 48);
    asset.sortie = true;
    asset.dateSortie = D(2002, 12, 1);
    CheckYears(asset, December(), {{D(2002, 12, 31), 62.5, 0, 1137.5}, {D(2003, 12, 31), 0, 0, 0}});
}

} // namespace
