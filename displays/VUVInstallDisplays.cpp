#include "displays/VUVInstallDisplays.h"

#include "displays/account/VUVMainWindowCompteItem.h"
#include "accountmodules/VUVInstallAccountModules.h"
#include "displays/group/VUVMainWindowGroupeDisplay.h"
#include "displays/group/VUVMainWindowGroupeItem.h"
#include "mainwindow/VUVMainWindow.h"

void VUVInstallDisplays() {
    VUVMainWindowDisplayHooks hooks;
    hooks.makeGroupItem = &VUVMakeGroupeItem;
    hooks.doGoToCommand = &VUVMainWindowGroupeDisplay::sDoCommand;
    hooks.getGoToCommandState = &VUVMainWindowGroupeDisplay::sGetCommandState;
    hooks.makeCompteItem = &VUVMakeCompteItem;
    VUVSetMainWindowDisplayHooks(hooks);
    VUVInstallAccountModules();
}
