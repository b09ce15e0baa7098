// The detail filters of the group's analytic allocations and deals: the lines of one
// allocation or deal (matched by name in each line's account), or of any, over the
// accounts ticked for the balances, at any time, in one month or in a range of months.
#pragma once

#include "group/VUVUserDetailFilters.h"

class VUVCompteServices;
struct Operation;
struct SousOperation;

enum : short { kDetailFilterUserAffectation = 37, kDetailFilterUserAffaire = 45 };
// The group modules of the deals (their accounts ticked as for the balances).
enum : ModuleGlobal { kModuleAffaires = 17 };

// Which record shared by name a line names: its set in the group and in the line's
// account, and the field of an operation and of a split line.
struct VUVUserSharedField {
    CPResourceSet* (*groupSet)(VUVUserPreferences&);
    CPResourceSet* (*compteSet)(VUVCompteServices&);
    short (*ofOperation)(const Operation&);
    short (*ofLine)(const SousOperation&);
    ModuleGlobal module; // the accounts ticked for its tables
};
extern const VUVUserSharedField kVUVUserAffectationField;
extern const VUVUserSharedField kVUVUserAffaireField;

// The group's record that an account's record of that name counts in: the one of that
// very name, else the first whose name differs only by case or accents, as the filters
// below match them; 0 when none.
short VUVFindUserRecord(CPResourceSet* set, const unsigned char* name);
short VUVFindUserAffectation(VUVUserPreferences& group, const unsigned char* name);

// The allocation (or deal) test, for one group record or for all of them.
class VUVUserAffectationFilterAddOn : public VUVDetailFilterAddOn, public CPListener {
public:
    // One record; its name follows the group's record (empty once it is gone).
    VUVUserAffectationFilterAddOn(VUVUserPreferences& group, short affectation,
                                  const VUVUserSharedField& field = kVUVUserAffectationField);
    // Every line with a record, and with sansAffectation those without one too.
    VUVUserAffectationFilterAddOn(VUVUserPreferences& group, bool sansAffectation,
                                  const VUVUserSharedField& field = kVUVUserAffectationField);
    ~VUVUserAffectationFilterAddOn() override;

    unsigned char* AddToFilterName(unsigned char* title) override;
    bool OperationIsConcerned(VUVCompte& compte, int32_t id, Operation& op) override;
    bool SousOperationIsConcerned(VUVCompte& compte, int32_t id, Operation& op, int32_t sousOpId,
                                  SousOperation& sousOp) override;
    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override;

    short GetAffectation() const { return mAffectation; }

protected:
    bool Concerned(VUVCompte& compte, short affectation);

    VUVUserPreferences* mGroup;
    const VUVUserSharedField& mField;
    CPResourceSet* mAffectations;
    bool mAll = false;
    bool mSansAffectation = false;
    short mAffectation = 0;
    unsigned char mName[256] = {0};
};

// Both parts hear the broadcasts: the add-on the records, the filter the accounts.
template <class Filter, const VUVUserSharedField& Field = kVUVUserAffectationField>
class VUVUserAffectationFilter_T : public VUVUserAffectationFilterAddOn, public Filter {
public:
    template <class Key, class... FilterArgs>
    VUVUserAffectationFilter_T(VUVUserPreferences& group, Key key, FilterArgs&&... args)
        : VUVUserAffectationFilterAddOn(group, key, Field), Filter(group, std::forward<FilterArgs>(args)...) {
        this->mKind = &Field == &kVUVUserAffaireField ? kDetailFilterUserAffaire : kDetailFilterUserAffectation;
        this->SetFilterAddOn(*this);
    }
    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override {
        VUVUserAffectationFilterAddOn::ListenTo(sender, broadcastClass, code, data);
        Filter::ListenTo(sender, broadcastClass, code, data);
    }
};

// The lines of one allocation, whatever their date.
class VUVUserAffectationDetailFilter : public VUVUserAffectationFilter_T<VUVUserModuleDetailFilter> {
public:
    VUVUserAffectationDetailFilter(VUVUserPreferences& group, bool tvaSplit, short statusMask,
                                   MontantType montantType, TvaFilter tvaFilter, short affectation);
};

// One allocation in one month, or in a range of months.
class VUVUserAffectationsAffectationMonthDetailFilter
    : public VUVUserAffectationFilter_T<VUVUserMonthDetailFilter> {
public:
    VUVUserAffectationsAffectationMonthDetailFilter(VUVUserPreferences& group, bool tvaSplit, short statusMask,
                                                    MontantType montantType, TvaFilter tvaFilter, short affectation,
                                                    uint16_t month, uint16_t year);
};

class VUVUserAffectationsAffectationMonthsDetailFilter
    : public VUVUserAffectationFilter_T<VUVUserMonthsDetailFilter> {
public:
    VUVUserAffectationsAffectationMonthsDetailFilter(VUVUserPreferences& group, bool tvaSplit, short statusMask,
                                                     MontantType montantType, TvaFilter tvaFilter,
                                                     short affectation, uint16_t firstMonth, uint16_t firstYear,
                                                     uint16_t lastMonth, uint16_t lastYear);
};

// Every allocation (and with sansAffectation the lines without one) in one month, or
// in a range of months.
class VUVUserAffectationsMonthDetailFilter : public VUVUserAffectationFilter_T<VUVUserMonthDetailFilter> {
public:
    VUVUserAffectationsMonthDetailFilter(VUVUserPreferences& group, bool tvaSplit, short statusMask,
                                         MontantType montantType, TvaFilter tvaFilter, bool sansAffectation,
                                         uint16_t month, uint16_t year);
};

class VUVUserAffectationsMonthsDetailFilter : public VUVUserAffectationFilter_T<VUVUserMonthsDetailFilter> {
public:
    VUVUserAffectationsMonthsDetailFilter(VUVUserPreferences& group, bool tvaSplit, short statusMask,
                                          MontantType montantType, TvaFilter tvaFilter, bool sansAffectation,
                                          uint16_t firstMonth, uint16_t firstYear, uint16_t lastMonth,
                                          uint16_t lastYear);
};

// The same over the deals, for the deal tables: one deal at any time, one deal in one
// month or a range of months, every deal in one month or a range of months.
template <class Filter> using VUVUserAffaireFilter_T = VUVUserAffectationFilter_T<Filter, kVUVUserAffaireField>;

class VUVUserAffaireDetailFilter : public VUVUserAffaireFilter_T<VUVUserModuleDetailFilter> {
public:
    VUVUserAffaireDetailFilter(VUVUserPreferences& group, bool tvaSplit, short statusMask,
                                       MontantType montantType, TvaFilter tvaFilter, short affaire);
};

class VUVUserAffairesAffaireMonthDetailFilter : public VUVUserAffaireFilter_T<VUVUserMonthDetailFilter> {
public:
    VUVUserAffairesAffaireMonthDetailFilter(VUVUserPreferences& group, bool tvaSplit, short statusMask,
                                            MontantType montantType, TvaFilter tvaFilter, short affaire,
                                            uint16_t month, uint16_t year);
};

class VUVUserAffairesAffaireMonthsDetailFilter : public VUVUserAffaireFilter_T<VUVUserMonthsDetailFilter> {
public:
    VUVUserAffairesAffaireMonthsDetailFilter(VUVUserPreferences& group, bool tvaSplit, short statusMask,
                                             MontantType montantType, TvaFilter tvaFilter, short affaire,
                                             uint16_t firstMonth, uint16_t firstYear, uint16_t lastMonth,
                                             uint16_t lastYear);
};

class VUVUserAffairesMonthDetailFilter : public VUVUserAffaireFilter_T<VUVUserMonthDetailFilter> {
public:
    VUVUserAffairesMonthDetailFilter(VUVUserPreferences& group, bool tvaSplit, short statusMask,
                                     MontantType montantType, TvaFilter tvaFilter, bool sansAffaire, uint16_t month,
                                     uint16_t year);
};

class VUVUserAffairesMonthsDetailFilter : public VUVUserAffaireFilter_T<VUVUserMonthsDetailFilter> {
public:
    VUVUserAffairesMonthsDetailFilter(VUVUserPreferences& group, bool tvaSplit, short statusMask,
                                      MontantType montantType, TvaFilter tvaFilter, bool sansAffaire,
                                      uint16_t firstMonth, uint16_t firstYear, uint16_t lastMonth, uint16_t lastYear);
};

// The lines of one accounting family of categories (by the categories' names in the
// group), over every account of the group, ticked or not.
enum : short { kDetailFilterUserFamille = 44 };
class VUVUserFamilleDetailFilter : public VUVUserFamilleAddOn, public VUVUserModuleDetailFilter {
public:
    VUVUserFamilleDetailFilter(VUVUserPreferences& group, bool tvaSplit, short statusMask, MontantType montantType,
                               TvaFilter tvaFilter, short famille);
};
