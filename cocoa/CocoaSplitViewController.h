// The platform side of split panes: a split view of exactly two sub-views laid out by
// its controller, which keeps the first sub-view's wanted length, honours the minimum
// and maximum lengths the pane declares, collapses either sub-view at once or over a
// blocking animation on the pump's clock, and lets the user drag the divider.
#pragma once

#include "cocoa/CocoaViewController.h"
#include "platform/kit/PlatformSplitView.h"
#include "platform/kit/PlatformViewAnimation.h"

#include <memory>

class CPSplitView;
class CocoaSplitViewController;

class CocoaSplitView : public PlatformSplitView {
public:
    CocoaSplitView(CocoaSplitViewController* controller, PlatformFRect frame);
    std::string ClassName() const override { return "CocoaSplitView"; }

    int32_t wantedSubViewSizeAtIndex(int index) const { return index == 0 ? _wantedViewSize : -1; }
    void setWantedSubViewSize(int32_t size, int index) {
        if (index == 0) _wantedViewSize = size;
    }
    bool subViewCollapsedAtIndex(int index) const;
    void setSubViewCollapsed(bool flag, int index);
    void setCollapsing(bool flag) { _collapsing = flag; }
    bool collapsing() const { return _collapsing; }

    float DividerThickness() const override;
    void DrawDividerInRect(PlatformCGContext& context, PlatformFRect r) override;
    // A dragged divider goes through the controller's layout (wanted length fitted).
    void PlaceDivider(float position, int index) override;
    void FrameDidChange() override;
    std::string DumpValue() const override;
    void setController(CocoaSplitViewController* controller) { _controller = controller; }

private:
    CocoaSplitViewController* _controller;
    int32_t _wantedViewSize = -1;
    bool _firstViewCollapsed = false;
    bool _secondViewCollapsed = false;
    bool _collapsing = false;
};

class CocoaSplitViewController : public CocoaViewController,
                                 public PlatformSplitViewDelegate,
                                 public PlatformAnimationDelegate {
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
    void stopCollapseAnimation();
    bool animationRunning() const { return _animation != nullptr; }
    void setDisplayCollapsedDivider(bool flag);
    bool displayCollapsedDivider() const { return _displayCollapsedDivider; }

    // Delegate answers.
    float ConstrainMinCoordinate(PlatformSplitView&, float proposed, int index) override;
    float ConstrainMaxCoordinate(PlatformSplitView&, float proposed, int index) override;
    float ConstrainSplitPosition(PlatformSplitView&, float proposed, int index) override;
    bool ResizeSubviewsWithOldSize(PlatformSplitView&, PlatformFSize oldSize) override;
    PlatformFRect AdditionalEffectiveRectOfDivider(PlatformSplitView&, int index) override;
    void AnimationDidEnd(PlatformViewAnimation& animation) override;

    // The first sub-view's length s fitted to the split view's length and the minimums.
    static int32_t FitLength(int32_t s, int32_t length, int32_t m1, int32_t m2);

private:
    void minimums(int32_t* m1, int32_t* m2) const;
    int32_t fitted(int32_t s) const;

    CocoaSplitView* _splitview;
    CPSplitView* _cp_splitview;
    bool _displayCollapsedDivider = false;
    bool _collapsing = false;
    std::unique_ptr<PlatformViewAnimation> _animation;
};
