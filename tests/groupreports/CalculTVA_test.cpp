// The VAT computation: which period each line lands in, what it adds, and the
// declared, forecast and outstanding figures derived from the computed ones.
#include "groupreports/VUVCalculTVA.h"
#include "tests/groupreports/TVAFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace tva_test {
namespace {

using Field = VUVTVAField;
enum Which { kCalculee, kDeclaree, kRestant };

struct Expect {
    int year, period;
    Which which;
    Field field;
    double value;
};

struct Case {
    const char* name;
    std::function<void(VUVUserCalculTVAPrefs&)> settings;
    std::function<void(TVAFixture&)> data;
    std::vector<Expect> expects;
    // Periods that must not exist (year, period).
    std::vector<std::pair<int, int>> absent;
};

void NoSettings(VUVUserCalculTVAPrefs&) {}

const DeclarationTVA& Of(const VUVCalculTVAItem& item, Which which) {
    return which == kCalculee ? item.calculee : which == kDeclaree ? item.declaree : item.restant;
}

struct CalculTVATest : TVAFixture {
    // A computation fed from both accounts after the data and the settings.
    std::unique_ptr<VUVCalculTVA> Fresh(const std::function<void(VUVUserCalculTVAPrefs&)>& settings) {
        auto calcul = std::make_unique<VUVCalculTVA>(*group);
        settings(calcul->GetPrefs());
        calcul->Reset();
        calcul->PreloadCompte(*euros);
        calcul->PreloadCompte(*dollars);
        calcul->Update();
        return calcul;
    }
};

const Case kCases[] = {
    {"receipts: a reconciled sale counts in the month of its reconciliation", NoSettings,
     [](TVAFixture& f) { f.Add(*f.euros, TVAFixture::TVAOp(1196, 196, kNormale, kOpPointe, Day(20, 5), Day(3, 6))); },
     {{2026, 6, kCalculee, VUV_TVA_FIELD(baseN), 1000}, {2026, 6, kCalculee, VUV_TVA_FIELD(tvaN), 196},
      {2026, 6, kCalculee, VUV_TVA_FIELD(ventes), 1000}, {2026, 6, kCalculee, VUV_TVA_FIELD(tvaDue), 196}},
     {{2026, 5}}},
    {"debits: the same sale counts under its own date", [](VUVUserCalculTVAPrefs& p) { p.tvaSurDebits = 1; },
     [](TVAFixture& f) { f.Add(*f.euros, TVAFixture::TVAOp(1196, 196, kNormale, kOpPointe, Day(20, 5), Day(3, 6))); },
     {{2026, 5, kCalculee, VUV_TVA_FIELD(tvaN), 196}}, {{2026, 6}}},
    {"a rate due on debits dates by the operation under receipts", NoSettings,
     [](TVAFixture& f) { f.Add(*f.euros, TVAFixture::TVAOp(1196, 196, kDebits, kOpPointe, Day(20, 5), Day(3, 6))); },
     {{2026, 5, kCalculee, VUV_TVA_FIELD(tvaN), 196}}, {{2026, 6}}},
    {"reconciled without reconciliation date: its own date", NoSettings,
     [](TVAFixture& f) { f.Add(*f.euros, TVAFixture::TVAOp(1196, 196, kNormale, kOpPointe, Day(20, 4))); },
     {{2026, 4, kCalculee, VUV_TVA_FIELD(tvaN), 196}}, {}},
    {"forecast off: a committed sale counts nowhere", NoSettings,
     [](TVAFixture& f) { f.Add(*f.euros, TVAFixture::TVAOp(1196, 196, kNormale, kOpEngage, Day(20, 5))); }, {},
     {{2026, 5}, {2026, 6}}},
    {"forecast on: a committed sale of last month counts today",
     [](VUVUserCalculTVAPrefs& p) { p.previsionnel = 1; },
     [](TVAFixture& f) { f.Add(*f.euros, TVAFixture::TVAOp(1196, 196, kNormale, kOpEngage, Day(20, 5))); },
     {{2026, 6, kCalculee, VUV_TVA_FIELD(tvaN), 196}}, {{2026, 5}}},
    {"forecast on: a reconciliation date in the future dates the line",
     [](VUVUserCalculTVAPrefs& p) { p.previsionnel = 1; },
     [](TVAFixture& f) {
         f.Add(*f.euros, TVAFixture::TVAOp(1196, 196, kNormale, kOpPrevu, Day(20, 5), Day(10, 8)));
     },
     {{2026, 8, kCalculee, VUV_TVA_FIELD(tvaN), 196}}, {{2026, 6}}},
    {"an operation split in two: its own line adds nothing, each split line half", NoSettings,
     [](TVAFixture& f) {
         const int32_t id = f.Add(*f.euros, TVAFixture::TVAOp(1196, 196, kNormale, kOpPointe, Day(2, 6)));
         f.AddLine(*f.euros, id, TVAFixture::TVALine(598, 98, kNormale, 6));
         f.AddLine(*f.euros, id, TVAFixture::TVALine(598, 98, kReduite, 6));
     },
     {{2026, 6, kCalculee, VUV_TVA_FIELD(baseN), 500}, {2026, 6, kCalculee, VUV_TVA_FIELD(tvaN), 98},
      {2026, 6, kCalculee, VUV_TVA_FIELD(baseR), 500}, {2026, 6, kCalculee, VUV_TVA_FIELD(tvaR), 98},
      {2026, 6, kCalculee, VUV_TVA_FIELD(ventes), 1000}},
     {}},
    {"an intra-EU purchase is self-assessed and leaves the VAT due", NoSettings,
     [](TVAFixture& f) { f.Add(*f.euros, TVAFixture::TVAOp(-1000, 0, kAcqui, kOpPointe, Day(2, 6))); },
     {{2026, 6, kCalculee, VUV_TVA_FIELD(acquiCEE), 1000}, {2026, 6, kCalculee, VUV_TVA_FIELD(baseN), 1000},
      {2026, 6, kCalculee, VUV_TVA_FIELD(tvaN), 196}, {2026, 6, kCalculee, VUV_TVA_FIELD(tvaAcquiCEE), 196},
      {2026, 6, kCalculee, VUV_TVA_FIELD(tvaDed), 196}, {2026, 6, kCalculee, VUV_TVA_FIELD(tvaDue), 0}},
     {}},
    {"purchases, fixed assets, exports, deliveries, overseas and outside the scope", NoSettings,
     [](TVAFixture& f) {
         f.Add(*f.euros, TVAFixture::TVAOp(-598, -98, kDed, kOpPointe, Day(2, 6)));
         f.Add(*f.euros, TVAFixture::TVAOp(-1196, -196, kDedImmo, kOpPointe, Day(3, 6)));
         f.Add(*f.euros, TVAFixture::TVAOp(700, 0, kExport, kOpPointe, Day(4, 6)));
         f.Add(*f.euros, TVAFixture::TVAOp(300, 0, kLivraison, kOpPointe, Day(5, 6)));
         f.Add(*f.euros, TVAFixture::TVAOp(1085, 85, kDOM, kOpPointe, Day(6, 6)));
         f.Add(*f.euros, TVAFixture::TVAOp(-50, -5, kHorsChamp, kOpPointe, Day(7, 6)));
     },
     {{2026, 6, kCalculee, VUV_TVA_FIELD(tvaDed), 98}, {2026, 6, kCalculee, VUV_TVA_FIELD(tvaDedImmo), 196},
      {2026, 6, kCalculee, VUV_TVA_FIELD(exportHorsCEE), 700},
      {2026, 6, kCalculee, VUV_TVA_FIELD(livraisonCEE), 300},
      {2026, 6, kCalculee, VUV_TVA_FIELD(baseN_dom), 1000}, {2026, 6, kCalculee, VUV_TVA_FIELD(tvaN_dom), 85},
      {2026, 6, kCalculee, VUV_TVA_FIELD(ventes), 1000},
      // 85 - 98 - 196: a credit of 209 carried on.
      {2026, 6, kCalculee, VUV_TVA_FIELD(tvaCreditAReporter), 209}},
     {}},
    {"a sale in dollars converts into the reference currency", NoSettings,
     [](TVAFixture& f) { f.Add(*f.dollars, TVAFixture::TVAOp(1196, 196, kNormale, kOpPointe, Day(2, 6))); },
     {{2026, 6, kCalculee, VUV_TVA_FIELD(baseN), 800}, {2026, 6, kCalculee, VUV_TVA_FIELD(tvaN), 156.8}}, {}},
    {"payments count in their booking month, refunds apart, 0 changes nothing", NoSettings,
     [](TVAFixture& f) {
         f.Add(*f.euros, TVAFixture::TVAOp(-800, 0, kVersement, kOpPrevu, Day(10, 4), 0, 3));
         f.Add(*f.euros, TVAFixture::TVAOp(300, 0, kVersement, kOpEngage, Day(12, 4), 0, 3));
         f.Add(*f.euros, TVAFixture::TVAOp(0, 0, kVersement, kOpEngage, Day(12, 4), 0, 3));
     },
     {{2026, 3, kCalculee, VUV_TVA_FIELD(tvaReversee), 800},
      {2026, 3, kCalculee, VUV_TVA_FIELD(tvaRemboursee), 300}},
     {{2026, 4}}},
    {"quarterly: a payment booked to March is in the first quarter",
     [](VUVUserCalculTVAPrefs& p) { p.frequence = kTVATrimestrielle; },
     [](TVAFixture& f) { f.Add(*f.euros, TVAFixture::TVAOp(-800, 0, kVersement, kOpPrevu, Day(10, 4), 0, 3)); },
     {{2026, 1, kCalculee, VUV_TVA_FIELD(tvaReversee), 800}}, {{2026, 2}}},
    {"a payment split line counts in its own booking month", NoSettings,
     [](TVAFixture& f) {
         const int32_t id = f.Add(*f.euros, TVAFixture::TVAOp(-500, 0, kVersement, kOpEngage, Day(10, 2), 0, 2));
         f.AddLine(*f.euros, id, TVAFixture::TVALine(-200, 0, kVersement, 3));
     },
     // The operation's own payment is what its split line does not cover.
     {{2026, 3, kCalculee, VUV_TVA_FIELD(tvaReversee), 200},
      {2026, 2, kCalculee, VUV_TVA_FIELD(tvaReversee), 300}},
     {}},
    {"a credit carried in from the settings",
     [](VUVUserCalculTVAPrefs& p) { p.encours = 100; },
     [](TVAFixture& f) { f.Add(*f.euros, TVAFixture::TVAOp(-299, -49, kDed, kOpPointe, Day(2, 5))); },
     {{2026, 5, kCalculee, VUV_TVA_FIELD(tvaCredit), 100},
      {2026, 5, kCalculee, VUV_TVA_FIELD(tvaCreditAReporter), 149}},
     {}},
    {"two returns of one period add up; a return without operations makes its period", NoSettings,
     [](TVAFixture& f) {
         f.Add(*f.euros, TVAFixture::TVAOp(1196, 196, kNormale, kOpPointe, Day(2, 4)));
         f.Add(*f.euros, TVAFixture::TVAOp(2392, 392, kNormale, kOpPointe, Day(2, 5)));
         DeclarationTVA d;
         d.annee = 2026;
         d.periode = 4;
         d.baseN = 600;
         d.tvaN = 117.6;
         f.AddDeclaration(d, "avril 1");
         d.baseN = 400;
         d.tvaN = 78.4;
         f.AddDeclaration(d, "avril 2");
         d.periode = 2;
         d.baseN = 0;
         d.tvaN = 10;
         f.AddDeclaration(d, "fevrier");
     },
     {// Rounded to whole units as they add up: 118, then 196.4.
      {2026, 4, kDeclaree, VUV_TVA_FIELD(tvaN), 196}, {2026, 4, kDeclaree, VUV_TVA_FIELD(tvaAReverser), 196},
      {2026, 4, kRestant, VUV_TVA_FIELD(tvaN), -10}, {2026, 2, kRestant, VUV_TVA_FIELD(tvaN), -10},
      {2026, 5, kRestant, VUV_TVA_FIELD(tvaN), 382}, {2026, 5, kRestant, VUV_TVA_FIELD(baseN), 2000}},
     {}},
    {"a forecast declares what remains, never below 0",
     [](VUVUserCalculTVAPrefs& p) { p.previsionnel = 1; },
     [](TVAFixture& f) {
         f.Add(*f.euros, TVAFixture::TVAOp(-1196, -196, kNormale, kOpPointe, Day(2, 6)));
         f.Add(*f.euros, TVAFixture::TVAOp(1196.4, 196.4, kNormale, kOpPointe, Day(2, 7), Day(2, 7)));
     },
     {{2026, 6, kDeclaree, VUV_TVA_FIELD(tvaN), 0}, {2026, 6, kDeclaree, VUV_TVA_FIELD(baseN), 0},
      {2026, 6, kRestant, VUV_TVA_FIELD(tvaN), -196},
      // July carries June's -196: 0.4 left, forecast 0 after rounding to whole units.
      {2026, 7, kDeclaree, VUV_TVA_FIELD(tvaN), 0}, {2026, 7, kRestant, VUV_TVA_FIELD(tvaN), 0.4}},
     {}},
    {"returns of a period outside the frequency or of year 0 make no column", NoSettings,
     [](TVAFixture& f) {
         DeclarationTVA d;
         d.annee = 2026;
         d.periode = 13;
         d.tvaN = 50;
         f.AddDeclaration(d, "mois 13");
         d.annee = 0;
         d.periode = 3;
         f.AddDeclaration(d, "annee 0");
     },
     {}, {{2026, 13}, {0, 3}}},
};

TEST_F(CalculTVATest, DatingAndFeedingCases) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Each case on empty accounts and no returns.
        for (MemoryCompte* compte : {euros.get(), dollars.get()}) {
            Operation op;
            int32_t id = 0;
            std::vector<int32_t> ids;
            for (bool more = compte->GetFirstOperation(op, id); more; more = compte->GetNextOperation(op, id))
                ids.push_back(id);
            for (int32_t each : ids) compte->DeleteOperation(each);
        }
        CPResourceSet* returns = group->GetDeclarationsTVA();
        while (returns->GetResourcesCount() > 0) returns->RemoveResource(returns->GetNthResource(1, false));
        c.data(*this);
        auto calcul = Fresh(c.settings);
        for (const Expect& e : c.expects) {
            const int at = calcul->FindItem(uint16_t(e.year), uint16_t(e.period));
            ASSERT_GE(at, 0) << "no period " << e.period << "/" << e.year;
            EXPECT_NEAR(Fig(Of(calcul->Items()[size_t(at)], e.which), e.field), e.value, 1e-6)
                << "period " << e.period << "/" << e.year << " figure of return " << int(e.which);
        }
        for (auto [year, period] : c.absent)
            EXPECT_LT(calcul->FindItem(uint16_t(year), uint16_t(period)), 0) << period << "/" << year;
    }
}

TEST_F(CalculTVATest, SelfAssessmentFlagAndLastReturnId) {
    Add(*euros, TVAOp(-1000, 0, kAcqui, kOpPointe, Day(2, 6)));
    DeclarationTVA d;
    d.annee = 2026;
    d.periode = 6;
    AddDeclaration(d, "juin 1");
    AddDeclaration(d, "juin 2");
    auto calcul = Fresh(NoSettings);
    const VUVCalculTVAItem& june = calcul->Items()[size_t(calcul->FindItem(2026, 6))];
    EXPECT_TRUE(june.autoLiquidation);
    CPResourceSet* set = group->GetDeclarationsTVA();
    EXPECT_EQ(june.declarationID, set->GetNthResource(2, true));
}

TEST_F(CalculTVATest, PeriodsOfEachKind) {
    const VUVCalculTVAItem month(kTVAMensuelle, 2026, 11), quarter(kTVATrimestrielle, 2026, 11),
        year(kTVAAnnuelle, 2026, 11), unknown(7, 2026, 11);
    EXPECT_EQ(month.periode, 11);
    EXPECT_EQ(quarter.periode, 4);
    EXPECT_EQ(year.periode, 1);
    EXPECT_EQ(unknown.periode, 0);
    EXPECT_EQ(month.GetFirstDay(), Day(1, 11));
    EXPECT_EQ(month.GetLastDay(), Day(30, 11));
    EXPECT_EQ(quarter.GetFirstDay(), Day(1, 10));
    EXPECT_EQ(quarter.GetFirstNextDay(), Day(1, 1, 2027));
    EXPECT_EQ(quarter.GetLastDay(), Day(31, 12));
    EXPECT_EQ(year.GetLastDay(), Day(31, 12));
    EXPECT_EQ(unknown.GetFirstDay(), 0u);
    EXPECT_TRUE(quarter.IsConcerned(Day(15, 12)));
    EXPECT_FALSE(quarter.IsConcerned(Day(15, 12, 2025)));
    unsigned char text[256] = {4, 'k', 'e', 'p', 't'};
    unknown.GetName(text);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(text + 1), text[0]), "kept");
}

} // namespace
} // namespace tva_test
