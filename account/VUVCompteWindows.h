// The dialogs an account opens itself: the cheque-book and transfer-target choosers,
// the list of the events due at opening and the assistants of an account file. The
// register fills in the table at start-up (register/VUVInstallRegister.h); without it
// each answers false, as when cancelled.
#pragma once

#include "account/VUVOpenEvent.h"
#include "core/CPArray.h"
#include "platform/GrafPort.h"

#include <vector>

class VUV3Compte;
class VUV3Container;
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
    // The account's update (or import) assistant, started modally
    // (account/VUV3CompteImportAssistant.h); true when it was shown.
    bool (*compteAssistant)(VUV3Compte& compte, bool update) = nullptr;
    // The repair assistant of an account file (account/VUV3RepairAssistant.h), started
    // modally; true when it was shown.
    bool (*repairAssistant)(VUV3Container& container, const FSSpec& file) = nullptr;
};

// Installs the table (copied); an empty table removes every dialog.
void VUVSetCompteWindows(const VUVCompteWindows& windows);
const VUVCompteWindows& VUVGetCompteWindows();
