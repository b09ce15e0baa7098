// The group's rows in the main window's displays pane: its sections (accounts,
// invoicing, online shop, activity, third parties, extras, group parameters) and their
// displays. Which sections are open is kept in the group's settings (record 10039) when
// the item goes or the group closes, and comes back when the group's row is selected
// again. Switching from an account shows the group's counterpart of the account's display.
#pragma once

#include "displays/VUVMainWindowTreeItem.h"

class VUVUserPreferences;

class VUVMainWindowGroupeItem : public VUVMainWindowTreeItem {
public:
    VUVMainWindowGroupeItem(VUVMainWindow& window, CPHierarchicView& displays, VUVUserPreferences& group);
    ~VUVMainWindowGroupeItem() override;

    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override;
    // Adds the rows, opens the sections as they were left and shows a display; the
    // first argument is not used.
    void Install(bool select, short previousItem, short previousDisplay) override;
    // Keeps the open sections, then removes the rows.
    void Uninstall() override;
    // For 1301: the filters rows again, from the group's filter sets; then selects row.
    void RefreshSubDisplayList(short display, short row) override;
    VUVMainWindowDisplay* MakeDisplay(short id, CPContainerView* area) override;
    short GetRowDisplay(short id) override;
    short GetSegmentFamily(short id) override;
    VUVMainWindowSegmentTopView* MakeSegmentBar(short id, CPContainerView* parent) override;

    // The group display the item shows after previousDisplay of document previousItem.
    static short MapDisplay(short previousItem, short previousDisplay);
    // Whether display id is built (the others leave the display area empty).
    static bool HasDisplay(short id);
    // The built display the row of id shows: its own, or for a family's row the family's
    // default, else its first segment built; 0 when none is built (the row is greyed).
    static short RowDisplay(short id);

    VUVUserPreferences* GetUserPreferences() const { return mGroup; }

private:
    bool IsRowShown(short id) const override;
    CPResourceSet* GetFilterSets() const override;
    void SaveState();
    void LoadState();

    VUVUserPreferences* mGroup; // null once the group is closing
    int32_t mAccountsList = 0;
    int32_t mActivitySpace = 0, mActivity = 0, mFilters = 0;
    int32_t mParametersSpace = 0, mParameters = 0;
    int32_t mTopSpace = 0, mAccounts = 0;
    int32_t mInvoicingSpace = 0, mInvoicing = 0;
    int32_t mShopSpace = 0, mShop = 0;
    int32_t mTiersSpace = 0, mTiers = 0;
    int32_t mExtrasSpace = 0, mExtras = 0;
};

// The display pane's item for the group, as the main window asks for it.
std::unique_ptr<VUVMainWindowDocumentItem> VUVMakeGroupeItem(VUVMainWindow& window, CPHierarchicView& displays,
                                                             VUVUserPreferences& group);
