#include "records/VUVCompteTiersSets.h"

#include "records/VUVCompteSetHelpers.h"
#include "records/VUVCompteSettingsSets.h"

VUVCompteTiersSet::VUVCompteTiersSet(VUVCompteServices& account, CPResourceStorage& storage)
    : VUVCompteSortableSet_T<UserTiers>(account, storage, kVUVTiersType, kVUVTiersSortIndexID,
                                        kVUVTiersSetNameIndex, kVUVNewTiersNameIndex, kVUVCompteSetStrings) {}

VUVCompteAffairesSet::VUVCompteAffairesSet(VUVCompteServices& account, CPResourceStorage& storage)
    : VUVCompteSortableSet_T<UserAffaire>(account, storage, kVUVAffairesType, kVUVAffairesSortIndexID,
                                          kVUVAffairesSetNameIndex, kVUVNewAffaireNameIndex,
                                          kVUVCompteSetStrings) {}
