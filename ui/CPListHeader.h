// The column set of a list: per column an id, visibility, current and wanted widths,
// limits, a title of at most 31 characters and a style word; the distribution of the
// list's width among the visible columns, the sort state, and the platform table that
// shows the columns. Changes are broadcast as class 'LSTH'. The header is written to
// streams, and its column array is what a saved column layout holds.
#pragma once

#include "core/CPArray.h"
#include "core/CPBroadcaster.h"
#include "core/CPDataEncoding.h"
#include "graphics/CPGraphicEnv.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CocoaListViewController;
class CPPane;

#pragma pack(push, 2)
struct CPListHeaderItem {
    int16_t columnId = 0;
    uint8_t visible = 0;
    uint8_t pad1 = 0;
    int16_t width = 0;
    int16_t wantedWidth = 0;
    int16_t minWidth = 0;
    int16_t maxWidth = 0;
    unsigned char title[33] = {};  // length byte, Mac Roman
    uint8_t pad2 = 0;
    uint16_t style = 0;

    // The stored form: the title in the encoding's character set (cut to the field),
    // the 16-bit fields in its byte order.
    void Encode(const CPDataEncoding& encoding);
    void Decode(const CPDataEncoding& encoding);
};
#pragma pack(pop)
static_assert(sizeof(CPListHeaderItem) == 48);
static_assert(offsetof(CPListHeaderItem, title) == 12 && offsetof(CPListHeaderItem, style) == 46);

constexpr uint32_t kCPListHeaderMessage = CPFourCC("LSTH");
enum : uint32_t {
    kCPListHeaderColumnAdded = 1,
    kCPListHeaderColumnResized = 3,
    kCPListHeaderColumnMoved = 4,
    kCPListHeaderColumnShown = 5,
    kCPListHeaderColumnHidden = 6,
    kCPListHeaderColumnSet = 7,
    kCPListHeaderColumnsChanged = 8,
    kCPListHeaderColumnsChecked = 9,
};

// Style word.
enum : uint16_t {
    kCPColumnJustifyMask = 0x0003,
    kCPColumnNoSortMask = 0x0030,
    kCPColumnImageMask = 0x00C0,
    kCPColumnImageTitle = 0x0040,
    kCPColumnResizeMask = 0x0F00,
    kCPColumnFilling = 0x0100,
    kCPColumnFixedPlace = 0xF000,
};

// The hidden column that keeps a list's font and size.
enum : short { kCPFontColumnId = -1 };

class CPListHeader : public CPPersistent, public CPBroadcaster {
public:
    CPListHeader() = default;
    ~CPListHeader() override = default;

    // Version 1, then the columns as an array of 48-byte items. Reading a later version
    // throws the bare code 6 and keeps the columns; reading changes no width and tells
    // no one (subclasses follow it with CheckColumns).
    void GetFrom(CPStream& stream, const CPDataEncoding& encoding) override;
    void PutTo(CPStream& stream, const CPDataEncoding& encoding) const override;

    virtual short GetNbOfColumns() { return short(fColumns.size()); }
    virtual void SetAutoTruncateNames(bool on) { fAutoTruncate = on; }
    virtual bool GetAutoTruncateNames() { return fAutoTruncate; }
    // Broadcasts 9, then the table redraws. Subclasses declare their columns here.
    virtual void CheckColumns();
    virtual void ClearColumns();
    // Broadcasts 8, then the table rebuilds its columns.
    virtual void ColumnsChanged();
    // The position (from 1) of the visible column whose right edge first exceeds x;
    // the column count + 1 beyond the last.
    virtual short OffsetColumn(short x);
    virtual void CalculateColumns(short totalWidth);
    virtual void HandleLackOfSpace(short first, short last);
    virtual short AddColumn(short id, bool visible, short width, short minWidth, short maxWidth, const unsigned char* title,
                            uint16_t style);
    // The new column takes the position given (past the last: appended).
    virtual short InsertColumn(short index, short id, bool visible, short width, short minWidth, short maxWidth,
                               const unsigned char* title, uint16_t style);
    virtual void MoveColumn(short from, short to);
    virtual void ResizeColumn(short index, short width);
    // The declaration of a column by a subclass: an existing one takes the new limits,
    // title and style, its widths clamped to them; a new one is inserted before the
    // column of beforeId (0 or unknown: appended).
    virtual void CheckColumn(short id, bool forceVisible, bool visibleIfNew, short width, short minWidth, short maxWidth,
                             const unsigned char* title, uint16_t style, short beforeId);
    // false for position 0 or past the last column.
    virtual bool GetColumn(short index, CPListHeaderItem* item);
    virtual bool GetColumn(short index, short* id, bool* visible, short* width, short* minWidth, short* maxWidth,
                           unsigned char* title, uint16_t* style);
    // The title's text part: an image title "Montant [x]" gives "Montant".
    virtual bool GetColumn(short index, short* id, bool* visible, unsigned char* title);
    virtual bool GetColumn(short index, short* id, bool* visible, short* width, uint16_t* style);
    virtual bool GetColumn(short index, unsigned char* title);
    // A plain text title (image bits cleared).
    virtual bool SetColumn(short index, const unsigned char* title);
    // The image inside the title's brackets, or the whole title when it has none.
    virtual bool SetColumnImage(short index, const unsigned char* image);
    // false when the column is already as asked.
    virtual bool ShowColumn(short index, bool visible);
    virtual bool ColumnIsVisible(short index);
    // The list's font and size, kept with the columns as a hidden column (its title the
    // font's name, its width the size); the defaults when none is kept.
    short GetStoredTextFont(short defaultFont);
    short GetStoredTextSize(short defaultSize);
    void StoreTextFontAndSize(const unsigned char* fontName, short size);
    virtual bool GetColumnHelp(short, short, unsigned char*) { return false; }
    virtual short GetNbOfVisibleColumns();
    // Among the visible columns, from 1; 0 when absent or hidden.
    virtual short GetVisibleColumnPosition(short id);
    // The widths of the visible columns before this one.
    virtual short ColumnOffset(short index);
    // The sort state: the base keeps none and answers false.
    virtual bool GetSortColumn(short* primary, bool* primaryAscending, short* secondary, bool* secondaryAscending);
    virtual void SetSortColumn(short primary, bool primaryAscending, short secondary, bool secondaryAscending);
    // A click on a title: the column becomes the primary key (reversed when it was),
    // or with the option key the secondary one.
    virtual bool SetSortColumn(short id);
    // A click on a sortable column's title in the table.
    virtual void SortChanged(short id, bool ascending);
    // Clicks in a header view's titles; the base does nothing with them.
    virtual bool ShortClick(CPPane* pane, CPGraphicEnv* env, short position, Point where);
    virtual bool LongClick(CPPane* pane, CPGraphicEnv* env, short position, Point where);
    virtual short IdToColumn(short id);
    virtual short ColumnToId(short index);
    virtual const std::vector<CPListHeaderItem>& GetColumns() { return fColumns; }
    // Puts back columns kept aside (a page's distribution undone), telling no one.
    void SetColumns(const std::vector<CPListHeaderItem>& columns) { fColumns = columns; }

    void SetCocoaController(CocoaListViewController* controller) { fController = controller; }
    CocoaListViewController* GetCocoaController() const { return fController; }
    short GetColumnsWidth() const { return fColumnsWidth; }

protected:
    std::vector<CPListHeaderItem> fColumns;  // position p at index p - 1

private:
    short fColumnsWidth = -1;
    bool fAutoTruncate = true;
    CocoaListViewController* fController = nullptr;
};
