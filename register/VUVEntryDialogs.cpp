#include "register/VUVEntryDialogs.h"

#include "core/CPResourceSet.h"
#include "ui/CPDialogs.h"

namespace {

bool AskName(unsigned char* name) {
    return CPAskDialog(kCPResourceSetPromptStrings, kCPRenamePromptIndex, name);
}

} // namespace

bool VUVTauxTVADialog(unsigned char* name, TauxTVA&, bool, short, bool, PlatformPoint) {
    return AskName(name);
}
