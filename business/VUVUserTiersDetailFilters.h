// The detail windows of the group's operations by kind of third party over a month or
// a range of months: the lines whose third party, looked up by name in the group, is of
// that kind (kind 0: every line that has a third party).
#pragma once

#include "account/VUVDetailFilterAddOn.h"
#include "account/VUVDetailFilters_T.h"
#include "group/VUVUserDetailFilters.h"
#include "group/VUVUserPreferences.h"
#include "group/VUVUserRecordFilters.h"

// Titles of the kinds (the dashboard's rows).
enum : short { kVUVTiersKindStrings = 631 };
// The kind of module of the third-party tables.
constexpr ModuleGlobal kVUVModuleTiers = 16;

class VUVUserTypeOfTiersFilterAddOn : public VUVDetailFilterAddOn {
public:
    VUVUserTypeOfTiersFilterAddOn(VUVUserPreferences& group, TypeOfTiers kind);
    unsigned char* AddToFilterName(unsigned char* title) override;
    bool OperationIsConcerned(VUVCompte& compte, int32_t id, Operation& op) override;
    bool SousOperationIsConcerned(VUVCompte& compte, int32_t id, Operation& op, int32_t sousOpId,
                                  SousOperation& sousOp) override;
    // The kind of the group's third party named like the account's one (spelt otherwise
    // in case or accents, as the tables count it); 0 when the group holds none of that name.
    static TypeOfTiers GroupKind(VUVUserPreferences& group, VUVCompte& compte, short tiers);

protected:
    bool Concerned(VUVCompte& compte, short tiers);
    VUVUserPreferences* mGroup;
    TypeOfTiers mKind;
};

// module: the kind of module whose ticked accounts are listed (the third parties' by
// default; the dashboard passes its own).
class VUVUserTiersAllTiersMonthDetailFilter
    : public VUVAddOnDetailFilter_T<VUVUserTypeOfTiersFilterAddOn, VUVUserMonthDetailFilter> {
public:
    VUVUserTiersAllTiersMonthDetailFilter(VUVUserPreferences& group, bool tvaSplit, short statusMask,
                                          MontantType montantType, TvaFilter tvaFilter, TypeOfTiers kind,
                                          uint16_t month, uint16_t year, ModuleGlobal module = kVUVModuleTiers);
};

class VUVUserTiersAllTiersMonthsDetailFilter
    : public VUVAddOnDetailFilter_T<VUVUserTypeOfTiersFilterAddOn, VUVUserMonthsDetailFilter> {
public:
    VUVUserTiersAllTiersMonthsDetailFilter(VUVUserPreferences& group, bool tvaSplit, short statusMask,
                                           MontantType montantType, TvaFilter tvaFilter, uint16_t firstMonth,
                                           uint16_t firstYear, uint16_t lastMonth, uint16_t lastYear,
                                           TypeOfTiers kind, ModuleGlobal module = kVUVModuleTiers);
};

// The planned lines, not yet committed, of the group's clients (kind 1) or suppliers
// (kind 2) in the accounts of the module kind: whole operations, net and VAT, sorted on
// the amount, the third party's column shown.
class VUVUserEncoursTiersDetailFilter : public VUVUserTypeOfTiersFilterAddOn, public VUVUserModuleDetailFilter {
public:
    VUVUserEncoursTiersDetailFilter(VUVUserPreferences& group, ModuleGlobal module, TypeOfTiers kind);
    unsigned char* GetName(unsigned char* name) override;
};

class VUVUserEncoursClientsDetailFilter : public VUVUserEncoursTiersDetailFilter {
public:
    VUVUserEncoursClientsDetailFilter(VUVUserPreferences& group, ModuleGlobal module)
        : VUVUserEncoursTiersDetailFilter(group, module, TypeOfTiers(1)) {}
};

class VUVUserEncoursFournisseursDetailFilter : public VUVUserEncoursTiersDetailFilter {
public:
    VUVUserEncoursFournisseursDetailFilter(VUVUserPreferences& group, ModuleGlobal module)
        : VUVUserEncoursTiersDetailFilter(group, module, TypeOfTiers(2)) {}
};

// The operations of one third party (matched by name in each line's account) in the
// accounts ticked for the module kind, at any time.
enum : short { kDetailFilterUserTiers = 30, kDetailFilterUserCompteCourant = 31 };
extern const VUVUserSharedField kVUVUserTiersField;

class VUVUserTiersTiersDetailFilter : public VUVUserAffectationFilter_T<VUVUserModuleDetailFilter, kVUVUserTiersField> {
public:
    VUVUserTiersTiersDetailFilter(VUVUserPreferences& group, ModuleGlobal module, bool tvaSplit, bool sousOps,
                                  short statusMask, MontantType montantType, TvaFilter tvaFilter, short tiers);
};

// One third party in one month, or in a range of months, over the accounts ticked for the
// third parties' tables: what a cell of a tiers-by-month table opens.
class VUVUserTiersTiersMonthDetailFilter
    : public VUVUserAffectationFilter_T<VUVUserMonthDetailFilter, kVUVUserTiersField> {
public:
    VUVUserTiersTiersMonthDetailFilter(VUVUserPreferences& group, bool tvaSplit, short statusMask,
                                       MontantType montantType, TvaFilter tvaFilter, short tiers, uint16_t month,
                                       uint16_t year);
};

class VUVUserTiersTiersMonthsDetailFilter
    : public VUVUserAffectationFilter_T<VUVUserMonthsDetailFilter, kVUVUserTiersField> {
public:
    VUVUserTiersTiersMonthsDetailFilter(VUVUserPreferences& group, bool tvaSplit, short statusMask,
                                        MontantType montantType, TvaFilter tvaFilter, short tiers,
                                        uint16_t firstMonth, uint16_t firstYear, uint16_t lastMonth,
                                        uint16_t lastYear);
};

// A partner's current account: every line of the partner, planned, committed and
// reconciled, net and VAT together, sorted by date.
class VUVUserCompteCourantDetailFilter : public VUVUserTiersTiersDetailFilter {
public:
    VUVUserCompteCourantDetailFilter(VUVUserPreferences& group, ModuleGlobal module, short tiers);
};
