// The detail window's own side: its window or panes, its title and its commands.
#include "mainwindow/VUVDetail.h"

#include "cocoa/CocoaListViewController.h"
#include "mainwindow/VUVDetailViews.h"
#include "ui/CPWindow.h"

VUVDetail* VUVDetail::sCreateDetail(CPPlateformWindowOwnerSupervisor& supervisor, CPModelObject* parent,
                                    VUVDetailFilter* filter, uint32_t local, uint32_t devise, ListTotauxViewMode mode,
                                    VUVWindowPosSet* positions, VUVPageSetupSet* pageSetups, bool ownsFilter) {
    if (!filter) return nullptr;
    auto* detail = new VUVDetail(supervisor, parent, *filter, local, devise, mode, positions, pageSetups, ownsFilter);
    detail->IDetail(nullptr, nullptr, nullptr);
    return detail;
}

void VUVDetail::IDetail(CPWindow* window, CPPane* parent, CPPane*) {
    IModule(window);
    CPWindow* shown = GetWindow();
    if (shown) {
        mListView = new VUVDetailListView(*this, shown, parent);
        mListView->GetListController()->tableView()->SetIdentifier("detail");
    }
    Reset();
    Preload();
    if (shown && !window) {
        UpdateTitle();
        shown->Show();
    }
}

void VUVDetail::UpdateTitle() {
    Str255 title;
    if (CPWindow* window = GetWindow(); window && OwnsWindow()) window->SetName(GetName(title));
}

unsigned char* VUVDetail::GetOwnerName(unsigned char* name) { return mFilter->GetOwnerName(name); }
unsigned char* VUVDetail::GetSubName(unsigned char* name) { return mFilter->GetSubName(name); }
unsigned char* VUVDetail::GetFilterName(unsigned char* name) { return mFilter->GetFilterName(name); }
unsigned char* VUVDetail::GetName(unsigned char* name) { return mFilter->GetName(name); }

void VUVDetail::DisposeViews() {
    // The views read the lines and the filter: they go first.
    if (mListView) {
        mListView->DetachFromParent();
        delete mListView;
        mListView = nullptr;
    }
}

bool VUVDetail::GetCommandState(uint32_t command, bool* enabled, bool* checked) {
    // Both commands start from the window's search: a window opened on a total has none.
    if (command == kVUVNewDetailCommand || command == kVUVNewDetailWindowCommand) {
        *enabled = mCriteriaDefined;
        return true;
    }
    return VUVModule::GetCommandState(command, enabled, checked);
}

bool VUVDetail::DoCommand(uint32_t command) {
    if (command == kVUVNewDetailCommand) {
        DoNewDetail();
        return true;
    }
    if (command == kVUVNewDetailWindowCommand) {
        DoNewWindow();
        return true;
    }
    return VUVModule::DoCommand(command);
}

