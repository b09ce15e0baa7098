#include "group/VUVUserModuleWindows.h"

#include <map>

namespace {
// Filled at start-up, before any group opens.
std::map<uint32_t, VUVUserModuleOpener> gOpeners;
VUVUserPrefsEditor gPrefsEditor = nullptr;
} // namespace

void VUVSetUserModuleOpener(uint32_t command, VUVUserModuleOpener opener) {
    if (opener)
        gOpeners[command] = opener;
    else
        gOpeners.erase(command);
}

VUVUserModuleOpener VUVGetUserModuleOpener(uint32_t command) {
    const auto it = gOpeners.find(command);
    return it == gOpeners.end() ? nullptr : it->second;
}

void VUVDoUserShowComptes(VUVUserPreferences& group) {
    if (VUVUserModuleOpener open = VUVGetUserModuleOpener(kVUVUserShowComptesCommand)) open(group);
}

void VUVSetUserPrefsEditor(VUVUserPrefsEditor editor) { gPrefsEditor = editor; }

VUVUserPrefsEditor VUVGetUserPrefsEditor() { return gPrefsEditor; }
