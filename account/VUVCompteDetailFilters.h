// The detail filters over one account: what a detail window of an account lists.
#pragma once

#include "account/VUVDetailFilterAddOn.h"
#include "account/VUVDetailFilters_T.h"
#include "records/Mode.h"
#include "records/MontantSet.h"
#include "records/Operation.h"

#include <concepts>

// In split-line mode a split line added, changed or removed ('CPTE' 8 to 10) also changes
// what its operation's own line carries, and an operation changed ('CPTE' 6) changes the
// status, date and tests of its split lines: those lines are placed again.
void VUVFollowSousOperationOwner(VUVDetailFilter& filter, VUVCompte& compte, uint32_t code, void* data);

// The operations of one account; closes the window when the account closes.
class VUVCompteDetailFilter : public VUVDetailFilter {
public:
    VUVCompteDetailFilter(VUVCompte& compte, bool tvaSplit, bool sousOps, short statusMask,
                          MontantType montantType, TvaFilter tvaFilter);
    ~VUVCompteDetailFilter() override;
    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override;
    void Preload() override;
    unsigned char* GetOwnerName(unsigned char* name) override;
    VUVCompte& GetCompte() const { return *mCompte; }
    // The filter reads this account only.
    bool CompteIsConcerned(VUVCompte& compte) const { return &compte == mCompte; }
    // The side's part of the shared families (account/VUVDetailFilters_T.h): the sender
    // when it is this account; amounts stay in the account's currency.
    VUVCompte* ListedCompte(CPBroadcaster* sender) const;
    const MontantSet& InWindowDevise(const MontantSet& values) const { return values; }

protected:
    VUVCompte* mCompte;
};

// Saved criteria over one account: the lines they admit, split lines when they ask for them.
class VUVCompteSelectionDetailFilter : public VUVSelectionDetailFilter_T<VUVCompteDetailFilter> {
public:
    // Takes the criteria over (the caller's handle is set to null).
    VUVCompteSelectionDetailFilter(VUVCompte& compte, bool tvaSplit, short statusMask, MontantType montantType,
                                   Handle* criteria, const CPDataEncoding& encoding, const unsigned char* name);
};

// ---------------------------------------------------------------- totals and balances

// The operations and split lines of the account.
class VUVCompteSumDetailFilter : public VUVCompteDetailFilter {
public:
    VUVCompteSumDetailFilter(VUVCompte& compte, bool tvaSplit, bool sousOps, short statusMask,
                             MontantType montantType);
};

// The same with the carried-forward amounts and capital gains of the statuses shown.
class VUVCompteTotalDetailFilter : public VUVTotalFilter_T<VUVCompteSumDetailFilter> {
public:
    VUVCompteTotalDetailFilter(VUVCompte& compte, bool tvaSplit, bool sousOps, short statusMask,
                               MontantType montantType);
};

class VUVCompteSoldeDetailFilter : public VUVSoldeFilter_T<VUVCompteTotalDetailFilter> {
public:
    VUVCompteSoldeDetailFilter(VUVCompte& compte, bool tvaSplit, bool sousOps, short statusMask,
                               MontantType montantType);
};

// The lines whose value date lies in a range; a range from 0 also shows the
// carried-forward amounts.
class VUVCompteTresorDetailFilter : public VUVTresorFilter_T<VUVCompteDetailFilter> {
public:
    VUVCompteTresorDetailFilter(VUVCompte& compte, bool tvaSplit, bool sousOps, short statusMask,
                                MontantType montantType, uint32_t first, uint32_t last);
    // One day, or everything up to the date.
    VUVCompteTresorDetailFilter(VUVCompte& compte, bool tvaSplit, bool sousOps, short statusMask,
                                MontantType montantType, uint32_t date, bool oneDay);
};

// ---------------------------------------------------------------- months

// The lines of one accounting month of one year.
class VUVCompteMonthDetailFilter : public VUVMonthFilter_T<VUVCompteDetailFilter> {
public:
    VUVCompteMonthDetailFilter(VUVCompte& compte, bool tvaSplit, bool sousOps, short statusMask,
                               MontantType montantType, TvaFilter tvaFilter, uint16_t month, uint16_t year);
};

// The lines of a range of accounting months, both ends included.
class VUVCompteMonthsDetailFilter : public VUVMonthsFilter_T<VUVCompteDetailFilter> {
public:
    VUVCompteMonthsDetailFilter(VUVCompte& compte, bool tvaSplit, bool sousOps, short statusMask,
                                MontantType montantType, TvaFilter tvaFilter, uint16_t firstMonth,
                                uint16_t firstYear, uint16_t lastMonth, uint16_t lastYear);
};

// Saved criteria over one month or a range of months of the account.
class VUVCompteSelectionMonthDetailFilter : public VUVSelectionPeriodFilter_T<VUVCompteMonthDetailFilter> {
public:
    VUVCompteSelectionMonthDetailFilter(VUVCompte& compte, bool tvaSplit, short statusMask, MontantType montantType,
                                        Handle* criteria, const CPDataEncoding& encoding, const unsigned char* name,
                                        uint16_t month, uint16_t year);
};

class VUVCompteSelectionMonthsDetailFilter : public VUVSelectionPeriodFilter_T<VUVCompteMonthsDetailFilter> {
public:
    VUVCompteSelectionMonthsDetailFilter(VUVCompte& compte, bool tvaSplit, short statusMask,
                                         MontantType montantType, Handle* criteria, const CPDataEncoding& encoding,
                                         const unsigned char* name, uint16_t firstMonth, uint16_t firstYear,
                                         uint16_t lastMonth, uint16_t lastYear);
};

// ---------------------------------------------------------------- category balance and filter sets
// Made from the module that opens them (the category balance, the filter sets) or from
// its account: the module is not kept, the filter reads the module's account. The module
// is any object answering its account, so the engine need not know the module classes.

template <class M>
concept VUVCompteModuleLike = requires(M& module) {
    { module.GetCompte() } -> std::same_as<VUVCompte&>;
};

// A category balance's cells: split lines always listed.
class VUVCompteBilanMonthDetailFilter : public VUVCompteMonthDetailFilter {
public:
    VUVCompteBilanMonthDetailFilter(VUVCompte& compte, bool tvaSplit, short statusMask, MontantType montantType,
                                    uint16_t month, uint16_t year, TvaFilter tvaFilter);
    template <VUVCompteModuleLike Module>
    VUVCompteBilanMonthDetailFilter(Module& module, bool tvaSplit, short statusMask, MontantType montantType,
                                    uint16_t month, uint16_t year, TvaFilter tvaFilter)
        : VUVCompteBilanMonthDetailFilter(module.GetCompte(), tvaSplit, statusMask, montantType, month, year,
                                          tvaFilter) {}
};

class VUVCompteBilanMonthsDetailFilter : public VUVCompteMonthsDetailFilter {
public:
    VUVCompteBilanMonthsDetailFilter(VUVCompte& compte, bool tvaSplit, short statusMask, MontantType montantType,
                                     uint16_t firstMonth, uint16_t firstYear, uint16_t lastMonth, uint16_t lastYear,
                                     TvaFilter tvaFilter);
    template <VUVCompteModuleLike Module>
    VUVCompteBilanMonthsDetailFilter(Module& module, bool tvaSplit, short statusMask, MontantType montantType,
                                     uint16_t firstMonth, uint16_t firstYear, uint16_t lastMonth, uint16_t lastYear,
                                     TvaFilter tvaFilter)
        : VUVCompteBilanMonthsDetailFilter(module.GetCompte(), tvaSplit, statusMask, montantType, firstMonth,
                                           firstYear, lastMonth, lastYear, tvaFilter) {}
};

// One category of the account.
class VUVCompteBilanCatMonthDetailFilter
    : public VUVAddOnDetailFilter_T<VUVCompteCategorieFilterAddOn, VUVCompteBilanMonthDetailFilter> {
public:
    VUVCompteBilanCatMonthDetailFilter(VUVCompte& compte, bool tvaSplit, short statusMask, MontantType montantType,
                                       short categorie, uint16_t month, uint16_t year, TvaFilter tvaFilter);
    template <VUVCompteModuleLike Module>
    VUVCompteBilanCatMonthDetailFilter(Module& module, bool tvaSplit, short statusMask, MontantType montantType,
                                       short categorie, uint16_t month, uint16_t year, TvaFilter tvaFilter)
        : VUVCompteBilanCatMonthDetailFilter(module.GetCompte(), tvaSplit, statusMask, montantType, categorie, month,
                                             year, tvaFilter) {}
};

class VUVCompteBilanCatMonthsDetailFilter
    : public VUVAddOnDetailFilter_T<VUVCompteCategorieFilterAddOn, VUVCompteBilanMonthsDetailFilter> {
public:
    VUVCompteBilanCatMonthsDetailFilter(VUVCompte& compte, bool tvaSplit, short statusMask, MontantType montantType,
                                        uint16_t firstMonth, uint16_t firstYear, uint16_t lastMonth,
                                        uint16_t lastYear, short categorie, TvaFilter tvaFilter);
    template <VUVCompteModuleLike Module>
    VUVCompteBilanCatMonthsDetailFilter(Module& module, bool tvaSplit, short statusMask, MontantType montantType,
                                        uint16_t firstMonth, uint16_t firstYear, uint16_t lastMonth,
                                        uint16_t lastYear, short categorie, TvaFilter tvaFilter)
        : VUVCompteBilanCatMonthsDetailFilter(module.GetCompte(), tvaSplit, statusMask, montantType, firstMonth,
                                              firstYear, lastMonth, lastYear, categorie, tvaFilter) {}
};

// One category type of the account.
class VUVCompteBilanCatsMonthDetailFilter
    : public VUVAddOnDetailFilter_T<VUVCompteTypeOfCategorieFilterAddOn, VUVCompteBilanMonthDetailFilter> {
public:
    VUVCompteBilanCatsMonthDetailFilter(VUVCompte& compte, bool tvaSplit, short statusMask, MontantType montantType,
                                        TypeOfCategorie type, uint16_t month, uint16_t year, TvaFilter tvaFilter);
    template <VUVCompteModuleLike Module>
    VUVCompteBilanCatsMonthDetailFilter(Module& module, bool tvaSplit, short statusMask, MontantType montantType,
                                        TypeOfCategorie type, uint16_t month, uint16_t year, TvaFilter tvaFilter)
        : VUVCompteBilanCatsMonthDetailFilter(module.GetCompte(), tvaSplit, statusMask, montantType, type, month,
                                              year, tvaFilter) {}
};

class VUVCompteBilanCatsMonthsDetailFilter
    : public VUVAddOnDetailFilter_T<VUVCompteTypeOfCategorieFilterAddOn, VUVCompteBilanMonthsDetailFilter> {
public:
    VUVCompteBilanCatsMonthsDetailFilter(VUVCompte& compte, bool tvaSplit, short statusMask,
                                         MontantType montantType, uint16_t firstMonth, uint16_t firstYear,
                                         uint16_t lastMonth, uint16_t lastYear, TypeOfCategorie type,
                                         TvaFilter tvaFilter);
    template <VUVCompteModuleLike Module>
    VUVCompteBilanCatsMonthsDetailFilter(Module& module, bool tvaSplit, short statusMask,
                                         MontantType montantType, uint16_t firstMonth, uint16_t firstYear,
                                         uint16_t lastMonth, uint16_t lastYear, TypeOfCategorie type,
                                         TvaFilter tvaFilter)
        : VUVCompteBilanCatsMonthsDetailFilter(module.GetCompte(), tvaSplit, statusMask, montantType, firstMonth,
                                               firstYear, lastMonth, lastYear, type, tvaFilter) {}
};

// One saved filter of the account; split lines when its criteria speak of them.
class VUVCompteFiltresFiltreDetailFilter
    : public VUVAddOnDetailFilter_T<VUVCompteFiltreFilterAddOn, VUVCompteDetailFilter> {
public:
    VUVCompteFiltresFiltreDetailFilter(VUVCompte& compte, bool tvaSplit, short statusMask, MontantType montantType,
                                       short filtre, TvaFilter tvaFilter);
    template <VUVCompteModuleLike Module>
    VUVCompteFiltresFiltreDetailFilter(Module& module, bool tvaSplit, short statusMask, MontantType montantType,
                                       short filtre, TvaFilter tvaFilter)
        : VUVCompteFiltresFiltreDetailFilter(module.GetCompte(), tvaSplit, statusMask, montantType, filtre,
                                             tvaFilter) {}
};

class VUVCompteFiltresFiltreMonthDetailFilter
    : public VUVAddOnDetailFilter_T<VUVCompteFiltreFilterAddOn, VUVCompteMonthDetailFilter> {
public:
    VUVCompteFiltresFiltreMonthDetailFilter(VUVCompte& compte, bool tvaSplit, short statusMask,
                                            MontantType montantType, short filtre, uint16_t month, uint16_t year,
                                            TvaFilter tvaFilter);
    template <VUVCompteModuleLike Module>
    VUVCompteFiltresFiltreMonthDetailFilter(Module& module, bool tvaSplit, short statusMask,
                                            MontantType montantType, short filtre, uint16_t month, uint16_t year,
                                            TvaFilter tvaFilter)
        : VUVCompteFiltresFiltreMonthDetailFilter(module.GetCompte(), tvaSplit, statusMask, montantType, filtre,
                                                  month, year, tvaFilter) {}
};

class VUVCompteFiltresFiltreMonthsDetailFilter
    : public VUVAddOnDetailFilter_T<VUVCompteFiltreFilterAddOn, VUVCompteMonthsDetailFilter> {
public:
    VUVCompteFiltresFiltreMonthsDetailFilter(VUVCompte& compte, bool tvaSplit, short statusMask,
                                             MontantType montantType, short filtre, uint16_t firstMonth,
                                             uint16_t firstYear, uint16_t lastMonth, uint16_t lastYear,
                                             TvaFilter tvaFilter);
    template <VUVCompteModuleLike Module>
    VUVCompteFiltresFiltreMonthsDetailFilter(Module& module, bool tvaSplit, short statusMask,
                                             MontantType montantType, short filtre, uint16_t firstMonth,
                                             uint16_t firstYear, uint16_t lastMonth, uint16_t lastYear,
                                             TvaFilter tvaFilter)
        : VUVCompteFiltresFiltreMonthsDetailFilter(module.GetCompte(), tvaSplit, statusMask, montantType, filtre,
                                                   firstMonth, firstYear, lastMonth, lastYear, tvaFilter) {}
};

// ---------------------------------------------------------------- securities

// The securities operations of one security (0: every security), split lines listed.
class VUVCompteTitresDetailFilter : public VUVCompteDetailFilter {
public:
    VUVCompteTitresDetailFilter(VUVCompte& compte, bool tvaSplit, bool unused, short statusMask,
                                MontantType montantType, short titre);
    unsigned char* GetFilterName(unsigned char* name) override;
    bool OperationIsConcerned(VUVCompte& compte, int32_t id, Operation& op) override;
    bool SousOperationIsConcerned(VUVCompte& compte, int32_t id, Operation& op, int32_t sousOpId,
                                  SousOperation& sousOp) override;
    // The operation's sign, or a quantity bought or sold for nothing, suits the amount type.
    bool IsGoodQuantity(const Operation& op) const;
    // Income takes a zero amount, and a zero amount is listed: shares received for nothing.
    bool IsGoodType(double amount) const override;
    bool IsGoodMontant(double) const override { return true; }

private:
    bool IsOfTitre(const Operation& op) const;
    short mTitre;
};

// ---------------------------------------------------------------- one record of the account

// Every operation that carries one record (a payment mode, a scheduled operation, a
// transfer target), whatever its status or sign, on one line; titled with the record.
class VUVCompteRecordDetailFilter : public VUVCompteDetailFilter {
public:
    unsigned char* GetFilterName(unsigned char* name) override;
    bool OperationIsConcerned(VUVCompte& compte, int32_t id, Operation& op) override;

protected:
    VUVCompteRecordDetailFilter(VUVCompte& compte, short id);
    // The operation's field that names the record, and the account's set of those records.
    virtual CPResID RecordOf(const Operation& op) const = 0;
    virtual CPResourceSet* RecordSet() const = 0;
    short mID;
};

class VUVCompteModeDetailFilter : public VUVCompteRecordDetailFilter {
public:
    VUVCompteModeDetailFilter(VUVCompte& compte, short mode) : VUVCompteRecordDetailFilter(compte, mode) {}

protected:
    CPResID RecordOf(const Operation& op) const override;
    CPResourceSet* RecordSet() const override;
};

class VUVCompteAutomatiqueDetailFilter : public VUVCompteRecordDetailFilter {
public:
    VUVCompteAutomatiqueDetailFilter(VUVCompte& compte, short automatique)
        : VUVCompteRecordDetailFilter(compte, automatique) {}

protected:
    CPResID RecordOf(const Operation& op) const override;
    CPResourceSet* RecordSet() const override;
};

class VUVCompteDestinationDetailFilter : public VUVCompteRecordDetailFilter {
public:
    VUVCompteDestinationDetailFilter(VUVCompte& compte, short target) : VUVCompteRecordDetailFilter(compte, target) {}

protected:
    CPResID RecordOf(const Operation& op) const override;
    CPResourceSet* RecordSet() const override;
};

// The operations whose cheque number falls in a cheque book, as the book was when the
// window opened.
class VUVCompteChequierDetailFilter : public VUVCompteDetailFilter {
public:
    VUVCompteChequierDetailFilter(VUVCompte& compte, short chequier);
    unsigned char* GetFilterName(unsigned char* name) override;
    bool OperationIsConcerned(VUVCompte& compte, int32_t id, Operation& op) override;
    // Whether a cheque number belongs to the book.
    static bool InChequier(const Chequier& chequier, const unsigned char* noCheque);

private:
    short mID;
    Chequier mChequier;
};

// The reconciled, real operations of one statement (label compared exactly).
class VUVCompteReleveDetailFilter : public VUVCompteDetailFilter {
public:
    VUVCompteReleveDetailFilter(VUVCompte& compte, MontantType montantType, const unsigned char* releve);
    unsigned char* GetFilterName(unsigned char* name) override;
    bool OperationIsConcerned(VUVCompte& compte, int32_t id, Operation& op) override;

protected:
    bool IsOfReleve(VUVCompte& compte, int32_t id, Operation& op);
    Releve mReleve = {};
};

// The same, reconciled between two dates and, with a mode id, of that payment mode.
class VUVCompteReleveDateDetailFilter : public VUVCompteReleveDetailFilter {
public:
    VUVCompteReleveDateDetailFilter(VUVCompte& compte, MontantType montantType, const unsigned char* releve,
                                    uint32_t first, uint32_t last, short mode);
    unsigned char* GetFilterName(unsigned char* name) override;
    bool OperationIsConcerned(VUVCompte& compte, int32_t id, Operation& op) override;

private:
    uint32_t mFirst, mLast;
    short mMode;
};
