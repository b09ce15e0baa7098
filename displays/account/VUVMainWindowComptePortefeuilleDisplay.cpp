#include "displays/account/VUVMainWindowComptePortefeuilleDisplay.h"

#include "account/VUVCompte.h"
#include "cocoa/CocoaTableViewController.h"
#include "core/CPException.h"
#include "core/CPResourceSet.h"
#include "core/CPString.h"
#include "core/CPSystemHelpers.h"
#include "core/CocoaStrings.h"
#include "displays/VUVPortefeuilleSubView.h"
#include "displays/group/VUVMainWindowGroupeTableDisplay.h"
#include "group/VUVUserPreferences.h"
#include "mainwindow/VUVMainWindow.h"
#include "mainwindow/VUVMainWindowControls.h"
#include "mainwindow/VUVMainWindowSplitView.h"
#include "mainwindow/VUVMainWindowWeb.h"
#include "platform/wm/PlatformWindow.h"
#include "records/VUVCompteDisplaySets.h"
#include "ui/CPControl.h"
#include "ui/CPMenuBar.h"
#include "ui/CPTableSelection.h"
#include "ui/CPViewToolbarView.h"
#include "ui/CPWindow.h"

#include <utility>

namespace {

constexpr long kFollowWidth = 16, kFollowSize = 16 | 32, kFixed = 12;
constexpr short kStripHeight = 34;
enum : uint32_t { kStripID = 21, kTableID = 1 };
enum : uint32_t { kFitTableCommand = 909 };
// The security's information page, asked for by the module's command.
enum : short { kInfosSubView = 4 };

CPWindow* WindowOf(VUVMainWindow* window) { return window ? window->GetWindow() : nullptr; }

} // namespace

VUVMainWindowComptePortefeuilleDisplay::VUVMainWindowComptePortefeuilleDisplay(VUVMainWindow* window,
                                                                               short documentItem, short display,
                                                                               CPContainerView* area,
                                                                               VUVCompte* compte)
    : VUVCompteTitres(*compte, true),
      Table(static_cast<CPLifeControler*>(static_cast<VUVCompteTitres*>(this)), window, documentItem, display, area,
            compte, static_cast<VUVCompteTitres*>(this)) {
    auto* settings = compte->GetTablePrefs();
    auto* positions = compte->GetWindowPos();
    auto* pageSetups = compte->GetPageSetup();
    // An account without the sets a table keeps its look in shows no table.
    if (!settings || !positions || !pageSetups || !area) throw CPException(kParamErr);
    const short height = area->GetHeight();
    CPContainerView* upper = MakeSplit(area);
    CPWindow* host = WindowOf(window);
    mStrip.reset(new CPViewToolbarView(host, upper, kStripID, 0, 0, -1, kStripHeight, kFollowWidth, false));
    VUVCompteTitresTable& table = GetTable();
    mTable.reset(new VUVMainWindowTableView(*this, *this, table, *settings, kVUVCompteTitresNumber, *positions,
                                            *pageSetups, table.GetTopLeft(), table.GetColumns(), table.GetRows(), host,
                                            upper, kTableID, 0, kStripHeight, -1, -1, kFollowSize));
    // The table and what is under it share the height.
    if (VUVMainWindowSplitView* split = GetSplitView()) split->SetPosition(1, short(height / 2));
    mTable->ITableView();
    AddToolbarItems(mStrip.get());
    ICompteTitres(host);
    SetTableView(mTable.get());
    mBuilt = true;
    SelectionChanged();
}

VUVMainWindowComptePortefeuilleDisplay::~VUVMainWindowComptePortefeuilleDisplay() {
    mBuilt = false;
    // What is under the table reads it: it goes first, then the view the module follows.
    DeleteSubDisplay();
    SetTableView(nullptr);
    mDevise = nullptr;
    mPeriod = nullptr;
    mUpdate = nullptr;
    mPeriodText = nullptr;
    mTable.reset();
    mStrip.reset();
}

void VUVMainWindowComptePortefeuilleDisplay::GetSubViewPrompt(unsigned char* text) {
    VUVPortefeuilleSubView::GetPrompt(text);
}

void VUVMainWindowComptePortefeuilleDisplay::AddToolbarItems(CPViewToolbarView* strip) {
    if (!strip) return;
    CPWindow* host = WindowOf(GetMainWindow());
    const bool recent = CPGetSystemVersion() >= 0x1050;
    const unsigned char none[1] = {0};
    CPCommandHandler* handler = static_cast<VUVCompteTitres*>(this);
    mUpdate = new CPImageButton(CPStringFromUTF8("vtb_update_devises.tiff"), CPStringFromUTF8("Mettre à jour les cours des titres"), handler,
                                static_cast<VUVCompteTitres*>(this), kVUVTitresUpdateAllOnInternetCommand, host, strip,
                                2, 0, recent ? 3 : 5, 40, 26, kFixed, kCPMomentaryButton, none);
    strip->AddControl(mUpdate, kVUVViewToolbarLeft);
    mUpdate->UpdateState();
    mPeriod = new VUVPeriodSegmentedControl(handler, nullptr, host, strip, 1, 0, 5, 250, 26, kFixed,
                                            kCPSegmentSelectOne, kCPSegmentedPlain, 0);
    strip->AddControl(mPeriod, kVUVViewToolbarLeft);
    mPeriod->SelectPeriod(short(GetPeriod().GetNbOfMonths()));
    mPeriodText = new CPMainWindowPeriodStaticText(&GetPeriod(), handler, nullptr, 0, host, strip, 1, 0, 7, 1024,
                                                   recent ? 26 : 24, kFixed, none);
    strip->AddControl(mPeriodText, kVUVViewToolbarLeft);
    mDevise = new VUVDevisesPopUpButton(VUVGetUserPreferences(), handler, nullptr, kVUVTitresDeviseCommand, host,
                                        strip, 1, 0, recent ? 3 : 6, 80, recent ? 26 : 24, kFixed);
    strip->AddControl(mDevise, kVUVViewToolbarRight);
    SetMenuDevise(GetDeviseCode());
    auto* fit = new CPImageButton(CPStringFromUTF8("vtb_table_default_presentation.tiff"),
                                  CPStringFromUTF8("Ajuster les colonnes et les lignes"), mTable.get(), nullptr, kFitTableCommand,
                                  host, strip, 4, 0, recent ? 3 : 5, 40, 26, kFixed, kCPMomentaryButton, none);
    strip->AddControl(fit, kVUVViewToolbarRight);
    fit->UpdateState();
}

CPControl* VUVMainWindowComptePortefeuilleDisplay::GetDeviseMenuControl() { return mDevise; }

void VUVMainWindowComptePortefeuilleDisplay::InstallMenus() {
    VUVMainWindowCompteDisplay::InstallMenus();
    InstallDisplayMenu(kVUVCompteTitresMenuID);
}

void VUVMainWindowComptePortefeuilleDisplay::UninstallMenus() {
    RemoveDisplayMenu();
    VUVMainWindowCompteDisplay::UninstallMenus();
}

// ---------------------------------------------------------------- what is kept

void VUVMainWindowComptePortefeuilleDisplay::DefaultState() {
    VUVTableSubView::DefaultState(*this, mTable.get(), VUVCompteTitres::GetCompte().GetModuleDisplayPrefs(),
                                  kVUVCompteTitresNumber);
    PeriodChanged();
}

void VUVMainWindowComptePortefeuilleDisplay::SetState(VUVDisplayState* state) {
    VUVTableSubView::SetState(*this, mTable.get(), VUVCompteTitres::GetCompte().GetModuleDisplayPrefs(),
                              kVUVCompteTitresNumber, state);
    PeriodChanged();
}

VUVDisplayState* VUVMainWindowComptePortefeuilleDisplay::GetState() {
    return VUVTableSubView::GetState(*this, mTable.get(), VUVCompteTitres::GetCompte().GetModuleDisplayPrefs(),
                                     kVUVCompteTitresNumber);
}

void VUVMainWindowComptePortefeuilleDisplay::BecomeTheTarget() {
    VUVTableSubView::Focus(GetMainWindow(), mTable.get());
}

// ---------------------------------------------------------------- the sub-view

void VUVMainWindowComptePortefeuilleDisplay::SelectionChanged() {
    if (mBuilt) VUVTableSubView::FollowSelection(*this, mTable.get());
}

short VUVMainWindowComptePortefeuilleDisplay::GetSelectedColumn() {
    return VUVPortefeuilleSubView::SelectedColumn(mTable.get());
}

VUVMainWindowDisplay* VUVMainWindowComptePortefeuilleDisplay::MakeSubView(short id, CPContainerView* container) {
    short titre = 0;
    // The page asked for stays even when no security is selected: it says so itself.
    if (id == kInfosSubView) return MakeQuotePage(container, GetSelectedTitre(&titre) ? titre : short(0));
    return VUVPortefeuilleSubView::Make(*this, mPendingSubDisplay, mTable.get(), id, container,
                                        [this](CPContainerView* in) { return SelectedQuotePage(in); });
}

VUVMainWindowDisplay* VUVMainWindowComptePortefeuilleDisplay::SelectedQuotePage(CPContainerView* container) {
    short titre = 0;
    return GetSelectedTitre(&titre) ? MakeQuotePage(container, titre) : nullptr;
}

VUVMainWindowWebDisplay* VUVMainWindowComptePortefeuilleDisplay::MakeQuotePage(CPContainerView* container,
                                                                             short titre) {
    VUVMainWindowWebDisplay* page =
        VUVPortefeuilleSubView::MakeWebPage(*this, container, VUVCompteTitres::GetSupervisor());
    unsigned char title[256] = {0};
    if (titre) VUVCompteTitres::GetCompte().DisplayTitreInfosOnInternet(titre, page->GetWebView(), title);
    return page;
}

void VUVMainWindowComptePortefeuilleDisplay::ViewHeader(CPPlateformWindowOwnerSupervisor&, CPTableView&,
                                                        CPTableHeaderKind, CPGraphicType, const unsigned char*,
                                                        VUVWindowPosSet&) {
    VUVPortefeuilleSubView::ViewHeader(*this, mPendingSubDisplay, GetPendingContainer(),
                                       [this](CPContainerView* in) { return SelectedQuotePage(in); });
}

VUVGraph* VUVMainWindowComptePortefeuilleDisplay::OpenHeader(CPPlateformWindowOwnerSupervisor&, CPTableView&,
                                                             CPTableHeaderKind, CPGraphicType, const unsigned char*,
                                                             VUVWindowPosSet&) {
    short titre = 0;
    if (GetSelectedTitre(&titre)) EditTitre(titre);
    return nullptr;
}

void VUVMainWindowComptePortefeuilleDisplay::DisplayTitreInfos() {
    if (!mBuilt) return;
    SetSubView(kInfosSubView, true);
    if (HasSubView()) ShowSubView(true);
}

// ---------------------------------------------------------------- the module's news

void VUVMainWindowComptePortefeuilleDisplay::PeriodChanged() {
    VUVCompteTitres::PeriodChanged();
    if (mPeriod) mPeriod->SelectPeriod(short(GetPeriod().GetNbOfMonths()));
    if (mPeriodText) mPeriodText->Update();
}

void VUVMainWindowComptePortefeuilleDisplay::DoCmdTitres() { GoToCompteDisplay(kVUVCompteTitresListDisplay); }

VUVMainWindowDisplay* VUVMakeComptePortefeuilleDisplay(VUVMainWindow& window, short documentItem, short id,
                                                       CPContainerView* area, VUVCompte& compte) {
    return new VUVMainWindowComptePortefeuilleDisplay(&window, documentItem, id, area, &compte);
}
