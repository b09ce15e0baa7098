#include "mainwindow/VUVMainWindowSplitView.h"

#include "mainwindow/VUVMainWindowDisplay.h"
#include "platform/Clock.h"

#include <algorithm>

namespace {
// The sub-view keeps its place and size while the divider slides over it.
constexpr long kFixedResizing = 12;
} // namespace

VUVMainWindowSplitView::VUVMainWindowSplitView(VUVMainWindowDisplay& display, CPWindow* window, CPPane* parent,
                                               uint32_t id, long left, long top, long width, long height,
                                               long resizing, bool horizontal, short count)
    : CPSplitView(window, parent, id, left, top, width, height, resizing, horizontal, count), mDisplay(display) {}

CPPane* VUVMainWindowSplitView::SubViewPane() {
    CPPane* pane = nullptr;
    return GetNthSubPane(2, &pane) ? pane : nullptr;
}

short VUVMainWindowSplitView::GetDividerPosition() { return mCollapsed ? mSavedPosition : GetPosition(1); }

long VUVMainWindowSplitView::StepsLeft(uint32_t now) {
    ++mSteps;
    const double perStep = std::max(1.0, double(now - mStart) / double(mSteps));
    const double left = double(int64_t(mStart) + int64_t(mDuration) - int64_t(now)) / perStep;
    return std::max(1L, long(left));
}

void VUVMainWindowSplitView::CollapseSubView(short index, bool animate) {
    CPPane* sub = SubViewPane();
    if (!animate) {
        mDisplay.SubViewBeingCollapsed();
        mSavedPosition = GetPosition(1);
        if (sub) mSavedResizing = sub->GetResizing();
        CPSplitView::CollapseSubView(index, false);
        SetPosition(1, GetHeight());
        mCollapsed = true;
        mDisplay.SubViewCollapsed();
        return;
    }
    if (!sub) return;
    if (!mCollapsing && !mExpanding && !mCollapsed) {
        mDisplay.SubViewBeingCollapsed();
        mSavedPosition = GetPosition(1);
        mSavedResizing = sub->GetResizing();
        sub->SetResizing(kFixedResizing);
        sub->SaveContentToCache();
        mCollapsing = mCollapsed = true;
        mStart = PlatformTickCount();
        mSteps = 0;
        mTimed = true;
        SetCollapsing(true);
        StartIdleTime(6);
    } else if (mExpanding) {
        // Turned round where it is, at the last step's pace.
        mExpanding = false;
        mCollapsing = mCollapsed = true;
        mTimed = false;
    }
}

void VUVMainWindowSplitView::UncollapseSubView(short index, bool animate) {
    CPPane* sub = SubViewPane();
    if (!animate) {
        // Told once the pane counts as open: a display then fills it again.
        CPSplitView::UncollapseSubView(index, false);
        mCollapsed = false;
        mDisplay.SubViewBeingUncollapsed();
        mDisplay.SubViewUncollapsed();
        return;
    }
    if (!sub) return;
    if (mCollapsing) {
        mExpanding = true;
        mCollapsing = mCollapsed = false;
        mTimed = false;
    } else if (!mExpanding) {
        mExpanding = true;
        mCollapsed = false;
        mDisplay.SubViewBeingUncollapsed();
        mStart = PlatformTickCount();
        mSteps = 0;
        mTimed = true;
        sub->ResizeTo(GetWidth(), sub->GetHeight(), false);
        SetCollapsing(true);
        StartIdleTime(6);
    }
}

void VUVMainWindowSplitView::SpendIdleTime() {
    const uint32_t now = PlatformTickCount();
    const short position = GetPosition(1);
    CPPane* sub = SubViewPane();
    if (mCollapsing) {
        const short height = GetHeight();
        if (position >= height) {
            mCollapsing = false;
            StopIdleTime();
            SetCollapsing(false);
            if (sub) sub->ReleaseCache();
            CPSplitView::CollapseSubView(2, false);
            mDisplay.SubViewCollapsed();
            return;
        }
        if (mTimed) mStep = short(std::max(1L, long(height - position) / StepsLeft(now)));
        SetPosition(1, short(std::min<long>(height, position + std::max<short>(1, mStep))));
    } else if (mExpanding) {
        if (position <= mSavedPosition) {
            mExpanding = false;
            StopIdleTime();
            SetCollapsing(false);
            if (sub) {
                sub->SetResizing(mSavedResizing);
                sub->ReleaseCache();
            }
            CPSplitView::UncollapseSubView(2, false);
            SetPosition(1, mSavedPosition);
            mDisplay.SubViewUncollapsed();
            return;
        }
        if (mTimed) mStep = short(std::max(1L, long(position - mSavedPosition) / StepsLeft(now)));
        SetPosition(1, short(std::max<long>(mSavedPosition, position - std::max<short>(1, mStep))));
    }
}
