// The main window over a copy of the sample group with the trial balance's assistant
// open, as the group's menu opens it, for the desktop's screen-reader check.
#include "Scenes.h"
#include "SampleGroupCopy.h"
#include "group/VUVUserPreferences.h"
#include "mainwindow/VUVMainWindow.h"
#include "platform/event/PlatformEvent.h"
#include "ui/CPWindow.h"

#include <memory>

#ifdef KAMBRIO_SAMPLE_DIR
namespace {

struct LedgersAssistantScene : ScriptScene {
    LedgersAssistantScene() {
        window = std::make_unique<VUVMainWindow>(*sample.container, *sample.container);
        window->GetWindow()->SetPosition(Rect{60, 40, 740, 1140});
        window->SetContext();
        // The assistant is modal: it runs from the pump once the scene is shown.
        PlatformEventPump::Shared().PostFromThread([] {
            if (VUVUserPreferences* group = VUVGetUserPreferences()) group->DoCommand(2157);
        });
    }
    ~LedgersAssistantScene() override {
        window.reset();
        sample.Close();
    }
    SampleGroupCopy sample{"ledgers"};
    std::unique_ptr<VUVMainWindow> window;
};

SceneRegistration sLedgersAssistant("ledgers-assistant", [] { return std::make_unique<LedgersAssistantScene>(); });

} // namespace
#endif
