// The account choosers: one open account in a list, or several accounts ticked in a
// list where every account starts ticked. Rows are told apart by position, so any
// name, even one with a semicolon or one that two accounts share, can be chosen.
// Keys: the arrows and typing move between rows, Space ticks or unticks the current
// row, Return confirms and Escape cancels; a click ticks or unticks a row.
#pragma once

#include "platform/Files.h"

#include <vector>

class VUVCompte;

enum : short { kVUVChooseComptesStrings = 359, kVUVChooseComptesTitleIndex = 26 };

// chosen receives the ticked files in the list's order (their file names are listed);
// false when cancelled or when no file is ticked.
bool VUVChooseComptesDialog(const std::vector<FSSpec>& files, std::vector<FSSpec>& chosen);
// The same over accounts, listed by name; true with an empty choice when the user
// confirms with no account ticked, false when cancelled.
bool VUVChooseComptesDialog(const std::vector<VUVCompte*>& comptes, std::vector<VUVCompte*>& chosen);

// One account of the list, chosen by its row; the current account is left out when
// leaveOut is given. *chosen is unchanged when cancelled (false).
bool VUVChooseCompteDialog(const std::vector<VUVCompte*>& comptes, VUVCompte** chosen, const VUVCompte* leaveOut);
