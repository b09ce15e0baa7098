#include "accountmodules/VUVFiltresMonths.h"

#include "accountmodules/VUVCompteBilan.h"
#include "core/CPQuestions.h"
#include "core/CPResourceSet_T.h"
#include "core/CPString.h"
#include "records/FiltreItem.h"
#include "records/VUVSelectionMask.h"
#include "records/VUVTotaux.h"

#include <algorithm>
#include <cstring>

namespace {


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

namespace {
enum : short {
    kFiltresStrings = 358, kNewSetIndex = 1, kEmptyNameIndex = 2, kUsedNameIndex = 3, kDeleteSetIndex = 4,
    kNoSetShownIndex = 5, kRenameSetIndex = 6, kDeleteFiltreIndex = 9,
};
} // namespace

bool VUVAskFiltresSetName(CPResourceSet& sets, short prompt, short except, unsigned char* name) {
    for (;;) {
        if (!CPAskDialog(kFiltresStrings, prompt, name)) return false;
        if (name[0] == 0) {
            CPAlertDialog(kFiltresStrings, kEmptyNameIndex);
            continue;
        }
        const short other = sets.ResourceExists(name) ? sets.GetResourceID(name) : short(0);
        if (other != 0 && other != except) {
            CPAlertDialog(kFiltresStrings, kUsedNameIndex);
            continue;
        }
        return true;
    }
}

short VUVAddFiltresSet(CPResourceSet& sets, unsigned char* name) {
    const short id = sets.GetUniqueID();
    const int32_t none = 0;
    sets.AddResource(id, name, &none, sizeof none, nullptr);
    return id;
}

short VUVNewFiltresSet(CPResourceSet& sets) {
    Str255 name = {0};
    return VUVAskFiltresSetName(sets, kNewSetIndex, 0, name) ? VUVAddFiltresSet(sets, name) : short(0);
}

bool VUVRenameFiltresSet(CPResourceSet& sets, short id) {
    Str255 name = {0};
    sets.GetResourceName(id, name);
    if (!VUVAskFiltresSetName(sets, kRenameSetIndex, id, name)) return false;
    sets.SetResourceName(id, name);
    return true;
}

bool VUVConfirmDeleteFiltresSet(short id) {
    if (id == 0) {
        CPAlertDialog(kFiltresStrings, kNoSetShownIndex);
        return false;
    }
    return CPYesOrNotDialog(kFiltresStrings, kDeleteSetIndex);
}

void VUVRemoveFiltresOfSet(CPResourceSet& sets, CPResourceSet& filters, short id) {
    for (short left = sets.GetSubResourcesCount(id); left > 0;) {
        const short child = sets.GetNthSubResource(id, 1);
        if (child == 0 || !filters.ResourceExists(child)) break;
        filters.RemoveResource(child);
        const short now = sets.GetSubResourcesCount(id);
        if (now >= left) break;
        left = now;
    }
}

bool VUVConfirmDeleteFiltre(CPResourceSet& filters, short id) {
    Str255 name = {0}, question = {0};
    filters.GetResourceName(id, name);
    VUVFiltreDropNumber(name);
    CPString(kFiltresStrings, kDeleteFiltreIndex).GetString(question);
    CPStrInsertVar(question, 1, name);
    return CPYesOrNotDialog(question);
}

short VUVExistingFiltresSet(CPResourceSet* sets, short id, unsigned char* name) {
    const bool exists = id != 0 && sets && sets->ResourceExists(id);
    if (name) {
        if (exists) sets->GetResourceName(id, name);
        else name[0] = 0;
    }
    return exists ? id : short(0);
}

short VUVCopyFiltre(CPResourceSet_T<VUVSelectionMask>& filters, short id) {
    VUVSelectionMask mask;
    filters.GetResource(id, &mask);
    Str255 name = {0};
    filters.GetResourceName(id, name);
    filters.MakeUniqueName(name);
    const short copy = filters.GetUniqueID();
    filters.AddResource(copy, name, mask, nullptr);
    return copy;
}

short VUVFiltresColumnCount(const CPMonthPeriod& period, bool average) {
    return short(MonthsOf(period) + 1 + (average ? 1 : 0));
}

void VUVFiltreMonths::Load(VUVTotaux* totaux, short filter, const CPMonthPeriod& period, short mode) {
    uint16_t m0 = 1, y0 = 1904, m1 = 1, y1 = 1904;
    period.GetBeginMonthYear(m0, y0);
    period.GetEndMonthYear(m1, y1);
    const short years = VUVBilanByYear(mode) ? 3 : 1;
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
    if (line < 1 || line > VUVBilanLinesOf(mode)) return false;
    const short year = short(VUVBilanByYear(mode) ? line - 1 : 0);
    auto lineOf = [&](const ExtMontantSet& source) { return VUVAnalysisLineValue(mode, line, source); };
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
