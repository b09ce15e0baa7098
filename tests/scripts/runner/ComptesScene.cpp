// The main window over a copy of the sample group, the group's menu in the bar: its
// "Liste des comptes" opens the group's accounts in a window of their own.
#include "Scenes.h"
#include "SampleGroupCopy.h"

#include <memory>

#ifdef KAMBRIO_SAMPLE_DIR
namespace {

struct ComptesScene : ScriptScene {
    ComptesScene() { shown = std::make_unique<SampleGroupMainWindow>(*sample.container); }
    ~ComptesScene() override {
        shown.reset();
        sample.Close();
    }
    SampleGroupCopy sample{"comptes"};
    std::unique_ptr<SampleGroupMainWindow> shown;
};

SceneRegistration sComptes("comptes-exemple", [] { return std::make_unique<ComptesScene>(); });

} // namespace
#endif
