// The platform side of scrollers: a scroll view whose clip view shows a large
// background; the main scrolling pane's view follows the horizontal scroll, the
// others stay in place horizontally and all scroll vertically with the background.
// Scroll bars are shown only when the pane asks for them (and the image does not fit).
#pragma once

#include "cocoa/CocoaViewController.h"
#include "platform/kit/PlatformScrollView.h"

#include <optional>
#include <vector>

class CPScrollerView;
class CocoaScrollerViewController;

class CocoaScrollerClipView : public PlatformClipView {
public:
    CocoaScrollerClipView(CocoaScrollerViewController* controller, CPScrollerView* pane) : _controller(controller), _cp_scrollerView(pane) {}
    std::string ClassName() const override { return "CocoaScrollerClipView"; }
    void BoundsDidChange() override;
    void FrameDidChange() override;
    // The background draws itself, in the pane's colour or not at all.
    void Draw(PlatformCGContext&, PlatformFRect) override {}
    void setCPScrollerView(CPScrollerView* pane) { _cp_scrollerView = pane; }

private:
    CocoaScrollerViewController* _controller;
    CPScrollerView* _cp_scrollerView;
};

class CocoaScrollerBackground : public PlatformView {
public:
    CocoaScrollerBackground(CocoaScrollerViewController* controller, CPScrollerView* pane);
    std::string ClassName() const override { return "CocoaScrollerBackground"; }
    void Draw(PlatformCGContext& context, PlatformFRect dirty) override;
    void MouseDown(const PlatformEvent& e) override;
    void setCPScrollerView(CPScrollerView* pane) { _cp_scrollerView = pane; }

private:
    CocoaScrollerViewController* _controller;
    CPScrollerView* _cp_scrollerView;
};

class CocoaScrollerView : public PlatformScrollView {
public:
    CocoaScrollerView(CocoaScrollerViewController* controller, PlatformFRect frame);
    std::string ClassName() const override { return "CocoaScrollerView"; }
    void ScrollWheel(const PlatformEvent& e) override;
    // Tiles, then tells the pane its new size.
    void FrameDidChange() override;

private:
    CocoaScrollerViewController* _controller;
};

class CocoaScrollerViewController : public CocoaViewController {
public:
    CocoaScrollerViewController(CPScrollerView* pane, PlatformFRect frame);
    ~CocoaScrollerViewController() override;
    void setCPPane(CPPane* pane) override;

    void setMainScrollingView(CPPane* pane, PlatformFPoint position);
    void addOtherScrollingView(CPPane* pane, PlatformFPoint position);
    void setAllViews();
    void repositionViews();
    void scrollToOrigin();
    // Scrolls the background so that the point is the visible area's top left, kept within the background.
    void scrollToPoint(PlatformFPoint p);
    void setBackgroundColor(std::optional<PlatformRGBA> colour) { _backgroundColor = colour; }
    // Scroll bars, shown while the image does not fit; the sideways one starts at inset.
    void setScrollBars(bool horizontal, bool vertical, float inset);
    CocoaScrollerView* scrollView() const { return _scrollerView; }
    std::optional<PlatformRGBA> backgroundColor() const { return _backgroundColor; }
    PlatformView* clipView() { return &_clipView; }
    PlatformView* documentView() { return &_scrollerBG; }
    CPScrollerView* scrollerPane() const { return _cp_scrollerView; }
    CPPane* mainScrollingPane() const { return _cp_mainScrollingView; }
    bool dontChangeBounds() const { return _dontChangeBounds; }

private:
    CocoaScrollerView* _scrollerView;
    CPScrollerView* _cp_scrollerView;
    CPPane* _cp_mainScrollingView = nullptr;
    PlatformFPoint _mainScrollingViewPosition;
    std::vector<PlatformView*> _otherScrollingViews;
    std::vector<PlatformFPoint> _otherScrollingViewPositions;
    CocoaScrollerClipView _clipView;
    CocoaScrollerBackground _scrollerBG;
    std::optional<PlatformRGBA> _backgroundColor;
    bool _dontChangeBounds = false;
};
