// The group's categories, allocations and budget posts in the main window: each list
// under its strip of buttons, and below it the operations of the one record selected,
// with their balance, in every account of the group. The categories show whole under
// "Paramètres du groupe" (1903) and as segments of the result and budget bars (3101,
// 3112), or of one kind as the last segment of the income and expense bars (3081, 3091);
// the allocations under the parameters (1904) and in their bar (3071); the budget posts
// under the parameters (1905) and in the budget bar (3113).
#pragma once

#include "displays/group/VUVMainWindowGroupeListeDisplay.h"
#include "groupreports/VUVUserCategoriesListes.h"
#include "groupreports/VUVUserPostesListe.h"

enum : short {
    kVUVGroupeRecettesDisplay = 3081,
    kVUVGroupeDepensesDisplay = 3091,
    kVUVGroupeCategoriesDisplay = 1903,
    kVUVGroupeAffectationsDisplay = 1904,
    kVUVGroupePostesDisplay = 1905,
};

// The strip's tips, the same for every kind.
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

// Every category, whatever its kind.
class VUVMainWindowGroupeCategoriesDisplay
    : public VUVMainWindowGroupeCategoriesDisplay_T<VUVUserListeAllCategories> {
public:
    using VUVMainWindowGroupeCategoriesDisplay_T::VUVMainWindowGroupeCategoriesDisplay_T;
};

class VUVMainWindowGroupeAffectationsDisplay
    : public VUVMainWindowGroupeListeWithSubViewDisplay_T<VUVUserAffectationsListe> {
public:
    VUVMainWindowGroupeAffectationsDisplay(VUVMainWindow* window, short documentItem, short display,
                                           CPContainerView* area, VUVUserPreferences* group);
    VUVDetailFilter* GetFilter(short record) override;
};

// No sort button: the posts keep the order given them. A double click in the categories
// column chooses a post's categories, which the hint recalls.
class VUVMainWindowGroupePostesDisplay : public VUVMainWindowGroupeListeWithSubViewDisplay_T<VUVUserPostesListe> {
public:
    VUVMainWindowGroupePostesDisplay(VUVMainWindow* window, short documentItem, short display,
                                     CPContainerView* area, VUVUserPreferences* group);
    VUVDetailFilter* GetFilter(short record) override;
    const char* GetHint() const override;
};

// The display of that id (one of the ids above, or 3071, 3101, 3112, 3113); null for another id.
VUVMainWindowDisplay* VUVMakeGroupeCategoriesDisplay(VUVMainWindow& window, short documentItem, short id,
                                                     CPContainerView* area, VUVUserPreferences& group);
