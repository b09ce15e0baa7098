#include "accountmodules/VUVFiltresMonths.h"

#include "accountmodules/VUVCompteBilan.h"
#include "records/FiltreItem.h"
#include "records/VUVTotaux.h"

#include <algorithm>
#include <cstring>

namespace {

bool ByYear(short mode) { return mode == kVUVBilanTwoYears || mode == kVUVBilanThreeYears; }
MontantSet ByStatus(const ExtMontantSet& s) { return MontantSet(s.Prevu(), s.Engage(), s.Pointe()); }

short MonthsOf(const CPMonthPeriod& period) { return short(std::max<int32_t>(period.GetNbOfMonths(), 0)); }

} // namespace

void VUVFiltresRows::GetHeaderName(short position, unsigned char* text, unsigned char* style, RGBColor* colour) {
    CPSubResourceTableHeader::GetHeaderName(position, text, style, colour);
    if (position >= 1 && position <= GetNbOfDataHeaders() && text[0] > 0 && text[1] == '[') VUVFiltreDropNumber(text);
}

void VUVFiltreDropNumber(unsigned char* name) {
    for (short i = 1; i <= name[0]; ++i) {
        if (name[i] != ']') continue;
        const short rest = short(name[0] - i);
        std::memmove(name + 1, name + i + 1, size_t(rest));
        name[0] = uint8_t(rest);
        return;
    }
}

short VUVFiltresColumnCount(const CPMonthPeriod& period, bool average) {
    return short(MonthsOf(period) + 1 + (average ? 1 : 0));
}

void VUVFiltreMonths::Load(VUVTotaux* totaux, short filter, const CPMonthPeriod& period, short mode) {
    uint16_t m0 = 1, y0 = 1904, m1 = 1, y1 = 1904;
    period.GetBeginMonthYear(m0, y0);
    period.GetEndMonthYear(m1, y1);
    const short years = ByYear(mode) ? 3 : 1;
    CPArray_T<FiltreTotalItem> items;
    for (short back = 0; back < 3; ++back) {
        mMonths[back].clear();
        mTotals[back].Clear();
        if (back >= years || filter == 0 || !totaux || MonthsOf(period) == 0) continue;
        items.Clear();
        totaux->FiltreTotauxToArray(filter, m0, uint16_t(y0 - back), m1, uint16_t(y1 - back), items,
                                    &mTotals[back]);
        mMonths[back].reserve(items.GetNumItems());
        for (uint32_t i = 1; i <= items.GetNumItems(); ++i) {
            FiltreTotalItem item;
            items.GetArrayItem(i, item);
            mMonths[back].push_back(item.montant);
        }
    }
}

bool VUVFiltreMonths::LineAmounts(short mode, short line, short column, short months, MontantSet* amounts) const {
    const bool byYear = ByYear(mode);
    if (line < 1 || line > VUVBilanLinesOf(mode)) return false;
    const short year = short(byYear ? line - 1 : 0);
    auto lineOf = [&](const ExtMontantSet& source) {
        return byYear ? ByStatus(source) : VUVCompteBilanTable::SetupLineValue(mode, line, source);
    };
    *amounts = MontantSet();
    if (column >= 1 && column <= months) {
        const std::vector<ExtMontantSet>& items = mMonths[year];
        if (size_t(column) <= items.size()) *amounts = lineOf(items[size_t(column - 1)]);
    } else if (column == months + kVUVFiltresTotalColumn) {
        *amounts = lineOf(mTotals[year]);
    } else if (column == months + kVUVFiltresAverageColumn) {
        if (months >= 1) *amounts = lineOf(mTotals[year]) / MontantSet(months, months, months);
    } else {
        return false;
    }
    return true;
}
