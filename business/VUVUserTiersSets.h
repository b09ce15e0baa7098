// Live views of the group's third parties by kind: the clients (kind 1) that the
// sales by client list, the suppliers (kind 2). Each follows the group's set as
// third parties are added, changed or removed.
#pragma once

#include "core/CPSubResourceSet.h"
#include "records/RecordConventions.h"

// Kinds of third party.
enum : TypeOfTiers {
    kTiersClient = 1,
    kTiersFournisseur = 2,
    kTiersSalarie = 3,
    kTiersAutre = 4,
    kTiersAssocie = 5,
};

class VUVUserTiersKindSet : public CPSubResourceSet {
public:
    VUVUserTiersKindSet(CPResourceSet& tiers, TypeOfTiers kind) : CPSubResourceSet(tiers), mKind(kind) {}
    TypeOfTiers GetKind() const { return mKind; }
    // A record too short to hold its kind belongs to no kind.
    bool IsConcerned(const unsigned char* name, const void* data, uint32_t size) override;
    // The parent's record of that id, tested as above.
    bool IsConcerned(short id) override;

private:
    TypeOfTiers mKind;
};

class VUVUserClientsSet : public VUVUserTiersKindSet {
public:
    explicit VUVUserClientsSet(CPResourceSet& tiers) : VUVUserTiersKindSet(tiers, kTiersClient) {}
};

class VUVUserFournisseursSet : public VUVUserTiersKindSet {
public:
    explicit VUVUserFournisseursSet(CPResourceSet& tiers) : VUVUserTiersKindSet(tiers, kTiersFournisseur) {}
};
