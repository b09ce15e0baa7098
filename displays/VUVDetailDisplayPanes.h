// What a detail display in the main window is made of, the account's and the group's
// alike: a strip (new criteria, a new detail window, notes, enclosures, currency, the
// default columns) over the detail's list, the commands of the strip's first two buttons,
// the menus while it shows, and the state it leaves: its columns, place, selected lines
// and the criteria it was showing.
#pragma once

#include "displays/group/VUVMainWindowGroupeDisplay.h"
#include "records/VUVSelectionMask.h"
#include "ui/CPListHeader.h"
#include "ui/CPViewToolbarView.h"

#include <vector>

class CPControl;
class CPImageButton;
class CPImagePullDownButton;
class CPWindow;
class VUVDetail;
class VUVDevisesPopUpButton;
class VUVMainWindow;

enum : uint32_t { kVUVDetailCriteriaCommand = 4400, kVUVDetailNewWindowCommand = 4401 };

// The detail's columns, and the criteria it was showing, besides the list's place and lines.
struct VUVDetailDisplayState : VUVDisplayState {
    std::vector<CPListHeaderItem> columns;
    bool criteriaDefined = false;
    VUVSelectionMask criteria;
};

class VUVDetailDisplayPanes {
public:
    VUVDetailDisplayPanes() = default;
    ~VUVDetailDisplayPanes();
    VUVDetailDisplayPanes(const VUVDetailDisplayPanes&) = delete;
    VUVDetailDisplayPanes& operator=(const VUVDetailDisplayPanes&) = delete;

    // The strip across the top of area and the list's container under it; then the
    // detail builds its views in the container (its status line in the window's bottom
    // bar) and the strip gets its controls. newWindowTip: the second button's tool tip;
    // null for a detail whose lines are fixed, without the criteria and new window buttons.
    void Build(VUVMainWindow* window, CPContainerView* area, VUVDetail& detail, const char* newWindowTip);
    // The strip and the container go, in this order; the detail's views, which read the
    // lines, have gone before (VUVDetail::DisposeViews).
    void Release();

    // 4400 and 4401 are always on: new criteria, a new window with them.
    static bool GetCommandState(uint32_t command, bool* enabled, bool* checked);
    static bool DoCommand(VUVDetail& detail, uint32_t command);
    // Menu 2 with the detail's help items while it shows (detail), else its own.
    static void ShowHelpItems(bool detail);
    // The detail's help items and its menu (menu kept in menu) while a group's detail
    // shows; both taken out again.
    static void InstallMenu(int32_t& menu);
    static void RemoveMenu(int32_t& menu);

    // The first showing asks for criteria; a state applies its criteria again.
    static VUVDisplayState* GetState(VUVDetail& detail);
    static void SetState(VUVDetail& detail, VUVDisplayState* state);

    CPViewToolbarView* GetStrip() const { return mStrip.get(); }
    CPControl* GetDevisePopUp() const;
    CPControl* GetNotesPullDown() const;
    CPControl* GetEnclosuresPullDown() const;

private:
    VUVDisplayPane<CPViewToolbarView> mStrip; // deletes its controls
    VUVDisplayPane<CPContainerView> mList;
    // Owned by the strip.
    CPImagePullDownButton* mNotes = nullptr;
    CPImagePullDownButton* mEnclosures = nullptr;
    VUVDevisesPopUpButton* mDevise = nullptr;
};
