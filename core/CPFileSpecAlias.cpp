#include "core/CPFileSpecAlias.h"

#include "core/CPFileAlias.h"

bool CPFileSpecAlias::MakeAlias(const FSSpec& target, const FSSpec* base) {
    if (mID != 0) return CPMakeAliasResourceWithID(base, target, mStorage, mID);
    // The new id is kept only once the reference is written.
    short id = 0;
    const bool made = CPMakeAliasResource(base, target, mStorage, &id);
    if (made) mID = id;
    return made;
}

bool CPFileSpecAlias::UpdateAlias(const FSSpec& target, const FSSpec* base) {
    return mID != 0 && CPUpdateAliasResource(mStorage, mID, base, target);
}

bool CPFileSpecAlias::ResolveAlias(bool ask, const unsigned char* prompt, const uint32_t* types, short typeCount,
                                   const FSSpec* base, FSSpec* target) {
    return mID != 0 && CPResolveAliasResource(mStorage, mID, ask, prompt, types, typeCount, base, target);
}

bool CPFileSpecAlias::DeleteAlias() {
    return mID != 0 && CPDeleteAliasResource(mStorage, mID);
}

bool CPFileSpecAlias::AliasIsPresent() {
    return mID != 0 && CPAliasResourceIsPresent(mStorage, mID);
}
