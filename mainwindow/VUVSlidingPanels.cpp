#include "mainwindow/VUVSlidingPanels.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr short kCellSpacing = 10;
constexpr short kPieceBorder = 5;
constexpr unsigned short kMinSpeed = 10, kMaxSpeed = 50;

unsigned char kBackPicture[] = "\x15slidingPanel_back.png";
unsigned char kCellPicture[] = "\x10slidingPanel.png";
static_assert(sizeof kBackPicture == 0x15 + 2 && sizeof kCellPicture == 0x10 + 2, "length bytes");

// The step that stops exactly in the distance left: v (v + 1) / 2 <= rest.
long StoppingStep(long rest) { return long(std::floor(std::sqrt(2.0 * double(rest) + 0.25) - 1.0)); }

} // namespace

VUVSlidingPanels::VUVSlidingPanels(CPWindow* window, CPPane* parent, uint32_t id, long left, long top, long width,
                                   long height, long resizing)
    : CPScrollingView(window, parent, id, left, top, width, height, resizing) {}

short VUVSlidingPanels::GetViewWidth() {
    Rect frame;
    GetFrame(&frame);
    return short(frame.right - frame.left);
}

short VUVSlidingPanels::GetPanelStep() { return short(std::max(1, GetViewWidth() - mGap)); }

Rect VUVSlidingPanels::GetInsetFrame() {
    Rect frame;
    GetFrame(&frame);
    frame.left = short(frame.left + mHorizontalInset);
    frame.right = short(frame.right - mHorizontalInset);
    frame.top = short(frame.top + mVerticalInset);
    frame.bottom = short(frame.bottom - mVerticalInset);
    return frame;
}

bool VUVSlidingPanels::InGap(long h) {
    const long step = GetPanelStep();
    long at = h % step;
    if (at < 0) at += step;
    return at < mGap;
}

void VUVSlidingPanels::AdjustPanel() {
    SetScrollUnits(1, 1);
    Rect frame;
    GetFrame(&frame);
    const long step = GetPanelStep();
    ResizeImageTo(step * GetNbOfPanels() + mGap, frame.bottom - frame.top, false);
    ScrollTo(step * (std::max<short>(GetCurrentPanel(), 1) - 1), 0, true);
}

void VUVSlidingPanels::SizeChanged(short width, short height) {
    CPScrollingView::SizeChanged(width, height);
    AdjustPanel();
}

void VUVSlidingPanels::GoToPanel(short panel, unsigned short speed) {
    const long target = long(GetPanelStep()) * (panel - 1);
    const long top = std::clamp<unsigned short>(speed, kMinSpeed, kMaxSpeed);
    const long slowing = top * (top + 1) / 2; // the distance needed to stop from the top speed
    const long start = top / 3;
    long x0 = 0;
    GetScrollPosition(&x0, nullptr);
    SetFastDrawing(true);
    long x = x0, v = 0;
    while (x != target) {
        const bool right = x < target;
        const long rest = right ? target - x : x - target;
        const long travelled = right ? x - x0 : x0 - x;
        if (rest <= slowing) {
            if (v == 0) v = StoppingStep(rest);
            else if (v <= 1) v = 1;
            else --v;
        } else if (rest <= 2 * slowing) {
            v = StoppingStep(rest);
        } else if (travelled <= slowing) {
            v = v == 0 ? start : v + 1;
        } else {
            v = top;
        }
        const long by = std::min(std::max(v, 1L), rest); // never past the target
        ScrollBy(right ? by : -by, 0, true);
        long now = x;
        GetScrollPosition(&now, nullptr);
        if (now == x) break; // the view cannot scroll further
        x = now;
    }
    SetFastDrawing(false);
}

void VUVSlidingPanels::DrawContents(CPGraphicEnv* env, Rect frame, Rect update) {
    if (!env) return;
    if (IsPrinting()) {
        // Only the current panel, on a placard, whatever the scroll.
        env->Draw3DPlacardBackground(frame, true, true, true);
        env->SetForeColor(kCPDarkGrayColor);
        env->FrameRect(frame);
        env->SetForeColor(kCPBlackColor);
        Rect inside{short(frame.top + mVerticalInset + 1), short(frame.left + mVerticalInset),
                    short(frame.bottom - mVerticalInset + 1), short(frame.right - mVerticalInset)};
        DrawPanel(env, std::max<short>(GetCurrentPanel(), 1), inside);
        return;
    }
    env->DrawPicture(kBackPicture, frame);
    const short width = GetViewWidth();
    Rect panel{short(frame.top + mVerticalInset), short(frame.left + mHorizontalInset),
               short(frame.bottom - mVerticalInset), short(frame.left + width - mHorizontalInset)};
    const short advance = short(width - mHorizontalInset);
    for (short k = 1, count = GetNbOfPanels(); k <= count; ++k) {
        // Panels wholly outside what is redrawn are skipped.
        if (panel.right >= update.left && panel.left <= update.right) {
            Rect drawn = panel;
            DrawPanel(env, k, drawn);
        }
        panel.left = short(panel.left + advance);
        panel.right = short(panel.right + advance);
    }
}

void VUVSlidingPanels::GetNthRect(const Rect& rect, short k, short n, Rect* cell) {
    if (!cell || n < 1) return;
    const short width = short((rect.right + kCellSpacing - rect.left - kCellSpacing * n) / n);
    *cell = rect;
    cell->left = short(rect.left + (width + kCellSpacing) * (k - 1));
    cell->right = short(cell->left + width);
}

void VUVSlidingPanels::DrawTotalRectangle(CPGraphicEnv* env, Rect rect, short k, short n) {
    if (!env) return;
    Rect cell;
    GetNthRect(rect, k, n, &cell);
    env->ClearDrawingMode();
    if (IsPrinting()) env->Draw3DSubPlacardBackground(cell, true);
    else CPDrawPictureWithBorders(env, kCellPicture, cell, kPieceBorder, kPieceBorder);
}

bool VUVSlidingPanels::ClickInside(CPGraphicEnv*, Point where, short s1, short s2, short s3) {
    const short count = GetNbOfPanels();
    const short current = std::max<short>(GetCurrentPanel(), 1);
    if (count < 1) return false;
    if (InGap(where.h)) {
        // The strip follows the mouse while the button is held, then settles on a panel.
        SetFastDrawing(true);
        long before = 0;
        GetScrollPosition(&before, nullptr);
        Point last = where;
        while (CPButtonStillDown()) {
            Point mouse;
            GetMousePos(&mouse);
            if (mouse.h != last.h) {
                ScrollBy(last.h - mouse.h, 0, true);
                last = mouse;
            }
        }
        SetFastDrawing(false);
        long after = 0;
        GetScrollPosition(&after, nullptr);
        const long moved = after - before;
        if (moved > 2 * mGap && current < count) SetCurrentPanel(short(current % count + 1));
        else if (moved < -2 * mGap && current > 1) SetCurrentPanel(short((current - 2 + count) % count + 1));
        else SetCurrentPanel(current);
        return true;
    }
    Rect frame = GetInsetFrame();
    Point click = where;
    Point inPanel = where;
    inPanel.h = short(inPanel.h - GetPanelStep() * (current - 1));
    ClickInPanel(click, current, frame, inPanel, s1, s2, s3);
    return true;
}

void VUVSlidingPanels::MouseWheel(CPGraphicEnv*, Point, bool, long delta, short) {
    const short count = GetNbOfPanels();
    if (count < 1) return;
    const long wanted = long(GetCurrentPanel()) - delta;
    SetCurrentPanel(short(std::clamp<long>(wanted, 1, count)));
}

bool VUVSlidingPanels::UpdateCursor(Point where, Rect* valid) {
    if (InGap(where.h)) {
        CPSetCursor(kVUVSlidingGapCursor);
        return true;
    }
    Rect frame = GetInsetFrame();
    Point inPanel{short(where.v - mVerticalInset), short(where.h - mHorizontalInset)};
    UpdatePanelCursor(std::max<short>(GetCurrentPanel(), 1), frame, inPanel, valid);
    return true;
}

bool VUVSlidingPanels::GetHelp(Point where, unsigned char* text, Rect* r) {
    const short current = std::max<short>(GetCurrentPanel(), 1);
    Rect frame = GetInsetFrame();
    Point point = where;
    Point inPanel{short(where.v - mVerticalInset),
                  short(where.h - (mHorizontalInset + GetPanelStep() * (current - 1)))};
    return GetPanelHelp(point, current, frame, inPanel, text, r);
}

void VUVSlidingPanels::FillDragData(CPDragRef drag, short item) {
    const unsigned char* text = mDragText;
    if (text && text[0] > 0) AddDragData(drag, item, CPFourCC("TEXT"), text[0], text + 1, false);
}

void VUVSlidingPanels::DrawDragItem(CPDragRef, Rect rect, short, CPDragRegion& region, CPGraphicEnv* env) {
    region.push_back(rect);
    if (env) env->FrameRect(rect);
}
