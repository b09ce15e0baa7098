// Tables: rows come from a data source by count only and cells draw themselves
// through a hook, so a list of any length shows without one view per row. Columns
// carry an identifier, widths with limits, a title or an image and a sort prototype;
// a header view above the rows resizes, moves and sorts them. Selection is single or
// extended with the usual modifiers, a click on a selected row defers its selection
// change to the release (so the selected rows can be dragged), double clicks are told
// at the release, and selected rows can be dragged to any view that takes drops.
#pragma once

#include "platform/gfx/PlatformImage.h"
#include "platform/gfx/PlatformText.h"
#include "platform/kit/PlatformDragSession.h"
#include "platform/kit/PlatformIndexSet.h"
#include "platform/kit/PlatformScrollView.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class PlatformTableView;

struct PlatformSortDescriptor {
    std::string key;
    bool ascending = true;
    bool operator==(const PlatformSortDescriptor&) const = default;
};

struct PlatformTableColumn {
    std::string identifier;
    std::string title;
    PlatformImage headerImage;  // drawn instead of the title when set
    float width = 100;
    float minWidth = 10;
    float maxWidth = 100000;
    int headerAlignment = 0;  // 0 left, 1 right, 2 centre
    std::optional<PlatformSortDescriptor> sortPrototype;  // none: a click does not sort
    bool resizable = true;
};

// Rows by count, and row drags.
class PlatformTableDataSource {
public:
    virtual ~PlatformTableDataSource() = default;
    virtual int NumberOfRows(PlatformTableView& table) = 0;
    // A drag of the rows begins: put their data into the session; false: no drag.
    virtual bool WriteRows(PlatformTableView&, const PlatformIndexSet&, PlatformDragSession&) { return false; }
    // A drag over the table, to drop before row (0 to the row count): the operations
    // that would be carried out, none to refuse.
    virtual uint32_t ValidateDrop(PlatformTableView&, PlatformDragSession&, int /*row*/) { return kPlatformDragOperationNone; }
    virtual bool AcceptDrop(PlatformTableView&, PlatformDragSession&, int /*row*/) { return false; }
    // What the row shows, as a key that stays with it when the rows are sorted again;
    // nullopt (the default): the selection keeps its row numbers across a sort.
    virtual std::optional<uint64_t> ItemKeyOfRow(PlatformTableView&, int /*row*/) { return std::nullopt; }
};

// What the table tells: drawing of cells, selection and column changes, clicks.
class PlatformTableDelegate {
public:
    virtual ~PlatformTableDelegate() = default;
    // The cell's frame is in the table's coordinates (flipped); selected is the row's state.
    virtual void DrawCell(PlatformTableView&, PlatformCGContext&, int /*column*/, int /*row*/, PlatformFRect /*cellFrame*/,
                          bool /*selected*/) {}
    virtual void SelectionDidChange(PlatformTableView&) {}
    virtual void ColumnDidMove(PlatformTableView&, int /*oldIndex*/, int /*newIndex*/) {}
    virtual void ColumnDidResize(PlatformTableView&, int /*column*/, float /*oldWidth*/) {}
    virtual void SortDescriptorsDidChange(PlatformTableView&, const std::vector<PlatformSortDescriptor>& /*old*/) {}
    virtual void DidClickTableColumn(PlatformTableView&, int /*column*/) {}
    // At the release of the second click; column -1 beside the columns.
    virtual void DoubleClicked(PlatformTableView&, int /*row*/, int /*column*/) {}
    // A row's own height (without the intercell spacing), asked only of a table that
    // uses variable row heights; nullopt: the table's row height. Kept within 1 to 10000.
    virtual std::optional<float> HeightOfRow(PlatformTableView&, int /*row*/) { return std::nullopt; }
    // The text of a cell as a screen reader reads it (the cell is drawn, not kept as text).
    virtual std::string AccessibleCellText(PlatformTableView&, int /*column*/, int /*row*/) { return {}; }
    // The table's name as a screen reader says it; empty: the title of the first column.
    virtual std::string AccessibleTableName(PlatformTableView&) { return {}; }
    // The name of the table's column titles (the header view), read with the titles.
    virtual std::string AccessibleHeaderName(PlatformTableView&) { return {}; }
};

class PlatformTableHeaderView : public PlatformView {
public:
    explicit PlatformTableHeaderView(PlatformTableView* table = nullptr);
    std::string ClassName() const override { return "PlatformTableHeaderView"; }
    // A group named by the table's delegate whose value is the shown columns' titles.
    PlatformAccessibleInfo AccessibleInfo() const override;
    void SetTableView(PlatformTableView* table) { fTable = table; }
    PlatformTableView* TableView() const { return fTable; }

    void Draw(PlatformCGContext& context, PlatformFRect dirty) override;
    void MouseDown(const PlatformEvent& e) override;
    void MouseDragged(const PlatformEvent& e) override;
    void MouseUp(const PlatformEvent& e) override;
    // The resize cursor over a column's trailing edge that can be dragged.
    int16_t CursorAt(PlatformFPoint viewPoint) const override;
    // One column's title band; the theme's look by default.
    virtual void DrawColumnHeader(PlatformCGContext& context, int column, PlatformFRect rect);
    // The titles' font; the sorted column's title is bold in it.
    void SetFont(PlatformTextStyle font);
    const PlatformTextStyle& Font() const { return fFont; }
    // The column under a point of the header's coordinates, or -1.
    int ColumnAtPoint(PlatformFPoint p) const;

private:
    // The column whose resizable trailing edge is under the point, or -1.
    int ResizableEdgeAt(PlatformFPoint p) const;
    enum class Track { None, Resize, Press, Move };
    PlatformTableView* fTable;
    PlatformTextStyle fFont = DefaultFont();
    static PlatformTextStyle DefaultFont();
    Track fTrack = Track::None;
    int fColumn = -1;
    float fStartX = 0;
    float fStartWidth = 0;
};

class PlatformTableView : public PlatformView, public PlatformDraggingDestination, public PlatformScrollHeaderProvider {
public:
    enum : uint32_t { kGridNone = 0, kGridVertical = 1, kGridHorizontal = 2 };

    PlatformTableView();
    ~PlatformTableView() override;
    std::string ClassName() const override { return "PlatformTableView"; }

    void SetDataSource(PlatformTableDataSource* source) { fSource = source; }
    void SetDelegate(PlatformTableDelegate* delegate) { fDelegate = delegate; }
    PlatformTableDataSource* DataSource() const { return fSource; }
    PlatformTableDelegate* Delegate() const { return fDelegate; }

    // Rows: asks the data source for the count again; rows past the end leave the selection.
    void ReloadData();
    int NumberOfRows() const { return fRows; }

    // Columns.
    void AddTableColumn(PlatformTableColumn column);
    void RemoveTableColumn(int index);
    void RemoveAllTableColumns();
    const std::vector<PlatformTableColumn>& TableColumns() const { return fColumns; }
    int NumberOfColumns() const { return int(fColumns.size()); }
    int ColumnWithIdentifier(const std::string& identifier) const;
    // Moves a column (the delegate hears of it).
    void MoveColumn(int from, int to);
    // Kept within the column's limits; the delegate hears of a change.
    void SetColumnWidth(int index, float width);
    // The last column takes what is left of the visible width, within its limits.
    void SizeLastColumnToFit();
    void SetAllowsColumnReordering(bool on) { fAllowsReordering = on; }
    bool AllowsColumnReordering() const { return fAllowsReordering; }
    void SetAllowsColumnResizing(bool on) { fAllowsResizing = on; }
    bool AllowsColumnResizing() const { return fAllowsResizing; }

    // The header view (not owned), null for none; a default one exists from the start.
    void SetHeaderView(PlatformTableHeaderView* header);
    PlatformTableHeaderView* HeaderView() const { return fHeader; }
    PlatformView* ScrollHeaderView() override { return fHeader; }
    void ClipViewResized() override { Tile(); }

    // Sorting: the first descriptor is the primary one, shown in the header.
    void SetSortDescriptors(std::vector<PlatformSortDescriptor> descriptors);
    const std::vector<PlatformSortDescriptor>& SortDescriptors() const { return fSort; }

    // Look.
    void SetRowHeight(float height);
    float RowHeight() const { return fRowHeight; }
    // Rows of their own heights, asked of the delegate at each reload (off by default:
    // every row has the row height, and nothing is asked per row).
    void SetUsesVariableRowHeights(bool on);
    bool UsesVariableRowHeights() const { return fVariableHeights; }
    // The heights are asked again (the delegate's answers changed).
    void NoteHeightOfRowsChanged();
    void SetIntercellSpacing(PlatformFSize spacing);
    PlatformFSize IntercellSpacing() const { return fSpacing; }
    void SetGridStyleMask(uint32_t mask);
    uint32_t GridStyleMask() const { return fGrid; }
    void SetGridColor(PlatformRGBA colour) { fGridColour = colour; }
    void SetUsesAlternatingRowBackgroundColors(bool on);
    bool UsesAlternatingRowBackgroundColors() const { return fAlternating; }
    void SetBackgroundColor(PlatformRGBA colour) { fBackground = colour; }
    // A ring inside the visible area while the table has the focus (off by default).
    void SetFocusRingShown(bool on);
    bool FocusRingShown() const { return fFocusRing; }

    // Geometry, in the table's coordinates.
    PlatformFRect RectOfRow(int row) const;
    PlatformFRect RectOfColumn(int column) const;
    PlatformFRect FrameOfCell(int column, int row) const;
    int RowAtPoint(PlatformFPoint p) const;     // -1 outside the rows
    int ColumnAtPoint(PlatformFPoint p) const;  // -1 outside the columns
    // Rows at least partly visible: first and count.
    std::pair<int, int> RowsInRect(PlatformFRect rect) const;
    // The part of the table shown in its window, in its own coordinates.
    PlatformFRect VisibleRect() const;
    void ScrollRowToVisible(int row);
    PlatformScrollView* EnclosingScrollView() const;
    // Sizes the table to its rows and columns (at least the visible area).
    void Tile();

    // Selection. Every change the table makes or is asked for is told to the delegate.
    void SetAllowsMultipleSelection(bool on) { fMultiple = on; }
    bool AllowsMultipleSelection() const { return fMultiple; }
    void SetAllowsEmptySelection(bool on) { fAllowsEmpty = on; }
    void SelectRowIndexes(const PlatformIndexSet& rows, bool extend);
    void DeselectRow(int row);
    void SelectAll();
    void DeselectAll();
    const PlatformIndexSet& SelectedRowIndexes() const { return fSelection; }
    bool IsRowSelected(int row) const { return fSelection.Contains(row); }
    int64_t NumberOfSelectedRows() const { return fSelection.Count(); }
    // Shift with an arrow: the selection runs from the anchor (the row last clicked or
    // reached without Shift) to the row delta from the moving end.
    void ExtendSelectionBy(int delta);
    // The row selected or added last, -1 when none is selected.
    int SelectedRow() const;

    // Events. MouseDown runs TrackMouseDown and MouseUp TrackMouseUp; a subclass may
    // run them itself at another moment.
    void MouseDown(const PlatformEvent& e) override { TrackMouseDown(e); }
    void MouseDragged(const PlatformEvent& e) override;
    void MouseUp(const PlatformEvent& e) override { TrackMouseUp(e); }
    void RightMouseDown(const PlatformEvent& e) override;
    bool KeyDown(const PlatformEvent& e) override;
    bool AcceptsFirstResponder() const override { return true; }
    // The table's own handling of a press: selection, and a drag that may follow.
    void TrackMouseDown(const PlatformEvent& e);
    // The release: a drag dropped, a deferred selection applied, a double click told.
    void TrackMouseUp(const PlatformEvent& e);
    // Whether the rows may start a drag from the point; by default the data source decides.
    virtual bool CanDragRows(const PlatformIndexSet& rows, PlatformFPoint p);
    // The contextual menu asked from the keyboard (Shift-F10 or the Menu key) for the
    // first selected row, already scrolled into view; false when the table has none.
    virtual bool ContextMenuForRow(int /*row*/) { return false; }
    // Shift-F10, or the Menu key alone.
    static bool IsContextMenuKey(const PlatformEvent& e);

    // Drops.
    uint32_t DraggingUpdated(PlatformDragSession& session, PlatformFPoint windowPoint) override;
    bool PerformDragOperation(PlatformDragSession& session, PlatformFPoint windowPoint) override;
    // The row a drop at the point goes before (0 to the row count).
    int DropRowAtPoint(PlatformFPoint p) const;
    // The drop row shown while a drag hovers over the table, -1 when none.
    int ProposedDropRow() const;

    // Drawing hooks.
    void Draw(PlatformCGContext& context, PlatformFRect dirty) override;
    virtual void DrawBackgroundInClipRect(PlatformCGContext& context, PlatformFRect clip);
    virtual void HighlightSelectionInClipRect(PlatformCGContext& context, PlatformFRect clip);
    virtual void DrawGridInClipRect(PlatformCGContext& context, PlatformFRect clip);
    virtual void DrawRow(PlatformCGContext& context, int row, PlatformFRect clip);
    // By default the delegate draws the cell.
    virtual void DrawCell(PlatformCGContext& context, int column, int row, PlatformFRect cellFrame, bool selected);
    // Whether the selection is drawn in the accent colour (selected text in white): the
    // table's window is the key window, focused or not; otherwise it takes the backdrop tone.
    bool IsActive() const;
    // The table has the focus of the key window (its focus ring shows).
    bool HasKeyFocus() const;

    std::string DumpValue() const override;
    PlatformAccessibleInfo AccessibleInfo() const override;
    int AccessibleItemCount() const override;
    PlatformAccessibleInfo AccessibleItem(int index) const override;
    bool AccessibleItemAction(int index, const std::string& action) override;
    // A row read cell by cell: the columns' titles, and each cell's text as the
    // delegate gives it (empty out of range).
    int AccessibleColumnCount() const { return int(fColumns.size()); }
    std::string AccessibleColumnTitle(int column) const;
    std::string AccessibleCellText(int row, int column) const;

    // Column x positions (for the header).
    float ColumnLeft(int column) const;
    float ColumnsWidth() const;

private:
    friend class PlatformTableHeaderView;
    void ChangeSelection(PlatformIndexSet rows, int last);
    // The keys of the selected rows, of the last selected and of the anchor (empty when
    // the data source gives none), and the selection found again from them.
    struct SelectedKeys {
        std::vector<uint64_t> rows;
        std::optional<uint64_t> last, anchor;
    };
    std::optional<SelectedKeys> KeysOfSelection();
    void SelectKeys(const SelectedKeys& keys);
    template <class F>
    void Tell(F&& f);
    // Row geometry, with the spacing: the top of a row (0 to the row count), the row
    // under a vertical position (may be the row count or beyond), the height of all rows.
    float RowTop(int row) const;
    int RowAtY(double y) const;
    float RowsHeight() const { return RowTop(fRows); }
    void MeasureRows();

    PlatformTableDataSource* fSource = nullptr;
    PlatformTableDelegate* fDelegate = nullptr;
    int fRows = 0;
    std::vector<PlatformTableColumn> fColumns;
    PlatformTableHeaderView fOwnHeader{this};
    PlatformTableHeaderView* fHeader = &fOwnHeader;
    std::vector<PlatformSortDescriptor> fSort;
    float fRowHeight = 20;
    bool fVariableHeights = false;
    // With variable heights: the top of each row, and the bottom of the last one at the end.
    std::vector<float> fRowTops;
    PlatformFSize fSpacing{3, 2};
    uint32_t fGrid = kGridNone;
    PlatformRGBA fGridColour{0.87f, 0.87f, 0.86f, 1};
    bool fAlternating = false;
    PlatformRGBA fBackground{1, 1, 1, 1};
    bool fFocusRing = false;
    bool fAllowsReordering = true;
    bool fAllowsResizing = true;
    bool fMultiple = false;
    bool fAllowsEmpty = true;
    PlatformIndexSet fSelection;
    int fLastSelected = -1;
    int fAnchor = -1;
    // A press being tracked.
    bool fTracking = false;
    int fPressRow = -1;
    int fDeferredRow = -1;
    PlatformFPoint fPressPoint;
    std::unique_ptr<PlatformDragSession> fDrag;
    int fDropRow = -1;
    std::shared_ptr<bool> fAlive = std::make_shared<bool>(true);  // false once deleted
    // The drag under way in the process (one pointer, one drag).
    static PlatformDragSession* sCurrentDrag;
};
