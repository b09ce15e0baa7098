// The bookings of the totals engine on the numeric edge cases that matter.
#include "core/CPResourceSet_T.h"
#include "records/Categorie.h"
#include "tests/accountmodules/TotauxTestSupport.h"

#include <vector>

using namespace totals_test;

namespace {

struct Listener : CPListener {
    std::vector<std::pair<uint32_t, VUVMonthItemChange>> cells;
    std::vector<uint32_t> codes;
    void ListenTo(CPBroadcaster*, uint32_t broadcastClass, uint32_t code, void* data) override {
        if (broadcastClass != kVUVTotauxMessage) return;
        codes.push_back(code);
        if (data && (code == kVUVTotauxCategorieChanged || code == kVUVTotauxTiersChanged))
            cells.emplace_back(code, *static_cast<VUVMonthItemChange*>(data));
    }
};

struct Engine : TotauxFixture {
    ExtMontantSet Cat(short id, uint16_t month, uint16_t year) {
        ExtMontantSet out;
        Totaux().GetCategorieTotaux(id, month, year, &out);
        return out;
    }
    ExtMontantSet Tiers(short id, uint16_t month, uint16_t year) {
        ExtMontantSet out;
        Totaux().GetTiersTotaux(id, month, year, &out);
        return out;
    }
};

TEST_F(Engine, AMonthCountsInTheYearItIsAttributedToAcrossTheYearEnd) {
    // Dated 3 January 2026, attributed to December: December 2025.
    Add(MakeOp(-50, kOpEngage, Day(3, 1), 4, 12));
    Add(MakeOp(70, kOpPointe, Day(20, 2), 4, 2));
    EXPECT_DOUBLE_EQ(Cat(4, 12, 2025).depense.engage, -50);
    EXPECT_TRUE(Cat(4, 12, 2026).IsNull());
    // A positive amount on any category is income.
    EXPECT_DOUBLE_EQ(Cat(4, 2, 2026).recette.pointe, 70);

    CPArray_T<CatTotalItem> row;
    ExtMontantSet total;
    Totaux().CategoriesTotauxToArray(4, 11, 2025, 2, 2026, row, &total);
    ASSERT_EQ(row.GetNumItems(), 4u);
    const uint16_t months[] = {11, 12, 1, 2};
    for (uint32_t i = 1; i <= 4; ++i) {
        CatTotalItem item;
        row.GetArrayItem(i, item);
        EXPECT_EQ(item.month, months[i - 1]);
        EXPECT_EQ(item.year, i <= 2 ? 2025 : 2026);
    }
    EXPECT_DOUBLE_EQ(double(total), 20);
    Totaux().CategoriesTotauxToArray(4, 3, 2026, 2, 2026, row, &total);
    EXPECT_EQ(row.GetNumItems(), 0u);
    EXPECT_TRUE(total.IsNull());
}

TEST_F(Engine, ZeroAmountsBookNothingAndSplitLinesMoveTheirShare) {
    Listener listener;
    Totaux().AddListener(&listener, true);
    Add(MakeOp(0, kOpEngage, Day(5, 3), 1));
    EXPECT_EQ(Totaux().GetCategoriesItems().GetNumItems(), 0u);
    EXPECT_TRUE(listener.cells.empty());
    // Split lines taking the whole amount leave the operation's cell at zero, kept.
    const int32_t id = Add(MakeOp(-100, kOpEngage, Day(5, 3), 1));
    AddLine(id, MakeLine(-60, 0, 2, 3));
    AddLine(id, MakeLine(-40, 0, 3, 4));
    EXPECT_TRUE(Cat(1, 3, 2026).IsNull());
    EXPECT_EQ(Totaux().GetCategoriesItems().GetNumItems(), 3u);
    EXPECT_DOUBLE_EQ(Cat(2, 3, 2026).depense.engage, -60);
    EXPECT_DOUBLE_EQ(Cat(3, 4, 2026).depense.engage, -40);
    EXPECT_DOUBLE_EQ(Totaux().GetCategoriesGrandTotal().depense.engage, -100);
    Totaux().CheckCategoriesItems();
    // No category exists in the set: only cells of id 0 could stay.
    EXPECT_EQ(Totaux().GetCategoriesItems().GetNumItems(), 0u);
    EXPECT_DOUBLE_EQ(Totaux().GetCategoriesGrandTotal().depense.engage, -100);
}

TEST_F(Engine, ThirdPartyCellsOfAnOperationWithVatSplitLinesFollowAChangeOfItsAmount) {
    Totaux().LoadTiers();
    Operation op = MakeOp(-120, kOpEngage, Day(10, 5), 1);
    op.montantTva = -20;
    op.tiers = 7;
    const int32_t id = Add(op);
    SousOperation line = MakeLine(-60, -10, 2, 5);
    line.tiers = 8;
    AddLine(id, line);
    EXPECT_DOUBLE_EQ(Tiers(7, 5, 2026).depense.engage, -60);
    EXPECT_DOUBLE_EQ(Tiers(8, 5, 2026).depense.engage, -60);
    // The change of amount moves only what the operation itself still holds.
    op = Get(id);
    op.montant = -240;
    op.montantTva = -40;
    compte.ModifyOperation(id, op);
    EXPECT_DOUBLE_EQ(Tiers(7, 5, 2026).depense.engage, -180);
    EXPECT_DOUBLE_EQ(Tiers(8, 5, 2026).depense.engage, -60);
    // Net of VAT: the operation keeps 240 - 40 less the line's 60 - 10.
    Totaux().SetTiersTTC(false);
    EXPECT_DOUBLE_EQ(Tiers(7, 5, 2026).depense.engage, -150);
    EXPECT_DOUBLE_EQ(Tiers(8, 5, 2026).depense.engage, -50);
    compte.DeleteOperation(id);
    EXPECT_TRUE(Tiers(7, 5, 2026).IsNull());
    EXPECT_TRUE(Tiers(8, 5, 2026).IsNull());
}

TEST_F(Engine, SplitLinesFollowTheirOperationToAnotherStatus) {
    const int32_t id = Add(MakeOp(-100, kOpPrevu, Day(10, 5), 1));
    AddLine(id, MakeLine(-30, 0, 2, 5));
    Operation op = Get(id);
    op.status = kOpPointe;
    compte.ModifyOperation(id, op);
    EXPECT_DOUBLE_EQ(Cat(2, 5, 2026).depense.pointe, -30);
    EXPECT_DOUBLE_EQ(Cat(2, 5, 2026).depense.prevu, 0);
    EXPECT_DOUBLE_EQ(Cat(1, 5, 2026).depense.pointe, -70);
    EXPECT_DOUBLE_EQ(Cat(1, 5, 2026).depense.prevu, 0);
}

TEST_F(Engine, ARemovedCategoryDropsItsCellsButNotTheGrandTotal) {
    Str255 name = "\x04" "Loyer";
    compte.GetCategories()->AddResource(5, name, Categorie(), nullptr);
    Add(MakeOp(-800, kOpPointe, Day(1, 6), 5));
    Add(MakeOp(-20, kOpPointe, Day(1, 6), 0));
    // The account moves the operation to no category first, then the cells go.
    compte.GetCategories()->RemoveResource(5);
    EXPECT_TRUE(Cat(5, 6, 2026).IsNull());
    EXPECT_EQ(Totaux().GetCategoriesItems().GetNumItems(), 1u);
    EXPECT_DOUBLE_EQ(Cat(0, 6, 2026).depense.pointe, -820);
    EXPECT_DOUBLE_EQ(Totaux().GetCategoriesGrandTotal().depense.pointe, -820);
}

TEST_F(Engine, AQuietWalkSendsNoCellMessageAndEndsWithTheAccount) {
    Add(MakeOp(-10, kOpEngage, Day(1, 6), 1));
    Listener listener;
    Totaux().AddListener(&listener, true);
    Totaux().Reset();
    Totaux().Preload();
    EXPECT_TRUE(listener.cells.empty());
    EXPECT_NE(std::find(listener.codes.begin(), listener.codes.end(), kVUVTotauxCompteLoaded),
              listener.codes.end());
    EXPECT_EQ(listener.codes.back(), kVUVTotauxPreloaded);
    // Setting the same mode again neither empties nor reloads.
    listener.codes.clear();
    Totaux().SetTiersTTC(true);
    EXPECT_TRUE(listener.codes.empty());
}

// ---- cash

TEST_F(Engine, CashCurvesTakeEachStatusAtItsValueDate) {
    compte.SetReportValues(MontantSet(1, 10, 100));
    Totaux().Reset();
    Totaux().Preload();
    const int32_t id = Add(MakeOp(-40, kOpPrevu, Day(10, 3)));
    Add(MakeOp(-5, kOpPrevu, Day(10, 3)));
    MontantSet at;
    Totaux().GetTresorDateMontants(Day(10, 3), &at);
    EXPECT_DOUBLE_EQ(at.pointe, 100);
    EXPECT_DOUBLE_EQ(at.engage, 110);
    EXPECT_DOUBLE_EQ(at.prevu, 66);
    TresorCumulItem item;
    Totaux().GetFinalTresorCumul().GetArrayItem(1, item);
    EXPECT_EQ(item.count, 2u);
    Operation op = Get(id);
    op.status = kOpPointe;
    op.datePointe = Day(12, 3);
    compte.ModifyOperation(id, op);
    Totaux().GetTresorDateMontants(Day(11, 3), &at);
    EXPECT_DOUBLE_EQ(at.pointe, 100);
    Totaux().GetTresorDateMontants(Day(12, 3), &at);
    EXPECT_DOUBLE_EQ(at.pointe, 60);
    EXPECT_DOUBLE_EQ(at.engage, 70);
    EXPECT_DOUBLE_EQ(at.prevu, 66);
    MontantSet report;
    Totaux().GetReportValues(&report);
    EXPECT_DOUBLE_EQ(report.prevu, 1);
    EXPECT_DOUBLE_EQ(report.engage, 10);
    EXPECT_DOUBLE_EQ(report.pointe, 100);
}

TEST_F(Engine, TresorStatisticsOverOneDayAndAnEmptyRange) {
    compte.SetReportValues(MontantSet(0, 0, 100));
    Totaux().Reset();
    Totaux().Preload();
    double mn, mx, avg, spread;
    Totaux().TresorCalculate(Day(5, 1), Day(5, 1), &mn, &mx, &avg, &spread);
    EXPECT_DOUBLE_EQ(avg, 100);
    EXPECT_DOUBLE_EQ(spread, 0);
    Totaux().TresorCalculate(Day(6, 1), Day(5, 1), &mn, &mx, &avg, &spread);
    EXPECT_DOUBLE_EQ(mn, 100);
    EXPECT_DOUBLE_EQ(avg, 0);
    Add(MakeOp(-300, kOpPointe, Day(2, 1)));
    Totaux().TresorCalculate(Day(1, 1), Day(2, 1), &mn, &mx, &avg, &spread);
    EXPECT_DOUBLE_EQ(mn, -200);
    EXPECT_DOUBLE_EQ(mx, 100);
    EXPECT_DOUBLE_EQ(avg, -50);
    // sqrt(150^2 + 150^2) / 2
    EXPECT_NEAR(spread, std::sqrt(45000.0) / 2, 1e-9);
}

TEST_F(Engine, TheCashGraphIsScaledFromItsLargerSide) {
    struct Case {
        double report;
        double lowest, highest, top, bottom, step;
    } cases[] = {
        {0, -100, 1000, 2000, -1000, 1000},     // nothing: at least -100 to 1000
        {2500, -100, 2500, 3000, -1000, 1000},  // 2525 rounded up to one digit
        {-5000, -5000, 1000, 2000, -6000, 1000}, // scaled from the bottom
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.report);
        compte.SetReportValues(MontantSet(0, 0, c.report));
        Totaux().Reset();
        Totaux().Preload();
        CPPeriod period(Day(1, 1), Day(31, 1));
        TresorCalibrateData calibration;
        calibration.verticalScale = 0.01;
        calibration.horizontalScale = 3;
        calibration.showPointe = true;
        calibration.period = &period;
        TresorDrawingData drawing;
        Totaux().GetTresorDrawingData(&calibration, &drawing);
        EXPECT_DOUBLE_EQ(drawing.lowestValue, c.lowest);
        EXPECT_DOUBLE_EQ(drawing.highestValue, c.highest);
        EXPECT_DOUBLE_EQ(drawing.graphTop, c.top);
        EXPECT_DOUBLE_EQ(drawing.graphBottom, c.bottom);
        EXPECT_DOUBLE_EQ(drawing.gridStep, c.step);
        EXPECT_EQ(drawing.height, uint16_t((c.top - c.bottom) * 0.01));
        EXPECT_EQ(calibration.width, 90);
    }
}

TEST_F(Engine, TheCashGraphFillsTheAreaItIsGiven) {
    // -100 to 1000 gives -1000 to 2000: 30 pixels at 0.01; January is 30 whole days.
    struct Case {
        uint16_t fitWidth, fitHeight;
        uint16_t width, height, zeroLine, horizontal;
        bool fittedWidth, fittedHeight;
    } cases[] = {
        {0, 0, 30, 30, 20, 1, false, false},       // nothing asked: the zooms' own scales
        {20, 20, 30, 30, 20, 1, false, false},     // already larger than the area
        {100, 300, 100, 300, 200, 3, true, true},  // raised: 100 pixels shared by 30 days
        {90, 30, 90, 30, 20, 3, true, false},      // exactly three a day
        {5000, 60, 1200, 60, 40, 40, true, true},  // never beyond 40 a day
    };
    compte.SetReportValues(MontantSet(0, 0, 0));
    Totaux().Reset();
    Totaux().Preload();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.fitWidth) + "x" + std::to_string(c.fitHeight));
        CPPeriod period(Day(1, 1), Day(31, 1));
        TresorCalibrateData calibration;
        calibration.verticalScale = 0.01;
        calibration.horizontalScale = 1;
        calibration.showPointe = true;
        calibration.period = &period;
        calibration.fitWidth = c.fitWidth;
        calibration.fitHeight = c.fitHeight;
        TresorDrawingData drawing;
        Totaux().GetTresorDrawingData(&calibration, &drawing);
        EXPECT_EQ(drawing.width, c.width);
        EXPECT_EQ(drawing.height, c.height);
        EXPECT_EQ(calibration.height, c.height);
        EXPECT_EQ(drawing.zeroLine, c.zeroLine);
        EXPECT_EQ(drawing.horizontalScale, c.horizontal);
        EXPECT_EQ(drawing.fittedWidth, c.fittedWidth);
        EXPECT_EQ(drawing.fittedHeight, c.fittedHeight);
        // Each day's pixel stands for a moment of that day, the last day ending the image.
        for (int day = 1; day <= 31; ++day) {
            const int32_t x = TresorDayToX(drawing, Day(day, 1));
            EXPECT_EQ((TresorXToDate(drawing, x) - Day(1, 1)) / 86400, uint32_t(day - 1)) << day;
        }
        EXPECT_EQ(TresorDayToX(drawing, Day(31, 1)), drawing.width - 1);
    }
}

// ---- filters

TEST_F(Engine, FilterTotalsAreNetOfVatAndSplitFiltersTakeTheirLines) {
    const short all = AddFilter(0, 0, false);
    const short byLine = AddFilter(1, 2, true);
    Operation op = MakeOp(119.60, kOpEngage, Day(3, 4), 9);
    op.montantTva = 19.60;
    Add(op);
    ExtMontantSet total;
    Totaux().GetFiltreMonthTotaux(all, 4, 2026, &total);
    EXPECT_NEAR(total.recette.engage, 100, 1e-9);
    // -100 split into -60 (category 2, admitted) and -40: the filter holds -60,
    // whether or not the operation itself is admitted.
    const int32_t id = Add(MakeOp(-100, kOpEngage, Day(3, 4), 9));
    AddLine(id, MakeLine(-60, 0, 2, 4));
    AddLine(id, MakeLine(-40, 0, 3, 4));
    Totaux().GetFiltreMonthTotaux(byLine, 4, 2026, &total);
    EXPECT_DOUBLE_EQ(double(total), -60);
    CPArray_T<FiltreTotalItem> row;
    Totaux().FiltreTotauxToArray(999, 3, 2026, 5, 2026, row, &total);
    EXPECT_EQ(row.GetNumItems(), 3u);
    EXPECT_TRUE(total.IsNull());
    uint16_t month = 0, year = 0;
    uint32_t cursor = 0;
    ASSERT_TRUE(Totaux().GetFirstFiltreTotaux(byLine, &month, &year, &total, &cursor));
    EXPECT_FALSE(Totaux().GetNextFiltreTotaux(byLine, &month, &year, &total, &cursor));
    EXPECT_EQ(cursor, 1u);
}

TEST_F(Engine, ANewFilterIsComputedAloneAndARemovedOneDropsEmptyMonths) {
    const short first = AddFilter(0, 0, false);
    Add(MakeOp(-10, kOpEngage, Day(3, 4)));
    const int32_t gone = Add(MakeOp(-5, kOpEngage, Day(3, 5)));
    compte.DeleteOperation(gone);
    const short second = AddFilter(2, 0, false);
    ExtMontantSet total;
    Totaux().GetFiltreMonthTotaux(first, 4, 2026, &total);
    EXPECT_DOUBLE_EQ(double(total), -10);
    Totaux().GetFiltreMonthTotaux(second, 4, 2026, &total);
    EXPECT_DOUBLE_EQ(double(total), -10);
    FiltreItem item;
    ASSERT_TRUE(Totaux().GetFilterItem(first, &item));
    EXPECT_EQ(item.GetNbOfTotalItems(), 2u); // May came back to exactly zero
    compte.GetFilters()->RemoveResource(second);
    EXPECT_FALSE(Totaux().GetFilterItem(second, &item));
    ASSERT_TRUE(Totaux().GetFilterItem(first, &item));
    EXPECT_EQ(item.GetNbOfTotalItems(), 1u);
}

// ---- securities

struct Securities : Engine {
    short titre = 0;
    CPPeriod period{Day(1, 1), Day(31, 12)};
    Securities() {
        titre = AddTitre(100, 1000, 10, 12);
        Totaux().LoadTitres(period);
    }
    int32_t Trade(double montant, double quantity, uint32_t date) {
        Operation op = MakeOp(montant, kOpPointe, date);
        op.isATitre = 1;
        op.titre = titre;
        op.quantity = quantity;
        return Add(op);
    }
    TitreTotalItem Item() {
        TitreTotalItem item;
        EXPECT_TRUE(Totaux().GetTitreTotalItem(titre, &item));
        return item;
    }
};

TEST_F(Securities, GainFollowsPurchasesAndAClosedPositionLeavesNoPeriodBalance) {
    EXPECT_DOUBLE_EQ(Item().total.plusValue.pointe, 200);
    Trade(600, 50, Day(3, 3));
    TitreTotalItem item = Item();
    EXPECT_DOUBLE_EQ(item.period.quantiteAchetee.pointe, 50);
    EXPECT_DOUBLE_EQ(item.period.totalAchats.pointe, 600);
    EXPECT_DOUBLE_EQ(item.period.quantite.pointe, 150);
    EXPECT_DOUBLE_EQ(item.period.solde.pointe, 1600);
    EXPECT_DOUBLE_EQ(item.period.plusValue.pointe, 200);
    Trade(-2000, 150, Day(4, 5));
    item = Item();
    EXPECT_DOUBLE_EQ(item.period.solde.pointe, 0);
    EXPECT_DOUBLE_EQ(item.period.plusValue.pointe, 0);
    EXPECT_DOUBLE_EQ(item.total.solde.pointe, -400);
    EXPECT_DOUBLE_EQ(item.total.plusValue.pointe, 400);
    MontantSet gain;
    Totaux().GetTitresPlusValue(&gain);
    EXPECT_DOUBLE_EQ(gain.pointe, 400);
    // After the period: only the total parts move.
    Trade(120, 10, Day(5, 1, 2027));
    EXPECT_DOUBLE_EQ(Item().period.quantite.pointe, 0);
    EXPECT_DOUBLE_EQ(Item().total.quantite.pointe, 10);
}

TEST_F(Securities, SharesBookedBeforeASplitAndShownAfterIt) {
    Titre record;
    compte.GetTitres()->GetResource(titre, &record);
    record.nbOfSplits = 1;
    record.splits[0].date = Day(1, 2);
    record.splits[0].from = 1;
    record.splits[0].to = 2;
    compte.GetTitres()->SetResource(titre, record);
    // A change of the set reloads the module over no period; the view asks again.
    EXPECT_EQ(Totaux().GetTitresPeriod(), CPPeriod(0, 0));
    Totaux().LoadTitres(period);
    Trade(1000, 200, Day(1, 3));
    EXPECT_DOUBLE_EQ(Item().period.quantiteAchetee.pointe, 100);
    TitreTotalValues values;
    Totaux().GetTitrePeriodTotal(period, titre, &values);
    EXPECT_DOUBLE_EQ(values.quantiteAchetee.pointe, 200);
}

TEST_F(Securities, RealisedGainByWeightedAveragePrice) {
    double gain = -1, start = 0, end = 0;
    float percentage = -1;
    Totaux().GetTitrePeriodFisc(period, titre, &gain, &percentage, &start, &end, true, true, true);
    EXPECT_DOUBLE_EQ(gain, 0);
    EXPECT_FLOAT_EQ(percentage, 0);
    EXPECT_DOUBLE_EQ(start, 10);
    EXPECT_DOUBLE_EQ(end, 10);

    Titre record;
    compte.GetTitres()->GetResource(titre, &record);
    record.initialQuantity = 10;
    record.initialPAMP = 100;
    compte.GetTitres()->SetResource(titre, record);
    // Same day: the purchase is taken first.
    Trade(-600, 5, Day(6, 6));
    Trade(1200, 10, Day(6, 6));
    Totaux().GetTitrePeriodFisc(period, titre, &gain, &percentage, &start, &end, true, true, true);
    EXPECT_DOUBLE_EQ(gain, 50);
    EXPECT_NEAR(percentage, 9.0909f, 1e-3);
    EXPECT_DOUBLE_EQ(start, 100);
    EXPECT_DOUBLE_EQ(end, 110);
}

TEST_F(Securities, AnUnknownSecurityChangesNothing) {
    Operation op = MakeOp(500, kOpPointe, Day(3, 3));
    op.isATitre = 1;
    op.titre = 77;
    Add(op);
    EXPECT_DOUBLE_EQ(Totaux().GetTitresTotal().total.quantite.pointe, 100);
}

} // namespace
