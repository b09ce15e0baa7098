// Settings of the reports: the period (the current year by default), which
// accounts the report covers and one option byte. Their only numbers are the two
// dates.
#pragma once

#include "records/RecordConventions.h"

using VUVLivreComptesType = uint8_t;

#pragma pack(push, 2)

struct VUVCategoriesReportInfos {
    VUVCategoriesReportInfos();

    void ByteSwap();
    void Encode(const CPDataEncoding& encoding);
    void Decode(const CPDataEncoding& encoding);

    CPDate debut = 0;
    CPDate fin = 0;
    ReportWhichComptes whichComptes = 0;
    Boolean datePointage = 0; // by reconciliation date
};
static_assert(sizeof(VUVCategoriesReportInfos) == 10);
static_assert(offsetof(VUVCategoriesReportInfos, debut) == 0);
static_assert(offsetof(VUVCategoriesReportInfos, fin) == 4);
static_assert(offsetof(VUVCategoriesReportInfos, whichComptes) == 8);
static_assert(offsetof(VUVCategoriesReportInfos, datePointage) == 9);

struct KMBTVAReportInfos {
    KMBTVAReportInfos();

    void ByteSwap();
    void Encode(const CPDataEncoding& encoding);
    void Decode(const CPDataEncoding& encoding);

    CPDate debut = 0;
    CPDate fin = 0;
    ReportWhichComptes whichComptes = 0;
    Boolean sortByDateTva = 1;
};
static_assert(sizeof(KMBTVAReportInfos) == 10);
static_assert(offsetof(KMBTVAReportInfos, debut) == 0);
static_assert(offsetof(KMBTVAReportInfos, fin) == 4);
static_assert(offsetof(KMBTVAReportInfos, whichComptes) == 8);
static_assert(offsetof(KMBTVAReportInfos, sortByDateTva) == 9);

// The reports with no option byte.
struct VUVPeriodReportInfos {
    VUVPeriodReportInfos();

    void ByteSwap();
    void Encode(const CPDataEncoding& encoding);
    void Decode(const CPDataEncoding& encoding);

    CPDate debut = 0;
    CPDate fin = 0;
    ReportWhichComptes whichComptes = 0;
    uint8_t pad1 = 0;
};
static_assert(sizeof(VUVPeriodReportInfos) == 10);

// Third parties.
struct VUVTiersReportInfos : VUVPeriodReportInfos {
    VUVTiersReportInfos() = default;
};
static_assert(sizeof(VUVTiersReportInfos) == 10);
static_assert(offsetof(VUVTiersReportInfos, debut) == 0);
static_assert(offsetof(VUVTiersReportInfos, fin) == 4);
static_assert(offsetof(VUVTiersReportInfos, whichComptes) == 8);

// Fees.
struct VUVHonorairesReportInfos : VUVPeriodReportInfos {
    VUVHonorairesReportInfos() = default;
};
static_assert(sizeof(VUVHonorairesReportInfos) == 10);
static_assert(offsetof(VUVHonorairesReportInfos, debut) == 0);
static_assert(offsetof(VUVHonorairesReportInfos, fin) == 4);
static_assert(offsetof(VUVHonorairesReportInfos, whichComptes) == 8);

// Ledgers.
struct VUVLivreComptesInfos {
    VUVLivreComptesInfos();

    void ByteSwap();
    void Encode(const CPDataEncoding& encoding);
    void Decode(const CPDataEncoding& encoding);

    CPDate debut = 0;
    CPDate fin = 0;
    ReportWhichComptes whichComptes = 0;
    VUVLivreComptesType type = 0;
};
static_assert(sizeof(VUVLivreComptesInfos) == 10);
static_assert(offsetof(VUVLivreComptesInfos, debut) == 0);
static_assert(offsetof(VUVLivreComptesInfos, fin) == 4);
static_assert(offsetof(VUVLivreComptesInfos, whichComptes) == 8);
static_assert(offsetof(VUVLivreComptesInfos, type) == 9);

#pragma pack(pop)
