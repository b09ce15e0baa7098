// The loan and investment calculator: its figures against ones worked out by hand,
// the repayment table's rows, and the dialog driven by events: a loan computed and
// shown as a table, stored on OK, and a duration out of bounds refused.
#include "register/VUVAmortissementItems.h"
#include "core/CPString.h"
#include "register/VUVEmpruntDialog.h"
#include "core/CPClipboard.h"
#include "core/CPHandle.h"
#include "platform/MacRoman.h"
#include "platform/testkit/PlatformScript.h"
#include "tests/register/EntryDialogTestSupport.h"
#include "tests/support/HeadlessFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

namespace {

std::string Text(const unsigned char* p) {
    return CPPascalToUTF8(p);
}

TEST(EmpruntFigures, RatesAndFactors) {
    // A yearly rate is an equivalent monthly rate for an investment, a twelfth for a loan.
    const struct {
        const char* name;
        VUVCalculTerms terms;
        double rate;
        short months;
    } terms[] = {
        {"investment 12 % a year", VUVPlacementTerms(12, true, 1, true), 0.009488792934583, 12},
        {"investment 1 % a month", VUVPlacementTerms(1, false, 12, false), 0.01, 12},
        {"loan 12 % a year", VUVEmpruntTerms(12, true, 1, true, 0), 0.01, 12},
        {"loan 5 % and insurance 0.3 % a year", VUVEmpruntTerms(5, true, 10, true, 0.3), 0.053 / 12, 120},
        {"loan 0 %", VUVEmpruntTerms(0, true, 10, true, 0), 0, 120},
        {"duration 0", VUVEmpruntTerms(5, true, 0, true, 0), 5.0 / 1200, 0},
        {"duration 1000 years", VUVEmpruntTerms(5, true, 1000, true, 0), 5.0 / 1200, 0},
        {"999 years is the longest", VUVPlacementTerms(5, false, 999, true), 0.05, 11988},
    };
    for (const auto& c : terms) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(c.terms.rate, c.rate, 1e-12);
        EXPECT_EQ(c.terms.months, c.months);
    }

    const struct {
        const char* name;
        short kind;
        double rate;
        short months;
        double factor;
    } factors[] = {
        {"a sum at 1 % over 12 months", 1, 0.01, 12, 1.126825030131970},
        {"deposits at the start of each month", 2, 0.01, 12, 12.809328043328946},
        {"capital behind 12 withdrawals", 3, 0.01, 12, 11.255077473484642},
        {"a sum at 12 % a year, equivalent monthly", 1, 0.009488792934583, 12, 1.12},
        {"a sum at 0 %", 1, 0, 12, 1},
        {"deposits at 0 %", 2, 0, 12, 12},
        {"withdrawals at 0 %", 3, 0, 12, 12},
    };
    for (const auto& c : factors) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(VUVPlacementFactor(c.kind, c.rate, c.months), c.factor, 1e-9);
    }
    EXPECT_DOUBLE_EQ(annuity(0, -12), -12);
}

TEST(EmpruntFigures, Loans) {
    const struct {
        const char* name;
        double capital, rate;
        short months;
        double insurance, instalment, total, cost;
    } loans[] = {
        {"100000 at 12 % a year over a year", 100000, 0.01, 12, 0, 8884.878867834166, 106618.546414009994,
         6618.546414009994},
        {"12000 at 0 % over a year", 12000, 0, 12, 0, 1000, 12000, 0},
        {"insurance 0.3 % added to 5 %", 100000, 0.053 / 12, 120, 0, 1075.379462624424, 129045.535514930874,
         29045.535514930874},
        {"insurance of 20 an instalment", 100000, 0.05 / 12, 120, 20, 1060.6551523907553, 129678.61828689065,
         29678.618286890647},
    };
    for (const auto& c : loans) {
        SCOPED_TRACE(c.name);
        const VUVEmpruntFigures f = VUVEmpruntCompute(c.capital, c.rate, c.months, c.insurance);
        EXPECT_NEAR(f.instalment, c.instalment, 1e-6);
        EXPECT_NEAR(f.total, c.total, 1e-6);
        EXPECT_NEAR(f.cost, c.cost, 1e-6);
    }
    // The insurance per instalment adds n times itself to the total.
    const VUVEmpruntFigures without = VUVEmpruntCompute(100000, 0.05 / 12, 120, 0);
    const VUVEmpruntFigures with = VUVEmpruntCompute(100000, 0.05 / 12, 120, 20);
    EXPECT_NEAR(with.total - without.total, 2400, 1e-6);

    PlacementEmprunt record;
    EXPECT_EQ(VUVPlacementEmpruntMonths(record), 144);
    record.dureeUnit = kTimeMonths, record.duree = 30;
    EXPECT_EQ(VUVPlacementEmpruntMonths(record), 30);
}

struct EmpruntDialog : HeadlessFixture {
    bool Run(const char* script, const char* out, const std::function<void()>& program) {
        return RunDialogScript(*backend, script, out, program);
    }
};

// The table's rows over a dialog's figures: months and years, the last row, a rate of 0,
// and rows read out of order or after the figures change.
TEST_F(EmpruntDialog, TableRows) {
    CPDialog dialog(1033);
    ASSERT_NE(dialog.GetDialog(), nullptr);
    double capital = 100000, rate = 0.05 / 12, instalment = 0, cost = 0;
    const VUVEmpruntFigures f = VUVEmpruntCompute(capital, rate, 120, 20);
    instalment = f.instalment, cost = f.cost;
    VUVAmortissementTable table(&dialog, 47, false, capital, rate, instalment, cost);
    VUVAmortissementTexts t;
    const struct {
        short row;
        const char *month, *year;
    } calendar[] = {{0, "1", "1"}, {11, "12", "1"}, {12, "13", "2"}, {119, "120", "10"}};
    for (const auto& c : calendar) {
        SCOPED_TRACE(c.row);
        VUVAmortissementRowTexts(table.Row(c.row), 2, false, t);
        EXPECT_EQ(Text(t.month), c.month);
        EXPECT_EQ(Text(t.year), c.year);
    }
    // Last month: nothing due, and only the insurance still to pay.
    const VUVAmortissementStep last = table.Row(119);
    EXPECT_EQ(last.ShownCapitalDue(), 0);
    EXPECT_NEAR(last.ShownCostToPay(), 120 * 20, 1e-6);
    VUVAmortissementRowTexts(last, 2, true, t);
    EXPECT_EQ(Text(t.capital), "0,00");
    EXPECT_EQ(Text(t.cost), "2\xC2\xA0" "400,00");

    // Backwards, the same row as from the start; interest of the first month exactly.
    const VUVAmortissementStep first = table.Row(0);
    EXPECT_NEAR(first.interest, 100000 * 0.05 / 12, 1e-9);
    EXPECT_NEAR(first.principal, f.instalment - first.interest, 1e-9);
    const VUVAmortissementStep middle = table.Row(60);
    table.Row(100);
    EXPECT_EQ(table.Row(60).capitalDue, middle.capitalDue);

    // New figures are read at once, even for a row already computed.
    capital = 12000, rate = 0;
    instalment = 1000, cost = 0;
    for (short row : {0, 5, 11}) {
        SCOPED_TRACE(row);
        const VUVAmortissementStep s = table.Row(row);
        EXPECT_EQ(s.interest, 0);
        EXPECT_EQ(s.principal, 1000);
        EXPECT_NEAR(s.capitalDue, 12000 - 1000.0 * (row + 1), 1e-9);
    }
}

// Window content coordinates: Calculate at (66, 334), the table button at (174, 334),
// Copy at (282, 334), Cancel at (472, 334), OK at (576, 334).
TEST_F(EmpruntDialog, LoanComputedShownAsTableAndStored) {
    PlacementEmprunt record;
    record.montant = 100000, record.taux = 12, record.duree = 1, record.assurance = 20, record.assuranceType = 1;
    bool confirmed = false;
    EXPECT_TRUE(Run(R"S(
screen 1440x900
window "Emprunts et placements"
assert view "item38" value=""
click 66,334
assert view "item38" value="Échéance : 8884,88 + 20,00 = 8904,88"
assert view "item39" value="Coût : 6858,55 (7 %)"
assert view "item40" value="Total : 106858,55"
click 174,334
assert view "item45" value="Emprunt de 100000,00 au taux mensuel de 1,00 % sur 12 mois"
snapshot "emprunt-table"
click 282,334
click 174,334
click 576,334
)S",
                    "emprunt", [&] { confirmed = VUVEmpruntPlacementDialog(&record, true); }));
    EXPECT_TRUE(confirmed);
    EXPECT_EQ(record.type, 3);
    EXPECT_NEAR(record.resultat, 8884.878867834166 + 20, 1e-6);
    EXPECT_EQ(double(record.assurance), 20);
    EXPECT_EQ(record.assuranceType, 1);

    // The table as text: its titles, then a line a month.
    Handle copied = nullptr;
    ASSERT_TRUE(CPGetScrapData(CPFourCC("TEXT"), &copied));
    CPStackHandle holder(copied);
    const std::string text = PlatformMacRomanToUTF8(std::string(*copied, CPGetHandleSize(copied)));
    EXPECT_EQ(text.rfind("Mois\tAn\tIntérêts\tCapital remboursé\tCoût restant\tCapital restant\r1\t1\t1000,00\t", 0),
              0u)
        << text;
    EXPECT_NE(text.find("\r12\t1\t87,97\t8796,91\t240,00\t0,00\r"), std::string::npos) << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\r'), 13);
}

// Out of bounds, the duration is refused with the validation message and the dialog
// stays; cancelled, the record is as it came.
TEST_F(EmpruntDialog, DurationOutOfBoundsIsRefused) {
    PlacementEmprunt record;
    bool confirmed = true;
    EXPECT_TRUE(Run(R"S(
screen 1440x900
window "Emprunts et placements"
click 240,132
key Delete
key Delete
type "1000"
answer alert button=1
click 576,334
expect alert contains "Le nombre doit être compris entre 1 et 999"
assert view "item29" value="1000 [sel=0,4]"
click 472,334
)S",
                    "emprunt-bounds", [&] { confirmed = VUVEmpruntPlacementDialog(&record, true); }));
    EXPECT_FALSE(confirmed);
    EXPECT_EQ(int(record.duree), 12);
    EXPECT_EQ(double(record.resultat), 0);
}
// Monthly deposits of 100 at 1 % a month for a year: a rate over 100 % is refused
// first; the final capital is shown and stored with what the known amount was.
TEST_F(EmpruntDialog, DepositsComputedAndStored) {
    PlacementEmprunt record;
    record.type = 1, record.montantType = 2, record.montant = 100;
    record.taux = 1, record.tauxUnit = kTimeMonths, record.duree = 12, record.dureeUnit = kTimeMonths;
    // The investment's rate field at (226, 128), its end at (260, 128).
    bool confirmed = false;
    EXPECT_TRUE(Run(R"S(
screen 1440x900
window "Emprunts et placements"
assert view "item8" value="Versement mensuel"
assert view "item9" value="Capital final"
assert view "item6" value="state=1"
click 260,128
key Delete
key Delete
key Delete
key Delete
type "150"
answer alert button=1
click 576,334
expect alert contains "Le nombre doit être compris entre 0,00 et 100,00"
type "1"
click 66,334
assert view "item20" value="Résultat : 1280,93"
click 576,334
)S",
                    "placement", [&] { confirmed = VUVEmpruntPlacementDialog(&record, true); }));
    EXPECT_TRUE(confirmed);
    EXPECT_EQ(record.type, 1);
    EXPECT_EQ(record.montantType, 2);
    EXPECT_NEAR(double(record.resultat), 1280.9328043328946, 1e-6);
    EXPECT_EQ(double(record.taux), 1);
    EXPECT_EQ(int(record.tauxUnit), int(kTimeMonths));
}
}  // namespace
