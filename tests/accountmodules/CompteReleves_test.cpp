// The statements module on an account: it follows reconciliations, fictive and
// un-reconciled operations, the carried-forward balance and the separate modes, and
// opens from the account's command in a window of its own.
#include "accountmodules/VUVCompteReleves.h"
#include "accountmodules/VUVInstallAccountModules.h"
#include "tests/accountmodules/TotauxTestSupport.h"
#include "tests/support/HeadlessFixture.h"

#include "platform/wm/PlatformWindow.h"
#include "ui/CPWindow.h"

using namespace totals_test;

namespace {

Operation Pointe(double montant, uint32_t date, const char* releve, short mode = 0) {
    Operation op = MakeOp(montant, kOpPointe, date);
    op.datePointe = date;
    op.releve[0] = uint8_t(std::strlen(releve));
    std::memcpy(op.releve + 1, releve, op.releve[0]);
    op.mode = mode;
    return op;
}

std::string Text(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

struct Releves : TotauxFixture {
    std::string Names(VUVCompteReleves& module) {
        std::string out;
        for (size_t n = 1; n <= module.GetNbOfReleves(); ++n) {
            VUVReleveItem item;
            module.GetReleveItem(n, item);
            unsigned char name[256] = {0};
            module.GetReleveName(item, name);
            out += (n > 1 ? "|" : "") + Text(name) + ":" + std::to_string(item.nbOperations);
        }
        return out;
    }
};

TEST_F(Releves, FollowsTheAccountsReconciliations) {
    VUVCompteReleves module(compte, true);
    module.ICompteReleves(nullptr);
    EXPECT_EQ(compte.GetCompteReleves(), &module);
    // Nothing reconciled: one row, balances at the carried-forward amount.
    const std::string none = Names(module);
    EXPECT_EQ(none.rfind("Aucun relev", 0), 0u) << none;
    EXPECT_EQ(none.substr(none.size() - 2), ":0");

    const int32_t a = Add(Pointe(-40, Day(3, 2), "12"));
    Add(Pointe(100, Day(5, 2), "12"));
    Operation fictive = Pointe(-999, Day(6, 2), "12");
    fictive.fictive = 1;
    const int32_t fictiveId = Add(fictive);
    // A fictive twin of a real reconciled operation: deleting it leaves the real one.
    Operation twin = Pointe(100, Day(5, 2), "12");
    twin.fictive = 1;
    compte.DeleteOperation(Add(twin));
    compte.DeleteOperation(fictiveId);
    Add(MakeOp(-5, kOpEngage, Day(7, 2)));
    const int32_t c = Add(Pointe(-10, Day(4, 3), "13"));
    EXPECT_EQ(Names(module), "12:2|13:1");
    VUVReleveItem item;
    ASSERT_TRUE(module.GetReleveItem(2, item));
    EXPECT_DOUBLE_EQ(item.soldeDebut, 60);
    EXPECT_DOUBLE_EQ(item.soldeFin, 50);

    // Un-reconciling removes it from its statement; the later balances follow.
    Operation op = Get(a);
    op.status = kOpEngage;
    compte.ModifyOperation(a, op);
    EXPECT_EQ(Names(module), "12:1|13:1");
    ASSERT_TRUE(module.GetReleveItem(2, item));
    EXPECT_DOUBLE_EQ(item.soldeFin, 90);
    compte.DeleteOperation(c);
    EXPECT_EQ(Names(module), "12:1");
    EXPECT_FALSE(module.GetReleveItem(2, item));
    // The table reads the same: a row per statement, the closing balance bold.
    EXPECT_EQ(module.GetTable().GetRows().GetNbOfDataHeaders(), 1);
    EXPECT_EQ(module.GetTable().GetColumns().GetNbOfDataHeaders(), kVUVReleveFixedColumns);
    EXPECT_DOUBLE_EQ(module.GetTable().GetNumData(1, kVUVReleveSoldeFin, 1, nullptr, nullptr, nullptr), 100);
    unsigned char text[256] = {0};
    module.GetTable().GetStringData(1, kVUVReleveDebits, 1, text, nullptr, nullptr, nullptr);
    EXPECT_EQ(text[0], 0) << "a zero reads empty";
}

TEST_F(Releves, TheCarriedForwardBalanceAndSeparateModesAreRead) {
    MontantSet report(0, 0, 250);
    compte.SetReportValues(report);
    Mode carte;
    carte.releveSepare = 1;
    const short modeId = 7;
    Str255 carteName = "\x05" "Carte";
    compte.GetModes()->AddResource(modeId, carteName, carte, nullptr);
    Add(Pointe(-30, Day(3, 2), "1", modeId));
    Add(Pointe(-20, Day(4, 2), "1", 0));
    VUVCompteReleves module(compte, false);
    module.ICompteReleves(nullptr);
    ASSERT_EQ(module.GetNbOfRelevesSepares(), 1u);
    unsigned char name[256] = {0};
    module.GetRelevesSeparesName(1, name);
    EXPECT_EQ(Text(name), "Carte");
    VUVReleveItem item;
    ASSERT_TRUE(module.GetReleveItem(1, item));
    EXPECT_DOUBLE_EQ(item.soldeDebut, 250);
    EXPECT_DOUBLE_EQ(item.soldeFin, 200);
    double total = 0;
    ASSERT_TRUE(module.GetReleveSepareItem(1, 1, total));
    EXPECT_DOUBLE_EQ(total, -30);
    // The carried-forward balance changed: every balance follows.
    compte.SetReportValues(MontantSet(0, 0, 50));
    ASSERT_TRUE(module.GetReleveItem(1, item));
    EXPECT_DOUBLE_EQ(item.soldeDebut, 50);
    // An unregistered module is not the account's.
    EXPECT_EQ(compte.GetCompteReleves(), nullptr);
}

class RelevesWindow : public HeadlessFixture {
protected:
    RuleSelectionModule selection;
    MemoryCompte compte;
    void SetUp() override {
        HeadlessFixture::SetUp();
        VUVInstallAccountModules();
        compte.Open();
    }
};

TEST_F(RelevesWindow, TheAccountsCommandOpensTheStatementsOnce) {
    bool enabled = false;
    ASSERT_TRUE(compte.GetCommandState(1103, &enabled, nullptr));
    EXPECT_TRUE(enabled);
    EXPECT_TRUE(compte.DoCommand(1103));
    auto* releves = dynamic_cast<VUVCompteReleves*>(compte.GetCompteReleves());
    ASSERT_NE(releves, nullptr);
    ASSERT_NE(releves->GetWindow(), nullptr);
    EXPECT_TRUE(releves->GetWindow()->IsVisible());
    EXPECT_NE(releves->GetFrontTableView(), nullptr);
    unsigned char title[256] = {0};
    releves->GetWindow()->GetName(title);
    EXPECT_EQ(Text(title).rfind("Relev", 0), 0u);
    compte.DoCommand(1103);
    EXPECT_EQ(compte.GetCompteReleves(), releves);
    releves->GetWindow()->GetCocoaWindow()->PerformClose();
    EXPECT_EQ(compte.GetCompteReleves(), nullptr);
}

} // namespace
