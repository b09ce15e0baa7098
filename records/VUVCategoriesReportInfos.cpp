#include "records/VUVCategoriesReportInfos.h"

#include "records/VUVUserBudgetPrefs.h"

namespace {

template <class T> void SetCurrentYear(T& r) {
    const PeriodRec year = VUVCurrentYearPeriod();
    r.debut = year.begin;
    r.fin = year.end;
}

template <class T> void SwapReport(T& r) {
    r.debut = CPByteSwap(r.debut);
    r.fin = CPByteSwap(r.fin);
}

template <class T> void EncodeReport(T& r, const CPDataEncoding& encoding) {
    r.debut = CPEncodeDate(r.debut, encoding);
    r.fin = CPEncodeDate(r.fin, encoding);
    if (CPNeedByteSwapping(encoding)) SwapReport(r);
}

template <class T> void DecodeReport(T& r, const CPDataEncoding& encoding) {
    if (CPNeedByteSwapping(encoding)) SwapReport(r);
    r.debut = CPDecodeDate(r.debut, encoding);
    r.fin = CPDecodeDate(r.fin, encoding);
}

} // namespace

#define VUV_DEFINE_REPORT_INFOS(T)                                                                           \
    T::T() {                                                                                                 \
        SetCurrentYear(*this);                                                                               \
    }                                                                                                        \
    void T::ByteSwap() {                                                                                     \
        SwapReport(*this);                                                                                   \
    }                                                                                                        \
    void T::Encode(const CPDataEncoding& encoding) {                                                         \
        EncodeReport(*this, encoding);                                                                       \
    }                                                                                                        \
    void T::Decode(const CPDataEncoding& encoding) {                                                         \
        DecodeReport(*this, encoding);                                                                       \
    }

VUV_DEFINE_REPORT_INFOS(VUVCategoriesReportInfos)
VUV_DEFINE_REPORT_INFOS(KMBTVAReportInfos)
VUV_DEFINE_REPORT_INFOS(VUVTiersReportInfos)
VUV_DEFINE_REPORT_INFOS(VUVHonorairesReportInfos)
VUV_DEFINE_REPORT_INFOS(VUVLivreComptesInfos)
