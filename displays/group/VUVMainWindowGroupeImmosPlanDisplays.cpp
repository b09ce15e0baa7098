#include "displays/group/VUVMainWindowGroupeImmosPlanDisplays.h"

#include "core/CPString.h"
#include "core/CPSystemHelpers.h"
#include "mainwindow/VUVMainWindow.h"
#include "ui/CPControl.h"
#include "ui/CPViewToolbarView.h"

namespace {

// The table layout most of the group's tables share.
constexpr short kSharedTable = 1008;
constexpr VUVGroupeTableLayout kLayout{kSharedTable, 0, 0, /*menu*/ 0, /*tableThirds*/ 2, /*secondStrip*/ false,
                                       /*noSubView*/ true};
enum : uint32_t { kNumberButtonID = 1 };
enum : long { kFixed = 12 };
constexpr char kReturnKey = 13, kEnterKey = 3;

CPWindow* WindowOf(VUVMainWindow* window) { return window ? window->GetWindow() : nullptr; }

} // namespace

VUVMainWindowGroupeImmobilisationsDisplay::VUVMainWindowGroupeImmobilisationsDisplay(
    VUVMainWindow* window, short documentItem, short display, CPContainerView* area, VUVUserPreferences* group)
    : Base(window, documentItem, display, area, group, kLayout, *group, true) {
    // The table takes the keyboard as it fills: whoever had it (the rows) keeps it.
    VUVTablePanes::KeepFocus keep(window);
    BuildPanes();
    // The module's start fills the currency pop-up and selects the schedule's currency.
    IUserImmos(WindowOf(window));
    VUVUserImmos::SetTableView(GetTableView());
    SelectionChanged();
}

void VUVMainWindowGroupeImmobilisationsDisplay::AddToolbarItems(CPViewToolbarView* strip) {
    mPanes.AddDeviseItems(GetMainWindow(), strip, *this);
}

bool VUVMainWindowGroupeImmobilisationsDisplay::HandleKeyDown(char key, short modifiers) {
    short index = 0;
    if ((key == kReturnKey || key == kEnterKey) && GetSelectedImmoIndex(&index)) {
        EditImmo(index);
        return true;
    }
    return VUVMainWindowGroupeDisplay_T<VUVUserImmos>::HandleKeyDown(key, modifiers);
}

VUVMainWindowGroupePlanComptableDisplay::VUVMainWindowGroupePlanComptableDisplay(VUVMainWindow* window,
                                                                                 short documentItem, short display,
                                                                                 CPContainerView* area,
                                                                                 VUVUserPreferences* group)
    : Base(window, documentItem, display, area, group, kLayout, *group, true) {
    VUVTablePanes::KeepFocus keep(window);
    BuildPanes();
    IUserPlan(WindowOf(window));
    VUVUserPlan::SetTableView(GetTableView());
    SelectionChanged();
}

void VUVMainWindowGroupePlanComptableDisplay::AddToolbarItems(CPViewToolbarView* strip) {
    if (!strip) return;
    VUVMainWindow* window = GetMainWindow();
    const bool recent = CPGetSystemVersion() >= 0x1050;
    auto* number = new CPButton(static_cast<CPCommandHandler*>(static_cast<VUVUserPlan*>(this)),
                                static_cast<CPBroadcaster*>(static_cast<VUVUserPlan*>(this)), kVUVPlanNumberCommand,
                                WindowOf(window), strip, kNumberButtonID, 0, recent ? 3 : 5, 200, 26, kFixed,
                                kCPMomentaryButton, CPStringFromUTF8("Numérotation automatique"));
    strip->AddControl(number, kVUVViewToolbarLeft);
    number->UpdateState();
    mPanes.AddFitButton(window, strip, 4);
}

VUVMainWindowDisplay* VUVMakeGroupeImmobilisationsDisplay(VUVMainWindow& window, short documentItem, short id,
                                                          CPContainerView* area, VUVUserPreferences& group) {
    return new VUVMainWindowGroupeImmobilisationsDisplay(&window, documentItem, id, area, &group);
}

VUVMainWindowDisplay* VUVMakeGroupePlanComptableDisplay(VUVMainWindow& window, short documentItem, short id,
                                                        CPContainerView* area, VUVUserPreferences& group) {
    return new VUVMainWindowGroupePlanComptableDisplay(&window, documentItem, id, area, &group);
}
