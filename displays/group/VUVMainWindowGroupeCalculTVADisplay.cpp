#include "displays/group/VUVMainWindowGroupeCalculTVADisplay.h"

#include "displays/VUVRecordListPanes.h"
#include "displays/group/VUVMainWindowGroupeReportDisplays.h"
#include "mainwindow/VUVMainWindow.h"
#include "ui/CPTableView.h"

namespace {

// The column widths and row heights the group's month tables share.
constexpr short kMoisTable = 1008;
// The returns' list, the VAT bar's third segment.
constexpr short kDeclarationsTVA = 3124;
constexpr short kTextButtonWidth = 140;

} // namespace

VUVMainWindowGroupeCalculTVADisplay::VUVMainWindowGroupeCalculTVADisplay(VUVMainWindow* window, short documentItem,
                                                                         short display, CPContainerView* area,
                                                                         VUVUserPreferences* group)
    : Base(window, documentItem, display, area, group, VUVGroupeTableLayout{kMoisTable, 0, 0, 0}, *group) {
    VUVTablePanes::KeepFocus keep(window);
    BuildPanes();
    IUserTVA(window ? window->GetWindow() : nullptr);
    SetTableView(GetTableView());
    SelectionChanged();
}

void VUVMainWindowGroupeCalculTVADisplay::AddToolbarItems(CPViewToolbarView* strip) {
    // The buttons follow the table's selection (a period chosen).
    auto* source = static_cast<CPBroadcaster*>(GetTableView());
    auto* handler = static_cast<CPCommandHandler*>(static_cast<VUVUserTVA*>(this));
    VUVAddStripTextButton(GetMainWindow(), strip, "Justification", kVUVTVAJustificationCommand, handler, source, 1,
                          kTextButtonWidth);
    VUVAddStripTextButton(GetMainWindow(), strip, "Nouvelle déclaration", kVUVTVANewDeclarationCommand, handler,
                          source, 2, kTextButtonWidth);
    mPanes.AddDeviseItems(GetMainWindow(), strip, *this);
}

bool VUVMainWindowGroupeCalculTVADisplay::GetCommandState(uint32_t command, bool* enabled, bool* checked) {
    // The justification shows in place: it needs one period chosen, nothing else.
    if (command == kVUVTVAJustificationCommand) {
        KMBTVAReportInfos settings;
        if (enabled) *enabled = GetJustificationSettings(&settings);
        if (checked) *checked = false;
        return true;
    }
    return VUVMainWindowGroupeDisplay_T<VUVUserTVA>::GetCommandState(command, enabled, checked);
}

bool VUVMainWindowGroupeCalculTVADisplay::DoCommand(uint32_t command) {
    if (command == kVUVTVAJustificationCommand) {
        // Without one period chosen nothing is shown, and nothing claims it was.
        KMBTVAReportInfos settings;
        if (!GetJustificationSettings(&settings)) return false;
        DoCmdJustification(settings);
        return true;
    }
    return VUVMainWindowGroupeDisplay_T<VUVUserTVA>::DoCommand(command);
}

void VUVMainWindowGroupeCalculTVADisplay::DoCmdJustification(const KMBTVAReportInfos& settings) {
    VUVMainWindow* window = GetMainWindow();
    if (!window) return VUVUserTVA::DoCmdJustification(settings);
    window->SetJustificationTVAInfos(settings);
    if (GoTo(kVUVGroupeJustificationTVADisplay)) return;
    // Nowhere to show it in place: nothing stays pending for a later display.
    KMBTVAReportInfos dropped;
    window->GetJustificationTVAInfos(&dropped);
    VUVUserTVA::DoCmdJustification(settings);
}

void VUVMainWindowGroupeCalculTVADisplay::DoCmdEditDeclarations() {
    if (!GoTo(kDeclarationsTVA)) VUVUserTVA::DoCmdEditDeclarations();
}

VUVMainWindowDisplay* VUVMakeGroupeCalculTVADisplay(VUVMainWindow& window, short documentItem, short id,
                                                    CPContainerView* area, VUVUserPreferences& group) {
    if (id != kVUVGroupeTVARow && id != kVUVGroupeCalculTVADisplay) return nullptr;
    return new VUVMainWindowGroupeCalculTVADisplay(&window, documentItem, id, area, &group);
}
