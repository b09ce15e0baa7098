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

// ---- third parties

VUVUserTiersHandler::VUVUserTiersHandler(VUVUserPreferences& group)
    : VUVUserResourceHandler(group), mUserSet(Required(group.GetTiers())) {}

CPResourceSet* VUVUserTiersHandler::GetCompteResourceSet(VUVCompte& compte) {
    return compte.GetTiers();
}

short VUVUserTiersHandler::GetCompteID(VUVCompte&, Operation& op) {
    return op.tiers;
}

short VUVUserTiersHandler::GetCompteID(VUVCompte&, Operation&, SousOperation& line) {
    return line.tiers;
}

void VUVUserTiersHandler::EditResources() {
    mUserPrefs.DoCommand(kVUVUserTiersListCommand);
}

bool VUVUserTiersHandler::RenameResource(short id, unsigned char* name) {
    return RenameShared(id, name, kVUVUserTiersStrings, &VUVUserPreferences::RenameTiers);
}

bool VUVUserTiersHandler::GroupResources(CPArray_T<short>& ids) {
    return GroupShared(ids, kVUVUserTiersStrings, &VUVUserPreferences::ChangeTiers);
}

bool VUVUserTiersHandler::DeleteResource(short id) {
    return DeleteShared(id, kVUVUserTiersStrings, &VUVUserPreferences::TiersIsUsed);
}

// ---- deals

VUVUserAffairesHandler::VUVUserAffairesHandler(VUVUserPreferences& group)
    : VUVUserResourceHandler(group), mUserSet(Required(group.GetAffaires())) {}

CPResourceSet* VUVUserAffairesHandler::GetCompteResourceSet(VUVCompte& compte) {
    return compte.GetAffaires();
}

short VUVUserAffairesHandler::GetCompteID(VUVCompte&, Operation& op) {
    return op.affaire;
}

short VUVUserAffairesHandler::GetCompteID(VUVCompte&, Operation&, SousOperation& line) {
    return line.affaire;
}

void VUVUserAffairesHandler::EditResources() {
    mUserPrefs.DoCommand(kVUVUserAffairesListCommand);
}

bool VUVUserAffairesHandler::RenameResource(short id, unsigned char* name) {
    return RenameShared(id, name, kVUVUserAffairesStrings, &VUVUserPreferences::RenameAffaire);
}

bool VUVUserAffairesHandler::GroupResources(CPArray_T<short>& ids) {
    return GroupShared(ids, kVUVUserAffairesStrings, &VUVUserPreferences::ChangeAffaire);
}

bool VUVUserAffairesHandler::DeleteResource(short id) {
    return DeleteShared(id, kVUVUserAffairesStrings, &VUVUserPreferences::AffaireIsUsed);
}
