// The monthly business summary of a copy of the sample group in a window of its own,
// its page filling the window.
#include "Scenes.h"
#include "SampleGroupCopy.h"

#include "group/VUVUserPreferences.h"
#include "groupreports/VUVProUserSynthese.h"
#include "groupreports/VUVProUserSyntheseView.h"
#include "ui/CPWindow.h"

#include <memory>

#ifdef KAMBRIO_SAMPLE_DIR
namespace {

struct SyntheseScene : ScriptScene {
    SyntheseScene() {
        VUVUserPreferences* group = VUVGetUserPreferences();
        synthese = std::make_unique<VUVProUserSynthese>(*group);
        CPWindowPos pos{Rect{60, 40, short(60 + kVUVSyntheseHeight), short(40 + kVUVSyntheseWidth)}};
        window = std::make_unique<CPWindow>(nullptr, kCPDocumentWindow,
                                            reinterpret_cast<const unsigned char*>("\x08Synth\x8F" "se"), 0, &pos);
        view = new VUVProUserSyntheseView(*synthese, *group, window.get(), nullptr, 2, 0, 0, kVUVSyntheseWidth,
                                          kVUVSyntheseHeight, 48);
        window->Show();
    }
    ~SyntheseScene() override {
        view->DetachFromParent();
        delete view;
        window.reset();
        synthese.reset();
        sample.Close();
    }
    SampleGroupCopy sample{"synthese"};
    std::unique_ptr<VUVProUserSynthese> synthese;
    std::unique_ptr<CPWindow> window;
    VUVProUserSyntheseView* view = nullptr;
};

SceneRegistration sSynthese("synthese-exemple", [] { return std::make_unique<SyntheseScene>(); });

}  // namespace
#endif
