// Scenes of the program's own windows for the desktop tests: the about window, a
// small note (as the register opens it, with no document behind), a window whose
// halves show a cursor of the program's resources and a desktop one, logging keys
// down and up, and a window whose button opens the program's prompt where the user
// left it last (as the program's dialogs keep their places).
#include "Scenes.h"

#include "mainwindow/VUVAboutBox.h"
#include "core/CPString.h"
#include "platform/kit/PlatformControl.h"
#include "ui/CPDialog.h"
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

struct PlacedDialogScene : ScriptScene {
    PlacedDialogScene() : window(PlatformWindowKind::Document, PlatformMakeRect(60, 80, 260, 90), "Placement") {
        window.SetContentView(&content);
        content.SetFrame(PlatformMakeRect(0, 0, 260, 90));
        open.SetIdentifier("ouvrir");
        open.SetAction([this](PlatformControl&) { Open(); });
        content.AddSubview(&open);
        window.OrderFront();
        window.MakeFirstResponder(&open);
    }
    void Open() {
        PlatformParamText("Nom :");
        CPDialog d(901);
        CPStackDialogPos place(&d, &where);
        d.Show();
        // Until OK or Annuler.
        for (short item = 0; item != 1 && item != 2;) item = d.WaitForAction();
    }
    PlatformWindow window;
    PlatformView content;
    PlatformButton open{PlatformMakeRect(20, 30, 120, 30), "Ouvrir"};
    Point where{-1, -1};
};

SceneRegistration sPlaced("placed", [] { return std::make_unique<PlacedDialogScene>(); });
SceneRegistration sPointers("pointers", [] { return std::make_unique<PointerScene>(); });
SceneRegistration sAbout("about", [] { return std::make_unique<AboutScene>(); });
SceneRegistration sNote("note", [] { return std::make_unique<NoteScene>(); });

}  // namespace
