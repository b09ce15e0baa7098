// The group's portfolio in the main window: the securities of every account of the group
// over a period, under a strip that updates their quotes, moves the period, shows its
// dates, chooses the currency and fits the table. Under the table, as in an account's
// portfolio, the operations behind a cell, the selected security's quote page or a
// prompt; a row or column title opened edits the security. The display is the group's
// securities module while it shows.
#pragma once

#include "displays/group/VUVMainWindowGroupeTableDisplay.h"
#include "groupreports/VUVUserTitres.h"

// The group item declares the maker and the id itself (this header and the accounts'
// securities module cannot meet in one source).
enum : short { kVUVGroupePortefeuilleDisplay = 1600 };

class VUVMainWindowGroupePortefeuilleDisplay : public VUVMainWindowGroupeTableDisplay_T<VUVUserTitres> {
    using Base = VUVMainWindowGroupeTableDisplay_T<VUVUserTitres>;

public:
    VUVMainWindowGroupePortefeuilleDisplay(VUVMainWindow* window, short documentItem, short display,
                                           CPContainerView* area, VUVUserPreferences* group);

    // The update button, the period, its dates; the currency and the fitting at the right.
    void AddToolbarItems(CPViewToolbarView* strip) override;
    VUVMainWindowDisplay* MakeSubView(short id, CPContainerView* container) override;
    void GetSubViewPrompt(unsigned char* text) override;
    // The split as the group keeps it; the table's selection stays as it is.
    void DefaultState() override;

    // A row or column shown: the selected security's quote page, never a chart.
    void ViewHeader(CPPlateformWindowOwnerSupervisor& supervisor, CPTableView& view, CPTableHeaderKind kind,
                    CPGraphicType type, const unsigned char* title, VUVWindowPosSet& positions) override;
    // A row or column title opened: the selected security's editor.
    VUVGraph* OpenHeader(CPPlateformWindowOwnerSupervisor& supervisor, CPTableView& view, CPTableHeaderKind kind,
                         CPGraphicType type, const unsigned char* title, VUVWindowPosSet& positions) override;

protected:
    short ViewerDisplayMode() override { return 0; }
    CPTableTopLeft& ViewerCorner() override { return VUVUserTitres::GetTopLeft(); }

private:
    // The selected security's page, loaded by its account; null when none is selected.
    VUVMainWindowDisplay* SelectedQuotePage(CPContainerView* container);
};

VUVMainWindowDisplay* VUVMakeGroupePortefeuilleDisplay(VUVMainWindow& window, short documentItem, short id,
                                                       CPContainerView* area, VUVUserPreferences& group);
