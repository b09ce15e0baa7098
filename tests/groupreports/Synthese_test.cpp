// The monthly business summary: the fiscal year shown, the month figures by category
// type, the outstanding amounts, a dollar account, a password-locked account, and the
// cache kept until a change.
#include "groupreports/VUVProUserSynthese.h"
#include "groupreports/VUVInstallGroupReports.h"
#include "groupreports/VUVProUserSyntheseView.h"
#include "groupreports/VUVUserSyntheseModule.h"
#include "platform/backend/PlatformHeadless.h"
#include "platform/wm/PlatformWindow.h"
#include "ui/CPWindow.h"
#include "core/CPCrypt.h"
#include "core/CPDates.h"
#include "records/VUVUserBudgetPrefs.h"
#include "tests/accountmodules/UserTotauxTestSupport.h"

using namespace user_totals_test;

namespace {

TEST(SyntheseFiscalYear, TheFiscalYearHoldsTodaysMonth) {
    struct Case {
        uint16_t finMonth;
        uint32_t today;
        uint16_t sm, sy, em, ey;
    };
    const Case cases[] = {
        {6, Day(10, 9, 2009), 7, 2009, 6, 2010},
        {6, Day(10, 3, 2009), 7, 2008, 6, 2009},
        {12, Day(10, 9, 2009), 1, 2009, 12, 2009},
        {9, Day(30, 9, 2009), 10, 2008, 9, 2009},
    };
    for (const Case& c : cases) {
        uint16_t sm = 0, sy = 0, em = 0, ey = 0;
        VUVSyntheseFiscalYear(c.finMonth, c.today, &sm, &sy, &em, &ey);
        EXPECT_EQ((std::vector<int>{sm, sy, em, ey}), (std::vector<int>{c.sm, c.sy, c.em, c.ey}))
            << "fiscal year ending in month " << c.finMonth;
    }
}

struct Synthese : GroupFixture {
    VUVProUserSynthese synthese{*group};

    Synthese() {
        // The euro account: a sale of 120 with 20 of VAT in March, a split expense
        // of 300 of which 200 on a line, a committed receipt with a payment mode two
        // years back, a planned client amount, and a committed transfer to a
        // third party whose account number says it is an internal transfer.
        Operation vente = MakeOp(120, kOpEngage, Day(10, 3), 2);
        vente.montantTva = 20;
        Add(*euros, vente);
        Operation split = MakeOp(-300, kOpEngage, Day(12, 3), 1);
        const int32_t splitId = Add(*euros, split);
        AddLine(*euros, splitId, MakeLine(-200, 0, 1, 3));
        Operation old = MakeOp(50, kOpEngage, Day(5, 3, 2024), 2);
        old.mode = 1;
        Add(*euros, old);
        Operation prevu = MakeOp(70, kOpPrevu, Day(20, 4), 0);
        prevu.tiers = 1; // Client A
        Add(*euros, prevu);
        UserTiers interne;
        interne.type = 2;
        CPStrCopy(Pascal("5800001").b, interne.noCompte);
        euros->GetTiers()->SetResource(2, &interne, sizeof interne);
        Operation virement = MakeOp(-40, kOpEngage, Day(21, 4), 0);
        virement.mode = 1;
        virement.tiers = 2;
        Add(*euros, virement);
        Operation paid = MakeOp(-25, kOpEngage, Day(22, 4), 1);
        paid.mode = 1;
        Add(*euros, paid);
        // The dollar account: a sale of 100 dollars in March.
        Add(*dollars, MakeOp(100, kOpEngage, Day(11, 3), 2));
    }
    VUVProUserSyntheseInfos Infos() {
        VUVProUserSyntheseInfos infos;
        synthese.GetInfos(&infos);
        return infos;
    }
    void Lock(MemoryCompte& compte, const char* password) {
        short id = 0;
        ASSERT_TRUE(group->GetNthCompte(Position(compte), &id));
        UserCompte entry;
        ASSERT_TRUE(group->GetComptes()->ReadResource(id, &entry));
        entry.hasPassword = 1;
        entry.crypt = 1;
        CPCryptString(Pascal(password).b, 1, entry.password);
        group->GetComptes()->WriteResource(id, nullptr, entry);
    }
};

TEST_F(Synthese, MonthsCountNetAmountsByCategoryTypeInTheReferenceCurrency) {
    const VUVProUserSyntheseInfos infos = Infos();
    EXPECT_EQ(infos.startMonth, 1);
    EXPECT_EQ(infos.endYear, 2026);
    const double dollars = group->DeviseToMontant(usd, 100);
    ASSERT_NE(dollars, 100.0);
    EXPECT_DOUBLE_EQ(infos.months[2].recettes, 100 + dollars);
    // The split's own 100 and its line's 200.
    EXPECT_DOUBLE_EQ(infos.months[2].depenses, -300);
    EXPECT_DOUBLE_EQ(infos.months[3].depenses, -25);
    EXPECT_DOUBLE_EQ(infos.months[0].cumul, infos.months[0].resultat);
    EXPECT_DOUBLE_EQ(infos.months[2].cumul, 100 + dollars - 300);
    EXPECT_DOUBLE_EQ(infos.months[3].cumul, 100 + dollars - 325);
    EXPECT_DOUBLE_EQ(infos.total.cumul, infos.months[11].cumul);
    EXPECT_DOUBLE_EQ(infos.total.recettes, 100 + dollars);
    // Two fiscal years back counts in no month, but its committed receipt is still
    // outstanding; the internal transfer is in neither direction.
    for (const auto& m : infos.monthsN1) EXPECT_DOUBLE_EQ(m.recettes, 0);
    EXPECT_DOUBLE_EQ(infos.encaissements, 50);
    EXPECT_DOUBLE_EQ(infos.decaissements, -25);
    EXPECT_DOUBLE_EQ(infos.prevuClients, 70);
    EXPECT_FALSE(infos.locked);
}

TEST_F(Synthese, APasswordLockedAccountCountsFromTheListAlone) {
    Lock(*dollars, "secret");
    const VUVProUserSyntheseInfos infos = Infos();
    EXPECT_TRUE(infos.locked);
    EXPECT_DOUBLE_EQ(infos.months[2].recettes, 100);
    // The password typed last opens it again.
    group->SetLastPassword(Pascal("secret").b);
    group->SetPrefs(VUVUserImmosPrefs{}); // the fiscal-year news recomputes
    EXPECT_FALSE(Infos().locked);
}

// The page read aloud: the year and its totals, then the balances, or the word that
// they are hidden behind a password.
TEST_F(Synthese, ThePageReadsItsFiguresAndHidesLockedOnes) {
    PlatformWindowServer::Shared().Reset();
    auto backend = std::make_unique<PlatformHeadlessBackend>();
    {
        CPWindowPos pos{Rect{40, 40, 529, 1024}};
        CPWindow window(nullptr, kCPDocumentWindow, Pascal("Synthese").b, 0, &pos);
        auto* view = new VUVProUserSyntheseView(synthese, *group, &window, nullptr, 2, 0, 0, 984, 489, 48);
        PlatformAccessibleInfo info;
        view->DescribeAccessibility(info);
        EXPECT_EQ(info.name, "Synthèse de l'activité");
        EXPECT_NE(info.value.find("Exercice 2026"), std::string::npos) << info.value;
        EXPECT_NE(info.value.find("Encours clients 70"), std::string::npos) << info.value;
        Lock(*dollars, "secret");
        group->SetPrefs(VUVUserImmosPrefs{});
        view->DescribeAccessibility(info);
        EXPECT_NE(info.value.find("mot de passe"), std::string::npos) << info.value;
        EXPECT_EQ(info.value.find("Encours clients"), std::string::npos) << info.value;
        view->SetShowsCurrentYear(false);
        view->DescribeAccessibility(info);
        EXPECT_NE(info.value.find("Exercice précédent 2025"), std::string::npos) << info.value;
        view->DetachFromParent();
        delete view;
    }
    backend.reset();
    PlatformWindowServer::Shared().Reset();
}

TEST_F(Synthese, FiguresAreKeptUntilAChange) {
    Infos();
    EXPECT_TRUE(synthese.IsComputed());
    Add(*euros, MakeOp(10, kOpEngage, Day(2, 5), 2));
    EXPECT_FALSE(synthese.IsComputed());
    EXPECT_DOUBLE_EQ(Infos().months[4].recettes, 10);
}

TEST_F(Synthese, ArrowsMoveTheFiscalYearEndByAMonth) {
    PlatformSetTestClock(Day(15, 3, 2009));
    VUVUserImmosPrefs prefs;
    prefs.finExercice = Day(31, 12, 2009);
    group->SetPrefs(prefs);
    synthese.DoMoveMonthsRight();
    group->GetPrefs(&prefs);
    EXPECT_EQ(prefs.finExercice, Day(31, 1, 2010));
    synthese.DoMoveMonthsLeft();
    group->GetPrefs(&prefs);
    EXPECT_EQ(prefs.finExercice, Day(31, 12, 2009));
}

} // namespace

// Chosen from the group's menu, the summary opens in a window of its own named after the
// group, and comes forward when chosen again; its own menu shows the previous year and
// moves the fiscal year's end for the whole group.
TEST_F(Synthese, TheGroupMenuOpensItsWindowAndItsMenuDrivesThePage) {
    PlatformWindowServer::Shared().Reset();
    auto backend = std::make_unique<PlatformHeadlessBackend>();
    VUVInstallGroupReports();
    bool enabled = false, checked = false;
    ASSERT_TRUE(group->GetCommandState(kVUVSyntheseShowCommand, &enabled, &checked));
    EXPECT_TRUE(enabled);
    ASSERT_TRUE(group->DoCommand(kVUVSyntheseShowCommand));
    VUVUserSyntheseModule* shown = VUVUserSyntheseModule::sShow(*group);
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(shown->GetWindow(), nullptr);
    ASSERT_NE(shown->GetView(), nullptr);
    EXPECT_EQ(VUVUserSyntheseModule::sShow(*group), shown);
    unsigned char title[256] = {0}, name[256] = {0};
    shown->GetWindow()->GetName(title);
    group->GetName(name);
    EXPECT_EQ(Text(title), "Synth\x8F" "se de " + Text(name)); // Mac Roman

    ASSERT_TRUE(shown->GetCommandState(kVUVSyntheseYearCommand, &enabled, &checked));
    EXPECT_TRUE(enabled);
    EXPECT_FALSE(checked);
    EXPECT_TRUE(shown->DoCommand(kVUVSyntheseYearCommand));
    EXPECT_FALSE(shown->GetView()->ShowsCurrentYear());
    shown->GetCommandState(kVUVSyntheseYearCommand, &enabled, &checked);
    EXPECT_TRUE(checked);

    VUVUserImmosPrefs prefs;
    group->GetPrefs(&prefs);
    const short month = CPGetMonth(prefs.finExercice);
    EXPECT_TRUE(shown->DoCommand(kVUVSyntheseLaterCommand));
    group->GetPrefs(&prefs);
    EXPECT_EQ(CPGetMonth(prefs.finExercice), month % 12 + 1);
    EXPECT_TRUE(shown->DoCommand(kVUVSyntheseEarlierCommand));
    group->GetPrefs(&prefs);
    EXPECT_EQ(CPGetMonth(prefs.finExercice), month);
    delete shown;
    backend.reset();
    PlatformWindowServer::Shared().Reset();
}
