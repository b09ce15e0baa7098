// The assistants the container starts from its commands: the new group's (after the
// new-group command has made the file), the new folder of accounts (1030) and the new
// account (2). The preference forms fill in the table at start-up
// (gDocumentHooks.assistants); without it the new group stays as made, 1030 is
// refused and the new-account command asks only for the file.
#pragma once

class CPPlateformWindowOwnerSupervisor;
class VUVCompte;
class VUVUserPreferences;

struct VUVContainerAssistants {
    // Each starts its assistant modally and returns at once; false when none was shown.
    bool (*newGroup)(CPPlateformWindowOwnerSupervisor& supervisor) = nullptr;
    bool (*newComptes)(CPPlateformWindowOwnerSupervisor& supervisor) = nullptr;
    bool (*newCompte)(VUVUserPreferences& group) = nullptr;
    // The setup assistant of one account.
    bool (*compteSetup)(VUVCompte& compte) = nullptr;
    // The account's archive date and its copy in another currency; the group's copy in
    // another reference currency.
    bool (*compteHistorique)(VUVCompte& compte) = nullptr;
    bool (*compteConvertDevise)(VUVCompte& compte) = nullptr;
    bool (*userConvertDevise)(VUVUserPreferences& group) = nullptr;
    // A new folder from QIF files or a group's XMD file (1036); the application's
    // preferences (99999).
    bool (*importComptes)(CPPlateformWindowOwnerSupervisor& supervisor) = nullptr;
    bool (*preferences)(CPPlateformWindowOwnerSupervisor& supervisor) = nullptr;
    // The update of the group's exchange rates (2021, 3024).
    bool (*updateDevises)(VUVUserPreferences& group) = nullptr;
};
