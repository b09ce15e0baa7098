#include "platform/kit/PlatformSplitView.h"
#include "platform/Fallback.h"
#include "platform/FalseRestrict.h"

#include "platform/kit/PlatformViewAnimation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

std::string FrameText(const PlatformFRect& f) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%d,%d,%d,%d", int(f.origin.x), int(f.origin.y), int(f.size.width),
                  int(f.size.height));
    return buf;
}

}  // namespace

PlatformSplitView::PlatformSplitView(PlatformFRect frame) : PlatformView(frame), fLastSize(frame.size) {}

void PlatformSplitView::SetVertical(bool vertical) {
    if (vertical == fVertical) return;
    fVertical = vertical;
    AdjustSubviews();
}

PlatformFRect PlatformSplitView::DividerRect(int index) const {
    const auto& subs = Subviews();
    if (index < 0 || size_t(index) + 1 >= subs.size()) return {};
    const PlatformFRect a = subs[size_t(index)]->Frame(), b = subs[size_t(index) + 1]->Frame();
    if (fVertical) return PlatformMakeRect(a.MaxX(), 0, std::max(0.0f, b.MinX() - a.MaxX()), Frame().size.height);
    return PlatformMakeRect(0, a.MaxY(), Frame().size.width, std::max(0.0f, b.MinY() - a.MaxY()));
}

void PlatformSplitView::DrawDividerInRect(PlatformCGContext& context, PlatformFRect rect) {
    context.SetRGBFillColor(PlatformRGBA{0.33f, 0.33f, 0.33f, 1});
    context.FillRect(rect);
}

void PlatformSplitView::Draw(PlatformCGContext& context, PlatformFRect) {
    for (size_t i = 0; i + 1 < Subviews().size(); ++i) {
        const PlatformFRect r = DividerRect(int(i));
        if (!r.IsEmpty()) DrawDividerInRect(context, r);
    }
}

void PlatformSplitView::AdjustSubviews() {
    const auto& subs = Subviews();
    if (subs.empty()) return;
    const float t = DividerThickness();
    const float room = std::max(0.0f, Length() - t * float(subs.size() - 1));
    float total = 0;
    for (PlatformView* v : subs) total += fVertical ? v->Frame().size.width : v->Frame().size.height;
    float at = 0;
    for (size_t i = 0; i < subs.size(); ++i) {
        const float own = fVertical ? subs[i]->Frame().size.width : subs[i]->Frame().size.height;
        // Whole points; the last one takes what rounding left.
        float len = total > 0 ? std::floor(own * room / total) : std::floor(room / float(subs.size()));
        if (i + 1 == subs.size()) len = std::max(0.0f, Length() - at);
        subs[i]->SetFrame(fVertical ? PlatformMakeRect(at, 0, len, Frame().size.height)
                                    : PlatformMakeRect(0, at, Frame().size.width, len));
        at += len + t;
    }
    SetNeedsDisplay();
}

void PlatformSplitView::PlaceDivider(float position, int index) {
    const auto& subs = Subviews();
    if (index < 0 || size_t(index) + 1 >= subs.size()) return;
    PlatformView* a = subs[size_t(index)];
    PlatformView* b = subs[size_t(index) + 1];
    const PlatformFRect fa = a->Frame(), fb = b->Frame();
    const float start = fVertical ? fa.MinX() : fa.MinY();
    const float end = fVertical ? fb.MaxX() : fb.MaxY();
    const float t = DividerThickness();
    position = std::clamp(position, start, std::max(start, end - t));
    if (fVertical) {
        a->SetFrame(PlatformMakeRect(fa.origin.x, fa.origin.y, position - start, fa.size.height));
        b->SetFrame(PlatformMakeRect(position + t, fb.origin.y, end - position - t, fb.size.height));
    } else {
        a->SetFrame(PlatformMakeRect(fa.origin.x, fa.origin.y, fa.size.width, position - start));
        b->SetFrame(PlatformMakeRect(fb.origin.x, position + t, fb.size.width, end - position - t));
    }
    // A collapsed subview dragged open is expanded.
    for (PlatformView* v : {a, b})
        if ((fVertical ? v->Frame().size.width : v->Frame().size.height) > 0 && fCollapsed.erase(v)) v->SetHidden(false);
    SetNeedsDisplay();
}

void PlatformSplitView::SetLengths(const std::vector<float>& lengths, bool animate) {
    const auto& subs = Subviews();
    const float t = DividerThickness();
    std::vector<PlatformViewAnimationTarget> targets;
    float at = 0;
    for (size_t i = 0; i < subs.size(); ++i) {
        const PlatformFRect f = fVertical ? PlatformMakeRect(at, 0, lengths[i], Frame().size.height)
                                          : PlatformMakeRect(0, at, Frame().size.width, lengths[i]);
        targets.push_back({subs[i], {}, f});
        at += lengths[i] + t;
    }
    PlatformViewAnimation animation(targets);
    animation.SetDuration(animate ? kCollapseDuration : 0);
    animation.SetCurve(PlatformAnimationCurve::EaseInOut);
    animation.SetBlocking(true);
    const bool tracking = fTrackingEnabled;
    fTrackingEnabled = false;
    animation.Start();
    fTrackingEnabled = tracking;
    SetNeedsDisplay();
}

void PlatformSplitView::CollapseSubview(int index, bool animate) {
    const auto& subs = Subviews();
    if (subs.size() < 2 || index < 0 || size_t(index) >= subs.size() || IsSubviewCollapsed(index)) return;
    std::vector<float> lengths;
    for (PlatformView* v : subs) lengths.push_back(fVertical ? v->Frame().size.width : v->Frame().size.height);
    const size_t i = size_t(index), n = i + 1 < subs.size() ? i + 1 : i - 1;
    fCollapsed[subs[i]] = lengths[i];
    lengths[n] += lengths[i];
    lengths[i] = 0;
    SetLengths(lengths, animate);
    subs[i]->SetHidden(true);
}

void PlatformSplitView::ExpandSubview(int index, bool animate) {
    const auto& subs = Subviews();
    if (!IsSubviewCollapsed(index)) return;
    std::vector<float> lengths;
    for (PlatformView* v : subs) lengths.push_back(fVertical ? v->Frame().size.width : v->Frame().size.height);
    const size_t i = size_t(index), n = i + 1 < subs.size() ? i + 1 : i - 1;
    // The length it had, as far as the neighbour can give it.
    const float wanted = std::min(fCollapsed[subs[i]], lengths[n]);
    fCollapsed.erase(subs[i]);
    lengths[n] -= wanted;
    lengths[i] = wanted;
    subs[i]->SetHidden(false);
    SetLengths(lengths, animate);
}

bool PlatformSplitView::IsSubviewCollapsed(int index) const {
    const auto& subs = Subviews();
    return index >= 0 && size_t(index) < subs.size() && fCollapsed.count(subs[size_t(index)]) != 0;
}

void PlatformSplitView::SetPosition(float position, int index) {
    if (index < 0 || size_t(index) + 1 >= Subviews().size()) return;
    float p = std::clamp(position, 0.0f, std::max(0.0f, Length() - DividerThickness()));
    if (fDelegate) {
        // Delegates are program code: a failing one leaves the proposed value.
        p = PlatformOrFallback([&] { return fDelegate->ConstrainMinCoordinate(*this, p, index); }, p);
        p = PlatformOrFallback([&] { return fDelegate->ConstrainMaxCoordinate(*this, p, index); }, p);
        p = PlatformOrFallback([&] { return fDelegate->ConstrainSplitPosition(*this, p, index); }, p);
    }
    PlaceDivider(p, index);
}

void PlatformSplitView::ResizeSubviewsWithOldSize(PlatformFSize oldSize) {
    bool done = false;
    if (fDelegate) {
        try {
            done = fDelegate->ResizeSubviewsWithOldSize(*this, oldSize);
        } catch (const std::bad_alloc&) {
            throw; // out of memory is never answered by a default
        } catch (...) {
            // A failing delegate leaves the split view's own layout.
            done = false;
        }
    }
    if (done) return;
    AdjustSubviews();
}

void PlatformSplitView::FrameDidChange() {
    // The split view's own layout replaces the subviews' autoresizing.
    const PlatformFSize old = fLastSize;
    fLastSize = Frame().size;
    if (old != fLastSize) ResizeSubviewsWithOldSize(old);
}

int PlatformSplitView::DividerAt(PlatformFPoint p) const {
    for (size_t i = 0; i + 1 < Subviews().size(); ++i) {
        if (DividerRect(int(i)).Contains(p)) return int(i);
        if (!fDelegate) continue;
        PlatformFRect band;
        try {
            band = fDelegate->AdditionalEffectiveRectOfDivider(const_cast<PlatformSplitView&>(*this), int(i));
        } catch (const std::bad_alloc&) {
            throw; // out of memory is never answered by a default
        } catch (...) {
            // A failing delegate adds no band.
            band = {};
        }
        if (band.Contains(p)) return int(i);
    }
    return -1;
}

PlatformView* PlatformSplitView::HitTest(PlatformFPoint windowPoint) {
    if (IsHidden() || !FrameInWindow().Contains(windowPoint)) return nullptr;
    // The dividers and their grab bands come before the subviews.
    if (fTrackingEnabled && DividerAt(ConvertFromWindow(windowPoint)) >= 0) return this;
    return PlatformView::HitTest(windowPoint);
}

int16_t PlatformSplitView::CursorAt(PlatformFPoint p) const {
    if (!fTrackingEnabled || DividerAt(p) < 0) return 0;
    return fVertical ? kPlatformColumnResizeCursor : kPlatformRowResizeCursor;
}

void PlatformSplitView::MouseDown(const PlatformEvent& e) {
    fTracked = -1;
    if (!fTrackingEnabled) return;
    const PlatformFPoint p = ConvertFromWindow(e.where);
    const int index = DividerAt(p);
    if (index < 0) return;
    const PlatformFRect before = Subviews()[size_t(index)]->Frame();
    fGrabOffset = Along(p) - (fVertical ? before.MaxX() : before.MaxY());
    fPressAlong = Along(p);
    fMoved = false;
    fTracked = index;
}

void PlatformSplitView::MouseDragged(const PlatformEvent& e) {
    if (fTracked >= 0) DragTo(e);
}

void PlatformSplitView::MouseUp(const PlatformEvent& e) {
    if (fTracked < 0) return;
    DragTo(e);
    fTracked = -1;
}

void PlatformSplitView::DragTo(const PlatformEvent& e) {
    if (!fTrackingEnabled || size_t(fTracked) + 1 >= Subviews().size()) {
        fTracked = -1;
        return;
    }
    const float along = Along(ConvertFromWindow(e.where));
    // A click on a divider leaves it (and a collapsed pane) where it is.
    fMoved = fMoved || along != fPressAlong;
    if (fMoved) SetPosition(std::floor(along - fGrabOffset), fTracked);
}

std::string PlatformSplitView::SubviewFramesText() const {
    std::string text;
    KAMBRIO_FALSE_RESTRICT_BEGIN
    for (PlatformView* v : Subviews()) text += " " + FrameText(v->Frame());
    KAMBRIO_FALSE_RESTRICT_END
    return text;
}

std::string PlatformSplitView::DumpValue() const {
    return (fVertical ? "vertical" : "stacked") + SubviewFramesText();
}
