// An accounting export written to a file: the chosen accounts converted in turn, each
// record written in the layout as it is made into a file beside, under a passing name.
// Only when none of them reported a problem is that file put in place whole, so an
// earlier file of that name stays as it was after a failed conversion or a write error.
#pragma once

#include <cstdint>
#include <vector>

class CPImExStructure;
class CPTabCrStream;
class VUVCompte;
class VUVCompteList;
struct FSSpec;
struct VUVExportComptableInfos;

// Every account is converted, even after one failed (the report then lists all the
// problems). With a register (one account) its selection may be what is exported.
// columns: the user's columns of layouts 14 and 15, else null. True when the file was
// written; a CPException of the file reaches the caller, the passing file removed.
bool VUVExportComptableToFile(const std::vector<VUVCompte*>& comptes, VUVCompteList* list,
                              VUVExportComptableInfos& infos, const CPImExStructure* columns, const FSSpec& file,
                              CPTabCrStream& report);

// Operations up to that date can no longer be changed in these accounts.
void VUVExportComptableLock(const std::vector<VUVCompte*>& comptes, uint32_t upto);
