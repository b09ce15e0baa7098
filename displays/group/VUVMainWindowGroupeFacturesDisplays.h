// The group's quotes, delivery notes and invoices in the main window (3011 and 3012, under
// the invoicing bar) and its articles (3013 under the same bar, 3200 under the group's
// parameters). The invoice list is the group's own list of documents: the display makes
// it when the group has none, shares it when a window of its own shows it, and lists
// what a hand-over asked for when it is shown after one (an article opened, a sales cell
// opened), else what it listed last. Its strip narrows the list by kind of document or by
// client; the totals under it count the documents listed and add up their totals
// without tax. Opening an article hands its documents over to the invoice list.
#pragma once

#include "business/VUVUserFacturesListe.h"
#include "displays/group/VUVMainWindowGroupeListeDisplay.h"
#include "groupreports/VUVUserListeArticles.h"

#include <vector>

class CPControl;
class CPImagePullDownButton;
class VUVUserFactures;

enum : short {
    kVUVGroupeFacturesRow = 3011,
    kVUVGroupeFacturesDisplay = 3012,
    kVUVGroupeArticlesSegment = 3013,
    kVUVGroupeArticlesDisplay = 3200,
};

// Commands of the invoice list's strip and menu.
enum : uint32_t {
    kVUVFacturesAddCommand = 6100,
    kVUVFacturesEditCommand = 6101,
    kVUVFacturesOpenDocCommand = 6105,
    kVUVFacturesPrintDocCommand = 6109,
    kVUVFacturesMailCommand = 6126,
    kVUVFacturesEnclosureCommand = 6150,
    kVUVFacturesNoteCommand = 6155,
    kVUVFacturesSelectionsCommand = 6158,
    kVUVFacturesColorsCommand = 6159,
    kVUVFacturesClientsCommand = 6160,
    kVUVFacturesShowAllCommand = 6161,
    kVUVFacturesShowDevisCommand = 6162,
    kVUVFacturesShowLivraisonsCommand = 6163,
    kVUVFacturesShowFacturesCommand = 6164,
};

// The invoice list a request is handed over to: kept by the main window until the invoice
// display takes it, then shown (after the current event, the display that hands it over
// being replaced).
void VUVHandOverFactures(VUVMainWindowDisplay& from, const VUVFacturesRequest& request);

// The group's own invoice list: the group's when it has one, else made here and kept by
// the group (which lets its modules go when it closes), so that the display shown again
// finds the documents it listed.
class VUVGroupeFacturesModule {
public:
    explicit VUVGroupeFacturesModule(VUVUserPreferences& group);
    VUVGroupeFacturesModule(const VUVGroupeFacturesModule&) = delete;
    VUVGroupeFacturesModule& operator=(const VUVGroupeFacturesModule&) = delete;
    VUVUserFactures& Factures() const { return *mFactures; }

private:
    VUVUserFactures* mFactures;
};

class VUVMainWindowGroupeFacturesDisplay : private VUVGroupeFacturesModule,
                                           public VUVMainWindowGroupeListeDisplay_T<VUVUserFacturesListe> {
    using Base = VUVMainWindowGroupeListeDisplay_T<VUVUserFacturesListe>;

public:
    VUVMainWindowGroupeFacturesDisplay(VUVMainWindow* window, short documentItem, short display,
                                       CPContainerView* area, VUVUserPreferences* group);
    ~VUVMainWindowGroupeFacturesDisplay() override;

    void AddToolbarItems(CPViewToolbarView* strip) override;
    void InstallMenus() override;
    void UninstallMenus() override;
    // A hand-over waiting is shown instead of what the list held; it is taken once.
    void SetState(VUVDisplayState* state) override;
    void DefaultState() override;
    bool GetCommandState(uint32_t command, bool* enabled, bool* checked) override;
    bool DoCommand(uint32_t command) override;

    // The strip's pop-ups, for what fills and reads them; null for those it has not.
    CPControl* GetSelectionsMenuControl();
    CPControl* GetClientsMenuControl();
    CPControl* GetColorsMenuControl();
    CPControl* GetNotesPopUpMenuControl();
    CPControl* GetEnclosuresPopUpMenuControl();
    // The strip has none of these: always null.
    CPControl* GetDeviseMenuControl() { return nullptr; }
    CPControl* GetNewDocumentMenuControl() { return nullptr; }
    CPControl* GetActionsMenuControl() { return nullptr; }

    VUVUserFactures& GetFactures() const { return Factures(); }
    VUVUserFacturesBottomView* GetTotals() const { return mTotals.get(); }
    // The client of each item of the clients pull-down after the first ("Tous clients").
    const std::vector<short>& GetClientItems() const { return mClients; }

private:
    bool TakeHandOver();
    void ShowKind(EtatFacture etat);
    // The group's key of the one document selected; false when none or several are.
    bool SelectedFacture(int32_t* key);
    // The selected document's file opened outside when the folder of its kind holds
    // one, else its printed page in a preview; false when none is selected.
    bool OpenSelectedDocument();
    // A new document of the kind and client the list shows, selected, then edited.
    bool AddDocument();
    bool EditSelectedDocument();
    // Return edits the selected document; with the command key it adds one.
    bool HandleKeyDown(unsigned char character, short modifiers) override;
    using VUVMainWindowGroupeDisplay_T<VUVUserDataViewer>::HandleKeyDown;
    void DoNoteAction();
    void DoEnclosureAction();
    void DoSelectionsPopUp();
    void DoClientsPopUp();
    // The chosen colour mode kept in the group's invoice settings and the list drawn
    // again; the pull-down checks the mode stored.
    void DoColorsPopUp();
    void ShowColourMode();

    VUVDisplayPane<VUVUserFacturesBottomView> mTotals;
    // Owned by the strip.
    CPImagePullDownButton* mSelections = nullptr;
    CPImagePullDownButton* mClientsMenu = nullptr;
    CPImagePullDownButton* mColors = nullptr;
    CPImagePullDownButton* mNotes = nullptr;
    CPImagePullDownButton* mEnclosures = nullptr;
    std::vector<short> mClients;
    int32_t mMenu = 0;
};

class VUVMainWindowGroupeArticlesDisplay : public VUVMainWindowGroupeListeDisplay_T<VUVUserListeArticles> {
public:
    VUVMainWindowGroupeArticlesDisplay(VUVMainWindow* window, short documentItem, short display,
                                       CPContainerView* area, VUVUserPreferences* group);
    // The article's documents in the invoice list of the main window.
    void ShowFactures(const VUVFacturesRequest& request) override;
};

// The display of that id (3011, 3012, 3013 or 3200); null for another id.
VUVMainWindowDisplay* VUVMakeGroupeFacturesDisplay(VUVMainWindow& window, short documentItem, short id,
                                                   CPContainerView* area, VUVUserPreferences& group);
