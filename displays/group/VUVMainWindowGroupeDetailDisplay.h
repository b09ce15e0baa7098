// The group's detail (1500) and operation search (1501) in the main window: the
// operations of every account of the group that a search admits, with the detail's
// totals, notes, enclosures and currency, under the strip of every detail display. Shown
// the first time, each asks for its criteria at once (with the option key: one of the
// group's saved selections); coming back, it applies the criteria it had, with its
// columns, place and selected lines. A line of the detail shows its account's register
// on that operation when the account is one of the window's; the search shows it in the
// account's own register window.
#pragma once

#include "displays/VUVDetailDisplayPanes.h"
#include "mainwindow/VUVUserDetail.h"

enum : short { kVUVGroupeDetailDisplay = 1500, kVUVGroupeFindDisplay = 1501 };

class VUVMainWindowGroupeDetailDisplay : public VUVUserDetail, public VUVMainWindowGroupeDisplay_T<VUVUserDetail> {
public:
    // The display takes the filter when owns is set.
    VUVMainWindowGroupeDetailDisplay(VUVMainWindow* window, short documentItem, short display, CPContainerView* area,
                                     VUVUserPreferences* group, VUVDetailFilter& filter, bool owns);
    ~VUVMainWindowGroupeDetailDisplay() override;

    bool GetCommandState(uint32_t command, bool* enabled, bool* checked) override;
    bool DoCommand(uint32_t command) override;
    CPControl* GetDeviseMenuControl() override { return mPanes.GetDevisePopUp(); }
    CPControl* GetNotesPopUpMenuControl() override { return mPanes.GetNotesPullDown(); }
    CPControl* GetEnclosuresPopUpMenuControl() override { return mPanes.GetEnclosuresPullDown(); }
    // The detail: the account's register in this window; the search: the account's own.
    void DoUserShowLine(VUVCompte& compte, int32_t operation) override;
    void InstallMenus() override;
    void UninstallMenus() override;
    void DefaultState() override { DoNewDetail(); }
    void SetState(VUVDisplayState* state) override { VUVDetailDisplayPanes::SetState(*this, state); }
    VUVDisplayState* GetState() override { return VUVDetailDisplayPanes::GetState(*this); }

    CPViewToolbarView* GetStrip() const { return mPanes.GetStrip(); }

private:
    VUVDetailDisplayPanes mPanes;
    int32_t mMenu = 0;
};

VUVMainWindowDisplay* VUVMakeGroupeDetailDisplay(VUVMainWindow& window, short documentItem, short id,
                                                 CPContainerView* area, VUVUserPreferences& group);
