// The grid pane of report tables, in the least form its platform side needs: one cell
// width and one row height for the whole grid, the sizes of the two header bands with
// their limits, and four sub-panes (top-left corner, column header, row header, cells)
// that the platform side pins and scrolls. What the grid shows (the report table, its
// headers, selection and drawing) is not built yet: the sub-panes draw nothing and
// take no clicks or keys.
#pragma once

#include "ui/CPScrollerView.h"

#include <memory>

class CocoaTableViewController;
class CPTableView;

// Header kinds: 0 the row header band (left), 1 the column header band (top).
enum : short { kCPRowHeader = 0, kCPColumnHeader = 1 };

class CPTableTopLeftView : public CPView {
public:
    explicit CPTableTopLeftView(CPTableView* table);

protected:
    CPTableView* fTable;
};

class CPTableHeaderView : public CPScrollingView {
public:
    CPTableHeaderView(CPTableView* table, short kind);
    short GetKind() const { return fKind; }
    // The band's own size: height of the column band, width of the row band.
    virtual short GetHeaderSize();
    // Position 0 sets the band's size; n >= 1 the cell width (column band) or height (row band).
    virtual void InResizeHeader(CPGraphicEnv* env, short position, short size);
    // A click found a separator: the platform side follows the drag.
    virtual void ResizeHeader(CPGraphicEnv* env, short position, short cellOffset, short value);

protected:
    CPTableView* fTable;
    short fKind;
    short fResizeValue = 0;
};

class CPTableCellsView : public CPScrollingView {
public:
    explicit CPTableCellsView(CPTableView* table);
    virtual short GetTotalWidth();
    virtual short GetTotalHeight();

protected:
    CPTableView* fTable;
};

class CPTableView : public CPPane {
public:
    CPTableView(CPWindow* window, CPPane* parent, uint32_t id, long left, long top, long width, long height, long resizing);
    ~CPTableView() override;

    // Makes the four sub-panes and shows them.
    virtual void ITableView();
    virtual void SetTableSize();
    virtual void SetTableDim(short rows, short columns);
    short GetNbOfRows() const { return fRows; }
    short GetNbOfColumns() const { return fColumns; }

    virtual CPTableTopLeftView* GetTopLeftView() { return fTopLeft.get(); }
    virtual CPTableHeaderView* GetHeaderView(short kind);
    virtual CPTableCellsView* GetCellsView() { return fCells.get(); }

    virtual short GetCellWidth(short = 0) { return fCellWidth; }
    virtual short GetCellHeight(short = 0) { return fCellHeight; }
    virtual void SetCellWidth(short width);
    virtual void SetCellHeight(short height);
    virtual short GetHeaderSize(short kind) { return kind == kCPColumnHeader ? fColumnHeaderHeight : fRowHeaderWidth; }
    virtual void SetHeaderSize(short kind, short size);
    virtual void GetHeaderSizeLimits(short kind, short* minimum, short* maximum);
    virtual void GetCellSizeLimits(short* minWidth, short* maxWidth, short* minHeight, short* maxHeight);
    virtual void SetScrollPosition(Point p);
    virtual Point GetScrollPosition();
    virtual void ScrollBy(short dh, short dv);
    // The grid uses no key in this form.
    bool HandleKeyDown(unsigned char, short) override { return false; }

    CocoaTableViewController* GetTableController() const { return fTableController; }

protected:
    virtual CPTableTopLeftView* MakeTopLeftView();
    virtual CPTableHeaderView* MakeColumnHeaderView();
    virtual CPTableHeaderView* MakeRowHeaderView();
    virtual CPTableCellsView* MakeCellsView();

private:
    CocoaTableViewController* fTableController;  // owned through the pane
    std::unique_ptr<CPTableTopLeftView> fTopLeft;
    std::unique_ptr<CPTableHeaderView> fColumnHeader;
    std::unique_ptr<CPTableHeaderView> fRowHeader;
    std::unique_ptr<CPTableCellsView> fCells;
    short fRows = 0;
    short fColumns = 0;
    short fCellWidth = 50;
    short fCellHeight = 18;
    short fColumnHeaderHeight = 20;
    short fRowHeaderWidth = 80;
};
