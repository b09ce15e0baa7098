// The group's income and expense categories in the main window (displays 3081 and 3091,
// the last segment of the income and of the expense bars): the categories of that kind
// under their strip of buttons, and below them the operations of the one category
// selected, with their balance, in every account of the group.
#pragma once

#include "displays/group/VUVMainWindowGroupeListeDisplay.h"
#include "groupreports/VUVUserCategoriesListes.h"

enum : short { kVUVGroupeRecettesDisplay = 3081, kVUVGroupeDepensesDisplay = 3091 };

// The strip's tips, the same for both kinds.
VUVRecordListPanes::Tips VUVGroupeCategoriesTips();
// The operations of one of the group's categories, in every account.
VUVDetailFilter* VUVGroupeCategorieFilter(VUVUserPreferences& group, short categorie);

template <class Liste>
class VUVMainWindowGroupeCategoriesDisplay_T : public VUVMainWindowGroupeListeWithSubViewDisplay_T<Liste> {
public:
    VUVMainWindowGroupeCategoriesDisplay_T(VUVMainWindow* window, short documentItem, short display,
                                           CPContainerView* area, VUVUserPreferences* group)
        : VUVMainWindowGroupeListeWithSubViewDisplay_T<Liste>(window, documentItem, display, area, group,
                                                              VUVGroupeCategoriesTips(), Liste::kViewerType,
                                                              *group) {}
    VUVDetailFilter* GetFilter(short record) override {
        return VUVGroupeCategorieFilter(*this->GetUserPreferences(), record);
    }
};

class VUVMainWindowGroupeRecettesDisplay : public VUVMainWindowGroupeCategoriesDisplay_T<VUVUserListeRecettes> {
public:
    using VUVMainWindowGroupeCategoriesDisplay_T::VUVMainWindowGroupeCategoriesDisplay_T;
};

class VUVMainWindowGroupeDepensesDisplay : public VUVMainWindowGroupeCategoriesDisplay_T<VUVUserListeDepenses> {
public:
    using VUVMainWindowGroupeCategoriesDisplay_T::VUVMainWindowGroupeCategoriesDisplay_T;
};

// The display of that id (3081 or 3091); null for another id.
VUVMainWindowDisplay* VUVMakeGroupeCategoriesDisplay(VUVMainWindow& window, short documentItem, short id,
                                                     CPContainerView* area, VUVUserPreferences& group);
