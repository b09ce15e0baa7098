// The group's saved filters and selections are edited in the operations criteria
// dialog over the group's tables, and what the user changed there is saved.
#include "accountmodules/detail/VUVOpSelectionMaskDialog.h"
#include "core/CPResourceSet_T.h"
#include "records/VUVRecordHooks.h"
#include "records/VUVSelectionMask.h"
#include "tests/register/EntryDialogTestSupport.h"
#include "tests/support/MemoryUserPreferences.h"

namespace {

struct CriteriaDialogs : EntryDialogTest {
    void SetUp() override {
        EntryDialogTest::SetUp();
        gRecordHooks.selectionModule = &VUVGetOpSelectionModule();
        gRecordHooks.selectionEditor = &VUVEditSelection;
    }
    void TearDown() override {
        gRecordHooks.selectionEditor = nullptr;
        gRecordHooks.selectionModule = nullptr;
        EntryDialogTest::TearDown();
    }
    MemoryUserPreferences group;
};

TEST_F(CriteriaDialogs, AGroupFilterIsEditedAndSaved) {
    auto& filters = dynamic_cast<CPResourceSet_T<VUVSelectionMask>&>(*group.GetFilters());
    VUVSelectionMask mask;
    CPDialogSetPString("loyer", mask.libl);
    const short id = filters.GetUniqueID();
    filters.AddResource(id, EntryPString("Logement"), mask, nullptr);

    // The label criterion is the first row, shown for editing: a click in its text,
    // all of it selected and typed over.
    input.push_back(Mouse(PlatformEventKind::MouseDown, 0, 300, 296));
    input.push_back(Mouse(PlatformEventKind::MouseUp, 0, 300, 296));
    input.push_back(Key(0, 'a', 0, kPlatformCmdKey));
    Type("edf");
    PressReturn();
    unsigned char name[256];
    filters.GetResourceName(id, name);
    short position = 0;
    ASSERT_TRUE(filters.ModifyResource(id, name, &position));
    EXPECT_TRUE(input.empty());
    VUVSelectionMask saved;
    ASSERT_TRUE(filters.ReadResource(id, &saved));
    EXPECT_EQ(EntryText(saved.libl), "edf");

    // Cancelled: the saved filter stays as it was.
    PressEscape();
    EXPECT_FALSE(filters.ModifyResource(id, name, &position));
    ASSERT_TRUE(filters.ReadResource(id, &saved));
    EXPECT_EQ(EntryText(saved.libl), "edf");
}

} // namespace
