#include "account/VUV3CompteBlockIndex.h"

#include <algorithm>

VUV3CompteBlockIndex::Entry VUV3CompteBlockIndex::Classify(const unsigned char* block) {
    const VUV3BlockPeek header = VUV3PeekBlock(block);
    if (header.deleted) return {};
    if (header.type == kOperationDataType && header.dataID != 0) return {Kind::kOperation, header.dataID};
    if (header.type == kSousOperationDataType) return {Kind::kSousOperation, VUV3PeekSousOperationOwner(block)};
    return {};
}

void VUV3CompteBlockIndex::Clear() {
    std::vector<uint32_t>().swap(mOperations);
    std::vector<uint32_t>().swap(mLines);
    std::vector<uint32_t>().swap(mNext);
}

void VUV3CompteBlockIndex::Build(const unsigned char* area, size_t size) {
    Clear();
    size_t blocks = 0;
    while ((blocks + 1) * kVUV3CompteBlockSize <= size &&
           VUV3PeekBlock(area + blocks * kVUV3CompteBlockSize).type != kObjectStreamDataType)
        ++blocks;
    mNext.assign(blocks, 0);
    // Walked backwards, each block goes in at the head of its chain: block order
    // without a walk of the chains.
    for (size_t block = blocks; block-- > 0;) {
        const Entry entry = Classify(area + block * kVUV3CompteBlockSize);
        std::vector<uint32_t>* heads = Heads(entry.kind);
        if (!heads || entry.number > kLargestNumber) continue;
        if (heads->size() <= entry.number) heads->resize(size_t(entry.number) + 1, 0);
        mNext[block] = (*heads)[entry.number];
        (*heads)[entry.number] = uint32_t(block + 1);
    }
}

std::vector<uint32_t>* VUV3CompteBlockIndex::Heads(Kind kind) {
    switch (kind) {
    case Kind::kOperation: return &mOperations;
    case Kind::kSousOperation: return &mLines;
    default: return nullptr;
    }
}

void VUV3CompteBlockIndex::Update(size_t offset, const Entry& before, const Entry& after) {
    if (before == after) return;
    const uint32_t block = uint32_t(offset / kVUV3CompteBlockSize);
    if (std::vector<uint32_t>* heads = Heads(before.kind); heads && before.number <= kLargestNumber)
        Remove(*heads, before.number, block);
    if (std::vector<uint32_t>* heads = Heads(after.kind); heads && after.number <= kLargestNumber)
        Insert(*heads, after.number, block);
}

void VUV3CompteBlockIndex::Insert(std::vector<uint32_t>& heads, uint32_t number, uint32_t block) {
    if (heads.size() <= number) heads.resize(size_t(number) + 1, 0);
    if (mNext.size() <= block) mNext.resize(size_t(block) + 1, 0);
    uint32_t* link = &heads[number];
    while (*link != 0 && *link - 1 < block)
        link = &mNext[*link - 1];
    mNext[block] = *link;
    *link = block + 1;
}

void VUV3CompteBlockIndex::Remove(std::vector<uint32_t>& heads, uint32_t number, uint32_t block) {
    if (heads.size() <= number) return;
    uint32_t* link = &heads[number];
    while (*link != 0 && *link - 1 != block)
        link = &mNext[*link - 1];
    if (*link == 0) return;
    *link = mNext[block];
    mNext[block] = 0;
}

bool VUV3CompteBlockIndex::NextLine(uint32_t number, int64_t after, size_t* offset) const {
    if (number >= mLines.size()) return false;
    for (uint32_t link = mLines[number]; link != 0; link = mNext[link - 1]) {
        const size_t at = size_t(link - 1) * kVUV3CompteBlockSize;
        if (int64_t(at) > after) {
            *offset = at;
            return true;
        }
    }
    return false;
}

bool VUV3CompteBlockIndex::FindOperation(uint32_t number, size_t* offset) const {
    if (number >= mOperations.size() || mOperations[number] == 0) return false;
    *offset = size_t(mOperations[number] - 1) * kVUV3CompteBlockSize;
    return true;
}

bool VUV3CompteBlockIndex::Valid(const unsigned char* area, size_t size) const {
    VUV3CompteBlockIndex walked;
    walked.Build(area, size);
    // Arrays grow on demand and never shrink: what lies past the shorter is unused.
    const auto same = [](const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
        const size_t common = std::min(a.size(), b.size());
        const auto zero = [](uint32_t v) { return v == 0; };
        return std::equal(a.begin(), a.begin() + long(common), b.begin()) &&
               std::all_of(a.begin() + long(common), a.end(), zero) &&
               std::all_of(b.begin() + long(common), b.end(), zero);
    };
    return same(mOperations, walked.mOperations) && same(mLines, walked.mLines) && same(mNext, walked.mNext);
}
