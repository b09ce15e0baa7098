#include "cocoa/CocoaScrollerViewController.h"

#include "graphics/CPQuartzGraphicEnv.h"
#include "ui/CPScrollerView.h"
#include "ui/CPPaneCoords.h"

#include <algorithm>
#include <cmath>

void CocoaScrollerClipView::BoundsDidChange() {
    PlatformClipView::BoundsDidChange();
    if (_controller && _controller->scrollerPane() && _controller->mainScrollingPane() && !_controller->dontChangeBounds())
        _controller->repositionViews();
}

void CocoaScrollerClipView::FrameDidChange() {
    PlatformClipView::FrameDidChange();
    if (_controller && _controller->scrollerPane() && _controller->mainScrollingPane()) _controller->setAllViews();
}

CocoaScrollerBackground::CocoaScrollerBackground(CocoaScrollerViewController* controller, CPScrollerView* pane)
    : PlatformView(PlatformMakeRect(0, 0, 3000, 3000)), _controller(controller), _cp_scrollerView(pane) {}

void CocoaScrollerBackground::Draw(PlatformCGContext& context, PlatformFRect dirty) {
    if (!_controller || !_controller->backgroundColor()) return;
    context.SetRGBFillColor(*_controller->backgroundColor());
    context.FillRect(dirty);
}

void CocoaScrollerBackground::MouseDown(const PlatformEvent& e) {
    // A click on the background (or on the main pane's view, which passes its clicks
    // on) goes to the main scrolling pane, in that pane's coordinates.
    if (!_cp_scrollerView) return;
    CocoaTrackingEnv tracking(*this);
    CPQuartzGraphicEnv* env = tracking.Get();
    if (!env) return;
    CPScrollingView* scrolling = _cp_scrollerView->GetScrollingView();
    PlatformView* view = scrolling ? scrolling->GetCocoaView() : nullptr;
    if (!scrolling || !view) return;
    const PlatformFPoint p = view->ConvertFromWindow(e.where);
    scrolling->ClickInside(env, CPPanePoint(p), 1, e.clicks, CocoaTranslateModifiers(e.modifiers));
    SetNeedsDisplay();
}

CocoaScrollerView::CocoaScrollerView(CocoaScrollerViewController* controller, PlatformFRect frame)
    : PlatformScrollView(frame), _controller(controller) {
    SetHasVerticalScroller(false);
    SetHasHorizontalScroller(false);
}

void CocoaScrollerView::ScrollWheel(const PlatformEvent& e) {
    CPScrollerView* pane = _controller ? _controller->scrollerPane() : nullptr;
    if (!pane) return;
    pane->MouseWheel(nullptr, Point{}, true, long(std::lround(e.wheelDy)), CocoaTranslateModifiers(e.modifiers));
}


void CocoaScrollerView::FrameDidChange() {
    PlatformScrollView::FrameDidChange();
    if (_controller) _controller->frameChanged(this);
}

CocoaScrollerViewController::CocoaScrollerViewController(CPScrollerView* pane, PlatformFRect frame)
    : CocoaViewController(pane), _cp_scrollerView(pane), _clipView(this, pane), _scrollerBG(this, pane) {
    auto scroller = std::make_unique<CocoaScrollerView>(this, frame);
    _scrollerView = scroller.get();
    _view = std::move(scroller);
    // The clip view fills the scroll view (its scroll bars lie over it).
    _scrollerView->SetContentView(&_clipView);
    _scrollerView->SetDocumentView(&_scrollerBG);
}

CocoaScrollerViewController::~CocoaScrollerViewController() {
    _cp_scrollerView = nullptr;
    _cp_mainScrollingView = nullptr;
    // The clip view goes before the scroll view that holds it.
    _scrollerView->ResetContentView();
}

void CocoaScrollerViewController::setScrollBars(bool horizontal, bool vertical, float inset) {
    _scrollerView->SetHorizontalScrollerInset(inset);
    _scrollerView->SetHasHorizontalScroller(horizontal);
    _scrollerView->SetHasVerticalScroller(vertical);
}

void CocoaScrollerViewController::setCPPane(CPPane* pane) {
    CocoaViewController::setCPPane(pane);
    _cp_scrollerView = dynamic_cast<CPScrollerView*>(pane);
    _clipView.setCPScrollerView(_cp_scrollerView);
    _scrollerBG.setCPScrollerView(_cp_scrollerView);
    if (!pane) {
        _cp_mainScrollingView = nullptr;
        _otherScrollingViews.clear();
        _otherScrollingViewPositions.clear();
    }
}

void CocoaScrollerViewController::setMainScrollingView(CPPane* pane, PlatformFPoint position) {
    _cp_mainScrollingView = pane;
    _mainScrollingViewPosition = position;
    if (auto* v = dynamic_cast<CocoaCustomView*>(pane ? pane->GetCocoaView() : nullptr)) v->setHandleMouseDown(true);
}

void CocoaScrollerViewController::addOtherScrollingView(CPPane* pane, PlatformFPoint position) {
    if (!pane || !pane->GetCocoaView()) return;
    _otherScrollingViews.push_back(pane->GetCocoaView());
    _otherScrollingViewPositions.push_back(position);
}

void CocoaScrollerViewController::setAllViews() {
    if (!_cp_scrollerView) return;
    _dontChangeBounds = true;
    long imageWidth = 0, imageHeight = 0, visible = 0;
    short unit = 0;
    _cp_scrollerView->GetHScrollInfos(&imageWidth, &visible, &unit);
    _cp_scrollerView->GetVScrollInfos(&imageHeight, &visible, &unit);
    const PlatformFSize clip = _clipView.Frame().size;
    const float w = std::max(float(long(imageWidth + _mainScrollingViewPosition.x)), clip.width);
    const float h = std::max(float(long(imageHeight + _mainScrollingViewPosition.y)), clip.height);
    _scrollerBG.SetFrame(PlatformMakeRect(_scrollerBG.Frame().origin.x, _scrollerBG.Frame().origin.y, w, h));
    if (PlatformView* main = _cp_mainScrollingView ? _cp_mainScrollingView->GetCocoaView() : nullptr)
        main->SetFrame(PlatformMakeRect(main->Frame().origin.x, main->Frame().origin.y, w, h));
    for (PlatformView* other : _otherScrollingViews)
        other->SetFrame(PlatformMakeRect(other->Frame().origin.x, other->Frame().origin.y, other->Frame().size.width, h));
    _dontChangeBounds = false;
    repositionViews();
}

void CocoaScrollerViewController::repositionViews() {
    const float bx = std::trunc(_clipView.Bounds().origin.x);
    if (PlatformView* main = _cp_mainScrollingView ? _cp_mainScrollingView->GetCocoaView() : nullptr) {
        PlatformFRect f = main->Frame();
        f.origin = {bx + _mainScrollingViewPosition.x, 0};
        main->SetFrame(f);
        main->SetBoundsOrigin({bx, 0});
    }
    for (size_t i = 0; i < _otherScrollingViews.size(); ++i) {
        PlatformView* other = _otherScrollingViews[i];
        PlatformFRect f = other->Frame();
        f.origin = {std::trunc(_otherScrollingViewPositions[i].x) + bx, 0};
        other->SetFrame(f);
        other->SetBoundsOrigin({0, 0});
    }
    _scrollerView->ReflectScrolledClipView();
    _scrollerView->SetNeedsDisplay();
}

void CocoaScrollerViewController::scrollToOrigin() { scrollToPoint({0, 0}); }

void CocoaScrollerViewController::scrollToPoint(PlatformFPoint p) {
    const PlatformFSize doc = _scrollerBG.Frame().size, clip = _clipView.Frame().size;
    p.x = std::clamp(p.x, 0.0f, std::max(0.0f, doc.width - clip.width));
    p.y = std::clamp(p.y, 0.0f, std::max(0.0f, doc.height - clip.height));
    _clipView.SetBoundsOrigin(p);
}
