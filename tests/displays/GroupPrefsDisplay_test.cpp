// The group's settings in the main window: the form in its scroller, the tab left shown
// again on coming back, a kept tab the form has no longer shown as the first, a change
// saved with "Enregistrer" read back from the group.
#include "tests/app/ContainerTestSupport.h"

#include "displays/group/VUVMainWindowGroupePrefsDisplay.h"
#include "group/VUVUserPreferences.h"
#include "mainwindow/VUVMainWindow.h"
#include "prefs/VUVUserPrefsPanes.h"
#include "prefs/VUVUserPrefsTabFormView.h"
#include "records/VUVProUserPrefs.h"
#include "ui/CPFormView.h"
#include "ui/CPFormViewContainers.h"
#include "ui/CPFormViewFields.h"
#include "ui/CPFormViewTemplates.h"
#include "ui/CPScrollerView.h"

namespace {

class GroupPrefsDisplay : public HeadlessContainerFixture {
protected:
    void SetUp() override {
        HeadlessContainerFixture::SetUp();
        ASSERT_TRUE(app->SwitchUserPreferences(dir.Spec("Famille"), true));
        window = std::make_unique<VUVMainWindow>(*app, *app);
        window->SetContext();
    }
    void TearDown() override {
        window.reset();
        HeadlessContainerFixture::TearDown();
    }
    VUVMainWindowGroupePrefsDisplay* Shown() {
        return dynamic_cast<VUVMainWindowGroupePrefsDisplay*>(window->GetDisplay());
    }
    uint32_t ShownTab() { return Shown()->GetForm()->GetTab()->GetSelectedTabItem(); }

    std::unique_ptr<VUVMainWindow> window;
};

} // namespace

// The tab chosen comes back after another display; a kept pane the form has no tab for
// shows the first tab.
TEST_F(GroupPrefsDisplay, TheTabLeftIsShownAgain) {
    VUVMainWindow& w = *window;
    ASSERT_TRUE(w.SelectDisplay(kVUVGroupePrefsDisplay, false));
    ASSERT_NE(Shown(), nullptr);
    EXPECT_NE(Shown()->GetScroller(), nullptr);
    Shown()->GetForm()->GetTab()->SelectTabItem(3);
    w.SelectDisplay(1907, false);
    w.SelectDisplay(kVUVGroupePrefsDisplay, false);
    ASSERT_NE(Shown(), nullptr);
    EXPECT_EQ(ShownTab(), 3u);
    w.GoBackward();
    w.GoForward();
    ASSERT_NE(Shown(), nullptr);
    EXPECT_EQ(ShownTab(), 3u);

    const struct {
        int32_t pane;
        uint32_t tab;
    } kept[] = {{999, 1}, {-1, 1}, {0x10000 + kVUVUserPrefsBackupPane, 1},
                {Shown()->GetForm()->PaneOfPanel(2), 2}};
    for (const auto& c : kept) {
        SCOPED_TRACE(c.pane);
        VUVDisplayState state;
        state.formPane = c.pane;
        Shown()->SetState(&state);
        EXPECT_EQ(ShownTab(), c.tab);
    }
}

// "Enregistrer" through the display's commands saves the group's settings.
TEST_F(GroupPrefsDisplay, EnregistrerSavesTheGroupsSettings) {
    VUVMainWindow& w = *window;
    ASSERT_TRUE(w.SelectDisplay(kVUVGroupePrefsDisplay, false));
    VUVUserPrefsTabForWindowFormView& form = *Shown()->GetForm();
    const short page = form.PanelOfPane(kVUVUserPrefsBackupPane);
    ASSERT_NE(page, 0);
    form.GetTab()->SelectTabItem(uint32_t(page));
    auto* backup = static_cast<CPFormViewSubForm_T<VUVUserPreferences, VUVUserPrefsBackupFormView>*>(
                       form.GetPanel(page))
                       ->GetForm();
    backup->GetDelay()->SetLong(21);
    bool enabled = false, checked = false;
    ASSERT_TRUE(w.GetCommandState(kCPFormApplyCommand, &enabled, &checked));
    EXPECT_TRUE(enabled);
    EXPECT_TRUE(w.DoCommand(kCPFormApplyCommand));
    VUVUserBackupPrefs saved;
    VUVGetUserPreferences()->GetPrefs(&saved);
    EXPECT_EQ(+saved.delay, 21u);
}
