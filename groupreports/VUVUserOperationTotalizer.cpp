#include "groupreports/VUVUserOperationTotalizer.h"

#include "group/VUVUserRecordFilters.h"

VUVUserAffectationsTotaux::VUVUserAffectationsTotaux(VUVUserPreferences& group, bool ttc,
                                                     const VUVUserSharedField& field)
    : VUVUserModuleOperationTotalizer_T<VUVOperationResTimeTotalizer>(group), mField(field),
      mAffectations(field.groupSet(group)) {
    mModule = kModuleBilan;
    mTotalTTC = ttc;
    // Listens to the allocations and loads.
    SetResourceSet(mAffectations);
}

void VUVUserAffectationsTotaux::AddCompte(VUVUserCompteServices& compte, bool bulk) {
    mCacheIDs = true;
    mIDs.clear();
    try {
        VUVUserModuleOperationTotalizer_T::AddCompte(compte, bulk);
    } catch (...) {
        mCacheIDs = false;
        throw;
    }
    mCacheIDs = false;
}

void VUVUserAffectationsTotaux::RemoveCompte(VUVUserCompteServices& compte, bool bulk) {
    mCacheIDs = true;
    mIDs.clear();
    try {
        VUVUserModuleOperationTotalizer_T::RemoveCompte(compte, bulk);
    } catch (...) {
        mCacheIDs = false;
        throw;
    }
    mCacheIDs = false;
}

short VUVUserAffectationsTotaux::GroupID(VUVCompteServices& compte, short id) {
    if (id == 0 || !mAffectations) return 0;
    if (mCacheIDs) {
        if (auto it = mIDs.find(id); it != mIDs.end()) return it->second;
    }
    short groupID = 0;
    CPResourceSet* own = mField.compteSet(compte);
    Str255 name = {0};
    if (own && own->ResourceExists(id)) {
        own->GetResourceName(id, name);
        groupID = VUVFindUserRecord(mAffectations, name);
    }
    if (mCacheIDs) mIDs.emplace(id, groupID);
    return groupID;
}

short VUVUserAffectationsTotaux::GetResourceID(VUVCompteServices& compte, Operation& op) {
    return GroupID(compte, mField.ofOperation(op));
}

short VUVUserAffectationsTotaux::GetResourceID(VUVCompteServices& compte, Operation&, SousOperation& line) {
    return GroupID(compte, mField.ofLine(line));
}
