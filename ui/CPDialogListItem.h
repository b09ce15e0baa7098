// A scrolling list of rows over one item of a modal dialog: rows of bytes, single or
// multiple selection, keys, the wheel, marks the user toggles, and rows the user
// drags by their grip to another place. The text list finds rows by what is typed.
#pragma once

#include "platform/toolbox/PlatformLists.h"
#include "ui/CPDialog.h"

#include <string>

class CPDialogListItem : public CPDialogCustomItem {
public:
    CPDialogListItem(CPDialog* dialog, short item, short font = 0, short size = 12, bool grow = false,
                     bool horizontalScrollBar = false, bool verticalScrollBar = true, bool takeFocus = true);
    ~CPDialogListItem() override;

    void Moved(short dh, short dv) override;
    void Hidden() override;
    void Shown() override;
    void Activate(bool active) override;
    void Draw(CPGraphicEnv* env) override;
    void DrawFocus(CPGraphicEnv* env, bool show, Rect* r) override;
    bool HandleMouseDown() override;
    void HandleKeyDown(unsigned char key, short modifiers) override;
    void MouseWheel(Point where, bool vertical, long delta, short modifiers) override;
    void SetDefaultAppearance() override;
    void SetRect(const Rect& r) override;

    virtual void SingleClick(short row);
    virtual bool DoubleClick(short row) { (void)row; return mQuitOnDoubleClick; }
    virtual void QuitOnDoubleClick(bool quit) { mQuitOnDoubleClick = quit; }
    virtual void StartLoading() { PlatformLSetDrawingMode(mList, false); }
    virtual void EndLoading();
    virtual void RefreshCell(short row);
    virtual bool PointInCells(Point p);
    virtual bool FindClickCell(Point p, short* row);
    virtual void EnableCellsMove(bool enable);
    virtual bool CellsMoveEnabled() { return mCellsMove; }
    virtual void StartMovingCells() { PlatformLSetDrawingMode(mList, false); }
    virtual void EndMovingCells() { EndLoading(); }
    virtual void MoveCellsTo(short target);
    virtual void MoveCell(short from, short to);
    virtual void SetSelectionMode(signed char mode);
    virtual signed char GetSelectionMode() { return (signed char)PlatformLGetSelFlags(mList); }
    virtual bool IsSelected(short row) { return PlatformLIsSelected(mList, row); }
    virtual void SelectRow(short row, bool select);
    virtual void SelectOneRow(short row);
    virtual void ShowSelection() { PlatformLAutoScroll(mList); }
    virtual void ClearSelection() { PlatformLClearSelection(mList); }
    virtual void SelectAll();
    virtual void EnableMarks(bool enable);
    virtual void MarkRow(short, bool) {}
    virtual bool RowIsMarked(short) { return false; }
    virtual void DrawLine(short row, Rect* r, bool selected);
    virtual void HiliteLine(short row, Rect* r);
    virtual void DrawMovableLine(short row, Rect* r, bool selected);
    virtual void DrawMark(short row, Rect* r, bool marked);

    short AddRow(const void* data, short length);
    short AddRows(short count);
    short InsertRow(short row, const void* data, short length);
    // A new empty row at row, selected, scrolled into view and drawn: a record added.
    void InsertSelectedRow(short row);
    void RemoveRow(short row);
    void RemoveRows();
    void SetRow(short row, const void* data, short length);
    short GetRow(short row, void* buffer, short capacity);
    short GetNbOfRows() { return PlatformLRowCount(mList); }
    bool GetFirstSelectedRow(short* row);
    bool GetNextSelectedRow(short* row);
    short GetScroll() { return PlatformLTopRow(mList); }
    void Scroll(short delta) { PlatformLScroll(mList, delta); }
    void ScrollTo(short row) { PlatformLScrollTo(mList, row); }
    void SetCellHeight(short height);
    short GetCellHeight() { return PlatformLCellHeight(mList); }
    Rect GetListRect() { return PlatformLGetView(mList); }
    bool GetRowRect(short row, Rect* r);
    bool MarksEnabled() const { return mMarks; }
    PlatformListRef GetList() const { return mList; }

protected:
    // The drag tracker of a press in the grip; false once a target was chosen.
    bool ClickLoop();
    RGBColor SelectionColor();
    void DrawInsertTarget(short row, bool after, PlatformGrafPort* port);

    short mFont, mSize;
    bool mGrow, mHorizontalBar, mVerticalBar;
    PlatformListRef mList = nullptr;
    bool mCellsMove = false;
    bool mQuitOnDoubleClick = false;
    bool mMarks = false;
    bool mMovePending = false;
    short mMoveTarget = 0;
    // While a drag runs: the row the line is drawn at and which side.
    short mDragRow = -1;
    bool mDragAfter = false;
};

class CPDialogTextListItem : public CPDialogListItem {
public:
    CPDialogTextListItem(CPDialog* dialog, short item, short font = 0, short size = 12, bool grow = false,
                         bool horizontalScrollBar = false, bool verticalScrollBar = true, bool takeFocus = true);

    virtual void SetDefaultRow(short row) { mDefaultRow = row; }
    virtual void SetHeaderHeight(short rows) { mHeaderRows = rows; }
    virtual void SetStartupKeyDown(char key, short modifiers);
    virtual short AddStringRow(const unsigned char* text, bool sorted);
    virtual short InsertStringRow(const unsigned char* text, short row);
    virtual void SetStringRow(short row, const unsigned char* text);
    virtual void GetStringRow(short row, unsigned char* text);
    virtual bool FindStringRow(const unsigned char* text, short* row, bool exact);
    virtual void SetStyle(short row);

    void HandleKeyDown(unsigned char key, short modifiers) override;
    void DrawLine(short row, Rect* r, bool selected) override;
    // A table whose value is the text of its first selected row.
    void Describe(PlatformAccessibleInfo& info) override;
    // What type-ahead holds now.
    std::string TypeAhead() const { return std::string(reinterpret_cast<const char*>(mBuffer + 1), mBuffer[0]); }

private:
    short mDefaultRow = -1;
    short mHeaderRows = 0;
    unsigned char mBuffer[32] = {0};
    uint32_t mLastKeyTime = 0;
};
