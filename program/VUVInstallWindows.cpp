#include "program/VUVInstallWindows.h"

#include "accounting/VUVExportEcrituresAssistant.h"
#include "business/VUVTiersDialogs.h"
#include "contacts/VUVInstallContacts.h"
#include "displays/VUVInstallDisplays.h"
#include "groupreports/VUVInstallGroupReports.h"
#include "import/VUVInstallImport.h"
#include "prefs/VUVUserPrefsTabFormView.h"
#include "prefs/VUVComptePrefsTabFormView.h"
#include "prefs/VUVInstallAssistants.h"
#include "register/VUVInstallRegister.h"
#include "sync/journal/VUVInstallSyncJournal.h"
#include "sync/shop/VUVProDownloadPimbrelData.h"

void VUVInstallWindows() {
    // The register first: the others add to the account's window table it fills.
    VUVInstallRegister();
    VUVInstallDisplays();
    VUVInstallContacts();
    VUVInstallImport();
    VUVInstallGroupReports();
    VUVInstallPrefs();
    VUVInstallAccounting();
    VUVInstallComptePrefs();
    VUVInstallSyncJournal();
    VUVInstallShopDownload();
    VUVInstallAssistants();
    VUVInstallBusinessDialogs();
}
