#include "mainwindow/VUVMainWindowPreview.h"

#include "mainwindow/VUVMainWindow.h"
#include "ui/CPPane.h"
#include "ui/CPWindow.h"

namespace {
constexpr long kFollowSize = 16 | 32;
constexpr uint32_t kHostID = 1;
} // namespace

VUVMainWindowPrintPreviewDisplay::VUVMainWindowPrintPreviewDisplay(
    VUVMainWindow* window, short documentItem, short display, CPContainerView* area,
    CPPlateformWindowOwnerSupervisor& supervisor, CPLifeControler& controller, CPPrintable* printable,
    const CPPrintFormat& format, const CPString& title, VUVWindowPosSet& positions, bool initialise)
    : VUVPrintPreview(supervisor, controller, printable, format, title, positions),
      VUVMainWindowDisplay_T<VUVPrintPreview>(window, documentItem, display, area, this) {
    if (window) SetWindow(window->GetWindow());
    if (initialise) InitPreviewIn(area);
}

void VUVMainWindowPrintPreviewDisplay::InitPreviewIn(CPContainerView* area) {
    CPWindow* window = GetWindow();
    // The preview owns the pane it shows its pages in; the area is the main window's.
    auto* host = new CPContainerView(window, area, kHostID, 0, 0, -1, -1, kFollowSize);
    IPrintPreview(window, host, true);
}

void VUVMainWindowPrintPreviewDisplay::SetState(VUVDisplayState* state) {
    if (!state) return;
    GoToPage(short(state->previewPage));
    ZoomTo(short(state->previewZoom));
}

VUVDisplayState* VUVMainWindowPrintPreviewDisplay::GetState() {
    auto* state = new VUVDisplayState;
    state->previewPage = GetCurrentPage();
    state->previewZoom = GetZoom();
    return state;
}

bool VUVMainWindowPrintPreviewDisplay::GetCommandState(uint32_t command, bool* enabled, bool* checked) {
    // The window is the main window's: closing it is never the preview's to do.
    if (command == kCPCloseCommand) return false;
    if (!KeptFromSubDisplay(command) && VUVMainWindowDisplay::GetCommandState(command, enabled, checked)) return true;
    return VUVPrintPreview::GetCommandState(command, enabled, checked);
}

bool VUVMainWindowPrintPreviewDisplay::DoCommand(uint32_t command) {
    if (command == kCPCloseCommand) return false;
    if (!KeptFromSubDisplay(command) && VUVMainWindowDisplay::DoCommand(command)) return true;
    return VUVPrintPreview::DoCommand(command);
}

bool VUVMainWindowPrintPreviewDisplay::HandleKeyDown(char character, short modifiers) {
    return VUVPrintPreview::HandleKeyDown(static_cast<unsigned char>(character), modifiers);
}
