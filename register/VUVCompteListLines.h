// The register's line array, which also knows which lines it holds by kind and key
// (the key two lines are equal by), so that looking for a line that is not there
// does not walk every line.
#pragma once

#include "core/CPBroadcastArray.h"
#include "records/VUVCompteListGroupPref.h"

#include <cstdint>
#include <unordered_map>

class VUVCompteListLines : public CPBroadcastArray {
public:
    VUVCompteListLines() : CPBroadcastArray(sizeof(ListDataItem)) {}

    // false only when no line equal to item (same kind and key) is held. A line
    // being added or removed counts as held while its broadcast goes out.
    bool Holds(const ListDataItem& item) const;

    using CPBroadcastArray::LoadItems;
    void GetFrom(CPStream& stream, const CPDataEncoding& encoding) override;
    void Clear() override;
    void LoadItems(uint32_t n, const void* data) override;
    void LoadItems(uint32_t n, const void* data, const CPDataEncoding& encoding) override;
    bool LoadArray(const CPArray& other) override;
    void LoadFromPtr(const void* data, uint32_t size) override;
    void LoadFromPtr(const void* data, uint32_t size, const CPDataEncoding& encoding) override;
    void LoadFromHandle(Handle h) override;
    void LoadFromHandle(Handle h, const CPDataEncoding& encoding) override;
    void SetArrayItem(uint32_t n, const void* item) override;
    void AddItem(const void* item, uint32_t* index = nullptr) override;
    void InsertItem(uint32_t n, const void* item) override;
    void DeleteItem(uint32_t n) override;
    bool DoForEachItem(void* data, CPArrayAction action) override;
    bool DoForEachItem(void* data, uint32_t first, uint32_t last, CPArrayAction action) override;

private:
    // false for a kind no line is ever equal by.
    static bool KeyOf(const void* item, uint64_t* key);
    // The count a single change keeps up: none while the lines are to be counted again,
    // nor once they were counted afresh during the change (the new count has it all).
    uint64_t Counting() const { return mCounted ? mRecounts : 0; }
    void Count(uint64_t counting, const void* item, int delta);
    // Wholesale changes: counted again at the next question.
    void Recount() { mCounted = false; }

    mutable std::unordered_map<uint64_t, uint32_t> mKeys;
    mutable bool mCounted = false;
    mutable uint64_t mRecounts = 0;
};
