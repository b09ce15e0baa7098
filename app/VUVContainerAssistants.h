// The assistants the container starts from its commands: the new group's (after the
// new-group command has made the file), the new folder of accounts (1030) and the new
// account (2). The preference forms fill in the table at start-up
// (prefs/VUVInstallAssistants.h); without it the new group stays as made, 1030 is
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
};

void VUVSetContainerAssistants(const VUVContainerAssistants& assistants);
const VUVContainerAssistants& VUVGetContainerAssistants();
