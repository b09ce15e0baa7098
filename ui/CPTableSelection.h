// The two companions of the grid view: its display settings, with their 34-byte
// stored form, and its selection (rows, columns or cells, with an anchor from which
// the navigation keys move, and with Shift stretch a range), which marks what it holds
// on the grid view and tells the grid and its header views when it changed.
#pragma once

#include "core/CPArray.h"
#include "core/CPDataEncoding.h"

#include <array>
#include <cstddef>
#include <unordered_set>

class CPTableView;

// 0 the row header (left), 1 the column header (top).
enum CPTableHeaderKind : short { kCPRowHeader = 0, kCPColumnHeader = 1 };
enum CPTableSelectionKind : uint8_t {
    kCPNoSelection = 0,
    kCPRowsSelection = 1,
    kCPColumnsSelection = 2,
    kCPCellsSelection = 3,
};

#pragma pack(push, 2)
struct CPTableDisplayInfos {
    int16_t columnHeaderHeight = 20;
    int16_t rowHeaderWidth = 120;
    int16_t cellWidth = 100;
    int16_t cellHeight = 20;
    int16_t columnHeaderHeightMin = 10;
    int16_t rowHeaderWidthMin = 20;
    int16_t cellWidthMin = 20;
    int16_t cellHeightMin = 10;
    int16_t columnHeaderHeightMax = 80;
    int16_t rowHeaderWidthMax = 300;
    int16_t cellWidthMax = 150;
    int16_t cellHeightMax = 60;
    int16_t nbOfLines = 1;
    int16_t textFont = 0;
    int16_t textSize = 12;
    uint8_t showDividers = 0;
    uint8_t showLineSymbols = 1;
    uint8_t swapRowsAndColumns = 0;
    uint8_t padding = 0;

    static constexpr size_t kStoredSize = 34;
    // Exchanges the bytes of the fifteen 16-bit fields; the flags stay as they are.
    void ByteSwap();
    // After reading and before writing, in the store's byte order.
    void Decode(const CPDataEncoding& encoding);
    void Encode(const CPDataEncoding& encoding);
    // The stored record read back: defaults for a short record, or for sizes that no
    // grid can take (negative, above 1,000 pixels, a minimum above its maximum, or no
    // line), since a damaged preference must not make a grid unusable.
    static CPTableDisplayInfos FromStored(const void* data, size_t size, const CPDataEncoding& encoding);
    std::array<uint8_t, kStoredSize> ToStored(const CPDataEncoding& encoding) const;
    bool operator==(const CPTableDisplayInfos&) const = default;
};
#pragma pack(pop)
static_assert(sizeof(CPTableDisplayInfos) == 34);
static_assert(offsetof(CPTableDisplayInfos, nbOfLines) == 24 && offsetof(CPTableDisplayInfos, textSize) == 28);
static_assert(offsetof(CPTableDisplayInfos, showDividers) == 30 && offsetof(CPTableDisplayInfos, swapRowsAndColumns) == 32);

// A row is (0, row), a column (column, 0), a cell (column, row): view positions from 1.
struct CPTableSelectionItem {
    int16_t column = 0;
    int16_t row = 0;
    bool operator==(const CPTableSelectionItem&) const = default;
    short GetRange(CPTableHeaderKind kind) const { return kind == kCPColumnHeader ? column : row; }
    short GetRange(CPTableSelectionKind kind) const { return kind == kCPColumnsSelection ? column : row; }
};

int32_t sSearchSelectionItem(const void* key, const CPTableSelectionItem& item, uint32_t, void*);

using CPTableSelectionItems = CPArray_T<CPTableSelectionItem>;

class CPTableSelection {
public:
    explicit CPTableSelection(CPTableView& view) : fView(view) {}
    virtual ~CPTableSelection() = default;
    CPTableSelection(const CPTableSelection&) = delete;
    CPTableSelection& operator=(const CPTableSelection&) = delete;

    virtual short GetNbOfItems() { return short(fItems.GetNumItems()); }
    virtual bool GetNthItem(short n, CPTableSelectionItem& item);
    // Only the command key (0x100) means something: it adds or removes one row or column.
    virtual void SelectRow(short row, short modifiers);
    virtual void SelectColumn(short column, short modifiers);
    virtual void SelectCell(short column, short row, short modifiers);
    virtual void SelectAll() { ClearSelection(); }
    virtual void ClearSelection();
    // From the navigation keys: the selection moves by so many columns and rows from
    // the moving end of its range (the anchor when there is no range). With the shift
    // key (0x200) the anchor stays and the selection becomes every row, column or cell
    // between the anchor and the moved end.
    virtual void MoveSelection(short columns, short rows, short modifiers);
    virtual void ShowSelection() {}
    virtual bool RowIsSelected(short row);
    virtual bool ColumnIsSelected(short column);
    virtual bool CellIsSelected(short column, short row);
    virtual void SaveSelection(CPTableSelectionItems& items, CPTableSelectionItem& anchor);
    virtual void LoadSelection(const CPTableSelectionItems& items, CPTableSelectionItem anchor);
    CPTableSelectionKind GetSelectionKind() const { return fKind; }
    CPTableSelectionItem GetAnchor() const { return fAnchor; }
    // The moving end of a range made with the shift key; the anchor otherwise.
    CPTableSelectionItem GetExtent() const { return fExtent; }

protected:
    bool Contains(CPTableSelectionItem item) const;
    void Remove(CPTableSelectionItem item);
    // Marks a row or column with its cells on the grid view.
    void MarkLine(bool row, short position, bool selected);
    void Notify(CPTableSelectionKind kind);
    // Clears, then selects the one row or column (shared by rows and columns).
    void SelectLine(bool row, short position, short modifiers);
    // Unmarks every item on the grid view and empties the selection, telling no one.
    void Unmark();
    // The rows, columns or cells from the anchor to the extent, anchor first.
    void SelectRange(CPTableSelectionItem anchor, CPTableSelectionItem extent);

    CPTableView& fView;
    CPTableSelectionKind fKind = kCPNoSelection;
    CPTableSelectionItems fItems;  // in the order added
    std::unordered_set<uint32_t> fIndex;  // the same items, for the questions of drawing
    CPTableSelectionItem fAnchor;
    CPTableSelectionItem fExtent;  // follows the anchor but for a shift range
};
