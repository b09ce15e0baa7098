#include "program/VUVInstallWindows.h"

#include "accounting/VUVExportEcrituresAssistant.h"
#include "accountmodules/VUVInstallAccountModules.h"
#include "business/VUVImmobilisationDialog.h"
#include "business/VUVTiersDialogs.h"
#include "contacts/VUVInstallContacts.h"
#include "displays/VUVInstallDisplays.h"
#include "groupreports/VUVInstallGroupReports.h"
#include "import/VUVInstallImport.h"
#include "mainwindow/VUVDetail.h"
#include "prefs/VUVUserPrefsTabFormView.h"
#include "prefs/VUVComptePrefsTabFormView.h"
#include "prefs/VUVInstallAssistants.h"
#include "register/VUVInstallRegister.h"
#include "sync/journal/VUVInstallSyncJournal.h"
#include "sync/shop/VUVProDownloadPimbrelData.h"
#include "ui/CPInstallUserInterface.h"

// Each installer writes its own members of the floors' registries (core's command items,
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
