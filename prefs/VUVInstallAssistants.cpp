#include "prefs/VUVInstallAssistants.h"

#include "app/VUVContainerAssistants.h"
#include "platform/event/PlatformEvent.h"
#include "prefs/VUVCompteSetupAssistant.h"
#include "prefs/VUVNewCompteAssistant.h"
#include "prefs/VUVNewComptesAssistant.h"
#include "prefs/VUVNewGroupAssistant.h"

void VUVInstallAssistants() {
    VUVContainerAssistants assistants = VUVGetContainerAssistants();
    assistants.newGroup = &DisplayNewGroupAssistantForm;
    assistants.newComptes = &DisplayNewComptesAssistantForm;
    assistants.newCompte = &VUVDisplayNewCompteAssistantForm;
    assistants.compteSetup = &VUVDisplayCompteSetupAssistantForm;
    VUVSetContainerAssistants(assistants);
}

void VUVRunAfterAssistant(std::function<void()> work) {
    PlatformTimer::Schedule(0, false, {PlatformRunLoopMode::Default, PlatformRunLoopMode::ModalPanel},
                            [work = std::move(work)] { work(); });
}
