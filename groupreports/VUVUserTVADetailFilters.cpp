#include "groupreports/VUVUserTVADetailFilters.h"

#include "account/VUVCompte.h"
#include "core/CPDates.h"
#include "records/Operation.h"

VUVUserTVADetailFilter::VUVUserTVADetailFilter(VUVUserPreferences& group, const VUVCalculTVAItem& item,
                                               TvaFilter part, bool prevision)
    : VUVUserModuleDetailFilter(group, kModuleTVA, true, true, 7, 2, part), mItem(item), mPrevision(prevision) {
    group.GetPrefs(&mPrefs);
    mKind = kDetailKindUserTVA;
}

unsigned char* VUVUserTVADetailFilter::GetFilterName(unsigned char* name) {
    name[0] = 0;
    return mItem.GetName(name);
}

bool VUVUserTVADetailFilter::LineIsConcerned(VUVCompte& compte, const Operation& op, CPResID tva) {
    if (tva == 0) return false;
    TauxTVA taux;
    if (!compte.GetTVAs()->ReadResource(tva, &taux)) return false;
    CPDate date = 0;
    if (taux.affectation == kTVAVersements) date = op.date;
    else {
        // The filter dates like the computation, with its own forecast flag.
        VUVUserCalculTVAPrefs prefs = mPrefs;
        prefs.previsionnel = mPrevision;
        date = VUVTVALineDate(prefs, taux, op, CPGetDate());
    }
    return date != 0 && mItem.IsConcerned(date) && TauxIsConcerned(taux);
}

bool VUVUserTVADetailFilter::OperationIsConcerned(VUVCompte& compte, int32_t, Operation& op) {
    return LineIsConcerned(compte, op, op.tva);
}

bool VUVUserTVADetailFilter::OperationTvaIsConcerned(VUVCompte& compte, int32_t, Operation& op) {
    return LineIsConcerned(compte, op, op.tva);
}

bool VUVUserTVADetailFilter::SousOperationIsConcerned(VUVCompte& compte, int32_t, Operation& op, int32_t,
                                                      SousOperation& sousOp) {
    return LineIsConcerned(compte, op, sousOp.tva);
}

bool VUVUserTVADetailFilter::SousOperationTvaIsConcerned(VUVCompte& compte, int32_t, Operation& op, int32_t,
                                                         SousOperation& sousOp) {
    return LineIsConcerned(compte, op, sousOp.tva);
}

// ---------------------------------------------------------------- payments and refunds

VUVUserTVAReverseeDetailFilter::VUVUserTVAReverseeDetailFilter(VUVUserPreferences& group,
                                                               const VUVCalculTVAItem& item, bool prevision)
    : VUVUserTVADetailFilter(group, item, 2, prevision) {}

bool VUVUserTVAReverseeDetailFilter::PaymentIsConcerned(VUVCompte& compte, const Operation& op, CPResID tva,
                                                        int16_t month) {
    if (tva == 0) return false;
    if (!mItem.IsConcerned(month, int16_t(VUVTVAPaymentYear(month, op.date)))) return false;
    TauxTVA taux;
    return compte.GetTVAs()->ReadResource(tva, &taux) && TauxIsConcerned(taux);
}

bool VUVUserTVAReverseeDetailFilter::OperationIsConcerned(VUVCompte& compte, int32_t, Operation& op) {
    return PaymentIsConcerned(compte, op, op.tva, op.mois);
}

bool VUVUserTVAReverseeDetailFilter::SousOperationIsConcerned(VUVCompte& compte, int32_t, Operation& op, int32_t,
                                                              SousOperation& sousOp) {
    return PaymentIsConcerned(compte, op, sousOp.tva, sousOp.mois);
}
