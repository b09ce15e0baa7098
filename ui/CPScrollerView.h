// Views whose content (their image) may be larger than their frame, and the scroller
// that scrolls one main scrolling view in both directions and others (row labels)
// only vertically with it.
#pragma once

#include "ui/CPPane.h"

class CPScrollerView;
class CocoaScrollerViewController;

class CPScrollingView : public CPView {
public:
    CPScrollingView(CPWindow* window, CPPane* parent, uint32_t id, long left, long top, long width, long height,
                    long resizing);

    void GetFrame(Rect* frame) override;
    void GetMousePos(Point* where) override;
    void GetImageOffset(short* h, short* v) override;
    bool MakeFastDrawingImage(CPGraphicEnv*) override { return true; }
    bool DrawFastDrawingImage(CPGraphicEnv*, Rect, Rect) override { return true; }
    void SetClipRect(Rect&) override {}
    void GetClipRect(Rect* r) override;
    void GetImageSize(short* width, short* height) override;

    virtual void GetImageFrame(Rect* r);
    virtual short GetImageHeight() { return short(fImageFrame.bottom - fImageFrame.top); }
    virtual short GetImageWidth() { return short(fImageFrame.right - fImageFrame.left); }
    virtual void GetImageSize(long* width, long* height);
    virtual void SetImageFrame(Rect& r, bool redraw);
    virtual void ResizeImageTo(long width, long height, bool redraw);
    virtual void ResizeImageBy(long dwidth, long dheight, bool redraw);
    // Null here; kinds that live in a scroller answer it.
    virtual CPScrollerView* GetScrollerView() { return nullptr; }
    virtual void SetScrollUnits(long, long) {}
    virtual void GetScrollUnits(short* h, short* v);
    virtual void GetScrollUnits(long* h, long* v);
    virtual void GetScrollPosition(short* h, short* v);
    virtual void GetScrollPosition(long* h, long* v);
    virtual void ScrollTo(long h, long v, bool redraw);
    virtual void ScrollBy(long dh, long dv, bool redraw);
    virtual void ScrolledTo(long, long, bool) {}
    virtual void ScrolledBy(long, long, bool) {}
    virtual void GetHScrollInfos(short* image, short* visible, short* unit);
    virtual void GetHScrollInfos(long* image, long* visible, short* unit);
    virtual void GetVScrollInfos(short* image, short* visible, short* unit);
    virtual void GetVScrollInfos(long* image, long* visible, short* unit);

private:
    Rect fImageFrame{};
};

class CPScrollerView : public CPPane {
public:
    CPScrollerView(CPWindow* window, CPPane* parent, uint32_t id, long left, long top, long width, long height,
                   long resizing);
    ~CPScrollerView() override;

    void AddSubPane(CPPane* pane, uint32_t id, long left, long top, long width, long height, long resizing) override;
    PlatformView* GetContainerPlatformPane(uint32_t id) override;
    void SizeChanged(short, short) override {}
    void MouseWheel(CPGraphicEnv* env, Point where, bool vertical, long delta, short modifiers) override;

    virtual void IScrollerView() {}
    virtual void SetScrollingView(CPScrollingView* view);
    virtual CPScrollingView* GetScrollingView() { return fScrollingView; }
    virtual void GetInsideFrame(Rect* r);
    virtual void GetScrollPosition(short* h, short* v);
    virtual void GetScrollPosition(long* h, long* v);
    virtual void ScrollBy(long dh, long dv, bool redraw);
    virtual void ScrollTo(long h, long v, bool redraw);
    virtual void AdjustScroll();
    virtual void SetBackgroundColor(const RGBColor& color);
    virtual void GetScrollArea(Rect* r) { GetFrame(r); }
    // Scroll bars over the scroll area, shown while the image does not fit in it.
    void ShowScrollBars(bool horizontal, bool vertical);
    virtual void GetHScrollInfos(short* image, short* visible, short* unit);
    virtual void GetHScrollInfos(long* image, long* visible, short* unit);
    virtual void GetVScrollInfos(short* image, short* visible, short* unit);
    virtual void GetVScrollInfos(long* image, long* visible, short* unit);

    CocoaScrollerViewController* Controller();

private:
    CPScrollingView* fScrollingView = nullptr;
    RGBColor fBackground{0xFFFF, 0xFFFF, 0xFFFF};
};
