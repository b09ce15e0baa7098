#include "displays/group/VUVMainWindowGroupeReportDisplays.h"

#include "business/VUVUserTiersSets.h"
#include "core/CPQuestions.h"
#include "core/CPString.h"
#include "group/VUVUserPreferences.h"
#include "mainwindow/VUVMainWindow.h"

namespace {
// The choosers' titles.
constexpr short kStatementChooserStrings = 628;
} // namespace

void VUVOpenReportComptes(VUVUserPreferences& group, ReportWhichComptes which) {
    // 1: the accounts ticked for the business module; 2: all of them; else none.
    if (which == 1) group.OpenAllComptes(kModulePro);
    else if (which == 2) group.OpenAllComptes(kModuleComptes);
}

bool VUVMainWindowGroupeJustificationTVADisplay::TakeHandOver() {
    KMBTVAReportInfos settings;
    VUVMainWindow* window = GetMainWindow();
    if (!window || !window->GetJustificationTVAInfos(&settings)) return false;
    DialogClosed(1, settings, true);
    return true;
}

void VUVMainWindowGroupeJustificationTVADisplay::DefaultState() {
    VUVMainWindowPrintPreviewDisplay::DefaultState();
    if (!TakeHandOver()) DisplaySetupAssistant();
}

void VUVMainWindowGroupeJustificationTVADisplay::SetState(VUVDisplayState* state) {
    VUVMainWindowPrintPreviewDisplay::SetState(state);
    // The period a VAT display handed on comes first, from its first page.
    if (TakeHandOver()) return;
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

bool VUVIsStatementTiers(VUVUserPreferences& group, TypeOfTiers kind, short tiers) {
    CPResourceSet* all = group.GetTiers();
    if (!all || tiers == 0 || !all->ResourceExists(tiers)) return false;
    VUVUserTiersKindSet ofKind(*all, kind);
    return ofKind.IsConcerned(tiers);
}

short VUVChooseStatementTiers(VUVUserPreferences& group, TypeOfTiers kind, short chooserIndex, short current) {
    CPResourceSet* all = group.GetTiers();
    if (!all) return 0;
    VUVUserTiersKindSet ofKind(*all, kind);
    PlatformPoint where{};
    PlatformPoint* kept = group.GetEnumerationPos();
    if (kept) where = *kept;
    short chosen = current;
    const bool ok = CPAsk().ChooseRecord(CPString(kStatementChooserStrings, chooserIndex), ofKind, chosen, false,
                                         false, where);
    if (kept) *kept = where;
    // A record of another kind or gone since is no choice.
    return ok && VUVIsStatementTiers(group, kind, chosen) ? chosen : short(0);
}
