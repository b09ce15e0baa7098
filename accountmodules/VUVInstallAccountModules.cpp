#include "accountmodules/VUVInstallAccountModules.h"

#include "account/VUVCompteWindows.h"
#include "accountmodules/VUVCompteBilan.h"

void VUVInstallAccountModules() {
    VUVCompteWindows windows = VUVGetCompteWindows();
    windows.showBilan = &VUVShowCompteBilan;
    VUVSetCompteWindows(windows);
}
