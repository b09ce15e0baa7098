// A view split in panes by dividers the user drags. Side by side (vertical dividers) or
// stacked; the delegate constrains where a divider may go, hears each position, and may
// take over the layout of the subviews when the split view is resized.
#pragma once

#include "platform/wm/PlatformWindow.h"

#include <map>

class PlatformSplitView;

class PlatformSplitViewDelegate {
public:
    virtual ~PlatformSplitViewDelegate() = default;
    // Coordinates are along the split direction, in the split view's own coordinates;
    // index is the subview before the divider.
    virtual float ConstrainMinCoordinate(PlatformSplitView&, float proposed, int /*index*/) { return proposed; }
    virtual float ConstrainMaxCoordinate(PlatformSplitView&, float proposed, int /*index*/) { return proposed; }
    virtual float ConstrainSplitPosition(PlatformSplitView&, float proposed, int /*index*/) { return proposed; }
    // true: the delegate laid out the subviews itself.
    virtual bool ResizeSubviewsWithOldSize(PlatformSplitView&, PlatformFSize /*oldSize*/) { return false; }
    // A further band where a press grabs the divider (empty for none).
    virtual PlatformFRect AdditionalEffectiveRectOfDivider(PlatformSplitView&, int /*index*/) { return {}; }
};

class PlatformSplitView : public PlatformView {
public:
    explicit PlatformSplitView(PlatformFRect frame);
    std::string ClassName() const override { return "PlatformSplitView"; }
    // Each pane is read whole before the next: a side list before the display beside it.
    bool KeepsKeyViewsByRegion() const override { return true; }

    // Side by side with vertical dividers; otherwise stacked.
    void SetVertical(bool vertical);
    bool IsVertical() const { return fVertical; }
    void SetDelegate(PlatformSplitViewDelegate* delegate) { fDelegate = delegate; }
    PlatformSplitViewDelegate* Delegate() const { return fDelegate; }

    virtual float DividerThickness() const { return 1; }
    virtual void DrawDividerInRect(PlatformCGContext& context, PlatformFRect rect);
    // The divider after subview index, in the split view's coordinates (empty when there is none).
    PlatformFRect DividerRect(int index) const;
    // Lays the subviews out along the direction, sharing the length in proportion to their
    // current lengths, dividers between them.
    void AdjustSubviews();
    // Puts the divider after subview index at position, through the delegate's constraints,
    // as a drag would.
    void SetPosition(float position, int index);
    // Moves the divider after subview index to a position already constrained: the two
    // subviews beside it change length.
    virtual void PlaceDivider(float position, int index);
    // The layout asked for by a resize: the delegate's, or AdjustSubviews.
    void ResizeSubviewsWithOldSize(PlatformFSize oldSize);
    // A collapsed subview is hidden with no length; its neighbour (the next one, the
    // previous for the last) takes the room, and gives it back when it is expanded. Animated,
    // the call returns once the frames have slid there on the pump's clock.
    static constexpr double kCollapseDuration = 0.25;
    void CollapseSubview(int index, bool animate);
    void ExpandSubview(int index, bool animate);
    bool IsSubviewCollapsed(int index) const;
    // Drags can be refused for a while (during an animation, for instance).
    void SetTrackingEnabled(bool enabled) { fTrackingEnabled = enabled; }

    void Draw(PlatformCGContext& context, PlatformFRect dirty) override;
    PlatformView* HitTest(PlatformFPoint windowPoint) override;
    int16_t CursorAt(PlatformFPoint viewPoint) const override;
    void MouseDown(const PlatformEvent& e) override;
    void MouseDragged(const PlatformEvent& e) override;
    void MouseUp(const PlatformEvent& e) override;
    void FrameDidChange() override;
    std::string DumpValue() const override;

protected:
    // The subviews' frames, each as " x,y,width,height", for the dumps.
    std::string SubviewFramesText() const;

private:
    void SetLengths(const std::vector<float>& lengths, bool animate);
    int DividerAt(PlatformFPoint p) const;
    void DragTo(const PlatformEvent& e);
    float Along(PlatformFPoint p) const { return fVertical ? p.x : p.y; }
    float Length() const { return fVertical ? Frame().size.width : Frame().size.height; }

    PlatformSplitViewDelegate* fDelegate = nullptr;
    bool fVertical = false;
    bool fTrackingEnabled = true;
    int fTracked = -1;       // the divider being dragged
    float fGrabOffset = 0;   // pointer's distance from the divider's start when pressed
    float fPressAlong = 0;   // where the press was; a release there moves nothing
    bool fMoved = false;
    PlatformFSize fLastSize;
    std::map<const PlatformView*, float> fCollapsed;  // length each had before
};
