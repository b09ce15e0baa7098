// An account's filter-set analysis in the main window: one row per filter of the set
// shown, one column per month, under a strip that chooses the set (or makes, deletes or
// renames one), adds, deletes, edits and moves the selected filter, moves the period and
// chooses the currency; below the table, the lower pane of the account's analysis tables
// (a click under the filters says there why nothing is listed). Every set chosen, made or
// deleted, here or elsewhere, rebuilds the account's filter rows; the set's row (the row
// "Filtres" for no set) then shows, at the window's next idle tick, as its own display.
#pragma once

#include "accountmodules/VUVCompteFiltres.h"
#include "displays/account/VUVMainWindowCompteAnalysisDisplays.h"

class CPImageButton;
class CPPopUpButton;

enum : short { kVUVCompteFiltresDisplayID = 2201, kVUVCompteFiltresLastDisplayID = 2299 };
// The filter-set pop-up: its first entries make, delete and rename a set, entry 5 shows
// no set, the sets follow in their order.
enum : long { kVUVFiltresSetNewEntry = 1, kVUVFiltresSetDeleteEntry = 2, kVUVFiltresSetRenameEntry = 3,
              kVUVFiltresNoSetEntry = 5, kVUVFiltresFirstSetEntry = 6 };
enum : uint32_t { kVUVFiltresSetPopUpCommand = 3600 };

class VUVMainWindowCompteFiltresDisplay : public VUVMainWindowCompteTableDisplay_T<VUVCompteFiltres> {
public:
    // set: the filter set to show (0: the one the module's settings name, if any).
    VUVMainWindowCompteFiltresDisplay(VUVMainWindow* window, short documentItem, short display,
                                      CPContainerView* area, VUVCompte* compte, short set);
    ~VUVMainWindowCompteFiltresDisplay() override;

    // The set pop-up and the filter buttons, the period, its dates, the currency, the fit.
    void AddToolbarItems(CPViewToolbarView* strip) override;
    VUVMainWindowDisplay* MakeSubView(short id, CPContainerView* container) override;
    // The module's message for a cell without operations, shown in the lower pane.
    void DisplayMessage(const unsigned char* text) override;
    // The buttons follow the selection, then the lower pane does.
    void SelectionChanged() override;
    // The set shown, then the pop-up and the account's rows follow.
    void SelectFiltersSet(short id) override;
    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override;
    bool GetCommandState(uint32_t command, bool* enabled, bool* checked) override;
    bool DoCommand(uint32_t command) override;

    CPPopUpButton* GetSetPopUp() const { return mSets; }
    // The source-list row of the set shown: 2201 for none, else 2201 + the set's place.
    short GetSetRow();

private:
    // The pop-up's entries: the fixed ones, then the sets in their order; the shown set chosen.
    void LoadSets();
    void ShowSetInPopUp();
    void RefreshRows();

    CPPopUpButton* mSets = nullptr; // owned by the strip
    bool mWhole = false;            // built: the rows follow the set shown
    bool* mGone = nullptr;          // set true when the display goes during a call that may delete it
    Str255 mMessage = {0};
};

// Display 2201 (the set the module's settings name) or 2201 + n (the account's n-th set);
// null for another id, for a set the account does not have, or while the filters' own
// window is open (that window comes to the front instead).
VUVMainWindowDisplay* VUVMakeCompteFiltresDisplay(VUVMainWindow& window, short documentItem, short id,
                                                  CPContainerView* area, VUVCompte& compte);
