// The group's tables by month in the main window: the income, expenses and result by
// category (under the income, expense and result bars), the allocations and the deals by
// month (under their bars), the clients, suppliers, employees and other third parties by
// month (under the bars of their lists). Each is the group's own month report, built as the main
// window's (it writes the group's settings of its kind back when it goes), over the
// prompt, the lines of the cell clicked or the chart of the row or column clicked. The
// records of the rows open their list in the main window.
#pragma once

#include "displays/group/VUVMainWindowGroupeTableDisplay.h"
#include "groupreports/VUVUserAffectations.h"
#include "groupreports/VUVUserBilan.h"
#include "groupreports/VUVUserTiers.h"

// The title of that index of the modules' titles, ^1 the group's name.
void VUVGroupeMoisTitle(VUVUserPreferences& group, short title, unsigned char* name);

template <class Report>
class VUVMainWindowGroupeMoisDisplay_T : public VUVMainWindowGroupeTableDisplay_T<Report> {
    using Base = VUVMainWindowGroupeTableDisplay_T<Report>;

public:
    void DisplayModeChanged() override { this->mPanes.DisplayModeChanged(Report::GetDisplayMode()); }
    // The rows' records: their list in the main window, else the group's parameters.
    void DoCmdRecords() override {
        if (!this->GoTo(this->mPanes.GetLayout().rowsDisplay)) Report::DoCmdRecords();
    }
    // What the table reads as: its title with the group's name.
    void GetObjectName(unsigned char* name) override { VUVGroupeMoisTitle(Report::GetUserPrefs(), mTitle, name); }

protected:
    template <class... ReportArgs>
    VUVMainWindowGroupeMoisDisplay_T(VUVMainWindow* window, short documentItem, short display, CPContainerView* area,
                                     VUVUserPreferences* group, const VUVGroupeTableLayout& layout,
                                     ReportArgs&&... reportArgs)
        : Base(window, documentItem, display, area, group, layout, std::forward<ReportArgs>(reportArgs)...) {}

    // The report started in the main window's window over the table view, then the
    // sub-view for the (empty) selection.
    template <class Init> void Start(Init init, short title) {
        mTitle = title;
        VUVGroupeTablePanes::KeepFocus keep(this->GetMainWindow());
        // The toolbar first: starting the report selects its lines' segment.
        this->BuildPanes();
        VUVMainWindow* window = this->GetMainWindow();
        (this->*init)(window ? window->GetWindow() : nullptr);
        Report::SetTableView(this->GetTableView());
        this->SelectionChanged();
    }

    // The group's record of the report's settings, for the next table of its kind.
    void ViewerLeaves() override { Report::WriteSettings(); }
    short ViewerDisplayMode() override { return Report::GetDisplayMode(); }
    CPTableTopLeft& ViewerCorner() override { return Report::GetTopLeft(); }

private:
    short mTitle = 0; // of the modules' titles
};

// Income (kind 2) and expenses (kind 1): the categories of their kind only.
class VUVMainWindowGroupeSubBilanDisplay : public VUVMainWindowGroupeMoisDisplay_T<VUVUserSubBilan> {
protected:
    VUVMainWindowGroupeSubBilanDisplay(VUVMainWindow* window, short documentItem, short display,
                                       CPContainerView* area, VUVUserPreferences* group, TypeOfBilan kind,
                                       short categories);
};

class VUVMainWindowGroupeRecettesParMoisDisplay : public VUVMainWindowGroupeSubBilanDisplay {
public:
    VUVMainWindowGroupeRecettesParMoisDisplay(VUVMainWindow* window, short documentItem, short display,
                                              CPContainerView* area, VUVUserPreferences* group);
    // The income categories, under the income bar.
    void DoCmdCategories() { DoCmdRecords(); }
};

class VUVMainWindowGroupeDepensesParMoisDisplay : public VUVMainWindowGroupeSubBilanDisplay {
public:
    VUVMainWindowGroupeDepensesParMoisDisplay(VUVMainWindow* window, short documentItem, short display,
                                              CPContainerView* area, VUVUserPreferences* group);
    void DoCmdCategories() { DoCmdRecords(); }
};

// Every category of the group.
class VUVMainWindowGroupeResultatParMoisDisplay : public VUVMainWindowGroupeMoisDisplay_T<VUVUserBilan> {
public:
    VUVMainWindowGroupeResultatParMoisDisplay(VUVMainWindow* window, short documentItem, short display,
                                              CPContainerView* area, VUVUserPreferences* group);
    void DoCmdCategories() { DoCmdRecords(); }
};

class VUVMainWindowGroupeAffectationsParMoisDisplay : public VUVMainWindowGroupeMoisDisplay_T<VUVUserAffectations> {
public:
    VUVMainWindowGroupeAffectationsParMoisDisplay(VUVMainWindow* window, short documentItem, short display,
                                                  CPContainerView* area, VUVUserPreferences* group);
    void DoCmdAffectations() { DoCmdRecords(); }
};

// The deals by month, under the deals bar.
class VUVMainWindowGroupeAffairesParMoisDisplay : public VUVMainWindowGroupeMoisDisplay_T<VUVUserAffaires> {
public:
    VUVMainWindowGroupeAffairesParMoisDisplay(VUVMainWindow* window, short documentItem, short display,
                                              CPContainerView* area, VUVUserPreferences* group);
};

// A kind of third party by month, under the bar of its list; its rows open the list.
template <class Tiers, short List>
class VUVMainWindowGroupeTiersParMoisDisplay_T : public VUVMainWindowGroupeMoisDisplay_T<Tiers> {
public:
    VUVMainWindowGroupeTiersParMoisDisplay_T(VUVMainWindow* window, short documentItem, short display,
                                             CPContainerView* area, VUVUserPreferences* group);
    void DoCmdTiers() override {
        if (!this->GoTo(this->mPanes.GetLayout().rowsDisplay)) VUVUserTiers::DoCmdTiers();
    }
};

class VUVMainWindowGroupeClientsParMoisDisplay
    : public VUVMainWindowGroupeTiersParMoisDisplay_T<VUVUserClients, 3031> {
public:
    using VUVMainWindowGroupeTiersParMoisDisplay_T::VUVMainWindowGroupeTiersParMoisDisplay_T;
};
class VUVMainWindowGroupeFournisseursParMoisDisplay
    : public VUVMainWindowGroupeTiersParMoisDisplay_T<VUVUserFournisseurs, 3041> {
public:
    using VUVMainWindowGroupeTiersParMoisDisplay_T::VUVMainWindowGroupeTiersParMoisDisplay_T;
};
class VUVMainWindowGroupeEmployesParMoisDisplay
    : public VUVMainWindowGroupeTiersParMoisDisplay_T<VUVUserEmployes, 3054> {
public:
    using VUVMainWindowGroupeTiersParMoisDisplay_T::VUVMainWindowGroupeTiersParMoisDisplay_T;
};
class VUVMainWindowGroupeAutresTiersParMoisDisplay
    : public VUVMainWindowGroupeTiersParMoisDisplay_T<VUVUserAutresTiers, 3058> {
public:
    using VUVMainWindowGroupeTiersParMoisDisplay_T::VUVMainWindowGroupeTiersParMoisDisplay_T;
};

// The month display of that id (3060, 3062, 3070, 3072, 3080, 3082, 3090, 3092, 3100,
// 3102, and of the third parties 3032, 3042, 3055, 3059); null for another id.
VUVMainWindowDisplay* VUVMakeGroupeMoisDisplay(VUVMainWindow& window, short documentItem, short id,
                                               CPContainerView* area, VUVUserPreferences& group);
