// The detail windows of the VAT table's figures: each lists the lines of its period,
// dated as the computation dates them, whose rate its line of the return covers.
#include "group/VUVUserTauxTVAFilters.h"
#include "groupreports/VUVUserTVA.h"
#include "groupreports/VUVUserTVADetailFilters.h"
#include "tests/groupreports/TVAFixture.h"

#include <gtest/gtest.h>

#include <set>

namespace tva_test {
namespace {

struct TVADetailTest : TVAFixture {
    VUVCalculTVAItem Month(int month, int year = 2026) { return VUVCalculTVAItem(kTVAMensuelle, uint16_t(year), month); }

    // The operations (by id) the window lists with a non-zero amount of that kind.
    template <class Filter> std::set<int32_t> Listed(const VUVCalculTVAItem& item, bool prevision,
                                                       DetailItemType kind) {
        VUVDetail* detail = OpenGroup(new Filter(*group, item, prevision));
        std::set<int32_t> out;
        for (const Line& line : Lines(*detail))
            if (line.type == kind && std::abs(line.amount) > 1e-9) out.insert(line.operation);
        return out;
    }
    using Ids = std::set<int32_t>;
};

TEST_F(TVADetailTest, SalesByTheirReconciliationOrByTheirOwnDate) {
    const int32_t receipt = Add(*euros, TVAOp(1196, 196, kNormale, kOpPointe, Day(20, 5), Day(3, 6)));
    const int32_t debit = Add(*euros, TVAOp(598, 98, kDebits, kOpPointe, Day(20, 5), Day(3, 6)));
    const int32_t committed = Add(*euros, TVAOp(299, 49, kNormale, kOpEngage, Day(2, 5)));
    EXPECT_EQ(Listed<VUVUserTVAVentesDetailFilter>(Month(6), false, kDetailOperation), (Ids{receipt}));
    EXPECT_EQ(Listed<VUVUserTVAVentesDetailFilter>(Month(5), false, kDetailOperation), (Ids{debit}));
    // Unreconciled lines only in forecast periods, dated today at the earliest.
    EXPECT_EQ(Listed<VUVUserTVAVentesDetailFilter>(Month(6), true, kDetailOperation), (Ids{receipt, committed}));
    VUVUserTVAVentesDetailFilter filter(*group, Month(6), false);
    EXPECT_EQ(FilterName(filter), "Juin 2026");
}

TEST_F(TVADetailTest, SelfAssessedVATIsInNoOperation) {
    const int32_t sale = Add(*euros, TVAOp(1196, 196, kNormale, kOpPointe, Day(2, 6)));
    const int32_t acqui = Add(*euros, TVAOp(-1000, 0, kAcqui, kOpPointe, Day(3, 6)));
    const int32_t ded = Add(*euros, TVAOp(-598, -98, kDed, kOpPointe, Day(4, 6)));
    EXPECT_EQ(Listed<VUVUserTVATaxeNDetailFilter>(Month(6), false, kDetailOperationTva), (Ids{sale}));
    EXPECT_EQ(Listed<VUVUserTVABaseNDetailFilter>(Month(6), false, kDetailOperation), (Ids{sale, acqui}));
    // The VAT due: sales and deductible VAT, not the acquisitions.
    EXPECT_EQ(Listed<VUVUserTVADueDetailFilter>(Month(6), false, kDetailOperationTva), (Ids{sale, ded}));
    EXPECT_EQ(Listed<VUVUserTVADedDetailFilter>(Month(6), false, kDetailOperationTva), (Ids{ded}));
}

TEST_F(TVADetailTest, PaymentsByTheirBookingMonth) {
    const int32_t april = Add(*euros, TVAOp(-800, 0, kVersement, kOpPrevu, Day(10, 4), 0, 3));
    const int32_t february = Add(*euros, TVAOp(-500, 0, kVersement, kOpEngage, Day(10, 2), 0, 2));
    const int32_t split = AddLine(*euros, february, TVALine(-200, 0, kVersement, 3));
    VUVDetail* detail = OpenGroup(new VUVUserTVAReverseeDetailFilter(*group, Month(3), false));
    std::set<std::pair<int32_t, int32_t>> listed;
    for (const Line& line : Lines(*detail))
        if (std::abs(line.amount) > 1e-9) listed.insert({line.operation, line.sousOperation});
    EXPECT_EQ(listed.count({april, 0}) + listed.count({april, -1}), 1u);
    bool splitListed = false, februaryListed = false;
    for (auto [op, line] : listed) {
        if (op == february && line == split) splitListed = true;
        else if (op == february) februaryListed = true;
    }
    EXPECT_TRUE(splitListed);
    EXPECT_FALSE(februaryListed);
}

TEST_F(TVADetailTest, TheTableOpensTheFigureAndWarnsOfSelfAssessment) {
    Add(*euros, TVAOp(-1000, 0, kAcqui, kOpPointe, Day(3, 6)));
    VUVUserTVA tva(*group);
    tva.IUserTVA(nullptr);
    const short june = short(tva.GetCalcul().FindItem(2026, 6) + 1);
    short row = 0;
    ASSERT_TRUE(tva.IndexToLine(5, &row));
    std::unique_ptr<CPCellViewer> cell(tva.GetTVATable().OpenCell(june, row, 1, false));
    EXPECT_NE(dynamic_cast<VUVUserTVABaseNDetailFilter*>(cell.get()), nullptr);
    EXPECT_EQ(ui.Of(PlatformRequestKind::Alert).size() + ui.Of(PlatformRequestKind::Warning).size(), 1u);
    // The credit carried in and the VAT to pay have nothing behind them.
    ASSERT_TRUE(tva.IndexToLine(24, &row));
    EXPECT_EQ(tva.GetTVATable().OpenCell(june, row, 1, false), nullptr);
}

// The operations of a group rate: every counted account's rate of the same name.
TEST_F(TVADetailTest, AGroupRateListsTheAccountsRatesOfItsName) {
    const int32_t inEuros = Add(*euros, TVAOp(1196, 196, kNormale, kOpPointe, Day(2, 6)));
    const int32_t inDollars = Add(*dollars, TVAOp(1196, 196, kNormale, kOpPointe, Day(2, 6)));
    Add(*euros, TVAOp(1055, 55, kReduite, kOpPointe, Day(2, 6)));
    ASSERT_TRUE(VUVOpenUserRecordDetail(*group, *group->GetTVAs(), 51));
    VUVUserTauxTVADetailFilter taux(*group, false, 7, 2, 2, 51);
    VUVDetailFilter& filter = taux;
    Operation op;
    euros->GetOperation(inEuros, &op);
    EXPECT_TRUE(filter.OperationIsConcerned(*euros, inEuros, op));
    dollars->GetOperation(inDollars, &op);
    EXPECT_TRUE(filter.OperationIsConcerned(*dollars, inDollars, op));
    op.tva = kReduite;
    EXPECT_FALSE(filter.OperationIsConcerned(*dollars, inDollars, op));
    // Deleted from the group: no named rate any more.
    group->GetTVAs()->RemoveResource(51);
    op.tva = kNormale;
    EXPECT_FALSE(filter.OperationIsConcerned(*dollars, inDollars, op));
}

// The month forms of the rate filters: one rate or every rate (with or without the lines
// that have none), in one accounting month or a range of them.
TEST_F(TVADetailTest, TheRateFiltersOfAMonthOrARangeOfMonths) {
    const int32_t febNormal = Add(*euros, TVAOp(1196, 196, kNormale, kOpPointe, Day(6, 2), 0, 2));
    const int32_t marNormal = Add(*euros, TVAOp(1196, 196, kNormale, kOpPointe, Day(6, 3), 0, 3));
    const int32_t febReduced = Add(*euros, TVAOp(1055, 55, kReduite, kOpPointe, Day(7, 2), 0, 2));
    const int32_t febNone = Add(*euros, TVAOp(100, 0, 0, kOpPointe, Day(8, 2), 0, 2));
    const std::unique_ptr<VUVDetailFilter> filters[] = {
        std::make_unique<VUVUserTauxTVATauxTVAMonthDetailFilter>(*group, false, 7, 2, 2, 51, 2, 2026),
        std::make_unique<VUVUserTauxTVATauxTVAMonthsDetailFilter>(*group, false, 7, 2, 2, 51, 2, 2026, 3, 2026),
        std::make_unique<VUVUserTauxTVAMonthDetailFilter>(*group, false, 7, 2, 2, false, 2, 2026),
        std::make_unique<VUVUserTauxTVAMonthDetailFilter>(*group, false, 7, 2, 2, true, 2, 2026),
        std::make_unique<VUVUserTauxTVAMonthsDetailFilter>(*group, false, 7, 2, 2, true, 1, 2026, 3, 2026),
    };
    const struct {
        Ids admitted;
    } expected[] = {
        {{febNormal}},
        {{febNormal, marNormal}},
        {{febNormal, febReduced}},
        {{febNormal, febReduced, febNone}},
        {{febNormal, marNormal, febReduced, febNone}},
    };
    for (size_t i = 0; i < std::size(filters); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(filters[i]->GetKind(), kDetailKindUserTauxTVA);
        Ids admitted;
        for (int32_t id : {febNormal, marNormal, febReduced, febNone}) {
            Operation op;
            euros->GetOperation(id, &op);
            if (filters[i]->OperationIsConcerned(*euros, id, op)) admitted.insert(id);
        }
        EXPECT_EQ(admitted, expected[i].admitted);
    }
}

} // namespace
} // namespace tva_test
