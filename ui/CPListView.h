// List panes: a list model shown by a platform table (row count, selection, scroll
// position), with selection by line or by id, keyboard navigation, scrolling, lines
// reordered by dragging, and the drawing of each line on the pane's side. Positions
// (rows) count from 0; drawn lines count from 1 (line = row + 1). The list with a
// header draws its lines cell by cell in the header's visible columns.
#pragma once

#include "core/CPCommandHandler.h"
#include "ui/CPList.h"
#include "ui/CPListHeader.h"
#include "ui/CPDragAndDrop.h"
#include "ui/CPPane.h"

#include <optional>
#include <vector>

class CPWindow;
class CPTabCrStream;
class CocoaListViewController;
class PlatformDragSession;
class PlatformPasteboard;

constexpr uint32_t kCPCommandNotification = CPFourCC("CMDN");
enum : uint32_t { kCPDefaultColumnsCommand = 600 };

class CPListView : public CPList,
                   public CPPane,
                   public CPCommandHandler,
                   public CPBroadcaster,
                   public CPDraggable,
                   public CPDroppable {
public:
    CPListView(CPWindow* window, CPPane* parent, uint32_t id, long left, long top, long width, long height, long resizing,
               CPListHeader* header = nullptr);
    ~CPListView() override;

    // Line count (the platform table keeps it).
    short GetNbOfLines() override;
    short SetNbOfLines(short count) override;
    short AddLines(short count, short at) override;
    short RemoveLines(short count, short at) override;
    bool StartLoading() override;
    bool EndLoading() override;
    void LineChanged(short line) override { RefreshLine(line); }
    void LinesChanged() override { Refresh(); }
    virtual short GetLineHeight();
    virtual void SetLineHeight(short height);
    virtual void SetPermanentHighlight(bool on) { fPermanentHighlight = on; }
    virtual bool GetPermanentHighlight() { return fPermanentHighlight; }

    // Selection, by position.
    virtual void SelectLine(short line, bool state);
    virtual void SelectOneLine(short line);
    virtual void SelectAllLines(bool state);
    virtual bool LineIsSelected(short line);
    virtual void ShowSelection();
    // Broadcasts 'CMDN' 1: command states must be read again.
    virtual void SelectionChanged();
    virtual short GetFirstVisibleLine();
    virtual short GetLastVisibleLine();
    virtual void SetDrawingMode(bool) {}
    virtual void SetDrawFocusRing(bool draw);
    virtual void SetLinesSep(bool on);
    virtual bool GetLinesSep() { return fLinesSep; }
    virtual void SetLinesListing(bool on);
    virtual bool GetLinesListing() { return fLinesListing; }
    virtual void SetDrawMovable(bool on) { fDrawMovable = on; }
    // Drawing hooks, drawn lines from 1.
    virtual void BeforeDrawingLine(short) {}
    virtual void DrawLineBackGround(CPGraphicEnv*, short, Rect, bool) {}
    virtual void DrawLine(CPGraphicEnv*, short, Rect, bool) {}
    virtual void RefreshLine(short) { Refresh(); }
    virtual void SetSelectionMode(bool single, bool unused = false);
    virtual bool HasSelectedLines();
    virtual bool HasOnlyOneSelectedLine();
    virtual bool GetFirstSelectedLine(short* line);
    // The caller passes the line returned before plus one.
    virtual bool GetNextSelectedLine(short* line);
    virtual void GetSelection(std::vector<short>& lines);
    virtual void GetInvertedSelection(std::vector<short>& lines);
    virtual void SetSelection(const std::vector<short>& lines);
    virtual long LineIndexToID(short line) { return line; }
    virtual short LineIDToIndex(long id) { return short(id); }
    virtual void GetSelectionByID(std::vector<long>& ids);
    virtual void SetSelectionByID(const std::vector<long>& ids);
    // The point in the scroll view's coordinates.
    virtual bool PointToLine(Point where, short* line);
    virtual bool LineToRect(short line, Rect* r);
    virtual bool ClickInLine(short, Point, bool, short) { return true; }
    virtual void LongClickInLine(short, Point) {}
    // Where a line's contextual menu goes, in the pane's coordinates: under the line
    // when the keyboard asked for the menu, else at the mouse.
    void GetContextMenuPlace(Point* where);
    // Set by the platform table around a menu asked from the keyboard.
    void SetKeyMenuPlace(std::optional<Point> place) { fKeyMenuPlace = place; }
    virtual void ScrollToTop();
    virtual void ScrollToBottom();
    virtual void ScrollBy(short lines);
    virtual void ScrollTo(short line);
    virtual short GetScrollPosition() { return GetFirstVisibleLine(); }
    virtual void SetCanMoveSelection(bool can) { fCanMoveSelection = can; }
    virtual bool CanMoveSelection() { return fCanMoveSelection; }
    // Moves the selected lines, as one block in their order, to the target line.
    virtual void SelectionMoved(short target);
    virtual void SelectionMoved(const std::vector<short>& lines, short target);
    void BecomeTheTarget() override {}
    bool GetCommandState(uint32_t command, bool* enabled, bool* checked) override;
    bool DoCommand(uint32_t command) override;
    bool HandleKeyDown(unsigned char character, short modifiers) override;
    void MouseWheel(CPGraphicEnv*, Point, bool vertical, long delta, short) override;
    void CursorChanged() override;

    // Printing: lines per page and the page's lines (drawn lines from 1).
    virtual short GetNbOfLinesInPage(Rect r);
    // First page 1, pages down to hold every line; 0 pages when no line fits.
    void Paginate(Rect r, short* first, short* count, bool* flag) override;
    virtual short GetFirstLineToPrint(short page);
    virtual short GetLastLineToPrint(short page, Rect r, short first);
    // Draws the page's lines, only while printing (the screen is the table's).
    virtual void DrawContents(CPGraphicEnv* env, Rect r);
    void PrintContents(CPPrintDoc& doc, CPPrintPage& page, CPGraphicEnv* env, Rect r) override;

    CocoaListViewController* GetListController() const { return fListController; }
    // The list's name as a screen reader says it (UTF-8); empty: its window's title, else "Liste".
    virtual std::string GetAccessibleName() { return {}; }

    // Drags through the drag records (the platform table moves rows by itself): each
    // item stands for one selected line, or one item for all of them when grouped, and
    // carries the 'Self' flavour naming this list; the list takes back only its own.
    virtual void SetDragItemsGrouped(bool grouped) { fDragItemsGrouped = grouped; }
    virtual void SetDragIfSelected(bool onlySelected) { fDragIfSelected = onlySelected; }
    bool GetDragItemsGrouped() const { return fDragItemsGrouped; }
    bool GetDragIfSelected() const { return fDragIfSelected; }
    // Starts nothing here: the platform table starts the list's drags.
    virtual bool DragSelection(Point) { return false; }
    // The number of items a drag of the selection carries.
    short GetDragItemsCountForSelection();
    using CPDraggable::FillDragData;
    void FillDragData(CPDragRef drag, short item) override;
    virtual void FillDragData(CPDragRef, short, short) {}
    virtual void FillDragData(CPDragRef, short, const std::vector<short>&) {}
    void DrawDragItem(CPDragRef drag, Rect rect, short item, CPDragRegion& region, CPGraphicEnv* env) override;
    virtual void SelectionDraggedToTrash();
    virtual void SelectionDragged() {}
    bool AcceptDrop(CPDragRef drag, short item) override;
    void DropEnteredArea(CPDragRef, bool) override { fDropInside = false; }
    bool Drop(CPDragRef, short, bool, bool, bool) override { return false; }
    // The 'Self' flavour's four bytes: a number given to each list for its life.
    uint32_t GetDragIdentity() const { return fDragIdentity; }
    // Lines dragged out to other lists and programs, and drags from elsewhere: whether
    // the lines leave with a content of their own (none here), that content written on
    // the drag's pasteboard (true when written), whether a drag that did not start in
    // this list is taken, and taking it.
    virtual bool CanDragLinesOut() { return false; }
    virtual bool WriteDraggedLines(const std::vector<short>&, PlatformPasteboard&) { return false; }
    virtual bool AcceptsForeignDrag(PlatformDragSession&) { return false; }
    virtual bool ForeignDrop(PlatformDragSession&) { return false; }

protected:
    // Shift with an arrow on the table shown: the run from its anchor moves its end by
    // delta; false without a table that takes several lines.
    bool ExtendSelection(short delta);
    bool fDragIfSelected = true;
    bool fDragItemsGrouped = false;
    bool fDropInside = false;
    uint32_t fDragIdentity;
    bool fDrawMovable = false;
    bool fLinesSep = false;
    bool fLinesListing = true;
    bool fPermanentHighlight = false;
    bool fCanMoveSelection = false;
    short fNextLineToPrint = 0;
    std::optional<Point> fKeyMenuPlace;
    CocoaListViewController* fListController;  // owned through the pane
};

class CPListWithHeaderView : public CPListView {
public:
    CPListWithHeaderView(CPWindow* window, CPPane* parent, uint32_t id, long left, long top, long width, long height,
                         long resizing, CPListHeader* header);

    virtual CPListHeader* GetHeader() = 0;
    virtual short GetHeaderHeight() { return short(GetLineHeight() + 2); }
    virtual short GetColumnsInterval();
    virtual void SetColumnsSep(bool on);
    virtual bool GetColumnsSep() { return fColumnsSep; }
    // The header's subclass declares its default columns again.
    virtual void SetDefaultColumns();
    virtual void SetLineStyle(CPGraphicEnv* env, short line);
    virtual void GetLineString(short line, short columnId, unsigned char* text);
    // The cell as a screen reader reads it: the text shown, unless a list says more
    // than its marks show.
    virtual void GetAccessibleLineString(short line, short columnId, unsigned char* text) {
        GetLineString(line, columnId, text);
    }
    void DrawLine(CPGraphicEnv* env, short line, Rect r, bool selected) override;
    virtual void DrawLineItem(CPGraphicEnv* env, short line, short columnId, Rect r, uint16_t style, bool selected);
    bool ClickInLine(short line, Point where, bool doubleClick, short modifiers) override;
    void LongClickInLine(short line, Point where) override;
    virtual bool ClickInLineItem(short, short, Point, bool, short) { return true; }
    virtual void LongClickInLineItem(short, short, Point) {}
    virtual void DrawGrid(CPGraphicEnv*, Rect) {}
    void Paginate(Rect r, short* first, short* count, bool* flag) override;
    void DrawContents(CPGraphicEnv* env, Rect r) override;
    // The titles on top of each page, then the page's lines, framed.
    void PrintContents(CPPrintDoc& doc, CPPrintPage& page, CPGraphicEnv* env, Rect r) override;
    // Tab-separated text of a drawn line's visible columns, the line ended.
    virtual void LineToTabCrStream(short line, CPTabCrStream& stream);
    virtual void SelectionToTabCrStream(const std::vector<short>& lines, CPTabCrStream& stream);
    virtual void UserSelectionToTabCrStream(CPTabCrStream& stream);
    bool GetCommandState(uint32_t command, bool* enabled, bool* checked) override;
    bool DoCommand(uint32_t command) override;

protected:
    bool fColumnsSep = false;
};
