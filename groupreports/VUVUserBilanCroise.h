// The group's cross report: its categories (rows) by its analytic allocations (columns),
// each with its undefined line, over a period of months, from the operation lines of the
// accounts ticked for the balances. It is the cross-tracking table of those two kinds,
// with a title of its own, a rename that confirms a name already taken, and detail
// windows of its own kind that keep both names current.
#pragma once

#include "groupreports/VUVUserSuiviCroise.h"

// The group's command that shows the report.
enum : uint32_t { kVUVBilanCroiseShowCommand = 2195 };

enum : short {
    kVUVBilanCroiseModuleID = 1035,
    kVUVBilanCroiseTitleIndex = 23,
    kVUVBilanCroiseTakenNameIndex = 2, // of the categories' and allocations' lists
};

// One category and one allocation of the group, by name (id 0: the lines the undefined
// line counts); both names follow the group's sets.
class VUVUserBilanCroiseFilterAddOn : public VUVDetailFilterAddOn {
public:
    VUVUserBilanCroiseFilterAddOn(VUVUserPreferences& group, short categorie, short affectation);
    explicit VUVUserBilanCroiseFilterAddOn(VUVUserPreferences& group)
        : VUVUserBilanCroiseFilterAddOn(group, 0, 0) {}
    unsigned char* AddToFilterName(unsigned char* title) override;
    bool OperationIsConcerned(VUVCompte& compte, int32_t id, Operation& op) override;
    bool SousOperationIsConcerned(VUVCompte& compte, int32_t id, Operation& op, int32_t sousOpId,
                                  SousOperation& sousOp) override;
    const unsigned char* GetCategorieName() const { return mCategorie.GetName(); }
    const unsigned char* GetAffectationName() const { return mAffectation.GetName(); }

private:
    VUVCroiseRecordTest mCategorie, mAffectation;
};

// One category over every allocation, or one allocation over every category.
class VUVUserBilanCroiseLineFilterAddOn : public VUVUserSuiviCroiseLineTotalFilterAddOn {
public:
    VUVUserBilanCroiseLineFilterAddOn(VUVUserPreferences& group, VUVCroiseKind kind, short id)
        : VUVUserSuiviCroiseLineTotalFilterAddOn(
              VUVMakeCroiseSide(group, kind), id,
              VUVMakeCroiseSide(group, kind == VUVCroiseKind::kCategories ? VUVCroiseKind::kAffectations
                                                                          : VUVCroiseKind::kCategories),
              true) {}
};

// The four detail windows of the report, each a months filter of kind 26 over the
// accounts ticked for the balances.
struct VUVBilanCroiseTotalAddOn : VUVDetailFilterAddOn {
    explicit VUVBilanCroiseTotalAddOn(VUVUserPreferences&) {}
    unsigned char* AddToFilterName(unsigned char* title) override { return title; }
    bool OperationIsConcerned(VUVCompte&, int32_t, Operation&) override { return true; }
    bool SousOperationIsConcerned(VUVCompte&, int32_t, Operation&, int32_t, SousOperation&) override {
        return true;
    }
};
struct VUVBilanCroiseCategorieAddOn : VUVUserBilanCroiseLineFilterAddOn {
    VUVBilanCroiseCategorieAddOn(VUVUserPreferences& group, short categorie)
        : VUVUserBilanCroiseLineFilterAddOn(group, VUVCroiseKind::kCategories, categorie) {}
};
struct VUVBilanCroiseAffectationAddOn : VUVUserBilanCroiseLineFilterAddOn {
    VUVBilanCroiseAffectationAddOn(VUVUserPreferences& group, short affectation)
        : VUVUserBilanCroiseLineFilterAddOn(group, VUVCroiseKind::kAffectations, affectation) {}
};

class VUVUserBilanCroiseTotalDetailFilter : public VUVUserSuiviCroiseDetailFilter_T<VUVBilanCroiseTotalAddOn> {
public:
    VUVUserBilanCroiseTotalDetailFilter(VUVUserPreferences& group, bool net, short statusMask, MontantType kind,
                                        TvaFilter tva, uint16_t firstMonth, uint16_t firstYear, uint16_t lastMonth,
                                        uint16_t lastYear);
};
class VUVUserBilanCroiseCategorieDetailFilter
    : public VUVUserSuiviCroiseDetailFilter_T<VUVBilanCroiseCategorieAddOn> {
public:
    VUVUserBilanCroiseCategorieDetailFilter(VUVUserPreferences& group, short categorie, bool net, short statusMask,
                                            MontantType kind, TvaFilter tva, uint16_t firstMonth, uint16_t firstYear,
                                            uint16_t lastMonth, uint16_t lastYear);
};
class VUVUserBilanCroiseAffectationDetailFilter
    : public VUVUserSuiviCroiseDetailFilter_T<VUVBilanCroiseAffectationAddOn> {
public:
    VUVUserBilanCroiseAffectationDetailFilter(VUVUserPreferences& group, short affectation, bool net,
                                              short statusMask, MontantType kind, TvaFilter tva, uint16_t firstMonth,
                                              uint16_t firstYear, uint16_t lastMonth, uint16_t lastYear);
};
class VUVUserBilanCroiseDetailFilter : public VUVUserSuiviCroiseDetailFilter_T<VUVUserBilanCroiseFilterAddOn> {
public:
    VUVUserBilanCroiseDetailFilter(VUVUserPreferences& group, short categorie, short affectation, bool net,
                                   short statusMask, MontantType kind, TvaFilter tva, uint16_t firstMonth,
                                   uint16_t firstYear, uint16_t lastMonth, uint16_t lastYear);
};

class VUVUserBilanCroise : public VUVUserSuiviCroise {
public:
    VUVUserBilanCroise(VUVUserPreferences& group, bool registered);

    void IUserBilanCroise(CPWindow* window) { IUserSuiviCroise(window); }
    // The group's name and the months, without the VAT choice.
    void UpdateWindowTitle() override;

    bool GetSelectedCategorie(short* id) { return GetSelectedResource1(id); }
    bool GetSelectedAffectation(short* id) { return GetSelectedResource2(id); }
    bool CategorieSelected() { return Resource1Selected(); }
    bool AffectationSelected() { return Resource2Selected(); }
    void DoCmdCategories() { DoCmdEditResource1(); }
    void DoCmdAffectations() { DoCmdEditResource2(); }
    void DoCmdSortCategories() { DoCmdSortResource1(); }
    void DoCmdSortAffectations() { DoCmdSortResource2(); }
    // Asks the new name; a name another record holds is confirmed first (the two merge).
    void DoCmdRename() override;

    CPCellViewer* MakeCellFilter(short categorie, short affectation, const VUVCroiseDetail& d) override;
    CPCellViewer* MakeRowTotalFilter(short categorie, const VUVCroiseDetail& d) override;
    CPCellViewer* MakeColumnTotalFilter(short affectation, const VUVCroiseDetail& d) override;
    CPCellViewer* MakeTotalFilter(const VUVCroiseDetail& d) override;
};

// Shows the group's cross report, in its own window when none is shown yet.
VUVModule* VUVShowUserBilanCroise(VUVUserPreferences& group);
