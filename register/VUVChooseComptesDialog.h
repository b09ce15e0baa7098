// Lets the user tick account files among a list. Until the register's windows exist
// it asks, through the platform's user interaction, for the names of the accounts to
// tick, separated by ';' (every account ticked at first).
#pragma once

#include "platform/Files.h"

#include <vector>

// chosen receives the ticked files in the list's order; false when cancelled or when
// a name is no account's of the list.
bool VUVChooseComptesDialog(const std::vector<FSSpec>& files, std::vector<FSSpec>& chosen);

enum : short { kVUVChooseComptesStrings = 448, kVUVChooseComptesPromptIndex = 1 };
