// The group totals over a real group file: the engine the group makes follows the
// invoices the file adds, changes and deletes, and rebuilds the same totals from
// the stored invoices when the group is opened again.
#include "app/VUV3UserPreferences.h"
#include "core/CPDates.h"
#include "group/VUVUserTotaux.h"
#include "platform/Clock.h"
#include "platform/UserInteraction.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

uint32_t Day(int d, int m) {
    return CPGetDate(uint16_t(d), uint16_t(m), uint16_t(2026));
}

Facture MakeFacture(EtatFacture etat, short article, double quantity, double pu) {
    Facture f;
    f.header.etat = etat;
    f.header.date = Day(10, 4);
    f.header.mois = 4;
    f.header.client = 0;
    f.header.total_ht = quantity * pu;
    f.header.solde = f.header.total_ht;
    f.header.echeance = Day(10, 5);
    LigneFacture ligne;
    ligne.article = article;
    ligne.quantity = quantity;
    ligne.pu = pu;
    f.lignes.AddItem(ligne);
    return f;
}

struct UserTotauxFile : ::testing::Test {
    TempFolder dir;
    PlatformScriptedInteraction ui;
    std::unique_ptr<VUV3UserPreferences> group;

    UserTotauxFile() {
        PlatformSetTestClock(Day(1, 6));
        PlatformSetUI(&ui);
    }
    ~UserTotauxFile() override {
        group.reset();
        PlatformSetUI(nullptr);
        PlatformSetTestClock(std::nullopt);
    }
    void Open(bool create) {
        group.reset();
        group = std::make_unique<VUV3UserPreferences>(dir.Spec("Groupe"));
        group->IUserPreferences(create, create, false, false);
        ASSERT_NE(group->GetUserTotaux(), nullptr);
    }
    std::pair<double, double> Sales(short article) {
        double amount = 0, quantity = 0;
        group->GetUserTotaux()->GetVentesParArticlesTotaux(article, 4, 2026, &amount, &quantity);
        return {quantity, amount};
    }
    TdBTotalItem Dashboard() {
        TdBTotalItem item;
        group->GetUserTotaux()->GetTdBTotaux(4, 2026, &item);
        return item;
    }
};

TEST_F(UserTotauxFile, FollowsTheFilesInvoicesAndRebuildsThemOnOpening) {
    Open(true);
    EXPECT_EQ(Sales(1), std::make_pair(0.0, 0.0)); // loads the sales
    EXPECT_EQ(Dashboard().factures.count, 0);       // and the dashboard
    Facture a = MakeFacture(3, 1, 2, 10);
    Facture b = MakeFacture(3, 2, 5, 4);
    Facture devis = MakeFacture(1, 1, 100, 1);
    int32_t pa = 0, pb = 0, pd = 0;
    group->AddFacture(a, &pa, false);
    group->AddFacture(b, &pb, false);
    group->AddFacture(devis, &pd, false);
    EXPECT_EQ(Sales(1), std::make_pair(2.0, 20.0));
    EXPECT_EQ(Sales(2), std::make_pair(5.0, 20.0));

    Facture changed = a;
    changed.lignes.Clear();
    LigneFacture ligne;
    ligne.article = 1;
    ligne.quantity = 3;
    ligne.pu = 10;
    changed.lignes.AddItem(ligne);
    changed.header.total_ht = 30;
    group->ModifyFacture(pa, a, changed);
    group->DeleteFacture(pb);
    EXPECT_EQ(Sales(1), std::make_pair(3.0, 30.0));
    EXPECT_EQ(Sales(2), std::make_pair(0.0, 0.0));
    TdBTotalItem live = Dashboard();
    EXPECT_EQ(live.factures.count, 1);
    EXPECT_EQ(double(live.factures.amount), 30);
    EXPECT_EQ(live.facturesEchues.count, 1); // due on 10 May

    // Opened again: the same figures from the invoices the file kept.
    Open(false);
    EXPECT_EQ(Sales(1), std::make_pair(3.0, 30.0));
    EXPECT_EQ(Sales(2), std::make_pair(0.0, 0.0));
    TdBTotalItem read = Dashboard();
    EXPECT_EQ(read.factures.count, 1);
    EXPECT_EQ(double(read.factures.amount), 30);
    EXPECT_EQ(read.facturesOuvertes.count, 1);
    EXPECT_EQ(read.facturesEchues.count, 1);
}

} // namespace
