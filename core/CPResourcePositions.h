// The places (from 1) of a record set's records in its store's order, for a set without
// an index of its own. The set keeps it as it adds and removes records: a record's
// place costs a few steps instead of a read of every record, and removing one renumbers
// those after it without touching them.
#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

class CPResourcePositions {
public:
    void Clear();
    // Records listed.
    short Count() const { return mCount; }
    // The record after the last; an id already listed keeps its first place.
    void Append(short id);
    // false when id is not listed.
    bool Remove(short id);
    // 0 when id is not listed.
    short PlaceOf(short id) const;

private:
    static constexpr int32_t kGone = INT32_MIN;
    int32_t Prefix(size_t slot) const; // live records in slots 1..slot
    void Compact();

    // A slot per record appended, in order; kGone once removed. mTree holds the counts
    // of live slots as a binary indexed tree (1-based).
    std::vector<int32_t> mSlots;
    std::vector<int32_t> mTree;
    std::unordered_map<short, size_t> mSlotOf; // id -> slot (1-based)
    short mCount = 0;
};
