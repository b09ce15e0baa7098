#include "group/VUVUserModuleWindows.h"

#include "account/VUVDocumentHooks.h"

VUVUserModuleOpener VUVGetUserModuleOpener(uint32_t command) {
    const auto it = gDocumentHooks.userModules.find(command);
    return it == gDocumentHooks.userModules.end() ? nullptr : it->second;
}

void VUVDoUserShowComptes(VUVUserPreferences& group) {
    if (VUVUserModuleOpener open = VUVGetUserModuleOpener(kVUVUserShowComptesCommand)) open(group);
}
