#include "displays/group/VUVMainWindowGroupePortefeuilleDisplay.h"

#include "account/VUVCompte.h"
#include "displays/VUVPortefeuilleSubView.h"
#include "group/VUVUserPreferences.h"
#include "mainwindow/VUVMainWindow.h"
#include "mainwindow/VUVMainWindowWeb.h"
#include "ui/CPViewToolbarView.h"

namespace {

// The securities' table settings, shared with their own window.
constexpr short kTitresTable = 1017;

} // namespace

VUVMainWindowGroupePortefeuilleDisplay::VUVMainWindowGroupePortefeuilleDisplay(VUVMainWindow* window,
                                                                               short documentItem, short display,
                                                                               CPContainerView* area,
                                                                               VUVUserPreferences* group)
    : Base(window, documentItem, display, area, group, VUVGroupeTableLayout{kTitresTable, 0, 0, /*menu*/ 0, /*tableThirds*/ 1},
           *group, true) {
    BuildPanes();
    IUserTitres(window ? window->GetWindow() : nullptr);
    VUVUserTitres::SetTableView(GetTableView());
    SelectionChanged();
}

void VUVMainWindowGroupePortefeuilleDisplay::AddToolbarItems(CPViewToolbarView* strip) {
    VUVMainWindow* window = GetMainWindow();
    VUVGroupeTablePanes::AddImageButton(window, strip, kVUVViewToolbarLeft, "vtb_update_devises.tiff",
                                        "Mettre à jour les cours des titres", static_cast<VUVUserTitres*>(this),
                                        static_cast<VUVUserTitres*>(this), kVUVTitresUpdateAllCommand, 2);
    mPanes.AddPeriodItems(window, strip, *this);
    mPanes.AddDeviseItems(window, strip, *this);
}

void VUVMainWindowGroupePortefeuilleDisplay::GetSubViewPrompt(unsigned char* text) {
    VUVPortefeuilleSubView::GetPrompt(text);
}

void VUVMainWindowGroupePortefeuilleDisplay::DefaultState() {
    mPanes.RestoreLayout(*this, *this);
    PeriodChanged();
}

VUVMainWindowDisplay* VUVMainWindowGroupePortefeuilleDisplay::MakeSubView(short id, CPContainerView* container) {
    return VUVPortefeuilleSubView::Make(*this, mPendingSubDisplay, GetTableView(), id, container,
                                        [this](CPContainerView* in) { return SelectedQuotePage(in); });
}

VUVMainWindowDisplay* VUVMainWindowGroupePortefeuilleDisplay::SelectedQuotePage(CPContainerView* container) {
    short entry = 0, titre = 0;
    VUVUserCompteServices* holder = nullptr;
    if (!GetSelectedTitre(&entry, &holder, &titre)) return nullptr;
    auto* compte = dynamic_cast<VUVCompte*>(holder);
    if (!compte) return nullptr;
    VUVMainWindowWebDisplay* page =
        VUVPortefeuilleSubView::MakeWebPage(*this, container, VUVUserTitres::GetSupervisor());
    unsigned char error[256] = {0};
    compte->DisplayTitreInfosOnInternet(titre, page->GetWebView(), error);
    return page;
}

void VUVMainWindowGroupePortefeuilleDisplay::ViewHeader(CPPlateformWindowOwnerSupervisor&, CPTableView&,
                                                        CPTableHeaderKind, CPGraphicType, const unsigned char*,
                                                        VUVWindowPosSet&) {
    VUVPortefeuilleSubView::ViewHeader(*this, mPendingSubDisplay, GetPendingContainer(),
                                       [this](CPContainerView* in) { return SelectedQuotePage(in); });
}

VUVGraph* VUVMainWindowGroupePortefeuilleDisplay::OpenHeader(CPPlateformWindowOwnerSupervisor&, CPTableView&,
                                                             CPTableHeaderKind, CPGraphicType, const unsigned char*,
                                                             VUVWindowPosSet&) {
    short entry = 0, titre = 0;
    VUVUserCompteServices* holder = nullptr;
    if (GetSelectedTitre(&entry, &holder, &titre)) EditTitre(entry);
    return nullptr;
}

VUVMainWindowDisplay* VUVMakeGroupePortefeuilleDisplay(VUVMainWindow& window, short documentItem, short id,
                                                       CPContainerView* area, VUVUserPreferences& group) {
    return new VUVMainWindowGroupePortefeuilleDisplay(&window, documentItem, id, area, &group);
}
