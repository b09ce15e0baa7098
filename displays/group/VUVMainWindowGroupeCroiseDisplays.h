// The group's cross-tracking tables in the main window: the income, expense and result
// tables by allocation, deal, client or supplier (under the income, expense and result
// bars), the allocation tables by category, deal and third party (under the allocations
// bar) and the deal tables by category, allocation and third party (under the deals bar). Each is its cross table, built as the main window's own (it takes
// the group's shared settings at start and writes them back when it goes), over the
// prompt or the lines of the cell clicked. Its menu follows the group's; the records of
// the rows and of the columns open their lists in the main window.
#pragma once

#include "displays/group/VUVMainWindowGroupeTableDisplay.h"
#include "groupreports/VUVUserAffairesSuiviCroise.h"
#include "groupreports/VUVUserSuiviCroise.h"

template <class Member>
class VUVMainWindowGroupeCroiseDisplay_T : public VUVMainWindowGroupeTableDisplay_T<Member> {
    using Base = VUVMainWindowGroupeTableDisplay_T<Member>;

public:
    VUVMainWindowGroupeCroiseDisplay_T(VUVMainWindow* window, short documentItem, short display,
                                       CPContainerView* area, VUVUserPreferences* group,
                                       const VUVGroupeTableLayout& layout)
        : Base(window, documentItem, display, area, group, layout, *group, true) {
        VUVTablePanes::KeepFocus keep(window);
        // The toolbar first: starting the table selects its lines' segment.
        this->BuildPanes();
        Member::IUserSuiviCroise(window ? window->GetWindow() : nullptr);
        Member::SetTableView(this->GetTableView());
        this->SelectionChanged();
    }

    void DisplayModeChanged() override { this->mPanes.DisplayModeChanged(Member::GetDisplayMode()); }
    // The rows' and the columns' records: their list in the main window, the record of
    // the row or column selected chosen in it, when it is built; else their own window.
    void DoCmdEditResource1() override {
        short record = 0;
        if (!Member::GetSelectedResource1(&record)) record = 0;
        if (!this->GoTo(this->mPanes.GetLayout().rowsDisplay, record)) Member::DoCmdEditResource1();
    }
    void DoCmdEditResource2() override {
        short record = 0;
        if (!Member::GetSelectedResource2(&record)) record = 0;
        if (!this->GoTo(this->mPanes.GetLayout().columnsDisplay, record)) Member::DoCmdEditResource2();
    }
    // What the table reads as: its title, the group, the months and the VAT choice.
    void GetObjectName(unsigned char* name) override { Member::GetDescription(name); }

protected:
    void ViewerLeaves() override { Member::WriteSettings(); }
    void ViewerResumes() override { Member::ReadSharedSettings(); }
    short ViewerDisplayMode() override { return Member::GetDisplayMode(); }
    CPTableTopLeft& ViewerCorner() override { return Member::GetTopLeft(); }
};

#define VUV_GROUPE_CROISE_DISPLAY(Name, Member)                                                                     \
    class Name : public VUVMainWindowGroupeCroiseDisplay_T<Member> {                                               \
    public:                                                                                                        \
        Name(VUVMainWindow* window, short documentItem, short display, CPContainerView* area,                      \
             VUVUserPreferences* group);                                                                           \
    }

VUV_GROUPE_CROISE_DISPLAY(VUVMainWindowGroupeRecettesParAffectationsDisplay, VUVUserRecettesAffectationsSuiviCroise);
VUV_GROUPE_CROISE_DISPLAY(VUVMainWindowGroupeRecettesParAffairesDisplay, VUVUserRecettesAffairesSuiviCroise);
VUV_GROUPE_CROISE_DISPLAY(VUVMainWindowGroupeRecettesParClientsDisplay, VUVUserRecettesClientsSuiviCroise);
VUV_GROUPE_CROISE_DISPLAY(VUVMainWindowGroupeDepensesParAffectationsDisplay, VUVUserDepensesAffectationsSuiviCroise);
VUV_GROUPE_CROISE_DISPLAY(VUVMainWindowGroupeDepensesParAffairesDisplay, VUVUserDepensesAffairesSuiviCroise);
VUV_GROUPE_CROISE_DISPLAY(VUVMainWindowGroupeDepensesParFournisseursDisplay, VUVUserDepensesFournisseursSuiviCroise);
// The results cross every category, income and expenses together, as their commands'
// own windows do.
VUV_GROUPE_CROISE_DISPLAY(VUVMainWindowGroupeResultatParAffectationsDisplay, VUVUserCategoriesAffectationsSuiviCroise);
VUV_GROUPE_CROISE_DISPLAY(VUVMainWindowGroupeResultatParAffairesDisplay, VUVUserCategoriesAffairesSuiviCroise);
VUV_GROUPE_CROISE_DISPLAY(VUVMainWindowGroupeAffectationsParCategoriesDisplay,
                          VUVUserAffectationsCategoriesSuiviCroise);
VUV_GROUPE_CROISE_DISPLAY(VUVMainWindowGroupeAffectationsParAffairesDisplay, VUVUserAffectationsAffairesSuiviCroise);
VUV_GROUPE_CROISE_DISPLAY(VUVMainWindowGroupeAffectationsParTiersDisplay, VUVUserAffectationsTiersSuiviCroise);
VUV_GROUPE_CROISE_DISPLAY(VUVMainWindowGroupeAffairesParCategoriesDisplay, VUVUserAffairesCategoriesSuiviCroise);
VUV_GROUPE_CROISE_DISPLAY(VUVMainWindowGroupeAffairesParAffectationsDisplay, VUVUserAffairesAffectationsSuiviCroise);
VUV_GROUPE_CROISE_DISPLAY(VUVMainWindowGroupeAffairesParTiersDisplay, VUVUserAffairesTiersSuiviCroise);

#undef VUV_GROUPE_CROISE_DISPLAY

// The cross display of that id (3063 to 3065, 3073 to 3075, 3083 to 3085, 3093 to 3095,
// 3103, 3104);
// null for another id.
VUVMainWindowDisplay* VUVMakeGroupeCroiseDisplay(VUVMainWindow& window, short documentItem, short id,
                                                 CPContainerView* area, VUVUserPreferences& group);
