#include "ui/CPTableSelection.h"

#include "ui/CPTableView.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr short kCommandKey = 0x100;
constexpr short kShiftKey = 0x200;
// Sizes a grid can take: anything else in stored settings is damage.
constexpr int16_t kLargestSize = 1000;

uint16_t Swap16(uint16_t v) { return uint16_t((v >> 8) | (v << 8)); }

uint32_t Key(CPTableSelectionItem item) { return (uint32_t(uint16_t(item.column)) << 16) | uint16_t(item.row); }

}  // namespace

// Display settings

void CPTableDisplayInfos::ByteSwap() {
    int16_t* fields[] = {&columnHeaderHeight, &rowHeaderWidth, &cellWidth, &cellHeight,
                         &columnHeaderHeightMin, &rowHeaderWidthMin, &cellWidthMin, &cellHeightMin,
                         &columnHeaderHeightMax, &rowHeaderWidthMax, &cellWidthMax, &cellHeightMax,
                         &nbOfLines, &textFont, &textSize};
    for (int16_t* f : fields) *f = int16_t(Swap16(uint16_t(*f)));
}

void CPTableDisplayInfos::Decode(const CPDataEncoding& encoding) {
    if (CPNeedByteSwapping(encoding)) ByteSwap();
}

void CPTableDisplayInfos::Encode(const CPDataEncoding& encoding) {
    if (CPNeedByteSwapping(encoding)) ByteSwap();
}

CPTableDisplayInfos CPTableDisplayInfos::FromStored(const void* data, size_t size, const CPDataEncoding& encoding) {
    CPTableDisplayInfos infos;
    if (!data || size < kStoredSize) return CPTableDisplayInfos();
    std::memcpy(&infos, data, kStoredSize);
    infos.Decode(encoding);
    const int16_t sizes[] = {infos.columnHeaderHeight, infos.rowHeaderWidth, infos.cellWidth, infos.cellHeight,
                             infos.columnHeaderHeightMin, infos.rowHeaderWidthMin, infos.cellWidthMin,
                             infos.cellHeightMin, infos.columnHeaderHeightMax, infos.rowHeaderWidthMax,
                             infos.cellWidthMax, infos.cellHeightMax, infos.textSize};
    const bool sane =
        std::all_of(std::begin(sizes), std::end(sizes), [](int16_t v) { return v >= 0 && v <= kLargestSize; }) &&
        infos.columnHeaderHeightMin <= infos.columnHeaderHeightMax && infos.rowHeaderWidthMin <= infos.rowHeaderWidthMax &&
        infos.cellWidthMin <= infos.cellWidthMax && infos.cellHeightMin <= infos.cellHeightMax &&
        infos.nbOfLines >= 1 && infos.nbOfLines <= 60 && infos.textSize >= 1;
    if (!sane) return CPTableDisplayInfos();
    infos.padding = 0;
    return infos;
}

std::array<uint8_t, CPTableDisplayInfos::kStoredSize> CPTableDisplayInfos::ToStored(const CPDataEncoding& encoding) const {
    CPTableDisplayInfos copy = *this;
    copy.padding = 0;
    copy.Encode(encoding);
    std::array<uint8_t, kStoredSize> bytes{};
    std::memcpy(bytes.data(), &copy, kStoredSize);
    return bytes;
}

int32_t sSearchSelectionItem(const void* key, const CPTableSelectionItem& item, uint32_t, void*) {
    const auto* k = static_cast<const CPTableSelectionItem*>(key);
    return *k == item ? 0 : 1;
}

// Selection

bool CPTableSelection::GetNthItem(short n, CPTableSelectionItem& item) {
    if (n < 1 || uint32_t(n) > fItems.GetNumItems()) return false;
    fItems.GetArrayItem(uint32_t(n), item);
    return true;
}

bool CPTableSelection::Contains(CPTableSelectionItem item) const { return fIndex.count(Key(item)) != 0; }

void CPTableSelection::Remove(CPTableSelectionItem item) {
    for (uint32_t i = 1; i <= fItems.GetNumItems(); ++i) {
        CPTableSelectionItem at;
        fItems.GetArrayItem(i, at);
        if (at == item) {
            fItems.DeleteItem(i);
            break;
        }
    }
    fIndex.erase(Key(item));
}

void CPTableSelection::MarkLine(bool row, short position, bool selected) {
    if (row) {
        fView.SelectRow(position, selected);
        for (short c = 1; c <= fView.GetNbOfColumns(); ++c) fView.SelectCell(c, position, selected);
    } else {
        fView.SelectColumn(position, selected);
        for (short r = 1; r <= fView.GetNbOfRows(); ++r) fView.SelectCell(position, r, selected);
    }
}

void CPTableSelection::Notify(CPTableSelectionKind kind) {
    fView.SelectionChanged();
    if (kind == kCPRowsSelection || kind == kCPCellsSelection)
        if (CPTableHeaderView* h = fView.GetHeaderView(kCPRowHeader)) h->SelectionChanged();
    if (kind == kCPColumnsSelection || kind == kCPCellsSelection)
        if (CPTableHeaderView* h = fView.GetHeaderView(kCPColumnHeader)) h->SelectionChanged();
}

void CPTableSelection::SelectLine(bool row, short position, short modifiers) {
    const CPTableSelectionKind kind = row ? kCPRowsSelection : kCPColumnsSelection;
    if (position > (row ? fView.GetNbOfRows() : fView.GetNbOfColumns())) return;
    if (fKind != kind) {
        ClearSelection();
        fKind = kind;
    }
    const CPTableSelectionItem item = row ? CPTableSelectionItem{0, position} : CPTableSelectionItem{position, 0};
    if (modifiers & kCommandKey) {
        if (Contains(item)) {
            Remove(item);
            fAnchor = fExtent = {};
            MarkLine(row, position, false);
        } else {
            fItems.AddItem(item);
            fIndex.insert(Key(item));
            fAnchor = fExtent = item;
            MarkLine(row, position, true);
        }
    } else if (!Contains(item)) {
        ClearSelection();
        fKind = kind;
        fItems.AddItem(item);
        fIndex.insert(Key(item));
        fAnchor = fExtent = item;
        MarkLine(row, position, true);
    }
    Notify(kind);
}

void CPTableSelection::SelectRow(short row, short modifiers) { SelectLine(true, row, modifiers); }

void CPTableSelection::SelectColumn(short column, short modifiers) { SelectLine(false, column, modifiers); }

void CPTableSelection::SelectCell(short column, short row, short) {
    if (column <= fView.GetNbOfColumns() && row <= fView.GetNbOfRows()) {
        if (fKind != kCPCellsSelection) {
            ClearSelection();
            fKind = kCPCellsSelection;
        }
        const CPTableSelectionItem item{column, row};
        // A cell already alone in the selection stays; one inside a range is chosen alone.
        if (!Contains(item) || fItems.GetNumItems() > 1) {
            ClearSelection();
            fKind = kCPCellsSelection;
            fItems.AddItem(item);
            fIndex.insert(Key(item));
            fAnchor = fExtent = item;
            fView.SelectCell(column, row, true);
        }
    }
    Notify(kCPCellsSelection);
}

void CPTableSelection::Unmark() {
    for (uint32_t i = 1; i <= fItems.GetNumItems(); ++i) {
        CPTableSelectionItem item;
        fItems.GetArrayItem(i, item);
        if (item.column && item.row)
            fView.SelectCell(item.column, item.row, false);
        else if (item.column)
            MarkLine(false, item.column, false);
        else
            MarkLine(true, item.row, false);
    }
    fItems.Clear();
    fIndex.clear();
}

void CPTableSelection::ClearSelection() {
    Unmark();
    fAnchor = fExtent = {};
    fKind = kCPNoSelection;
    fView.SelectionChanged();
    for (short kind : {kCPRowHeader, kCPColumnHeader})
        if (CPTableHeaderView* h = fView.GetHeaderView(kind)) {
            h->SelectionChanged();
            h->ClearLastClick();
        }
    if (CPTableCellsView* cells = fView.GetCellsView()) cells->ClearLastClick();
}

void CPTableSelection::SelectRange(CPTableSelectionItem anchor, CPTableSelectionItem extent) {
    Unmark();
    fKind = anchor.column && anchor.row ? kCPCellsSelection : anchor.row ? kCPRowsSelection : kCPColumnsSelection;
    auto step = [](short from, short to) { return short(to < from ? -1 : 1); };
    const short dc = step(anchor.column, extent.column), dr = step(anchor.row, extent.row);
    for (short r = anchor.row;; r = short(r + dr)) {
        for (short c = anchor.column;; c = short(c + dc)) {
            const CPTableSelectionItem item{c, r};
            fItems.AddItem(item);
            fIndex.insert(Key(item));
            if (c && r)
                fView.SelectCell(c, r, true);
            else
                MarkLine(r != 0, r ? r : c, true);
            if (c == extent.column) break;
        }
        if (r == extent.row) break;
    }
    fAnchor = anchor;
    fExtent = extent;
    Notify(fKind);
}

void CPTableSelection::MoveSelection(short dx, short dy, short modifiers) {
    const CPTableSelectionItem a = fAnchor, e = fExtent;
    auto limit = [](int value, short count) { return short(std::max(1, std::min(value, int(count)))); };
    if (!a.column && !a.row) {
        // Nothing chosen yet: the keyboard starts on the first cell (a selection left
        // without its anchor stays as it is).
        if (fItems.GetNumItems() == 0 && fView.GetNbOfColumns() > 0 && fView.GetNbOfRows() > 0) SelectCell(1, 1, modifiers);
        return;
    }
    // Rows move only up and down, columns only sideways.
    const CPTableSelectionItem to{a.column ? limit(e.column + dx, fView.GetNbOfColumns()) : short(0),
                                  a.row ? limit(e.row + dy, fView.GetNbOfRows()) : short(0)};
    if (modifiers & kShiftKey) {
        // An anchor left past a table that has since shrunk starts from its last line.
        const CPTableSelectionItem from{a.column ? limit(a.column, fView.GetNbOfColumns()) : short(0),
                                        a.row ? limit(a.row, fView.GetNbOfRows()) : short(0)};
        SelectRange(from, to);
        return;
    }
    ClearSelection();
    if (to.column && to.row)
        SelectCell(to.column, to.row, modifiers);
    else if (to.row)
        SelectRow(to.row, modifiers);
    else
        SelectColumn(to.column, modifiers);
}

bool CPTableSelection::RowIsSelected(short row) { return Contains({0, row}); }

bool CPTableSelection::ColumnIsSelected(short column) { return Contains({column, 0}); }

bool CPTableSelection::CellIsSelected(short column, short row) {
    if (fIndex.empty()) return false;
    return Contains({column, row}) || Contains({0, row}) || Contains({column, 0});
}

void CPTableSelection::SaveSelection(CPTableSelectionItems& items, CPTableSelectionItem& anchor) {
    items.Clear();
    for (uint32_t i = 1; i <= fItems.GetNumItems(); ++i) {
        CPTableSelectionItem item;
        fItems.GetArrayItem(i, item);
        items.AddItem(item);
    }
    anchor = fAnchor;
}

void CPTableSelection::LoadSelection(const CPTableSelectionItems& items, CPTableSelectionItem anchor) {
    fItems.Clear();
    fIndex.clear();
    fKind = kCPNoSelection;
    bool anyCell = false;
    for (uint32_t i = 1; i <= items.GetNumItems(); ++i) {
        CPTableSelectionItem item;
        items.GetArrayItem(i, item);
        if (fIndex.insert(Key(item)).second) fItems.AddItem(item);
        if (item.column && item.row) anyCell = true;
        if (i == 1) fKind = item.column == 0 && item.row >= 1 ? kCPRowsSelection
                            : item.row == 0 && item.column >= 1 ? kCPColumnsSelection
                                                                : kCPNoSelection;
    }
    if (anyCell) fKind = kCPCellsSelection;
    fAnchor = fExtent = anchor;
    fView.SelectionChanged();
}
