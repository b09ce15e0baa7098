// Scenes of the program's own windows for the desktop tests: the about window and a
// small note (as the register opens it, with no document behind).
#include "Scenes.h"

#include "app/VUVAboutBox.h"
#include "mainwindow/VUVSmallNote.h"
#include "platform/event/PlatformEvent.h"
#include "records/VUVModuleDisplayPrefs.h"
#include "tests/support/TestStrings.h"
#include "ui/CPWindowOwner.h"

namespace {

class Supervisor : public CPPlateformWindowOwnerSupervisor {};

// The about screen is modal: it runs from the pump, once the other scenes are shown,
// until the user dismisses it.
struct AboutScene : ScriptScene {
    AboutScene() {
        PlatformEventPump::Shared().PostFromThread([] { VUVShowAboutBox(); });
    }
};

struct NoteScene : ScriptScene {
    NoteScene() {
        VUVSmallNoteInfos infos;
        VUVNewSmallNote(supervisor, PStr("Note").data, nullptr, infos, &reference);
    }
    ~NoteScene() override { VUVKillSmallNote(reference); }
    Supervisor supervisor;
    int32_t reference = 0;
};

SceneRegistration sAbout("about", [] { return std::make_unique<AboutScene>(); });
SceneRegistration sNote("note", [] { return std::make_unique<NoteScene>(); });

}  // namespace
