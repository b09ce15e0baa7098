#include "import/VUVInstallImport.h"

#include "account/VUVCompte.h"
#include "account/VUVCompteWindows.h"
#include "import/VUVCompteTel.h"
#include "import/VUVAccountExportConverter.h"
#include "register/VUVCompteListImport.h"

namespace {

void ShowInternet(VUVCompte& compte) {
    VUVCompteTel* module = VUVShowCompteTel(compte);
    if (module) module->MoveToFront();
}

} // namespace

void VUVInstallImport() {
    VUVCompteWindows windows = VUVGetCompteWindows();
    windows.showInternet = &ShowInternet;
    VUVSetCompteWindows(windows);
    VUVSetAccountExportHooks({&VUVIsAccountExportFile, &VUVRunAccountExportConversion});
}
