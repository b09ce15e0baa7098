#include "displays/group/VUVMainWindowGroupeReportDisplays.h"

#include "group/VUVUserPreferences.h"

void VUVOpenReportComptes(VUVUserPreferences& group, ReportWhichComptes which) {
    // 1: the accounts ticked for the business module; 2: all of them; else none.
    if (which == 1) group.OpenAllComptes(kModulePro);
    else if (which == 2) group.OpenAllComptes(kModuleComptes);
}

void VUVMainWindowGroupeJustificationTVADisplay::DefaultState() {
    VUVMainWindowPrintPreviewDisplay::DefaultState();
    DisplaySetupAssistant();
}

void VUVMainWindowGroupeJustificationTVADisplay::SetState(VUVDisplayState* state) {
    VUVMainWindowPrintPreviewDisplay::SetState(state);
    auto* kept = dynamic_cast<VUVJustificationTVAState*>(state);
    if (!kept || !kept->hasSettings) return DisplaySetupAssistant();
    // The period shown when the display was left, whatever the group keeps since.
    DialogClosed(1, kept->settings, true);
    // The pages are made anew: the page and zoom left go back on them.
    VUVMainWindowPrintPreviewDisplay::SetState(state);
}

VUVDisplayState* VUVMainWindowGroupeJustificationTVADisplay::GetState() {
    auto* state = new VUVJustificationTVAState;
    state->previewPage = GetCurrentPage();
    state->previewZoom = GetZoom();
    state->hasSettings = true;
    state->settings = GetReport().GetSettings();
    return state;
}
