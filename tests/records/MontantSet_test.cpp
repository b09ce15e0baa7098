#include "records/MontantSet.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

void ExpectSet(const MontantSet& s, double p, double e, double po) {
    EXPECT_EQ(+s.prevu, p);
    EXPECT_EQ(+s.engage, e);
    EXPECT_EQ(+s.pointe, po);
}

TEST(MontantSet, NullMeansEveryMemberStrictlyInsideTheTolerance) {
    const struct {
        MontantSet set;
        bool isNull;
    } cases[] = {
        {MontantSet(10, 0.00005, -3), false},
        {MontantSet(0.00005, -0.00009, 0), true},
        {MontantSet(0.0001, 0, 0), false},
        {MontantSet(0, -0.0001, 0), false},
        {MontantSet(), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.set.IsNull(), c.isNull) << c.set.prevu << " " << c.set.engage << " " << c.set.pointe;
}

TEST(MontantSet, AddFilterAndTotal) {
    MontantSet s;
    s.Add(kOpPrevu, 1);
    s.Add(kOpEngage, 2);
    s.Add(kOpPointe, 4);
    s.Add(3, 100); // not a status
    ExpectSet(s, 1, 2, 4);
    EXPECT_EQ(s.Total(), 7);
    s.Filter(true, false, true);
    ExpectSet(s, 1, 0, 4);
    s.Clear();
    ExpectSet(s, 0, 0, 0);
}

TEST(MontantSet, Operators) {
    const MontantSet a(6, 6, 6);
    ExpectSet(a / MontantSet(2, 0.00001, 0), 3, 0, 0);
    ExpectSet(a / MontantSet(2, 0.0001, -0.0001), 3, 60000, -60000); // the bounds divide
    const MontantSet inf = a / 0.0;
    EXPECT_TRUE(std::isinf(inf.prevu) && std::isinf(inf.engage) && std::isinf(inf.pointe));
    ExpectSet(a + MontantSet(1, 2, 3), 7, 8, 9);
    ExpectSet(a - MontantSet(1, 2, 3), 5, 4, 3);
    ExpectSet(a * MontantSet(1, 2, 3), 6, 12, 18);
    ExpectSet(a + 1.0, 7, 7, 7);
    ExpectSet(a - 1.0, 5, 5, 5);
    ExpectSet(a * 0.5, 3, 3, 3);
    ExpectSet(-MontantSet(1, -2, 0), -1, 2, 0);
}

TEST(ExtMontant, IncomeAndExpenseStayApart) {
    ExtMontant m;
    m += 100;
    m += -30;
    m += 0;
    EXPECT_EQ(+m.recette, 100);
    EXPECT_EQ(+m.depense, 30);
    EXPECT_EQ(double(m), 70);
    m -= 100;
    m -= -30;
    m -= 0;
    EXPECT_EQ(+m.recette, 0);
    EXPECT_EQ(+m.depense, 0);

    // The member + changes the pair itself.
    m + 5.0;
    EXPECT_EQ(+m.recette, 5);
    m - 5.0;
    EXPECT_EQ(+m.recette, 0);

    m = -12.5;
    EXPECT_EQ(+m.recette, 0);
    EXPECT_EQ(+m.depense, 12.5);
    m = 0.0;
    EXPECT_EQ(+m.recette, 0);
    EXPECT_EQ(+m.depense, 0);

    ExtMontant n(3, 1);
    -n;
    EXPECT_EQ(+n.recette, -3);
    EXPECT_EQ(+n.depense, -1);

    const ExtMontant sum = ExtMontant(1, 2) + ExtMontant(10, 20);
    EXPECT_EQ(+sum.recette, 11);
    EXPECT_EQ(+sum.depense, 22);
    const ExtMontant twice = ExtMontant(1, 2) * 2.0;
    EXPECT_EQ(+twice.recette, 2);
    EXPECT_EQ(+twice.depense, 4);
}

TEST(ExtMontantSet, ExpenseTripleComesFirst) {
    ExtMontantSet s(MontantSet(1, 2, 3), MontantSet(-4, -5, -6));
    ExpectSet(s.depense, -4, -5, -6);
    ExpectSet(s.recette, 1, 2, 3);
    EXPECT_EQ(s.Prevu(), -3);
    EXPECT_EQ(s.Engage(), -3);
    EXPECT_EQ(s.Pointe(), -3);
    EXPECT_EQ(double(s), -9);
    ExpectSet(MontantSet(s), -3, -3, -3);
    EXPECT_FALSE(s.IsNull());
    s.Clear();
    EXPECT_TRUE(s.IsNull());

    s.Add(kOpPointe, -50, false);
    EXPECT_EQ(+s.depense.pointe, -50);
    s.Add(kOpPointe, 50, true);
    EXPECT_EQ(+s.recette.pointe, 50);
    EXPECT_EQ(s.Pointe(), 0);
    s.Add(7, 99, true);
    EXPECT_EQ(double(s), 0);

    const ExtMontantSet t = (s + s) * 2.0;
    EXPECT_EQ(+t.depense.pointe, -200);
    EXPECT_EQ(+t.recette.pointe, 200);
}

TEST(YearExtMontant, MonthByMonth) {
    YearExtMontant y;
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(double(y[i]), 0);
    y[0] = 10.0;
    y[11] = -4.0;
    const YearExtMontant sum = y + y;
    EXPECT_EQ(+sum[0].recette, 20);
    EXPECT_EQ(+sum[11].depense, 8);
    const YearExtMontant neg = -(y * 3.0);
    EXPECT_EQ(+neg[0].recette, -30);
    EXPECT_EQ(+neg[11].depense, -12);
    EXPECT_EQ(+y[0].recette, 10) << "unary minus leaves its operand alone";
    y.Clear();
    EXPECT_EQ(+y[0].recette, 0);
}

TEST(TvaMontant, AmountIncludingTax) {
    TvaMontant t(100, 20);
    t.Add(50, 10);
    EXPECT_EQ(t.TTC(), 180);
    EXPECT_EQ(double(t), 180);
    const TvaMontant u = (t + TvaMontant(1, 1)) * 2.0;
    EXPECT_EQ(+u.ht, 302);
    EXPECT_EQ(+u.tva, 62);
}

} // namespace
