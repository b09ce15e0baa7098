// The platform side of panes: a controller per pane holding the pane's view and a
// plain pointer back to the pane; custom views turn drawing, clicks, keys, cursor and
// tool-tip requests into calls on the pane through the Quartz drawing environment.
#pragma once

#include "cocoa/CocoaViewExtensions.h"
#include "graphics/CPGraphicEnv.h"
#include "platform/kit/PlatformDragSession.h"
#include "platform/wm/PlatformWindow.h"

#include <memory>

class CPPane;
class CPQuartzGraphicEnv;
class CPView;
class CPContainerView;
class CocoaCustomViewController;

class CocoaViewController {
public:
    explicit CocoaViewController(CPPane* pane);
    virtual ~CocoaViewController();
    CocoaViewController(const CocoaViewController&) = delete;
    CocoaViewController& operator=(const CocoaViewController&) = delete;

    PlatformView* view() const { return _view.get(); }
    CPPane* cp_pane() const { return _cp_pane; }
    // Null detaches: the idle timer stops and no later call reaches the pane.
    virtual void setCPPane(CPPane* pane);
    // A repeating 0.1 s timer in the default mode only; a second start replaces the first.
    void startTimer();
    void stopTimer();
    bool timerRunning() const { return _timer != nullptr; }
    void spendIdleTime();
    // The view's frame changed: the pane learns its new size.
    void frameChanged(PlatformView* view);
    virtual void cursorChanged() {}

protected:
    std::unique_ptr<PlatformView> _view;
    CPPane* _cp_pane = nullptr;
    PlatformTimer* _timer = nullptr;
    int32_t _timerCount = 0;
};

// Drags reach a pane that is a CPDroppable: entered, moves, left and the drop.
class CocoaCustomView : public PlatformView, public CocoaMouseMoveHandler, public PlatformDraggingDestination {
public:
    CocoaCustomView(CocoaCustomViewController* controller, CPView* pane, PlatformFRect frame);
    std::string ClassName() const override { return "CocoaCustomView"; }

    bool AcceptsFirstResponder() const override;
    PlatformAccessibleInfo AccessibleInfo() const override;
    void Draw(PlatformCGContext& context, PlatformFRect dirty) override;
    void MouseDown(const PlatformEvent& e) override;
    void RightMouseDown(const PlatformEvent& e) override;
    bool KeyDown(const PlatformEvent& e) override;
    void MouseMoved(const PlatformEvent& e) override;
    void HandleMouseMoved(PlatformFPoint viewPoint) override;
    void FrameDidChange() override;

    bool TakesDrags() const override;
    uint32_t DraggingEntered(PlatformDragSession& session, PlatformFPoint windowPoint) override;
    uint32_t DraggingUpdated(PlatformDragSession& session, PlatformFPoint windowPoint) override;
    void DraggingExited(PlatformDragSession& session) override;
    bool PerformDragOperation(PlatformDragSession& session, PlatformFPoint windowPoint) override;

    void setCPView(CPView* pane) { _cp_view = pane; }
    void setHandleMouseDown(bool flag) { _handleMouseDown = flag; }
    void setHandleMouseMoved(bool flag) { _handleMouseMoved = flag; }
    // The next move asks a pane for the cursor again.
    static void cursorChanged();

protected:
    void Click(const PlatformEvent& e, short button);

    CocoaCustomViewController* _controller;
    CPView* _cp_view;
    bool _handleMouseDown = false;
    bool _handleMouseMoved = false;
    Rect _validToolTipRect{-1, -1, -1, -1};
    bool _dropAccepted = false;  // the pane takes an item of the drag over it
};

class CocoaCustomViewController : public CocoaViewController {
public:
    CocoaCustomViewController(CPView* pane, PlatformFRect frame);
    // The controller of a container view: the base view is made by the subclass.
    CocoaCustomViewController(CPPane* pane, std::nullptr_t);
    void setCPPane(CPPane* pane) override;
    void cursorChanged() override { CocoaCustomView::cursorChanged(); }

protected:
    CPView* _cp_view = nullptr;
};

class CocoaContainerView : public CocoaCustomView {
public:
    CocoaContainerView(CocoaCustomViewController* controller, CPContainerView* pane, PlatformFRect frame);
    std::string ClassName() const override { return "CocoaContainerView"; }
    void Draw(PlatformCGContext& context, PlatformFRect dirty) override;
    void HandleMouseMoved(PlatformFPoint) override {}
    void setCPContainerView(CPContainerView* pane) { _cp_pane = pane; }

private:
    CPContainerView* _cp_pane;
};

class CocoaContainerViewController : public CocoaCustomViewController {
public:
    CocoaContainerViewController(CPContainerView* pane, PlatformFRect frame);
    void setCPPane(CPPane* pane) override;
};

// A drawing environment over a view's window while a click or a drag in it is handled,
// clipped to the view; Get() is null when the view is in no window.
class CocoaTrackingEnv {
public:
    CocoaTrackingEnv(PlatformView& view, Rect frame, bool flipped);
    // Over the view's frame, not flipped.
    explicit CocoaTrackingEnv(PlatformView& view);
    ~CocoaTrackingEnv();
    CPQuartzGraphicEnv* Get() const { return fEnv.get(); }

private:
    std::unique_ptr<PlatformCGContext> fContext;
    std::unique_ptr<CPQuartzGraphicEnv> fEnv;
};

// Modifier bits the panes know: command 0x100, shift 0x200, option 0x800, control 0x1000.
short CocoaTranslateModifiers(uint16_t platformModifiers);
// The classic code of an arrow, Home, End or page key (28 to 31, 1, 4, 11, 12); 0 for
// any other key.
unsigned char CocoaClassicKeyCode(char32_t platformKey);
// The first Mac Roman byte of a key's character; 0 for none (function keys, characters
// Mac Roman lacks).
unsigned char CocoaMacRomanKey(char32_t platformKey);
