// The panes of a main-window display that shows a list of records under a strip of
// buttons: the strip (add, delete, edit and sort on the left, the default columns on the
// right), the list with the corner button that chooses its columns, and, when the list
// fills the display alone, its line counts in the window's bottom bar; and, while the
// display shows, the list menu in the bar and the list's items in the help menu. The display
// is the viewer the panes fill: it makes the panes once it is whole and lets them go first.
#pragma once

#include "displays/group/VUVMainWindowGroupeDisplay.h"

#include <cstdint>
#include <functional>
#include <memory>

class CPBroadcaster;
class CPCommandHandler;
class CPContainerView;
class CPDataViewer;
class CPDataViewerBottomView;
class CPDataViewerDisplayView;
class CPDataViewerListView;
class CPImageButton;
class CPViewToolbarView;
class CPWindow;
class VUVDataViewer;
class VUVMainWindow;
struct VUVDisplayState;

// The help menu's items while a list shows: most lists', the budget posts', the families',
// the third parties'.
enum : short {
    kVUVListHelpMenuItems = 9201,
    kVUVPostesHelpMenuItems = 9202,
    kVUVFamillesHelpMenuItems = 9203,
    kVUVTiersHelpMenuItems = 9204,
};

// A button of text (UTF-8) on a strip's left, 26 high: its command to handler, its state
// from source (null: none).
void VUVAddStripTextButton(VUVMainWindow* window, CPViewToolbarView* strip, const char* title, uint32_t command,
                           CPCommandHandler* handler, CPBroadcaster* source, uint32_t id, short width);

class VUVRecordListPanes {
public:
    // The tips of the add, delete and edit buttons (UTF-8).
    struct Tips {
        const char* add;
        const char* remove;
        const char* edit;
        bool sort = true;  // with the sort button
        bool records = true; // with the add, delete, edit and sort buttons
        short helpItems = kVUVListHelpMenuItems;
        // One more button of the list's own after theirs (UTF-8; none without an image).
        struct More {
            const char* image = nullptr;
            const char* tip = nullptr;
            uint32_t command = 0;
        } more = {};
        // And a button of text after those (UTF-8; none without a title).
        struct Titled {
            const char* title = nullptr;
            uint32_t command = 0;
        } titled = {};
    };
    // The list, made by the display (it names it for screen readers) at the given place.
    using ListMaker =
        std::function<CPDataViewerListView*(CPWindow* host, CPContainerView* area, uint32_t id, short top)>;

    // Whether the bottom bar counts the lines: not when the list shares the display with a
    // lower pane, which has its own use of the bar.
    enum class Counts : bool { kNone, kInBottomBar };

    // stripID and listID: the panes' ids in the display's area.
    VUVRecordListPanes(uint32_t stripID, uint32_t listID);
    ~VUVRecordListPanes();

    // Makes the strip, the list, its corner button and the bottom bar's counts for the viewer.
    void Build(VUVMainWindow* window, CPContainerView* area, CPDataViewer* viewer, const ListMaker& makeList,
               Counts counts = Counts::kInBottomBar);
    // Puts the buttons in a strip: the record commands go to handler, their states come
    // from source; the default columns go to the list.
    void AddButtons(VUVMainWindow* window, CPViewToolbarView* strip, const Tips& tips, CPCommandHandler* handler,
                    CPBroadcaster* source);
    // One more button on the strip's left, its command to handler, its state from source.
    void AddButton(VUVMainWindow* window, CPViewToolbarView* strip, const char* image, const char* tip,
                   uint32_t command, CPCommandHandler* handler, CPBroadcaster* source, uint32_t id);
    // The panes go before the viewer whose slots they fill.
    void Release();
    // The list menu of the viewer before the display menu, and the help menu's list items;
    // taken out again.
    void InstallMenu(VUVDataViewer& viewer, bool listMenu = true, short helpItems = kVUVListHelpMenuItems);
    void UninstallMenu();

    void SetState(VUVDisplayState* state);
    VUVDisplayState* GetState();
    // The list takes the keyboard.
    void Focus(VUVMainWindow* window);
    // The data index of the list's one selected line; 0 with no line, several, or a line
    // past the viewer's records.
    unsigned long OnlySelectedIndex(CPDataViewer& viewer) const;
    // The line of the viewer's record ref selected alone and scrolled into view; false
    // when no shown line holds it.
    bool ShowRecord(CPDataViewer& viewer, long ref);

    CPDataViewerListView* List() const { return mList.get(); }
    CPViewToolbarView* Strip() const { return mStrip.get(); }
    CPDataViewerDisplayView* Corner() const { return mCorner.get(); }

private:
    uint32_t mStripID, mListID;
    VUVDisplayPane<CPViewToolbarView> mStrip; // deletes its buttons
    VUVDisplayPane<CPDataViewerListView> mList;
    VUVDisplayPane<CPDataViewerDisplayView> mCorner;
    VUVDisplayPane<CPDataViewerBottomView> mBottom;
    int32_t mMenu = 0;
    bool mHelpItems = false;
};
