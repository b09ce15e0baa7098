#include "records/VUVCompteTiersSets.h"

#include "records/VUVCompteSettingsSets.h"

VUVCompteTiersSet::VUVCompteTiersSet(VUVCompteServices& account, CPResourceStorage& storage)
    : VUVEncodedSortableSet_T<UserTiers>(storage, kVUVTiersType, VUVGetCompteIndexSet(account),
                                         kVUVTiersSortIndexID),
      mCompte(account) {}

VUVCompteAffairesSet::VUVCompteAffairesSet(VUVCompteServices& account, CPResourceStorage& storage)
    : VUVEncodedSortableSet_T<UserAffaire>(storage, kVUVAffairesType, VUVGetCompteIndexSet(account),
                                           kVUVAffairesSortIndexID),
      mCompte(account) {}
