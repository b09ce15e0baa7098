#include "platform/kit/PlatformScrollView.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr float kScrollerWidth = 8;
constexpr float kMinKnob = 20;
constexpr float kWheelLines = 3;

}  // namespace

namespace {

// Whether a view is still a subview, without touching it (it may be gone).
bool HasSubview(const PlatformView& parent, const PlatformView* view) {
    return view && std::find(parent.Subviews().begin(), parent.Subviews().end(), view) != parent.Subviews().end();
}

}  // namespace

// Clip view

PlatformView* PlatformClipView::DocumentView() const { return HasSubview(*this, fDocument) ? fDocument : nullptr; }

void PlatformClipView::SetDocumentView(PlatformView* document) {
    if (DocumentView() == document && fDocument == document) return;
    if (PlatformView* old = DocumentView()) old->RemoveFromSuperview();
    fDocument = document;
    if (document) {
        AddSubview(document);
        PlatformFRect f = document->Frame();
        f.origin = {0, 0};
        document->SetFrame(f);
    }
    SetBoundsOrigin({0, 0});
    DocumentSizeChanged();
}

PlatformFPoint PlatformClipView::ConstrainScrollPoint(PlatformFPoint p) const {
    const PlatformView* document = DocumentView();
    const PlatformFSize doc = document ? document->Frame().size : PlatformFSize{};
    const float mx = std::max(0.0f, doc.width - Frame().size.width);
    const float my = std::max(0.0f, doc.height - Frame().size.height);
    return {std::clamp(p.x, 0.0f, mx), std::clamp(p.y, 0.0f, my)};
}

void PlatformClipView::ScrollToPoint(PlatformFPoint p) { SetBoundsOrigin(ConstrainScrollPoint(p)); }

PlatformFRect PlatformClipView::DocumentVisibleRect() const {
    PlatformFRect r = Bounds();
    if (const PlatformView* document = DocumentView()) {
        const PlatformFSize doc = document->Frame().size;
        r.size.width = std::max(0.0f, std::min(r.size.width, doc.width - r.origin.x));
        r.size.height = std::max(0.0f, std::min(r.size.height, doc.height - r.origin.y));
    }
    return r;
}

void PlatformClipView::DocumentSizeChanged() {
    ScrollToPoint(Bounds().origin);
    if (fScrollView) fScrollView->ReflectScrolledClipView();
}

void PlatformClipView::BoundsDidChange() {
    if (fScrollView) fScrollView->ReflectScrolledClipView();
}

void PlatformClipView::FrameDidChange() {
    if (auto* document = dynamic_cast<PlatformScrollHeaderProvider*>(DocumentView())) document->ClipViewResized();
    DocumentSizeChanged();
}

void PlatformClipView::Draw(PlatformCGContext& context, PlatformFRect) {
    context.SetRGBFillColor(fBackground);
    context.FillRect(Bounds());
}

// Scrollers

PlatformFRect PlatformScroller::KnobRect() const {
    const PlatformClipView* clip = fOwner->ContentView();
    const PlatformView* doc = clip->DocumentView();
    if (!doc) return {};
    const float visible = fVertical ? clip->Frame().size.height : clip->Frame().size.width;
    const float total = fVertical ? doc->Frame().size.height : doc->Frame().size.width;
    const float origin = fVertical ? clip->Bounds().origin.y : clip->Bounds().origin.x;
    const float track = fVertical ? Frame().size.height : Frame().size.width;
    if (total <= visible || track <= 0) return {};
    const float knob = std::min(track, std::max(kMinKnob, track * visible / total));
    const float pos = (track - knob) * std::clamp(origin / (total - visible), 0.0f, 1.0f);
    return fVertical ? PlatformMakeRect(0, pos, Frame().size.width, knob) : PlatformMakeRect(pos, 0, knob, Frame().size.height);
}

void PlatformScroller::Draw(PlatformCGContext& context, PlatformFRect) {
    const PlatformFRect knob = KnobRect();
    if (knob.IsEmpty()) return;
    // A thin rounded bar inset in its track, as overlay scrollbars are drawn.
    const PlatformFRect r = fVertical ? PlatformMakeRect(knob.origin.x + 2, knob.origin.y + 2, knob.size.width - 4, knob.size.height - 4)
                                      : PlatformMakeRect(knob.origin.x + 2, knob.origin.y + 2, knob.size.width - 4, knob.size.height - 4);
    const float radius = (fVertical ? r.size.width : r.size.height) / 2;
    context.SetRGBFillColor({0.49f, 0.49f, 0.49f, 0.8f});
    context.BeginPath();
    context.MoveToPoint(r.MinX() + radius, r.MinY());
    context.AddArcToPoint(r.MaxX(), r.MinY(), r.MaxX(), r.MaxY(), radius);
    context.AddArcToPoint(r.MaxX(), r.MaxY(), r.MinX(), r.MaxY(), radius);
    context.AddArcToPoint(r.MinX(), r.MaxY(), r.MinX(), r.MinY(), radius);
    context.AddArcToPoint(r.MinX(), r.MinY(), r.MaxX(), r.MinY(), radius);
    context.ClosePath();
    context.FillPath();
}

void PlatformScroller::MouseDown(const PlatformEvent& e) {
    const PlatformFPoint p = ConvertFromWindow(e.where);
    const PlatformFRect knob = KnobRect();
    if (knob.IsEmpty()) return;
    const float at = fVertical ? p.y : p.x;
    const float start = fVertical ? knob.MinY() : knob.MinX();
    const float length = fVertical ? knob.size.height : knob.size.width;
    PlatformClipView* clip = fOwner->ContentView();
    if (at >= start && at < start + length) {
        fTracking = true;
        fGrab = at - start;
        return;
    }
    // A click in the track pages towards it.
    const PlatformFRect visible = clip->Bounds();
    PlatformFPoint o = visible.origin;
    const float page = (fVertical ? visible.size.height : visible.size.width) - (fVertical ? fOwner->VerticalLineScroll() : fOwner->HorizontalLineScroll());
    const float step = std::max(1.0f, page) * (at < start ? -1 : 1);
    (fVertical ? o.y : o.x) += step;
    clip->ScrollToPoint(o);
}

void PlatformScroller::MouseDragged(const PlatformEvent& e) {
    if (!fTracking) return;
    PlatformClipView* clip = fOwner->ContentView();
    const PlatformView* doc = clip->DocumentView();
    const PlatformFRect knob = KnobRect();
    if (!doc || knob.IsEmpty()) return;
    const PlatformFPoint p = ConvertFromWindow(e.where);
    const float track = fVertical ? Frame().size.height : Frame().size.width;
    const float length = fVertical ? knob.size.height : knob.size.width;
    const float visible = fVertical ? clip->Frame().size.height : clip->Frame().size.width;
    const float total = fVertical ? doc->Frame().size.height : doc->Frame().size.width;
    const float room = track - length;
    const float fraction = room > 0 ? std::clamp(((fVertical ? p.y : p.x) - fGrab) / room, 0.0f, 1.0f) : 0;
    PlatformFPoint o = clip->Bounds().origin;
    (fVertical ? o.y : o.x) = std::round(fraction * (total - visible));
    clip->ScrollToPoint(o);
}

// Scroll view

PlatformScrollView::PlatformScrollView(PlatformFRect frame) : PlatformView(frame) {
    fOwnClip.fScrollView = this;
    AddSubview(&fOwnClip);
    AddSubview(&fVertical);
    AddSubview(&fHorizontal);
    Tile();
}

PlatformScrollView::~PlatformScrollView() {
    if (fClip) fClip->fScrollView = nullptr;
    // Members go before the base: take them out of the tree first.
    fVertical.RemoveFromSuperview();
    fHorizontal.RemoveFromSuperview();
    fOwnClip.RemoveFromSuperview();
    if (fClip != &fOwnClip) fClip->RemoveFromSuperview();
}

void PlatformScrollView::SetContentView(PlatformClipView* clip) {
    if (!clip || clip == fClip) return;
    PlatformView* document = fClip->DocumentView();
    fClip->SetDocumentView(nullptr);
    fClip->fScrollView = nullptr;
    fClip->RemoveFromSuperview();
    fClip = clip;
    clip->fScrollView = this;
    // Below the scrollers.
    fVertical.RemoveFromSuperview();
    fHorizontal.RemoveFromSuperview();
    AddSubview(clip);
    AddSubview(&fVertical);
    AddSubview(&fHorizontal);
    clip->SetDocumentView(document);
    Tile();
}

void PlatformScrollView::ResetContentView() {
    if (fClip == &fOwnClip) return;
    PlatformClipView* replaced = fClip;
    replaced->fScrollView = nullptr;
    replaced->RemoveFromSuperview();
    fClip = &fOwnClip;
    fOwnClip.fScrollView = this;
    fVertical.RemoveFromSuperview();
    fHorizontal.RemoveFromSuperview();
    AddSubview(&fOwnClip);
    AddSubview(&fVertical);
    AddSubview(&fHorizontal);
    Tile();
}

PlatformView* PlatformScrollView::HeaderView() const { return HasSubview(*this, fHeader) ? fHeader : nullptr; }

void PlatformScrollView::SetDocumentView(PlatformView* document) {
    fClip->SetDocumentView(document);
    auto* provider = dynamic_cast<PlatformScrollHeaderProvider*>(document);
    // Columns wider than the view are reached with a sideways scroller (hidden while they fit).
    if (provider) fHasHorizontal = true;
    SetHeaderView(provider ? provider->ScrollHeaderView() : nullptr);
}

void PlatformScrollView::SetHeaderView(PlatformView* header) {
    if (HeaderView() == header && fHeader == header) return;
    if (PlatformView* old = HeaderView()) old->RemoveFromSuperview();
    fHeader = header;
    if (header) AddSubview(header);
    Tile();
}

void PlatformScrollView::SetHasVerticalScroller(bool on) {
    fHasVertical = on;
    Tile();
}

void PlatformScrollView::SetHasHorizontalScroller(bool on) {
    fHasHorizontal = on;
    Tile();
}

void PlatformScrollView::SetAutohidesScrollers(bool on) {
    fAutohides = on;
    ReflectScrolledClipView();
}

void PlatformScrollView::Tile() {
    const PlatformFSize size = Frame().size;
    PlatformView* header = HeaderView();
    const float headerHeight = header ? header->Frame().size.height : 0;
    if (header) header->SetFrame(PlatformMakeRect(0, 0, size.width, headerHeight));
    fClip->SetFrame(PlatformMakeRect(0, headerHeight, size.width, std::max(0.0f, size.height - headerHeight)));
    // Overlay scrollers lie over the clip view's trailing edges.
    fVertical.SetFrame(PlatformMakeRect(size.width - kScrollerWidth, headerHeight, kScrollerWidth,
                                        std::max(0.0f, size.height - headerHeight)));
    const float inset = std::clamp(fHorizontalInset, 0.0f, std::max(0.0f, size.width - kScrollerWidth));
    fHorizontal.SetFrame(PlatformMakeRect(inset, size.height - kScrollerWidth,
                                          std::max(0.0f, size.width - kScrollerWidth - inset), kScrollerWidth));
    ReflectScrolledClipView();
}

void PlatformScrollView::ReflectScrolledClipView() {
    if (PlatformView* header = HeaderView()) header->SetBoundsOrigin({fClip->Bounds().origin.x, 0});
    const bool vFits = fVertical.KnobRect().IsEmpty();
    const bool hFits = fHorizontal.KnobRect().IsEmpty();
    fVertical.SetHidden(!fHasVertical || (fAutohides && vFits));
    fHorizontal.SetHidden(!fHasHorizontal || (fAutohides && hFits));
    fVertical.SetNeedsDisplay();
    fHorizontal.SetNeedsDisplay();
}

std::string PlatformScrollView::DumpValue() const {
    const PlatformFPoint o = fClip->Bounds().origin;
    std::string shown = VerticalScrollerShown() ? "v" : "";
    if (HorizontalScrollerShown()) shown += shown.empty() ? "h" : ",h";
    return "at=" + std::to_string(int(std::lround(o.x))) + "," + std::to_string(int(std::lround(o.y))) +
           " scrollers=" + (shown.empty() ? "none" : shown);
}

void PlatformScrollView::ScrollWheel(const PlatformEvent& e) {
    // A notch moves three lines; with Shift held an upright wheel turns sideways, as on
    // the desktop. Positive turns move towards the top and the left.
    float dx = e.wheelDx, dy = e.wheelDy;
    if ((e.modifiers & kPlatformShiftKey) && dx == 0) std::swap(dx, dy);
    PlatformFPoint o = fClip->Bounds().origin;
    o.x -= dx * kWheelLines * fLineX;
    o.y -= dy * kWheelLines * fLineY;
    fClip->ScrollToPoint(o);
}
