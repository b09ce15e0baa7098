#include "ui/CPPane.h"

#include "cocoa/CocoaViewController.h"
#include "platform/event/PlatformEvent.h"
#include "platform/kit/PlatformViewAnimation.h"
#include "platform/wm/PlatformWindow.h"
#include "ui/CPWindow.h"
#include "ui/CPPaneCoords.h"

#include <algorithm>
#include <cmath>
#include <limits>

short CPPaneCoord(double value) {
    if (std::isnan(value)) return 0;
    return short(std::clamp(value, double(std::numeric_limits<short>::min()), double(std::numeric_limits<short>::max())));
}

Point CPPanePoint(PlatformFPoint p) { return Point{CPPaneCoord(p.y), CPPaneCoord(p.x)}; }

Rect CPPaneRect(const PlatformFRect& r) {
    return Rect{CPPaneCoord(r.origin.y), CPPaneCoord(r.origin.x), CPPaneCoord(double(r.origin.y) + r.size.height),
                CPPaneCoord(double(r.origin.x) + r.size.width)};
}

namespace {

// Resizing flags of panes and the view's autoresizing bits, one for one.
constexpr struct {
    long flag;
    uint32_t mask;
} kResizing[] = {{1, 8}, {2, 1}, {4, 32}, {8, 4}, {16, 2}, {32, 16}};

}  // namespace

// The container.

void CPPaneContainer::AddSubPane(CPPane* pane, uint32_t id, long left, long top, long width, long height,
                                 long resizing) {
    if (!pane) return;
    PlatformView* host = GetContainerPlatformPane(id);
    Rect frame;
    GetContainerFrame(&frame);
    // -1 fills to the container's right or bottom edge.
    if (width == -1) width = (frame.right - frame.left) - left;
    if (height == -1) height = (frame.bottom - frame.top) - top;
    if (PlatformView* view = pane->GetCocoaView()) {
        if (host) host->AddSubview(view);
        view->SetFrame(PlatformMakeRect(float(left), float(top), float(width), float(height)));
    }
    pane->SetResizing(resizing);
    fItems.push_back({id, pane});
    pane->fParent = this;
}

void CPPaneContainer::RemoveSubPane(CPPane* pane) {
    if (!pane) return;
    if (PlatformView* view = pane->GetCocoaView()) view->RemoveFromSuperview();
    if (pane->fParent != this) return;
    auto it = std::find_if(fItems.begin(), fItems.end(), [&](const auto& item) { return item.pane == pane; });
    if (it != fItems.end()) fItems.erase(it);
    pane->fParent = nullptr;
}

bool CPPaneContainer::GetSubPaneByID(uint32_t id, CPPane** pane) {
    for (const auto& item : fItems)
        if (item.id == id) {
            if (pane) *pane = item.pane;
            return true;
        }
    return false;
}

bool CPPaneContainer::GetSubPaneID(CPPane& pane, uint32_t* id) {
    for (const auto& item : fItems)
        if (item.pane == &pane) {
            if (id) *id = item.id;
            return true;
        }
    return false;
}

bool CPPaneContainer::GetSubPaneIndex(CPPane& pane, long* index) {
    for (size_t i = 0; i < fItems.size(); ++i)
        if (fItems[i].pane == &pane) {
            if (index) *index = long(i + 1);
            return true;
        }
    return false;
}

bool CPPaneContainer::GetNthSubPane(long index, CPPane** pane) {
    if (index < 1 || index > long(fItems.size())) return false;
    if (pane) *pane = fItems[size_t(index - 1)].pane;
    return true;
}

bool CPPaneContainer::GetSubPaneIndexByID(uint32_t id, long* index) {
    for (size_t i = 0; i < fItems.size(); ++i)
        if (fItems[i].id == id) {
            if (index) *index = long(i + 1);
            return true;
        }
    return false;
}

bool CPPaneContainer::GetNthSubPaneID(long index, uint32_t* id) {
    if (index < 1 || index > long(fItems.size())) return false;
    if (id) *id = fItems[size_t(index - 1)].id;
    return true;
}

void CPPaneContainer::DetachSubPanes() {
    while (!fItems.empty()) {
        CPPane* pane = fItems.front().pane;
        const size_t before = fItems.size();
        pane->DetachFromParent();
        if (fItems.size() == before) fItems.erase(fItems.begin());  // a pane that pointed elsewhere
    }
}

void CPPaneContainer::Transition(CPPane* from, CPPane* to) {
    // One fades out while the other fades in, the caller waiting (the platform's default length).
    PlatformView* out = from ? from->GetCocoaView() : nullptr;
    PlatformView* in = to && to != from ? to->GetCocoaView() : nullptr;
    std::vector<PlatformViewAnimationTarget> targets;
    if (out) targets.push_back({out, {}, out->Frame(), PlatformAnimationEffect::FadeOut});
    if (in) targets.push_back({in, {}, in->Frame(), PlatformAnimationEffect::FadeIn});
    if (!targets.empty()) {
        PlatformViewAnimation animation(std::move(targets));
        animation.SetBlocking(true);
        animation.Start();
    }
    // Panes without a view of their own, and the end state made sure of.
    if (from && from != to) from->Hide();
    if (to) to->Show();
}

// Focus.

bool CPFocusHandler::HandleKeyDown(unsigned char, short) { return false; }

// The pane.

CPPane::~CPPane() { DetachController(); }

void CPPane::AttachController(CocoaViewController* controller) {
    fController = controller;
    fPlatformView = fCocoaView = controller ? controller->view() : nullptr;
}

void CPPane::DetachController() {
    if (!fController) return;
    fController->setCPPane(nullptr);
    delete fController;
    fController = nullptr;
    fPlatformView = fCocoaView = nullptr;
}

void CPPane::Attach(CPPaneContainer* holder, uint32_t id, long left, long top, long width, long height,
                    long resizing) {
    if (holder) holder->AddSubPane(this, id, left, top, width, height, resizing);
}

void CPPane::Show() {
    if (fCocoaView) fCocoaView->SetHidden(false);
}

void CPPane::Hide() {
    if (fCocoaView) fCocoaView->SetHidden(true);
}

bool CPPane::IsVisible() { return fCocoaView && !fCocoaView->IsHidden(); }

bool CPPane::HasFocus() {
    return fCocoaView && fCocoaView->Window() && fCocoaView->Window()->FirstResponder() == fCocoaView;
}

void CPPane::DetachFromParent() {
    if (fParent) fParent->RemoveSubPane(this);
}

void CPPane::GetFrame(Rect* frame) {
    if (!frame) return;
    if (!fCocoaView) {
        *frame = Rect{};
        return;
    }
    *frame = CPPaneRect(fCocoaView->Bounds());
}

void CPPane::SetResizing(long resizing) {
    if (!fCocoaView) return;
    uint32_t mask = 0;
    for (const auto& r : kResizing)
        if (resizing & r.flag) mask |= r.mask;
    fCocoaView->SetAutoresizingMask(mask);
}

long CPPane::GetResizing() {
    if (!fCocoaView) return 0;
    long resizing = 0;
    for (const auto& r : kResizing)
        if (fCocoaView->AutoresizingMask() & r.mask) resizing |= r.flag;
    return resizing;
}

void CPPane::MoveTo(short h, short v, bool redraw) {
    if (!fCocoaView) return;
    PlatformFRect f = fCocoaView->Frame();
    f.origin = {float(h), float(v)};
    fCocoaView->SetFrame(f);
    if (redraw) fCocoaView->SetNeedsDisplay();
}

void CPPane::MoveBy(short dh, short dv, bool redraw) {
    short h = 0, v = 0;
    GetPosition(&h, &v);
    MoveTo(short(h + dh), short(v + dv), redraw);
}

void CPPane::GetPosition(short* h, short* v) {
    const PlatformFRect f = fCocoaView ? fCocoaView->Frame() : PlatformFRect{};
    if (h) *h = CPPaneCoord(f.origin.x);
    if (v) *v = CPPaneCoord(f.origin.y);
}

void CPPane::GetPosition(Rect* r) {
    if (!r) return;
    short h = 0, v = 0, width = 0, height = 0;
    GetPosition(&h, &v);
    GetSize(&width, &height);
    *r = Rect{v, h, short(v + height), short(h + width)};
}

void CPPane::SetPosition(Rect r, bool redraw) {
    MoveTo(r.left, r.top, redraw);
    ResizeTo(short(r.right - r.left), short(r.bottom - r.top), redraw);
}

short CPPane::GetHeight() {
    Rect r;
    GetFrame(&r);
    return short(r.bottom - r.top);
}

short CPPane::GetWidth() {
    Rect r;
    GetFrame(&r);
    return short(r.right - r.left);
}

void CPPane::GetSize(short* width, short* height) {
    if (width) *width = GetWidth();
    if (height) *height = GetHeight();
}

void CPPane::ResizeTo(short width, short height, bool redraw) {
    if (!fCocoaView) return;
    PlatformFRect f = fCocoaView->Frame();
    f.size = {float(width), float(height)};
    fCocoaView->SetFrame(f);
    if (redraw) fCocoaView->SetNeedsDisplay();
}

void CPPane::ResizeBy(short dwidth, short dheight, bool redraw) {
    ResizeTo(short(GetWidth() + dwidth), short(GetHeight() + dheight), redraw);
}

void CPPane::SizeChanged(short, short) { PaneAreaChanged(); }

void CPPane::Refresh(Rect& r) {
    // Pane views are flipped: the part's top is its vertical origin as it stands.
    if (!fPrinting && fCocoaView)
        fCocoaView->SetNeedsDisplayInRect(
            PlatformMakeRect(r.left, r.top, float(r.right - r.left), float(r.bottom - r.top)));
}

void CPPane::Refresh() {
    if (!fPrinting && fCocoaView) fCocoaView->SetNeedsDisplay();
}

bool CPPane::IsColorPane(CPGraphicEnv* env) {
    return fPrinting && fPrintPage ? fPrintPage->IsColorPage() : CPImpCanUseColors(env);
}

void CPPane::Paginate(Rect, short* first, short* count, bool* flag) {
    if (first) *first = 1;
    if (count) *count = 1;
    if (flag) *flag = true;
}

void CPPane::PreparePrinting(CPPrintDoc& doc, CPPrintPage& page) {
    CPPrintable::PreparePrinting(doc, page);
    fPrintPage = &page;
    fPrinting = true;
}

void CPPane::PrintingDone(CPPrintDoc& doc) {
    fPrintPage = nullptr;
    fPrinting = false;
    CPPrintable::PrintingDone(doc);
}

bool CPPane::SaveContentToCache() {
    ReleaseCache();
    if (!fCocoaView || !fCocoaView->Window()) return false;
    PlatformWindow* window = fCocoaView->Window();
    window->Display();
    const PlatformImage& backing = window->Backing();
    const PlatformFRect r = fCocoaView->FrameInWindow();
    PlatformImage image(int(r.size.width), int(r.size.height));
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
            image.SetPixel(x, y, backing.Pixel(int(r.origin.x) + x, int(r.origin.y) + y));
    fCachedImage = image;
    return true;
}

bool CPPane::UpdateCursor(Point, Rect* valid) {
    CPSetCursor(0);  // the arrow
    if (valid) GetFrame(valid);
    return true;
}

void CPPane::CursorChanged() {
    if (fController) fController->cursorChanged();
}

void CPPane::GetMousePos(Point* where) {
    if (!where) return;
    const PlatformFPoint p = fCocoaView ? fCocoaView->ConvertFromWindow(PlatformEventPump::Shared().MouseLocation())
                                        : PlatformEventPump::Shared().MouseLocation();
    *where = CPPanePoint(p);
}

short CPPane::GetClickAction(Point, short button, short clicks, short modifiers) {
    if (button == 2) return kCPClickContext;
    if (button != 1) return kCPClickNone;
    if (clicks > 1) return kCPClickMultiple;
    if (modifiers & 0x1000) return kCPClickContext;
    // A press held for a second without moving is a long click.
    if (PlatformEventPump::Shared().HeldFor(60)) return kCPClickLong;
    return kCPClickSimple;
}

bool CPPane::GetHelp(Point, unsigned char* text, Rect* r) {
    if (text) text[0] = 0;
    if (r) GetFrame(r);
    return false;
}

bool CPPane::GetHelpTag(Point where, unsigned char* text, Rect* r, bool) { return CPPane::GetHelp(where, text, r); }

void CPPane::GetImageOffset(short* h, short* v) {
    if (h) *h = 0;
    if (v) *v = 0;
}

void CPPane::StartIdleTime(long) {
    if (fController) fController->startTimer();
}

void CPPane::StopIdleTime() {
    if (fController) fController->stopTimer();
}

// Views.

CPView::CPView(CPWindow* window, CPPane* parent, uint32_t id, long left, long top, long width, long height,
               long resizing) {
    AttachController(new CocoaCustomViewController(this, PlatformMakeRect(float(left), float(top), float(width),
                                                                          float(height))));
    Attach(parent ? static_cast<CPPaneContainer*>(parent) : window, id, left, top, width, height, resizing);
}

CPView::~CPView() { DetachController(); }

bool CPView::SetFastDrawing(bool on) {
    const bool was = fFastDrawing;
    if (on && !was) fFastDrawing = InitFastDrawingImage();
    if (!on && was) {
        fFastDrawing = false;
        CleanUpFastDrawingImage();
    }
    return was;
}

void CPView::DrawFastContents(CPGraphicEnv* env, Rect r1, Rect r2) {
    if (!FastDrawingImageIsPresent()) MakeFastDrawingImage(env);
    if (FastDrawingImageIsPresent()) DrawFastDrawingImage(env, r1, r2);
}

void CPView::PrintContents(CPPrintDoc&, CPPrintPage&, CPGraphicEnv* env, Rect r) {
    try {
        DrawContents(env, r, r);
    } catch (const std::bad_alloc&) {
        throw; // out of memory is never answered by a default
    } catch (...) {
        // Dropped: the other panes of the page still print.
    }
}

bool CPView::IsValidMousePos(Point& p) {
    Rect clip{};
    GetClipRect(&clip);
    return clip.left < p.h && p.h < clip.right && clip.top < p.v && p.v < clip.bottom;
}

void CPView::MakeValidMousePos(Point* p) {
    if (!p) return;
    Rect clip{};
    GetClipRect(&clip);
    p->h = std::clamp(p->h, clip.left, std::max(clip.left, clip.right));
    p->v = std::clamp(p->v, clip.top, std::max(clip.top, clip.bottom));
}

CPContainerView::CPContainerView(CPWindow* window, CPPane* parent, uint32_t id, long left, long top, long width,
                                 long height, long resizing) {
    AttachController(new CocoaContainerViewController(
        this, PlatformMakeRect(float(left), float(top), float(width), float(height))));
    Attach(parent ? static_cast<CPPaneContainer*>(parent) : window, id, left, top, width, height, resizing);
}

CPContainerView::~CPContainerView() { DetachController(); }
