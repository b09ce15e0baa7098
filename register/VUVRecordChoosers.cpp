#include "register/VUVRecordChoosers.h"

#include "account/VUVCompte.h"
#include "records/VUVCompteReferenceSets.h"
#include "records/VUVOperationAutoSets.h"
#include "ui/CPChoosers.h"

namespace {

bool ChooseRecord(CPResourceSet* set, short* id, PlatformPoint* where, unsigned char* key, short* modifiers) {
    *id = 0;
    if (!set) return false;
    unsigned char title[256];
    set->GetResourceSetName(title);
    CPChooseResourceSetDialog chooser(title, nullptr, set, false, nullptr, false);
    PlatformPoint place{-1, -1};
    if (!where) where = &place;
    unsigned char noKey = 0;
    short noModifiers = 0;
    short chosen = 0;
    if (!chooser.ChooseOneItem(&chosen, key ? key : &noKey, modifiers ? modifiers : &noModifiers, where)) return false;
    *id = chosen;
    return chosen != 0;
}

} // namespace

bool VUVCompteChooseOpPredefinieDialog(VUVCompte& compte, short* id, PlatformPoint* where, unsigned char* key,
                                       short* modifiers) {
    return ChooseRecord(compte.GetOpPredefinies(), id, where, key, modifiers);
}

bool VUVCompteChooseSsOpPredefinieDialog(VUVCompte& compte, short* id, PlatformPoint* where, unsigned char* key,
                                         short* modifiers) {
    return ChooseRecord(compte.GetSousOpPredefinies(), id, where, key, modifiers);
}

bool VUVCompteChooseTitreDialog(VUVCompte& compte, short* id, PlatformPoint* where, unsigned char* key, short* modifiers) {
    return ChooseRecord(compte.GetTitres(), id, where, key, modifiers);
}
