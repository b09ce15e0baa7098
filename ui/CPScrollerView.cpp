#include "ui/CPScrollerView.h"

#include "cocoa/CocoaScrollerViewController.h"
#include "platform/event/PlatformEvent.h"
#include "ui/CPWindow.h"
#include "ui/CPPaneCoords.h"

#include <algorithm>

// Scrolling views.

CPScrollingView::CPScrollingView(CPWindow* window, CPPane* parent, uint32_t id, long left, long top, long width,
                                 long height, long resizing)
    : CPView(window, parent, id, left, top, width, height, resizing) {
    GetFrame(&fImageFrame);
}

void CPScrollingView::GetFrame(Rect* frame) {
    if (!frame) return;
    const PlatformFRect f = fCocoaView ? fCocoaView->Frame() : PlatformFRect{};
    *frame = CPPaneRect(f);
}

void CPScrollingView::GetMousePos(Point* where) { CPPane::GetMousePos(where); }

void CPScrollingView::GetImageOffset(short* h, short* v) {
    const PlatformFPoint b = fCocoaView ? fCocoaView->Bounds().origin : PlatformFPoint{};
    if (h) *h = short(-b.x);
    if (v) *v = short(-b.y);
}

void CPScrollingView::GetClipRect(Rect* r) {
    if (!r || !fCocoaView) return;
    // The visible part: the bounds within the views above.
    const PlatformFRect b = fCocoaView->Bounds();
    *r = CPPaneRect(b);
}

void CPScrollingView::GetImageSize(short* width, short* height) {
    if (width) *width = GetImageWidth();
    if (height) *height = GetImageHeight();
}

void CPScrollingView::GetImageFrame(Rect* r) {
    if (r) *r = Rect{0, 0, short(fImageFrame.bottom - fImageFrame.top), short(fImageFrame.right - fImageFrame.left)};
}

void CPScrollingView::GetImageSize(long* width, long* height) {
    if (width) *width = GetImageWidth();
    if (height) *height = GetImageHeight();
}

void CPScrollingView::SetImageFrame(Rect& r, bool redraw) {
    fImageFrame = r;
    if (redraw) Refresh();
}

void CPScrollingView::ResizeImageTo(long width, long height, bool redraw) {
    fImageFrame.right = short(fImageFrame.left + width);
    fImageFrame.bottom = short(fImageFrame.top + height);
    if (CPScrollerView* scroller = GetScrollerView()) {
        if (CocoaScrollerViewController* c = scroller->Controller()) {
            c->setAllViews();
            c->scrollToOrigin();
        }
    }
    if (redraw) Refresh();
}

void CPScrollingView::ResizeImageBy(long dwidth, long dheight, bool redraw) {
    fImageFrame.right = short(fImageFrame.right + dwidth);
    fImageFrame.bottom = short(fImageFrame.bottom + dheight);
    if (CPScrollerView* scroller = GetScrollerView())
        if (CocoaScrollerViewController* c = scroller->Controller()) c->setAllViews();
    if (redraw) Refresh();
}

void CPScrollingView::GetScrollUnits(short* h, short* v) {
    if (h) *h = 1;
    if (v) *v = 1;
}

void CPScrollingView::GetScrollUnits(long* h, long* v) {
    if (h) *h = 1;
    if (v) *v = 1;
}

void CPScrollingView::GetScrollPosition(long* h, long* v) {
    if (CPScrollerView* scroller = GetScrollerView()) return scroller->GetScrollPosition(h, v);
    // A bare view scrolls its own bounds, y down like everything else here.
    const PlatformFPoint b = fCocoaView ? fCocoaView->Bounds().origin : PlatformFPoint{};
    if (h) *h = long(b.x);
    if (v) *v = long(b.y);
}

void CPScrollingView::GetScrollPosition(short* h, short* v) {
    long lh = 0, lv = 0;
    GetScrollPosition(&lh, &lv);
    if (h) *h = short(lh);
    if (v) *v = short(lv);
}

void CPScrollingView::ScrollTo(long h, long v, bool redraw) {
    if (CPScrollerView* scroller = GetScrollerView())
        scroller->ScrollTo(h, v, true);
    else if (fCocoaView)
        fCocoaView->SetBoundsOrigin({float(h), float(v)});
    if (redraw) Refresh();
    ScrolledTo(h, v, redraw);
}

void CPScrollingView::ScrollBy(long dh, long dv, bool redraw) {
    if (dh == 0 && dv == 0) return;
    if (CPScrollerView* scroller = GetScrollerView()) {
        scroller->ScrollBy(dh, dv, true);
    } else if (fCocoaView) {
        const PlatformFPoint b = fCocoaView->Bounds().origin;
        fCocoaView->SetBoundsOrigin({b.x + float(dh), b.y + float(dv)});
    }
    if (redraw) Refresh();
    ScrolledBy(dh, dv, redraw);
}

void CPScrollingView::GetHScrollInfos(long* image, long* visible, short* unit) {
    if (image) *image = GetImageWidth();
    if (visible) *visible = GetWidth();
    long h = 1, v = 1;
    GetScrollUnits(&h, &v);
    if (unit) *unit = short(h);
}

void CPScrollingView::GetHScrollInfos(short* image, short* visible, short* unit) {
    long i = 0, vis = 0;
    GetHScrollInfos(&i, &vis, unit);
    if (image) *image = short(i);
    if (visible) *visible = short(vis);
}

void CPScrollingView::GetVScrollInfos(long* image, long* visible, short* unit) {
    if (image) *image = GetImageHeight();
    if (visible) *visible = GetHeight();
    long h = 1, v = 1;
    GetScrollUnits(&h, &v);
    if (unit) *unit = short(v);
}

void CPScrollingView::GetVScrollInfos(short* image, short* visible, short* unit) {
    long i = 0, vis = 0;
    GetVScrollInfos(&i, &vis, unit);
    if (image) *image = short(i);
    if (visible) *visible = short(vis);
}

// The scroller.

CPScrollerView::CPScrollerView(CPWindow* window, CPPane* parent, uint32_t id, long left, long top, long width,
                               long height, long resizing) {
    AttachController(new CocoaScrollerViewController(
        this, PlatformMakeRect(float(left), float(top), float(width), float(height))));
    Attach(parent ? static_cast<CPPaneContainer*>(parent) : window, id, left, top, width, height, resizing);
}

CPScrollerView::~CPScrollerView() { DetachController(); }

CocoaScrollerViewController* CPScrollerView::Controller() {
    return static_cast<CocoaScrollerViewController*>(GetCocoaController());
}

PlatformView* CPScrollerView::GetContainerPlatformPane(uint32_t) {
    return Controller() ? Controller()->documentView() : nullptr;
}

void CPScrollerView::AddSubPane(CPPane* pane, uint32_t id, long left, long top, long width, long height,
                                long resizing) {
    CocoaScrollerViewController* c = Controller();
    if (!pane || !c) return;
    const PlatformFSize clip = c->clipView()->Frame().size;
    if (width == -1) width = long(clip.width) - left;
    if (height == -1) height = long(clip.height) - top;
    if (PlatformView* view = pane->GetCocoaView()) {
        c->documentView()->AddSubview(view);
        view->SetFrame(PlatformMakeRect(float(left), float(top), float(width), float(height)));
    }
    pane->SetResizing(resizing);
    if (!c->mainScrollingPane())
        c->setMainScrollingView(pane, {float(left), float(top)});
    else
        c->addOtherScrollingView(pane, {float(left), float(top)});
    fItems.push_back({id, pane});
    pane->fParent = this;
}

void CPScrollerView::MouseWheel(CPGraphicEnv*, Point, bool vertical, long delta, short) {
    if (vertical)
        ScrollBy(0, -delta, true);
    else
        ScrollBy(-delta, 0, true);
}

void CPScrollerView::SetScrollingView(CPScrollingView* view) {
    fScrollingView = view;
    AdjustScroll();
}

void CPScrollerView::GetInsideFrame(Rect* r) {
    if (!r) return;
    GetFrame(r);
    r->bottom = short(r->bottom - 15);
    r->right = short(r->right - 15);
}

void CPScrollerView::GetScrollPosition(long* h, long* v) {
    const PlatformFPoint p = Controller() ? Controller()->clipView()->Bounds().origin : PlatformFPoint{};
    if (h) *h = long(p.x);
    if (v) *v = long(p.y);
}

void CPScrollerView::GetScrollPosition(short* h, short* v) {
    long lh = 0, lv = 0;
    GetScrollPosition(&lh, &lv);
    if (h) *h = short(lh);
    if (v) *v = short(lv);
}

void CPScrollerView::ScrollTo(long h, long v, bool redraw) {
    if (Controller()) Controller()->scrollToPoint({float(h), float(v)});
    if (redraw) Refresh();
}

void CPScrollerView::ScrollBy(long dh, long dv, bool redraw) {
    long h = 0, v = 0;
    GetScrollPosition(&h, &v);
    if (Controller()) Controller()->scrollToPoint({float(h + dh), float(v + dv)});
    if (redraw) Refresh();
}

void CPScrollerView::AdjustScroll() {
    if (!Controller()) return;
    Controller()->setAllViews();
    Controller()->repositionViews();
}

void CPScrollerView::ShowScrollBars(bool horizontal, bool vertical) {
    if (!Controller()) return;
    Rect frame{}, area{};
    GetFrame(&frame);
    GetScrollArea(&area);
    Controller()->setScrollBars(horizontal, vertical, float(std::max(0, area.left - frame.left)));
}

void CPScrollerView::SetBackgroundColor(const RGBColor& color) {
    fBackground = color;
    if (Controller())
        Controller()->setBackgroundColor(
            PlatformRGBA{float(color.red / 65536.0), float(color.green / 65536.0), float(color.blue / 65536.0), 1});
}

void CPScrollerView::GetHScrollInfos(long* image, long* visible, short* unit) {
    if (fScrollingView) fScrollingView->GetHScrollInfos(image, visible, unit);
}
void CPScrollerView::GetHScrollInfos(short* image, short* visible, short* unit) {
    if (fScrollingView) fScrollingView->GetHScrollInfos(image, visible, unit);
}
void CPScrollerView::GetVScrollInfos(long* image, long* visible, short* unit) {
    if (fScrollingView) fScrollingView->GetVScrollInfos(image, visible, unit);
}
void CPScrollerView::GetVScrollInfos(short* image, short* visible, short* unit) {
    if (fScrollingView) fScrollingView->GetVScrollInfos(image, visible, unit);
}
