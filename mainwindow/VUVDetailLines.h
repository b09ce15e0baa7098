// The lines of a detail window: kept sorted in blocks, so that a line added or
// removed among 100,000 moves a few hundred others, not all of them, and read by
// 32-bit position from 1. Each line is also indexed by what identifies it (account,
// operation, split line, kind), so a removal goes straight to its line whatever the
// sort key, and by the amount it brought into the window's totals, so taking it out
// gives back exactly that amount.
//
// The lines broadcast their changes as a persistent array does ('ARAY', the lines
// as sender): 1 and 2 around an emptying, 3 and 4 around a load, 7 a line inserted
// (CPArrayItemMessage), 8 a line removed (its former position, uint32_t).
#pragma once

#include "core/CPBroadcastArray.h"
#include "account/VUVDetailFilter.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

class VUVDetailLines : public CPBroadcaster {
public:
    // The order of the lines: negative when a sorts first. It must tell apart any two
    // lines of different identities, so every line has one place.
    class Order {
    public:
        virtual ~Order() = default;
        virtual int32_t CompareLines(const DetailItem& a, const DetailItem& b) = 0;
        // A whole sort may read one number per line instead of comparing records
        // again and again: the order is then by NumericKey, ascending, for two lines
        // of kinds 3 to 6, and by CompareTies otherwise or when the keys are equal.
        virtual bool HasNumericKey() const = 0;
        virtual double NumericKey(const DetailItem& item) = 0;
        virtual int32_t CompareTies(const DetailItem& a, const DetailItem& b) = 0;
    };

    struct Key {
        const VUVCompte* compte;
        int32_t operation;
        int32_t sousOperation;
        DetailItemType type;
        bool operator==(const Key&) const = default;
    };
    static Key KeyOf(const DetailItem& item) {
        return {item.compte, item.operation, item.sousOperation, item.type};
    }

    explicit VUVDetailLines(Order& order) : mOrder(order) {}
    VUVDetailLines(const VUVDetailLines&) = delete;
    VUVDetailLines& operator=(const VUVDetailLines&) = delete;

    int32_t Count() const { return mCount; }
    // Positions count from 1; false out of range.
    bool Get(int32_t index, DetailItem* item, double* amount = nullptr, bool* tva = nullptr) const;
    // The position of the line with that identity, 0 when there is none.
    int32_t Find(const Key& key) const;
    bool Contains(const Key& key) const { return mIndex.count(key) != 0; }

    // At its sorted place; while loading, at the end until the load ends. The caller
    // takes out any line of the same identity first. Answers the position (0 while
    // loading).
    int32_t Insert(const DetailItem& item, double amount, bool tva);
    // false when no line has that identity; otherwise the line, the amount it brought
    // (on the VAT side when tva), and its former position.
    bool Remove(const Key& key, DetailItem* item, double* amount, bool* tva, int32_t* index);
    void Clear();
    // Every line again at its place, after the order changed.
    void Sort();

    // Bulk loads: lines come in unsorted and are sorted once when the load ends.
    // Both answer whether the lines were loading before the call.
    bool StartLoading();
    bool EndLoading();
    bool IsLoading() const { return mLoading; }

    // Each line with the amount it brought and its side, in order.
    template <class F> void ForEach(F f) const {
        for (const auto& block : mBlocks)
            for (const Entry& e : block->entries) f(e.item, e.amount, e.tva);
    }

    // The index matches the lines, the positions add up and, outside a load, each line
    // sorts after the one before it.
    bool Valid() const;

private:
    struct Entry {
        DetailItem item;
        double amount;
        bool tva;
    };
    struct Block {
        std::vector<Entry> entries;
        size_t position = 0;  // in mBlocks
        int32_t start = 0;    // lines in the blocks before it
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };

    // Blocks are split above this size and merged when they grow small.
    static constexpr size_t kMaxBlock = 512;
    static constexpr size_t kFillBlock = 256;
    static constexpr size_t kSmallBlock = 32;

    // The block a new line goes into, by its last line.
    size_t BlockFor(const DetailItem& item) const;
    // Positions and starts of the blocks from b on.
    void Renumber(size_t from);
    void SplitBlock(size_t b);
    void MergeIfSmall(size_t b);
    void Rebuild(std::vector<Entry>&& entries);
    int32_t Compare(const DetailItem& a, const DetailItem& b) const { return mOrder.CompareLines(a, b); }

    Order& mOrder;
    std::vector<std::unique_ptr<Block>> mBlocks;
    std::unordered_map<Key, Block*, KeyHash> mIndex;
    int32_t mCount = 0;
    bool mLoading = false;
};
