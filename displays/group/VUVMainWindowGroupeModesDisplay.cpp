#include "displays/group/VUVMainWindowGroupeModesDisplay.h"

#include "group/VUVUserPreferences.h"
#include "group/VUVUserResourceHandler.h"
#include "mainwindow/VUVMainWindow.h"
#include "platform/MacRoman.h"
#include "records/VUVSharedDataStructures.h"
#include "ui/CPDataViewerPanes.h"

namespace {

constexpr long kFollowSize = 16 | 32;
enum : uint32_t { kStripID = 21, kListID = 22 };

// The list, read by a screen reader as the group's payment modes.
class ModesListView : public CPDataViewerListView {
public:
    ModesListView(CPDataViewer* viewer, VUVUserPreferences& group, CPWindow* window, CPPane* parent, uint32_t id,
                  short top)
        : CPDataViewerListView(viewer, window, parent, id, 0, top, -1, -1, kFollowSize, viewer->GetListHeader()),
          mGroup(group) {}
    std::string GetAccessibleName() override {
        Str255 name = {};
        mGroup.GetName(name);
        return "Modes de paiement du groupe " +
               PlatformMacRomanToUTF8(std::string_view(reinterpret_cast<const char*>(name + 1), name[0]));
    }

private:
    VUVUserPreferences& mGroup;
};

} // namespace

VUVMainWindowGroupeModesDisplay::VUVMainWindowGroupeModesDisplay(VUVMainWindow* window, short documentItem,
                                                                 short display, CPContainerView* area,
                                                                 VUVUserPreferences* group)
    : VUVUserModesListe(window->GetSupervisor(), *group),
      VUVMainWindowGroupeDisplay_T<VUVUserDataViewer>(window, documentItem, display, area, group, this),
      mPanes(kStripID, kListID) {
    mPanes.Build(window, area, this, [this, group](CPWindow* host, CPContainerView* where, uint32_t id, short top) {
        return new ModesListView(this, *group, host, where, id, top);
    });
    AddToolbarItems(mPanes.Strip());
    IDataViewer(window->GetWindow());
}

VUVMainWindowGroupeModesDisplay::~VUVMainWindowGroupeModesDisplay() { mPanes.Release(); }

void VUVMainWindowGroupeModesDisplay::AddToolbarItems(CPViewToolbarView* strip) {
    mPanes.AddButtons(GetMainWindow(), strip,
                      {"Ajouter un nouveau mode de paiement", "Supprimer un mode de paiement",
                       "Modifier un mode de paiement"},
                      static_cast<VUVUserDataViewer*>(this), static_cast<CPBroadcaster*>(this));
}

void VUVMainWindowGroupeModesDisplay::InstallMenus() {
    VUVMainWindowGroupeDisplay::InstallMenus();
    mPanes.InstallMenu(*this);
}

void VUVMainWindowGroupeModesDisplay::UninstallMenus() {
    mPanes.UninstallMenu();
    VUVMainWindowGroupeDisplay::UninstallMenus();
}

void VUVMainWindowGroupeModesDisplay::SetState(VUVDisplayState* state) { mPanes.SetState(state); }

VUVDisplayState* VUVMainWindowGroupeModesDisplay::GetState() { return mPanes.GetState(); }

void VUVMainWindowGroupeModesDisplay::BecomeTheTarget() { mPanes.Focus(GetMainWindow()); }

VUVMainWindowDisplay* VUVMakeGroupeModesDisplay(VUVMainWindow& window, short documentItem, short id,
                                                CPContainerView* area, VUVUserPreferences& group) {
    return new VUVMainWindowGroupeModesDisplay(&window, documentItem, id, area, &group);
}
