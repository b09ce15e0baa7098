// The self-drawn grid pane of report tables and its four sub-panes: a corner with the
// options menu, a column header along the top, a row header down the left and the
// cells. The grid keeps the display settings (sizes with their limits, lines per
// cell, font, dividers, line symbols), the selection, and answers copy, export,
// drill-down, fitting, the exchange of rows and columns, the navigation keys and
// printing over several pages with the corner and titles repeated on each. The
// platform side (the table view controller) places the sub-panes and scrolls them.
#pragma once

#include "core/CPBroadcaster.h"
#include "core/CPCommandHandler.h"
#include "ui/CPScrollerView.h"
#include "ui/CPTable.h"
#include "ui/CPTableHeader.h"
#include "ui/CPTableSelection.h"

#include <memory>
#include <string>
#include <vector>

class CocoaTableViewController;
class CPMenu;
class CPTableView;
class CPTextFontsMenu;
class CPTextSizesMenu;

constexpr uint32_t kCPTableViewMessage = CPFourCC("TABV");
enum : uint32_t {
    kCPTableViewSettings = 1,
    kCPTableViewRowHeaderWidth = 2,
    kCPTableViewColumnHeaderHeight = 3,
    kCPTableViewCellWidth = 4,
    kCPTableViewCellHeight = 5,
    kCPTableViewRowHeaderLimits = 6,
    kCPTableViewColumnHeaderLimits = 7,
    kCPTableViewCellLimits = 8,
    kCPTableViewLinesChanged = 10,  // sent as class 'TABL'
    kCPTableViewSelection = 11,
};

// Table commands.
enum : uint32_t {
    kCPTableCopyCommand = kCPCopyCommand,
    kCPTableExportCommand = 501,
    kCPTableViewCellCommand = 900,
    kCPTableViewColumnCommand = 901,
    kCPTableViewRowCommand = 902,
    kCPTableViewHeaderCommand = 903,
    kCPTableFitCommand = 909,
};

// One printed page: view positions and the sizes of its cells.
struct CPTableViewPrintInfos {
    int16_t firstColumn = 1;
    int16_t firstRow = 1;
    int16_t nbOfColumns = 0;
    int16_t nbOfRows = 0;
    int16_t cellWidth = 0;
    int16_t cellHeight = 0;
    bool operator==(const CPTableViewPrintInfos&) const = default;
};

// What a derived grid opens for a cell's drill-down.
class CPCellViewer {
public:
    virtual ~CPCellViewer() = default;
};

// A detail filter (or any object) handed to the grid's window as what a cell opened:
// the window owns it through the viewer.
template <class F> class CPCellViewerOf : public F, public CPCellViewer {
public:
    using F::F;
};

class CPTableTopLeftView : public CPView, public CPListener {
public:
    CPTableTopLeftView(CPTableView* view, CPTableTopLeft* corner, CPWindow* window, CPPane* parent, uint32_t id,
                       long left, long top, long width, long height, long resizing);
    ~CPTableTopLeftView() override;
    void Activated() override { Refresh(); }
    void Deactivated() override { Refresh(); }
    bool ClickInside(CPGraphicEnv* env, Point where, short button, short clicks, short modifiers) override;
    void DrawContents(CPGraphicEnv* env, Rect frame, Rect clip) override;
    bool HandleKeyDown(unsigned char character, short modifiers) override;
    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override;
    void DescribeAccessibility(PlatformAccessibleInfo& info) override;
    // The grid takes the keyboard for its four parts.
    bool AcceptFocus() override { return false; }

protected:
    CPTableView* fView;
    CPTableTopLeft* fCorner;
};

class CPTableHeaderView : public CPScrollingView, public CPListener {
public:
    CPTableHeaderView(CPTableView* view, CPTableHeaderKind kind, CPTableHeader* header, CPWindow* window,
                      CPPane* parent, uint32_t id, long left, long top, long width, long height, long resizing);
    ~CPTableHeaderView() override;
    CPTableHeaderKind GetKind() const { return fKind; }

    virtual CPTable* GetTable();
    virtual CPTableHeader* GetTableHeader() { return fHeader; }
    void SetTableHeader(CPTableHeader* header);
    virtual short GetNbOfHeaders();
    virtual short GetHeaderLength(short position);
    // The band's own size: height of the column band, width of the row band.
    virtual short GetHeaderSize();
    virtual bool HasSeparator(short position);
    virtual bool OffsetToHeader(long offset, short* position);
    virtual long HeaderToOffset(short position);
    virtual void SetHeaderCursor(short position, long start, short length, long offset, Rect* rect);
    virtual void ClickInHeader(CPGraphicEnv* env, short position, long start, short length, long offset, short button,
                               short clicks);
    // The selection tracking of a single click.
    virtual void ClickInHeader(CPGraphicEnv* env, short position, long start, short length, long offset, short button);
    virtual void LongClickInHeader(short position, Point where);
    virtual void ClearLastClick() { fLastClicked = 0; }
    virtual void ResizeHeader(CPGraphicEnv* env, short index, long start, long offset);
    // Index 0 sets the band's own size; n >= 1 the cell width (column band) or height (row band).
    virtual void InResizeHeader(CPGraphicEnv* env, short index, short size);
    virtual void GetHeaderAdjustValues(short* width, short* height);
    virtual void GetHeaderAdjustValues(short position, short* width, short* height);
    virtual void SelectionChanged() {}
    virtual short ViewHeader(short position, long start, short length, long offset, bool flag);
    virtual void DrawHeader(CPGraphicEnv* env, short position, bool selected);
    virtual void DrawHeaderItem(CPGraphicEnv* env, short position, Rect rect, bool colour);
    virtual short AddMenuItems(CPMenu&) { return 0; }
    virtual void HandleMenuItem(bool, CPMenu&, short, short) {}
    virtual short AddMenuItems(CPMenu& menu, short position);
    virtual void HandleMenuItem(bool main, CPMenu& menu, short menuId, short item, short position);
    bool HandleKeyDown(unsigned char character, short modifiers) override;
    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override;

    void Activated() override { Refresh(); }
    void Deactivated() override { Refresh(); }
    bool UpdateCursor(Point where, Rect* valid) override;
    bool ClickInside(CPGraphicEnv* env, Point where, short button, short clicks, short modifiers) override;
    void DrawContents(CPGraphicEnv* env, Rect frame, Rect clip) override;
    void GetImageFrame(Rect* r) override;
    // The grid takes the keyboard and reads its titles with its cells.
    bool AcceptFocus() override { return false; }
    void DescribeAccessibility(PlatformAccessibleInfo& info) override;

protected:
    // Whether the header's edges can be dragged: limits with room between them.
    bool EdgesDrag();
    // The rect of a position in the pane's coordinates (printing: from the page's first).
    Rect HeaderRect(short position);

    CPTableView* fView;
    CPTableHeaderKind fKind;
    CPTableHeader* fHeader;
    short fLastClicked = 0;
    short fClickModifiers = 0;  // of the click being tracked, as the event had them
    Point fDrawOrigin{};  // where position 1 starts while printing
};

class CPTableCellsView : public CPScrollingView, public CPListener {
public:
    CPTableCellsView(CPTable* table, CPTableView* view, CPWindow* window, CPPane* parent, uint32_t id, long left,
                     long top, long width, long height, long resizing);
    ~CPTableCellsView() override;

    virtual short GetNbOfRows();
    virtual short GetNbOfColumns();
    virtual short GetNbOfLines();
    virtual short GetTotalHeight();
    virtual short GetTotalWidth();
    virtual short GetRowHeight(short row);
    virtual short GetColumnWidth(short column);
    virtual bool ColumnHasSeparator(short column);
    virtual bool RowHasSeparator(short row);
    virtual short ClickInCell(Point where, short column, short row, short button, short clicks);
    virtual void LongClickInCell(short column, short row, Point where);
    virtual void ClearLastClick() { fLastClicked = {}; }
    virtual bool GetCellHelp(Point, short, short, unsigned char*, Rect*) { return false; }
    virtual short ViewCell(short column, short row, short line, bool flag);
    virtual short AddMenuItems(CPMenu&) { return 0; }
    virtual void HandleMenuItem(bool, CPMenu&, short, short) {}
    virtual short AddMenuItems(CPMenu& menu, short column, short row);
    virtual void HandleMenuItem(bool main, CPMenu& menu, short menuId, short item, short column, short row);
    virtual void BeforeDrawingCells(CPTableHeader* header, short position) { header->BeforeGettingData(position); }
    virtual void AfterDrawingCells(CPTableHeader* header, short position) { header->AfterGettingData(position); }
    virtual void DrawCell(CPGraphicEnv* env, short column, short row, bool colour);
    virtual void DrawCellItem(CPGraphicEnv* env, CPTableHeader* header, short first, short second, Rect rect,
                              bool colour);
    virtual void DrawCellItem(CPGraphicEnv* env, CPTableHeader* header, short first, short second, short line,
                              Rect rect, bool colour);
    virtual bool HasSmallNote(CPTableHeader* header, short first, short second) {
        return header->HasSmallNote(first, second);
    }
    virtual void GetCellsAdjustValues(short* width, short* height);
    virtual void GetCellsAdjustValues(CPTableHeader* header, short first, short second, short* width, short* height);
    virtual void GetCellsAdjustValues(CPTableHeader* header, short first, short second, short line, short* width,
                                      short* height);
    virtual bool DragSelection(Point, short, short, bool* dragged) {
        if (dragged) *dragged = false;
        return false;
    }
    virtual void SelectionDraggedToTrash() {}
    void FillDragData(CPDragRef drag, short item) override;
    bool HandleKeyDown(unsigned char character, short modifiers) override;
    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override;

    bool ClickInside(CPGraphicEnv* env, Point where, short button, short clicks, short modifiers) override;
    bool GetHelp(Point where, unsigned char* text, Rect* r) override;
    void DrawContents(CPGraphicEnv* env, Rect frame, Rect clip) override;
    void ScrolledTo(long h, long v, bool redraw) override;
    void ScrolledBy(long dh, long dv, bool redraw) override;
    // The grid takes the keyboard and reads its cells.
    bool AcceptFocus() override { return false; }
    void DescribeAccessibility(PlatformAccessibleInfo& info) override;

    // The cell under a point of the pane; false outside the grid.
    bool PointToCell(Point where, short* column, short* row);
    Rect CellRect(short column, short row);

protected:
    CPTable* fTable;
    CPTableView* fView;
    CPCell fLastClicked;  // view column and row
    short fClickModifiers = 0;
};

class CPTableView : public CPPane, public CPCommandHandler, public CPBroadcaster, public CPListener {
public:
    CPTableView(CPTable* table, CPTableTopLeft* corner, CPTableHeader* columnHeader, CPTableHeader* rowHeader,
                CPWindow* window, CPPane* parent, uint32_t id, long left, long top, long width, long height,
                long resizing);
    ~CPTableView() override;

    // Makes the four sub-panes and shows them.
    virtual void ITableView();
    virtual CPTable* GetTable() { return fTable; }
    virtual void SetTopLeftView(CPTableTopLeftView* view) { fTopLeft = view; }
    virtual CPTableTopLeftView* GetTopLeftView() { return fTopLeft; }
    virtual void SetHeaderView(short kind, CPTableHeaderView* view);
    virtual CPTableHeaderView* GetHeaderView(short kind);
    virtual short GetMainHeaderKind() { return fMainHeaderKind; }
    virtual short GetNbOfRows();
    virtual short GetNbOfColumns();
    virtual void SetCellsView(CPTableCellsView* view) { fCells = view; }
    virtual CPTableCellsView* GetCellsView() { return fCells; }

    virtual void GetDisplayInfos(CPTableDisplayInfos* infos);
    virtual void GetDefaultDisplayInfos(CPTableDisplayInfos* infos);
    virtual void GetFontInfos(short* font, short* size);
    virtual void SetDisplayInfos(const CPTableDisplayInfos& infos);
    virtual void SetNbOfLines(short lines);
    virtual short GetNbOfLines() { return fInfos.nbOfLines; }
    virtual unsigned char* GetLineName(short line, unsigned char* text, RGBColor* colour);
    virtual bool HasLineSymbols() { return fInfos.showLineSymbols != 0; }
    virtual void SetLineSymbols(bool on) { fInfos.showLineSymbols = on; }
    virtual unsigned char GetLineSymbol(short line, RGBColor* colour);
    virtual bool HasSwapRowsAndColumns() { return fInfos.swapRowsAndColumns != 0; }
    virtual void SwapRowsAndColumns(bool on) { fInfos.swapRowsAndColumns = on; }
    virtual void SetHeaderSize(short kind, short size);
    virtual short GetHeaderSize(short kind) {
        return kind == kCPColumnHeader ? fInfos.columnHeaderHeight : fInfos.rowHeaderWidth;
    }
    virtual void SetHeaderSizeLimits(short kind, short minimum, short maximum);
    virtual void GetHeaderSizeLimits(short kind, short* minimum, short* maximum);
    virtual void SetCellWidth(short position, short size);
    virtual void SetCellHeight(short position, short size);
    virtual short GetCellWidth(short = 0) { return fInfos.cellWidth; }
    virtual short GetCellHeight(short = 0) { return fInfos.cellHeight; }
    virtual void SetCellsSizeLimits(short minWidth, short maxWidth, short minHeight, short maxHeight);
    virtual void GetCellSizeLimits(short* minWidth, short* maxWidth, short* minHeight, short* maxHeight);
    virtual void GetAdjustValues(short* rowHeader, short* cellWidth, short* columnHeader, short* lineHeight);
    virtual void AdjustTable(bool rowHeader, bool cellWidth, bool columnHeader, bool cellHeight);
    virtual bool HasSeparator(short kind, short position);
    virtual void DrawBackground(CPGraphicEnv* env, Rect rect, bool colour);
    virtual CPTableSelection* MakeSelection() { return new CPTableSelection(*this); }
    virtual void SetSelection(CPTableSelection* selection);
    virtual CPTableSelection* GetSelection() { return fSelection.get(); }
    virtual void SelectionChanged();
    // Marks: a pressed or released title, a cell to redraw.
    virtual void SelectRow(short row, bool selected);
    virtual void SelectColumn(short column, bool selected);
    virtual void SelectCell(short column, short row, bool selected);
    // The text of the selection (Mac Roman, tab-separated, records ended by CR).
    virtual std::string SelectionToText(short line, bool titles);
    using CellVisitor = bool (*)(void* context, CPTableHeader* header, short first, short second, short line);
    virtual bool DoForEachSelectedCells(void* context, short line, CellVisitor visitor);
    virtual short AddMenuItems(CPMenu& menu);
    virtual void HandleMenuItem(bool main, CPMenu& menu, short menuId, short item);
    virtual short AddMenuItems(CPTableHeaderView* header, short position, CPMenu& menu);
    virtual void HandleMenuItem(CPTableHeaderView* header, short position, bool main, CPMenu& menu, short menuId,
                                short item);
    virtual short AddMenuItems(CPCell cell, CPMenu& menu);
    virtual void HandleMenuItem(CPCell cell, bool main, CPMenu& menu, short menuId, short item);
    virtual short ViewHeader(short kind, short position, bool flag);
    virtual short ViewCell(short column, short row, short line, bool flag);
    virtual void ViewCell(CPCellViewer*, bool) {}
    virtual void HeaderContentsChanged(CPTableHeader*) { RefreshAll(); }
    virtual void HeaderSizeChanged(CPTableHeader* header, short count);
    virtual Point GetScrollPosition();
    virtual void SetScrollPosition(Point p);
    void BecomeTheTarget() override {}
    bool GetCommandState(uint32_t command, bool* enabled, bool* checked) override;
    bool DoCommand(uint32_t command) override;
    virtual void DoSelectAll();
    virtual void DoDefaultHeightWidth();
    virtual void DoSetTextFont(short font);
    virtual void DoSetTextSize(short size);
    virtual void DoShowDividers();
    virtual void DoShowLineSymbols();
    virtual void DoAdjustHeightAndWidth() { AdjustTable(true, true, true, true); }
    virtual void DoAdjustWidth() { AdjustTable(true, true, false, false); }
    virtual void DoAdjustHeight() { AdjustTable(false, false, true, true); }
    virtual void DoSwapRowsAndColumns();
    virtual void DoCopy(short line);
    // false when cancelled; file errors are thrown.
    virtual bool DoExport(short line);
    bool HandleKeyDown(unsigned char character, short modifiers) override;
    void PrintContents(CPPrintDoc& doc, CPPrintPage& page, CPGraphicEnv* env, Rect r) override;
    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override;
    virtual void ScrollBy(short columns, short rows);
    void MouseWheel(CPGraphicEnv*, Point, bool, long, short) override {}
    void PreparePrinting(CPPrintDoc&, CPPrintPage&) override {}
    void PrintingDone(CPPrintDoc&) override {}
    // Pages across and down for a page rectangle; pages run band after band.
    void Paginate(Rect page, short* across, short* down, bool* acrossFirst) override;

    // Frames of the sub-views from the sizes; the second takes the header sizes from the corner.
    virtual void SetTableSize();
    virtual void SetTableDim(short rows, short columns);
    const std::vector<CPTableViewPrintInfos>& GetPrintPages() const { return fPages; }
    const CPTableViewPrintInfos& GetCurrentPage() const { return fCurrentPage; }
    // The part of the cells that shows, in the cells view's coordinates.
    Rect GetVisibleCellsRect();
    CocoaTableViewController* GetTableController() const { return fTableController; }
    // An environment for measuring texts with the grid's font, owned by the view.
    CPGraphicEnv* MeasuringEnv();

    // What screen readers hear (UTF-8). The grid's name: one of its own given by the
    // kind, else the title of the window it shows in, else "Grille".
    virtual std::string GetAccessibleName() { return {}; }
    std::string AccessibleName();
    // The current cell (the selection's anchor): its row and column titles, then the
    // values of its lines; a selected row or column reads its title alone. Empty
    // without a selection.
    std::string AccessibleCurrentCell();
    // One row: its title, then the values of its cells.
    std::string AccessibleRow(short row);

protected:
    virtual CPTableTopLeftView* MakeTopLeftView();
    virtual CPTableHeaderView* MakeColumnHeaderView();
    virtual CPTableHeaderView* MakeRowHeaderView();
    virtual CPTableCellsView* MakeCellsView();
    void RefreshAll();
    // The text of one cell for a line through the table's first header (view positions).
    void CellText(short column, short row, short line, unsigned char* text);

    CPTable* fTable;
    CPTableTopLeft* fCornerModel;
    CPTableHeader* fColumnHeaderModel;
    CPTableHeader* fRowHeaderModel;
    CPTableTopLeftView* fTopLeft = nullptr;
    CPTableHeaderView* fColumnHeader = nullptr;
    CPTableHeaderView* fRowHeader = nullptr;
    CPTableCellsView* fCells = nullptr;
    std::unique_ptr<CPTableSelection> fSelection;
    short fMainHeaderKind = kCPColumnHeader;
    std::unique_ptr<CPTextFontsMenu> fFontsMenu;
    std::unique_ptr<CPTextSizesMenu> fSizesMenu;
    CPTableDisplayInfos fInfos;
    std::vector<CPTableViewPrintInfos> fPages;
    CPTableViewPrintInfos fCurrentPage{1, 1, 0, 0, 0, 0};

private:
    CocoaTableViewController* fTableController;  // owned through the pane
    struct Measuring;
    std::unique_ptr<Measuring> fMeasuring;
};
