// The exchange-rate updater: each reported rate goes into the currency of its code
// (rate and base only), a missing currency is added only when asked, with its name cut
// to 31 characters, and a rate that is not a finite number above zero is left out, so
// that no currency gets a rate that later divides by zero. The options assistant's
// log box stays off when its file is not given.
#include "tests/app/ContainerTestSupport.h"

#include "group/VUVUserSets.h"
#include "prefs/VUVUserDevisesUpdater.h"
#include "records/UserCompte.h"
#include "tests/support/TestStrings.h"

#include <cmath>
#include <limits>

namespace {

class DevisesUpdater : public HeadlessContainerFixture {
protected:
    void SetUp() override {
        HeadlessContainerFixture::SetUp();
        ASSERT_TRUE(app->SwitchUserPreferences(dir.Spec("Famille"), true));
        group = VUVGetUserPreferences();
        Devise usd;
        usd.taux = 0.8;
        usd.base = 2.0;
        CPStrCopy(Pascal("Dollar US"), usd.monnaie);
        CPStrCopy(Pascal("$"), usd.symbol);
        group->GetDevises()->AddResource(group->GetDevises()->GetUniqueID(), Pascal("USD"), &usd, sizeof usd,
                                          nullptr);
    }
    void TearDown() override {
        PlatformEventPump::Shared().RunMain();
        HeadlessContainerFixture::TearDown();
    }
    // An updater whose run is over (no script address here), with the option given.
    std::unique_ptr<VUVUserDevisesUpdater> Updater(bool addMissing) {
        auto updater = std::make_unique<VUVUserDevisesUpdater>(group, *app, false);
        VUVUserDevisesUpdateParams params;
        params.addMissing = addMissing;
        updater->UpdateDevises(params);
        return updater;
    }
    bool Read(const char* code, Devise* devise) {
        short id = 0;
        return group->GetDevises()->ReadResource(Pascal(code), &id, devise, sizeof *devise);
    }
    VUVUserPreferences* group = nullptr;
};

TEST_F(DevisesUpdater, ReportedRatesAreWrittenAddedOrLeftOut) {
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    const std::string longName(40, 'n');
    const struct {
        const char* code;
        std::string name;
        double rate;
        bool addMissing;
        bool present;     // the currency exists afterwards
        double expected;  // its rate then
    } cases[] = {
        {"USD", "Dollar", 1.085, false, true, 1.085},  // known: rate and base only
        {"JPY", "Yen", 160.5, false, false, 0},        // unknown, not added
        {"JPY", "Yen", 160.5, true, true, 160.5},      // unknown, added
        {"", "Rien", 2.0, true, false, 0},             // empty code: nothing
        {"GBP", "Livre", 0.0, true, false, 0},         // zero
        {"CHF", "Franc", -1.0, true, false, 0},        // negative
        {"SEK", "Couronne", nan, true, false, 0},      // not a number
        {"NOK", "Couronne", inf, true, false, 0},      // infinite
        {"XAU", longName, 2000, true, true, 2000},     // a name over 31 characters is cut
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        auto updater = Updater(c.addMissing);
        Str255 name = {};
        CPStrCopy(CPString(c.name.c_str()), name);
        const short before = group->GetDevises()->GetResourcesCount();
        updater->CallBack(Pascal(c.code), name, 0, c.rate);
        Devise d;
        EXPECT_EQ(Read(c.code, &d), c.present);
        if (c.present) {
            EXPECT_DOUBLE_EQ(d.taux, c.expected);
            EXPECT_DOUBLE_EQ(d.base, 1.0);
        } else if (c.code[0]) {
            EXPECT_EQ(group->GetDevises()->GetResourcesCount(), before);
        }
    }
    Devise usd, gold;
    ASSERT_TRUE(Read("USD", &usd));
    EXPECT_EQ(Text(usd.monnaie), "Dollar US") << "name and symbol stay";
    EXPECT_EQ(Text(usd.symbol), "$");
    ASSERT_TRUE(Read("XAU", &gold));
    EXPECT_EQ(Text(gold.monnaie), std::string(31, 'n'));
    EXPECT_EQ(gold.symbol[0], 0);
    // A known currency's rate is never replaced by a bad one.
    Updater(true)->CallBack(Pascal("USD"), Pascal("Dollar"), 0, 0.0);
    ASSERT_TRUE(Read("USD", &usd));
    EXPECT_DOUBLE_EQ(usd.taux, 1.085);
}

} // namespace
