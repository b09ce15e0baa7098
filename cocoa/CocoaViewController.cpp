#include "cocoa/CocoaViewController.h"
#include "core/CocoaStrings.h"

#include "graphics/CPQuartzGraphicEnv.h"
#include "ui/CPPane.h"
#include "ui/CPPaneCoords.h"

namespace {

// The pane that last set the cursor, and where that cursor stays valid.
CPPane* gValidCursorCPView = nullptr;
Rect gValidCursorRect{};

bool PtInRect(Point p, const Rect& r) { return p.h >= r.left && p.h < r.right && p.v >= r.top && p.v < r.bottom; }


// Function keys of the platform and the classic codes panes know them by.
struct FunctionKey {
    char32_t platform;
    unsigned char code;
};
constexpr FunctionKey kFunctionKeys[] = {{0xF702, 28}, {0xF703, 29}, {0xF700, 30}, {0xF701, 31},
                                         {0xF729, 1},  {0xF72B, 4},  {0xF72C, 11}, {0xF72D, 12}};

}  // namespace

unsigned char CocoaClassicKeyCode(char32_t platformKey) {
    for (const FunctionKey& k : kFunctionKeys)
        if (k.platform == platformKey) return k.code;
    return 0;
}

unsigned char CocoaMacRomanKey(char32_t c) {
    if (!c || c >= 0xF700) return 0;
    std::string utf8;
    if (c < 0x80) utf8 += char(c);
    else if (c < 0x800) utf8 += {char(0xC0 | (c >> 6)), char(0x80 | (c & 0x3F))};
    else if (c < 0x10000) utf8 += {char(0xE0 | (c >> 12)), char(0x80 | ((c >> 6) & 0x3F)), char(0x80 | (c & 0x3F))};
    unsigned char text[256];
    stringToPString(utf8, text);
    return text[0] ? text[1] : 0;
}

CocoaTrackingEnv::CocoaTrackingEnv(PlatformView& view, Rect frame, bool flipped) : fContext(view.LockFocus()) {
    if (fContext) fEnv = std::make_unique<CPQuartzGraphicEnv>(fContext.get(), frame, flipped);
}

CocoaTrackingEnv::CocoaTrackingEnv(PlatformView& view) : CocoaTrackingEnv(view, CPPaneRect(view.Frame()), false) {}

CocoaTrackingEnv::~CocoaTrackingEnv() = default;

short CocoaTranslateModifiers(uint16_t m) {
    return short(m & (kPlatformCmdKey | kPlatformShiftKey | kPlatformOptionKey | kPlatformControlKey));
}

// The base controller.

CocoaViewController::CocoaViewController(CPPane* pane) : _cp_pane(pane) {}

CocoaViewController::~CocoaViewController() {
    _cp_pane = nullptr;
    if (_timer) stopTimer();
    if (gValidCursorCPView && _view && gValidCursorCPView->GetCocoaView() == _view.get()) gValidCursorCPView = nullptr;
}

void CocoaViewController::setCPPane(CPPane* pane) {
    if (!pane && _timer) stopTimer();
    if (!pane && _cp_pane == gValidCursorCPView) gValidCursorCPView = nullptr;
    _cp_pane = pane;
}

void CocoaViewController::startTimer() {
    if (_timer) stopTimer();
    _timer = PlatformTimer::Schedule(0.1, true, {PlatformRunLoopMode::Default}, [this] { spendIdleTime(); });
    ++_timerCount;
}

void CocoaViewController::stopTimer() {
    if (_timer) _timer->Invalidate();
    _timer = nullptr;
    --_timerCount;
}

void CocoaViewController::spendIdleTime() {
    if (_cp_pane) _cp_pane->SpendIdleTime();
}

void CocoaViewController::frameChanged(PlatformView* view) {
    if (view != _view.get() || !_cp_pane) return;
    const PlatformFRect f = view->Frame();
    _cp_pane->SizeChanged(CPPaneCoord(f.size.width), CPPaneCoord(f.size.height));
}

// Custom views.

CocoaCustomView::CocoaCustomView(CocoaCustomViewController* controller, CPView* pane, PlatformFRect frame)
    : PlatformView(frame), _controller(controller), _cp_view(pane) {
    SetFlipped(true);
}

bool CocoaCustomView::AcceptsFirstResponder() const { return _cp_view && _cp_view->AcceptFocus(); }

PlatformAccessibleInfo CocoaCustomView::AccessibleInfo() const {
    PlatformAccessibleInfo info = PlatformView::AccessibleInfo();
    if (_cp_view) _cp_view->DescribeAccessibility(info);
    return info;
}

void CocoaCustomView::Draw(PlatformCGContext& context, PlatformFRect) {
    if (!_cp_view) return;
    short width = CPPaneCoord(Frame().size.width), height = CPPaneCoord(Frame().size.height);
    CPQuartzGraphicEnv env(&context, Rect{0, 0, height, width}, IsFlipped());
    _cp_view->GetImageSize(&width, &height);
    const Rect r{0, 0, height, width};
    _cp_view->DrawContents(&env, r, r);
}

void CocoaCustomView::Click(const PlatformEvent& e, short button) {
    if (!_cp_view) return;
    // The platform's own handling: the view holding this one (a scroller's background)
    // takes the click.
    if (button == 1 && _handleMouseDown) {
        if (PlatformView* holder = Superview()) holder->MouseDown(e);
        return;
    }
    CocoaTrackingEnv tracking(*this, Rect{0, 0, CPPaneCoord(Frame().size.height), CPPaneCoord(Frame().size.width)},
                              IsFlipped());
    CPQuartzGraphicEnv* env = tracking.Get();
    if (!env) return;
    const PlatformFPoint p = ConvertFromWindow(e.where);
    {
        CPSetMouseTarget(this);
        struct Reset {
            ~Reset() { CPSetMouseTarget(nullptr); }
        } reset;
        _cp_view->SetLastMouseDown(CPPanePoint(p));
        _cp_view->ClickInside(env, CPPanePoint(p), button, e.clicks, CocoaTranslateModifiers(e.modifiers));
    }
    if (button == 1) SetNeedsDisplay();
}

void CocoaCustomView::MouseDown(const PlatformEvent& e) { Click(e, 1); }

// Drops.

namespace {

CPDroppable* DroppableOf(CPView* pane) { return dynamic_cast<CPDroppable*>(pane); }

constexpr uint32_t kTakenOperations = kPlatformDragOperationCopy | kPlatformDragOperationMove;

}  // namespace

bool CocoaCustomView::TakesDrags() const { return DroppableOf(_cp_view) != nullptr; }

uint32_t CocoaCustomView::DraggingEntered(PlatformDragSession& session, PlatformFPoint windowPoint) {
    CPDroppable* pane = DroppableOf(_cp_view);
    _dropAccepted = false;
    if (!pane) return kPlatformDragOperationNone;
    PlatformDrag& drag = session.Items();
    for (short item = 1; item <= drag.CountItems() && !_dropAccepted; ++item) _dropAccepted = pane->AcceptDrop(&drag, item);
    pane->DropEnteredArea(&drag, _dropAccepted);
    return DraggingUpdated(session, windowPoint);
}

uint32_t CocoaCustomView::DraggingUpdated(PlatformDragSession& session, PlatformFPoint windowPoint) {
    CPDroppable* pane = DroppableOf(_cp_view);
    if (!pane || !_dropAccepted) return kPlatformDragOperationNone;
    pane->DropInArea(&session.Items(), CPPanePoint(ConvertFromWindow(windowPoint)));
    return kTakenOperations;
}

void CocoaCustomView::DraggingExited(PlatformDragSession& session) {
    if (CPDroppable* pane = DroppableOf(_cp_view)) pane->DropLeftArea(&session.Items());
    _dropAccepted = false;
}

bool CocoaCustomView::PerformDragOperation(PlatformDragSession& session, PlatformFPoint) {
    CPDroppable* pane = DroppableOf(_cp_view);
    if (!pane) return false;
    // The pane stops showing the target first, then takes each item it accepts.
    PlatformDrag& drag = session.Items();
    pane->DropLeftArea(&drag);
    _dropAccepted = false;
    PlatformView* source = session.Source();
    const bool fromPane = source == this;
    const bool fromWindow = source && source->Window() == Window();
    const bool copy = session.Modifiers() & kPlatformOptionKey;
    bool taken = false;
    for (short item = 1; item <= drag.CountItems(); ++item)
        if (pane->AcceptDrop(&drag, item) && pane->Drop(&drag, item, fromPane, fromWindow, copy)) taken = true;
    return taken;
}
void CocoaCustomView::RightMouseDown(const PlatformEvent& e) { Click(e, 2); }

bool CocoaCustomView::KeyDown(const PlatformEvent& e) {
    const short modifiers = CocoaTranslateModifiers(e.modifiers);
    if (e.numericPad && _cp_view) {
        if (const unsigned char code = CocoaClassicKeyCode(e.ch); code && _cp_view->HandleKeyDown(code, modifiers))
            return true;
    }
    // The character in Mac Roman; function keys and characters Mac Roman lacks have none.
    std::string utf8;
    if (e.ch && e.ch < 0xF700) {
        char32_t c = e.ch;
        if (c < 0x80) utf8 += char(c);
        else if (c < 0x800) utf8 += {char(0xC0 | (c >> 6)), char(0x80 | (c & 0x3F))};
        else if (c < 0x10000) utf8 += {char(0xE0 | (c >> 12)), char(0x80 | ((c >> 6) & 0x3F)), char(0x80 | (c & 0x3F))};
    }
    unsigned char text[256];
    stringToPString(utf8, text);
    if (text[0] > 0 && _cp_view && _cp_view->HandleKeyDown(text[1], modifiers)) return true;
    return false;  // up the responder chain
}

void CocoaCustomView::MouseMoved(const PlatformEvent& e) {
    PlatformView* found = nullptr;
    CocoaFindMouseMoveHandler(this, ConvertFromWindow(e.where), &found);
}

void CocoaCustomView::HandleMouseMoved(PlatformFPoint viewPoint) {
    if (!_cp_view) return;
    const Point p = CPPanePoint(viewPoint);
    if (gValidCursorCPView != _cp_view || !PtInRect(p, gValidCursorRect)) {
        Rect valid{};
        _cp_view->UpdateCursor(p, &valid);
        gValidCursorCPView = _cp_view;
        gValidCursorRect = valid;
    }
    if (PtInRect(p, _validToolTipRect)) return;
    unsigned char text[256] = {0};
    Rect r{};
    if (!_cp_view->GetHelp(p, text, &r)) return;
    CPView* pane = _cp_view;
    AddToolTipRect(PlatformMakeRect(r.left, r.top, float(r.right - r.left), float(r.bottom - r.top)),
                   [this, pane](PlatformFPoint where) -> std::string {
                       unsigned char tip[256] = {0};
                       Rect unused{};
                       if (_cp_view != pane || !pane->GetHelp(CPPanePoint(where), tip, &unused)) return {};
                       return stringWithPString(tip);
                   });
    _validToolTipRect = r;
}

void CocoaCustomView::FrameDidChange() {
    if (_controller) _controller->frameChanged(this);
}

void CocoaCustomView::cursorChanged() { gValidCursorCPView = nullptr; }

CocoaCustomViewController::CocoaCustomViewController(CPView* pane, PlatformFRect frame)
    : CocoaViewController(pane), _cp_view(pane) {
    _view = std::make_unique<CocoaCustomView>(this, pane, frame);
}

CocoaCustomViewController::CocoaCustomViewController(CPPane* pane, std::nullptr_t) : CocoaViewController(pane) {}

void CocoaCustomViewController::setCPPane(CPPane* pane) {
    CocoaViewController::setCPPane(pane);
    _cp_view = dynamic_cast<CPView*>(pane);
    if (auto* v = dynamic_cast<CocoaCustomView*>(_view.get())) v->setCPView(_cp_view);
}

// Containers.

CocoaContainerView::CocoaContainerView(CocoaCustomViewController* controller, CPContainerView* pane,
                                       PlatformFRect frame)
    : CocoaCustomView(controller, nullptr, frame), _cp_pane(pane) {}

void CocoaContainerView::Draw(PlatformCGContext& context, PlatformFRect dirty) {
    // During a transition the pane shows the snapshot it took.
    if (_cp_pane && !_cp_pane->GetCocoaImageRep().IsNull()) {
        const PlatformImage& image = _cp_pane->GetCocoaImageRep();
        context.SaveGState();
        context.TranslateCTM(0, float(image.Height()));
        context.ScaleCTM(1, -1);
        context.DrawImage(PlatformMakeRect(0, 0, float(image.Width()), float(image.Height())), image);
        context.RestoreGState();
        return;
    }
    CocoaCustomView::Draw(context, dirty);
}

CocoaContainerViewController::CocoaContainerViewController(CPContainerView* pane, PlatformFRect frame)
    : CocoaCustomViewController(pane, nullptr) {
    _view = std::make_unique<CocoaContainerView>(this, pane, frame);
}

void CocoaContainerViewController::setCPPane(CPPane* pane) {
    CocoaViewController::setCPPane(pane);
    if (auto* v = dynamic_cast<CocoaContainerView*>(_view.get())) v->setCPContainerView(dynamic_cast<CPContainerView*>(pane));
}
