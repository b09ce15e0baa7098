// The drill-down of an account's analytic allocations: the test that admits the
// operations and split lines of one allocation (or of none), and the detail filters
// built on it: one allocation at any date, one allocation or what has none in one month
// or in a range of months. The allocation analysis opens them from its cells, the
// allocations list from its lines.
#pragma once

#include "account/VUVCompteDetailFilters.h"
#include "accountmodules/VUVCompteBusinessListes.h"

// The family of the allocation windows (its sub-name is list 376 item 36).
enum : short { kDetailKindCompteAffectation = 15 };

// Id 0 admits what has no allocation and adds nothing to a window's title; otherwise
// the allocation's name follows its record (emptied when the record goes).
class VUVCompteAffectationFilterAddOn : public VUVCompteRecordFilterAddOn {
public:
    VUVCompteAffectationFilterAddOn(VUVCompte& compte, short affectation)
        : VUVCompteRecordFilterAddOn(compte, VUVCompteRecordsKind::kAffectations, affectation) {}
    explicit VUVCompteAffectationFilterAddOn(VUVCompte& compte) : VUVCompteAffectationFilterAddOn(compte, 0) {}
};

// Every line of the allocation, whatever its status, sign or date; sorted by date.
class VUVCompteAffectationDetailFilter : public VUVCompteRecordDetailFilter_T<VUVCompteAffectationFilterAddOn> {
public:
    VUVCompteAffectationDetailFilter(VUVCompte& compte, short affectation);
};

// One allocation in one accounting month; split lines listed.
class VUVCompteAffectationsAffectationMonthDetailFilter
    : public VUVAddOnDetailFilter_T<VUVCompteAffectationFilterAddOn, VUVCompteMonthDetailFilter> {
public:
    VUVCompteAffectationsAffectationMonthDetailFilter(VUVCompte& compte, bool tvaSplit, short statusMask,
                                                      MontantType montantType, TvaFilter tvaFilter,
                                                      short affectation, uint16_t month, uint16_t year);
};

// One allocation over a range of months, both ends included.
class VUVCompteAffectationsAffectationMonthsDetailFilter
    : public VUVAddOnDetailFilter_T<VUVCompteAffectationFilterAddOn, VUVCompteMonthsDetailFilter> {
public:
    VUVCompteAffectationsAffectationMonthsDetailFilter(VUVCompte& compte, bool tvaSplit, short statusMask,
                                                       MontantType montantType, TvaFilter tvaFilter,
                                                       short affectation, uint16_t firstMonth, uint16_t firstYear,
                                                       uint16_t lastMonth, uint16_t lastYear);
};

// What has no allocation, in one month or over a range of months.
class VUVCompteAffectationsMonthDetailFilter
    : public VUVAddOnDetailFilter_T<VUVCompteAffectationFilterAddOn, VUVCompteMonthDetailFilter> {
public:
    VUVCompteAffectationsMonthDetailFilter(VUVCompte& compte, bool tvaSplit, short statusMask,
                                           MontantType montantType, TvaFilter tvaFilter, uint16_t month,
                                           uint16_t year);
};

class VUVCompteAffectationsMonthsDetailFilter
    : public VUVAddOnDetailFilter_T<VUVCompteAffectationFilterAddOn, VUVCompteMonthsDetailFilter> {
public:
    VUVCompteAffectationsMonthsDetailFilter(VUVCompte& compte, bool tvaSplit, short statusMask,
                                            MontantType montantType, TvaFilter tvaFilter, uint16_t firstMonth,
                                            uint16_t firstYear, uint16_t lastMonth, uint16_t lastYear);
};
