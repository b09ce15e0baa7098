#include "import/VUVInstallImport.h"

#include "account/VUVCompte.h"
#include "account/VUVCompteWindows.h"
#include "import/VUVCompteTel.h"
#include "import/VUVAccountExportConverter.h"
#include "register/VUVCompteListImport.h"

namespace {

void ShowInternet(VUVCompte& compte) {
    // Shown again, the module takes what the bank's web view filed meanwhile.
    const bool open = compte.GetCompteInternet() != nullptr;
    VUVCompteTel* module = VUVShowCompteTel(compte);
    if (!module) return;
    if (open) module->LoadDownloadedReleves();
    module->MoveToFront();
}

} // namespace

void VUVInstallImport() {
    VUVCompteWindows windows = VUVGetCompteWindows();
    windows.showInternet = &ShowInternet;
    VUVSetCompteWindows(windows);
    VUVSetAccountExportHooks({&VUVIsAccountExportFile, &VUVRunAccountExportConversion});
}
