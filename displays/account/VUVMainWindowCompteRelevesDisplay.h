// An account's bank statements in the main window: the statements table under a strip
// (the documents' pull-down, the currency, the button that fits the table). Below it the
// selection's sub-view: a cell's operations, a column's chart, a statement's operations
// for a row, the statement's PDF document for its PDF cell, or a message. The display is
// the account's statements module, so the module's documents work unchanged.
#pragma once

#include "accountmodules/VUVCompteReleves.h"
#include "displays/account/VUVMainWindowCompteModuleTableDisplay.h"

class CPImagePullDownButton;
class CPViewToolbarView;
class VUVDevisesPopUpButton;

enum : short { kVUVCompteRelevesDisplay = 2005 };
// The sub-views: a cell's, a column's and a row's.
enum : short { kVUVRelevesCellSubView = 1, kVUVRelevesColumnSubView = 2, kVUVRelevesRowSubView = 3 };

class VUVMainWindowCompteRelevesDisplay : public VUVMainWindowCompteModuleTableDisplay_T<VUVCompteReleves> {
public:
    VUVMainWindowCompteRelevesDisplay(VUVMainWindow* window, short documentItem, short display,
                                      CPContainerView* area, VUVCompte* compte);
    ~VUVMainWindowCompteRelevesDisplay() override { mDocuments = nullptr; }

    // The three lines asking for a click.
    void GetSubViewPrompt(unsigned char* text) override;
    void AddToolbarItems(CPViewToolbarView* strip) override;
    VUVMainWindowDisplay* MakeSubView(short id, CPContainerView* container) override;

    // The module's hooks.
    void DoCmdShowModes() override;
    CPControl* GetDocumentPopUpMenuControl() override;

    // A row header opened: the statement's operations in a window; a column's, its chart.
    VUVGraph* OpenHeader(CPPlateformWindowOwnerSupervisor& supervisor, CPTableView& view, CPTableHeaderKind kind,
                         CPGraphicType type, const unsigned char* title, VUVWindowPosSet& positions) override;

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

    CPImagePullDownButton* mDocuments = nullptr; // owned by the strip
};

VUVMainWindowDisplay* VUVMakeCompteRelevesDisplay(VUVMainWindow& window, short documentItem, short id,
                                                  CPContainerView* area, VUVCompte& compte);
