#include "prefs/VUVInstallAssistants.h"

#include "app/VUVContainerAssistants.h"
#include "prefs/VUVNewGroupAssistant.h"

void VUVInstallAssistants() {
    VUVContainerAssistants assistants = VUVGetContainerAssistants();
    assistants.newGroup = &DisplayNewGroupAssistantForm;
    VUVSetContainerAssistants(assistants);
}
