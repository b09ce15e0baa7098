// A split window: two coloured panes side by side; the divider is dragged by the
// script, and keys in a pane collapse ('c') and bring back ('u') the first pane with
// the animation, or collapse the second at once ('d').
#include "Scenes.h"

#include "platform/wm/PlatformWindow.h"
#include "tests/support/TestStrings.h"
#include "ui/CPSplitView.h"
#include "ui/CPWindow.h"

#include <functional>
#include <memory>
#include <string>

namespace {

class ColourPane : public CPView {
public:
    ColourPane(CPSplitView* split, uint32_t id, long width, RGBColor colour)
        : CPView(nullptr, split, id, 0, 0, width, -1, 16 | 32), fColour(colour) {}
    std::function<void(unsigned char)> onKey;
    void DrawContents(CPGraphicEnv* env, Rect, Rect) override {
        env->ClearGraphicMode();
        env->SetForeColor(fColour);
        env->PaintRect(Rect{0, 0, GetHeight(), GetWidth()});
        env->SetForeColor(kCPBlackColor);
        env->FrameRect(Rect{10, 10, 30, 30});
    }
    bool HandleKeyDown(unsigned char c, short) override {
        if (onKey) onKey(c);
        return true;
    }

private:
    RGBColor fColour;
};

struct SplitScene : ScriptScene {
    SplitScene() {
        PStr title("Partage");
        CPWindowPos pos{Rect{100, 100, 220, 341}};
        window = new CPWindow(nullptr, kCPDocumentWindow, title.data, kCPWindowClosable, &pos);
        split = std::make_unique<CPSplitView>(window, nullptr, 1, 0, 0, -1, -1, 16 | 32, false);
        split->GetCocoaView()->SetIdentifier("split");
        left = std::make_unique<ColourPane>(split.get(), 1, 80, RGBColor{0xDDDD, 0xEEEE, 0xFFFF});
        right = std::make_unique<ColourPane>(split.get(), 2, 80, RGBColor{0xFFFF, 0xEEEE, 0xCCCC});
        auto keys = [this](unsigned char c) {
            if (c == 'c') split->CollapseSubView(1, true);
            if (c == 'u') split->UncollapseSubView(1, true);
            if (c == 'd') split->CollapseSubView(2, false);
        };
        left->onKey = keys;
        right->onKey = keys;
        window->Show();
    }
    ~SplitScene() override {
        left.reset();
        right.reset();
        split.reset();
        delete window;
    }
    CPWindow* window;
    std::unique_ptr<CPSplitView> split;
    std::unique_ptr<ColourPane> left, right;
};

SceneRegistration sSplit("split", [] { return std::make_unique<SplitScene>(); });

}  // namespace
