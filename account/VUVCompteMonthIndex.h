// Which operations of an account have a line in each accounting month: the operation's
// own month and each of its split lines' (a month placed in a year by the operation's
// date, as the month filters place it). A filter over a few months then reads those
// operations only, not the whole account. Made by one walk of the account when first
// asked; the account drops it whenever an operation or a split line changes.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

class VUVCompte;

class VUVCompteMonthIndex {
public:
    // Walks the account at once.
    explicit VUVCompteMonthIndex(VUVCompte& compte);

    // The operations with a line in the months from the first to the last (both
    // included), each once, in the order of the account's walk. Lines of a month outside
    // 1 to 12 are in no month.
    std::vector<int32_t> OperationsIn(uint16_t firstMonth, uint16_t firstYear, uint16_t lastMonth,
                                      uint16_t lastYear) const;

private:
    // (month key, position in the walk), sorted; the positions index mIds.
    std::vector<std::pair<uint32_t, uint32_t>> mLines;
    std::vector<int32_t> mIds;
};
