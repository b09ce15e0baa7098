// The filter part of the totals engine: one entry per saved filter, booked with
// the operations and split lines the filter admits, always without VAT.
#include "records/VUVTotaux.h"

#include "records/VUVCompteServices.h"
#include "core/CPResourceSet.h"
#include "records/Operation.h"
#include "records/Schedules.h"

namespace {

bool FindFiltre(const FiltresArray& array, short id, uint32_t* index) {
    const FiltreItem key(id);
    bool exact = false;
    return array.GetNumItems() && array.FindSortedItem(&key, nullptr, &FiltreItem::sCompareFiltreItem, index, &exact) &&
           exact;
}

} // namespace

void VUVTotaux::SetUpFilterItems() {
    CPResourceSet* filters = GetFilters();
    if (!filters) return;
    for (short n = 1; n <= filters->GetResourcesCount(); ++n) {
        const short id = filters->GetNthResource(n, true);
        FiltreItem item(*filters, GetFiltersCompte(), id);
        mFiltres.InsertSortedItem(item, nullptr, &FiltreItem::sCompareFiltreItem);
    }
}

void VUVTotaux::SetFilterItemsUpdated() {
    for (uint32_t i = 1; i <= mFiltres.GetNumItems(); ++i) {
        FiltreItem item;
        mFiltres.GetArrayItem(i, item);
        item.SetToCompute(false);
        mFiltres.SetArrayItem(i, item);
    }
}

void VUVTotaux::UpdateFilterItems() {
    SetFilterItemsUpdated();
}

void VUVTotaux::AddFilterItem(short id) {
    CPResourceSet* filters = GetFilters();
    if (!filters || !filters->ResourceExists(id)) return;
    FiltreItem item(*filters, GetFiltersCompte(), id);
    mFiltres.InsertSortedItem(item, nullptr, &FiltreItem::sCompareFiltreItem);
    UpdateFilterItems();
}

void VUVTotaux::ModifyFilterItem(short id) {
    CPResourceSet* filters = GetFilters();
    uint32_t index = 0;
    if (!filters || !FindFiltre(mFiltres, id, &index)) return;
    FiltreItem old;
    mFiltres.GetArrayItem(index, old);
    FiltreItem item(*filters, GetFiltersCompte(), id);
    mFiltres.SetArrayItem(index, item);
    old.CleanUp();
    UpdateFilterItems();
}

void VUVTotaux::DeleteFilterItem(short) {
    CheckFilterItems();
}

void VUVTotaux::CheckFilterItems() {
    CPResourceSet* filters = GetFilters();
    for (uint32_t i = mFiltres.GetNumItems(); i >= 1; --i) {
        FiltreItem item;
        mFiltres.GetArrayItem(i, item);
        if (!filters || !filters->ResourceExists(item.GetId())) {
            item.CleanUp();
            mFiltres.DeleteItem(i);
        } else {
            item.CheckValues();
            mFiltres.SetArrayItem(i, item);
        }
    }
}

void VUVTotaux::CleanUpFilterItems() {
    mFiltres.CleanUpItems();
}

bool VUVTotaux::GetFilterItem(short id, FiltreItem* item) const {
    uint32_t index = 0;
    if (!FindFiltre(mFiltres, id, &index)) return false;
    mFiltres.GetArrayItem(index, *item);
    return true;
}

void VUVTotaux::AddToFiltresTotaux(VUVCompteServices&, OpStatus status, uint32_t index, uint32_t date,
                                   uint16_t month, bool income, double amount, bool quiet) {
    const uint16_t year = MonthDateToYear(month, date);
    if (amount == 0.0 || index == 0 || index > mFiltres.GetNumItems()) return;
    FiltreItem item;
    mFiltres.GetArrayItem(index, item);
    uint32_t at = 0;
    bool found = false;
    FiltreTotalItem total(month, year);
    if (item.FindTotalItem(month, year, &at, &found) && found) {
        item.GetTotalItem(at, total);
        total.montant.Add(status, amount, income);
        item.SetTotalItem(at, total);
    } else {
        total.montant.Add(status, amount, income);
        item.InsertTotalItem(total, &at);
    }
    // The entry may now own a new totals array.
    mFiltres.SetArrayItem(index, item);
    if (!quiet) {
        FiltreMonthItemChange change{month, year, item.GetId()};
        BroadcastMessage(kVUVTotauxMessage, kVUVTotauxFiltreChanged, &change);
    }
}

void VUVTotaux::AddOperationToFiltres(VUVCompteServices& compte, Operation& op, bool quiet,
                                      bool onlyToCompute) {
    const double montant = op.montant, tva = op.montantTva;
    for (uint32_t i = 1; i <= mFiltres.GetNumItems(); ++i) {
        FiltreItem item;
        mFiltres.GetArrayItem(i, item);
        if (onlyToCompute && !item.IsToCompute()) continue;
        if (item.OperationIsSelected(compte, op))
            AddToFiltresTotaux(compte, op.status, i, op.date, uint16_t(op.mois), montant >= 0, montant - tva, quiet);
    }
}

void VUVTotaux::RemoveOperationFromFiltres(VUVCompteServices& compte, Operation& op) {
    const double montant = op.montant, tva = op.montantTva;
    for (uint32_t i = 1; i <= mFiltres.GetNumItems(); ++i) {
        FiltreItem item;
        mFiltres.GetArrayItem(i, item);
        if (item.OperationIsSelected(compte, op))
            AddToFiltresTotaux(compte, op.status, i, op.date, uint16_t(op.mois), montant >= 0, -(montant - tva),
                               false);
    }
}

void VUVTotaux::AddSousOperationToFiltres(VUVCompteServices& compte, Operation& op, SousOperation& s,
                                          bool quiet, bool onlyToCompute) {
    const double net = s.montant - s.montantTva;
    const bool opIncome = op.montant >= 0, sIncome = s.montant >= 0;
    for (uint32_t i = 1; i <= mFiltres.GetNumItems(); ++i) {
        FiltreItem item;
        mFiltres.GetArrayItem(i, item);
        if (!item.HasSousOperations() || (onlyToCompute && !item.IsToCompute())) continue;
        if (item.OperationIsSelected(compte, op))
            AddToFiltresTotaux(compte, op.status, i, op.date, uint16_t(op.mois), opIncome, -net, quiet);
        if (item.SousOperationIsSelected(compte, op, s))
            AddToFiltresTotaux(compte, op.status, i, op.date, uint16_t(s.mois), sIncome, net, quiet);
    }
}

void VUVTotaux::RemoveSousOperationFromFiltres(VUVCompteServices& compte, Operation& op, SousOperation& s) {
    const double net = s.montant - s.montantTva;
    const bool opIncome = op.montant >= 0, sIncome = s.montant >= 0;
    for (uint32_t i = 1; i <= mFiltres.GetNumItems(); ++i) {
        FiltreItem item;
        mFiltres.GetArrayItem(i, item);
        if (!item.HasSousOperations()) continue;
        if (item.OperationIsSelected(compte, op))
            AddToFiltresTotaux(compte, op.status, i, op.date, uint16_t(op.mois), opIncome, net, false);
        if (item.SousOperationIsSelected(compte, op, s))
            AddToFiltresTotaux(compte, op.status, i, op.date, uint16_t(s.mois), sIncome, -net, false);
    }
}

bool VUVTotaux::GetFirstFiltreTotaux(short id, uint16_t* month, uint16_t* year, ExtMontantSet* out,
                                     uint32_t* cursor) {
    if (!mFiltresLoaded) LoadFiltres();
    FiltreItem item;
    FiltreTotalItem total;
    if (!GetFilterItem(id, &item) || !item.GetTotalItem(1, total)) return false;
    *month = total.month;
    *year = total.year;
    *out = total.montant;
    *cursor = 1;
    return true;
}

bool VUVTotaux::GetNextFiltreTotaux(short id, uint16_t* month, uint16_t* year, ExtMontantSet* out,
                                    uint32_t* cursor) {
    if (!mFiltresLoaded) LoadFiltres();
    FiltreItem item;
    FiltreTotalItem total;
    if (!GetFilterItem(id, &item) || *cursor >= item.GetNbOfTotalItems() || !item.GetTotalItem(*cursor + 1, total))
        return false;
    *month = total.month;
    *year = total.year;
    *out = total.montant;
    ++*cursor;
    return true;
}

void VUVTotaux::GetFiltreMonthTotaux(short id, uint16_t month, uint16_t year, ExtMontantSet* out) {
    if (!mFiltresLoaded) LoadFiltres();
    out->Clear();
    FiltreItem item;
    uint32_t index = 0;
    bool found = false;
    FiltreTotalItem total;
    if (GetFilterItem(id, &item) && item.FindTotalItem(month, year, &index, &found) && found &&
        item.GetTotalItem(index, total))
        *out = total.montant;
}

void VUVTotaux::FiltreTotauxToArray(short id, uint16_t fromMonth, uint16_t fromYear, uint16_t toMonth,
                                    uint16_t toYear, CPArray_T<FiltreTotalItem>& array, ExtMontantSet* total) {
    if (!mFiltresLoaded) LoadFiltres();
    array.Clear();
    total->Clear();
    if (fromMonth < 1 || fromMonth > 12) return;
    FiltreItem item;
    const bool known = GetFilterItem(id, &item);
    uint32_t index = 1;
    bool found = false;
    if (known) item.FindTotalItem(fromMonth, fromYear, &index, &found);
    for (uint16_t month = fromMonth, year = fromYear; year < toYear || (year == toYear && month <= toMonth);) {
        FiltreTotalItem cell(month, year), stored;
        if (known && item.GetTotalItem(index, stored) && stored.month == month && stored.year == year) {
            cell = stored;
            *total = *total + stored.montant;
            ++index;
        }
        array.AddItem(cell);
        if (++month > 12) {
            month = 1;
            ++year;
        }
    }
}
