// Settings of the reports: the period (the current year by default), which
// accounts the report covers and one option byte. Their only numbers are the two
// dates.
#pragma once

#include "records/RecordConventions.h"

using VUVLivreComptesType = uint8_t;

#pragma pack(push, 2)

// The places every report's settings keep: the period's two dates, which accounts,
// then one byte of the report's own.
template <class T>
constexpr bool VUVReportInfosLayout = sizeof(T) == 10 && offsetof(T, debut) == 0 && offsetof(T, fin) == 4 &&
                                      offsetof(T, whichComptes) == 8;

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
static_assert(VUVReportInfosLayout<VUVCategoriesReportInfos> &&
              offsetof(VUVCategoriesReportInfos, datePointage) == 9);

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
static_assert(VUVReportInfosLayout<KMBTVAReportInfos> && offsetof(KMBTVAReportInfos, sortByDateTva) == 9);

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
static_assert(VUVReportInfosLayout<VUVPeriodReportInfos>);

// Third parties.
struct VUVTiersReportInfos : VUVPeriodReportInfos {
    VUVTiersReportInfos() = default;
};
static_assert(VUVReportInfosLayout<VUVTiersReportInfos>);

// Fees.
struct VUVHonorairesReportInfos : VUVPeriodReportInfos {
    VUVHonorairesReportInfos() = default;
};
static_assert(VUVReportInfosLayout<VUVHonorairesReportInfos>);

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
static_assert(VUVReportInfosLayout<VUVLivreComptesInfos> && offsetof(VUVLivreComptesInfos, type) == 9);

#pragma pack(pop)
