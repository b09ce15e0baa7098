// The split of a display between its main view (above) and its sub-view (below).
// The sub-view collapses and comes back by sliding the divider over 180 ticks from
// idle time, each step spreading the distance left over the time left; a request the
// other way turns a running slide round. The display is told before and after each change.
#pragma once

#include "ui/CPSplitView.h"

class VUVMainWindowDisplay;

class VUVMainWindowSplitView : public CPSplitView {
public:
    VUVMainWindowSplitView(VUVMainWindowDisplay& display, CPWindow* window, CPPane* parent, uint32_t id, long left,
                           long top, long width, long height, long resizing, bool horizontal, short count = 2);

    void SpendIdleTime() override;
    void CollapseSubView(short index, bool animate) override;
    void UncollapseSubView(short index, bool animate) override;
    bool IsSubViewCollapsed(short) override { return mCollapsed; }
    virtual bool IsSubViewCollapsing(short) { return mCollapsing; }
    virtual bool IsSubViewExpanding(short) { return mExpanding; }
    // The position before the collapse while collapsed, else divider 1's.
    short GetDividerPosition();

    static constexpr uint32_t kDuration = 180;

private:
    CPPane* SubViewPane();
    // Steps left so that the slide ends at start + duration, at least 1.
    long StepsLeft(uint32_t now);

    VUVMainWindowDisplay& mDisplay;
    bool mCollapsed = false;
    bool mCollapsing = false;
    bool mExpanding = false;
    short mSavedPosition = 0;
    long mSavedResizing = 0;
    bool mTimed = false;
    uint32_t mDuration = kDuration;
    uint32_t mStart = 0;
    short mSteps = 0;
    short mStep = 0;
};
