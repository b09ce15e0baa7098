// A pane split in two sub-panes by a draggable divider, with minimum and maximum
// lengths and collapsing (at once or animated). Sub-panes and dividers count from 1.
#pragma once

#include "ui/CPPane.h"

class CocoaSplitViewController;

class CPSplitView : public CPPane {
public:
    // horizontal: the sub-panes are stacked top to bottom with a horizontal divider;
    // otherwise side by side. The last argument is accepted and not used.
    CPSplitView(CPWindow* window, CPPane* parent, uint32_t id, long left, long top, long width, long height,
                long resizing, bool horizontal, short unused = 0);
    ~CPSplitView() override;

    PlatformView* GetContainerPlatformPane(uint32_t) override { return fPlatformView; }
    // The split view lays its sub-panes out as soon as it holds two.
    void AddSubPane(CPPane* pane, uint32_t id, long left, long top, long width, long height, long resizing) override;

    using CPPane::GetPosition;
    using CPPane::SetPosition;
    virtual short GetPosition(short index);
    virtual void SetPosition(short index, short position);
    virtual void CollapseSubView(short index, bool animate);
    virtual void UncollapseSubView(short index, bool animate);
    virtual bool IsSubViewCollapsed(short index);
    virtual void SetCollapsing(bool collapsing);
    virtual short GetMinimumSize(short) { return 100; }
    virtual short GetMaximumSize(short) { return 10000; }

    bool IsHorizontal() const { return fHorizontal; }
    void StartCollapseAnimation(short index, bool collapsing);
    void StopCollapseAnimation(short index);

    CocoaSplitViewController* Controller();

private:
    bool fHorizontal;
};

// The older split pane: the same behaviour under another identity.
class CPOldSplitView : public CPSplitView {
public:
    using CPSplitView::CPSplitView;
};
