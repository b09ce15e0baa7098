// The detail filters over the group: what a detail window of the group lists.
#pragma once

#include "account/VUVCompteDetailFilters.h"
#include "account/VUVDetailFilterAddOn.h"

class CPResourceSet;

// The whole group: names itself after the group and shows the account column.
class VUVUserDetailFilter : public VUVDetailFilter {
public:
    VUVUserDetailFilter(VUVUserPreferences& group, bool tvaSplit, bool sousOps, short statusMask,
                        MontantType montantType, TvaFilter tvaFilter);
    ~VUVUserDetailFilter() override;
    unsigned char* GetOwnerName(unsigned char* name) override;
    VUVUserPreferences& GetGroup() const { return *mGroup; }

protected:
    VUVUserPreferences* mGroup;
};

// The open accounts ticked for one group module, amounts in the group's currency; an
// account opened is loaded, one closed takes its lines with it. Opens no account.
class VUVUserModuleDetailFilter : public VUVUserDetailFilter {
public:
    VUVUserModuleDetailFilter(VUVUserPreferences& group, ModuleGlobal module, bool tvaSplit, bool sousOps,
                              short statusMask, MontantType montantType, TvaFilter tvaFilter);
    ~VUVUserModuleDetailFilter() override;
    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override;
    void Preload() override;
    void PreloadCompte(VUVCompte& compte) override;
    uint32_t GetDevise(VUVCompte& compte) override;
    virtual void UnLoadCompte(VUVCompte& compte);
    virtual bool CompteIsConcerned(VUVCompte& compte);
    ModuleGlobal GetModule() const { return mModule; }
    // The side's part of the shared families (account/VUVDetailFilters_T.h): the sender
    // when it is an open account of the module, made the current one; amounts in the
    // group's currency.
    VUVCompte* ListedCompte(CPBroadcaster* sender);
    MontantSet InWindowDevise(const MontantSet& values) const { return ToGroupDevise(values); }

    void AddOperation(VUVCompte& compte, int32_t id, Operation& op, bool quiet) override;
    void ModifyOperation(VUVCompte& compte, int32_t id, Operation& before, Operation& after) override;
    void DeleteOperation(VUVCompte& compte, int32_t id, Operation& op) override;
    void AddSousOperation(VUVCompte& compte, int32_t id, Operation& op, int32_t sousOpId, SousOperation& sousOp,
                          bool quiet) override;
    void ModifySousOperation(VUVCompte& compte, int32_t id, Operation& op, int32_t sousOpId,
                             SousOperation& before, SousOperation& after) override;
    void DeleteSousOperation(VUVCompte& compte, int32_t id, Operation& op, int32_t sousOpId,
                             SousOperation& sousOp) override;

protected:
    void SetCurrentCompte(VUVCompte& compte);
    Operation ToGroupDevise(const Operation& op) const;
    SousOperation ToGroupDevise(const SousOperation& sousOp) const;
    MontantSet ToGroupDevise(const MontantSet& values) const;
    bool MustConvert() const;

    ModuleGlobal mModule;
    uint32_t mCompteDevise = 0;
    short mCompteDeviseID = 0;

private:
    // The current account's currency into the group's, read once per account.
    double InGroupDevise(double amount) const;
    double mDeviseCoeff = 1.0;
    short mDecimals = 2;

    // The account being preloaded and whether it is concerned: asked once for all its
    // lines, not once per line (the module's ticks are read through its file's alias).
    VUVCompte* mPreloading = nullptr;
    bool mPreloadingConcerned = false;
};

// Saved criteria over the accounts of a group module.
class VUVUserSelectionDetailFilter : public VUVSelectionDetailFilter_T<VUVUserModuleDetailFilter> {
public:
    VUVUserSelectionDetailFilter(VUVUserPreferences& group, ModuleGlobal module, bool tvaSplit, short statusMask,
                                 MontantType montantType, Handle* criteria, const CPDataEncoding& encoding,
                                 const unsigned char* name);

protected:
    // The two forms of the group's open-detail operation fix the split-line mode.
    VUVUserSelectionDetailFilter(VUVUserPreferences& group, ModuleGlobal module, bool sousOps, Handle* criteria,
                                 const CPDataEncoding& encoding, const unsigned char* name);
};

// A search over the group: whole operations only.
class VUVUserFindDetailFilter : public VUVUserSelectionDetailFilter {
public:
    VUVUserFindDetailFilter(VUVUserPreferences& group, ModuleGlobal module, Handle* criteria,
                            const CPDataEncoding& encoding, const unsigned char* name);
};

// A detail of the group: split lines listed on their own.
class VUVUserDetailDetailFilter : public VUVUserSelectionDetailFilter {
public:
    VUVUserDetailDetailFilter(VUVUserPreferences& group, ModuleGlobal module, Handle* criteria,
                              const CPDataEncoding& encoding, const unsigned char* name);
};

// ---------------------------------------------------------------- totals and balances

// The operations and split lines of the accounts checked for the balances module.
class VUVUserSumDetailFilter : public VUVUserModuleDetailFilter {
public:
    VUVUserSumDetailFilter(VUVUserPreferences& group, bool tvaSplit, short statusMask, MontantType montantType);
};

// The same with each account's carried-forward amounts and capital gains.
class VUVUserTotalDetailFilter : public VUVTotalFilter_T<VUVUserSumDetailFilter> {
public:
    VUVUserTotalDetailFilter(VUVUserPreferences& group, bool tvaSplit, short statusMask, MontantType montantType);
};

class VUVUserSoldeDetailFilter : public VUVSoldeFilter_T<VUVUserTotalDetailFilter> {
public:
    VUVUserSoldeDetailFilter(VUVUserPreferences& group, bool tvaSplit, short statusMask, MontantType montantType);
};

// The lines of the balances module's accounts whose value date lies in a range; a
// range from 0 also shows each account's carried-forward amounts.
class VUVUserTresorDetailFilter : public VUVTresorFilter_T<VUVUserSumDetailFilter> {
public:
    VUVUserTresorDetailFilter(VUVUserPreferences& group, bool tvaSplit, bool unused, short statusMask,
                              MontantType montantType, uint32_t first, uint32_t last);
    VUVUserTresorDetailFilter(VUVUserPreferences& group, bool tvaSplit, bool unused, short statusMask,
                              MontantType montantType, uint32_t date, bool oneDay);
};

// ---------------------------------------------------------------- months

// The lines of one accounting month of one year over a module's accounts.
class VUVUserMonthDetailFilter : public VUVMonthFilter_T<VUVUserModuleDetailFilter> {
public:
    VUVUserMonthDetailFilter(VUVUserPreferences& group, ModuleGlobal module, bool tvaSplit, bool sousOps,
                             short statusMask, MontantType montantType, uint16_t month, uint16_t year,
                             TvaFilter tvaFilter);
};

// The lines of a range of accounting months, both ends included.
class VUVUserMonthsDetailFilter : public VUVMonthsFilter_T<VUVUserModuleDetailFilter> {
public:
    VUVUserMonthsDetailFilter(VUVUserPreferences& group, ModuleGlobal module, bool tvaSplit, bool sousOps,
                              short statusMask, MontantType montantType, uint16_t firstMonth, uint16_t firstYear,
                              uint16_t lastMonth, uint16_t lastYear, TvaFilter tvaFilter);
};

// The category balance's cells: split lines always listed.
class VUVUserBilanMonthDetailFilter : public VUVUserMonthDetailFilter {
public:
    VUVUserBilanMonthDetailFilter(VUVUserPreferences& group, bool tvaSplit, short statusMask, MontantType montantType,
                                  uint16_t month, uint16_t year, TvaFilter tvaFilter);
};

class VUVUserBilanMonthsDetailFilter : public VUVUserMonthsDetailFilter {
public:
    VUVUserBilanMonthsDetailFilter(VUVUserPreferences& group, bool tvaSplit, short statusMask,
                                   MontantType montantType, uint16_t firstMonth, uint16_t firstYear,
                                   uint16_t lastMonth, uint16_t lastYear, TvaFilter tvaFilter);
};

// One category; the add-on follows the category's name.
class VUVUserBilanCatMonthDetailFilter
    : public VUVAddOnDetailFilter_T<VUVUserCategorieFilterAddOn, VUVUserBilanMonthDetailFilter> {
public:
    VUVUserBilanCatMonthDetailFilter(VUVUserPreferences& group, bool tvaSplit, short statusMask,
                                     MontantType montantType, short categorie, uint16_t month, uint16_t year,
                                     TvaFilter tvaFilter);
    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override;
};

class VUVUserBilanCatMonthsDetailFilter
    : public VUVAddOnDetailFilter_T<VUVUserCategorieFilterAddOn, VUVUserBilanMonthsDetailFilter> {
public:
    VUVUserBilanCatMonthsDetailFilter(VUVUserPreferences& group, bool tvaSplit, short statusMask,
                                      MontantType montantType, short categorie, uint16_t firstMonth,
                                      uint16_t firstYear, uint16_t lastMonth, uint16_t lastYear, TvaFilter tvaFilter);
    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override;
};

// One category type.
class VUVUserBilanCatsMonthDetailFilter
    : public VUVAddOnDetailFilter_T<VUVUserTypeOfCategorieFilterAddOn, VUVUserBilanMonthDetailFilter> {
public:
    VUVUserBilanCatsMonthDetailFilter(VUVUserPreferences& group, bool tvaSplit, short statusMask,
                                      MontantType montantType, TypeOfCategorie type, uint16_t month, uint16_t year,
                                      TvaFilter tvaFilter);
};

class VUVUserBilanCatsMonthsDetailFilter
    : public VUVAddOnDetailFilter_T<VUVUserTypeOfCategorieFilterAddOn, VUVUserBilanMonthsDetailFilter> {
public:
    VUVUserBilanCatsMonthsDetailFilter(VUVUserPreferences& group, bool tvaSplit, short statusMask,
                                       MontantType montantType, uint16_t firstMonth, uint16_t firstYear,
                                       uint16_t lastMonth, uint16_t lastYear, TypeOfCategorie type,
                                       TvaFilter tvaFilter);
};

// The budget's cells over its accounts. The modules that open these windows keep no
// part in them: the filters take the modules' group.
class VUVUserBudgetMonthDetailFilter : public VUVUserMonthDetailFilter {
public:
    VUVUserBudgetMonthDetailFilter(VUVUserPreferences& group, bool tvaSplit, short statusMask, MontantType montantType,
                                   uint16_t month, uint16_t year, TvaFilter tvaFilter);
};

class VUVUserBudgetMonthsDetailFilter : public VUVUserMonthsDetailFilter {
public:
    VUVUserBudgetMonthsDetailFilter(VUVUserPreferences& group, bool tvaSplit, short statusMask, MontantType montantType,
                                    uint16_t firstMonth, uint16_t firstYear, uint16_t lastMonth, uint16_t lastYear,
                                    TvaFilter tvaFilter);
};

// One budget post, or every post (id 0).
class VUVUserBudgetPosteMonthDetailFilter
    : public VUVAddOnDetailFilter_T<VUVUserPosteAddOn, VUVUserBudgetMonthDetailFilter> {
public:
    VUVUserBudgetPosteMonthDetailFilter(VUVUserPreferences& group, bool tvaSplit, short statusMask,
                                        MontantType montantType, short poste, uint16_t month, uint16_t year,
                                        TvaFilter tvaFilter);
};

class VUVUserBudgetPosteMonthsDetailFilter
    : public VUVAddOnDetailFilter_T<VUVUserPosteAddOn, VUVUserBudgetMonthsDetailFilter> {
public:
    VUVUserBudgetPosteMonthsDetailFilter(VUVUserPreferences& group, bool tvaSplit, short statusMask,
                                         MontantType montantType, short poste, uint16_t firstMonth,
                                         uint16_t firstYear, uint16_t lastMonth, uint16_t lastYear,
                                         TvaFilter tvaFilter);
};

class VUVUserBudgetPostesMonthDetailFilter : public VUVUserBudgetPosteMonthDetailFilter {
public:
    VUVUserBudgetPostesMonthDetailFilter(VUVUserPreferences& group, bool tvaSplit, short statusMask,
                                         MontantType montantType, uint16_t month, uint16_t year, TvaFilter tvaFilter)
        : VUVUserBudgetPosteMonthDetailFilter(group, tvaSplit, statusMask, montantType, 0, month, year, tvaFilter) {}
};

class VUVUserBudgetPostesMonthsDetailFilter : public VUVUserBudgetPosteMonthsDetailFilter {
public:
    VUVUserBudgetPostesMonthsDetailFilter(VUVUserPreferences& group, bool tvaSplit, short statusMask,
                                          MontantType montantType, uint16_t firstMonth, uint16_t firstYear,
                                          uint16_t lastMonth, uint16_t lastYear, TvaFilter tvaFilter)
        : VUVUserBudgetPosteMonthsDetailFilter(group, tvaSplit, statusMask, montantType, 0, firstMonth, firstYear,
                                               lastMonth, lastYear, tvaFilter) {}
};

// The filter sets' cells.
class VUVUserFiltresMonthDetailFilter : public VUVUserMonthDetailFilter {
public:
    VUVUserFiltresMonthDetailFilter(VUVUserPreferences& group, bool tvaSplit, bool sousOps, short statusMask,
                                    MontantType montantType, uint16_t month, uint16_t year, TvaFilter tvaFilter);
};

class VUVUserFiltresMonthsDetailFilter : public VUVUserMonthsDetailFilter {
public:
    VUVUserFiltresMonthsDetailFilter(VUVUserPreferences& group, bool tvaSplit, bool sousOps, short statusMask,
                                     MontantType montantType, uint16_t firstMonth, uint16_t firstYear,
                                     uint16_t lastMonth, uint16_t lastYear, TvaFilter tvaFilter);
};

// One saved filter of the group; split lines when its criteria speak of them.
class VUVUserFiltresFiltreMonthDetailFilter
    : public VUVAddOnDetailFilter_T<VUVUserFiltresFilterAddOn, VUVUserFiltresMonthDetailFilter> {
public:
    VUVUserFiltresFiltreMonthDetailFilter(VUVUserPreferences& group, bool tvaSplit,
                                          short statusMask, MontantType montantType, short filtre, uint16_t month,
                                          uint16_t year, TvaFilter tvaFilter);
};

class VUVUserFiltresFiltreMonthsDetailFilter
    : public VUVAddOnDetailFilter_T<VUVUserFiltresFilterAddOn, VUVUserFiltresMonthsDetailFilter> {
public:
    VUVUserFiltresFiltreMonthsDetailFilter(VUVUserPreferences& group, bool tvaSplit,
                                           short statusMask, MontantType montantType, short filtre,
                                           uint16_t firstMonth, uint16_t firstYear, uint16_t lastMonth,
                                           uint16_t lastYear, TvaFilter tvaFilter);
};

// Every line of the group's open accounts under one budget post, split lines listed.
class VUVUserPosteDetailFilter : public VUVAddOnDetailFilter_T<VUVUserPosteAddOn, VUVUserModuleDetailFilter> {
public:
    VUVUserPosteDetailFilter(VUVUserPreferences& group, bool tvaSplit, short statusMask, MontantType montantType,
                             TvaFilter tvaFilter, short poste);
};

// Saved criteria over one month or a range of months of a module's accounts.
class VUVUserSelectionMonthDetailFilter : public VUVSelectionPeriodFilter_T<VUVUserMonthDetailFilter> {
public:
    VUVUserSelectionMonthDetailFilter(VUVUserPreferences& group, ModuleGlobal module, bool tvaSplit, short statusMask,
                                      MontantType montantType, Handle* criteria, const CPDataEncoding& encoding,
                                      const unsigned char* name, uint16_t month, uint16_t year);
};

class VUVUserSelectionMonthsDetailFilter : public VUVSelectionPeriodFilter_T<VUVUserMonthsDetailFilter> {
public:
    VUVUserSelectionMonthsDetailFilter(VUVUserPreferences& group, ModuleGlobal module, bool tvaSplit,
                                       short statusMask, MontantType montantType, Handle* criteria,
                                       const CPDataEncoding& encoding, const unsigned char* name, uint16_t firstMonth,
                                       uint16_t firstYear, uint16_t lastMonth, uint16_t lastYear);
};

// ---------------------------------------------------------------- categories and outstanding lines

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
// table: a budget post, a category, a VAT rate, an allocation or a family of categories.
// The other tables have no such window: it opens nothing and answers false.
bool VUVOpenUserRecordDetail(VUVUserPreferences& group, CPResourceSet& set, short id);
