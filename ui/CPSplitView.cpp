#include "ui/CPSplitView.h"

#include "cocoa/CocoaSplitViewController.h"
#include "ui/CPWindow.h"

CPSplitView::CPSplitView(CPWindow* window, CPPane* parent, uint32_t id, long left, long top, long width,
                         long height, long resizing, bool horizontal, short)
    : fHorizontal(horizontal) {
    AttachController(new CocoaSplitViewController(
        this, PlatformMakeRect(float(left), float(top), float(width), float(height)), horizontal));
    Attach(parent ? static_cast<CPPaneContainer*>(parent) : window, id, left, top, width, height, resizing);
}

CPSplitView::~CPSplitView() { DetachController(); }

CocoaSplitViewController* CPSplitView::Controller() { return static_cast<CocoaSplitViewController*>(fController); }

void CPSplitView::AddSubPane(CPPane* pane, uint32_t id, long left, long top, long width, long height,
                             long resizing) {
    CPPane::AddSubPane(pane, id, left, top, width, height, resizing);
    if (Controller()) Controller()->repositionSubViews();
}

short CPSplitView::GetPosition(short index) {
    return Controller() ? short(Controller()->dividerPositionAtIndex(index - 1)) : short(-1);
}

void CPSplitView::SetPosition(short index, short position) {
    if (!Controller()) return;
    Controller()->setDividerPositionAtIndex(position, index - 1);
    Controller()->repositionSubViews();
}

void CPSplitView::CollapseSubView(short index, bool animate) {
    if (Controller()) Controller()->collapseSubView(index - 1, animate);
}

void CPSplitView::UncollapseSubView(short index, bool animate) {
    if (Controller()) Controller()->uncollapseSubView(index - 1, animate);
}

bool CPSplitView::IsSubViewCollapsed(short index) {
    return Controller() && Controller()->isSubviewCollapsed(index - 1);
}

void CPSplitView::SetCollapsing(bool collapsing) {
    if (Controller()) Controller()->setCollapsing(collapsing);
}

void CPSplitView::StartCollapseAnimation(short index, bool collapsing) {
    if (Controller()) Controller()->startCollapseAnimationForSubViewAtIndex(index - 1, collapsing, 2.0);
}

void CPSplitView::StopCollapseAnimation(short) {
    if (Controller()) Controller()->stopCollapseAnimation();
}
