// Panes on windows through the platform side: a custom pane taking clicks with counts
// and modifiers, classic key codes, cursor and tool-tip requests, idle ticks, a
// tracking loop with exclusive-or feedback; two stacked modal windows; window owners
// closing their windows.
#include "Scenes.h"

#include "graphics/CPGraphicEnv.h"
#include "platform/wm/PlatformWindow.h"
#include "tests/support/TestStrings.h"
#include "ui/CPPane.h"
#include "ui/CPWindow.h"
#include "ui/CPWindowOwner.h"

#include <cstdio>
#include <functional>
#include <memory>
#include <set>
#include <string>

namespace {

std::string sJournal;  // what the scene's objects were told, in order

void Note(const std::string& line) { sJournal += line + "; "; }

std::string P(const char* s) { return s; }

class Owner;

class ProbePane : public CPView {
public:
    ProbePane(CPWindow* window, uint32_t id) : CPView(window, nullptr, id, 0, 0, -1, -1, 16 | 32) {
        StartIdleTime(6);
        GetCocoaView()->SetIdentifier("pane");
    }
    ~ProbePane() override { StopIdleTime(); }

    std::function<void(unsigned char)> onKey;

    void DrawContents(CPGraphicEnv* env, Rect, Rect) override {
        env->ClearGraphicMode();
        env->SetForeColor(RGBColor{0xEEEE, 0xF3F3, 0xFFFF});
        env->PaintRect(Rect{0, 0, GetHeight(), GetWidth()});
        env->SetForeColor(kCPBlackColor);
        env->FrameRect(Rect{10, 10, 50, 90});
        env->SetTextStyle(0, 12, 0, 0);
        PStr text("Volet " + std::to_string(fClicks));
        env->DrawLeftString(12, 100, text.data);
        if (fTrackEnd >= 0) {
            env->MoveTo(0, short(fTrackEnd));
            env->LineTo(GetWidth(), short(fTrackEnd));
        }
    }

    bool ClickInside(CPGraphicEnv* env, Point where, short button, short clicks, short modifiers) override {
        char buf[96];
        std::snprintf(buf, sizeof buf, "click %d,%d b=%d n=%d m=0x%X action=%d", where.h, where.v, button, clicks,
                      modifiers, GetClickAction(where, button, clicks, modifiers));
        fLog += buf;
        fLog += "; ";
        ++fClicks;
        if (button == 1 && (modifiers & 0x0800)) {
            // Option-drag: a line follows the mouse until the release, drawn in
            // exclusive-or so that each step erases the one before.
            short last = 0;
            int steps = 0;
            while (CPButtonStillDown()) {
                Point p;
                CPGetMousePos(&p);
                CPImpDrawDragHoriLine(env, last, p.v, 0, GetWidth());
                last = p.v;
                ++steps;
            }
            CPImpDrawDragHoriLine(env, last, 0, 0, GetWidth());
            Point end;
            CPGetMousePos(&end);
            fTrackEnd = end.v;
            fLog += "tracked " + std::to_string(steps) + " to " + std::to_string(end.v) + "; ";
        }
        return true;
    }

    bool HandleKeyDown(unsigned char c, short modifiers) override {
        char buf[48];
        std::snprintf(buf, sizeof buf, "key %d m=0x%X; ", c, modifiers);
        fLog += buf;
        if (onKey) onKey(c);
        return true;
    }

    bool UpdateCursor(Point where, Rect* valid) override {
        const bool left = where.h < GetWidth() / 2;
        CPSetCursor(left ? 3 : 0);
        ++fCursorAsks;
        *valid = left ? Rect{0, 0, GetHeight(), short(GetWidth() / 2)} : Rect{0, short(GetWidth() / 2), GetHeight(), GetWidth()};
        return true;
    }

    bool GetHelp(Point where, unsigned char* text, Rect* r) override {
        if (where.h < GetWidth() / 2) return CPView::GetHelp(where, text, r);
        PStr help("Aide du volet");
        std::copy(help.data, help.data + 256, text);
        *r = Rect{0, short(GetWidth() / 2), GetHeight(), GetWidth()};
        return true;
    }

    void SpendIdleTime() override { ++fIdle; }
    int Idle() const { return fIdle; }

    std::string Value() const {
        return fLog + "cursor-asks=" + std::to_string(fCursorAsks) + " idle=" + std::to_string(fIdle);
    }

private:
    std::string fLog;
    int fClicks = 0;
    int fCursorAsks = 0;
    int fIdle = 0;
    int fTrackEnd = -1;
};

// A hidden view whose value, in dumps and asserts, is the pane's log and the journal.
class JournalView : public PlatformView {
public:
    explicit JournalView(std::function<std::string()> value) : fValue(std::move(value)) {
        SetIdentifier("journal");
        SetHidden(true);
    }
    std::string DumpValue() const override { return fValue(); }

private:
    std::function<std::string()> fValue;
};

std::set<Owner*> sLiveOwners;

class Owner : public CPWindowOwner {
public:
    Owner(CPPlateformWindowOwnerSupervisor& s, std::string name) : CPWindowOwner(s), fName(std::move(name)) {
        KillWindowOnDelete(true);
        sLiveOwners.insert(this);
    }
    ~Owner() override {
        sLiveOwners.erase(this);
        Note(fName + " gone");
    }
    bool HandleKeyDown(unsigned char c, short modifiers) override {
        if ((c == 'w' || c == 'W') && (modifiers & 0x100)) return DoCommand(kCPCloseCommand);
        return false;
    }
    void MovedToFront() override { Note(fName + " front"); }
    void WindowKilled() override {
        Note(fName + " window killed");
        CPWindowOwner::WindowKilled();
    }

private:
    std::string fName;
};

struct PaneScene : ScriptScene, CPPlateformWindowOwnerSupervisor {
    PaneScene() {
        sJournal.clear();
        PStr title("Volet");
        CPWindowPos pos{Rect{80, 40, 200, 240}};
        window = new CPWindow(nullptr, kCPDocumentWindow, title.data, kCPWindowClosable, &pos);
        pane = std::make_unique<ProbePane>(window, 1);
        journal = std::make_unique<JournalView>([this] { return pane->Value() + " | " + sJournal; });
        window->GetCocoaView()->AddSubview(journal.get());
        window->Show();

        // Two stacked modal windows: 'm' in the pane opens the first, 'n' in it the second.
        PStr q1("Question 1"), q2("Question 2");
        CPWindowPos p1{Rect{150, 300, 230, 460}}, p2{Rect{180, 340, 240, 480}};
        question1 = new CPWindow(nullptr, kCPModalPanelWindow, q1.data, 0, &p1);
        question2 = new CPWindow(nullptr, kCPModalPanelWindow, q2.data, 0, &p2);
        pane1 = std::make_unique<ProbePane>(question1, 1);
        pane2 = std::make_unique<ProbePane>(question2, 1);
        pane->onKey = [this](unsigned char c) {
            if (c != 'm') return;
            question1->Show();
            question1->StartModalMode();
            Note("modal 1 asked at idle " + std::to_string(pane->Idle()));
        };
        pane1->onKey = [this](unsigned char c) {
            if (c == 'n') {
                question2->Show();
                question2->StartModalMode();
                Note("modal 2 asked at idle " + std::to_string(pane->Idle()));
            } else if (c == '\r') {
                question1->StopModalMode();
                question1->GetCocoaWindow()->OrderOut();
                Note("modal 1 ended at idle " + std::to_string(pane->Idle()));
            }
        };
        pane2->onKey = [this](unsigned char c) {
            if (c != '\r') return;
            question2->StopModalMode();
            question2->GetCocoaWindow()->OrderOut();
            Note("modal 2 ended at idle " + std::to_string(pane->Idle()));
        };

        // Two owned windows that close with command-W.
        for (const char* name : {"A", "B"}) {
            auto* owner = new Owner(*this, P("owner ") + name);
            CPWindowPos wp{Rect{short(500 + (name[0] - 'A') * 30), short(600 + (name[0] - 'A') * 30),
                                short(560 + (name[0] - 'A') * 30), short(760 + (name[0] - 'A') * 30)}};
            std::string macRoman = "Fen\x90tre ";
            macRoman += name;
            PStr mt(macRoman);
            auto* w = new CPWindow(nullptr, kCPDocumentWindow, mt.data, kCPWindowClosable, &wp);
            w->SetWindowOwner(owner);
            w->Show();
            owned.push_back(w);
        }
        window->GetCocoaWindow()->OrderFront();
    }
    ~PaneScene() override {
        pane.reset();
        pane1.reset();
        pane2.reset();
        journal.reset();
        delete window;
        delete question1;
        delete question2;
        // Windows still open at the end go with their owners.
        while (!sLiveOwners.empty()) delete *sLiveOwners.begin();
    }
    CPWindow* window;
    CPWindow* question1;
    CPWindow* question2;
    std::unique_ptr<ProbePane> pane, pane1, pane2;
    std::unique_ptr<JournalView> journal;
    std::vector<CPWindow*> owned;
};

SceneRegistration sPane("panes", [] { return std::make_unique<PaneScene>(); });

}  // namespace
