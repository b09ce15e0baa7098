#include "displays/group/VUVMainWindowGroupeListeDisplay.h"

#include "account/VUVDetailFilter.h"
#include "cocoa/CocoaListViewController.h"
#include "core/CocoaStrings.h"
#include "group/VUVUserPreferences.h"
#include "mainwindow/VUVMainWindowSplitView.h"
#include "mainwindow/VUVMainWindowSubDisplay.h"
#include "records/VUVCompteDisplaySets.h"
#include "mainwindow/VUVMainWindowControls.h"
#include "platform/wm/PlatformWindow.h"
#include "ui/CPDataViewerPanes.h"
#include "ui/CPPane.h"
#include "ui/CPViewToolbarView.h"

#include <algorithm>
#include <vector>

namespace {

// The operations below show their totals as a list's detail window does.
constexpr ListTotauxViewMode kListTotals = 1;

} // namespace

void VUVGroupeListeSubView::PlaceDivider(VUVMainWindowDisplay& display, CPContainerView* area, short thirds) {
    VUVMainWindowSplitView* split = display.GetSplitView();
    if (split && area) split->SetPosition(1, short(area->GetHeight() * thirds / 3));
}

short VUVGroupeListeSubView::SelectedRecord(CPDataViewer& viewer, const VUVRecordListPanes& panes) {
    const unsigned long index = panes.OnlySelectedIndex(viewer);
    return index ? short(viewer.DataIndexToDataRef(index)) : short(0);
}

void VUVGroupeListeSubView::Follow(VUVMainWindowDisplay& display, short record, short& selected) {
    if (record) {
        // The same record again rebuilds nothing.
        if (record == selected) return;
        selected = record;
        display.SetSubView(kDetail, true);
        return;
    }
    selected = 0;
    if (display.GetSubViewID() != kHint) display.SetSubView(kHint, true);
}

VUVMainWindowDisplay* VUVGroupeListeSubView::Make(VUVMainWindowDisplay& display, VUVUserPreferences& group, short id,
                                                  CPContainerView* container,
                                                  const std::function<VUVDetailFilter*()>& filter,
                                                  const char* hint) {
    VUVMainWindow* window = display.GetMainWindow();
    if (id == kDetail) {
        // The operations come from every account of the group: those closed open first.
        group.OpenAllComptes(kModuleComptes);
        VUVDetailFilter* made = filter();
        if (!made) return nullptr;
        made->SetShowSolde(true);
        const uint32_t devise = group.GetDeviseRef();
        return new VUVMainWindowDetailSubDisplay(window, display.GetDocumentID(), 0, container,
                                                 window->GetSupervisor(), &group, *made, devise, devise, kListTotals,
                                                 dynamic_cast<VUVWindowPosSet*>(group.GetWindowPos()),
                                                 dynamic_cast<VUVPageSetupSet*>(group.GetPageSetup()), true);
    }
    unsigned char text[256] = {0};
    stringToPString(hint, text);
    return new VUVMainWindowMessageSubDisplay(window, display.GetDocumentID(), 0, container, text,
                                              kVUVSubViewMessageTextSize, kVUVSubViewMessageReferenceWidth);
}

namespace {

// The bar that holds the display, from the split up; null for a display of no family.
VUVMainWindowSegmentTopView* BarOver(CPPane* pane) {
    for (CPPaneContainer* up = pane ? pane->GetParent() : nullptr; up;) {
        if (auto* bar = dynamic_cast<VUVMainWindowSegmentTopView*>(up)) return bar;
        auto* parent = dynamic_cast<CPPane*>(up);
        up = parent ? parent->GetParent() : nullptr;
    }
    return nullptr;
}

// The views under view that take the keyboard, in the order of the tree.
void KeyViewsUnder(PlatformView* view, std::vector<PlatformView*>& out) {
    if (!view || view->IsHidden()) return;
    if (view->AcceptsFirstResponder()) out.push_back(view);
    for (PlatformView* sub : view->Subviews()) KeyViewsUnder(sub, out);
}

} // namespace

void VUVGroupeListeSubView::LinkKeyViews(VUVMainWindowDisplay& display, const VUVRecordListPanes& panes) {
    VUVMainWindowSegmentTopView* bar = BarOver(display.GetSplitView());
    CPControl* segments = bar ? bar->GetSegmentedControl() : nullptr;
    CPDataViewerListView* list = panes.List();
    if (!segments || !segments->GetCocoaView() || !list || !list->GetListController()) return;
    std::vector<PlatformView*> loop{segments->GetCocoaView()};
    // The strip's buttons as they read, left to right (the right group is laid out from
    // the right edge).
    std::vector<PlatformView*> buttons;
    if (CPViewToolbarView* strip = panes.Strip())
        for (const CPViewToolbarViewItem& item : strip->GetItems())
            if (PlatformView* view = item.control ? item.control->GetCocoaView() : nullptr) buttons.push_back(view);
    std::stable_sort(buttons.begin(), buttons.end(), [](PlatformView* a, PlatformView* b) {
        return a->FrameInWindow().origin.x < b->FrameInWindow().origin.x;
    });
    loop.insert(loop.end(), buttons.begin(), buttons.end());
    loop.push_back(list->GetListController()->tableView());
    if (CPDataViewerDisplayView* corner = panes.Corner()) KeyViewsUnder(corner->GetCocoaView(), loop);
    if (CPContainerView* below = display.GetSubViewContainer()) KeyViewsUnder(below->GetCocoaView(), loop);
    // The last leaves the display for the window's own order (its side lists, its toolbar),
    // which comes back to the bar: the keyboard is never kept inside the display.
    for (size_t i = 0; i + 1 < loop.size(); ++i) loop[i]->SetNextKeyView(loop[i + 1]);
    loop.back()->SetNextKeyView(nullptr);
}
