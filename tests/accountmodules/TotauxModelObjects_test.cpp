// The year and month scripting objects read their totals from the account's own
// engine, kept by the account's operations.
#include "records/VUVModelObjects.h"
#include "tests/accountmodules/TotauxTestSupport.h"

#include <memory>

using namespace totals_test;

namespace {

using Node = std::unique_ptr<CPModelObject>;

Node Month(CPModelObject& year, uint32_t monthClass, uint32_t month) {
    CPModelObject* node = nullptr;
    if (!year.GetSubModelByAbsolutePosition(monthClass, month, node)) return nullptr;
    return Node(node);
}

double Number(CPModelObject& node, uint32_t property) {
    CPModelValue v;
    EXPECT_TRUE(node.GetObjectProperty(property, v));
    return v.GetNum();
}

TEST_F(TotauxFixture, YearAndMonthObjectsReadTheAccountsTotals) {
    const short filtre = AddFilter(1, 3, false);
    Add(MakeOp(-45, kOpEngage, Day(8, 3), 3));
    Add(MakeOp(15, kOpPointe, Day(9, 3), 3));
    Operation taxed = MakeOp(-120, kOpPrevu, Day(9, 3), 3);
    taxed.montantTva = -20;
    Add(taxed);

    VUVBilanYearModelObject bilan(&compte, 2026, &Totaux(), 3);
    Node march = Month(bilan, kVUVBilanMonthClass, 3);
    ASSERT_TRUE(march);
    EXPECT_DOUBLE_EQ(Number(*march, CPFourCC("Tprd")), -45 + 15 - 100);
    Node april = Month(bilan, kVUVBilanMonthClass, 4);
    ASSERT_TRUE(april);
    EXPECT_DOUBLE_EQ(Number(*april, CPFourCC("Tprd")), 0);

    VUVFiltresYearModelObject filtres(&compte, 2026, &Totaux(), filtre);
    Node filtreMarch = Month(filtres, kVUVFiltresMonthClass, 3);
    ASSERT_TRUE(filtreMarch);
    EXPECT_DOUBLE_EQ(Number(*filtreMarch, CPFourCC("Tprd")), -130);

    // An account keeps no budget: its posts read zero.
    EXPECT_DOUBLE_EQ(Totaux().GetBudgetValue(short(1), short(3), short(2026)), 0);
}

} // namespace
