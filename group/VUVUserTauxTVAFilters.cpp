#include "group/VUVUserTauxTVAFilters.h"

#include "account/VUVCompte.h"
#include "core/CPResourceSet.h"
#include "core/CPString.h"
#include "group/VUVUserPreferences.h"
#include "records/Operation.h"

VUVUserTauxTVAFilterAddOn::VUVUserTauxTVAFilterAddOn(VUVUserPreferences& group, short taux)
    : mTVAs(group.GetTVAs()), mAll(false), mWithoutTaux(false), mTaux(taux) {
    ReadName();
    if (mTVAs) mTVAs->AddListener(this, true);
}

VUVUserTauxTVAFilterAddOn::VUVUserTauxTVAFilterAddOn(VUVUserPreferences& group, bool withoutTaux)
    : mTVAs(group.GetTVAs()), mAll(true), mWithoutTaux(withoutTaux) {}

void VUVUserTauxTVAFilterAddOn::ReadName() {
    mName[0] = 0;
    if (mTaux != 0 && mTVAs && mTVAs->ResourceExists(mTaux)) mTVAs->GetResourceName(mTaux, mName);
}

unsigned char* VUVUserTauxTVAFilterAddOn::AddToFilterName(unsigned char* title) {
    if (mAll || mTaux == 0) return title;
    return VUVAppendFilterText(title, mName);
}

void VUVUserTauxTVAFilterAddOn::ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t, void*) {
    if (broadcastClass != kCPResourceSetMessage || mAll || mTaux == 0 || !mTVAs ||
        sender != static_cast<CPBroadcaster*>(mTVAs))
        return;
    ReadName();
}

bool VUVUserTauxTVAFilterAddOn::Concerned(VUVCompte& compte, short taux) {
    if (mAll) return taux != 0 || mWithoutTaux;
    if (taux == 0) return mTaux == 0;
    if (mTaux == 0 || mName[0] == 0) return false;
    CPResourceSet* own = compte.GetTVAs();
    if (!own || !own->ResourceExists(taux)) return false;
    unsigned char name[256] = {0};
    own->GetResourceName(taux, name);
    return CPEqualString(name, mName, false);
}

bool VUVUserTauxTVAFilterAddOn::OperationIsConcerned(VUVCompte& compte, int32_t, Operation& op) {
    return Concerned(compte, op.tva);
}

bool VUVUserTauxTVAFilterAddOn::SousOperationIsConcerned(VUVCompte& compte, int32_t, Operation&, int32_t,
                                                         SousOperation& sousOp) {
    return Concerned(compte, sousOp.tva);
}

VUVUserTauxTVADetailFilter::VUVUserTauxTVADetailFilter(VUVUserPreferences& group, bool tvaSplit, short statusMask,
                                                       MontantType montantType, TvaFilter tvaFilter, short taux)
    : VUVUserTauxTVAFilter_T(group, tvaSplit, statusMask, montantType, tvaFilter, taux) {}

VUVUserTauxTVATauxTVAMonthDetailFilter::VUVUserTauxTVATauxTVAMonthDetailFilter(VUVUserPreferences& group,
                                                                               bool tvaSplit, short statusMask,
                                                                               MontantType montantType,
                                                                               TvaFilter tvaFilter, short taux,
                                                                               uint16_t month, uint16_t year)
    : VUVUserTauxTVAFilter_T(group, tvaSplit, statusMask, montantType, tvaFilter, taux, month, year) {}

VUVUserTauxTVATauxTVAMonthsDetailFilter::VUVUserTauxTVATauxTVAMonthsDetailFilter(
    VUVUserPreferences& group, bool tvaSplit, short statusMask, MontantType montantType, TvaFilter tvaFilter,
    short taux, uint16_t firstMonth, uint16_t firstYear, uint16_t lastMonth, uint16_t lastYear)
    : VUVUserTauxTVAFilter_T(group, tvaSplit, statusMask, montantType, tvaFilter, taux, firstMonth, firstYear,
                             lastMonth, lastYear) {}

VUVUserTauxTVAMonthDetailFilter::VUVUserTauxTVAMonthDetailFilter(VUVUserPreferences& group, bool tvaSplit,
                                                                 short statusMask, MontantType montantType,
                                                                 TvaFilter tvaFilter, bool withoutTaux,
                                                                 uint16_t month, uint16_t year)
    : VUVUserTauxTVAFilter_T(group, tvaSplit, statusMask, montantType, tvaFilter, withoutTaux, month, year) {}

VUVUserTauxTVAMonthsDetailFilter::VUVUserTauxTVAMonthsDetailFilter(VUVUserPreferences& group, bool tvaSplit,
                                                                   short statusMask, MontantType montantType,
                                                                   TvaFilter tvaFilter, bool withoutTaux,
                                                                   uint16_t firstMonth, uint16_t firstYear,
                                                                   uint16_t lastMonth, uint16_t lastYear)
    : VUVUserTauxTVAFilter_T(group, tvaSplit, statusMask, montantType, tvaFilter, withoutTaux, firstMonth,
                             firstYear, lastMonth, lastYear) {}
