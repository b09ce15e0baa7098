// A table whose rows are a tree: the data source answers children by item, groups open
// and close under a disclosure triangle in the outline column, and only the rows of open
// groups are rows of the table. Items are the data source's own pointers (null is the
// root); the outline keeps which of them are open.
#pragma once

#include "platform/kit/PlatformTableView.h"

#include <set>
#include <string>
#include <vector>

class PlatformOutlineView;

class PlatformOutlineDataSource {
public:
    virtual ~PlatformOutlineDataSource() = default;
    virtual int NumberOfChildren(PlatformOutlineView&, void* item) = 0;
    virtual void* Child(PlatformOutlineView&, int index, void* item) = 0;
    virtual bool IsItemExpandable(PlatformOutlineView&, void* item) = 0;
};

// The table's notices (selection, double clicks) come through the table delegate part.
class PlatformOutlineDelegate : public PlatformTableDelegate {
public:
    // The rest of the cell once the indentation and the triangle are taken off.
    virtual void DrawItem(PlatformOutlineView&, PlatformCGContext&, void* /*item*/, int /*column*/,
                          PlatformFRect /*frame*/, bool /*selected*/) {}
    virtual bool ShouldSelectItem(PlatformOutlineView&, void* /*item*/) { return true; }
    virtual void ItemDidExpand(PlatformOutlineView&, void* /*item*/) {}
    virtual void ItemDidCollapse(PlatformOutlineView&, void* /*item*/) {}
    // The item's row height, asked when the outline uses variable row heights; nullopt:
    // the outline's row height.
    virtual std::optional<float> HeightOfItem(PlatformOutlineView&, void* /*item*/) { return std::nullopt; }
    // Empty: no tool tip over the row.
    virtual std::string ToolTipForItem(PlatformOutlineView&, void* /*item*/, PlatformFPoint /*where*/) { return {}; }
};

class PlatformOutlineView : public PlatformTableView, private PlatformTableDataSource, private PlatformTableDelegate {
public:
    static constexpr float kTriangleWidth = 14;

    PlatformOutlineView();
    ~PlatformOutlineView() override;
    std::string ClassName() const override { return "PlatformOutlineView"; }

    void SetOutlineDataSource(PlatformOutlineDataSource* source) { fOutlineSource = source; }
    void SetOutlineDelegate(PlatformOutlineDelegate* delegate) { fOutlineDelegate = delegate; }
    PlatformOutlineDelegate* OutlineDelegate() const { return fOutlineDelegate; }

    // Asks the data source for the whole visible tree again; the selected items stay
    // selected where they are still shown.
    void ReloadData();
    void ExpandItem(void* item, bool children = false);
    void CollapseItem(void* item, bool children = false);
    bool IsItemExpanded(void* item) const { return item && fExpanded.count(item) != 0; }
    bool IsExpandable(void* item);

    using PlatformTableView::NumberOfRows;
    void* ItemAtRow(int row) const;
    // -1 when the item is not shown (unknown, or inside a closed group).
    int RowForItem(void* item) const;
    // 0 for top-level rows; -1 outside the rows.
    int LevelForRow(int row) const;
    void SetIndentationPerLevel(float indent) { fIndent = indent; }
    float IndentationPerLevel() const { return fIndent; }
    // The column whose cells carry the indentation and the triangle (the first by default).
    void SetOutlineColumn(int column) { fOutlineColumn = column; }
    int OutlineColumn() const { return fOutlineColumn; }
    // The triangle's rectangle on a row, in the outline's coordinates (empty for a leaf).
    PlatformFRect DisclosureRect(int row);

    void MouseDown(const PlatformEvent& e) override;
    bool KeyDown(const PlatformEvent& e) override;
    void DrawCell(PlatformCGContext& context, int column, int row, PlatformFRect cellFrame, bool selected) override;
    std::string DumpValue() const override;

private:
    using PlatformTableDelegate::DrawCell; // the delegate form stays the table's own
    struct Row {
        void* item;
        int level;
    };
    void Rebuild();
    void AddChildren(void* parent, int level, std::set<void*>* seen);
    void SetExpanded(void* item, bool open, bool children);
    void ClearUnselectable();

    // Table side.
    int NumberOfRows(PlatformTableView&) override { return int(fRows.size()); }
    void SelectionDidChange(PlatformTableView&) override;
    void DoubleClicked(PlatformTableView&, int row, int column) override;
    void ColumnDidMove(PlatformTableView&, int oldIndex, int newIndex) override;
    void ColumnDidResize(PlatformTableView&, int column, float oldWidth) override;
    std::optional<float> HeightOfRow(PlatformTableView&, int row) override;
    std::string AccessibleCellText(PlatformTableView&, int column, int row) override;
    std::string AccessibleTableName(PlatformTableView&) override;
    std::string AccessibleHeaderName(PlatformTableView&) override;

    PlatformOutlineDataSource* fOutlineSource = nullptr;
    PlatformOutlineDelegate* fOutlineDelegate = nullptr;
    std::vector<Row> fRows;
    std::set<void*> fExpanded;
    float fIndent = 16;
    int fOutlineColumn = 0;
    bool fFiltering = false;
};
