#include "business/VUVUserTiersHandler.h"

#include "account/VUVCompte.h"
#include "core/CPException.h"
#include "group/VUVUserPreferences.h"
#include "records/Operation.h"

namespace {

CPResourceSet& Required(CPResourceSet* set) {
    if (!set) throw CPException(kParamErr);
    return *set;
}

} // namespace

// ---- third parties and deals

const VUVUserSharedTable kVUVUserTiersTable = {
    [](VUVUserPreferences& group) -> CPResourceSet& { return Required(group.GetTiers()); },
    [](VUVCompte& compte) -> CPResourceSet* { return compte.GetTiers(); },
    &Operation::tiers,
    &SousOperation::tiers,
    kVUVUserTiersStrings,
    0,
    kVUVUserTiersListCommand,
    &VUVUserPreferences::RenameTiers,
    &VUVUserPreferences::ChangeTiers,
    &VUVUserPreferences::TiersIsUsed,
};

const VUVUserSharedTable kVUVUserAffairesTable = {
    [](VUVUserPreferences& group) -> CPResourceSet& { return Required(group.GetAffaires()); },
    [](VUVCompte& compte) -> CPResourceSet* { return compte.GetAffaires(); },
    &Operation::affaire,
    &SousOperation::affaire,
    kVUVUserAffairesStrings,
    0,
    kVUVUserAffairesListCommand,
    &VUVUserPreferences::RenameAffaire,
    &VUVUserPreferences::ChangeAffaire,
    &VUVUserPreferences::AffaireIsUsed,
};
