#include "core/CPBroadcastArray.h"

void CPBroadcastArray::GetFrom(CPStream& stream, const CPDataEncoding& encoding) {
    CPStackArrayLoad load(*this);
    CPArray::GetFrom(stream, encoding);
}

void CPBroadcastArray::Clear() {
    BroadcastMessage(kCPArrayBroadcast, kCPArrayWillClear, nullptr);
    CPArray::Clear();
    BroadcastMessage(kCPArrayBroadcast, kCPArrayCleared, nullptr);
}

void CPBroadcastArray::LoadItems(uint32_t n, const void* data) {
    CPStackArrayLoad load(*this);
    CPArray::LoadItems(n, data);
}

void CPBroadcastArray::SetArrayItem(uint32_t n, const void* item) {
    CPArray::SetArrayItem(n, item);
    CPArrayItemMessage message{n, item};
    BroadcastMessage(kCPArrayBroadcast, kCPArrayItemSet, &message);
}

void CPBroadcastArray::AddItem(const void* item, uint32_t* index) {
    uint32_t at = 0;
    CPArray::AddItem(item, &at);
    if (index) *index = at;
    BroadcastMessage(kCPArrayBroadcast, kCPArrayItemAdded, &at);
}

void CPBroadcastArray::InsertItem(uint32_t n, const void* item) {
    uint32_t count = GetNumItems();
    CPArray::InsertItem(n, item);
    // A position beyond the count appended: tell the position the item took.
    CPArrayItemMessage message{n > count ? count + 1 : n, item};
    BroadcastMessage(kCPArrayBroadcast, kCPArrayItemInserted, &message);
}

void CPBroadcastArray::DeleteItem(uint32_t n) {
    CPArray::DeleteItem(n);
    BroadcastMessage(kCPArrayBroadcast, kCPArrayItemDeleted, &n);
}

void CPBroadcastArray::MoveItemToIndex(uint32_t from, uint32_t to) {
    CPArray::MoveItemToIndex(from, to);
    if (from == to) return;
    CPArrayPairMessage message{uint16_t(from), uint16_t(to)};
    BroadcastMessage(kCPArrayBroadcast, kCPArrayItemMoved, &message);
}

void CPBroadcastArray::SwapItems(uint32_t a, uint32_t b) {
    CPArray::SwapItems(a, b);
    if (a == b) return;
    CPArrayPairMessage message{uint16_t(a), uint16_t(b)};
    BroadcastMessage(kCPArrayBroadcast, kCPArrayItemsSwapped, &message);
}

bool CPBroadcastArray::StartLoading() {
    bool was = mLoading;
    if (!was) {
        mLoading = true;
        BroadcastMessage(kCPArrayBroadcast, kCPArrayStartLoading, nullptr);
    }
    return was;
}

bool CPBroadcastArray::EndLoading() {
    bool was = mLoading;
    if (was) {
        mLoading = false;
        BroadcastMessage(kCPArrayBroadcast, kCPArrayEndLoading, nullptr);
    }
    return was;
}
