#include "displays/account/VUVMainWindowCompteRelevesDisplay.h"

#include "account/VUVCompte.h"
#include "core/CPException.h"
#include "core/CPString.h"
#include "core/CPSystemHelpers.h"
#include "core/CocoaStrings.h"
#include "group/VUVUserPreferences.h"
#include "mainwindow/VUVMainWindow.h"
#include "mainwindow/VUVMainWindowControls.h"
#include "mainwindow/VUVMainWindowSplitView.h"
#include "platform/Files.h"
#include "platform/MacRoman.h"
#include "platform/gfx/PlatformPdf.h"
#include "ui/CPControl.h"
#include "ui/CPPopUpButton.h"
#include "ui/CPTableSelection.h"
#include "ui/CPViewToolbarView.h"
#include "ui/CPWindow.h"

#include <optional>
#include <string>
#include <utility>

namespace {

// The fixed entries of the documents' pull-down.
enum : short { kDocumentsMenu = 148 };
// The payment modes' list of the account.
enum : short { kModesDisplay = 2905 };
// The button under the message stands this far below its middle.
constexpr short kLoadButtonOffset = 100;

} // namespace

VUVMainWindowCompteRelevesDisplay::VUVMainWindowCompteRelevesDisplay(VUVMainWindow* window, short documentItem,
                                                                     short display, CPContainerView* area,
                                                                     VUVCompte* compte)
    : VUVMainWindowCompteModuleTableDisplay_T(window, documentItem, display, area, compte, kVUVCompteRelevesMenuID) {
    // The table takes two thirds of the height, what is under it the rest.
    CPWindow* host = BuildPanes(area, compte, 2, 3);
    AddToolbarItems(mStrip.get());
    ICompteReleves(host);
    // One line a statement.
    PanesBuilt(1);
}

void VUVMainWindowCompteRelevesDisplay::GetSubViewPrompt(unsigned char* text) {
    stringToPString("Cliquez sur une ligne pour afficher\rle détail du relevé et dans la colonne PDF\rpour afficher "
                    "le relevé dématérialisé.",
                    text);
}

void VUVMainWindowCompteRelevesDisplay::AddToolbarItems(CPViewToolbarView* strip) {
    if (!strip) return;
    CPWindow* host = WindowOf(GetMainWindow());
    const bool recent = CPGetSystemVersion() >= 0x1050;
    VUVCompteReleves* module = this;
    mDocuments = new CPImagePullDownButton(CPStringFromUTF8("vtb_releve_arrow.tiff"), CPStringFromUTF8("Relevés PDF"),
                                           module, mTable.get(), kVUVRelevesDocumentPopUpCommand, host, strip, 1, 0,
                                           recent ? 2 : 6, 46, recent ? 28 : 24, kFixed, 0);
    VUVAddMenuResourceItems(*mDocuments, kDocumentsMenu);
    strip->AddControl(mDocuments, kVUVViewToolbarLeft);
    AddDeviseAndFit(strip, kVUVRelevesDeviseCommand, 2, 3);
}

CPControl* VUVMainWindowCompteRelevesDisplay::GetDocumentPopUpMenuControl() { return mDocuments; }

void VUVMainWindowCompteRelevesDisplay::DoCmdShowModes() {
    // Once the command is over: this display goes when the other comes.
    GoToCompteDisplay(kModesDisplay);
}

// ---------------------------------------------------------------- the sub-view

bool VUVMainWindowCompteRelevesDisplay::GetSelectedCell(short* releve, short* column) {
    CPTableSelection* selection = mTable ? mTable->GetSelection() : nullptr;
    CPTableSelectionItem item;
    if (!selection || selection->GetSelectionKind() != kCPCellsSelection || selection->GetNbOfItems() != 1 ||
        !selection->GetNthItem(1, item))
        return false;
    // The statements run along the main header, their figures across it.
    const bool rows = mTable->GetMainHeaderKind() == kCPRowHeader;
    *releve = item.GetRange(rows ? kCPRowHeader : kCPColumnHeader);
    *column = item.GetRange(rows ? kCPColumnHeader : kCPRowHeader);
    return true;
}

short VUVMainWindowCompteRelevesDisplay::GetSelectedRow() {
    CPTableSelection* selection = mTable ? mTable->GetSelection() : nullptr;
    CPTableSelectionItem item;
    const bool rows = mTable && mTable->GetMainHeaderKind() == kCPRowHeader;
    // The statements are the table's columns when it is turned.
    const CPTableSelectionKind wanted = rows ? kCPRowsSelection : kCPColumnsSelection;
    if (!selection || selection->GetSelectionKind() != wanted || selection->GetNbOfItems() < 1 ||
        !selection->GetNthItem(1, item))
        return 0;
    return item.GetRange(wanted);
}

void VUVMainWindowCompteRelevesDisplay::ViewFigure(short releve, short column, bool inWindow) {
    if (!mTable) return;
    if (mTable->GetMainHeaderKind() == kCPRowHeader) mTable->ViewCell(column, releve, 0, inWindow);
    else mTable->ViewCell(releve, column, 0, inWindow);
}

VUVMainWindowDisplay* VUVMainWindowCompteRelevesDisplay::MakeSubView(short id, CPContainerView* container) {
    short releve = 0, column = 0;
    switch (id) {
    case kVUVRelevesColumnSubView:
        if (mTable) mTable->DoCommand(kVUVViewColumnCommand);
        break;
    case kVUVRelevesRowSubView:
        // A statement's row: the operations behind its movement.
        if (const short row = GetSelectedRow()) ViewFigure(row, kVUVReleveMouvement, false);
        break;
    case kVUVRelevesCellSubView:
        if (!GetSelectedCell(&releve, &column)) {
            if (mTable) mTable->DoCommand(kVUVViewCellCommand);
        } else if (column == kVUVRelevePDF) {
            return MakeDocument(container, releve);
        } else if (column != kVUVReleveDebut && column != kVUVReleveFin && mTable) {
            mTable->DoCommand(kVUVViewCellCommand);
        }
        break;
    default: break;
    }
    // A figure without operations behind it leaves the message, never an empty pane.
    if (VUVMainWindowDisplay* made = std::exchange(mPendingSubDisplay, nullptr)) return made;
    return MakePrompt(container);
}

VUVMainWindowDisplay* VUVMainWindowCompteRelevesDisplay::MakeDocument(CPContainerView* container, short releve) {
    VUVReleveItem item;
    FSSpec file;
    // A file missing, or one poppler cannot read, is no document: the user may file another.
    std::optional<PlatformPdfDocument> document;
    if (releve >= 1 && GetReleveItem(size_t(releve), item) && item.nbOperations > 0 && GetDocument(item, &file))
        document = PlatformPdfDocument::Open(PlatformSpecPath(file));
    if (document && document->PageCount() > 0) {
        unsigned char number[256] = {0};
        GetReleveName(item, number);
        const std::string name =
            "Relevé " + PlatformMacRomanToUTF8(std::string(reinterpret_cast<const char*>(number + 1), number[0]));
        return new VUVMainWindowPdfSubDisplay(GetMainWindow(), GetDocumentID(), 0, container, std::move(*document),
                                              name);
    }
    unsigned char message[256] = {0}, button[256] = {0};
    stringToPString("Aucun relevé PDF n'est disponible pour ce relevé.", message);
    stringToPString("Charger un relevé PDF…", button);
    VUVCompteReleves* module = this;
    return new VUVMainWindowMessageWithButtonSubDisplay(
        GetMainWindow(), GetDocumentID(), 0, container, message, button, module, module,
        kVUVRelevesSetDocumentCommand, kLoadButtonOffset, kVUVSubViewMessageTextSize, kVUVSubViewMessageReferenceWidth);
}

VUVMainWindowDisplay* VUVMainWindowCompteRelevesDisplay::MakePrompt(CPContainerView* container) {
    unsigned char prompt[256] = {0};
    GetSubViewPrompt(prompt);
    return new VUVMainWindowMessageSubDisplay(GetMainWindow(), GetDocumentID(), 0, container, prompt,
                                              kVUVSubViewMessageTextSize, kVUVSubViewMessageReferenceWidth);
}

VUVGraph* VUVMainWindowCompteRelevesDisplay::OpenHeader(CPPlateformWindowOwnerSupervisor& supervisor,
                                                        CPTableView& view, CPTableHeaderKind kind,
                                                        CPGraphicType type, const unsigned char* title,
                                                        VUVWindowPosSet& positions) {
    // The statements' header: the statement's operations rather than a chart.
    if (mTable && kind == CPTableHeaderKind(mTable->GetMainHeaderKind())) {
        if (const short row = GetSelectedRow()) ViewFigure(row, kVUVReleveMouvement, true);
        return nullptr;
    }
    return Table::OpenHeader(supervisor, view, kind, type, title, positions);
}

VUVMainWindowDisplay* VUVMakeCompteRelevesDisplay(VUVMainWindow& window, short documentItem, short id,
                                                  CPContainerView* area, VUVCompte& compte) {
    // The statements are the one module's: while its own window shows them, that window
    // comes to the front instead.
    if (VUVModule* open = compte.GetCompteReleves()) {
        open->MoveToFront();
        return nullptr;
    }
    return new VUVMainWindowCompteRelevesDisplay(&window, documentItem, id, area, &compte);
}
