#include "cocoa/CocoaSplitViewController.h"

#include "platform/System.h"
#include "ui/CPSplitView.h"

#include <algorithm>
#include <cmath>


// The split view.

CocoaSplitView::CocoaSplitView(CocoaSplitViewController* controller, PlatformFRect frame)
    : PlatformSplitView(frame), _controller(controller) {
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

float CocoaSplitView::DividerThickness() const { return PlatformSystemVersion() > 0x104F ? 1.0f : 2.0f; }

void CocoaSplitView::DrawDividerInRect(PlatformCGContext& context, PlatformFRect r) {
    if (_collapsing) (IsVertical() ? r.size.width : r.size.height) = DividerThickness();
    const float grey = PlatformSystemVersion() > 0x104F ? 0.33f : 0.83f;
    context.SetRGBFillColor(PlatformRGBA{grey, grey, grey, 1});
    context.FillRect(r);
}

void CocoaSplitView::PlaceDivider(float position, int index) {
    if (!_controller || Subviews().size() != 2) {
        PlatformSplitView::PlaceDivider(position, index);
        return;
    }
    _controller->repositionSubViews();
}

void CocoaSplitView::FrameDidChange() {
    // Any frame change lays the two sub-views out again (their autoresizing is replaced).
    if (!_controller) return;
    _controller->repositionSubViews();
    _controller->frameChanged(this);
}

std::string CocoaSplitView::DumpValue() const {
    std::string text = std::string(IsVertical() ? "vertical" : "stacked") + " wanted=" + std::to_string(_wantedViewSize);
    if (_firstViewCollapsed) text += " collapsed=1";
    if (_secondViewCollapsed) text += " collapsed=2";
    return text + SubviewFramesText();
}

// The controller.

CocoaSplitViewController::CocoaSplitViewController(CPSplitView* pane, PlatformFRect frame, bool direction)
    : CocoaViewController(pane), _cp_splitview(pane) {
    auto view = std::make_unique<CocoaSplitView>(this, frame);
    view->SetVertical(!direction);
    view->SetDelegate(this);
    _splitview = view.get();
    _view = std::move(view);
}

CocoaSplitViewController::~CocoaSplitViewController() {
    _animation.reset();
    _splitview->setController(nullptr);
    _splitview->SetDelegate(nullptr);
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
    // The divider takes its thickness out of the length: the second pane keeps its whole minimum.
    const float length = (_splitview->IsVertical() ? size.width : size.height) - _splitview->DividerThickness();
    return FitLength(s, int32_t(std::max(0.0f, length)), m1, m2);
}

void CocoaSplitViewController::setDividerPositionAtIndex(int32_t position, int index) {
    if (_splitview->Subviews().size() == 2 && !_collapsing) position = fitted(position);
    _splitview->setWantedSubViewSize(position, index);
}

void CocoaSplitViewController::repositionSubViews() {
    if (_animation) return;
    const auto& subs = _splitview->Subviews();
    if (subs.size() != 2) {
        // A lone sub-view keeps its frame until its partner comes (the first one's length
        // is the wanted length then); more than two share the length.
        if (subs.size() > 2) _splitview->AdjustSubviews();
        return;
    }
    PlatformView* first = subs[0];
    PlatformView* second = subs[1];
    float t = _splitview->DividerThickness();
    const float w = _splitview->Frame().size.width, h = _splitview->Frame().size.height;
    const bool vertical = _splitview->IsVertical();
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
    if (_animation) {
        _animation->Stop();
        _animation.reset();
    }
    const auto& subs = _splitview->Subviews();
    if (subs.size() != 2) {
        _splitview->setSubViewCollapsed(collapse, index);
        repositionSubViews();
        return;
    }
    PlatformView* first = subs[0];
    PlatformView* second = subs[1];
    float t = _splitview->DividerThickness();
    const float w = _splitview->Frame().size.width, h = _splitview->Frame().size.height;
    const bool vertical = _splitview->IsVertical();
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

    _animation = std::make_unique<PlatformViewAnimation>(std::vector<PlatformViewAnimationTarget>{
        {first, start1, end1, PlatformAnimationEffect::None}, {second, start2, end2, PlatformAnimationEffect::None}});
    _animation->SetDuration(seconds);
    _animation->SetCurve(PlatformAnimationCurve::EaseInOut);
    _animation->SetBlocking(true);
    _animation->SetDelegate(this);
    _splitview->SetTrackingEnabled(false);
    _animation->Start();
    // Ended or stopped: layout and dragging come back.
    _animation.reset();
    _splitview->SetTrackingEnabled(true);
    _splitview->setCollapsing(false);
    _splitview->SetNeedsDisplay();
}

void CocoaSplitViewController::stopCollapseAnimation() {
    if (_animation) _animation->Stop();
}

void CocoaSplitViewController::AnimationDidEnd(PlatformViewAnimation&) {
    // Start() returns right after; the animation is released there.
}

float CocoaSplitViewController::ConstrainMinCoordinate(PlatformSplitView&, float proposed, int index) {
    if (!_cp_splitview) return proposed;
    return std::max(proposed, float(_cp_splitview->GetMinimumSize(short(index + 1))));
}

float CocoaSplitViewController::ConstrainMaxCoordinate(PlatformSplitView&, float proposed, int index) {
    if (!_cp_splitview) return proposed;
    return std::min(proposed, float(_cp_splitview->GetMaximumSize(short(index + 1))));
}

float CocoaSplitViewController::ConstrainSplitPosition(PlatformSplitView&, float proposed, int index) {
    // A collapsed pane dragged by its edge opens again at the dragged length.
    if (index == 0 && !_animation) {
        _splitview->setSubViewCollapsed(false, 0);
        _splitview->setSubViewCollapsed(false, 1);
    }
    _splitview->setWantedSubViewSize(int32_t(proposed), index);
    return proposed;
}

bool CocoaSplitViewController::ResizeSubviewsWithOldSize(PlatformSplitView&, PlatformFSize) {
    repositionSubViews();
    return true;
}

PlatformFRect CocoaSplitViewController::AdditionalEffectiveRectOfDivider(PlatformSplitView&, int index) {
    const auto& subs = _splitview->Subviews();
    if (subs.empty()) return {};
    // A collapsed pane keeps a band at its edge of the split view, to be dragged open by.
    const PlatformFSize size = _splitview->Frame().size;
    const bool vertical = _splitview->IsVertical();
    if (index == 0 && _splitview->subViewCollapsedAtIndex(0))
        return vertical ? PlatformMakeRect(0, 0, 4, size.height) : PlatformMakeRect(0, 0, size.width, 4);
    if (index == 0 && _splitview->subViewCollapsedAtIndex(1))
        return vertical ? PlatformMakeRect(size.width - 4, 0, 4, size.height) : PlatformMakeRect(0, size.height - 4, size.width, 4);
    const PlatformFRect f = subs[0]->Frame();
    const float e = _splitview->subViewCollapsedAtIndex(index) ? 0 : 4;
    const float half = float(int(e) / 2);
    if (_splitview->IsVertical()) return PlatformMakeRect(f.MaxX() - half, f.origin.y, e, f.size.height);
    return PlatformMakeRect(f.origin.x, f.MaxY() - half, f.size.width, e);
}
