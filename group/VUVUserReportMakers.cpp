#include "group/VUVUserReportMakers.h"

#include "account/VUVDocumentHooks.h"
#include "group/VUVUserPreferences.h"
#include "graphics/CPPrintable.h"

namespace {
template <class Infos>
CPPrintable* Make(CPPrintable* (*maker)(VUVUserPreferences&, const Infos&, CPPrintFormat&), VUVUserPreferences& group,
                  const Infos& settings, CPPrintFormat& format) {
    return maker ? maker(group, settings, format) : nullptr;
}
} // namespace

CPPrintable* VUVUserPreferences::MakeTVAReport(const KMBTVAReportInfos& settings, CPPrintFormat& format) {
    return Make(gDocumentHooks.userReports.tva, *this, settings, format);
}

CPPrintable* VUVUserPreferences::MakeTiersReport(const VUVTiersReportInfos& settings, CPPrintFormat& format) {
    return Make(gDocumentHooks.userReports.tiers, *this, settings, format);
}

CPPrintable* VUVUserPreferences::MakeCategoriesReport(const VUVCategoriesReportInfos& settings,
                                                      CPPrintFormat& format) {
    return Make(gDocumentHooks.userReports.categories, *this, settings, format);
}

CPPrintable* VUVUserPreferences::MakeHonorairesReport(const VUVHonorairesReportInfos& settings,
                                                      CPPrintFormat& format) {
    return Make(gDocumentHooks.userReports.honoraires, *this, settings, format);
}

CPPrintable* VUVUserPreferences::MakeDossierComptable(const VUVDossierComptableInfos& settings, CPPrintFormat& format) {
    return Make(gDocumentHooks.userReports.dossier, *this, settings, format);
}

bool VUVUserPreferences::DoUserTVAReport(const KMBTVAReportInfos& settings) {
    // One page format shared by every group's VAT report, kept while the program runs.
    static CPPrintFormat sPrintFormat;
    return gDocumentHooks.userReports.previewTVA &&
           gDocumentHooks.userReports.previewTVA(*this, settings, sPrintFormat);
}
