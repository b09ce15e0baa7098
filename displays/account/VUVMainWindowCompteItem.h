// An account's rows in the main window's displays pane: its cash follow-up (operations
// list, cash curve, bank site, internet reconciliation, statements, portfolio, notes),
// its analysis (filters, one row per filter set, detail) and its parameters. Which
// sections are open is kept in the account's settings (record 10039) when the item goes
// or the account closes. Switching from the group shows the account's counterpart of the
// group's display; switching from another account keeps the display. Rows whose display
// is not built are shown greyed and cannot be chosen.
#pragma once

#include "displays/VUVMainWindowTreeItem.h"

class VUVCompte;

// The account's display ids that have a row or a command.
enum : short {
    kVUVCompteTresorerieGroup = 2000,
    kVUVCompteListDisplay = 2001,
    kVUVCompteAnalyseGroup = 2100,
    kVUVCompteFiltresGroup = 2200,
    kVUVCompteFiltresDisplay = 2201,
    kVUVCompteParametresGroup = 2900,
};

class VUVMainWindowCompteItem : public VUVMainWindowTreeItem {
public:
    VUVMainWindowCompteItem(VUVMainWindow& window, CPHierarchicView& displays, VUVCompte& compte);
    ~VUVMainWindowCompteItem() override;

    // The container's notice that the account closes: its open sections are kept now.
    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override;
    // Adds the rows, opens the sections as they were left and, with select, shows a display.
    void Install(bool select, short previousItem, short previousDisplay) override;
    // Keeps the open sections, then removes the rows.
    void Uninstall() override;
    // For 2201: the filters rows again, from the account's filter sets; then selects row.
    void RefreshSubDisplayList(short display, short row) override;
    VUVMainWindowDisplay* MakeDisplay(short id, CPContainerView* area) override;

    // The account display shown after previousDisplay of document previousItem (before
    // falling back on the operations list for a display not built).
    static short MapDisplay(short previousItem, short previousDisplay);
    // Whether display id is built.
    static bool HasDisplay(short id);

    VUVCompte* GetCompte() const { return mLink.Get(); }

private:
    bool IsRowShown(short id) const override;
    CPResourceSet* GetFilterSets() const override;
    void SaveState();
    void LoadState();

    // The account, followed: null once it is closing or gone.
    class Link : public CPListener {
    public:
        explicit Link(VUVCompte& compte);
        VUVCompte* Get() const { return mBroadcasters.empty() ? nullptr : mCompte; }
        void Forget();
        void ListenTo(CPBroadcaster*, uint32_t, uint32_t, void*) override {}

    private:
        VUVCompte* mCompte;
    };
    Link mLink;
    VUVCompte* mCompte; // as mLink.Get() when the item last looked
    int32_t mTopSpace = 0, mTresorerie = 0;
    int32_t mAnalyseSpace = 0, mAnalyse = 0, mFilters = 0;
    int32_t mParametersSpace = 0, mParameters = 0;
};

// The display pane's item for an account, as the main window asks for it.
std::unique_ptr<VUVMainWindowDocumentItem> VUVMakeCompteItem(VUVMainWindow& window, CPHierarchicView& displays,
                                                             VUVCompte& compte);
