// The import of a 2035 export into the open group: its categories with their families,
// third parties, VAT rates and fixed assets go into the group's tables, and each bank
// account of the file, then a private account, becomes a new account file beside the
// group file, filled with the tables, its recurring entries and its entries. Everything
// is added: nothing the group holds is changed, and no file of its folder is replaced.
#pragma once

#include "import/VUVABC2035File.h"

#include <string>
#include <vector>

class VUVUserPreferences;
struct FSSpec;

// The whole import from the file into the open group, asking whether bordereaux become
// operations with splits. A file that cannot be opened throws; one that cannot be read
// is refused with an alert naming its line before anything is made; a failure on the
// way is told with the accounts made so far. Answers false, as callers expect.
bool VUVProImportABC2035File(const FSSpec& file);

// The import of lists already read. bordereaux: a bordereau becomes one operation whose
// splits are its lines' allocations (else each line an operation). The names of the
// account files made are added to made as they are made; what stops the import is
// thrown, what was made staying.
void VUVImportABC2035Lists(VUVUserPreferences& group, const VUVABC2035Lists& lists, bool bordereaux,
                           std::vector<std::string>& made);
