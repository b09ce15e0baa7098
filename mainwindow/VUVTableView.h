// The grid of the analysis modules: a chart-capable table view that belongs to a
// module, keeps its display settings in the document, opens a detail window on the
// value behind a cell (one context-menu item per value line) and charts of its
// selection. Its cells view shows the cells cursor; its numbers live in a
// VUVTableBuffer (ui/CPTable.h), three values a cell.
#pragma once

#include "core/CPCommandHandler.h"
#include "core/CPResourceSet_T.h"
#include "ui/CPGraphLegend.h"
#include "ui/CPTableSelection.h"
#include "ui/CPTableView.h"

class CPModelObject;
class VUVModule;
class VUVPageSetupSet;
class VUVWindowPosSet;

// Texts and pictures of the module tables.
enum : short { kVUVTableLineItemStrings = 376, kVUVTableLineItemIndex = 16, kVUVTableCellsCursor = 1015 };
// Details opened from a table show the totals by status.
constexpr uint8_t kVUVTableDetailMode = 1;

// The application's scripting object, parent of the windows opened from a table;
// null without an application container.
CPModelObject* VUVContainerModelObject();

class VUVTableCellsView : public CPTableCellsView {
public:
    using CPTableCellsView::CPTableCellsView;
    bool UpdateCursor(Point where, Rect* valid) override;
};

class VUVTableView : public CPGraphTableView, public CPLifeControler {
public:
    using DisplayInfosSet = CPResourceSet_T<CPTableDisplayInfos>;

    // The settings set may be any set of the document's table settings (the group's own
    // kind, or a typed one): the records are read and written in their stored form.
    VUVTableView(VUVModule& module, CPTable& table, CPResourceSet& infosSet, short infosID,
                 VUVWindowPosSet& positions, VUVPageSetupSet& pageSetups, CPTableTopLeft& corner,
                 CPTableHeader& columnHeader, CPTableHeader& rowHeader, CPWindow* window, CPPane* parent,
                 uint32_t id, long left, long top, long width, long height, long resizing);
    // Writes the display settings back.
    ~VUVTableView() override;

    // The framework's panes, then the stored settings.
    void ITableView() override;
    // Screen readers call the table by its module's name (the table's title), wherever it shows.
    std::string GetAccessibleName() override;
    // The stored record of the settings id, when there is one; else the framework's defaults stay.
    virtual void LoadDisplayInfos();
    // Under the settings id, with an empty name.
    virtual void SaveDisplayInfos();

    // The framework's items, a separator when it put any, then one item per value line.
    short AddMenuItems(CPCell cell, CPMenu& menu) override;
    // A value line's item opens the detail of that line of the cell.
    void HandleMenuItem(CPCell cell, bool main, CPMenu& menu, short menuId, short item) override;
    // The chart of the selection in a window of its own; the flag is not used.
    void MakeGraph(CPPlateformWindowOwnerSupervisor& supervisor, CPTableHeaderKind kind, CPGraphicType type,
                   unsigned char* name, bool flag) override;
    // The cell viewer is the detail filter of the cell: a detail window opens on it and
    // owns it. Anything else the table hands is dropped.
    void ViewCell(CPCellViewer* cell, bool flag) override;
    using CPGraphTableView::ViewCell;
    // Return or Enter opens what a double click opens: the chosen cell's detail, or the
    // chart of the chosen row or column.
    bool HandleKeyDown(unsigned char character, short modifiers) override;
    using CPGraphTableView::AddMenuItems;
    using CPGraphTableView::HandleMenuItem;

    VUVModule& GetModule() const { return mModule; }
    VUVWindowPosSet& GetWindowPositions() const { return mPositions; }
    VUVPageSetupSet& GetPageSetups() const { return mPageSetups; }
    short GetDisplayInfosID() const { return mInfosID; }
    short GetBaseMenuItems() const { return mBaseMenuItems; }

protected:
    CPTableCellsView* MakeCellsView() override;

private:
    VUVModule& mModule;
    CPResourceSet& mInfosSet;
    short mInfosID;
    VUVPageSetupSet& mPageSetups;
    VUVWindowPosSet& mPositions;
    short mBaseMenuItems = 0;
};
