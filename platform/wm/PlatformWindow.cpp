#include "platform/wm/PlatformWindow.h"

#include "platform/System.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <limits>
#include <set>
#include <unordered_set>

namespace {

PlatformFRect Intersect(const PlatformFRect& a, const PlatformFRect& b) {
    const float x0 = std::max(a.MinX(), b.MinX()), y0 = std::max(a.MinY(), b.MinY());
    const float x1 = std::min(a.MaxX(), b.MaxX()), y1 = std::min(a.MaxY(), b.MaxY());
    if (x1 <= x0 || y1 <= y0) return {};
    return PlatformMakeRect(x0, y0, x1 - x0, y1 - y0);
}

PlatformFRect Union(const PlatformFRect& a, const PlatformFRect& b) {
    if (a.IsEmpty()) return b;
    if (b.IsEmpty()) return a;
    const float x0 = std::min(a.MinX(), b.MinX()), y0 = std::min(a.MinY(), b.MinY());
    const float x1 = std::max(a.MaxX(), b.MaxX()), y1 = std::max(a.MaxY(), b.MaxY());
    return PlatformMakeRect(x0, y0, x1 - x0, y1 - y0);
}

void Tell(PlatformWindow& w, PlatformWindowChange change) {
    if (PlatformBackend* b = PlatformGetBackend()) b->WindowChanged(w, change);
}

// A window deleted while it was main (shown in front) hands key and main to the next
// shown window, which is told as when the user brings it forward: drawn again for its
// new look, then BecameKey. The window going is out of the order already and hears
// nothing more; oldMain was taken before the deletion cut its sheet links.
void HandOverMain(PlatformWindow* oldMain, PlatformWindow* gone) {
    PlatformWindow* newMain = PlatformWindowServer::Shared().MainWindow();
    if (oldMain == newMain) return;
    if (oldMain == gone) oldMain = nullptr;
    if (oldMain && !oldMain->IsClosed()) {
        if (PlatformView* v = oldMain->ContentView()) v->SetNeedsDisplay();
        if (PlatformView* v = oldMain->ToolbarView()) v->SetNeedsDisplay();
        if (oldMain->Delegate()) oldMain->Delegate()->ResignedKey(*oldMain);
    }
    if (!newMain) return;
    if (PlatformView* v = newMain->ContentView()) v->SetNeedsDisplay();
    if (PlatformView* v = newMain->ToolbarView()) v->SetNeedsDisplay();
    if (newMain->Delegate()) newMain->Delegate()->BecameKey(*newMain);
}

bool IsPress(PlatformEventKind k) {
    return k == PlatformEventKind::MouseDown || k == PlatformEventKind::RightMouseDown;
}

int gCaughtCallbackExceptions = 0;
std::string (*gDescribeThrownValue)() = nullptr;
// Validation failures already written, by their text.
std::set<std::string> gReportedValidations;

}  // namespace

void PlatformSetThrownValueDescriber(std::string (*describe)()) { gDescribeThrownValue = describe; }

void PlatformReportCallbackException(const char* where) noexcept {
    ++gCaughtCallbackExceptions;
    std::string what;
    try {
        // The program's describer first: it names its own failures by code and text.
        if (gDescribeThrownValue) what = gDescribeThrownValue();
        if (what.empty()) {
            try {
                throw;
            } catch (const std::exception& e) {
                what = e.what();
            } catch (...) {
                // A value of no known kind is written as unknown.
            }
        }
    } catch (...) {
        // Describing a failure may not fail in turn.
    }
    if (what.empty()) what = "unknown exception";
    const std::string place = where ? where : "callback";
    // Menus and toolbars are validated again and again: a failing validation (which
    // disables its item) is written once, and beeps at nobody.
    if (place.ends_with("validation")) {
        try {
            if (!gReportedValidations.insert(place + ": " + what).second) return;
        } catch (...) {
            // Without room to remember it, the failure is written again.
        }
        std::fprintf(stderr, "kambrio: %s failed: %s\n", place.c_str(), what.c_str());
        return;
    }
    std::fprintf(stderr, "kambrio: %s failed: %s\n", place.c_str(), what.c_str());
    PlatformBeep();
    if (PlatformBackend* b = PlatformGetBackend()) b->Beep();
}

int PlatformCaughtCallbackExceptions() { return gCaughtCallbackExceptions; }

// Views

PlatformView::PlatformView() = default;

PlatformView::PlatformView(PlatformFRect frame) : fFrame(frame) {}

PlatformView::~PlatformView() {
    SetNextKeyView(nullptr);
    for (PlatformView* previous : fPreviousKeyViews) previous->fNextKeyView = nullptr;
    if (fWindow) fWindow->ViewWillGo(this);
    RemoveFromSuperview();
    for (PlatformView* sub : fSubviews) {
        sub->fSuperview = nullptr;
        sub->SetWindowRecursive(nullptr);
    }
}

void PlatformView::SetNextKeyView(PlatformView* next) {
    if (next == this) next = nullptr;
    if (fNextKeyView) std::erase(fNextKeyView->fPreviousKeyViews, this);
    fNextKeyView = next;
    if (next) next->fPreviousKeyViews.push_back(this);
}

void PlatformView::SetFrame(PlatformFRect frame) {
    if (frame == fFrame) return;
    const PlatformFSize oldSize = fFrame.size;
    // Where the view was is drawn again too (only dirty parts of a window are redrawn).
    if (fSuperview && !fHidden) fSuperview->SetNeedsDisplayInRect(fFrame);
    fFrame = frame;
    SetNeedsDisplay();
    if (oldSize != frame.size) ResizeSubviews(oldSize);
    FrameDidChange();
}

void PlatformView::ResizeSubviews(PlatformFSize oldSize) {
    const float dw = fFrame.size.width - oldSize.width, dh = fFrame.size.height - oldSize.height;
    // The change is shared equally among the flexible parts of each axis.
    auto share = [](float delta, bool a, bool b, bool c, float& pa, float& pb) {
        const int n = int(a) + int(b) + int(c);
        if (n == 0) return;
        const float part = delta / float(n);
        pa = a ? part : 0;
        pb = b ? part : 0;
    };
    for (PlatformView* sub : fSubviews) {
        const uint32_t m = sub->fAutoresizing;
        if (m == 0) continue;
        PlatformFRect f = sub->fFrame;
        float dx = 0, dwidth = 0, dy = 0, dheight = 0;
        share(dw, m & 1, m & 2, m & 4, dx, dwidth);
        share(dh, m & 8, m & 16, m & 32, dy, dheight);
        f.origin.x += dx;
        f.origin.y += dy;
        f.size.width += dwidth;
        f.size.height += dheight;
        sub->SetFrame(f);
    }
}

void PlatformView::SetBoundsOrigin(PlatformFPoint origin) {
    if (origin == fBoundsOrigin) return;
    fBoundsOrigin = origin;
    SetNeedsDisplay();
    BoundsDidChange();
}

void PlatformView::SetFlipped(bool flipped) {
    fFlipped = flipped;
    SetNeedsDisplay();
}

void PlatformView::SetHidden(bool hidden) {
    fHidden = hidden;
    if (fSuperview) fSuperview->SetNeedsDisplay();
    SetNeedsDisplay();
}

void PlatformView::SetAlphaValue(float alpha) {
    fAlpha = std::clamp(alpha, 0.0f, 1.0f);
    if (fSuperview) fSuperview->SetNeedsDisplay();
    SetNeedsDisplay();
}

bool PlatformView::IsVisibleInWindow() const {
    for (const PlatformView* v = this; v; v = v->fSuperview)
        if (v->fHidden) return false;
    return fWindow != nullptr;
}

void PlatformView::AddSubview(PlatformView* view) {
    if (!view || view == this) return;
    view->RemoveFromSuperview();
    fSubviews.push_back(view);
    view->fSuperview = this;
    view->SetWindowRecursive(fWindow);
    view->SetNeedsDisplay();
}

void PlatformView::RemoveFromSuperview() {
    if (!fSuperview) return;
    if (fWindow) fWindow->ViewWillGo(this);
    std::erase(fSuperview->fSubviews, this);
    fSuperview->SetNeedsDisplay();
    fSuperview = nullptr;
    SetWindowRecursive(nullptr);
}

PlatformWindow* PlatformView::Window() const { return fWindow; }

PlatformResponder* PlatformView::NextResponder() const {
    if (fSuperview) return fSuperview;
    if (fWindow && (fWindow->ContentView() == this || fWindow->ToolbarView() == this)) return fWindow;
    return nullptr;
}

void PlatformView::SetWindowRecursive(PlatformWindow* window) {
    fWindow = window;
    for (PlatformView* sub : fSubviews) sub->SetWindowRecursive(window);
}

void PlatformView::SetNeedsDisplay(bool needs) {
    fNeedsDisplay = needs;
    fDirty = needs ? Bounds() : PlatformFRect{};
}

void PlatformView::SetNeedsDisplayInRect(PlatformFRect rect) {
    if (rect.IsEmpty()) return;
    if (!fNeedsDisplay || fDirty.IsEmpty()) {
        fDirty = rect;
    } else {
        const float x0 = std::min(fDirty.MinX(), rect.MinX()), y0 = std::min(fDirty.MinY(), rect.MinY());
        const float x1 = std::max(fDirty.MaxX(), rect.MaxX()), y1 = std::max(fDirty.MaxY(), rect.MaxY());
        fDirty = PlatformMakeRect(x0, y0, x1 - x0, y1 - y0);
    }
    fNeedsDisplay = true;
}

PlatformFRect PlatformView::FrameInWindow() const {
    if (!fSuperview) return fFrame;
    const PlatformFRect parent = fSuperview->FrameInWindow();
    const PlatformFPoint b = fSuperview->fBoundsOrigin;
    const float lx = fFrame.origin.x - b.x;
    const float ly = fSuperview->fFlipped ? fFrame.origin.y - b.y
                                          : parent.size.height - (fFrame.origin.y + fFrame.size.height - b.y);
    return PlatformMakeRect(parent.origin.x + lx, parent.origin.y + ly, fFrame.size.width, fFrame.size.height);
}

PlatformFPoint PlatformView::ConvertToWindow(PlatformFPoint p) const {
    const PlatformFRect r = FrameInWindow();
    const float lx = p.x - fBoundsOrigin.x;
    const float ly = fFlipped ? p.y - fBoundsOrigin.y : r.size.height - (p.y - fBoundsOrigin.y);
    return {r.origin.x + lx, r.origin.y + ly};
}

PlatformFPoint PlatformView::ConvertFromWindow(PlatformFPoint q) const {
    const PlatformFRect r = FrameInWindow();
    const float lx = q.x - r.origin.x, ly = q.y - r.origin.y;
    return {lx + fBoundsOrigin.x, (fFlipped ? ly : r.size.height - ly) + fBoundsOrigin.y};
}

std::unique_ptr<PlatformCGContext> PlatformView::LockFocus() {
    if (!fWindow) return nullptr;
    PlatformFRect r = FrameInWindow();
    PlatformFRect clip = r;
    for (const PlatformView* v = fSuperview; v; v = v->fSuperview) clip = Intersect(clip, v->FrameInWindow());
    fWindow->AddDamage(Intersect(clip, r));
    auto context = PlatformCGContext::ForImageRect(const_cast<PlatformImage&>(fWindow->Backing()), r, fFlipped, &clip);
    if (context) context->TranslateCTM(-fBoundsOrigin.x, -fBoundsOrigin.y);
    return context;
}

void PlatformView::Draw(PlatformCGContext&, PlatformFRect) {}

PlatformAccessibleInfo PlatformView::AccessibleInfo() const {
    PlatformAccessibleInfo info;
    info.focusable = AcceptsFirstResponder();
    return info;
}

void PlatformView::ScrollWheel(const PlatformEvent& e) {
    if (fSuperview) fSuperview->ScrollWheel(e);
}

PlatformView* PlatformView::HitTest(PlatformFPoint windowPoint) {
    if (fHidden || !FrameInWindow().Contains(windowPoint)) return nullptr;
    for (auto it = fSubviews.rbegin(); it != fSubviews.rend(); ++it)
        if (PlatformView* hit = (*it)->HitTest(windowPoint)) return hit;
    return this;
}

void PlatformView::AddToolTipRect(PlatformFRect rect, std::function<std::string(PlatformFPoint)> text) {
    fToolTips.push_back({rect, std::move(text)});
}

std::string PlatformView::ToolTipAt(PlatformFPoint viewPoint) const {
    for (const ToolTip& t : fToolTips)
        if (t.rect.Contains(viewPoint) && t.text) return t.text(viewPoint);
    return {};
}

// Windows

PlatformWindow::PlatformWindow(PlatformWindowKind kind, PlatformFRect frame, std::string title)
    : fId(PlatformWindowServer::Shared().NewId()), fKind(kind), fFrame(frame), fTitle(std::move(title)) {
    const PlatformFSize most = MaxSize();
    fFrame.size = {std::min(fFrame.size.width, most.width), std::min(fFrame.size.height, most.height)};
    NewBacking();
    PlatformWindowServer::Shared().Add(this);
    Tell(*this, PlatformWindowChange::Created);
}

PlatformWindow::~PlatformWindow() {
    *fAlive = false;
    // Taken before the sheet links are cut: they decide which window is main.
    PlatformWindow* const oldMain = PlatformWindowServer::Shared().MainWindow();
    Tell(*this, PlatformWindowChange::Gone);
    if (fSheetParent) fSheetParent->fSheet = nullptr;
    if (fSheet) fSheet->fSheetParent = nullptr;
    if (fContent) fContent->SetWindowRecursive(nullptr);
    if (fToolbar) fToolbar->SetWindowRecursive(nullptr);
    PlatformWindowServer::Shared().Remove(this);
    HandOverMain(oldMain, this);
}

PlatformFSize PlatformWindow::MaxSize() const {
    if (fKind == PlatformWindowKind::Popup) return {std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
    return PlatformWindowServer::Shared().VisibleScreenFrame().size;
}

PlatformFSize PlatformWindow::MinSize() const {
    const PlatformFSize most = MaxSize();
    return {std::min(fMinSize.width, most.width), std::min(fMinSize.height, most.height)};
}

void PlatformWindow::SetFrame(PlatformFRect frame) {
    const PlatformFSize least = MinSize(), most = MaxSize();
    frame.size.width = std::clamp(frame.size.width, least.width, std::max(least.width, most.width));
    frame.size.height = std::clamp(frame.size.height, least.height, std::max(least.height, most.height));
    TakeDesktopFrame(frame);
}

void PlatformWindow::TakeDesktopFrame(PlatformFRect frame) {
    const bool resized = frame.size != fFrame.size;
    fFrame = frame;
    fZoomed = false;
    if (resized) {
        NewBacking();
        LayoutViews();
    }
    Tell(*this, PlatformWindowChange::Frame);
}

void PlatformWindow::SetTitle(std::string title) {
    fTitle = std::move(title);
    Tell(*this, PlatformWindowChange::Title);
}

void PlatformWindow::NewBacking() {
    // The old image goes now and the new one is made when it is first drawn into or read
    // (Backing()): a large window never holds two at once, and a window nobody draws (a
    // headless run taking no picture) costs no picture and loads no drawing library.
    fBacking = PlatformImage();
    // Everything is drawn again into the new image.
    if (fContent) fContent->SetNeedsDisplay();
    if (fToolbar) fToolbar->SetNeedsDisplay();
    AddDamage(PlatformMakeRect(0, 0, fFrame.size.width, fFrame.size.height));
}

void PlatformWindow::SetBackingScale(double scale) {
    if (scale <= 0 || scale == fScale) return;
    fScale = scale;
    NewBacking();
}

void PlatformWindow::AddDamage(const PlatformFRect& rect) { fDamage = Union(fDamage, rect); }

PlatformLongRect PlatformWindow::TakeDamage() {
    const PlatformFRect d = Intersect(fDamage, PlatformMakeRect(0, 0, fFrame.size.width, fFrame.size.height));
    fDamage = {};
    if (d.IsEmpty()) return {};
    // Whole points outward: a line on a fractional edge still reaches the screen.
    return {int32_t(std::floor(d.MinY())), int32_t(std::floor(d.MinX())), int32_t(std::ceil(d.MaxY())),
            int32_t(std::ceil(d.MaxX()))};
}

void PlatformWindow::LayoutViews() {
    const float top = fToolbar && !fToolbar->IsHidden() ? fToolbar->Frame().size.height : 0;
    fToolbarHeight = top;
    if (fToolbar) fToolbar->SetFrame(PlatformMakeRect(0, 0, fFrame.size.width, fToolbar->Frame().size.height));
    if (fContent) fContent->SetFrame(PlatformMakeRect(0, top, fFrame.size.width, std::max(0.0f, fFrame.size.height - top)));
}

void PlatformWindow::SetToolbarView(PlatformView* toolbar) {
    if (toolbar == fToolbar) return;
    const float before = fToolbarHeight;
    if (PlatformView* old = fToolbar) {
        ViewWillGo(old);  // forgets it, and the focus or press inside it
        old->SetWindowRecursive(nullptr);
    }
    fToolbar = toolbar;
    if (toolbar) {
        toolbar->RemoveFromSuperview();
        toolbar->SetWindowRecursive(this);
    }
    const float after = toolbar && !toolbar->IsHidden() ? toolbar->Frame().size.height : 0;
    PlatformFRect frame = fFrame;
    frame.size.height += after - before;
    fToolbarHeight = after;
    SetFrame(frame);
    LayoutViews();
    if (fContent) fContent->SetNeedsDisplay();
}

void PlatformWindow::ToolbarDidChange() {
    const float after = fToolbar && !fToolbar->IsHidden() ? fToolbar->Frame().size.height : 0;
    if (after != fToolbarHeight) {
        PlatformFRect frame = fFrame;
        frame.size.height += after - fToolbarHeight;
        fToolbarHeight = after;
        SetFrame(frame);
    }
    LayoutViews();
    if (fContent) fContent->SetNeedsDisplay();
}

void PlatformWindow::LayoutIfNeeded() const {
    if (fToolbar) fToolbar->LayoutIfNeeded();
    if (fInitialKeyViewPending) {
        fInitialKeyViewPending = false;
        const_cast<PlatformWindow*>(this)->SelectInitialKeyView();
    }
}

PlatformView* PlatformWindow::FirstResponder() const {
    if (fInitialKeyViewPending) LayoutIfNeeded();
    return fFirstResponder;
}

PlatformView* PlatformWindow::HitTest(PlatformFPoint where) const {
    LayoutIfNeeded();
    if (fToolbar && !fToolbar->IsHidden())
        if (PlatformView* v = fToolbar->HitTest(where)) return v;
    return fContent ? fContent->HitTest(where) : nullptr;
}

namespace {

// Whether a view under root could be a window's first focus.
bool MayTakeFirstFocus(const PlatformView* root) {
    if (!root) return false;
    if (root->IsTextEntry() || root->IsDefaultControl()) return true;
    for (const PlatformView* sub : root->Subviews())
        if (MayTakeFirstFocus(sub)) return true;
    return false;
}

}  // namespace

void PlatformWindow::OrderFront() {
    if (fClosed) return;
    PlatformWindowServer& server = PlatformWindowServer::Shared();
    PlatformWindow* oldKey = server.KeyWindow();
    const bool opening = !fVisible;
    fVisible = true;
    server.BringToFront(this, oldKey);
    Tell(*this, PlatformWindowChange::Shown);
    // A window opens ready for typing: in its first text entry, else on its default
    // control. Where the toolbar holds such a control, which one it is depends on where
    // the strip places its controls (from measured labels): it is chosen when the focus
    // is first asked for, drawn or used, unless a view is given it before.
    if (opening && !fFirstResponder) {
        if (MayTakeFirstFocus(fToolbar))
            fInitialKeyViewPending = true;
        else
            SelectInitialKeyView();
    }
}

void PlatformWindow::Zoom() {
    if (fZoomed) {
        SetFrame(fUserFrame);
        return;
    }
    const PlatformFRect user = fFrame;
    SetFrame(PlatformWindowServer::Shared().VisibleScreenFrame());
    fUserFrame = user;
    fZoomed = true;
}

bool PlatformWindow::Miniaturize() {
    if (!fMiniaturizable || fClosed || !fVisible || fSheetParent) return false;
    fMiniaturized = true;
    OrderOut();
    return true;
}

void PlatformWindow::Deminiaturize() {
    if (!fMiniaturized) return;
    fMiniaturized = false;
    OrderFront();
}

bool PlatformWindow::BeginSheet(PlatformWindow* sheet) {
    if (!sheet || sheet == this || fSheet || sheet->fSheetParent || sheet->fSheet || fClosed) return false;
    fSheet = sheet;
    sheet->fSheetParent = this;
    const PlatformFSize size = sheet->fFrame.size;
    sheet->SetFrame(PlatformMakeRect(std::floor(fFrame.origin.x + (fFrame.size.width - size.width) / 2),
                                     fFrame.origin.y, size.width, size.height));
    if (fMiniaturized) Deminiaturize();
    sheet->OrderFront();
    return true;
}

void PlatformWindow::EndSheet(PlatformWindow* sheet) {
    if (!sheet || sheet != fSheet) return;
    fSheet = nullptr;
    sheet->OrderOut();
    sheet->fSheetParent = nullptr;
    if (fVisible) OrderFront();
}

void PlatformWindow::OrderOut() {
    // The main window going off screen resigns: taken before it stops counting.
    PlatformWindowServer& server = PlatformWindowServer::Shared();
    PlatformWindow* oldMain = server.MainWindow();
    fVisible = false;
    server.SendBack(this, oldMain);
    Tell(*this, PlatformWindowChange::Hidden);
}

bool PlatformWindow::PerformClose() {
    // The delegate may delete the window while it answers.
    const std::shared_ptr<bool> alive = fAlive;
    if (fDelegate && !fDelegate->ShouldClose(*this)) return false;
    if (*alive) Close();  // nothing of the window is touched after
    return true;
}

void PlatformWindow::Close() {
    if (fClosed) return;
    if (fSheetParent) fSheetParent->EndSheet(this);
    // Taken while the window still counts: the main window closing hands the front to
    // the window behind, which is told; the closing window hears WillClose only.
    PlatformWindowServer& server = PlatformWindowServer::Shared();
    PlatformWindow* const oldMain = server.MainWindow();
    fVisible = false;
    fClosed = true;
    server.SendBack(this, oldMain);
    Tell(*this, PlatformWindowChange::Closed);
    // Told last: whoever owns the window may delete it from here.
    if (PlatformWindowDelegate* delegate = fDelegate) delegate->WillClose(*this);
}

void PlatformWindow::SetContentView(PlatformView* view) {
    if (fContent) {
        if (PlatformBackend* b = PlatformGetBackend()) b->ViewWillGo(*fContent);
        fContent->SetWindowRecursive(nullptr);
    }
    fContent = view;
    fFirstResponder = nullptr;
    fInitialKeyViewPending = false;
    fMouseView = nullptr;
    if (view) {
        view->RemoveFromSuperview();
        view->SetWindowRecursive(this);
        LayoutViews();
        view->SetNeedsDisplay();
    }
}

bool PlatformWindow::MakeFirstResponder(PlatformView* view) {
    fInitialKeyViewPending = false;
    if (view == fFirstResponder) return true;
    if (view && (view->Window() != this || !view->AcceptsFirstResponder())) return false;
    // The views losing and taking the focus change their look (rings, selections).
    if (fFirstResponder && fFirstResponder->Window() == this) fFirstResponder->SetNeedsDisplay();
    if (view && view->Window() == this) view->SetNeedsDisplay();
    if (PlatformView* old = fFirstResponder) {
        bool resigns = false;
        PlatformGuardCallback("ResignFirstResponder", [&] { resigns = old->ResignFirstResponder(); });
        if (!resigns) return false;
        // The old responder may have left the tree, or moved the focus, while it resigned.
        if (fFirstResponder == old) fFirstResponder = nullptr;
    }
    if (!view) return true;
    // It may have left the window while the old one resigned.
    if (view->Window() != this) return false;
    bool becomes = false;
    PlatformGuardCallback("BecomeFirstResponder", [&] { becomes = view->BecomeFirstResponder(); });
    if (!becomes || view->Window() != this) return false;
    fFirstResponder = view;
    return true;
}

namespace {

struct KeyViewEntry {
    PlatformView* view;
    PlatformFRect frame;
    bool region; // its panes are read one after the other, each whole
};

// Rows: a view whose top lies above the middle of the row's first view shares its row,
// unless it lies inside that view (the pages under a tab strip): those come after it,
// in rows of their own. Within a row, left to right.
void SortByRows(std::vector<KeyViewEntry>& found) {
    std::stable_sort(found.begin(), found.end(),
                     [](const KeyViewEntry& a, const KeyViewEntry& b) { return a.frame.origin.y < b.frame.origin.y; });
    const auto inside = [](const PlatformFRect& outer, const PlatformFRect& r) {
        return r.MinX() >= outer.MinX() && r.MaxX() <= outer.MaxX() && r.MinY() >= outer.MinY() &&
               r.MaxY() <= outer.MaxY();
    };
    for (size_t row = 0; row < found.size();) {
        const PlatformFRect& first = found[row].frame;
        const float middle = first.origin.y + std::max(first.size.height, 1.0f) / 2;
        size_t end = row + 1;
        while (end < found.size() && found[end].frame.origin.y < middle && !inside(first, found[end].frame)) ++end;
        std::stable_sort(found.begin() + long(row), found.begin() + long(end),
                         [](const KeyViewEntry& a, const KeyViewEntry& b) { return a.frame.origin.x < b.frame.origin.x; });
        row = end;
    }
}

// The views from roots down that take the focus, in reading order, each region (a split's
// pane) read whole in its turn.
void AppendReadingOrder(const std::vector<PlatformView*>& roots, std::vector<PlatformView*>& order) {
    std::vector<KeyViewEntry> found;
    std::vector<PlatformView*> stack(roots.rbegin(), roots.rend());
    while (!stack.empty()) {
        PlatformView* v = stack.back();
        stack.pop_back();
        if (v->KeepsKeyViewsByRegion()) {
            found.push_back({v, v->FrameInWindow(), true});
            continue;
        }
        if (v->AcceptsFirstResponder()) found.push_back({v, v->FrameInWindow(), false});
        const auto& subs = v->Subviews();
        for (auto it = subs.rbegin(); it != subs.rend(); ++it)
            if (!(*it)->IsHidden()) stack.push_back(*it);
    }
    SortByRows(found);
    for (const KeyViewEntry& entry : found) {
        if (!entry.region) {
            order.push_back(entry.view);
            continue;
        }
        if (entry.view->AcceptsFirstResponder()) order.push_back(entry.view);
        for (PlatformView* pane : entry.view->Subviews())
            if (!pane->IsHidden()) AppendReadingOrder({pane}, order);
    }
}

// The views under the toolbar and the content that take the focus, in reading order; the
// toolbar's controls come first, being at the top.
std::vector<PlatformView*> ReadingOrder(PlatformView* toolbar, PlatformView* content) {
    std::vector<PlatformView*> roots;
    if (toolbar && !toolbar->IsHidden()) roots.push_back(toolbar);
    if (content && !content->IsHidden()) roots.push_back(content);
    std::vector<PlatformView*> read;
    AppendReadingOrder(roots, read);
    // A view another names as its next comes right after it: a pane that names its views
    // against the places they stand in is read along its names, and the reading order
    // goes on from the end of them (never back into them, which would go round forever).
    std::unordered_set<PlatformView*> inOrder(read.begin(), read.end()), placed;
    std::vector<PlatformView*> order;
    order.reserve(read.size());
    for (PlatformView* v : read)
        for (PlatformView* w = v; w && inOrder.count(w) && placed.insert(w).second; w = w->NextKeyView())
            order.push_back(w);
    return order;
}

}  // namespace

std::vector<PlatformView*> PlatformWindow::KeyViewOrder() const {
    LayoutIfNeeded();
    return ReadingOrder(fToolbar, fContent);
}

bool PlatformWindow::SelectNextKeyView() { return SelectKeyView(true); }
bool PlatformWindow::SelectPreviousKeyView() { return SelectKeyView(false); }

bool PlatformWindow::SelectKeyView(bool forward) {
    const std::vector<PlatformView*> order = KeyViewOrder();
    if (order.empty()) return false;
    const auto inLoop = [&](PlatformView* v) { return std::find(order.begin(), order.end(), v) != order.end(); };
    PlatformView* current = fFirstResponder;
    // A view named by the pane comes first; one that cannot take the focus now passes
    // the turn on along the names.
    PlatformView* named = nullptr;
    if (current && forward) {
        std::vector<PlatformView*> seen{current};
        for (PlatformView* v = current->NextKeyView(); v; v = v->NextKeyView()) {
            if (inLoop(v)) {
                named = v;
                break;
            }
            if (std::find(seen.begin(), seen.end(), v) != seen.end()) break;
            seen.push_back(v);
        }
    } else if (current) {
        // Backwards along the same names: a view that cannot take the focus now passes
        // the turn back to the one that names it.
        std::vector<PlatformView*> seen{current};
        for (PlatformView* v = current; v && !named;) {
            PlatformView* back = nullptr;
            for (PlatformView* p : v->PreviousKeyViews()) {
                if (inLoop(p)) {
                    named = p;
                    break;
                }
                if (!back && std::find(seen.begin(), seen.end(), p) == seen.end()) back = p;
            }
            if (back) seen.push_back(back);
            v = back;
        }
    }
    if (named && named != current && MakeFirstResponder(named)) return true;
    const auto at = std::find(order.begin(), order.end(), current);
    const long n = long(order.size());
    long index = at == order.end() ? (forward ? -1 : n) : long(at - order.begin());
    for (long step = 0; step < n; ++step) {
        index = ((forward ? index + 1 : index - 1) % n + n) % n;
        if (order[size_t(index)] == current) return false;
        if (MakeFirstResponder(order[size_t(index)])) return true;
    }
    return false;
}

bool PlatformWindow::SelectInitialKeyView() {
    // A toolbar holding no text entry nor default control is left as it is placed.
    const bool toolbar = MayTakeFirstFocus(fToolbar);
    if (toolbar) LayoutIfNeeded();
    const std::vector<PlatformView*> order = ReadingOrder(toolbar ? fToolbar : nullptr, fContent);
    for (PlatformView* v : order)
        if (v->IsTextEntry()) return MakeFirstResponder(v);
    for (PlatformView* v : order)
        if (v->IsDefaultControl()) return MakeFirstResponder(v);
    return false;
}

PlatformResponder* PlatformWindow::NextResponder() const {
    return PlatformWindowServer::Shared().ApplicationResponder();
}

bool PlatformWindow::KeyDown(const PlatformEvent& e) {
    // Keys no view took: Tab moves around the key-view loop (with Control or the
    // command key too, which text views leave to the window), then Return and Escape
    // find the default and cancel buttons, then the delegate hears of the key.
    if (e.ch == U'\t' || e.ch == 0x19) {
        // Control-Tab (the command key on the desktop, where it is Ctrl) turns the pages
        // of a tab view first, where the window shows one.
        if ((e.modifiers & (kPlatformControlKey | kPlatformCmdKey)) && PlatformPerformKeyEquivalent(fContent, e))
            return true;
        const bool backward = e.ch == 0x19 || (e.modifiers & kPlatformShiftKey);
        if (backward ? SelectPreviousKeyView() : SelectNextKeyView()) return true;
    }
    if (PlatformPerformKeyEquivalent(fContent, e)) return true;
    return fDelegate && fDelegate->KeyDown(*this, e);
}

bool PlatformPerformKeyEquivalent(PlatformView* root, const PlatformEvent& e) {
    if (!root || root->IsHidden()) return false;
    if (root->PerformKeyEquivalent(e)) return true;
    for (PlatformView* sub : root->Subviews())
        if (PlatformPerformKeyEquivalent(sub, e)) return true;
    return false;
}

bool PlatformWindow::MenuAction(PlatformMenuItem& item) { return fDelegate && fDelegate->MenuAction(*this, item); }

std::optional<bool> PlatformWindow::Validate(PlatformMenuItem& item) {
    return fDelegate ? fDelegate->Validate(*this, item) : std::nullopt;
}

void PlatformWindow::ViewWillGo(PlatformView* view) {
    if (PlatformBackend* b = PlatformGetBackend()) b->ViewWillGo(*view);
    // A view leaving the tree takes its descendants with it.
    for (PlatformView* v = fFirstResponder; v; v = v->Superview())
        if (v == view) {
            fFirstResponder = nullptr;
            break;
        }
    for (PlatformView* v = fMouseView; v; v = v->Superview())
        if (v == view) {
            fMouseView = nullptr;
            break;
        }
    if (view == fContent) fContent = nullptr;
    if (view == fToolbar) {
        fToolbar = nullptr;
        // The strip no longer takes room: the window keeps its height, the content grows.
        fToolbarHeight = 0;
        if (fContent) fContent->SetFrame(PlatformMakeRect(0, 0, fFrame.size.width, fFrame.size.height));
    }
}

int PlatformWindow::RunModal() {
    PlatformWindowServer& server = PlatformWindowServer::Shared();
    server.PushModal(this);
    fModalLevel = PlatformEventPump::Shared().ModalDepth() + 1;
    OrderFront();
    // The window may be deleted while its loop runs (its owner closes it from a command
    // inside): the server took it off the modal stack then, and nothing of it is touched.
    const std::shared_ptr<bool> alive = fAlive;
    const std::string title = fTitle; // the loop names itself by it, the window gone or not
    auto end = [&] {
        if (!*alive) return;
        server.PopModal();
        fModalLevel = 0;
    };
    int code = 0;
    try {
        code = PlatformEventPump::Shared().RunModal(title);
    } catch (...) {
        // Any failure: what was begun is undone, then the failure goes on.
        end();
        throw;
    }
    end();
    return code;
}

int PlatformWindow::RunModalOnce(std::unique_ptr<PlatformWindow>& window) {
    struct Closer {
        std::unique_ptr<PlatformWindow>& window;
        ~Closer() {
            if (window) window->Close();
            window.reset();
        }
    } closer{window};
    return window->RunModal();
}

void PlatformWindow::DrawTree(PlatformView* view, const PlatformFRect& clip) {
    if (view->IsHidden()) return;
    const PlatformFRect r = view->FrameInWindow();
    const PlatformFRect visible = Intersect(clip, r);
    view->SetNeedsDisplay(false);
    if (visible.IsEmpty() || view->AlphaValue() <= 0) return;
    // A translucent view: its subtree is drawn, then mixed with what was there before.
    PlatformImage under;
    if (view->AlphaValue() < 1) under = fBacking.Clone();
    if (auto context = PlatformCGContext::ForImageRect(fBacking, r, view->IsFlipped(), &visible)) {
        context->TranslateCTM(-view->Bounds().origin.x, -view->Bounds().origin.y);
        // The view is told which part of it is drawn (a list draws only the rows there).
        const PlatformFPoint a = view->ConvertFromWindow(visible.origin);
        const PlatformFPoint b = view->ConvertFromWindow({visible.MaxX(), visible.MaxY()});
        view->Draw(*context, PlatformMakeRect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)));
    }
    for (PlatformView* sub : view->Subviews()) DrawTree(sub, visible);
    if (under.IsNull()) return;
    const float a = view->AlphaValue();
    const int x0 = int(std::floor(visible.MinX() * fScale)), y0 = int(std::floor(visible.MinY() * fScale));
    const int x1 = int(std::ceil(visible.MaxX() * fScale)), y1 = int(std::ceil(visible.MaxY() * fScale));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const uint32_t o = under.Pixel(x, y), n = fBacking.Pixel(x, y);
            if (o == n) continue;
            uint32_t mixed = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                const float co = float((o >> shift) & 0xFF), cn = float((n >> shift) & 0xFF);
                mixed |= uint32_t(std::lround(co + (cn - co) * a)) << shift;
            }
            fBacking.SetPixel(x, y, mixed);
        }
}

void PlatformWindow::Display() {
    LayoutIfNeeded();
    // Only what the dirty views cover is drawn again: every view over that region draws
    // clipped to it, so a changed control costs its own rectangle, not the window's.
    // A dirty view counts only where its ancestors show it.
    const PlatformFRect whole = PlatformMakeRect(0, 0, fFrame.size.width, fFrame.size.height);
    PlatformFRect region;
    std::vector<std::pair<PlatformView*, PlatformFRect>> stack;
    if (fContent) stack.emplace_back(fContent, whole);
    if (fToolbar) stack.emplace_back(fToolbar, whole);
    while (!stack.empty()) {
        const auto [v, clip] = stack.back();
        stack.pop_back();
        if (v->IsHidden()) continue;  // showing it again marks it dirty
        const PlatformFRect shown = Intersect(clip, v->FrameInWindow());
        if (v->NeedsDisplay()) {
            // A view never drawn yet has no dirty part of its own: all of it is.
            const PlatformFRect d = v->DirtyRect().IsEmpty() ? v->Bounds() : v->DirtyRect();
            const PlatformFPoint a = v->ConvertToWindow(d.origin);
            const PlatformFPoint b = v->ConvertToWindow({d.MaxX(), d.MaxY()});
            region = Union(region, Intersect(shown, PlatformMakeRect(std::min(a.x, b.x), std::min(a.y, b.y),
                                                                      std::fabs(b.x - a.x), std::fabs(b.y - a.y))));
            v->SetNeedsDisplay(false);
        }
        for (PlatformView* sub : v->Subviews()) stack.emplace_back(sub, shown);
    }
    if (region.IsEmpty()) return;
    // Whole points outward, so no antialiased seam is left at the region's edges.
    const float x0 = std::floor(region.MinX()), y0 = std::floor(region.MinY());
    region = Intersect(whole, PlatformMakeRect(x0, y0, std::ceil(region.MaxX()) - x0, std::ceil(region.MaxY()) - y0));
    if (region.IsEmpty()) return;
    AddDamage(region);
    Backing();
    if (region == whole) {
        fBacking.Fill(kPlatformWindowBackground);
    } else if (auto context = PlatformCGContext::ForImageRect(fBacking, region, true)) {
        const auto channel = [](int shift) { return float((kPlatformWindowBackground >> shift) & 0xFF) / 255.f; };
        context->SetRGBFillColor({channel(16), channel(8), channel(0), 1});
        context->FillRect(PlatformMakeRect(0, 0, region.size.width, region.size.height));
    }
    if (fToolbar) DrawTree(fToolbar, region);
    if (fContent) DrawTree(fContent, region);
}

const PlatformImage& PlatformWindow::Backing() {
    if (fBacking.IsNull()) fBacking = PlatformImage(int(fFrame.size.width), int(fFrame.size.height), fScale);
    return fBacking;
}

void PlatformWindow::HandleEvent(const PlatformEvent& e) {
    LayoutIfNeeded();
    switch (e.kind) {
        case PlatformEventKind::MouseDown:
        case PlatformEventKind::RightMouseDown: {
            PlatformView* v = HitTest(e.where);
            fMouseView = v;
            if (!v) return;
            if (v->AcceptsFirstResponder()) MakeFirstResponder(v);
            if (e.kind == PlatformEventKind::MouseDown)
                v->MouseDown(e);
            else
                v->RightMouseDown(e);
            return;
        }
        case PlatformEventKind::MouseDragged:
            if (fMouseView) fMouseView->MouseDragged(e);
            return;
        case PlatformEventKind::MouseUp:
        case PlatformEventKind::RightMouseUp:
            if (fMouseView && e.kind == PlatformEventKind::MouseUp) fMouseView->MouseUp(e);
            fMouseView = nullptr;
            return;
        case PlatformEventKind::MouseMoved: {
            PlatformView* v = HitTest(e.where);
            PlatformWindowServer::Shared().ShowViewCursor(v ? v->CursorAt(v->ConvertFromWindow(e.where)) : int16_t(0));
            if (v) v->MouseMoved(e);
            return;
        }
        case PlatformEventKind::ScrollWheel:
            if (PlatformView* v = HitTest(e.where)) v->ScrollWheel(e);
            return;
        case PlatformEventKind::KeyDown:
        case PlatformEventKind::KeyUp: {
            // The chain may lose members while it answers (a view deleted by its own
            // key): the walk stops when the window goes, and starts from what is left.
            const std::shared_ptr<bool> alive = fAlive;
            PlatformResponder* r = fFirstResponder ? static_cast<PlatformResponder*>(fFirstResponder)
                                   : fContent      ? static_cast<PlatformResponder*>(fContent)
                                                   : this;
            const bool up = e.kind == PlatformEventKind::KeyUp;
            const bool equivalent = !up && (e.modifiers & kPlatformCmdKey);
            for (; r && *alive; r = r->NextResponder()) {
                bool handled = false;
                if (!PlatformGuardCallback(up ? "KeyUp" : "KeyDown", [&] {
                        if (up) {
                            handled = r->KeyUp(e);
                            return;
                        }
                        handled = equivalent && r->KeyEquivalent(e);
                        if (!handled) handled = r->KeyDown(e);
                    }))
                    return;
                if (handled) return;
            }
            return;
        }
        default:
            return;
    }
}

// The server

PlatformWindowServer::PlatformWindowServer() {
    PlatformEventPump::Shared().SetDispatcher([this](const PlatformEvent& e) { Route(e); });
}

PlatformWindowServer& PlatformWindowServer::Shared() {
    static PlatformWindowServer server;
    return server;
}

PlatformFRect PlatformWindowServer::VisibleScreenFrame() const {
    if (!fWorkArea.IsEmpty()) return fWorkArea;
    return PlatformMakeRect(fScreen.origin.x, fScreen.origin.y + kPlatformMenuStripHeight, fScreen.size.width,
                            fScreen.size.height - kPlatformMenuStripHeight);
}

void PlatformWindowServer::SetWorkArea(PlatformFRect area) {
    if (area == fWorkArea) return;
    fWorkArea = area;
    if (area.IsEmpty()) return;
    // Windows reaching out of the new work area are brought into it, smaller if need be.
    for (PlatformWindow* w : std::vector<PlatformWindow*>(fWindows)) {
        if (w->Kind() == PlatformWindowKind::Popup || w->Kind() == PlatformWindowKind::Sheet) continue;
        const PlatformFSize most = w->MaxSize();
        PlatformFRect f = w->Frame();
        f.size = {std::min(f.size.width, most.width), std::min(f.size.height, most.height)};
        f.origin.x = std::clamp(f.origin.x, area.MinX(), area.MaxX() - f.size.width);
        f.origin.y = std::clamp(f.origin.y, area.MinY(), area.MaxY() - f.size.height);
        if (f != w->Frame()) w->SetFrame(f);
    }
}

void PlatformWindowServer::Add(PlatformWindow* w) { fWindows.push_back(w); }

void PlatformWindowServer::Remove(PlatformWindow* w) {
    std::erase(fWindows, w);
    std::erase(fModal, w);
}

void PlatformWindowServer::BringToFront(PlatformWindow* w) { BringToFront(w, MainWindow()); }

void PlatformWindowServer::BringToFront(PlatformWindow* w, PlatformWindow* oldKey) {
    if (oldKey && oldKey->SheetParent()) oldKey = oldKey->SheetParent();
    std::erase(fWindows, w);
    fWindows.insert(fWindows.begin(), w);
    // A window with a sheet keeps its sheet in front of it.
    if (PlatformWindow* sheet = w->AttachedSheet(); sheet && sheet->IsVisible()) {
        std::erase(fWindows, sheet);
        fWindows.insert(fWindows.begin(), sheet);
    }
    PlatformWindow* newKey = MainWindow();
    if (oldKey != newKey) {
        RedrawForKeyChange(oldKey, newKey);
        if (oldKey && oldKey->Delegate()) oldKey->Delegate()->ResignedKey(*oldKey);
        if (newKey && newKey->Delegate()) newKey->Delegate()->BecameKey(*newKey);
    }
}

void PlatformWindowServer::RedrawForKeyChange(PlatformWindow* oldKey, PlatformWindow* newKey) {
    // Selections and focus rings look otherwise in the key window: both are drawn again.
    for (PlatformWindow* w : {oldKey, newKey}) {
        if (!w || w->IsClosed()) continue;
        if (PlatformView* v = w->ContentView()) v->SetNeedsDisplay();
        if (PlatformView* v = w->ToolbarView()) v->SetNeedsDisplay();
    }
}

void PlatformWindowServer::SendBack(PlatformWindow* w) { SendBack(w, MainWindow()); }

void PlatformWindowServer::SendBack(PlatformWindow* w, PlatformWindow* oldKey) {
    std::erase(fWindows, w);
    fWindows.push_back(w);
    PlatformWindow* newKey = MainWindow();
    if (oldKey != newKey) {
        RedrawForKeyChange(oldKey, newKey);
        if (oldKey && oldKey->Delegate() && !oldKey->IsClosed()) oldKey->Delegate()->ResignedKey(*oldKey);
        if (newKey && newKey->Delegate()) newKey->Delegate()->BecameKey(*newKey);
    }
}

PlatformWindow* PlatformWindowServer::KeyWindow() const {
    for (PlatformWindow* w : fWindows)
        if (w->IsVisible() && w->Kind() != PlatformWindowKind::Popup) return w;
    return nullptr;
}

PlatformWindow* PlatformWindowServer::MainWindow() const {
    PlatformWindow* key = KeyWindow();
    return key && key->SheetParent() ? key->SheetParent() : key;
}

PlatformWindow* PlatformWindowServer::FindById(uint32_t id) const {
    for (PlatformWindow* w : fWindows)
        if (w->Id() == id) return w;
    return nullptr;
}

PlatformWindow* PlatformWindowServer::FindByTitle(const std::string& title) const {
    for (PlatformWindow* w : fWindows)
        if (w->IsVisible() && w->Title() == title) return w;
    return nullptr;
}

PlatformWindow* PlatformWindowServer::WindowAt(PlatformFPoint global) const {
    for (PlatformWindow* w : fWindows)
        if (w->IsVisible() && w->Frame().Contains(global)) return w;
    return nullptr;
}

PlatformWindow* PlatformWindowServer::ModalWindow() const { return fModal.empty() ? nullptr : fModal.back(); }

void PlatformWindowServer::SetCursor(int16_t cursorId) {
    fCursor = cursorId;
    if (PlatformBackend* b = PlatformGetBackend()) b->SetCursor(cursorId);
}

void PlatformWindowServer::ShowViewCursor(int16_t cursorId) {
    if (cursorId != 0) {
        fViewCursor = true;
        if (cursorId != fCursor) SetCursor(cursorId);
    } else if (fViewCursor) {
        fViewCursor = false;
        SetCursor(0);
    }
}

void PlatformWindowServer::Hover(PlatformWindow* w, PlatformFPoint where) {
    fToolTip.clear();
    if (fToolTipTimer) fToolTipTimer->Invalidate();
    fToolTipTimer = nullptr;
    if (!w) return;
    const uint32_t id = w->Id();
    fToolTipTimer = PlatformTimer::Schedule(1.0, false, {PlatformRunLoopMode::Default, PlatformRunLoopMode::ModalPanel},
                                            [this, id, where] {
                                                fToolTipTimer = nullptr;
                                                PlatformWindow* win = FindById(id);
                                                if (!win || !win->ContentView()) return;
                                                if (PlatformView* v = win->ContentView()->HitTest(where))
                                                    fToolTip = v->ToolTipAt(v->ConvertFromWindow(where));
                                            });
}

void PlatformWindowServer::Route(const PlatformEvent& e) {
    PlatformWindow* w = e.window ? FindById(e.window) : KeyWindow();
    if (!w || !w->IsVisible()) return;
    PlatformWindow* modal = ModalWindow();
    // While a modal window runs, windows behind it take no presses and no keys.
    if (modal && w != modal && (IsPress(e.kind) || e.kind == PlatformEventKind::KeyDown)) {
        const auto wi = std::find(fWindows.begin(), fWindows.end(), w);
        const auto mi = std::find(fWindows.begin(), fWindows.end(), modal);
        if (wi > mi) {
            PlatformBeep();
            if (PlatformBackend* b = PlatformGetBackend()) b->Beep();
            return;
        }
    }
    // A window under a sheet takes no presses or keys: the sheet answers first.
    if (w->AttachedSheet() && (IsPress(e.kind) || e.kind == PlatformEventKind::KeyDown)) {
        PlatformBeep();
        if (PlatformBackend* b = PlatformGetBackend()) b->Beep();
        return;
    }
    if (IsPress(e.kind) && fWindows.front() != w) BringToFront(w);
    if (e.kind == PlatformEventKind::MouseMoved) Hover(w, e.where);
    if (IsPress(e.kind)) Hover(nullptr, {});
    // Key equivalents reach the menu bar before any view.
    if (e.kind == PlatformEventKind::KeyDown && (e.modifiers & kPlatformCmdKey) && fKeyEquivalents) {
        bool taken = false;
        // Copied: the handler may replace itself while it runs.
        const auto handler = fKeyEquivalents;
        if (!PlatformGuardCallback("key equivalent", [&] { taken = handler(e); }) || taken) return;
    }
    w->HandleEvent(e);
}

PlatformResponder* PlatformWindowServer::ChainStart() const {
    PlatformWindow* key = KeyWindow();
    if (!key) return fApplication;
    if (key->FirstResponder()) return key->FirstResponder();
    if (key->ContentView()) return key->ContentView();
    return key;
}

bool PlatformWindowServer::SendMenuAction(PlatformMenuItem& item, PlatformResponder* start) {
    for (PlatformResponder* r = start ? start : ChainStart(); r; r = r->NextResponder()) {
        bool taken = false;
        if (!PlatformGuardCallback("menu action", [&] { taken = r->MenuAction(item); })) return true;
        if (taken) return true;
    }
    return false;
}

bool PlatformWindowServer::ValidateMenuItem(PlatformMenuItem& item, PlatformResponder* start) {
    for (PlatformResponder* r = start ? start : ChainStart(); r; r = r->NextResponder()) {
        std::optional<bool> answer;
        // A validation that fails leaves the item disabled rather than the menu broken.
        if (!PlatformGuardCallback("menu validation", [&] { answer = r->Validate(item); })) return false;
        if (answer) return *answer;
    }
    return false;
}

void PlatformWindowServer::PresentWindows() {
    PlatformBackend* backend = PlatformGetBackend();
    // Copied: a view drawing may open or close windows.
    for (PlatformWindow* w : std::vector<PlatformWindow*>(fWindows)) {
        if (std::find(fWindows.begin(), fWindows.end(), w) == fWindows.end() || !w->IsVisible()) continue;
        w->Display();
        const PlatformLongRect damage = w->TakeDamage();
        if (backend && damage.right > damage.left && damage.bottom > damage.top) backend->Present(*w, damage);
    }
}

void PlatformWindowServer::Reset() {
    // Windows left over are closed without telling their delegates, which may be gone:
    // every delegate is let go before any window closes, as each closing hands the
    // front to the next window.
    const std::vector<PlatformWindow*> windows(fWindows);
    for (PlatformWindow* w : windows) w->SetDelegate(nullptr);
    for (PlatformWindow* w : windows) w->Close();
    fModal.clear();
    fWorkArea = {};
    fCursor = 0;
    fViewCursor = false;
    fToolTip.clear();
    fToolTipTimer = nullptr;
    fApplication = nullptr;
    fKeyEquivalents = nullptr;
}
