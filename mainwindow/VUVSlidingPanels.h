// A horizontal strip of panels of which one shows at a time (the totals and balances
// strips of the register and of the detail windows): moved by the wheel, by dragging
// the thin gap strip at the left of the visible panel, or by a panel asking for
// another, with an accelerating and slowing scroll. The subclass says how many panels
// there are and which is current, draws them and handles clicks, cursors and help; a
// panel it drags out of the view carries the drag text as plain text.
#pragma once

#include "core/CPString.h"
#include "graphics/CPGraphicEnv.h"
#include "ui/CPScrollerView.h"

enum : short { kVUVSlidingGapCursor = 993 };

// Declares, inside a strip, the panels' own handling (the count stays the strip's own).
#define VUV_SLIDING_PANELS_OVERRIDES                                                                         \
    short GetCurrentPanel() override;                                                                        \
    void SetCurrentPanel(short panel) override;                                                              \
    void DrawPanel(CPGraphicEnv* env, short panel, Rect& frame) override;                                    \
    void UpdatePanelCursor(short panel, Rect& frame, Point& where, Rect* area) override;                     \
    void ClickInPanel(Point& click, short panel, Rect& frame, Point where, short button, short clicks,       \
                      short modifiers) override;                                                             \
    bool GetPanelHelp(Point& point, short panel, Rect& frame, Point& where, unsigned char* text, Rect* area) \
        override

class VUVSlidingPanels : public CPScrollingView {
public:
    VUVSlidingPanels(CPWindow* window, CPPane* parent, uint32_t id, long left, long top, long width, long height,
                     long resizing);

    virtual short GetNbOfPanels() = 0;
    virtual short GetCurrentPanel() = 0; // from 1
    // The subclass records the panel and moves there.
    virtual void SetCurrentPanel(short panel) = 0;
    // The image as wide as all panels and the current one in view, without animation.
    virtual void AdjustPanel();
    // An animated move; the speed is the largest step, kept within 10 to 50 pixels.
    virtual void GoToPanel(short panel, unsigned short speed);
    virtual void DrawPanel(CPGraphicEnv* env, short panel, Rect& frame) = 0;
    virtual void UpdatePanelCursor(short panel, Rect& frame, Point& where, Rect* area) = 0;
    // The three shorts are those ClickInside received.
    virtual void ClickInPanel(Point& click, short panel, Rect& frame, Point where, short s1, short s2,
                              short s3) = 0;
    virtual bool GetPanelHelp(Point& point, short panel, Rect& frame, Point& where, unsigned char* text,
                              Rect* area) = 0;

    void Activated() override { Refresh(); }
    void Deactivated() override { Refresh(); }
    void SizeChanged(short width, short height) override;
    bool UpdateCursor(Point where, Rect* valid) override;
    bool ClickInside(CPGraphicEnv* env, Point where, short s1, short s2, short s3) override;
    void MouseWheel(CPGraphicEnv* env, Point where, bool vertical, long delta, short modifiers) override;
    bool GetHelp(Point where, unsigned char* text, Rect* r) override;
    void DrawContents(CPGraphicEnv* env, Rect frame, Rect update) override;
    // The drag text, when there is one, as a 'TEXT' flavour of the dragged item.
    using CPDraggable::FillDragData;
    void FillDragData(CPDragRef drag, short item) override;
    // The dragged rectangle's frame.
    void DrawDragItem(CPDragRef drag, Rect rect, short item, CPDragRegion& region, CPGraphicEnv* env) override;

    // Cell k of n of a panel's rectangle, cells 10 pixels apart over its full height.
    static void GetNthRect(const Rect& rect, short k, short n, Rect* cell);
    // The background of that cell: nine pieces on screen, a sub-placard when printed.
    void DrawTotalRectangle(CPGraphicEnv* env, Rect rect, short k, short n);

    short GetVerticalInset() const { return mVerticalInset; }
    short GetHorizontalInset() const { return mHorizontalInset; }
    short GetGap() const { return mGap; }
    void SetDragText(const unsigned char* text) { mDragText = CPString(text); }
    const CPString& GetDragText() const { return mDragText; }

protected:
    // The distance from one panel to the next in the image: the width less the gap.
    short GetPanelStep();
    short GetViewWidth();
    // The view's frame inset by the horizontal and vertical insets.
    Rect GetInsetFrame();
    // Whether a horizontal image position falls in a gap strip.
    bool InGap(long h);
    // A strip whose panels sit closer to its edges than the default 6.
    void SetVerticalInset(short inset) { mVerticalInset = inset; }

private:
    short mVerticalInset = 6;
    short mHorizontalInset = 8;
    short mGap = 8;
    CPString mDragText;
};
