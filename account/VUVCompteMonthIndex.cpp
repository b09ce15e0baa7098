#include "account/VUVCompteMonthIndex.h"

#include "account/VUVCompte.h"
#include "records/Operation.h"
#include "records/Schedules.h"

#include <algorithm>

namespace {

uint32_t MonthKey(uint16_t month, uint16_t year) { return uint32_t(year) * 16 + month; }

bool IsMonth(int mois) { return mois >= 1 && mois <= 12; }

} // namespace

VUVCompteMonthIndex::VUVCompteMonthIndex(VUVCompte& compte) {
    Operation op;
    int32_t id = 0;
    for (bool more = compte.GetFirstOperation(op, id); more; more = compte.GetNextOperation(op, id)) {
        const auto position = uint32_t(mIds.size());
        mIds.push_back(id);
        const auto add = [&](int mois) {
            if (IsMonth(mois))
                mLines.emplace_back(MonthKey(uint16_t(mois), MonthDateToYear(uint16_t(mois), op.date)), position);
        };
        add(op.mois);
        if (op.sousOpsNbr > 0) {
            SousOperation line;
            int32_t lineId = 0;
            for (bool next = compte.GetFirstSousOperation(op, &line, &lineId); next;
                 next = compte.GetNextSousOperation(op, &line, &lineId))
                add(line.mois);
        }
    }
    std::sort(mLines.begin(), mLines.end());
    mLines.erase(std::unique(mLines.begin(), mLines.end()), mLines.end());
}

std::vector<int32_t> VUVCompteMonthIndex::OperationsIn(uint16_t firstMonth, uint16_t firstYear, uint16_t lastMonth,
                                                       uint16_t lastYear) const {
    std::vector<uint32_t> positions;
    const uint32_t first = MonthKey(firstMonth, firstYear), last = MonthKey(lastMonth, lastYear);
    if (first <= last) {
        auto from = std::lower_bound(mLines.begin(), mLines.end(), std::make_pair(first, uint32_t(0)));
        for (; from != mLines.end() && from->first <= last; ++from) positions.push_back(from->second);
    }
    std::sort(positions.begin(), positions.end());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
    std::vector<int32_t> ids;
    ids.reserve(positions.size());
    for (uint32_t position : positions) ids.push_back(mIds[position]);
    return ids;
}
