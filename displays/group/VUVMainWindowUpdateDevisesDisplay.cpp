#include "displays/group/VUVMainWindowUpdateDevisesDisplay.h"

#include "displays/group/VUVMainWindowGroupeItem.h"
#include "mainwindow/VUVMainWindow.h"

VUVMainWindowUpdateDevisesDisplay::VUVMainWindowUpdateDevisesDisplay(VUVMainWindow* window, short documentItem,
                                                                     short display, CPContainerView* area,
                                                                     VUVUserPreferences* group)
    : VUVMainWindowWebDisplay(window, documentItem, display, area, window->GetSupervisor(), std::string(), true),
      VUVUserDevisesUpdater(group, window->GetSupervisor(), false) {
    DisplayUpdateAssistant(GetWebView());
}

bool VUVMainWindowUpdateDevisesDisplay::GetCommandState(uint32_t command, bool* enabled, bool* checked) {
    if (command != kVUVUpdateDevisesCommand) return VUVMainWindowWebDisplay::GetCommandState(command, enabled, checked);
    // Off while the currencies have no display to lead back to; never a second update.
    if (enabled) *enabled = VUVMainWindowGroupeItem::HasDisplay(kVUVGroupeDevisesDisplay);
    if (checked) *checked = false;
    return true;
}

bool VUVMainWindowUpdateDevisesDisplay::DoCommand(uint32_t command) {
    if (command != kVUVUpdateDevisesCommand) return VUVMainWindowWebDisplay::DoCommand(command);
    VUVMainWindow* window = GetMainWindow();
    if (!window || !VUVMainWindowGroupeItem::HasDisplay(kVUVGroupeDevisesDisplay)) return true;
    // The switch deletes this display: nothing of it is read afterwards.
    window->SelectDisplay(kVUVGroupeDevisesDisplay, false);
    return true;
}

void VUVMainWindowUpdateDevisesDisplay::DialogClosed(long id, const VUVUserDevisesUpdateParams& params, bool ok) {
    const bool toList = id == kResultDialog && ok && params.resultAcknowledged;
    VUVMainWindow* window = GetMainWindow();
    // The updater finishes with its page first; the switch, which deletes this display,
    // waits for the next idle tick.
    VUVUserDevisesUpdater::DialogClosed(id, params, ok);
    if (toList && window && VUVMainWindowGroupeItem::HasDisplay(kVUVGroupeDevisesDisplay))
        window->SetNextDocumentAndDisplay(kVUVGroupItem, kVUVGroupeDevisesDisplay, false);
}

VUVMainWindowDisplay* VUVMakeUpdateDevisesDisplay(VUVMainWindow& window, short documentItem, short id,
                                                  CPContainerView* area, VUVUserPreferences& group) {
    return new VUVMainWindowUpdateDevisesDisplay(&window, documentItem, id, area, &group);
}
