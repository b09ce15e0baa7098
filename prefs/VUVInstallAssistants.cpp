#include "prefs/VUVInstallAssistants.h"

#include "account/VUVDocumentHooks.h"
#include "app/VUVContainerAssistants.h"
#include "platform/event/PlatformEvent.h"
#include "prefs/VUVCompteSetupAssistant.h"
#include "prefs/VUVDeviseAssistants.h"
#include "prefs/VUVImportComptesAssistant.h"
#include "prefs/VUVPreferencesForm.h"
#include "prefs/VUVUserDevisesUpdater.h"
#include "prefs/VUVNewCompteAssistant.h"
#include "prefs/VUVNewComptesAssistant.h"
#include "prefs/VUVNewGroupAssistant.h"

void VUVInstallAssistants() {
    gDocumentHooks.assistants.newGroup = &DisplayNewGroupAssistantForm;
    gDocumentHooks.assistants.newComptes = &DisplayNewComptesAssistantForm;
    gDocumentHooks.assistants.newCompte = &VUVDisplayNewCompteAssistantForm;
    gDocumentHooks.assistants.compteSetup = &VUVDisplayCompteSetupAssistantForm;
    gDocumentHooks.assistants.compteHistorique = &VUVDisplayCompteHistoriqueAssistantForm;
    gDocumentHooks.assistants.compteConvertDevise = &VUVDisplayCompteConvertDeviseAssistantForm;
    gDocumentHooks.assistants.userConvertDevise = &VUVDisplayUserConvertDeviseAssistantForm;
    gDocumentHooks.assistants.importComptes = &DisplayImportComptesAssistantForm;
    gDocumentHooks.assistants.preferences = &VUVDisplayPreferencesForm;
    gDocumentHooks.assistants.updateDevises = &VUVDisplayUserDevisesUpdater;
}

void VUVRunAfterAssistant(std::function<void()> work) {
    PlatformTimer::Schedule(0, false, {PlatformRunLoopMode::Default, PlatformRunLoopMode::ModalPanel},
                            [work = std::move(work)] { work(); });
}
