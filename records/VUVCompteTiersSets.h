// The account's third parties and deals, in the user's order, their reader forms,
// and the set of identifiers of third parties in outside address books.
#pragma once

#include "records/UserCompte.h"
#include "records/VUVCompteSetHelpers.h"
#include "records/VUVEncodedSet_T.h"

class VUVCompteServices;

constexpr uint32_t kVUVTiersType = CPFourCC("CLFO");
constexpr uint32_t kVUVAffairesType = CPFourCC("AFFA");
constexpr uint32_t kVUVExternIDType = CPFourCC("EXID");
constexpr short kVUVTiersSortIndexID = 1016;
constexpr short kVUVAffairesSortIndexID = 1018;

class VUVCompteTiersSet : public VUVCompteSortableSet_T<UserTiers> {
public:
    VUVCompteTiersSet(VUVCompteServices& account, CPResourceStorage& storage);
};

class VUVCompteAffairesSet : public VUVCompteSortableSet_T<UserAffaire> {
public:
    VUVCompteAffairesSet(VUVCompteServices& account, CPResourceStorage& storage);
};

class VUVCompteReaderTiersSet : public VUVEncodedResourceSet_T<UserTiers> {
public:
    explicit VUVCompteReaderTiersSet(CPResourceStorage& storage)
        : VUVEncodedResourceSet_T<UserTiers>(storage, kVUVTiersType) {}
};

class VUVCompteReaderAffairesSet : public VUVEncodedResourceSet_T<UserAffaire> {
public:
    explicit VUVCompteReaderAffairesSet(CPResourceStorage& storage)
        : VUVEncodedResourceSet_T<UserAffaire>(storage, kVUVAffairesType) {}
};

// One identifier (a text of up to 255 characters) a record; names unique.
class VUVExternIDResourceSet : public VUVEncodedResourceSet_T<VUVExternID> {
public:
    explicit VUVExternIDResourceSet(CPResourceStorage& storage)
        : VUVEncodedResourceSet_T<VUVExternID>(storage, kVUVExternIDType) {}
};
