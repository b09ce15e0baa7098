#include "displays/group/VUVMainWindowGroupeColorsDisplay.h"

#include "mainwindow/VUVMainWindow.h"
#include "ui/CPDataViewerPanes.h"

namespace {

enum : uint32_t { kStripID = 1, kListID = 2 };

} // namespace

VUVMainWindowGroupeColorsDisplay::VUVMainWindowGroupeColorsDisplay(VUVMainWindow* window, short documentItem,
                                                                   short display, CPContainerView* area,
                                                                   VUVUserPreferences* group)
    : VUVUserColorsListe(window->GetSupervisor(), *group),
      VUVMainWindowGroupeDisplay_T<VUVUserDataViewer>(window, documentItem, display, area, group, this),
      mPanes(kStripID, kListID) {
    mPanes.Build(window, area, this, [this](CPWindow* host, CPContainerView* where, uint32_t id, short top) {
        return MakeListView(host, where, id, top).release();
    });
    AddToolbarItems(mPanes.Strip());
    IDataViewer(window->GetWindow());
}

VUVMainWindowGroupeColorsDisplay::~VUVMainWindowGroupeColorsDisplay() { mPanes.Release(); }

void VUVMainWindowGroupeColorsDisplay::AddToolbarItems(CPViewToolbarView* strip) {
    VUVRecordListPanes::Tips tips{nullptr, nullptr, nullptr};
    tips.records = false;
    mPanes.AddButtons(GetMainWindow(), strip, tips, static_cast<VUVUserDataViewer*>(this),
                      static_cast<CPBroadcaster*>(this));
}

void VUVMainWindowGroupeColorsDisplay::InstallMenus() {
    VUVMainWindowGroupeDisplay::InstallMenus();
    mPanes.InstallMenu(*this, false);
}

void VUVMainWindowGroupeColorsDisplay::UninstallMenus() {
    mPanes.UninstallMenu();
    VUVMainWindowGroupeDisplay::UninstallMenus();
}

VUVMainWindowDisplay* VUVMakeGroupeColorsDisplay(VUVMainWindow& window, short documentItem, short id,
                                                 CPContainerView* area, VUVUserPreferences& group) {
    return new VUVMainWindowGroupeColorsDisplay(&window, documentItem, id, area, &group);
}
