#include "displays/group/VUVMainWindowGroupeBudgetDisplay.h"

#include "core/CPSystemHelpers.h"
#include "displays/group/VUVMainWindowGroupeCategoriesDisplays.h"
#include "group/VUVUserPreferences.h"
#include "mainwindow/VUVMainWindow.h"
#include "ui/CPViewToolbarView.h"

namespace {

// The budget's table settings, shared with the budget's own window.
constexpr short kBudgetTable = 1010;
constexpr char kEscapeKey = 0x1B;
constexpr long kFixed = 12;
enum : uint32_t { kFormulaFieldID = 4 };

} // namespace

VUVMainWindowGroupeBudgetDisplay::VUVMainWindowGroupeBudgetDisplay(VUVMainWindow* window, short documentItem,
                                                                   short display, CPContainerView* area,
                                                                   VUVUserPreferences* group)
    : Base(window, documentItem, display, area, group,
           VUVGroupeTableLayout{kBudgetTable, 0, 0, /*menu*/ 0, /*tableThirds*/ 1, /*secondStrip*/ true}, *group, true) {
    // Both strips first: starting the module fills the formula field from the selection.
    BuildPanes();
    AddFormulaItems(mPanes.GetSecondToolbar());
    IUserBudget(window ? window->GetWindow() : nullptr);
    VUVUserBudget::SetTableView(GetTableView());
    SelectionChanged();
}

void VUVMainWindowGroupeBudgetDisplay::AddToolbarItems(CPViewToolbarView* strip) {
    VUVMainWindow* window = GetMainWindow();
    CPCommandHandler* module = static_cast<VUVUserBudget*>(this);
    CPBroadcaster* table = mPanes.GetTableView();
    const struct {
        const char* image;
        const char* toolTip;
        uint32_t command;
        uint32_t pane;
        CPBroadcaster* state;
    } buttons[] = {
        {"vtb_budget_copy_maxleft.tiff", "Copier le montant budgété jusqu'au premier mois",
         kVUVBudgetCopyLeftToEndCommand, 2, nullptr},
        {"vtb_budget_copy_left.tiff", "Copier le montant budgété vers le mois précédent", kVUVBudgetCopyLeftCommand, 3,
         nullptr},
        {"vtb_budget_copy_right.tiff", "Copier le montant budgété vers le mois suivant", kVUVBudgetCopyRightCommand, 4,
         nullptr},
        {"vtb_budget_copy_maxright.tiff", "Copier le montant budgété jusqu'au dernier mois",
         kVUVBudgetCopyRightToEndCommand, 5, nullptr},
        {"vtb_smallNote.tiff", "Afficher la note", kVUVBudgetOpenNoteCommand, 6, table},
        {"vtb_smallNote_remove.tiff", "Supprimer la note", kVUVBudgetRemoveNoteCommand, 7, table},
    };
    for (const auto& b : buttons)
        VUVGroupeTablePanes::AddImageButton(window, strip, kVUVViewToolbarLeft, b.image, b.toolTip, module, b.state,
                                            b.command, b.pane);
    mPanes.AddPeriodItems(window, strip, *this);
    mPanes.AddDeviseItems(window, strip, *this);
}

void VUVMainWindowGroupeBudgetDisplay::AddFormulaItems(CPViewToolbarView* strip) {
    if (!strip) return;
    VUVMainWindow* window = GetMainWindow();
    CPCommandHandler* module = static_cast<VUVUserBudget*>(this);
    CPBroadcaster* state = static_cast<VUVUserBudget*>(this);
    VUVGroupeTablePanes::AddImageButton(window, strip, kVUVViewToolbarLeft, "vtb_formula_fx.tiff", "Fonctions", module,
                                        state, kVUVBudgetChooseFunctionCommand, 1);
    VUVGroupeTablePanes::AddImageButton(window, strip, kVUVViewToolbarLeft, "vtb_formula_ok.tiff", "Valider", module,
                                        state, kVUVBudgetValidateCommand, 2);
    VUVGroupeTablePanes::AddImageButton(window, strip, kVUVViewToolbarLeft, "vtb_formula_cancel.tiff", "Annuler",
                                        module, state, kVUVBudgetEmptyFieldCommand, 3);
    const bool recent = CPGetSystemVersion() >= 0x1050;
    mFormula = new VUVUserBudgetTextField(*this, window ? window->GetWindow() : nullptr, strip, kFormulaFieldID, 0, 4,
                                          500, recent ? 26 : 24, kFixed);
    strip->AddControl(mFormula, kVUVViewToolbarStretching);
}

void VUVMainWindowGroupeBudgetDisplay::SelectionChanged() {
    Base::SelectionChanged();
    VUVUserBudget::SelectionChanged();
}

void VUVMainWindowGroupeBudgetDisplay::DoCmdPostes() {
    if (!GoTo(kVUVGroupePostesDisplay)) VUVUserBudget::DoCmdPostes();
}

bool VUVMainWindowGroupeBudgetDisplay::HandleKeyDown(char key, short modifiers) {
    if (key == kEscapeKey && mFormula && mFormula->IsEditing()) {
        // Nothing typed is written: the field reads the cells again.
        VUVUserBudget::SelectionChanged();
        mPanes.Focus(GetMainWindow());
        return true;
    }
    return VUVMainWindowGroupeDisplay_T<VUVUserBudget>::HandleKeyDown(key, modifiers);
}

VUVMainWindowDisplay* VUVMakeGroupeBudgetDisplay(VUVMainWindow& window, short documentItem, short id,
                                                 CPContainerView* area, VUVUserPreferences& group) {
    return new VUVMainWindowGroupeBudgetDisplay(&window, documentItem, id, area, &group);
}
