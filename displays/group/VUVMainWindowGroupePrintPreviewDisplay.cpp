#include "displays/group/VUVMainWindowGroupePrintPreviewDisplay.h"

#include "core/CPException.h"
#include "displays/VUVTablePanes.h"
#include "group/VUVUserPreferences.h"
#include "records/VUVCompteDisplaySets.h"
#include "ui/CPControl.h"
#include "ui/CPMenuBar.h"
#include "ui/CPPane.h"
#include "ui/CPViewToolbarView.h"

#include <iterator>

namespace {

enum : uint32_t { kToolbarID = 1, kPagesID = 2 };
enum : short { kToolbarHeight = 34 };
enum : long { kFollowWidth = 16, kFollowSize = 16 | 32 };
// The help menu and its usual items; the report menu goes before the third menu.
enum : short { kHelpMenu = 2, kHelpItems = 130, kMenuBefore = 3 };

struct Button {
    const char* image;
    const char* toolTip;
    uint32_t command;
};
// Left to right. The paging commands do not follow the buttons' order: last page is 932.
constexpr Button kButtons[kVUVReportButtons] = {
    {"vtb_pagesetup.tiff", "Format de page", kCPPageSetupCommand},
    {"vtb_print.tiff", "Imprimer", kCPPrintCommand},
    {"vtb_settings.tiff", "Réglages", kVUVReportSettingsCommand},
    {"vtb_page_first.tiff", "Aller à la première page", kCPPreviewFirstPage},
    {"vtb_page_previous.tiff", "Aller à la page précédente", kCPPreviewPreviousPage},
    {"vtb_page_next.tiff", "Aller à la page suivante", kCPPreviewNextPage},
    {"vtb_page_last.tiff", "Aller à la dernière page", kCPPreviewLastPage},
    {"vtb_zoom_in.tiff", "Zoom avant", kCPPreviewZoomIn},
    {"vtb_zoom_out.tiff", "Zoom arrière", kCPPreviewZoomOut},
};

void SetHelpItems() {
    CPMenuBar bar;
    int32_t menu = 0;
    if (bar.GetMenuByID(kHelpMenu, &menu)) bar.SetMenuItems(menu, kHelpItems);
}

// A menu of that id before the third menu, unless the bar has one already.
int32_t Insert(short id) {
    CPMenuBar bar;
    int32_t menu = 0;
    if (bar.GetMenuByID(id, &menu)) return 0;
    const int32_t made = bar.InsertMenu(id, int32_t(id), kMenuBefore);
    return made > 0 ? made : 0;
}

void Remove(int32_t& menu) {
    if (menu > 0) CPMenuBar().RemoveMenu(menu);
    menu = 0;
}

} // namespace

VUVWindowPosSet& VUVGroupeReportPositions(VUVUserPreferences& group) {
    auto* positions = dynamic_cast<VUVWindowPosSet*>(group.GetWindowPos());
    if (!positions) throw CPException(short(-1));
    return *positions;
}

VUVGroupePrintPreviewParts::~VUVGroupePrintPreviewParts() {
    DeleteToolbar();
    Remove(mMenu);
    Remove(mGroupeMenu);
}

void VUVGroupePrintPreviewParts::MakePanes(CPWindow* window, CPContainerView* container) {
    VUVDisplayPane<CPViewToolbarView> toolbar(
        new CPViewToolbarView(window, container, kToolbarID, 0, 0, -1, kToolbarHeight, kFollowWidth, false));
    // Until the preview takes it, the pane stays the container's, which deletes it.
    mPreviewContainer = new CPContainerView(window, container, kPagesID, 0, kToolbarHeight, -1, -1, kFollowSize);
    mToolbar = toolbar.release();
    // The buttons follow the pages shown and the zoom.
    mPreview.AddListener(this, true);
}

void VUVGroupePrintPreviewParts::AddButtons(CPViewToolbarView* toolbar) {
    if (!toolbar) return;
    VUVMainWindowDisplay* display = dynamic_cast<VUVMainWindowDisplay*>(&mPreview);
    VUVMainWindow* window = display ? display->GetMainWindow() : nullptr;
    for (size_t i = 0; i < std::size(kButtons); ++i)
        mButtons[i] = VUVTablePanes::AddImageButton(window, toolbar, kVUVViewToolbarLeft, kButtons[i].image,
                                                    kButtons[i].toolTip, &mPreview, &mPreview, kButtons[i].command,
                                                    uint32_t(i + 1));
}

void VUVGroupePrintPreviewParts::InstallMenus() {
    SetHelpItems();
    // The group's menu first, as on every group display, so its go-to commands stay at hand.
    CPMenuBar bar;
    int32_t menu = 0;
    if (bar.GetMenuByID(1, &menu)) bar.SetMenuItems(menu, 129);
    if (mGroupeMenu <= 0) mGroupeMenu = Insert(kVUVGroupeMenuID);
    if (mMenu <= 0) mMenu = Insert(kVUVReportMenuID);
}

void VUVGroupePrintPreviewParts::UninstallMenus() {
    SetHelpItems();
    Remove(mMenu);
    Remove(mGroupeMenu);
}

void VUVGroupePrintPreviewParts::DeleteToolbar() {
    if (!mToolbar) return;
    mPreview.RemoveListener(this);
    for (CPImageButton*& button : mButtons) button = nullptr;
    mToolbar->DetachFromParent();
    delete mToolbar;
    mToolbar = nullptr;
}

void VUVGroupePrintPreviewParts::UpdateButtons() {
    for (CPImageButton* button : mButtons)
        if (button) button->UpdateState();
}

void VUVGroupePrintPreviewParts::ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t, void*) {
    if (sender == static_cast<CPBroadcaster*>(&mPreview) && broadcastClass == kCPPreviewBroadcast) UpdateButtons();
}

bool VUVGroupePrintPreviewParts::IsPreviewCommand(uint32_t command) {
    switch (command) {
    case kCPSavePreviewCommand:
    case kCPPageSetupCommand:
    case kCPPrintCommand:
        return true;
    default:
        return command >= kCPPreviewFirstPage && command <= kCPPreviewZoomThird;
    }
}
