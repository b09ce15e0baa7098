#include "mainwindow/VUVDetailLines.h"

#include <algorithm>
#include <functional>

size_t VUVDetailLines::KeyHash::operator()(const Key& k) const {
    size_t h = std::hash<const void*>()(k.compte);
    h ^= std::hash<uint64_t>()((uint64_t(uint32_t(k.operation)) << 32) | uint32_t(k.sousOperation)) + 0x9e3779b9 +
         (h << 6) + (h >> 2);
    return h ^ (size_t(k.type) * 0x85ebca6b);
}

bool VUVDetailLines::Get(int32_t index, DetailItem* item, double* amount, bool* tva) const {
    if (index < 1 || index > mCount) return false;
    // The last block starting at or before the position.
    auto it = std::upper_bound(mBlocks.begin(), mBlocks.end(), index - 1,
                               [](int32_t i, const std::unique_ptr<Block>& b) { return i < b->start; });
    const Block& block = **(it - 1);
    const Entry& e = block.entries[size_t(index - 1 - block.start)];
    if (item) *item = e.item;
    if (amount) *amount = e.amount;
    if (tva) *tva = e.tva;
    return true;
}

int32_t VUVDetailLines::Find(const Key& key) const {
    auto found = mIndex.find(key);
    if (found == mIndex.end()) return 0;
    const Block& block = *found->second;
    for (size_t i = 0; i < block.entries.size(); ++i)
        if (KeyOf(block.entries[i].item) == key) return block.start + int32_t(i) + 1;
    return 0;
}

size_t VUVDetailLines::BlockFor(const DetailItem& item) const {
    // The first block whose last line sorts after the item; the last block otherwise.
    size_t lo = 0, hi = mBlocks.size();
    while (lo < hi) {
        const size_t mid = (lo + hi) / 2;
        if (Compare(item, mBlocks[mid]->entries.back().item) < 0) hi = mid;
        else lo = mid + 1;
    }
    return std::min(lo, mBlocks.size() - 1);
}

int32_t VUVDetailLines::Insert(const DetailItem& item, double amount, bool tva) {
    const bool first = mBlocks.empty();
    if (first) {
        mBlocks.push_back(std::make_unique<Block>());
        Renumber(0);
    }
    size_t b = mLoading || first ? mBlocks.size() - 1 : BlockFor(item);
    if (mLoading && mBlocks[b]->entries.size() >= kFillBlock) {
        mBlocks.push_back(std::make_unique<Block>());
        b = mBlocks.size() - 1;
        Renumber(b);
    }
    Block& block = *mBlocks[b];
    auto at = block.entries.end();
    if (!mLoading)
        at = std::upper_bound(block.entries.begin(), block.entries.end(), item,
                              [this](const DetailItem& a, const Entry& e) { return Compare(a, e.item) < 0; });
    const int32_t index = block.start + int32_t(at - block.entries.begin()) + 1;
    block.entries.insert(at, Entry{item, amount, tva});
    mIndex[KeyOf(item)] = &block;
    ++mCount;
    for (size_t i = b + 1; i < mBlocks.size(); ++i) ++mBlocks[i]->start;
    if (block.entries.size() > kMaxBlock) SplitBlock(b);
    if (mLoading) return 0;
    CPArrayItemMessage message{uint32_t(index), &item};
    BroadcastMessage(kCPArrayBroadcast, kCPArrayItemInserted, &message);
    return index;
}

bool VUVDetailLines::Remove(const Key& key, DetailItem* item, double* amount, bool* tva, int32_t* index) {
    auto found = mIndex.find(key);
    if (found == mIndex.end()) return false;
    Block& block = *found->second;
    auto at = std::find_if(block.entries.begin(), block.entries.end(),
                           [&](const Entry& e) { return KeyOf(e.item) == key; });
    if (at == block.entries.end()) return false;
    const int32_t position = block.start + int32_t(at - block.entries.begin()) + 1;
    if (item) *item = at->item;
    if (amount) *amount = at->amount;
    if (tva) *tva = at->tva;
    if (index) *index = position;
    mIndex.erase(found);
    block.entries.erase(at);
    --mCount;
    const size_t b = block.position;
    for (size_t i = b + 1; i < mBlocks.size(); ++i) --mBlocks[i]->start;
    if (block.entries.empty()) {
        mBlocks.erase(mBlocks.begin() + ptrdiff_t(b));
        Renumber(b);
    } else {
        MergeIfSmall(b);
    }
    if (!mLoading) {
        uint32_t removed = uint32_t(position);
        BroadcastMessage(kCPArrayBroadcast, kCPArrayItemDeleted, &removed);
    }
    return true;
}

void VUVDetailLines::Clear() {
    BroadcastMessage(kCPArrayBroadcast, kCPArrayWillClear, nullptr);
    mBlocks.clear();
    mIndex.clear();
    mCount = 0;
    BroadcastMessage(kCPArrayBroadcast, kCPArrayCleared, nullptr);
}

void VUVDetailLines::Renumber(size_t from) {
    int32_t start = from == 0 ? 0 : mBlocks[from - 1]->start + int32_t(mBlocks[from - 1]->entries.size());
    for (size_t i = from; i < mBlocks.size(); ++i) {
        mBlocks[i]->position = i;
        mBlocks[i]->start = start;
        start += int32_t(mBlocks[i]->entries.size());
    }
}

void VUVDetailLines::SplitBlock(size_t b) {
    Block& block = *mBlocks[b];
    auto moved = std::make_unique<Block>();
    const auto half = block.entries.begin() + ptrdiff_t(block.entries.size() / 2);
    moved->entries.assign(half, block.entries.end());
    block.entries.erase(half, block.entries.end());
    for (const Entry& e : moved->entries) mIndex[KeyOf(e.item)] = moved.get();
    mBlocks.insert(mBlocks.begin() + ptrdiff_t(b + 1), std::move(moved));
    Renumber(b);
}

void VUVDetailLines::MergeIfSmall(size_t b) {
    if (b + 1 >= mBlocks.size()) return;
    Block& block = *mBlocks[b];
    Block& next = *mBlocks[b + 1];
    if (block.entries.size() >= kSmallBlock || block.entries.size() + next.entries.size() > kFillBlock) return;
    for (const Entry& e : next.entries) mIndex[KeyOf(e.item)] = &block;
    block.entries.insert(block.entries.end(), next.entries.begin(), next.entries.end());
    mBlocks.erase(mBlocks.begin() + ptrdiff_t(b + 1));
    Renumber(b);
}

void VUVDetailLines::Rebuild(std::vector<Entry>&& entries) {
    mBlocks.clear();
    mIndex.clear();
    mIndex.reserve(entries.size());
    for (size_t i = 0; i < entries.size(); i += kFillBlock) {
        auto block = std::make_unique<Block>();
        const size_t end = std::min(entries.size(), i + kFillBlock);
        block->entries.assign(entries.begin() + ptrdiff_t(i), entries.begin() + ptrdiff_t(end));
        for (const Entry& e : block->entries) mIndex[KeyOf(e.item)] = block.get();
        mBlocks.push_back(std::move(block));
    }
    mCount = int32_t(entries.size());
    Renumber(0);
}

void VUVDetailLines::Sort() {
    std::vector<Entry> all;
    all.reserve(size_t(mCount));
    for (const auto& block : mBlocks) all.insert(all.end(), block->entries.begin(), block->entries.end());
    if (mOrder.HasNumericKey()) {
        // One key read per line, then the same order as CompareLines.
        struct Keyed {
            double key;
            uint32_t n;
        };
        std::vector<Keyed> keyed(all.size());
        for (size_t i = 0; i < all.size(); ++i) {
            const DetailItemType t = all[i].item.type;
            const bool record = t >= kDetailOperation && t <= kDetailSousOperationTva;
            keyed[i] = {record ? mOrder.NumericKey(all[i].item) : 0, uint32_t(i)};
        }
        std::sort(keyed.begin(), keyed.end(), [&](const Keyed& x, const Keyed& y) {
            const DetailItem& a = all[x.n].item;
            const DetailItem& b = all[y.n].item;
            const bool records = a.type >= kDetailOperation && a.type <= kDetailSousOperationTva &&
                                 b.type >= kDetailOperation && b.type <= kDetailSousOperationTva;
            if (records && x.key != y.key) return x.key < y.key;
            return mOrder.CompareTies(a, b) < 0;
        });
        std::vector<Entry> sorted;
        sorted.reserve(all.size());
        for (const Keyed& k : keyed) sorted.push_back(all[k.n]);
        all.swap(sorted);
    } else {
        std::sort(all.begin(), all.end(),
                  [this](const Entry& a, const Entry& b) { return Compare(a.item, b.item) < 0; });
    }
    Rebuild(std::move(all));
}

bool VUVDetailLines::StartLoading() {
    if (mLoading) return true;
    mLoading = true;
    BroadcastMessage(kCPArrayBroadcast, kCPArrayStartLoading, nullptr);
    return false;
}

bool VUVDetailLines::EndLoading() {
    if (!mLoading) return false;
    mLoading = false;
    Sort();
    BroadcastMessage(kCPArrayBroadcast, kCPArrayEndLoading, nullptr);
    return true;
}

bool VUVDetailLines::Valid() const {
    int32_t count = 0;
    size_t indexed = 0;
    const Entry* previous = nullptr;
    for (size_t b = 0; b < mBlocks.size(); ++b) {
        const Block& block = *mBlocks[b];
        if (block.position != b || block.start != count || block.entries.empty()) return false;
        for (const Entry& e : block.entries) {
            auto found = mIndex.find(KeyOf(e.item));
            if (found == mIndex.end() || found->second != &block) return false;
            ++indexed;
            if (!mLoading && previous && Compare(previous->item, e.item) >= 0) return false;
            previous = &e;
        }
        count += int32_t(block.entries.size());
    }
    return count == mCount && indexed == mIndex.size();
}
