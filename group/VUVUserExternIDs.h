// The group's set of third parties' ids in outside address books, read and written
// as whole VUVExternID records, in the form the third party's id rules take.
#pragma once

#include "core/CPResourceSet.h"
#include "records/UserCompte.h"

#include <algorithm>

class VUVUserExternIDs {
public:
    explicit VUVUserExternIDs(CPResourceSet& set) : mSet(set) {}

    bool ResourceExists(short id) { return mSet.ResourceExists(id); }
    // A record stored shorter than the layout reads as an empty id past its end.
    void GetResource(short id, VUVExternID* record) {
        *record = VUVExternID();
        const uint32_t size = std::min<uint32_t>(mSet.GetResourceSize(id), sizeof *record);
        mSet.GetResource(id, record, size);
        record->id[0] = uint8_t(std::min<uint32_t>(record->id[0], size > 0 ? size - 1 : 0));
    }
    void SetResource(short id, const VUVExternID& record) { mSet.SetResource(id, &record, sizeof record); }
    void RemoveResource(short id) { mSet.RemoveResource(id); }
    short GetUniqueID() { return mSet.GetUniqueID(); }
    void AddResource(short id, unsigned char* name, const VUVExternID& record, short* position) {
        mSet.AddResource(id, name, &record, sizeof record, position);
    }

private:
    CPResourceSet& mSet;
};
