// The account's payment cards among its payment modes, and those of them whose
// operations come on statements of their own. Both are live views of the account's
// mode set: a mode changed, added or removed there joins or leaves them at once.
#pragma once

#include "core/CPResourceSet_T.h"
#include "records/Mode.h"

// The two kinds of payment card among the mode kinds.
constexpr bool VUVModeIsCarte(const Mode& mode) {
    return mode.type == 2 || mode.type == 3;
}

class VUVCartesResourceSet : public CPSubResourceSet_T<Mode> {
public:
    explicit VUVCartesResourceSet(CPResourceSet_T<Mode>& modes) : CPSubResourceSet_T<Mode>(modes) {}
    using CPSubResourceSet_T<Mode>::IsConcerned;
    bool IsConcerned(const unsigned char*, Mode& mode) override { return VUVModeIsCarte(mode); }
};

class VUVCartesSepareesResourceSet : public VUVCartesResourceSet {
public:
    explicit VUVCartesSepareesResourceSet(CPResourceSet_T<Mode>& modes) : VUVCartesResourceSet(modes) {}
    using VUVCartesResourceSet::IsConcerned;
    bool IsConcerned(const unsigned char* name, Mode& mode) override {
        return VUVCartesResourceSet::IsConcerned(name, mode) && mode.releveSepare;
    }
};
