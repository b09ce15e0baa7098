// The platform side of split panes: a split view of exactly two sub-views laid out by
// its controller, which keeps the first sub-view's wanted length, honours the minimum
// and maximum lengths the pane declares, collapses either sub-view at once or over a
// blocking animation on the pump's clock, and lets the user drag the divider.
#pragma once

#include "cocoa/CocoaViewController.h"

class CPSplitView;
class CocoaSplitViewController;

class CocoaSplitView : public PlatformView {
public:
    CocoaSplitView(CocoaSplitViewController* controller, PlatformFRect frame);
    std::string ClassName() const override { return "CocoaSplitView"; }

    // Side by side with a vertical divider; otherwise stacked.
    void setVertical(bool vertical) { _vertical = vertical; }
    bool isVertical() const { return _vertical; }
    int32_t wantedSubViewSizeAtIndex(int index) const { return index == 0 ? _wantedViewSize : -1; }
    void setWantedSubViewSize(int32_t size, int index) {
        if (index == 0) _wantedViewSize = size;
    }
    bool subViewCollapsedAtIndex(int index) const;
    void setSubViewCollapsed(bool flag, int index);
    void setCollapsing(bool flag) { _collapsing = flag; }
    bool collapsing() const { return _collapsing; }
    float dividerThickness() const;
    // The divider's line, in the split view's coordinates (zero length while no two sub-views).
    PlatformFRect dividerRect() const;
    virtual void drawDividerInRect(PlatformCGContext& context, PlatformFRect r);

    void Draw(PlatformCGContext& context, PlatformFRect dirty) override;
    PlatformView* HitTest(PlatformFPoint windowPoint) override;
    void MouseDown(const PlatformEvent& e) override;
    void MouseDragged(const PlatformEvent& e) override;
    void MouseUp(const PlatformEvent& e) override;
    void FrameDidChange() override;
    std::string DumpValue() const override;
    void setController(CocoaSplitViewController* controller) { _controller = controller; }

private:
    void dragTo(const PlatformEvent& e);

    CocoaSplitViewController* _controller;
    bool _vertical = false;
    int32_t _wantedViewSize = -1;
    bool _firstViewCollapsed = false;
    bool _secondViewCollapsed = false;
    bool _collapsing = false;
    bool _tracking = false;
    float _grabOffset = 0;  // pointer's distance from the divider's start when pressed
};

class CocoaSplitViewController : public CocoaViewController {
public:
    // direction: the pane's horizontal flag; 0 places the sub-views side by side.
    CocoaSplitViewController(CPSplitView* pane, PlatformFRect frame, bool direction);
    ~CocoaSplitViewController() override;
    void setCPPane(CPPane* pane) override;

    CocoaSplitView* splitView() { return _splitview; }
    void setDividerPositionAtIndex(int32_t position, int index);
    int32_t dividerPositionAtIndex(int index) const { return _splitview->wantedSubViewSizeAtIndex(index); }
    void repositionSubViews();
    void collapseSubView(int index, bool animate);
    void uncollapseSubView(int index, bool animate);
    bool isSubviewCollapsed(int index) const { return _splitview->subViewCollapsedAtIndex(index); }
    void setCollapsing(bool flag) { _collapsing = flag; }
    bool collapsing() const { return _collapsing; }
    void startCollapseAnimationForSubViewAtIndex(int index, bool collapse, double seconds);
    void stopCollapseAnimation() { _stopAnimation = true; }
    bool animationRunning() const { return _animating; }
    void setDisplayCollapsedDivider(bool flag);
    bool displayCollapsedDivider() const { return _displayCollapsedDivider; }

    // Delegate answers.
    float constrainMinCoordinate(float proposed, int index) const;
    float constrainMaxCoordinate(float proposed, int index) const;
    float constrainSplitPosition(float proposed, int index);
    PlatformFRect additionalEffectiveRectOfDividerAtIndex(int index) const;

    // The first sub-view's length s fitted to the split view's length and the minimums.
    static int32_t FitLength(int32_t s, int32_t length, int32_t m1, int32_t m2);

private:
    void minimums(int32_t* m1, int32_t* m2) const;
    int32_t fitted(int32_t s) const;

    CocoaSplitView* _splitview;
    CPSplitView* _cp_splitview;
    bool _displayCollapsedDivider = false;
    bool _collapsing = false;
    bool _animating = false;
    bool _stopAnimation = false;
};
