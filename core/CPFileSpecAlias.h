// A handle on one file reference kept as a record of a store: the store and the
// record's id (0 for none yet).
#pragma once

#include "core/CPResourceStorage.h"
#include "platform/Files.h"

class CPFileSpecAlias {
public:
    explicit CPFileSpecAlias(CPResourceStorage& storage, short id = 0) : mStorage(storage), mID(id) {}

    short GetID() const { return mID; }
    void SetID(short id) { mID = id; }

    // Records target, relative to base (may be null), under the id held, or under a
    // new id that is kept when none is held yet.
    bool MakeAlias(const FSSpec& target, const FSSpec* base);
    // false when no reference has the id.
    bool UpdateAlias(const FSSpec& target, const FSSpec* base);
    // true with the file; false when it cannot be found or the user cancels.
    bool ResolveAlias(bool ask, const unsigned char* prompt, const uint32_t* types, short typeCount,
                      const FSSpec* base, FSSpec* target);
    // Removes the reference and its alias data; the id stays held. false when no
    // reference has the id.
    bool DeleteAlias();
    bool AliasIsPresent();

private:
    CPResourceStorage& mStorage;
    short mID;
};
