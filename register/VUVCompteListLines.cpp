#include "register/VUVCompteListLines.h"

#include <cstring>

bool VUVCompteListLines::KeyOf(const void* item, uint64_t* key) {
    ListDataItem line;
    std::memcpy(&line, item, sizeof line);
    // Operation, split and header lines are equal by their first number, remainder
    // lines by their operation.
    switch (line.type) {
    case 1:
    case 2:
    case 4:
        *key = uint64_t(line.type) << 32 | line.data.refs[0];
        return true;
    case 3:
        *key = uint64_t(line.type) << 32 | line.data.refs[1];
        return true;
    default:
        return false;
    }
}

void VUVCompteListLines::Count(uint64_t counting, const void* item, int delta) {
    uint64_t key = 0;
    if (counting == 0 || counting != Counting() || !KeyOf(item, &key)) return;
    if (delta > 0) {
        ++mKeys[key];
    } else if (const auto known = mKeys.find(key); known != mKeys.end() && --known->second == 0) {
        mKeys.erase(known);
    }
}

bool VUVCompteListLines::Holds(const ListDataItem& item) const {
    uint64_t key = 0;
    if (!KeyOf(&item, &key)) return false;
    if (!mCounted) {
        mKeys.clear();
        mKeys.reserve(GetNumItems());
        for (uint32_t n = 1; n <= GetNumItems(); ++n) {
            uint64_t k = 0;
            if (KeyOf(ItemPtr(n), &k)) ++mKeys[k];
        }
        mCounted = true;
        ++mRecounts;
    }
    return mKeys.count(key) != 0;
}

void VUVCompteListLines::GetFrom(CPStream& stream, const CPDataEncoding& encoding) {
    Recount();
    CPBroadcastArray::GetFrom(stream, encoding);
    Recount();
}

void VUVCompteListLines::Clear() {
    Recount();
    CPBroadcastArray::Clear();
    Recount();
}

void VUVCompteListLines::LoadItems(uint32_t n, const void* data) {
    Recount();
    CPBroadcastArray::LoadItems(n, data);
    Recount();
}

void VUVCompteListLines::LoadItems(uint32_t n, const void* data, const CPDataEncoding& encoding) {
    Recount();
    CPBroadcastArray::LoadItems(n, data, encoding);
    Recount();
}

bool VUVCompteListLines::LoadArray(const CPArray& other) {
    Recount();
    const bool loaded = CPBroadcastArray::LoadArray(other);
    Recount();
    return loaded;
}

void VUVCompteListLines::LoadFromPtr(const void* data, uint32_t size) {
    Recount();
    CPBroadcastArray::LoadFromPtr(data, size);
    Recount();
}

void VUVCompteListLines::LoadFromPtr(const void* data, uint32_t size, const CPDataEncoding& encoding) {
    Recount();
    CPBroadcastArray::LoadFromPtr(data, size, encoding);
    Recount();
}

void VUVCompteListLines::LoadFromHandle(Handle h) {
    Recount();
    CPBroadcastArray::LoadFromHandle(h);
    Recount();
}

void VUVCompteListLines::LoadFromHandle(Handle h, const CPDataEncoding& encoding) {
    Recount();
    CPBroadcastArray::LoadFromHandle(h, encoding);
    Recount();
}

// Single changes count the line in before it is told and out after: whoever asks
// meanwhile is never told that a line present is missing.
void VUVCompteListLines::SetArrayItem(uint32_t n, const void* item) {
    ListDataItem old, line;
    std::memcpy(&line, item, sizeof line);
    GetArrayItem(n, &old);
    const uint64_t counting = Counting();
    Count(counting, &line, 1);
    try {
        CPBroadcastArray::SetArrayItem(n, &line);
    } catch (...) {
        // Any failure: what was begun is undone, then the failure goes on.
        Count(counting, &line, -1);
        throw;
    }
    Count(counting, &old, -1);
}

void VUVCompteListLines::AddItem(const void* item, uint32_t* index) {
    ListDataItem line;
    std::memcpy(&line, item, sizeof line);
    const uint64_t counting = Counting();
    Count(counting, &line, 1);
    try {
        CPBroadcastArray::AddItem(&line, index);
    } catch (...) {
        // Any failure: what was begun is undone, then the failure goes on.
        Count(counting, &line, -1);
        throw;
    }
}

void VUVCompteListLines::InsertItem(uint32_t n, const void* item) {
    ListDataItem line;
    std::memcpy(&line, item, sizeof line);
    const uint64_t counting = Counting();
    Count(counting, &line, 1);
    try {
        CPBroadcastArray::InsertItem(n, &line);
    } catch (...) {
        // Any failure: what was begun is undone, then the failure goes on.
        Count(counting, &line, -1);
        throw;
    }
}

void VUVCompteListLines::DeleteItem(uint32_t n) {
    ListDataItem old;
    GetArrayItem(n, &old);
    const uint64_t counting = Counting();
    CPBroadcastArray::DeleteItem(n);
    Count(counting, &old, -1);
}

// The action may change the items it is handed.
bool VUVCompteListLines::DoForEachItem(void* data, CPArrayAction action) {
    Recount();
    const bool done = CPBroadcastArray::DoForEachItem(data, action);
    Recount();
    return done;
}

bool VUVCompteListLines::DoForEachItem(void* data, uint32_t first, uint32_t last, CPArrayAction action) {
    Recount();
    const bool done = CPBroadcastArray::DoForEachItem(data, first, last, action);
    Recount();
    return done;
}
