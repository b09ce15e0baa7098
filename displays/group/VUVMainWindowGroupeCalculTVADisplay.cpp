#include "displays/group/VUVMainWindowGroupeCalculTVADisplay.h"

#include "displays/VUVRecordListPanes.h"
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
    if (command == kVUVTVAJustificationCommand) {
        if (enabled) *enabled = false;
        if (checked) *checked = false;
        return true;
    }
    return VUVMainWindowGroupeDisplay_T<VUVUserTVA>::GetCommandState(command, enabled, checked);
}

bool VUVMainWindowGroupeCalculTVADisplay::DoCommand(uint32_t command) {
    // Disabled: nothing is done, and nothing claims it was.
    if (command == kVUVTVAJustificationCommand) return false;
    return VUVMainWindowGroupeDisplay_T<VUVUserTVA>::DoCommand(command);
}

void VUVMainWindowGroupeCalculTVADisplay::DoCmdEditDeclarations() {
    if (!GoTo(kDeclarationsTVA)) VUVUserTVA::DoCmdEditDeclarations();
}

VUVMainWindowDisplay* VUVMakeGroupeCalculTVADisplay(VUVMainWindow& window, short documentItem, short id,
                                                    CPContainerView* area, VUVUserPreferences& group) {
    if (id != kVUVGroupeTVARow && id != kVUVGroupeCalculTVADisplay) return nullptr;
    return new VUVMainWindowGroupeCalculTVADisplay(&window, documentItem, id, area, &group);
}
