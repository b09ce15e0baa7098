// The group's list windows over its categories (all of them, or one kind), its analytic
// allocations and its accounting families. Categories and allocations are shared with
// the accounts: a rename is carried into the account files the user agrees to (merged
// into an account's record that already has the new name), a deletion leaves every
// account that allows it, the selected lines copy into chosen accounts. Families live
// in the group only; their categories are chosen from the list (command 9052, or a
// double click in the categories column). Each line opens the detail window of the
// operations it covers.
#pragma once

#include "core/CPResourceSet_T.h"
#include "mainwindow/VUVUserDataViewer.h"
#include "records/Categorie.h"

#include <cstdint>
#include <memory>

class CPPane;
class VUVUserPreferences;

// The group's commands that show the lists (the families show in the main window).
enum : uint32_t {
    kVUVCategoriesListCommand = 3027,
    kVUVAffectationsListCommand = 3028,
};

// The columns that the lists treat apart.
enum : short {
    kVUVCategorieTypeColumn = 2,
    kVUVCategorieColorColumn = 5,
    kVUVAffectationColorColumn = 3,
    kVUVFamilleColorColumn = 3,
    kVUVFamilleCategoriesColumn = 4,
};

// A list of a table the accounts share by name. A new name is refused when empty,
// and asked to be confirmed when it already names another record (the two merge).
class VUVUserSharedListe : public VUVUserTableDataViewer {
public:
    bool RenameLine(long ref) override;
    // The account's record of the old name takes the new one, or its uses move to the
    // account's record of the new name when it has one.
    void RenameInCompte(short ref, const unsigned char* oldName, const unsigned char* newName,
                        VUVCompte& compte) override;
    void DoOpenDetail(unsigned long index) override;
    using VUVUserTableDataViewer::DoOpenDetail;
    void IDataViewer(CPWindow* host) override;
    // The list's pane in another container (a display of the main window).
    std::unique_ptr<CPDataViewerListView> MakeListView(CPWindow* window, CPPane* parent, short height,
                                                       long resizing);

protected:
    struct Kind {
        short strings;          // rename prompt 1, merge question 2, accounts question
        short accountsQuestion; // in the same list
        short colourColumn;
        const char* accessibleName; // before the group's name
    };
    VUVUserSharedListe(VUVUserPreferences& group, std::unique_ptr<VUVUserResourceHandler> handler,
                       std::unique_ptr<CPDataStructure> description, const Kind& kind, short windowID,
                       short prefsID, short columnsID);
    // Moves the account's uses of one record to another, the first then removed.
    virtual void MergeInCompte(VUVCompte& compte, short from, short to) = 0;
    std::unique_ptr<CPDataViewerListView> MakeListView(CPWindow* window, short height) override;

private:
    Kind mKind;
};

// Every category of the group, or those of one kind (1 expense, 2 income, 3 savings).
class VUVUserCategoriesListe : public VUVUserSharedListe {
public:
    VUVUserCategoriesListe(VUVUserPreferences& group, uint8_t kind = 0);
    ~VUVUserCategoriesListe() override;

protected:
    void MergeInCompte(VUVCompte& compte, short from, short to) override;

private:
    VUVUserCategoriesListe(VUVUserPreferences& group, std::unique_ptr<CPResourceSet_T<Categorie>> kindSet,
                           uint8_t kind);
    std::unique_ptr<CPResourceSet_T<Categorie>> mKindSet;
};

// The income and the expense categories, each as the main window shows it; the number
// is the list's own (its window's settings and the main window's split in the group).
class VUVUserListeRecettes : public VUVUserCategoriesListe {
public:
    static constexpr short kViewerType = 1046;
    explicit VUVUserListeRecettes(VUVUserPreferences& group) : VUVUserCategoriesListe(group, 2) {}
};
class VUVUserListeDepenses : public VUVUserCategoriesListe {
public:
    static constexpr short kViewerType = 1047;
    explicit VUVUserListeDepenses(VUVUserPreferences& group) : VUVUserCategoriesListe(group, 1) {}
};

// Every category, as the group's parameters show them in the main window.
class VUVUserListeAllCategories : public VUVUserCategoriesListe {
public:
    static constexpr short kViewerType = 1036;
    explicit VUVUserListeAllCategories(VUVUserPreferences& group) : VUVUserCategoriesListe(group, 0) {}
};

class VUVUserAffectationsListe : public VUVUserSharedListe {
public:
    static constexpr short kViewerType = 1038;
    explicit VUVUserAffectationsListe(VUVUserPreferences& group);

protected:
    void MergeInCompte(VUVCompte& compte, short from, short to) override;
};

// The accounting families: name, account number, colour (hidden at first) and the
// names of the family's categories.
class VUVUserFamillesListe : public VUVUserDataViewer {
public:
    static constexpr short kViewerType = 1076;
    explicit VUVUserFamillesListe(VUVUserPreferences& group);
    ~VUVUserFamillesListe() override;
    bool ClickInLineItem(unsigned long position, short headerId, Point where, bool doubleClick,
                         short modifiers) override;
    // Families are not copied into accounts.
    void CopyToCompte(short, const unsigned char*, VUVCompte&, bool, bool) override {}
    void RenameInCompte(short, const unsigned char*, const unsigned char*, VUVCompte&) override {}
    void DeleteFromCompte(const unsigned char*, VUVCompte&) override {}
    // The list's pane in another container (a display of the main window).
    std::unique_ptr<CPDataViewerListView> MakeListView(CPWindow* window, CPPane* parent, short height,
                                                       long resizing);

protected:
    CPResourceSet* GetGroupSet() override;
    std::unique_ptr<CPDataViewerListView> MakeListView(CPWindow* window, short height) override;

private:
    std::unique_ptr<CPDataStructure> mDescription;
};

// Each list in a window of its own, titled with the group's name; the group closes it
// when it closes. kind: 0 all categories, 1 expense, 2 income, 3 savings.
VUVUserCategoriesListe* VUVOpenUserCategoriesListe(VUVUserPreferences& group, uint8_t kind = 0);
VUVUserAffectationsListe* VUVOpenUserAffectationsListe(VUVUserPreferences& group);
VUVUserFamillesListe* VUVOpenUserFamillesListe(VUVUserPreferences& group);
