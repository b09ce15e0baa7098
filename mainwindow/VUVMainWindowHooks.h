// What the main window asks of the display folders, a floor above it. Every hook the
// floor reads is a member of this one registry; the installers of the window floors fill
// it at start-up (program/VUVInstallWindows.h).
#pragma once

#include <cstdint>
#include <memory>

class CPHierarchicView;
class VUVCompte;
class VUVMainWindow;
class VUVMainWindowDocumentItem;
class VUVUserPreferences;

// Unset, the group's row offers no displays, the group's go-to commands are not answered
// and an account shows its register in the register's own window.
struct VUVMainWindowDisplayHooks {
    // The item that fills the displays pane for the open group.
    std::unique_ptr<VUVMainWindowDocumentItem> (*makeGroupItem)(VUVMainWindow& window, CPHierarchicView& displays,
                                                                VUVUserPreferences& group) = nullptr;
    // The group's go-to commands, whatever the display shown: true when handled.
    bool (*doGoToCommand)(VUVMainWindow* window, uint32_t command) = nullptr;
    bool (*getGoToCommandState)(VUVMainWindow* window, uint32_t command, bool* enabled, bool* checked) = nullptr;
    // The item that fills the displays pane for an account.
    std::unique_ptr<VUVMainWindowDocumentItem> (*makeCompteItem)(VUVMainWindow& window, CPHierarchicView& displays,
                                                                 VUVCompte& compte) = nullptr;
};

struct VUVMainWindowHooks {
    // The items of the displays pane and the group's go-to commands (displays/).
    VUVMainWindowDisplayHooks displays;
};

inline VUVMainWindowHooks gMainWindowHooks;
