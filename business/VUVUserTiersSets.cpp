#include "business/VUVUserTiersSets.h"

#include "records/UserCompte.h"

#include <cstddef>

bool VUVUserTiersKindSet::IsConcerned(const unsigned char*, const void* data, uint32_t size) {
    static_assert(offsetof(UserTiers, type) == 0);
    if (!data || size < sizeof(TypeOfTiers)) return false;
    return *static_cast<const TypeOfTiers*>(data) == mKind;
}

bool VUVUserTiersKindSet::IsConcerned(short id) {
    CPResourceSet* parent = GetParent();
    UserTiers record;
    if (!parent || !parent->ResourceExists(id) || !parent->ReadResource(id, &record, sizeof record)) return false;
    return IsConcerned(nullptr, &record, sizeof record);
}
