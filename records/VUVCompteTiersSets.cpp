#include "records/VUVCompteTiersSets.h"

#include "records/VUVCompteSetHelpers.h"
#include "records/VUVCompteSettingsSets.h"

VUVCompteTiersSet::VUVCompteTiersSet(VUVCompteServices& account, CPResourceStorage& storage)
    : VUVEncodedSortableSet_T<UserTiers>(storage, kVUVTiersType, VUVGetCompteIndexSet(account),
                                         kVUVTiersSortIndexID),
      mCompte(account) {}

unsigned char* VUVCompteTiersSet::GetResourceSetName(unsigned char* name) {
    return VUVCopySetText(kVUVCompteSetStrings, kVUVTiersSetNameIndex, name);
}
unsigned char* VUVCompteTiersSet::GetNewResourceName(unsigned char* name) {
    return VUVCopySetText(kVUVCompteSetStrings, kVUVNewTiersNameIndex, name);
}

VUVCompteAffairesSet::VUVCompteAffairesSet(VUVCompteServices& account, CPResourceStorage& storage)
    : VUVEncodedSortableSet_T<UserAffaire>(storage, kVUVAffairesType, VUVGetCompteIndexSet(account),
                                           kVUVAffairesSortIndexID),
      mCompte(account) {}

unsigned char* VUVCompteAffairesSet::GetResourceSetName(unsigned char* name) {
    return VUVCopySetText(kVUVCompteSetStrings, kVUVAffairesSetNameIndex, name);
}
unsigned char* VUVCompteAffairesSet::GetNewResourceName(unsigned char* name) {
    return VUVCopySetText(kVUVCompteSetStrings, kVUVNewAffaireNameIndex, name);
}
