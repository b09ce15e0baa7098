#include "import/VUVInstallImport.h"

#include "account/VUVCompte.h"
#include "account/VUVCompteWindows.h"
#include "account/VUVDocumentHooks.h"
#include "import/VUVAccountExportConverter.h"
#include "import/VUVCompteTel.h"
#include "import/VUVStatementReaders.h"
#include "register/VUVCompteListImport.h"
#include "register/VUVRegisterHooks.h"

namespace {

void ShowInternet(VUVCompte& compte) {
    // Shown again, the module takes what the bank's web view filed meanwhile.
    const bool open = compte.GetCompteInternet() != nullptr;
    VUVCompteTel* module = VUVShowCompteTel(compte);
    if (!module) return;
    if (open) module->LoadDownloadedReleves();
    module->MoveToFront();
}

// A statement chosen in the register's import: loaded as the bank data's own command
// loads a file, then its first line to handle chosen.
bool LoadStatement(VUVCompte& compte, const FSSpec& file) {
    VUVCompteTel* module = VUVShowCompteTel(compte);
    if (!module) return false;
    module->MoveToFront();
    if (!module->LoadBanqueFile(file, false, true)) return false;
    module->DoUserFindFirstValidData(false);
    return true;
}

} // namespace

void VUVInstallImport() {
    gDocumentHooks.compte.showInternet = &ShowInternet;
    gRegisterHooks.accountExport = {&VUVIsAccountExportFile, &VUVRunAccountExportConversion};
    gRegisterHooks.statementFile = {&VUVRecogniseStatementFile, &LoadStatement};
}
