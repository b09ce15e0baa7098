// A window of the window server alone: a view that logs what it receives, asks for
// cursors over its halves, shows a tool tip, counts idle ticks of a 0.1 s timer, and
// opens a modal question on a command-click.
#include "Scenes.h"

#include "platform/NumberText.h"
#include "platform/event/PlatformEvent.h"
#include "platform/wm/PlatformWindow.h"

#include <cstdio>
#include <string>

namespace {

class AnswerView : public PlatformView {
public:
    std::string ClassName() const override { return "AnswerView"; }
    void Draw(PlatformCGContext& c, PlatformFRect) override {
        c.SetRGBFillColor({0.85f, 0.85f, 0.85f, 1});
        c.FillRect(Bounds());
    }
    void MouseDown(const PlatformEvent& e) override {
        PlatformEventPump::Shared().StopModal(e.where.x < 60 ? 1 : 2);
    }
};

class ProbeView : public PlatformView {
public:
    ProbeView() {
        SetIdentifier("probe");
        AddToolTipRect(PlatformMakeRect(100, 0, 100, 120), [](PlatformFPoint) { return std::string("Moitié droite"); });
        fIdle = PlatformTimer::Schedule(0.1, true, {PlatformRunLoopMode::Default}, [this] { ++fIdleTicks; });
    }
    ~ProbeView() override { fIdle->Invalidate(); }
    std::string ClassName() const override { return "ProbeView"; }
    bool AcceptsFirstResponder() const override { return true; }

    void Draw(PlatformCGContext& c, PlatformFRect) override {
        c.SetRGBFillColor({0.93f, 0.95f, 1.0f, 1});
        c.FillRect(Bounds());
        c.SetRGBStrokeColor({0, 0, 0, 1});
        c.SetLineWidth(1);
        c.StrokeRect(PlatformMakeRect(10.5f, 10.5f, 80, 40));
        c.SetRGBFillColor({0.8f, 0.1f, 0.1f, 1});
        c.BeginPath();
        c.AddEllipseInRect(PlatformMakeRect(120, 20, 60, 60));
        c.FillPath();
        // Upright text in this flipped view: the text matrix rights the glyphs.
        c.SetRGBFillColor({0, 0, 0, 1});
        c.SetTextMatrix({1, 0, 0, -1, 0, 0});
        c.SetTextPosition(12, 100);
        PlatformTextStyle style;
        style.size = 13;
        c.ShowText(style, "Sonde " + std::to_string(fClicks));
    }
    void MouseDown(const PlatformEvent& e) override {
        Log("down", e);
        ++fClicks;
        SetNeedsDisplay();
        if (e.modifiers & kPlatformCmdKey) {
            PlatformWindow question(PlatformWindowKind::ModalPanel, PlatformMakeRect(300, 300, 120, 60), "Question");
            AnswerView answer;
            question.SetContentView(&answer);
            const uint32_t idleBefore = fIdleTicks;
            const int code = question.RunModal();
            question.Close();
            fLog += "modal=" + std::to_string(code) + " idle-in-modal=" + std::to_string(fIdleTicks - idleBefore) + "; ";
        }
    }
    void RightMouseDown(const PlatformEvent& e) override { Log("right", e); }
    void MouseMoved(const PlatformEvent& e) override {
        // A cross over the left half, the arrow elsewhere.
        PlatformWindowServer::Shared().SetCursor(ConvertFromWindow(e.where).x < 100 ? 3 : 0);
    }
    bool KeyDown(const PlatformEvent& e) override {
        char buf[48];
        std::snprintf(buf, sizeof buf, "key 0x%02X '%c' m=0x%X; ", e.classicKey, e.ch >= 32 && e.ch < 127 ? char(e.ch) : '?',
                      e.modifiers);
        fLog += buf;
        return true;
    }
    std::string DumpValue() const override { return fLog + "idle=" + std::to_string(fIdleTicks); }

private:
    void Log(const char* what, const PlatformEvent& e) {
        const PlatformFPoint p = ConvertFromWindow(e.where);
        char buf[48];
        std::snprintf(buf, sizeof buf, " n=%d m=0x%X; ", e.clicks, e.modifiers);
        fLog += std::string(what) + " " + PlatformGeneralText(double(p.x)) + "," + PlatformGeneralText(double(p.y)) + buf;
    }

    std::string fLog;
    int fClicks = 0;
    uint32_t fIdleTicks = 0;
    PlatformTimer* fIdle;
};

struct ProbeScene : ScriptScene {
    ProbeScene() : window(PlatformWindowKind::Document, PlatformMakeRect(40, 60, 200, 120), "Sonde") {
        window.SetContentView(&view);
        window.OrderFront();
    }
    PlatformWindow window;
    ProbeView view;
};

SceneRegistration sProbe("probe", [] { return std::make_unique<ProbeScene>(); });

}  // namespace
