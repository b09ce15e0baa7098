// Where the live operations and split lines of an account's block area are, so that
// the split lines of an operation and the operation of a number are reached without
// a walk of the area: walking it once per split operation made every rebuild of the
// totals grow with the square of the account. Blocks are chained in block order
// under their number (an operation's own number, a split line's operation number);
// a chain is nearly always one operation, or a few split lines.
#pragma once

#include "account/VUV3CompteLayout.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class VUV3CompteBlockIndex {
public:
    // What a block counts as: a live operation (number not 0), a live split line, or
    // nothing. Operations numbered past 16 bits are live but not indexed.
    enum class Kind : uint8_t { kNone, kOperation, kSousOperation };
    struct Entry {
        Kind kind = Kind::kNone;
        uint32_t number = 0;
        bool operator==(const Entry&) const = default;
    };
    static Entry Classify(const unsigned char* block);

    // Indexes every whole block of the area up to a kept totals' block.
    void Build(const unsigned char* area, size_t size);
    void Clear();
    // A block at that area offset changed from what it was to what it is.
    void Update(size_t offset, const Entry& before, const Entry& after);

    // The area offset of the first live split line of the operation number that lies
    // past `after` (any when after is negative).
    bool NextLine(uint32_t number, int64_t after, size_t* offset) const;
    // The area offset of the first live operation of that number in block order;
    // false also for a number too large to be indexed.
    bool FindOperation(uint32_t number, size_t* offset) const;
    static constexpr uint32_t kLargestNumber = 0xFFFF;

    // The index is the one a walk of the area builds.
    bool Valid(const unsigned char* area, size_t size) const;

private:
    void Insert(std::vector<uint32_t>& heads, uint32_t number, uint32_t block);
    void Remove(std::vector<uint32_t>& heads, uint32_t number, uint32_t block);
    std::vector<uint32_t>* Heads(Kind kind);

    // Number to (block + 1) of its first block, 0 for none; then block to
    // (block + 1) of the next block of the same chain.
    std::vector<uint32_t> mOperations;
    std::vector<uint32_t> mLines;
    std::vector<uint32_t> mNext;
};
