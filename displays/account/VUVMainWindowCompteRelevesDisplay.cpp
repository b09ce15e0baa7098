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

constexpr long kFollowWidth = 16, kFollowSize = 16 | 32, kFixed = 12;
constexpr short kStripHeight = 34;
enum : uint32_t { kStripID = 21, kTableID = 1 };
enum : uint32_t { kFitTableCommand = 909 };
// The fixed entries of the documents' pull-down.
enum : short { kDocumentsMenu = 148 };
// The payment modes' list of the account.
enum : short { kModesDisplay = 2905 };
// The button under the message stands this far below its middle.
constexpr short kLoadButtonOffset = 100;

CPWindow* WindowOf(VUVMainWindow* window) { return window ? window->GetWindow() : nullptr; }

} // namespace

VUVMainWindowCompteRelevesDisplay::VUVMainWindowCompteRelevesDisplay(VUVMainWindow* window, short documentItem,
                                                                     short display, CPContainerView* area,
                                                                     VUVCompte* compte)
    : VUVCompteReleves(*compte, true),
      Table(static_cast<CPLifeControler*>(static_cast<VUVCompteReleves*>(this)), window, documentItem, display, area,
            compte, static_cast<VUVCompteReleves*>(this)) {
    auto* settings = compte->GetTablePrefs();
    auto* positions = compte->GetWindowPos();
    auto* pageSetups = compte->GetPageSetup();
    // An account without the sets a table keeps its look in shows no table.
    if (!settings || !positions || !pageSetups || !area) throw CPException(kParamErr);
    const short height = area->GetHeight();
    CPContainerView* upper = MakeSplit(area);
    CPWindow* host = WindowOf(window);
    mStrip.reset(new CPViewToolbarView(host, upper, kStripID, 0, 0, -1, kStripHeight, kFollowWidth, false));
    VUVCompteRelevesTable& table = GetTable();
    mTable.reset(new VUVMainWindowTableView(*this, *this, table, *settings, GetModuleID(), *positions, *pageSetups,
                                            table.GetTopLeft(), table.GetColumns(), table.GetRows(), host, upper,
                                            kTableID, 0, kStripHeight, -1, -1, kFollowSize));
    // The table takes two thirds of the height, what is under it the rest.
    if (VUVMainWindowSplitView* split = GetSplitView()) split->SetPosition(1, short(height * 2 / 3));
    mTable->ITableView();
    AddToolbarItems(mStrip.get());
    ICompteReleves(host);
    SetTableView(mTable.get());
    mTable->SetNbOfLines(1);
    mBuilt = true;
    SelectionChanged();
}

VUVMainWindowCompteRelevesDisplay::~VUVMainWindowCompteRelevesDisplay() {
    mBuilt = false;
    // What is under the table reads it: it goes first, then the view the module follows.
    DeleteSubDisplay();
    SetTableView(nullptr);
    mDevise = nullptr;
    mDocuments = nullptr;
    mTable.reset();
    mStrip.reset();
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
    const unsigned char none[1] = {0};
    VUVCompteReleves* module = this;
    mDocuments = new CPImagePullDownButton(CPStringFromUTF8("vtb_releve_arrow.tiff"), CPStringFromUTF8("Relevés PDF"),
                                           module, mTable.get(), kVUVRelevesDocumentPopUpCommand, host, strip, 1, 0,
                                           recent ? 2 : 6, 46, recent ? 28 : 24, kFixed, 0);
    VUVAddMenuResourceItems(*mDocuments, kDocumentsMenu);
    strip->AddControl(mDocuments, kVUVViewToolbarLeft);
    mDevise = new VUVDevisesPopUpButton(VUVGetUserPreferences(), module, nullptr, kVUVRelevesDeviseCommand, host,
                                        strip, 2, 0, recent ? 3 : 6, 80, recent ? 26 : 24, kFixed);
    strip->AddControl(mDevise, kVUVViewToolbarRight);
    SetMenuDevise(GetDeviseCode());
    auto* fit = new CPImageButton(CPStringFromUTF8("vtb_table_default_presentation.tiff"),
                                  CPStringFromUTF8("Ajuster les colonnes et les lignes"), mTable.get(), nullptr,
                                  kFitTableCommand, host, strip, 3, 0, recent ? 3 : 5, 40, 26, kFixed,
                                  kCPMomentaryButton, none);
    strip->AddControl(fit, kVUVViewToolbarRight);
    fit->UpdateState();
}

CPControl* VUVMainWindowCompteRelevesDisplay::GetDeviseMenuControl() { return mDevise; }

CPControl* VUVMainWindowCompteRelevesDisplay::GetDocumentPopUpMenuControl() { return mDocuments; }

void VUVMainWindowCompteRelevesDisplay::InstallMenus() {
    VUVMainWindowCompteDisplay::InstallMenus();
    InstallDisplayMenu(kVUVCompteRelevesMenuID);
}

void VUVMainWindowCompteRelevesDisplay::UninstallMenus() {
    RemoveDisplayMenu();
    VUVMainWindowCompteDisplay::UninstallMenus();
}

void VUVMainWindowCompteRelevesDisplay::DoCmdShowModes() {
    // Once the command is over: this display goes when the other comes.
    GoToCompteDisplay(kModesDisplay);
}

// ---------------------------------------------------------------- what is kept

void VUVMainWindowCompteRelevesDisplay::DefaultState() {
    VUVTableSubView::DefaultState(*this, mTable.get(), VUVCompteReleves::GetCompte().GetModuleDisplayPrefs(),
                                  GetModuleID());
}

void VUVMainWindowCompteRelevesDisplay::SetState(VUVDisplayState* state) {
    VUVTableSubView::SetState(*this, mTable.get(), VUVCompteReleves::GetCompte().GetModuleDisplayPrefs(),
                              GetModuleID(), state);
}

VUVDisplayState* VUVMainWindowCompteRelevesDisplay::GetState() {
    return VUVTableSubView::GetState(*this, mTable.get(), VUVCompteReleves::GetCompte().GetModuleDisplayPrefs(),
                                     GetModuleID());
}

void VUVMainWindowCompteRelevesDisplay::BecomeTheTarget() { VUVTableSubView::Focus(GetMainWindow(), mTable.get()); }

// ---------------------------------------------------------------- the sub-view

void VUVMainWindowCompteRelevesDisplay::SelectionChanged() {
    if (mBuilt) VUVTableSubView::FollowSelection(*this, mTable.get());
}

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
