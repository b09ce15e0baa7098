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
