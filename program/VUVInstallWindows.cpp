#include "program/VUVInstallWindows.h"

#include "accounting/VUVExportEcrituresAssistant.h"
#include "accountmodules/VUVInstallAccountModules.h"
#include "accountmodules/detail/VUVOpSelectionMaskDialog.h"
#include "business/VUVImmobilisationDialog.h"
#include "business/VUVTiersDialogs.h"
#include "contacts/VUVInstallContacts.h"
#include "core/CPCoreHooks.h"
#include "displays/VUVInstallDisplays.h"
#include "groupreports/VUVInstallGroupReports.h"
#include "import/VUVInstallImport.h"
#include "mainwindow/VUVDetail.h"
#include "prefs/VUVUserPrefsTabFormView.h"
#include "prefs/VUVComptePrefsTabFormView.h"
#include "prefs/VUVInstallAssistants.h"
#include "records/VUVRecordHooks.h"
#include "records/VUVSelectionMask.h"
#include "register/VUVInstallRegister.h"
#include "script/CPScriptStock.h"
#include "sync/journal/VUVInstallSyncJournal.h"
#include "sync/shop/VUVProDownloadPimbrelData.h"
#include "ui/CPInstallUserInterface.h"
#include "ui/CPUiHooks.h"

// Each installer writes its own members of the floors' registries (core/CPCoreHooks.h,
// records/VUVRecordHooks.h, script/CPScriptHooks.h, account/VUVDocumentHooks.h,
// mainwindow/VUVMainWindowHooks.h, register/VUVRegisterHooks.h, business/VUVBusinessHooks.h);
// no installer calls another folder's.
void VUVInstallWindows() {
    CPInstallUserInterface();
    VUVInstallRegister();
    VUVInstallDetailWindows();
    VUVInstallDisplays();
    VUVInstallAccountModules();
    VUVInstallContacts();
    VUVInstallImport();
    VUVInstallGroupReports();
    VUVInstallPrefs();
    VUVInstallAccounting();
    VUVInstallImmobilisationEditor();
    VUVInstallComptePrefs();
    VUVInstallSyncJournal();
    VUVInstallShopDownload();
    VUVInstallAssistants();
    VUVInstallBusinessDialogs();
}

void VUVInstallApplication(const VUVApplicationServices& services) {
    gCoreHooks.clipboard = services.clipboard;
    gCoreHooks.helpViewer = services.helpViewer;
    gUiHooks.graphWindowMaker = services.graphWindowMaker;
    CPInstallStockScripts(true);
    // Saved selections and filtered totals read their criteria through the program's module.
    gRecordHooks.selectionModule = &VUVGetOpSelectionModule();
    gRecordHooks.selectionEditor = &VUVEditSelection;
}

void VUVUninstallApplication() {
    gRecordHooks.selectionEditor = nullptr;
    gRecordHooks.selectionModule = nullptr;
    CPInstallStockScripts(false);
    gCoreHooks.helpViewer = nullptr;
    gUiHooks.graphWindowMaker = nullptr;
    gCoreHooks.clipboard = nullptr;
}
