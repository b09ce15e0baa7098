#include "accountmodules/VUVCompteAffectationsFilters.h"

VUVCompteAffectationDetailFilter::VUVCompteAffectationDetailFilter(VUVCompte& compte, short affectation)
    : VUVCompteRecordDetailFilter_T(compte, affectation) {
    SetKind(kDetailKindCompteAffectation);
}

// The cells' filters are of the analyses' family; split lines are always listed.
VUVCompteAffectationsAffectationMonthDetailFilter::VUVCompteAffectationsAffectationMonthDetailFilter(
    VUVCompte& compte, bool tvaSplit, short statusMask, MontantType montantType, TvaFilter tvaFilter,
    short affectation, uint16_t month, uint16_t year)
    : VUVAddOnDetailFilter_T(compte, affectation, tvaSplit, true, statusMask, montantType, tvaFilter, month, year) {
    VUVDetailFilter::mKind = kDetailKindCompteBilan;
}

VUVCompteAffectationsAffectationMonthsDetailFilter::VUVCompteAffectationsAffectationMonthsDetailFilter(
    VUVCompte& compte, bool tvaSplit, short statusMask, MontantType montantType, TvaFilter tvaFilter,
    short affectation, uint16_t firstMonth, uint16_t firstYear, uint16_t lastMonth, uint16_t lastYear)
    : VUVAddOnDetailFilter_T(compte, affectation, tvaSplit, true, statusMask, montantType, tvaFilter, firstMonth,
                             firstYear, lastMonth, lastYear) {
    VUVDetailFilter::mKind = kDetailKindCompteBilan;
}

VUVCompteAffectationsMonthDetailFilter::VUVCompteAffectationsMonthDetailFilter(VUVCompte& compte, bool tvaSplit,
                                                                               short statusMask,
                                                                               MontantType montantType,
                                                                               TvaFilter tvaFilter, uint16_t month,
                                                                               uint16_t year)
    : VUVAddOnDetailFilter_T(compte, short(0), tvaSplit, true, statusMask, montantType, tvaFilter, month, year) {
    VUVDetailFilter::mKind = kDetailKindCompteBilan;
}

VUVCompteAffectationsMonthsDetailFilter::VUVCompteAffectationsMonthsDetailFilter(
    VUVCompte& compte, bool tvaSplit, short statusMask, MontantType montantType, TvaFilter tvaFilter,
    uint16_t firstMonth, uint16_t firstYear, uint16_t lastMonth, uint16_t lastYear)
    : VUVAddOnDetailFilter_T(compte, short(0), tvaSplit, true, statusMask, montantType, tvaFilter, firstMonth,
                             firstYear, lastMonth, lastYear) {
    VUVDetailFilter::mKind = kDetailKindCompteBilan;
}
