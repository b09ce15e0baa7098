#include "cocoa/CocoaSplitViewController.h"

#include "platform/System.h"
#include "ui/CPSplitView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Frames of an animation step: eased from start to end.
PlatformFRect Between(const PlatformFRect& a, const PlatformFRect& b, float t) {
    auto mix = [t](float x, float y) { return std::round(x + (y - x) * t); };
    return PlatformMakeRect(mix(a.origin.x, b.origin.x), mix(a.origin.y, b.origin.y), mix(a.size.width, b.size.width),
                            mix(a.size.height, b.size.height));
}

float EaseInOut(float t) { return t * t * (3 - 2 * t); }

std::string FrameText(const PlatformFRect& f) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%d,%d,%d,%d", int(f.origin.x), int(f.origin.y), int(f.size.width),
                  int(f.size.height));
    return buf;
}

}  // namespace

// The split view.

CocoaSplitView::CocoaSplitView(CocoaSplitViewController* controller, PlatformFRect frame)
    : PlatformView(frame), _controller(controller) {
    SetFlipped(true);
}

bool CocoaSplitView::subViewCollapsedAtIndex(int index) const {
    if (index == 0) return _firstViewCollapsed;
    if (index == 1) return _secondViewCollapsed;
    return false;
}

void CocoaSplitView::setSubViewCollapsed(bool flag, int index) {
    // At most one sub-view is collapsed.
    if (index == 0) {
        _firstViewCollapsed = flag;
        if (flag) _secondViewCollapsed = false;
    } else if (index == 1) {
        _secondViewCollapsed = flag;
        if (flag) _firstViewCollapsed = false;
    }
}

float CocoaSplitView::dividerThickness() const { return PlatformSystemVersion() > 0x104F ? 1.0f : 2.0f; }

PlatformFRect CocoaSplitView::dividerRect() const {
    if (Subviews().size() != 2) return {};
    const PlatformFRect first = Subviews()[0]->Frame(), second = Subviews()[1]->Frame();
    if (_vertical) return PlatformMakeRect(first.MaxX(), 0, std::max(0.0f, second.MinX() - first.MaxX()), Frame().size.height);
    return PlatformMakeRect(0, first.MaxY(), Frame().size.width, std::max(0.0f, second.MinY() - first.MaxY()));
}

void CocoaSplitView::drawDividerInRect(PlatformCGContext& context, PlatformFRect r) {
    if (_collapsing) (_vertical ? r.size.width : r.size.height) = dividerThickness();
    const float grey = PlatformSystemVersion() > 0x104F ? 0.33f : 0.83f;
    context.SetRGBFillColor(PlatformRGBA{grey, grey, grey, 1});
    context.FillRect(r);
}

void CocoaSplitView::Draw(PlatformCGContext& context, PlatformFRect) {
    const PlatformFRect r = dividerRect();
    if (!r.IsEmpty()) drawDividerInRect(context, r);
}

PlatformView* CocoaSplitView::HitTest(PlatformFPoint windowPoint) {
    if (IsHidden() || !FrameInWindow().Contains(windowPoint)) return nullptr;
    // The divider and its grab band come before the sub-views.
    if (_controller && Subviews().size() == 2) {
        const PlatformFPoint p = ConvertFromWindow(windowPoint);
        if (dividerRect().Contains(p) || _controller->additionalEffectiveRectOfDividerAtIndex(0).Contains(p))
            return this;
    }
    return PlatformView::HitTest(windowPoint);
}

void CocoaSplitView::MouseDown(const PlatformEvent& e) {
    _tracking = false;
    if (!_controller || Subviews().size() != 2 || _controller->animationRunning()) return;
    const PlatformFPoint p = ConvertFromWindow(e.where);
    const PlatformFRect first = Subviews()[0]->Frame();
    _grabOffset = _vertical ? p.x - first.MaxX() : p.y - first.MaxY();
    _tracking = true;
}

void CocoaSplitView::MouseDragged(const PlatformEvent& e) {
    if (_tracking) dragTo(e);
}

void CocoaSplitView::MouseUp(const PlatformEvent& e) {
    if (!_tracking) return;
    dragTo(e);
    _tracking = false;
}

void CocoaSplitView::dragTo(const PlatformEvent& e) {
    const PlatformFPoint p = ConvertFromWindow(e.where);
    const float length = _vertical ? Frame().size.width : Frame().size.height;
    float proposed = std::floor((_vertical ? p.x : p.y) - _grabOffset);
    proposed = std::clamp(proposed, 0.0f, std::max(0.0f, length - dividerThickness()));
    proposed = _controller->constrainMinCoordinate(proposed, 0);
    proposed = _controller->constrainMaxCoordinate(proposed, 0);
    _controller->constrainSplitPosition(proposed, 0);
    _controller->repositionSubViews();
}

void CocoaSplitView::FrameDidChange() {
    // The split view's own layout replaces the sub-views' autoresizing.
    if (!_controller) return;
    _controller->repositionSubViews();
    _controller->frameChanged(this);
}

std::string CocoaSplitView::DumpValue() const {
    std::string text = std::string(_vertical ? "vertical" : "stacked") + " wanted=" + std::to_string(_wantedViewSize);
    if (_firstViewCollapsed) text += " collapsed=1";
    if (_secondViewCollapsed) text += " collapsed=2";
    for (size_t i = 0; i < Subviews().size(); ++i) text += " " + FrameText(Subviews()[i]->Frame());
    return text;
}

// The controller.

CocoaSplitViewController::CocoaSplitViewController(CPSplitView* pane, PlatformFRect frame, bool direction)
    : CocoaViewController(pane), _cp_splitview(pane) {
    auto view = std::make_unique<CocoaSplitView>(this, frame);
    view->setVertical(!direction);
    _splitview = view.get();
    _view = std::move(view);
}

CocoaSplitViewController::~CocoaSplitViewController() {
    _stopAnimation = true;
    _splitview->setController(nullptr);
}

void CocoaSplitViewController::setCPPane(CPPane* pane) {
    CocoaViewController::setCPPane(pane);
    _cp_splitview = dynamic_cast<CPSplitView*>(pane);
}

int32_t CocoaSplitViewController::FitLength(int32_t s, int32_t length, int32_t m1, int32_t m2) {
    // Minimums that do not fit share the length in proportion.
    if (m1 + m2 > 0 && m1 + m2 > length) return int32_t(int64_t(m1) * length / (m1 + m2));
    if (s + m2 > length) return length - m2;
    return s;
}

void CocoaSplitViewController::minimums(int32_t* m1, int32_t* m2) const {
    *m1 = *m2 = 0;
    if (_collapsing || !_cp_splitview) return;
    *m1 = _cp_splitview->GetMinimumSize(1);
    *m2 = _cp_splitview->GetMinimumSize(2);
}

int32_t CocoaSplitViewController::fitted(int32_t s) const {
    int32_t m1, m2;
    minimums(&m1, &m2);
    const PlatformFSize size = _splitview->Frame().size;
    return FitLength(s, int32_t(_splitview->isVertical() ? size.width : size.height), m1, m2);
}

void CocoaSplitViewController::setDividerPositionAtIndex(int32_t position, int index) {
    if (_splitview->Subviews().size() == 2 && !_collapsing) position = fitted(position);
    _splitview->setWantedSubViewSize(position, index);
}

void CocoaSplitViewController::repositionSubViews() {
    if (_animating) return;
    const auto& subs = _splitview->Subviews();
    // Other than two sub-views: left as they are (their own autoresizing applies).
    if (subs.size() != 2) return;
    PlatformView* first = subs[0];
    PlatformView* second = subs[1];
    float t = _splitview->dividerThickness();
    const float w = _splitview->Frame().size.width, h = _splitview->Frame().size.height;
    const bool vertical = _splitview->isVertical();
    const bool c0 = _splitview->subViewCollapsedAtIndex(0) && !_collapsing;
    const bool c1 = _splitview->subViewCollapsedAtIndex(1) && !_collapsing;
    int32_t s = _splitview->wantedSubViewSizeAtIndex(0);
    if (s < 0) {
        s = int32_t(vertical ? first->Frame().size.width : first->Frame().size.height);
        _splitview->setWantedSubViewSize(s, 0);
    }
    if ((c0 || c1) && !_displayCollapsedDivider) t = 0;
    PlatformFRect f1, f2;
    if (vertical) {
        const float y2 = second->Frame().origin.y;
        if (c0) {
            f1 = PlatformMakeRect(0, 0, 0, h);
            f2 = PlatformMakeRect(t, y2, w - t, h);
        } else if (c1) {
            f1 = PlatformMakeRect(0, 0, w - t, h);
            f2 = PlatformMakeRect(w, y2, 0, h);
        } else {
            s = fitted(s);
            f1 = PlatformMakeRect(0, 0, float(s), h);
            f2 = PlatformMakeRect(t + float(s), y2, w - t - float(s), h);
        }
    } else {
        const float x2 = second->Frame().origin.x;
        if (c0) {
            f1 = PlatformMakeRect(0, 0, w, 0);
            f2 = PlatformMakeRect(x2, t, w, h - t);
        } else if (c1) {
            f1 = PlatformMakeRect(0, 0, w, h - t);
            f2 = PlatformMakeRect(x2, h, w, 0);
        } else {
            s = fitted(s);
            f1 = PlatformMakeRect(0, 0, w, float(s));
            f2 = PlatformMakeRect(x2, t + float(s), w, h - t - float(s));
        }
    }
    first->SetFrame(f1);
    second->SetFrame(f2);
    _splitview->SetNeedsDisplay();
}

void CocoaSplitViewController::collapseSubView(int index, bool animate) {
    if (animate) {
        startCollapseAnimationForSubViewAtIndex(index, true, 2.0);
        return;
    }
    _splitview->setSubViewCollapsed(true, index);
    repositionSubViews();
}

void CocoaSplitViewController::uncollapseSubView(int index, bool animate) {
    if (animate) {
        startCollapseAnimationForSubViewAtIndex(index, false, 2.0);
        return;
    }
    _splitview->setSubViewCollapsed(false, index);
    repositionSubViews();
}

void CocoaSplitViewController::setDisplayCollapsedDivider(bool flag) {
    _displayCollapsedDivider = flag;
    repositionSubViews();
}

void CocoaSplitViewController::startCollapseAnimationForSubViewAtIndex(int index, bool collapse, double seconds) {
    // One animation at a time: a running one ends where it is.
    if (_animating) _stopAnimation = true;
    const auto& subs = _splitview->Subviews();
    if (subs.size() != 2 || _animating) {
        _splitview->setSubViewCollapsed(collapse, index);
        repositionSubViews();
        return;
    }
    PlatformView* first = subs[0];
    PlatformView* second = subs[1];
    float t = _splitview->dividerThickness();
    const float w = _splitview->Frame().size.width, h = _splitview->Frame().size.height;
    const bool vertical = _splitview->isVertical();
    PlatformFRect start1 = first->Frame(), start2 = second->Frame();
    const PlatformFRect a = start1, b = start2;
    PlatformFRect end1, end2;
    _splitview->setCollapsing(true);
    if (collapse && !_displayCollapsedDivider) t = 0;
    if (collapse && index == 0) {
        end1 = vertical ? PlatformMakeRect(-a.size.width, a.origin.y, a.size.width, a.size.height)
                        : PlatformMakeRect(a.origin.x, -a.size.height, a.size.width, a.size.height);
        end2 = vertical ? PlatformMakeRect(t, b.origin.y, w - t, b.size.height)
                        : PlatformMakeRect(b.origin.x, t, b.size.width, h - t);
    } else if (collapse && index == 1) {
        end1 = vertical ? PlatformMakeRect(0, 0, w - t, a.size.height) : PlatformMakeRect(0, 0, a.size.width, h - t);
        end2 = vertical ? PlatformMakeRect(w - t, b.origin.y, b.size.width, b.size.height)
                        : PlatformMakeRect(b.origin.x, h - t, b.size.width, b.size.height);
    } else {
        const float s = float(fitted(_splitview->wantedSubViewSizeAtIndex(0)));
        if (vertical) {
            end1 = PlatformMakeRect(0, 0, s, a.size.height);
            end2 = PlatformMakeRect(t + s, b.origin.y, w - t - s, b.size.height);
            if (index == 0) start1.size.width = s;
            else start2.size.width = end2.size.width;
        } else {
            end1 = PlatformMakeRect(0, 0, a.size.width, s);
            end2 = PlatformMakeRect(b.origin.x, t + s, b.size.width, h - t - s);
            if (index == 0) start1.size.height = s;
            else start2.size.height = end2.size.height;
        }
    }
    _splitview->setSubViewCollapsed(collapse, index);

    // Blocking: the pump's clock moves through the frames; timers of the default mode
    // (idle time) wait, as in the platform's blocking animations.
    _animating = true;
    _stopAnimation = false;
    PlatformEventPump& pump = PlatformEventPump::Shared();
    const uint32_t begin = pump.Now();
    const uint32_t duration = uint32_t(std::lround(seconds * 60));
    constexpr uint32_t kFrameTicks = 2;
    for (uint32_t elapsed = 0; !_stopAnimation;) {
        const float progress = duration ? EaseInOut(float(elapsed) / float(duration)) : 1.0f;
        first->SetFrame(Between(start1, end1, progress));
        second->SetFrame(Between(start2, end2, progress));
        _splitview->SetNeedsDisplay();
        if (elapsed >= duration) break;
        elapsed = std::min(duration, elapsed + kFrameTicks);
        pump.AdvanceTo(begin + elapsed, PlatformRunLoopMode::EventTracking);
    }
    _animating = false;
    _stopAnimation = false;
    _splitview->setCollapsing(false);
    _splitview->SetNeedsDisplay();
}

float CocoaSplitViewController::constrainMinCoordinate(float proposed, int index) const {
    if (!_cp_splitview) return proposed;
    return std::max(proposed, float(_cp_splitview->GetMinimumSize(short(index + 1))));
}

float CocoaSplitViewController::constrainMaxCoordinate(float proposed, int index) const {
    if (!_cp_splitview) return proposed;
    return std::min(proposed, float(_cp_splitview->GetMaximumSize(short(index + 1))));
}

float CocoaSplitViewController::constrainSplitPosition(float proposed, int index) {
    _splitview->setWantedSubViewSize(int32_t(proposed), index);
    return proposed;
}

PlatformFRect CocoaSplitViewController::additionalEffectiveRectOfDividerAtIndex(int index) const {
    const auto& subs = _splitview->Subviews();
    if (subs.empty()) return {};
    const PlatformFRect f = subs[0]->Frame();
    const float e = _splitview->subViewCollapsedAtIndex(index) ? 0 : 4;
    const float half = float(int(e) / 2);
    if (_splitview->isVertical()) return PlatformMakeRect(f.MaxX() - half, f.origin.y, e, f.size.height);
    return PlatformMakeRect(f.origin.x, f.MaxY() - half, f.size.width, e);
}
