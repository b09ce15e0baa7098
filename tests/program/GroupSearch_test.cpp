// The group's search as the program starts it: the application object installs the
// selection module and the criteria editor, so the group's search command shows its
// dialog and opens the search window; a container without them refuses the search
// with an alert instead of doing nothing.
#include "VUVCocoaApplication.h"
#include "app/CPPreferences.h"
#include "group/VUVUserPreferences.h"
#include "platform/Clock.h"
#include "platform/UserInteraction.h"
#include "platform/wm/PlatformWindow.h"
#include "records/VUVRecordHooks.h"
#include "records/VUVSelectionMask.h"
#include "script/CPWebAccess.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

enum : uint32_t { kGroupFindCommand = 2020 };
enum : short { kSelectionStrings = 366, kNoSelectionEditorIndex = 23 };

// A container as the tests make them, without the application object's installations.
class BareContainer : public CPPlateformWindowOwnerSupervisor, public VUV3Container {
public:
    using VUV3Container::VUV3Container;
    CPPlateformWindowOwnerSupervisor* GetWindowOwnerSupervisor() override { return this; }
};

class GroupSearch : public HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        setenv("XDG_CONFIG_HOME", dir.Path("config").c_str(), 1);
        std::filesystem::create_directories(dir.Path("home"));
        const char* home = std::getenv("HOME");
        oldHome = home ? home : "";
        setenv("HOME", dir.Path("home").c_str(), 1);
        CPPreferences::ReloadStore();
        PlatformSetTestClock(PlatformDateToSeconds({2024, 3, 1, 9, 0, 0, 0}));
        PlatformSetUI(&ui);
        CPSetInternetProbeHost("");
    }
    void TearDown() override {
        PlatformSetUI(nullptr);
        PlatformSetTestClock(std::nullopt);
        CPPreferences::ReloadStore();
        setenv("HOME", oldHome.c_str(), 1);
        unsetenv("XDG_CONFIG_HOME");
        HeadlessFixture::TearDown();
    }
    // The label criterion "er" typed in the dialog, then OK.
    void TypeSearch() {
        for (char32_t c : {U'\t', U'\t', U'e', U'r'}) input.push_back(Key(0, c, 0));
        input.push_back(Key(0, U'\r', 0x24));
    }
    bool Alerted() const {
        for (const auto& r : ui.requests)
            if (r.message.listId == kSelectionStrings && r.message.index == kNoSelectionEditorIndex) return true;
        return false;
    }
    static bool Enabled(VUVUserPreferences& group, uint32_t command) {
        bool enabled = false, checked = false;
        return group.GetCommandState(command, &enabled, &checked) && enabled;
    }

    TempFolder dir;
    std::string oldHome;
    PlatformScriptedInteraction ui;
};

TEST_F(GroupSearch, TheProgramsStartUpLetsTheGroupsSearchAskAndOpenItsWindow) {
    VUVCocoaApplication app(dir.Path("app"));
    app.IContainer();
    ASSERT_TRUE(app.SwitchUserPreferences(dir.Spec("Famille"), true));
    VUVUserPreferences* group = VUVGetUserPreferences();
    ASSERT_NE(group, nullptr);
    ASSERT_TRUE(Enabled(*group, kGroupFindCommand));
    const size_t windows = PlatformWindowServer::Shared().Windows().size();
    TypeSearch();
    EXPECT_TRUE(group->DoUserFind()) << "the dialog confirmed, the search window open";
    EXPECT_TRUE(input.empty()) << "the dialog took the keys";
    EXPECT_FALSE(Alerted());
    EXPECT_EQ(PlatformWindowServer::Shared().Windows().size(), windows + 1);
}

TEST_F(GroupSearch, WithoutTheProgramsInstallationsTheSearchIsRefusedAloud) {
    ASSERT_EQ(gRecordHooks.selectionModule, nullptr);
    auto app = std::make_unique<BareContainer>(dir.Path("app"));
    app->IContainer();
    ASSERT_TRUE(app->SwitchUserPreferences(dir.Spec("Famille"), true));
    VUVUserPreferences* group = VUVGetUserPreferences();
    ASSERT_NE(group, nullptr);
    const size_t windows = PlatformWindowServer::Shared().Windows().size();
    // No module at all, then the module without its editor: each refused with the alert.
    for (bool module : {false, true}) {
        SCOPED_TRACE(module ? "module without editor" : "no module");
        gRecordHooks.selectionModule = module ? &VUVGetOpSelectionModule() : nullptr;
        ui.requests.clear();
        TypeSearch();
        EXPECT_FALSE(group->DoUserFind());
        EXPECT_TRUE(Alerted());
        EXPECT_EQ(PlatformWindowServer::Shared().Windows().size(), windows) << "no dialog, no window";
        input.clear();
    }
    gRecordHooks.selectionModule = nullptr;
    app.reset();
}

} // namespace
