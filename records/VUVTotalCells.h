// Cells of the totals arrays: one amount set per key, the array kept in the order
// of its comparator. The totals of the modules and the operation totalizers read
// and book their cells through these.
#pragma once

#include "core/CPArray.h"
#include "records/MontantSet.h"

#include <cstdint>

// The stored cell equal to key, into cell; false where there is none.
template <class Item>
bool VUVFindCell(const CPArray_T<Item>& cells, const Item& key, typename CPArray_T<Item>::Comparator compare,
                 Item& cell) {
    uint32_t index = 0;
    bool exact = false;
    if (!cells.GetNumItems() || !cells.FindSortedItem(&key, nullptr, compare, &index, &exact) || !exact)
        return false;
    cells.GetArrayItem(index, cell);
    return true;
}

// change(cell) applied to the stored cell equal to key; where there is none, to key
// itself, then inserted at its sorted place.
template <class Item, class Change>
void VUVChangeCell(CPArray_T<Item>& cells, Item key, typename CPArray_T<Item>::Comparator compare,
                   Change change) {
    uint32_t index = 0;
    bool exact = false;
    if (cells.GetNumItems() && cells.FindSortedItem(&key, nullptr, compare, &index, &exact) && exact) {
        Item cell;
        cells.GetArrayItem(index, cell);
        change(cell);
        cells.SetArrayItem(index, cell);
    } else {
        change(key);
        cells.InsertSortedItem(key, nullptr, compare);
    }
}

inline void VUVNextMonth(uint16_t& month, uint16_t& year) {
    if (++month > 12) {
        month = 1;
        ++year;
    }
}

inline bool VUVMonthNotAfter(uint16_t month, uint16_t year, uint16_t toMonth, uint16_t toYear) {
    return year < toYear || (year == toYear && month <= toMonth);
}

// One cell per month from (fromMonth, fromYear) to (toMonth, toYear) of one row,
// zero where nothing was booked; total gets their sum. cellAt(month, year) makes the
// row's empty cell of a month; compare orders the cells by row, then year, then
// month, so that the row's months lie together in time order.
template <class Item, class CellAt>
void VUVMonthRow(const CPArray_T<Item>& cells, typename CPArray_T<Item>::Comparator compare, CellAt cellAt,
                 uint16_t fromMonth, uint16_t fromYear, uint16_t toMonth, uint16_t toYear,
                 CPArray_T<Item>& out, ExtMontantSet* total) {
    out.Clear();
    total->Clear();
    if (fromMonth < 1 || fromMonth > 12) return;
    const Item first = cellAt(fromMonth, fromYear);
    uint32_t index = 0;
    bool exact = false;
    if (!cells.GetNumItems() || !cells.FindSortedItem(&first, nullptr, compare, &index, &exact))
        index = cells.GetNumItems() + 1;
    for (uint16_t month = fromMonth, year = fromYear; VUVMonthNotAfter(month, year, toMonth, toYear);
         VUVNextMonth(month, year)) {
        Item cell = cellAt(month, year);
        if (index <= cells.GetNumItems()) {
            Item stored;
            cells.GetArrayItem(index, stored);
            if (compare(&cell, stored, index, nullptr) == 0) {
                cell = stored;
                *total = *total + stored.montant;
                ++index;
            }
        }
        out.AddItem(cell);
    }
}
