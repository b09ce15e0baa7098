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

// The security's information page, asked for by the module's command.
enum : short { kInfosSubView = 4 };

} // namespace

VUVMainWindowComptePortefeuilleDisplay::VUVMainWindowComptePortefeuilleDisplay(VUVMainWindow* window,
                                                                               short documentItem, short display,
                                                                               CPContainerView* area,
                                                                               VUVCompte* compte)
    : VUVMainWindowCompteModuleTableDisplay_T(window, documentItem, display, area, compte, kVUVCompteTitresMenuID) {
    // The table and what is under it share the height.
    CPWindow* host = BuildPanes(area, compte, 1, 2);
    AddToolbarItems(mStrip.get());
    ICompteTitres(host);
    PanesBuilt();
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
    AddDeviseAndFit(strip, kVUVTitresDeviseCommand, 1, 4);
}

// ---------------------------------------------------------------- what is kept

void VUVMainWindowComptePortefeuilleDisplay::DefaultState() {
    VUVMainWindowCompteModuleTableDisplay_T::DefaultState();
    PeriodChanged();
}

void VUVMainWindowComptePortefeuilleDisplay::SetState(VUVDisplayState* state) {
    VUVMainWindowCompteModuleTableDisplay_T::SetState(state);
    PeriodChanged();
}

// ---------------------------------------------------------------- the sub-view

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
    if (!IsBuilt()) return;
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
