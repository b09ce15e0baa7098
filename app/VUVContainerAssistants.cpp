#include "app/VUVContainerAssistants.h"

namespace {
VUVContainerAssistants gAssistants;
} // namespace

void VUVSetContainerAssistants(const VUVContainerAssistants& assistants) {
    gAssistants = assistants;
}

const VUVContainerAssistants& VUVGetContainerAssistants() {
    return gAssistants;
}
