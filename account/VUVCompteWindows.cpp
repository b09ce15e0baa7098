#include "account/VUVCompteWindows.h"

namespace {
VUVCompteWindows gCompteWindows;
} // namespace

void VUVSetCompteWindows(const VUVCompteWindows& windows) {
    gCompteWindows = windows;
}

const VUVCompteWindows& VUVGetCompteWindows() {
    return gCompteWindows;
}
