// Currencies of the group: the table, the fixed euro rates, conversions with their
// rounding, the roundest origin amount and the currency of each listed account.
#include "core/CPColors.h"
#include "core/CPDevise.h"
#include "core/CPException.h"
#include "tests/support/FakeGroupCompte.h"
#include "tests/support/MemoryUserPreferences.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestStrings.h"

#include <gtest/gtest.h>

namespace {

uint32_t Code(const char (&s)[5]) {
    return CPFourCC(s);
}

struct Devises : ::testing::Test {
    MemoryUserPreferences group;

    // A currency record under its code; base 1 unless told.
    short Add(const std::string& code, double taux, double base = 1.0, const std::string& monnaie = "",
              const std::string& symbol = "") {
        Devise d;
        d.taux = taux;
        d.base = base;
        Pascal m(monnaie), s(symbol);
        std::memcpy(d.monnaie, m.b, size_t(m.b[0]) + 1);
        std::memcpy(d.symbol, s.b, size_t(s.b[0]) + 1);
        const short id = group.GetDevises()->GetUniqueID();
        group.GetDevises()->AddResource(id, Pascal(code), d, nullptr);
        return id;
    }
    void Reference(const std::string& code, const std::string& monnaie = "Euro", const std::string& symbol = "E") {
        Devise d;
        Pascal m(monnaie), s(symbol);
        std::memcpy(d.monnaie, m.b, size_t(m.b[0]) + 1);
        std::memcpy(d.symbol, s.b, size_t(s.b[0]) + 1);
        group.GetDevises()->AddResource(1, Pascal(code), d, nullptr);
    }
};

} // namespace

TEST(EuroZone, FixedRatesOfTheLegacyCurrencies) {
    const struct {
        const char* code;
        double rate;
    } cases[] = {{"FRF ", 6.55957},  {"BEF ", 40.3399}, {"LUF ", 40.3399}, {"DEM ", 1.95583},
                 {"GRD ", 340.75},   {"ESP ", 166.386}, {"IEP ", 0.787564}, {"ITL ", 1936.27},
                 {"NLG ", 2.20371},  {"ATS ", 13.7603}, {"PTE ", 200.482}, {"FIM ", 5.94573}};
    for (const auto& c : cases) {
        double rate = 0;
        EXPECT_TRUE(CPIsDeviseZoneEuro(CPFourCC(c.code[0], c.code[1], c.code[2], c.code[3]), &rate)) << c.code;
        EXPECT_EQ(rate, c.rate) << c.code;
    }
    double untouched = 42;
    EXPECT_FALSE(CPIsDeviseZoneEuro(Code("EUR "), &untouched));
    EXPECT_FALSE(CPIsDeviseZoneEuro(Code("USD "), &untouched));
    EXPECT_EQ(untouched, 42);
}

TEST_F(Devises, CodesAndNames) {
    Reference("EUR", "Euro", "\xDB");
    const short usd = Add("USD", 0.9, 1.0, "Dollar US", "$");
    unsigned char name[256];
    EXPECT_EQ(MemoryUserPreferences::DeviseNameToCode(Pascal("US")), Code("US  "));
    EXPECT_EQ(MemoryUserPreferences::DeviseNameToCode(Pascal("USDOLLAR")), Code("USDO"));
    EXPECT_EQ(Text(MemoryUserPreferences::DeviseCodeToName(Code("USD "), name)), "USD");
    EXPECT_EQ(group.GetDeviseRef(), Code("EUR "));
    EXPECT_EQ(group.DeviseCodeToId(Code("USD ")), usd);
    EXPECT_EQ(group.DeviseCodeToId(0), 0);
    EXPECT_EQ(group.DeviseCodeToId(Code("JPY ")), 0);
    EXPECT_EQ(group.DeviseIdToCode(usd), Code("USD "));
    EXPECT_EQ(group.DeviseIdToCode(0), 0u);
    EXPECT_EQ(group.DeviseIdToCode(99), 0u);
    EXPECT_EQ(group.GetNthDevise(2), Code("USD "));
    EXPECT_EQ(group.GetNthDevise(3), 0u);
    EXPECT_EQ(group.GetDeviseIndex(0), 1);
    EXPECT_EQ(group.GetDeviseIndex(Code("USD ")), 2);
    EXPECT_EQ(group.GetDeviseIndex(Code("JPY ")), 0);
    EXPECT_EQ(Text(group.GetNthDeviseName(2, name)), "Dollar US");
    EXPECT_EQ(Text(group.GetDeviseName(short(0), name)), "Euro");
    EXPECT_EQ(Text(group.GetDeviseName(short(99), name)), "");
    // An unknown code names the reference currency.
    EXPECT_EQ(Text(group.GetDeviseName(Code("JPY "), name)), "Euro");
    EXPECT_EQ(Text(group.GetDeviseSymbol(short(0), name)), "");
    EXPECT_EQ(Text(group.GetDeviseSymbol(usd, name)), "$");
    EXPECT_EQ(Text(group.GetDeviseSymbol(Code("JPY "), name)), "");
    EXPECT_EQ(Text(group.GetDeviseSymbol(uint32_t(0), name)), "");
}

TEST_F(Devises, CoefficientsFollowTheFixedEuroRatesBeforeTheTable) {
    Reference("EUR");
    Add("FRF", 2.0); // ignored: the fixed rate wins
    Add("USD", 1.8, 2.0);
    Add("XAU", 7.5, 0.0); // a base of 0 leaves the rate alone
    EXPECT_EQ(group.GetDeviseCoeff(0), 1.0);
    EXPECT_EQ(group.GetDeviseCoeff(Code("EUR ")), 1.0);
    EXPECT_DOUBLE_EQ(group.GetDeviseCoeff(Code("FRF ")), 1.0 / 6.55957);
    EXPECT_DOUBLE_EQ(group.GetDeviseCoeff(Code("DEM ")), 1.0 / 1.95583); // not in the table
    EXPECT_DOUBLE_EQ(group.GetDeviseCoeff(Code("USD ")), 0.9);
    EXPECT_DOUBLE_EQ(group.GetDeviseCoeff(Code("XAU ")), 7.5);
    EXPECT_EQ(group.GetDeviseCoeff(Code("JPY ")), 1.0);
}

TEST_F(Devises, EuroFromALegacyReference) {
    Reference("FRF", "Franc", "F");
    Add("EUR", 3.0); // whatever the table holds
    EXPECT_DOUBLE_EQ(group.GetDeviseCoeff(Code("EUR ")), 6.55957);
    EXPECT_DOUBLE_EQ(group.DeviseToMontant(Code("EUR "), 15.24), 99.97);
}

TEST_F(Devises, ConversionsRoundHalfAwayFromZeroToTheGroupsDecimals) {
    Reference("EUR");
    Add("USD", 1.5);
    EXPECT_DOUBLE_EQ(group.MontantToDevise(Code("FRF "), 100.0), 655.96); // 655.957
    EXPECT_DOUBLE_EQ(group.DeviseToMontant(Code("FRF "), 100.0), 15.24);  // 15.2449...
    EXPECT_DOUBLE_EQ(group.DeviseToMontant(Code("FRF "), -100.0), -15.24);
    EXPECT_DOUBLE_EQ(group.DeviseToMontant(Code("USD "), 0.25), 0.38); // 0.375 away from zero
    EXPECT_DOUBLE_EQ(group.DeviseToMontant(Code("USD "), -0.25), -0.38);
    EXPECT_EQ(group.DeviseToMontant(Code("USD "), 0.00005), 0.0);
    group.SetDecimals(0);
    EXPECT_EQ(group.DeviseToMontant(Code("EUR "), 100.4), 100.4); // coefficient 1: untouched
    EXPECT_EQ(group.DeviseToMontant(Code("USD "), 3.0), 5.0);     // 4.5 -> 5
    group.SetDecimals(5);
    EXPECT_DOUBLE_EQ(group.DeviseToMontant(Code("FRF "), 100.0), 15.24490); // only cut
}

TEST_F(Devises, RoundestOriginAmount) {
    Reference("EUR");
    double amount = 15.24, origin = 0;
    // 99.97 FRF gives 15.24 EUR, and so does 100.00 FRF: the roundest is taken.
    ASSERT_TRUE(group.CalculateMontantOrigine(amount, Code("FRF "), Code("EUR "), &origin));
    EXPECT_DOUBLE_EQ(origin, 100.0);
    EXPECT_DOUBLE_EQ(amount, 15.24);
    // Upwards too: 9.97 FRF is the direct answer, 10.00 the roundest.
    amount = 1.52;
    ASSERT_TRUE(group.CalculateMontantOrigine(amount, Code("FRF "), Code("EUR "), &origin));
    EXPECT_DOUBLE_EQ(origin, 10.0);
    // Same currency: the amount itself when it ends with a zero.
    amount = 12.50;
    ASSERT_TRUE(group.CalculateMontantOrigine(amount, Code("EUR "), Code("EUR "), &origin));
    EXPECT_DOUBLE_EQ(origin, 12.5);
    amount = 12.34;
    EXPECT_FALSE(group.CalculateMontantOrigine(amount, Code("EUR "), Code("EUR "), &origin));
}

TEST_F(Devises, OriginAmountText) {
    Reference("EUR");
    Add("USD", 1.5, 1.0, "Dollar", "$");
    unsigned char text[256] = {};
    EXPECT_FALSE(group.GetMontantOrigineStr(12.5, Code("JPY "), text, 2, false));
    ASSERT_TRUE(group.GetMontantOrigineStr(1234.5, Code("USD "), text, 2, false));
    EXPECT_EQ(Text(text), "1234,50$");
}

TEST_F(Devises, NewGroupTableIsInitialisedOnce) {
    group.IUserPreferences(false, true, false, false);
    Devise d;
    ASSERT_TRUE(group.GetDevises()->ReadResource(1, &d));
    EXPECT_EQ(d.taux, 1.0);
    EXPECT_EQ(d.base, 1.0);
    EXPECT_EQ(group.GetDeviseRef(), Code("EUR "));
    EXPECT_EQ(group.GetDevises()->GetResourcesCount(), 1);
}

TEST_F(Devises, AnotherReferenceGetsTheEuroBesideIt) {
    Reference("FRF", "Franc", "F");
    Devise reference;
    group.GetDevises()->GetResource(1, &reference);
    reference.taux = 2.0;
    group.GetDevises()->SetResource(1, reference);
    Add("XEU", 1.0); // the old code of the euro becomes the reference code, once
    group.IUserPreferences(false, true, false, false);
    group.IUserPreferences(false, true, false, false);
    EXPECT_EQ(group.GetDevises()->GetResourcesCount(), 2);
    Devise d;
    ASSERT_TRUE(group.GetDevises()->ReadResource(1, &d));
    EXPECT_EQ(d.taux, 1.0);
    EXPECT_FALSE(group.GetDevises()->ResourceExists(Pascal("XEU")));
    ASSERT_TRUE(group.GetDevises()->ResourceExists(Pascal("EUR")));

    MemoryUserPreferences fresh;
    Devise other;
    fresh.GetDevises()->AddResource(1, Pascal("FRF"), other, nullptr);
    fresh.IUserPreferences(false, true, false, false);
    fresh.IUserPreferences(false, true, false, false);
    ASSERT_EQ(fresh.GetDevises()->GetResourcesCount(), 2);
    fresh.GetDevises()->GetResource(fresh.GetDevises()->GetResourceID(Pascal("EUR")), &d);
    EXPECT_EQ(d.taux, 6.55957);
    EXPECT_EQ(d.base, 1.0);
}

TEST_F(Devises, ConvertedCopyNamesDropAnOldSuffix) {
    TempFolder folder;
    MemoryUserPreferences named(folder.Spec("Ma société  [FRF]"));
    unsigned char name[256];
    named.MakeConvertedName(Code("EUR "), true, name);
    const std::string euro = Text(CPString{kVUVUserDevisesStrings, kVUVUserConvertEuroIndex});
    ASSERT_FALSE(euro.empty());
    EXPECT_EQ(Text(name), "Ma soci\x8Et\x8E" + euro + "EUR]");
    named.MakeConvertedName(Code("USD "), false, name);
    EXPECT_EQ(Text(name), "Ma soci\x8Et\x8E" + Text(CPString{kVUVUserDevisesStrings, kVUVUserConvertDeviseIndex}) +
                              "USD]");
    EXPECT_FALSE(named.DoUserConvertToDevise()); // the assistant is not there: cancelled
}

// Accounts keep their currency id in their list record.
TEST_F(Devises, AccountCurrencyIds) {
    TempFolder folder;
    folder.Write("Courant", "x");
    folder.Write("Epargne", "x");
    MemoryUserPreferences listed(folder.Spec("Groupe"));
    folder.Write("Groupe", "x");
    FakeContainer container;
    Devise d;
    listed.GetDevises()->AddResource(1, Pascal("EUR"), d, nullptr);
    const short usd = listed.GetDevises()->GetUniqueID();
    listed.GetDevises()->AddResource(usd, Pascal("USD"), d, nullptr);
    ASSERT_EQ(listed.AddCompte(folder.Spec("Courant")), 1);
    FakeGroupCompte courant(folder.Spec("Courant")), epargne(folder.Spec("Epargne"));

    EXPECT_EQ(listed.GetCompteDeviseID(courant), 0);
    EXPECT_EQ(listed.GetCompteDeviseID(epargne), 0); // not listed
    courant.devise = Code("USD ");
    listed.CheckDevise(courant);
    // The recorded id itself, as the position form gives it.
    EXPECT_EQ(listed.GetCompteDeviseID(courant), usd);
    EXPECT_EQ(listed.GetCompteDeviseID(short(1)), usd);
    EXPECT_EQ(listed.GetCompteDeviseID(short(2)), 0);
    EXPECT_EQ(listed.GetCompteDeviseCode(short(1)), Code("USD "));
    EXPECT_EQ(listed.GetCompteDeviseCode(courant), Code("USD "));
    listed.SetCompteDeviseCode(courant, 0);
    EXPECT_EQ(listed.GetCompteDeviseID(courant), 1);
    // An unknown code joins the table at rate 1.
    listed.SetCompteDeviseCode(courant, Code("CHF "));
    const short chf = listed.DeviseCodeToId(Code("CHF "));
    ASSERT_NE(chf, 0);
    EXPECT_EQ(listed.GetCompteDeviseID(courant), chf);
    listed.GetDevises()->GetResource(chf, &d);
    EXPECT_EQ(d.taux, 1.0);
    EXPECT_EQ(d.base, 1.0);
    listed.SetCompteDeviseID(epargne, usd); // not listed: nothing
    EXPECT_EQ(listed.GetCompteDeviseID(epargne), 0);
}

TEST_F(Devises, ListOfCurrencies) {
    Reference("EUR", "Euro");
    const short frf = Add("FRF", 1.0, 1.0, "Franc");
    const short usd = Add("USD", 1.0, 1.0, "Dollar");
    VUVDevisesCustomResourceSet list(*group.GetDevises());
    EXPECT_EQ(list.GetResourcesCount(), 3);
    unsigned char name[256];
    auto item = [](short index) { return Text(CPString{kVUVUserDevisesStrings, index}); };
    EXPECT_EQ(Text(list.GetResourceName(1, name)), "EUR" + item(40) + "Euro" + item(41) + item(43));
    EXPECT_EQ(Text(list.GetResourceName(frf, name)), "FRF" + item(40) + "Franc" + item(41) + item(42));
    EXPECT_EQ(Text(list.GetResourceName(usd, name)), "USD" + item(40) + "Dollar" + item(41));
    PlatformRGBColor colour{};
    ASSERT_TRUE(list.GetResourceColor(1, colour));
    EXPECT_EQ(colour, kCPRedColor);
    ASSERT_TRUE(list.GetResourceColor(frf, colour));
    EXPECT_EQ(colour, kCPBlueColor);
    EXPECT_FALSE(list.GetResourceColor(usd, colour));
}

TEST(DevisesBySymbol, AnAmountFollowedByACurrencySymbol) {
    MemoryUserPreferences group;
    Devise euro, dollar;
    CPStrCopy(Pascal("\xDB"), euro.symbol); // the euro sign in Mac Roman
    CPStrCopy(Pascal("$"), dollar.symbol);
    group.GetDevises()->AddResource(1, Pascal("EUR"), euro, nullptr);
    group.GetDevises()->AddResource(2, Pascal("USD"), dollar, nullptr);
    short id = 0;
    ASSERT_TRUE(group.GetDeviseBySymbol(Pascal("$"), &id));
    EXPECT_EQ(id, 2);
    uint32_t code = 0;
    double amount = 0;
    ASSERT_TRUE(group.FindMontantOrigine(Pascal(" 12,50 $ "), &amount, &code));
    EXPECT_DOUBLE_EQ(amount, 12.5);
    EXPECT_EQ(code, group.DeviseIdToCode(2));
    EXPECT_FALSE(group.FindMontantOrigine(Pascal("12,50"), &amount, &code));
    EXPECT_FALSE(group.FindMontantOrigine(Pascal("$"), &amount, &code));
    EXPECT_FALSE(group.FindMontantOrigine(Pascal("12 FF"), &amount, &code));

    Devise franc;
    CPStrCopy(Pascal("Fr"), franc.symbol);
    group.GetDevises()->AddResource(3, Pascal("CHF"), franc, nullptr);
    EXPECT_FALSE(group.GetDeviseBySymbol(Pascal("FR"), &id)); // letter case counts
}
