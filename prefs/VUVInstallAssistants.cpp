#include "prefs/VUVInstallAssistants.h"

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
    VUVContainerAssistants assistants = VUVGetContainerAssistants();
    assistants.newGroup = &DisplayNewGroupAssistantForm;
    assistants.newComptes = &DisplayNewComptesAssistantForm;
    assistants.newCompte = &VUVDisplayNewCompteAssistantForm;
    assistants.compteSetup = &VUVDisplayCompteSetupAssistantForm;
    assistants.compteHistorique = &VUVDisplayCompteHistoriqueAssistantForm;
    assistants.compteConvertDevise = &VUVDisplayCompteConvertDeviseAssistantForm;
    assistants.userConvertDevise = &VUVDisplayUserConvertDeviseAssistantForm;
    assistants.importComptes = &DisplayImportComptesAssistantForm;
    assistants.preferences = &VUVDisplayPreferencesForm;
    assistants.updateDevises = &VUVDisplayUserDevisesUpdater;
    VUVSetContainerAssistants(assistants);
}

void VUVRunAfterAssistant(std::function<void()> work) {
    PlatformTimer::Schedule(0, false, {PlatformRunLoopMode::Default, PlatformRunLoopMode::ModalPanel},
                            [work = std::move(work)] { work(); });
}
