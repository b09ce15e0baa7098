// An account's bank statements in the main window: the statements table under a strip
// (the documents' pull-down, the currency, the button that fits the table). Below it the
// selection's sub-view: a cell's operations, a column's chart, a statement's operations
// for a row, the statement's PDF document for its PDF cell, or a message. The display is
// the account's statements module, so the module's commands, documents and printing work
// unchanged. What it keeps: in the account, the divider's place and whether the sub-view
// shows; in the window's state, the table's scroll position and selection.
#pragma once

#include "accountmodules/VUVCompteReleves.h"
#include "displays/account/VUVMainWindowCompteDisplay.h"
#include "mainwindow/VUVMainWindowTableView.h"

class CPImagePullDownButton;
class CPViewToolbarView;
class VUVDevisesPopUpButton;

enum : short { kVUVCompteRelevesDisplay = 2005 };
// The sub-views: a cell's, a column's and a row's.
enum : short { kVUVRelevesCellSubView = 1, kVUVRelevesColumnSubView = 2, kVUVRelevesRowSubView = 3 };

class VUVMainWindowCompteRelevesDisplay
    : public VUVCompteReleves,
      public VUVMainWindowTableDisplay_T<VUVCompteReleves, VUVMainWindowCompteDisplay_T<VUVCompteReleves>> {
    using Table = VUVMainWindowTableDisplay_T<VUVCompteReleves, VUVMainWindowCompteDisplay_T<VUVCompteReleves>>;

public:
    VUVMainWindowCompteRelevesDisplay(VUVMainWindow* window, short documentItem, short display,
                                      CPContainerView* area, VUVCompte* compte);
    ~VUVMainWindowCompteRelevesDisplay() override;

    VUVMainWindowTableView* GetTableView() override { return mTable.get(); }
    // The three lines asking for a click.
    void GetSubViewPrompt(unsigned char* text) override;

    void AddToolbarItems(CPViewToolbarView* strip) override;
    void InstallMenus() override;
    void UninstallMenus() override;
    void DefaultState() override;
    void SetState(VUVDisplayState* state) override;
    VUVDisplayState* GetState() override;
    void BecomeTheTarget() override;
    void SubViewCollapsed() override { SelectionChanged(); }
    void SubViewBeingUncollapsed() override { SelectionChanged(); }
    // Once the pane is open again its sub-view can be built.
    void SubViewUncollapsed() override { SelectionChanged(); }
    VUVMainWindowDisplay* MakeSubView(short id, CPContainerView* container) override;

    // The module's hooks.
    void SelectionChanged() override;
    void DoCmdShowModes() override;
    CPControl* GetDeviseMenuControl() override;
    CPControl* GetDocumentPopUpMenuControl() override;

    // A row header opened: the statement's operations in a window; a column's, its chart.
    VUVGraph* OpenHeader(CPPlateformWindowOwnerSupervisor& supervisor, CPTableView& view, CPTableHeaderKind kind,
                         CPGraphicType type, const unsigned char* title, VUVWindowPosSet& positions) override;

    CPViewToolbarView* GetStrip() const { return mStrip.get(); }

private:
    // The statement (from 1) and the figure's column of the selection when it is one
    // cell; false otherwise.
    bool GetSelectedCell(short* releve, short* column);
    // The statement of the first selected row; 0 when rows are not what is selected.
    short GetSelectedRow();
    // The view's cell of a statement's figure, whichever way the table is turned.
    void ViewFigure(short releve, short column, bool inWindow);
    // The statement's document, or the message with the button that files one.
    VUVMainWindowDisplay* MakeDocument(CPContainerView* container, short releve);
    VUVMainWindowDisplay* MakePrompt(CPContainerView* container);

    VUVDisplayPane<CPViewToolbarView> mStrip; // deletes its controls
    VUVDisplayPane<VUVMainWindowTableView> mTable;
    // Owned by the strip.
    VUVDevisesPopUpButton* mDevise = nullptr;
    CPImagePullDownButton* mDocuments = nullptr;
    bool mBuilt = false; // the selection is followed only while the display is whole
};

VUVMainWindowDisplay* VUVMakeCompteRelevesDisplay(VUVMainWindow& window, short documentItem, short id,
                                                  CPContainerView* area, VUVCompte& compte);
