// The repair assistant of an account file: on its first page the user chooses between
// opening the file with one of the repairs the account performs while loading, and
// salvaging the file into a new one beside it; the salvage checks both forks, lets the
// user choose which to repair, writes the new file and shows what became of each fork.
// Here are the choices and the salvage; the window is the window floor's
// (ui/VUV3RepairAssistantForm.h), reached through the account's windows
// (account/VUVCompteWindows.h).
#pragma once

#include "platform/Files.h"

#include <cstdint>

class VUV3Container;

// The user's choices and the analysis, read and set by the assistant's pages.
struct VUV3RepairChoices {
    bool salvage = false;
    bool fixTVA = false;
    bool convertEuro = false;
    bool convertGroup = false;
    uint32_t deviseOrigine = 0;
    bool clearOrigine = false;
    bool updateNoPiece = false;
    bool repairResources = false;
    bool repairData = false;
};

// What a salvage made: the new file (empty when none could be made) and what became of
// each fork.
struct VUV3RepairOutcome {
    FSSpec newFile;
    unsigned char resourcesMessage[256] = {};
    unsigned char dataMessage[256] = {};
};

// Writes the new file beside the damaged one, each fork repaired or copied as chosen.
void VUV3MakeRepairedFile(const FSSpec& file, const VUV3RepairChoices& choices, VUV3RepairOutcome& outcome);

// Creates the repair assistant for the file and starts it modally; false when no
// assistant window can be shown.
bool DisplayVUV3RepairAssistant(VUV3Container& container, const FSSpec& file);
