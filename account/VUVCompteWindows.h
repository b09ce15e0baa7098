// The dialogs an account opens itself: the cheque-book and transfer-target choosers and
// the list of the events due at opening. The register fills in the table at start-up
// (register/VUVInstallRegister.h); without it each answers false, as when cancelled.
#pragma once

#include "account/VUVOpenEvent.h"
#include "core/CPArray.h"
#include "platform/GrafPort.h"

#include <vector>

class VUVCompte;
struct FSSpec;

struct VUVCompteWindows {
    // prompt: the chooser says what it asks; index and position may be null.
    bool (*chooseChequier)(VUVCompte* compte, bool prompt, short* chequierId, unsigned char* name, short* index,
                           PlatformPoint* position) = nullptr;
    bool (*chooseVirement)(VUVCompte* compte, bool prompt, short* targetId, unsigned char* name, short* index,
                           PlatformPoint* position) = nullptr;
    // The events due: true when the user confirmed the ones to apply.
    bool (*openEvents)(VUVCompte* compte, CPArray_T<VUVOpenEvent>& events) = nullptr;
    // Accounts of the group chosen among their files; true when confirmed.
    bool (*chooseComptes)(const std::vector<FSSpec>& files, std::vector<FSSpec>& chosen) = nullptr;
};

// Installs the table (copied); an empty table removes every dialog.
void VUVSetCompteWindows(const VUVCompteWindows& windows);
const VUVCompteWindows& VUVGetCompteWindows();
