#include "displays/VUVInstallDisplays.h"

#include "displays/account/VUVMainWindowCompteItem.h"
#include "displays/group/VUVMainWindowGroupeDisplay.h"
#include "displays/group/VUVMainWindowGroupeItem.h"
#include "mainwindow/VUVMainWindow.h"
#include "mainwindow/VUVMainWindowHooks.h"

void VUVInstallDisplays() {
    gMainWindowHooks.displays.makeGroupItem = &VUVMakeGroupeItem;
    gMainWindowHooks.displays.doGoToCommand = &VUVMainWindowGroupeDisplay::sDoCommand;
    gMainWindowHooks.displays.getGoToCommandState = &VUVMainWindowGroupeDisplay::sGetCommandState;
    gMainWindowHooks.displays.makeCompteItem = &VUVMakeCompteItem;
}
