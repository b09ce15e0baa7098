// The group's colours list in a window of its own, over a copy of the sample group: the
// desktop's check asks a colour there with the desktop's colour chooser.
#include "Scenes.h"
#include "SampleGroupCopy.h"
#include "group/VUVUserPreferences.h"
#include "prefs/VUVUserListes.h"

#include <memory>

#ifdef KAMBRIO_SAMPLE_DIR
namespace {

struct ColoursScene : ScriptScene {
    ColoursScene() {
        if (VUVUserPreferences* group = VUVGetUserPreferences())
            VUVOpenUserListe(*sample.container, *group, "couleurs");
    }
    // The list goes with the group.
    ~ColoursScene() override { sample.Close(); }
    SampleGroupCopy sample{"couleurs"};
};

SceneRegistration sColours("couleurs-groupe", [] { return std::make_unique<ColoursScene>(); });

} // namespace
#endif
