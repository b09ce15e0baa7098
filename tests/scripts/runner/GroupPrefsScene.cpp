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

// The application's delegate: what no window takes is the container's.
class ContainerCommands : public PlatformResponder {
public:
    explicit ContainerCommands(VUV3Container& container) : fContainer(container) {}
    std::optional<bool> Validate(PlatformMenuItem& item) override {
        bool enabled = false, checked = false;
        if (!fContainer.GetCommandState(uint32_t(item.Tag()), &enabled, &checked)) return std::nullopt;
        return enabled;
    }
    bool MenuAction(PlatformMenuItem& item) override { return fContainer.DoCommand(uint32_t(item.Tag())); }

private:
    VUV3Container& fContainer;
};

struct GroupPrefsScene : ScriptScene {
    GroupPrefsScene() {
        window = std::make_unique<VUVMainWindow>(*sample.container, *sample.container);
        window->GetWindow()->SetPosition(Rect{60, 40, 740, 1140});
        window->SetContext();
        CPMenuBar bar;
        int32_t shown = 0;
        if (!bar.GetMenuByID(1000, &shown)) bar.InsertMenu(1000, 1000, 3);
        PlatformMenuBar::Shared().Install();
        commands = std::make_unique<ContainerCommands>(*sample.container);
        PlatformWindowServer::Shared().SetApplicationResponder(commands.get());
    }
    ~GroupPrefsScene() override {
        PlatformWindowServer::Shared().SetApplicationResponder(nullptr);
        window.reset();
        sample.Close();
    }
    SampleGroupCopy sample{"groupprefs"};
    std::unique_ptr<VUVMainWindow> window;
    std::unique_ptr<ContainerCommands> commands;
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
