// The detail window over the group's accounts, and the group's filters of one
// category and of the outstanding (planned) operations of a kind of category.
#pragma once

#include "accountmodules/detail/VUVDetailFilterAddOn.h"
#include "group/VUVUserDetailFilters.h"
#include "mainwindow/VUVDetail.h"

class VUVUserDetail : public VUVDetail, public CPLifeDependant {
public:
    VUVUserDetail(VUVUserPreferences& group, CPPlateformWindowOwnerSupervisor& supervisor, CPModelObject* parent,
                  VUVDetailFilter& filter, uint32_t local, uint32_t devise, ListTotauxViewMode mode,
                  VUVWindowPosSet* positions, VUVPageSetupSet* pageSetups, bool ownsFilter);
    ~VUVUserDetail() override;

    void DoNewDetail() override;
    void DoNewDetail(VUVSelectionMask& mask) override;
    void DoNewWindow() override;

private:
    VUVUserPreferences& mGroup;
};

// The lines of one group category (by name, in every account), with their balance.
class VUVUserCategorieDetailFilter : public VUVUserCategorieFilterAddOn, public VUVUserModuleDetailFilter {
public:
    VUVUserCategorieDetailFilter(VUVUserPreferences& group, short categorie);
    // Both bases listen: the add-on to the categories, the filter to the documents.
    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override;
};

// The planned lines of the group's expense (1), income (2) or savings (3) categories.
class VUVUserEncoursDetailFilter : public VUVUserTypeOfCategorieFilterAddOn, public VUVUserModuleDetailFilter {
public:
    VUVUserEncoursDetailFilter(VUVUserPreferences& group, ModuleGlobal module, TypeOfCategorie type);
    unsigned char* GetName(unsigned char* name) override;

private:
    TypeOfCategorie mType;
};

class VUVUserEncoursDepensesDetailFilter : public VUVUserEncoursDetailFilter {
public:
    VUVUserEncoursDepensesDetailFilter(VUVUserPreferences& group, ModuleGlobal module)
        : VUVUserEncoursDetailFilter(group, module, TypeOfCategorie(1)) {}
};
class VUVUserEncoursRecettesDetailFilter : public VUVUserEncoursDetailFilter {
public:
    VUVUserEncoursRecettesDetailFilter(VUVUserPreferences& group, ModuleGlobal module)
        : VUVUserEncoursDetailFilter(group, module, TypeOfCategorie(2)) {}
};
class VUVUserEncoursEpargneDetailFilter : public VUVUserEncoursDetailFilter {
public:
    VUVUserEncoursEpargneDetailFilter(VUVUserPreferences& group, ModuleGlobal module)
        : VUVUserEncoursDetailFilter(group, module, TypeOfCategorie(3)) {}
};

// Opens the detail window of the group's operations that carry one record of a shared
// table: a budget post or a category (group/VUVUserDetail.cpp). The other tables have
// no such window: it opens nothing and answers false.
bool VUVOpenUserRecordDetail(VUVUserPreferences& group, CPResourceSet& set, short id);
