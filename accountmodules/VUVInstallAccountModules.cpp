#include "accountmodules/VUVInstallAccountModules.h"

#include "account/VUVCompteWindows.h"
#include "accountmodules/VUVCompteBilan.h"
#include "accountmodules/VUVCompteReleves.h"
#include "accountmodules/VUVCompteTresor.h"
#include "accountmodules/VUVCompteTitres.h"

void VUVInstallAccountModules() {
    VUVCompteWindows windows = VUVGetCompteWindows();
    windows.showBilan = &VUVShowCompteBilan;
    windows.showReleves = &VUVShowCompteReleves;
    windows.showTresor = &VUVShowCompteTresor;
    windows.showTitres = &VUVShowCompteTitres;
    VUVSetCompteWindows(windows);
}
