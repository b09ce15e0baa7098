#include "accounting/VUVCompteTiersReports.h"

#include <limits>

namespace {

// The page titles in the third-party report's strings.
enum : short { kClientTitle = 50, kFournisseurTitle = 51 };

// Every date, in every account of the group's list.
VUVTiersReportInfos AllDates() {
    VUVTiersReportInfos settings;
    settings.debut = 0;
    settings.fin = std::numeric_limits<uint32_t>::max();
    settings.whichComptes = 2;
    return settings;
}

} // namespace

VUVCompteTiersReport::VUVCompteTiersReport(VUVUserPreferences& group, CPPrintFormat& format, short titleIndex)
    : VUVTiersReport(group, format), mTitle(titleIndex) {
    SetSettings(AllDates());
}

void VUVCompteTiersReport::Consider(VUVCompte& compte, short compteID, const Operation& op,
                                    const SousOperation* split, double net, double tva, double ttc) {
    const size_t before = mItems.size();
    VUVTiersReport::Consider(compte, compteID, op, split, net, tva, ttc);
    // Only the lines of the third party shown stay; none while there is none.
    if (mItems.size() > before && (mTiers == 0 || mItems.back().groupID != mTiers)) mItems.pop_back();
}

VUVCompteClientReport::VUVCompteClientReport(VUVUserPreferences& group, CPPrintFormat& format)
    : VUVCompteTiersReport(group, format, kClientTitle) {}

VUVCompteFournisseurReport::VUVCompteFournisseurReport(VUVUserPreferences& group, CPPrintFormat& format)
    : VUVCompteTiersReport(group, format, kFournisseurTitle) {}
