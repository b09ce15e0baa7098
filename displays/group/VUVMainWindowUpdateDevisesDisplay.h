// The update of the group's exchange rates in the main window (display 1909, reached by
// the update command; no row leads there): the update's assistant asks its options, the
// rate script's pages show in the display's web view, and the result page may lead back
// to the group's currencies. The display owns its updater: leaving it ends the update.
#pragma once

#include "mainwindow/VUVMainWindowWeb.h"
#include "prefs/VUVUserDevisesUpdater.h"

class VUVUserPreferences;

enum : short { kVUVUpdateDevisesDisplay = 1909, kVUVGroupeDevisesDisplay = 1902 };
// The group's go-to command of the rates' update.
enum : uint32_t { kVUVUpdateDevisesCommand = 2021 };

class VUVMainWindowUpdateDevisesDisplay : public VUVMainWindowWebDisplay, public VUVUserDevisesUpdater {
public:
    VUVMainWindowUpdateDevisesDisplay(VUVMainWindow* window, short documentItem, short display,
                                      CPContainerView* area, VUVUserPreferences* group);

    // The update command leads back to the currencies, when their display is built.
    bool GetCommandState(uint32_t command, bool* enabled, bool* checked) override;
    bool DoCommand(uint32_t command) override;
    // The result page left by its button that asks for the list: the currencies show,
    // once the updater is done with the page.
    void DialogClosed(long id, const VUVUserDevisesUpdateParams& params, bool ok) override;
};

VUVMainWindowDisplay* VUVMakeUpdateDevisesDisplay(VUVMainWindow& window, short documentItem, short id,
                                                  CPContainerView* area, VUVUserPreferences& group);
