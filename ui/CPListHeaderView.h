// The band of column titles above a list: one title per visible column of a header,
// a click on a title to sort, a title dragged to move its column, a title's edge
// dragged to resize it, help per column, and the titles printed above a printed list.
// Also the header view a list prints its titles with, and the small corner view
// placed above a list's vertical scroller.
#pragma once

#include "core/CPBroadcaster.h"
#include "ui/CPListHeader.h"
#include "ui/CPPane.h"

class CPList;
class CPListView;
class CPListWithHeaderView;
class CPWindow;

// Cursors over the titles: moving a column, and resizing it at an edge.
enum : short { kCPMoveColumnCursor = 996, kCPResizeColumnCursor = 998 };

class CPListHeaderView : public CPListener, public CPView {
public:
    // The header must outlive the view.
    CPListHeaderView(CPListHeader* header, CPWindow* window, CPPane* parent, uint32_t id, long left, long top, long width,
                     long height, long resizing);
    ~CPListHeaderView() override;

    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override;
    virtual CPListHeader* GetListHeader() { return fHeader; }
    // The list whose titles are shown; null when there is none.
    virtual CPListView* GetListView() = 0;
    virtual CPList* GetList();
    virtual void RefreshListView();
    // The titles' text style: the system font, 9 points, plain.
    virtual void SetColumnStyle(CPGraphicEnv* env, short index, short id, const unsigned char* title, uint16_t style,
                                short sortLevel, bool ascending);
    // Sort level 1 for the primary key, 2 for the secondary one, 0 otherwise.
    virtual void DrawColumn(CPGraphicEnv* env, short index, short id, const unsigned char* title, uint16_t style,
                            short sortLevel, bool ascending, Rect r);
    virtual void RefreshColumn(short index);
    virtual bool ShortClick(CPGraphicEnv* env, short index, Point where);
    virtual bool LongClick(CPGraphicEnv* env, short index, Point where);
    // Local loops while the button is held: a line follows the column's new right
    // edge, a frame follows the moved title.
    virtual void ResizeColumn(CPGraphicEnv* env, short index, Point where);
    virtual void MoveColumn(CPGraphicEnv* env, short index, Point where);
    virtual bool GetColumnHelp(short index, short id, unsigned char* text);
    virtual void ColumnsChanged();
    void PrintContents(CPPrintDoc& doc, CPPrintPage& page, CPGraphicEnv* env, Rect r) override;
    void DrawContents(CPGraphicEnv* env, Rect frame, Rect area) override;
    void Activated() override { Refresh(); }
    void Deactivated() override { Refresh(); }
    bool UpdateCursor(Point where, Rect* valid) override;
    bool GetHelp(Point where, unsigned char* text, Rect* r) override;
    bool ClickInside(CPGraphicEnv* env, Point where, short button, short clicks, short modifiers) override;
    void SizeChanged(short width, short height) override;
    bool AcceptFocus() override { return false; }
    // "Titres des colonnes", read as the titles of the shown columns in their order.
    void DescribeAccessibility(PlatformAccessibleInfo& info) override;

    // The text a title shows: inside its brackets, else before a parenthesis (trimmed),
    // else the whole title.
    static void GetShownTitle(const unsigned char* title, unsigned char* shown);

protected:
    // The column whose edge lies under x (the previous visible one for a left edge),
    // when that column can be resized; 0 otherwise.
    short ResizableColumnAt(short x);
    // A press on a title: 4 when the mouse leaves it with the button held (a drag),
    // else the pane's classification.
    short ClassifyTitleClick(Point where, short button, short clicks, short modifiers);

    CPListHeader* fHeader;
};

// The titles printed above a printed list, in the list's own line style.
class CPListHeaderPrintView : public CPListHeaderView {
public:
    CPListHeaderPrintView(CPListWithHeaderView* list, CPListHeader* header, CPWindow* window, CPPane* parent, uint32_t id,
                          Rect frame, long resizing);
    CPListView* GetListView() override;
    void SetColumnStyle(CPGraphicEnv* env, short index, short id, const unsigned char* title, uint16_t style,
                        short sortLevel, bool ascending) override;

private:
    CPListWithHeaderView* fList;
};

// The small view in the corner of a list's table, above its vertical scroller: it
// draws the picture "list_display.tiff"; subclasses take its clicks (usually the
// column menu).
class CPListWithHeaderDisplayView : public CPView {
public:
    CPListWithHeaderDisplayView(CPListWithHeaderView* list, CPWindow* window, CPPane* parent, uint32_t id, Rect frame,
                                long resizing = 12);
    void DrawContents(CPGraphicEnv* env, Rect frame, Rect area) override;
    void Activated() override { Refresh(); }
    void Deactivated() override { Refresh(); }
    // "Affichage de la liste": the picture read as what it offers.
    void DescribeAccessibility(PlatformAccessibleInfo& info) override;
    CPListWithHeaderView* GetList() const { return fList; }

private:
    CPListWithHeaderView* fList;
};
