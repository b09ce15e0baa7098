// A group list's open-detail: the window of the operations that carry the chosen
// budget post or category, in the group's currency; nothing for the other tables.
#include "group/VUVUserDetailFilters.h"
#include "platform/kit/PlatformTableView.h"
#include "platform/testkit/PlatformDump.h"
#include "tests/mainwindow/DetailFilterTestSupport.h"

namespace {

using namespace detail_filters_test;

using UserRecordDetail = DetailFilterFixture;

TEST_F(UserRecordDetail, APostOrACategoryOpensTheWindowOfItsOperations) {
    Tick(*euros, kModuleSoldes, false);
    Tick(*dollars, kModuleSoldes, false);
    Add(*euros, MakeOp(-700, kOpPointe, Day(5, 3), 1));
    Add(*dollars, MakeOp(-100, kOpEngage, Day(1, 3), 1));
    const int32_t split = Add(*euros, MakeOp(-100, kOpPrevu, Day(2, 4), 0));
    AddLine(*euros, split, MakeLine(-60, 0, 1, 4));
    AddLine(*euros, split, MakeLine(-40, 0, 2, 4));
    Add(*euros, MakeOp(1500, kOpEngage, Day(10, 4), 2));

    CPResourceSet* postes = group->GetPostes();
    const short logement = postes->GetResourceID(Pascal("Logement").b);
    struct Case {
        const char* name;
        CPResourceSet* set;
        short id;
    };
    const std::vector<Case> cases = {{"budget post", postes, logement}, {"category", group->GetCategories(), 11}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(VUVOpenUserRecordDetail(*group, *c.set, c.id));
        ASSERT_EQ(Windows(), 1u);
        PlatformWindow* window = PlatformWindowServer::Shared().Windows().front();
        auto* table = dynamic_cast<PlatformTableView*>(PlatformFindView(window->ContentView(), "detail"));
        ASSERT_NE(table, nullptr);
        // Every open account, checked for no module; the split line alone; dollars at 0.8.
        ASSERT_EQ(table->NumberOfRows(), 3);
        std::string rows;
        for (int i = 0; i < 3; ++i) rows += table->AccessibleItem(i).name + "\n";
        for (const char* amount : {"-700,00", "-80,00", "-60,00"}) EXPECT_NE(rows.find(amount), std::string::npos) << rows;
        window->Close();
    }

    // A table without a detail window, and a record that is gone, open nothing.
    EXPECT_FALSE(VUVOpenUserRecordDetail(*group, *group->GetTiers(), 21));
    EXPECT_FALSE(VUVOpenUserRecordDetail(*group, *postes, 999));
    EXPECT_EQ(Windows(), 0u);
}

} // namespace
