#include "app/VUVContainerWindows.h"

namespace {
VUVContainerWindows gContainerWindows;
} // namespace

void VUVSetContainerWindows(const VUVContainerWindows& windows) {
    gContainerWindows = windows;
}

const VUVContainerWindows& VUVGetContainerWindows() {
    return gContainerWindows;
}

CPModelObject* VUVGetModuleObject(VUVModule* module) {
    return module && gContainerWindows.moduleObject ? gContainerWindows.moduleObject(module) : nullptr;
}
