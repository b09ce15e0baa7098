// The panes that show a data viewer: its list (lines are the shown records, cells
// come from the provider), a separate column-header pane, the small display button
// with the column and text menu, the status strip, and a window-header pane. Each
// registers itself in its viewer's slot when built and clears it when destroyed; the
// container deletes them, never the viewer.
#pragma once

#include "ui/CPDataViewer.h"
#include "ui/CPListHeaderView.h"
#include "ui/CPListView.h"
#include "ui/CPSimplePanes.h"

#include <memory>

class CPTextFontsMenu;
class CPTextSizesMenu;

class CPDataViewerListView : public CPListWithHeaderView {
public:
    CPDataViewerListView(CPDataViewer* viewer, CPWindow* window, CPPane* parent, uint32_t id, long left, long top,
                         long width, long height, long resizing, CPListHeader* header);
    ~CPDataViewerListView() override;

    CPDataViewer* GetViewer() { return fViewer; }
    void ForgetViewer() {
        fViewer = nullptr;
        DependUpon(static_cast<CPBroadcastArray*>(nullptr));
    }
    // The line count becomes the viewer's shown count, within what the list can show.
    void SyncLineCount();

    virtual void SetPageInfos(const CPDataViewerPageInfos& page);

    CPListHeader* GetHeader() override;
    CPDataViewerHeaderView* GetHeaderView();
    short SetNbOfLines(short count) override;
    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override;
    void MoveLine(short from, short to) override;
    short GetLineHeight() override;
    void SelectionChanged() override;
    void BeforeDrawingLine(short line) override;
    void DrawLine(CPGraphicEnv* env, short line, Rect r, bool selected) override;
    bool ClickInLine(short line, Point where, bool doubleClick, short modifiers) override;
    void LongClickInLine(short line, Point where) override;
    void SelectionDraggedToTrash() override;
    short GetFirstLineToPrint(short page) override;
    short GetLastLineToPrint(short page, Rect r, short first) override;
    bool HandleKeyDown(unsigned char character, short modifiers) override;
    void SetLineStyle(CPGraphicEnv* env, short line) override;
    void GetLineString(short line, short columnId, unsigned char* text) override;
    void DrawLineItem(CPGraphicEnv* env, short line, short columnId, Rect r, uint16_t style, bool selected) override;
    bool ClickInLineItem(short line, short columnId, Point where, bool doubleClick, short modifiers) override;
    void LongClickInLineItem(short line, short columnId, Point where) override;
    void LineToTabCrStream(short line, CPTabCrStream& stream) override;
    // The selected records leave as tab-separated text; text, or a text file, dragged
    // from elsewhere is imported as pasted text is.
    bool CanDragLinesOut() override;
    bool WriteDraggedLines(const std::vector<short>& lines, PlatformPasteboard& pasteboard) override;
    bool AcceptsForeignDrag(PlatformDragSession& session) override;
    bool ForeignDrop(PlatformDragSession& session) override;

private:
    CPDataViewer* fViewer;
    short lineFont = 0;
    short lineSize = 12;
    short pageFirstLine = 0;
    short pageLastLine = 0;
    short pageLineHeight = 0;
};

class CPDataViewerHeaderView : public CPListHeaderView {
public:
    CPDataViewerHeaderView(CPDataViewer* viewer, CPWindow* window, CPPane* parent, uint32_t id, long left, long top,
                           long width, long height, long resizing);
    ~CPDataViewerHeaderView() override;
    void ForgetViewer() { fViewer = nullptr; }

    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override;
    CPListView* GetListView() override;
    void SetColumnStyle(CPGraphicEnv* env, short index, short id, const unsigned char* title, uint16_t style,
                        short sortLevel, bool ascending) override;

private:
    CPDataViewer* fViewer;
};

class CPDataViewerTopView : public CPWindowHeaderView {
public:
    CPDataViewerTopView(CPDataViewer* viewer, CPWindow* window, CPPane* parent, uint32_t id, long left, long top,
                        long width, long height, long resizing);
    ~CPDataViewerTopView() override;
    void ForgetViewer() { fViewer = nullptr; }
    void DescribeAccessibility(PlatformAccessibleInfo& info) override;

private:
    CPDataViewer* fViewer;
};

// The picture button beside the list: a click, or Space or Return while it has the
// focus, pops up the columns (ticked when shown), the font and size menus and the
// saved-layout items. Screen readers read it as the button "Affichage de la liste".
class CPDataViewerDisplayView : public CPListWithHeaderDisplayView {
public:
    CPDataViewerDisplayView(CPDataViewer* viewer, CPWindow* window, CPPane* parent, uint32_t id, long left, long top,
                            long width, long height, long resizing);
    ~CPDataViewerDisplayView() override;
    void ForgetViewer() { fViewer = nullptr; }

    bool ClickInside(CPGraphicEnv* env, Point where, short button, short clicks, short modifiers) override;
    bool HandleKeyDown(unsigned char character, short modifiers) override;
    void DescribeAccessibility(PlatformAccessibleInfo& info) override;
    // Pops the menu up under the button and runs the choice.
    void ShowMenu();
    // Runs menu choice k of the pop-up (the columns first, then the two text menus,
    // then the layout items); what a script or a test picks goes through here too.
    void HandleChoice(short k, short menuId, short item, const std::vector<short>& columns);

private:
    CPDataViewer* fViewer;
    std::unique_ptr<CPTextFontsMenu> fontsMenu;
    std::unique_ptr<CPTextSizesMenu> sizesMenu;
};

// "n lignes, s sélectionnées" under the list.
class CPDataViewerBottomView : public CPView, public CPListener {
public:
    CPDataViewerBottomView(CPDataViewer* viewer, CPWindow* window, CPPane* parent, uint32_t id, long left, long top,
                           long width, long height, long resizing);
    ~CPDataViewerBottomView() override;
    void ForgetViewer() { fViewer = nullptr; }

    bool ClickInside(CPGraphicEnv*, Point, short, short, short) override { return false; }
    void DrawContents(CPGraphicEnv* env, Rect frame, Rect area) override;
    void ListenTo(CPBroadcaster*, uint32_t, uint32_t, void*) override {}
    // The strip's text for the current counts.
    void GetStatusText(unsigned char* text);
    // "Lignes de la liste", read as the strip's text.
    void DescribeAccessibility(PlatformAccessibleInfo& info) override;

private:
    CPDataViewer* fViewer;
};
