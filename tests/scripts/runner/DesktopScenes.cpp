// Scenes of the program's own windows for the desktop tests: the about window, a
// small note (as the register opens it, with no document behind), and a window whose
// halves show a cursor of the program's resources and a desktop one, logging keys
// down and up.
#include "Scenes.h"

#include "app/VUVAboutBox.h"
#include "mainwindow/VUVSmallNote.h"
#include "platform/event/PlatformEvent.h"
#include "records/VUVModuleDisplayPrefs.h"
#include "tests/support/TestStrings.h"
#include "platform/wm/PlatformWindow.h"
#include "ui/CPWindowOwner.h"

#include <cstdio>
#include <string>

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

// The pointing hand of the resources over the left half, the text cursor over the right.
class KeyLogView : public PlatformView {
public:
    KeyLogView() { SetIdentifier("touches"); }
    bool AcceptsFirstResponder() const override { return true; }
    void Draw(PlatformCGContext& c, PlatformFRect) override {
        c.SetRGBFillColor({0.95f, 0.95f, 0.9f, 1});
        c.FillRect(Bounds());
    }
    void MouseMoved(const PlatformEvent& e) override {
        PlatformWindowServer::Shared().SetCursor(ConvertFromWindow(e.where).x < Bounds().size.width / 2 ? 993 : 1);
    }
    bool KeyDown(const PlatformEvent& e) override { return Log("down", e); }
    bool KeyUp(const PlatformEvent& e) override { return Log("up", e); }
    std::string DumpValue() const override { return fLog; }

private:
    bool Log(const char* what, const PlatformEvent& e) {
        char buf[48];
        std::snprintf(buf, sizeof buf, "%s '%c' m=0x%X; ", what, e.ch >= 32 && e.ch < 127 ? char(e.ch) : '?', e.modifiers);
        fLog += buf;
        return true;
    }
    std::string fLog;
};

struct PointerScene : ScriptScene {
    PointerScene() : window(PlatformWindowKind::Document, PlatformMakeRect(100, 100, 300, 120), "Pointeurs") {
        window.SetContentView(&view);
        window.OrderFront();
        window.MakeFirstResponder(&view);
    }
    PlatformWindow window;
    KeyLogView view;
};

SceneRegistration sPointers("pointers", [] { return std::make_unique<PointerScene>(); });
SceneRegistration sAbout("about", [] { return std::make_unique<AboutScene>(); });
SceneRegistration sNote("note", [] { return std::make_unique<NoteScene>(); });

}  // namespace
