// The group's saved filters in the main window: the filters of one filter set by month,
// the set chosen in the strip's pop-up (or by its row under "Filtres"), filters added,
// removed, changed and moved from the strip's buttons, the period and the currency.
// Under the table, the operations of the cell clicked, the chart of a row or a column,
// or what the module has to say about the cell. The rows under "Filtres" follow the
// sets: a set removed elsewhere leaves the display on no set, its row the first one.
// The display is the group's filters module while it shows.
#pragma once

#include "displays/group/VUVMainWindowGroupeTableDisplay.h"
#include "groupreports/VUVUserFiltres.h"

class CPPopUpButton;

// The filters with no particular set; 1301 + i shows the i-th set in the sets' order.
enum : short { kVUVGroupeFiltresDisplay = 1301, kVUVGroupeFiltresLastDisplay = 1499 };

class VUVMainWindowGroupeFiltresDisplay : public VUVMainWindowGroupeTableDisplay_T<VUVUserFiltres> {
    using Base = VUVMainWindowGroupeTableDisplay_T<VUVUserFiltres>;

public:
    // set: the filter set shown from the start (0: the one the module kept).
    VUVMainWindowGroupeFiltresDisplay(VUVMainWindow* window, short documentItem, short display,
                                      CPContainerView* area, VUVUserPreferences* group, short set);

    // The set pop-up and the filter buttons, the period, its dates; the currency and the
    // fitting at the right.
    void AddToolbarItems(CPViewToolbarView* strip) override;
    // The buttons follow the selection, then the shared sub-view.
    void SelectionChanged() override;
    // A set made current: the prompt below, the rows under "Filtres" again, its row chosen.
    void SelectFiltersSet(short id) override;
    CPPopUpButton* GetFiltersSetPopUpMenu() override { return mSets; }
    CPControl* GetActionsMenuControl() override { return nullptr; }
    // What the module says of a cell goes under the table instead of an alert.
    void DisplayMessage(const unsigned char* text) override;
    VUVMainWindowDisplay* MakeSubView(short id, CPContainerView* container) override;
    // The row of the set shown.
    short GetDisplayID() override { return mRow; }
    // The sets changed elsewhere: the rows follow.
    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override;

protected:
    short ViewerDisplayMode() override { return VUVUserFiltres::GetDisplayMode(); }
    CPTableTopLeft& ViewerCorner() override { return VUVUserFiltres::GetTopLeft(); }

private:
    // The row of a set: 1301 for none, else 1301 + its place among the sets.
    short RowOf(short set);
    void RefreshRows();

    CPPopUpButton* mSets = nullptr; // owned by the strip
    Str255 mMessage = {0};
    bool mMaking = false; // a sub-view is being made: the module's text is kept
    bool mBuilt = false;
    short mRow = kVUVGroupeFiltresDisplay;
};

VUVMainWindowDisplay* VUVMakeGroupeFiltresDisplay(VUVMainWindow& window, short documentItem, short id,
                                                  CPContainerView* area, VUVUserPreferences& group);
