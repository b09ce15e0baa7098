// The group's outstanding amounts in the main window: the planned operations, not yet
// committed, of its clients (3033, under the clients bar), of its suppliers (3043), of
// its income categories (3086) and of its expense categories (3096), in every account
// the group's business tables count. Each display is at once the filter that says which
// lines are outstanding and the detail that lists them, with the detail's totals, notes,
// enclosures and currency under a strip. Coming back, it shows its columns, place and
// selected lines again. A line opened shows in its account's register.
#pragma once

#include "business/VUVUserTiersDetailFilters.h"
#include "displays/VUVDetailDisplayPanes.h"
#include "group/VUVUserDetailFilters.h"
#include "group/VUVUserPreferences.h"
#include "mainwindow/VUVMainWindow.h"
#include "mainwindow/VUVUserDetail.h"

enum : short {
    kVUVGroupeEncoursClientsDisplay = 3033,
    kVUVGroupeEncoursFournisseursDisplay = 3043,
    kVUVGroupeEncoursRecettesDisplay = 3086,
    kVUVGroupeEncoursDepensesDisplay = 3096,
};

// The accounts the outstanding lines are read in, opened first; the group itself.
VUVUserPreferences& VUVOpenEncoursComptes(VUVUserPreferences& group);
// What the four detail lists are given: the group's currency, its window positions and
// page setups.
struct VUVGroupeEncoursSettings {
    explicit VUVGroupeEncoursSettings(VUVUserPreferences& group);
    uint32_t devise;
    VUVWindowPosSet* positions;
    VUVPageSetupSet* pageSetups;
};

// What the four displays do alike.
namespace VUVGroupeEncours {
void ShowLine(VUVMainWindow* window, VUVCompte& compte, int32_t operation);
} // namespace VUVGroupeEncours

template <class Filter>
class VUVMainWindowGroupeEncoursDisplay_T : public Filter,
                                            public VUVUserDetail,
                                            public VUVMainWindowGroupeDisplay_T<VUVUserDetail> {
public:
    VUVMainWindowGroupeEncoursDisplay_T(VUVMainWindow* window, short documentItem, short display,
                                        CPContainerView* area, VUVUserPreferences* group,
                                        const VUVGroupeEncoursSettings& settings)
        : Filter(VUVOpenEncoursComptes(*group), kModulePro),
          VUVUserDetail(*group, window->GetSupervisor(), group, *this, settings.devise, settings.devise, 1,
                        settings.positions, settings.pageSetups, false),
          VUVMainWindowGroupeDisplay_T<VUVUserDetail>(window, documentItem, display, area, group, this) {
        // No criteria: the filter says which lines show.
        mPanes.Build(window, area, *this, nullptr);
    }
    ~VUVMainWindowGroupeEncoursDisplay_T() override {
        // The detail's views read the lines: they go before the strip and their area.
        DisposeViews();
        mPanes.Release();
    }

    CPControl* GetDeviseMenuControl() override { return mPanes.GetDevisePopUp(); }
    CPControl* GetNotesPopUpMenuControl() override { return mPanes.GetNotesPullDown(); }
    CPControl* GetEnclosuresPopUpMenuControl() override { return mPanes.GetEnclosuresPullDown(); }
    // The account's register in this window, on that operation.
    void DoUserShowLine(VUVCompte& compte, int32_t operation) override {
        VUVGroupeEncours::ShowLine(this->GetMainWindow(), compte, operation);
    }
    using VUVUserDetail::DoUserShowLine;
    void InstallMenus() override {
        VUVMainWindowGroupeDisplay::InstallMenus();
        VUVDetailDisplayPanes::InstallMenu(mMenu);
    }
    void UninstallMenus() override {
        VUVDetailDisplayPanes::RemoveMenu(mMenu);
        VUVMainWindowGroupeDisplay::UninstallMenus();
    }
    // Shown the first time, the list stays as the filter made it.
    void DefaultState() override {}
    void SetState(VUVDisplayState* state) override { VUVDetailDisplayPanes::SetState(*this, state); }
    VUVDisplayState* GetState() override { return VUVDetailDisplayPanes::GetState(*this); }
    void BecomeTheTarget() override {}

    CPViewToolbarView* GetStrip() const { return mPanes.GetStrip(); }
    int32_t GetMenu() const { return mMenu; }

private:
    VUVDetailDisplayPanes mPanes;
    int32_t mMenu = 0;
};

#define VUV_GROUPE_ENCOURS_DISPLAY(Name, Filter)                                                                   \
    class Name : public VUVMainWindowGroupeEncoursDisplay_T<Filter> {                                              \
    public:                                                                                                        \
        using VUVMainWindowGroupeEncoursDisplay_T::VUVMainWindowGroupeEncoursDisplay_T;                            \
    }

VUV_GROUPE_ENCOURS_DISPLAY(VUVMainWindowGroupeEncoursClientsDisplay, VUVUserEncoursClientsDetailFilter);
VUV_GROUPE_ENCOURS_DISPLAY(VUVMainWindowGroupeEncoursFournisseursDisplay, VUVUserEncoursFournisseursDetailFilter);
VUV_GROUPE_ENCOURS_DISPLAY(VUVMainWindowGroupeEncoursRecettesDisplay, VUVUserEncoursRecettesDetailFilter);
VUV_GROUPE_ENCOURS_DISPLAY(VUVMainWindowGroupeEncoursDepensesDisplay, VUVUserEncoursDepensesDetailFilter);

#undef VUV_GROUPE_ENCOURS_DISPLAY

// The display of that id (3033, 3043, 3086 or 3096); null for another id.
VUVMainWindowDisplay* VUVMakeGroupeEncoursDisplay(VUVMainWindow& window, short documentItem, short id,
                                                  CPContainerView* area, VUVUserPreferences& group);
