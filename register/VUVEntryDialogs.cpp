#include "register/VUVEntryDialogs.h"

#include "core/CPResourceSet.h"
#include "ui/CPDialogs.h"

namespace {

bool AskName(unsigned char* name) {
    return CPAskDialog(kCPResourceSetPromptStrings, kCPRenamePromptIndex, name);
}

} // namespace

bool VUVCategorieDialog(unsigned char* name, Categorie&, bool, CPResourceSet*, short*, bool, CPResourceSet*,
                        short*, bool, short, bool, PlatformPoint) {
    return AskName(name);
}
bool VUVAffectationDialog(unsigned char* name, Affectation&, short, bool, PlatformPoint) {
    return AskName(name);
}
bool VUVTauxTVADialog(unsigned char* name, TauxTVA&, bool, short, bool, PlatformPoint) {
    return AskName(name);
}
