// The group's accounting reports (VAT, third parties, categories, fees) and the
// accountant's file live on the module floor (accounting/), which puts their makers here
// at start-up, with the VAT report's print preview: the group builds them for given
// settings through these. Without a maker the group makes nothing and previews nothing.
#pragma once

class CPPrintable;
class CPPrintFormat;
class VUVUserPreferences;
struct KMBTVAReportInfos;
struct VUVCategoriesReportInfos;
struct VUVDossierComptableInfos;
struct VUVHonorairesReportInfos;
struct VUVTiersReportInfos;

// Each makes a new printable over the group, the settings and the format; the caller
// owns it.
struct VUVUserReportMakers {
    CPPrintable* (*tva)(VUVUserPreferences&, const KMBTVAReportInfos&, CPPrintFormat&) = nullptr;
    CPPrintable* (*tiers)(VUVUserPreferences&, const VUVTiersReportInfos&, CPPrintFormat&) = nullptr;
    CPPrintable* (*categories)(VUVUserPreferences&, const VUVCategoriesReportInfos&, CPPrintFormat&) = nullptr;
    CPPrintable* (*honoraires)(VUVUserPreferences&, const VUVHonorairesReportInfos&, CPPrintFormat&) = nullptr;
    CPPrintable* (*dossier)(VUVUserPreferences&, const VUVDossierComptableInfos&, CPPrintFormat&) = nullptr;
    // The page setup of the format, then, when it is accepted, the VAT report's print
    // preview; false when it was cancelled.
    bool (*previewTVA)(VUVUserPreferences&, const KMBTVAReportInfos&, CPPrintFormat&) = nullptr;
};
