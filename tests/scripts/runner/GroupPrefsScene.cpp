// The main window over a copy of the sample group, the group's menu in the bar: its
// "Préférences du groupe…" opens the group's settings dialog; or the dialog already open.
#include "Scenes.h"
#include "SampleGroupCopy.h"
#include "group/VUVUserPreferences.h"
#include "mainwindow/VUVMainWindow.h"
#include "platform/kit/PlatformMenu.h"
#include "platform/wm/PlatformResponder.h"
#include "platform/wm/PlatformWindow.h"
#include "ui/CPMenuBar.h"
#include "ui/CPWindow.h"

#include <memory>
#include <optional>

#ifdef KAMBRIO_SAMPLE_DIR
namespace {

struct GroupPrefsScene : ScriptScene {
    GroupPrefsScene() {
        shown = std::make_unique<SampleGroupMainWindow>(*sample.container);
    }
    ~GroupPrefsScene() override {
        shown.reset();
        sample.Close();
    }
    SampleGroupCopy sample{"groupprefs"};
    std::unique_ptr<SampleGroupMainWindow> shown;
};

SceneRegistration sGroupPrefs("groupprefs-exemple", [] { return std::make_unique<GroupPrefsScene>(); });

// The same with the settings dialog open, for the desktop's screen-reader check.
struct GroupPrefsDialogScene : GroupPrefsScene {
    GroupPrefsDialogScene() {
        if (VUVUserPreferences* group = VUVGetUserPreferences()) group->DoCommand(2002);
    }
};

SceneRegistration sGroupPrefsDialog("groupprefs-dialog", [] { return std::make_unique<GroupPrefsDialogScene>(); });

} // namespace
#endif
