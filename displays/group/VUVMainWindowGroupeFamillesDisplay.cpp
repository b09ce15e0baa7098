#include "displays/group/VUVMainWindowGroupeFamillesDisplay.h"

#include "cocoa/CocoaListViewController.h"
#include "mainwindow/VUVMainWindow.h"
#include "platform/wm/PlatformWindow.h"
#include "ui/CPDataViewerPanes.h"
#include "ui/CPWindow.h"

namespace {

constexpr long kFollowSize = 16 | 32;
constexpr short kBottomHeight = 16;
enum : uint32_t { kBottomID = 6 };

CPWindow* WindowOf(VUVMainWindow* window) { return window ? window->GetWindow() : nullptr; }

} // namespace

VUVMainWindowGroupeFamillesDisplay::VUVMainWindowGroupeFamillesDisplay(VUVMainWindow* window, short documentItem,
                                                                       short display, CPContainerView* area,
                                                                       VUVUserPreferences* group)
    : VUVUserFamillesListe(*group),
      VUVMainWindowGroupeDisplay_T<VUVUserDataViewer>(window, documentItem, display, area, group, this) {
    CPWindow* host = WindowOf(window);
    mList.reset(MakeListView(host, area, -1, kFollowSize).release());
    if (CPContainerView* bottom = window->GetBottomView())
        mBottom.reset(new CPDataViewerBottomView(this, host, bottom, kBottomID, 0, 0, -1, kBottomHeight, kFollowSize));
    IDataViewer(host);
}

VUVMainWindowGroupeFamillesDisplay::~VUVMainWindowGroupeFamillesDisplay() {
    // The panes go before the viewer whose slots they fill.
    mBottom.reset();
    mList.reset();
}

void VUVMainWindowGroupeFamillesDisplay::BecomeTheTarget() {
    CPWindow* host = WindowOf(GetMainWindow());
    if (host && mList && host->GetCocoaWindow())
        host->GetCocoaWindow()->MakeFirstResponder(mList->GetListController()->tableView());
}

VUVMainWindowDisplay* VUVMakeGroupeFamillesDisplay(VUVMainWindow& window, short documentItem, short id,
                                                   CPContainerView* area, VUVUserPreferences& group) {
    return new VUVMainWindowGroupeFamillesDisplay(&window, documentItem, id, area, &group);
}
