// The register's window takes the front again when a detail window in front of it
// closes: its Edit and Operations menus come back to the bar without a click.
#include "account/VUVCompteDetailFilters.h"
#include "mainwindow/VUVDetail.h"
#include "platform/Clock.h"
#include "platform/UserInteraction.h"
#include "platform/kit/PlatformMenu.h"
#include "tests/register/RegisterTestSupport.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/MemoryCompte.h"
#include "ui/CPMenuBar.h"
#include "ui/CPWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

class RegisterFront : public HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        PlatformSetTestClock(D(2026, 3, 14) + 12 * 3600);
        compte = std::make_unique<MemoryCompte>("Courant");
        compte->Open();
        Operation op;
        op.date = D(2026, 3, 2);
        op.montant = -42.0;
        int32_t id = 0;
        compte->AddOperation(op, &id, false);
    }
    void TearDown() override {
        compte.reset();  // closes its modules
        PlatformMenuBar::Shared().Reset();
        PlatformSetTestClock(std::nullopt);
        HeadlessFixture::TearDown();
    }
    static int Count(int32_t id) {
        CPMenuBar bar;
        int count = 0;
        for (short n = 1; n <= bar.GetNbOfMenus(); ++n) {
            int32_t menu = 0;
            if (bar.GetNthMenu(n, &menu) && bar.GetMenuID(menu) == id) ++count;
        }
        return count;
    }
    VUVDetail* OpenDetail() {
        auto* filter = new VUVCompteDetailFilter(*compte, false, true, 7, 2, 2);
        return VUVDetail::sCreateDetail(*compte, *list, filter, 0, compte->GetWindowPos(), compte->GetPageSetup(),
                                        true);
    }

    std::unique_ptr<MemoryCompte> compte;
    TestCompteList* list = nullptr;  // the account's module
    PlatformScriptedInteraction ui;
    PlatformScopedUI scoped{ui};
};

}  // namespace

TEST_F(RegisterFront, TheRegistersMenusComeBackWhenTheDetailInFrontCloses) {
    list = new TestCompteList(*compte);
    list->ICompteList(nullptr);
    PlatformWindow* registerWindow = list->GetWindow()->GetCocoaWindow();
    ASSERT_EQ(PlatformWindowServer::Shared().MainWindow(), registerWindow);
    ASSERT_EQ(Count(131), 1);
    ASSERT_EQ(Count(132), 1);

    // Two details, one after the other, each closed as the user closes it.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        VUVDetail* detail = OpenDetail();
        ASSERT_NE(detail, nullptr);
        PlatformWindow* detailWindow = detail->GetWindow()->GetCocoaWindow();
        ASSERT_EQ(PlatformWindowServer::Shared().MainWindow(), detailWindow);
        // The detail's edit menu and its own, the register's Operations menu gone.
        EXPECT_EQ(Count(131), 1);
        EXPECT_EQ(Count(9000), 1);
        EXPECT_EQ(Count(132), 0);

        const uint32_t id = detailWindow->Id();
        detailWindow->PerformClose();  // the detail deletes itself and its window
        EXPECT_EQ(PlatformWindowServer::Shared().FindById(id), nullptr);
        EXPECT_EQ(PlatformWindowServer::Shared().MainWindow(), registerWindow);
        EXPECT_EQ(Count(9000), 0);
        EXPECT_EQ(Count(131), 1);
        EXPECT_EQ(Count(132), 1);
    }
}

// With the application's Edit menu in the bar, the register uses it: its Operations
// menu goes after it, and leaving takes only the Operations menu away.
TEST_F(RegisterFront, TheApplicationsEditMenuServesTheRegister) {
    CPMenuBar bar;
    int32_t third = 0;
    ASSERT_TRUE(bar.GetNthMenu(3, &third));
    ASSERT_GT(bar.InsertMenu(short(131), 131, bar.GetMenuID(third)), 0);
    list = new TestCompteList(*compte);
    list->ICompteList(nullptr);
    EXPECT_EQ(Count(131), 1);
    EXPECT_EQ(Count(132), 1);
    int32_t menu = 0;
    ASSERT_TRUE(bar.GetNthMenu(3, &menu));
    EXPECT_EQ(bar.GetMenuID(menu), 131);
    ASSERT_TRUE(bar.GetNthMenu(4, &menu));
    EXPECT_EQ(bar.GetMenuID(menu), 132);

    OpenDetail();
    EXPECT_EQ(Count(131), 1);
    EXPECT_EQ(Count(9000), 1);
    EXPECT_EQ(Count(132), 0);
    compte.reset();  // closes its modules and their windows
    EXPECT_EQ(Count(131), 1);
    EXPECT_EQ(Count(132), 0);
    EXPECT_EQ(Count(9000), 0);
}
