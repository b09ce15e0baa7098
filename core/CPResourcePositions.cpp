#include "core/CPResourcePositions.h"

void CPResourcePositions::Clear() {
    mSlots.clear();
    mTree.clear();
    mSlotOf.clear();
    mCount = 0;
}

int32_t CPResourcePositions::Prefix(size_t slot) const {
    int32_t sum = 0;
    for (; slot > 0; slot &= slot - 1) sum += mTree[slot - 1];
    return sum;
}

void CPResourcePositions::Append(short id) {
    mSlots.push_back(id);
    const size_t slot = mSlots.size();
    // The new node covers the slots (slot - lowbit, slot]: itself and the live ones
    // before it in that range.
    const size_t low = slot & (~slot + 1);
    mTree.push_back(1 + Prefix(slot - 1) - Prefix(slot - low));
    mSlotOf.try_emplace(id, slot);
    ++mCount;
}

bool CPResourcePositions::Remove(short id) {
    const auto found = mSlotOf.find(id);
    if (found == mSlotOf.end()) return false;
    const size_t slot = found->second;
    mSlotOf.erase(found);
    mSlots[slot - 1] = kGone;
    for (size_t i = slot; i <= mTree.size(); i += i & (~i + 1)) --mTree[i - 1];
    --mCount;
    if (mSlots.size() > 2 * size_t(mCount) + 64) Compact();
    return true;
}

short CPResourcePositions::PlaceOf(short id) const {
    const auto found = mSlotOf.find(id);
    return found == mSlotOf.end() ? short(0) : short(Prefix(found->second));
}

void CPResourcePositions::Compact() {
    std::vector<int32_t> live;
    live.reserve(size_t(mCount));
    for (int32_t id : mSlots)
        if (id != kGone) live.push_back(id);
    Clear();
    for (int32_t id : live) Append(short(id));
}
