// The platform side of list panes: a kit table in a scroll view that keeps the row
// count, the selection and the scroll position, shows one column per visible column
// of the pane's header, and asks the pane to draw each row (line = row + 1) through
// the Quartz drawing environment. Clicks, keys, moves of columns, resizes, sort
// clicks and drops of rows come back to the pane and its header.
#pragma once

#include "cocoa/CocoaViewController.h"
#include "platform/kit/PlatformTableView.h"

#include <memory>
#include <optional>
#include <string>

class CPListView;
class CPListWithHeaderView;
class CPListHeader;
class CocoaListViewController;

// Rows of a list dragged within it travel under this private type.
constexpr const char* kCocoaDragDropOneLine = "DragDropOneLine";

class CocoaNSTableView : public PlatformTableView, public CocoaMouseMoveHandler {
public:
    CocoaNSTableView(CocoaListViewController* controller, CPListView* pane);
    std::string ClassName() const override { return "CocoaNSTableView"; }
    void setCPListView(CPListView* pane) { _cp_listView = pane; }

    void MouseDown(const PlatformEvent& e) override;
    void MouseUp(const PlatformEvent& e) override;
    void RightMouseDown(const PlatformEvent& e) override;
    bool KeyDown(const PlatformEvent& e) override;
    // Keys with command: the pane first; true when it used the key.
    bool PerformKeyEquivalent(const PlatformEvent& e) override;
    void MouseMoved(const PlatformEvent& e) override { HandleMouseMoved(ConvertFromWindow(e.where)); }
    // Cursor and tool tip, from the pane, for a point in the table's coordinates.
    void HandleMouseMoved(PlatformFPoint viewPoint) override;
    void cursorChanged() { _cursorValid = false; }
    bool CanDragRows(const PlatformIndexSet& rows, PlatformFPoint p) override;
    // Shift-F10 or the Menu key: the pane's line menu, as a right click on the row
    // would open it, placed under the row.
    bool ContextMenuForRow(int row) override;
    void DrawCell(PlatformCGContext& context, int column, int row, PlatformFRect cellFrame, bool selected) override;
    void HighlightSelectionInClipRect(PlatformCGContext& context, PlatformFRect clip) override;

    // Menu items travel the responder chain: the pane answers those it knows.
    bool MenuAction(PlatformMenuItem& item) override;
    std::optional<bool> Validate(PlatformMenuItem& item) override;
    bool KeyEquivalent(const PlatformEvent& e) override { return PerformKeyEquivalent(e); }
    // Commands from menus: the pane first, then whoever is next up the chain.
    bool handleMenuAction(uint32_t command);
    // The item's enabled state and mark; nullopt when the pane does not know the command.
    std::optional<bool> validateMenuItem(uint32_t command, bool* marked);

    // The list pane when the point (superview coordinates) lies in its view, edges included.
    CPListView* whichView(PlatformFPoint p) const;
    void sizeLastColumnToFit();
    int resizingLastColumnCount() const { return _resizingLastColumnCount; }

private:
    // The point as the pane takes it: h = x, v = the table's height - y.
    Point ClickPoint(const PlatformEvent& e) const;

    CocoaListViewController* _controller;
    CPListView* _cp_listView;
    int _resizingLastColumnCount = 0;
    bool _deferred = false;
    bool _cursorValid = false;
    Rect _cursorRect{};
    Rect _validToolTipRect{-1, -1, -1, -1};
};

class CocoaNSTableHeaderView : public PlatformTableHeaderView {
public:
    CocoaNSTableHeaderView(CocoaListViewController* controller, PlatformTableView* table)
        : PlatformTableHeaderView(table), _tableViewController(controller) {}
    std::string ClassName() const override { return "CocoaNSTableHeaderView"; }
    void setTableViewController(CocoaListViewController* controller) { _tableViewController = controller; }
    void MouseDown(const PlatformEvent& e) override;
    void RightMouseDown(const PlatformEvent& e) override;

private:
    CocoaListViewController* _tableViewController;
};

class CocoaListViewController : public CocoaViewController, public PlatformTableDataSource, public PlatformTableDelegate {
public:
    // The frame is not used: the pane container sets it.
    CocoaListViewController(CPListView* pane, CPListHeader* header, PlatformFRect frame);
    ~CocoaListViewController() override;
    void setCPPane(CPPane* pane) override;

    void useWithHeaderView(CPListWithHeaderView* pane) { _cp_listWithHeaderView = pane; }
    CocoaNSTableView* tableView() const { return _tableView.get(); }
    PlatformScrollView* scrollView() const { return _scrollView; }
    CPListHeader* listHeader() const { return _cp_listHeader; }
    CPListView* listView() const { return _cp_listView; }
    CPListWithHeaderView* listWithHeaderView() const { return _cp_listWithHeaderView; }
    bool hasHeader() const { return _hasHeader; }

    int32_t numberOfLines() const { return _numberOfLines; }
    void setNbOfLines(int32_t n);
    void addLines(int32_t n);
    void addOneLine() { addLines(1); }
    void removeLines(int32_t n);
    void removeOneLine() { removeLines(1); }
    void refresh();
    void setLineHeight(float h);
    int lineHeight() const;
    int columnSpacing() const;
    void setLineSeparator(bool on);
    void setColumnSeparator(bool on);
    void setUsesAlternatingRowBackground(bool on);
    void selectLine(int row, bool state);
    void selectOneLine(int row, bool state);
    void selectAllLines(bool state);
    bool isLineSelected(int row) const;
    int firstSelectedLine() const;
    void showSelection();
    bool selectionIsVisible() const;
    int firstVisibleLine() const;
    int lastVisibleLine() const;
    int scrollPosition() const { return firstVisibleLine(); }
    void scrollTo(int row);
    void scrollBy(int n) { scrollTo(firstVisibleLine() + n); }
    void scrollToTop();
    void scrollToBottom();
    void saveScrollPosition();
    void restoreScrollPosition();
    void resetAllColumns();
    void sortColumn(const std::string& id, bool ascending);
    void cursorChanged() override;
    // Answers the previous value.
    bool setDrawingEnabled(bool on);
    bool drawingEnabled() const { return _drawingEnabled; }
    void setCurrentDrawingLine(int32_t line) { _currentDrawingLine = line; }
    int32_t currentDrawingLine() const { return _currentDrawingLine; }
    // The row whose line the pane is being handed (drawn, clicked, read), -1 between
    // calls: panes count lines in 16 bits, and a pane of more lines widens its line
    // from this row.
    int32_t paneRow() const { return _paneRow; }
    void setPaneRow(int32_t row) { _paneRow = row; }

    // The displayed form of a stored title (auto-truncation rules), UTF-8.
    static std::string DisplayedTitle(const unsigned char* title, bool autoTruncate);

    // Data source and delegate of the table.
    int NumberOfRows(PlatformTableView&) override { return _numberOfLines; }
    bool WriteRows(PlatformTableView&, const PlatformIndexSet& rows, PlatformDragSession& session) override;
    uint32_t ValidateDrop(PlatformTableView&, PlatformDragSession& session, int row) override;
    bool AcceptDrop(PlatformTableView&, PlatformDragSession& session, int row) override;
    void SelectionDidChange(PlatformTableView&) override;
    void ColumnDidMove(PlatformTableView&, int oldIndex, int newIndex) override;
    void ColumnDidResize(PlatformTableView&, int column, float oldWidth) override;
    void DidClickTableColumn(PlatformTableView&, int column) override;
    // A cell as a screen reader reads it: the text the pane gives for its line and column.
    std::string AccessibleCellText(PlatformTableView& table, int column, int row) override;
    // The list's and its titles' names, as the pane names itself.
    std::string AccessibleTableName(PlatformTableView& table) override;
    std::string AccessibleHeaderName(PlatformTableView& table) override;

private:
    void updateScrollerHiding(long lines, long height);

    PlatformScrollView* _scrollView;  // the base's view
    std::unique_ptr<CocoaNSTableView> _tableView;
    std::unique_ptr<CocoaNSTableHeaderView> _headerView;
    CPListView* _cp_listView;
    CPListWithHeaderView* _cp_listWithHeaderView = nullptr;
    CPListHeader* _cp_listHeader;
    bool _hasHeader = false;
    int32_t _numberOfLines = 0;
    bool _drawingEnabled = true;
    int32_t _currentDrawingLine = -1;
    int32_t _paneRow = -1;
    bool _dontResize = false;
    bool _observingSelection = true;
    PlatformFPoint _savedScrollPoint;
};
