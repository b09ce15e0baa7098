#include "group/VUVUserReportMakers.h"

#include "group/VUVUserPreferences.h"
#include "graphics/CPPrintable.h"

namespace {
// Filled at start-up, before any group opens.
VUVUserReportMakers gMakers;

template <class Infos>
CPPrintable* Make(CPPrintable* (*maker)(VUVUserPreferences&, const Infos&, CPPrintFormat&), VUVUserPreferences& group,
                  const Infos& settings, CPPrintFormat& format) {
    return maker ? maker(group, settings, format) : nullptr;
}
} // namespace

void VUVSetUserReportMakers(const VUVUserReportMakers& makers) { gMakers = makers; }

const VUVUserReportMakers& VUVGetUserReportMakers() { return gMakers; }

CPPrintable* VUVUserPreferences::MakeTVAReport(const KMBTVAReportInfos& settings, CPPrintFormat& format) {
    return Make(gMakers.tva, *this, settings, format);
}

CPPrintable* VUVUserPreferences::MakeTiersReport(const VUVTiersReportInfos& settings, CPPrintFormat& format) {
    return Make(gMakers.tiers, *this, settings, format);
}

CPPrintable* VUVUserPreferences::MakeCategoriesReport(const VUVCategoriesReportInfos& settings,
                                                      CPPrintFormat& format) {
    return Make(gMakers.categories, *this, settings, format);
}

CPPrintable* VUVUserPreferences::MakeHonorairesReport(const VUVHonorairesReportInfos& settings,
                                                      CPPrintFormat& format) {
    return Make(gMakers.honoraires, *this, settings, format);
}

CPPrintable* VUVUserPreferences::MakeDossierComptable(const VUVDossierComptableInfos& settings, CPPrintFormat& format) {
    return Make(gMakers.dossier, *this, settings, format);
}

bool VUVUserPreferences::DoUserTVAReport(const KMBTVAReportInfos& settings) {
    // One page format shared by every group's VAT report, kept while the program runs.
    static CPPrintFormat sPrintFormat;
    return gMakers.previewTVA && gMakers.previewTVA(*this, settings, sPrintFormat);
}
