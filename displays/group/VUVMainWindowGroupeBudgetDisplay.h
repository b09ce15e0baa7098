// The group's budget in the main window: the posts by month, budgets typed into the
// selected cells through the formula strip (an amount or a formula, Return applies it to
// every selected cell as one undoable change, Escape gives the cells' own text back), the
// budgets copied along their rows, the cell's note, the period and the currency. Under
// the table, the operations of the cell clicked or the chart of a row or a column. The
// display is the group's budget module while it shows.
#pragma once

#include "displays/group/VUVMainWindowGroupeTableDisplay.h"
#include "groupreports/VUVUserBudget.h"

// The budget under the go-to commands, and under the budget bar (its own row and segment).
enum : short { kVUVGroupeBudgetDisplay = 1207, kVUVGroupeBudgetFamily = 3110, kVUVGroupeBudgetSegment = 3111 };

class VUVMainWindowGroupeBudgetDisplay : public VUVMainWindowGroupeTableDisplay_T<VUVUserBudget> {
    using Base = VUVMainWindowGroupeTableDisplay_T<VUVUserBudget>;

public:
    VUVMainWindowGroupeBudgetDisplay(VUVMainWindow* window, short documentItem, short display, CPContainerView* area,
                                     VUVUserPreferences* group);

    // The copy and note buttons, the period, its dates; the currency and the fitting at
    // the right. The formula strip is filled when the display is built.
    void AddToolbarItems(CPViewToolbarView* strip) override;
    // The shared sub-view, then the formula strip follows the selected cells.
    void SelectionChanged() override;
    void DisplayModeChanged() override {}
    // The posts' list in the main window, not a window of its own.
    void DoCmdPostes() override;
    // The notes come from the strip's buttons: no pop-up.
    CPControl* GetNotesPopUpMenuControl() override { return nullptr; }
    // Escape in the formula strip: what the cells hold comes back, and the table takes
    // the keyboard again.
    bool HandleKeyDown(char key, short modifiers) override;
    using VUVUserBudget::HandleKeyDown;

    VUVUserBudgetTextField* GetFormulaField() const { return mFormula; }

protected:
    short ViewerDisplayMode() override { return VUVUserBudget::GetDisplayMode(); }
    CPTableTopLeft& ViewerCorner() override { return VUVUserBudget::GetTopLeft(); }

private:
    void AddFormulaItems(CPViewToolbarView* strip);

    VUVUserBudgetTextField* mFormula = nullptr; // owned by the formula strip
};

VUVMainWindowDisplay* VUVMakeGroupeBudgetDisplay(VUVMainWindow& window, short documentItem, short id,
                                                 CPContainerView* area, VUVUserPreferences& group);
