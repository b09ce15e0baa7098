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

template <class T> void ReportDates(T& r, const CPRecordCoder& code) {
    r.debut = code.Date(r.debut);
    r.fin = code.Date(r.fin);
}

} // namespace

#define VUV_DEFINE_REPORT_INFOS(T)                                                                           \
    T::T() {                                                                                                 \
        SetCurrentYear(*this);                                                                               \
    }                                                                                                        \
    void T::ByteSwap() {                                                                                     \
        SwapReport(*this);                                                                                   \
    }                                                                                                        \
    KAMBRIO_RECORD_CODING(T, ReportDates<T>)

VUV_DEFINE_REPORT_INFOS(VUVCategoriesReportInfos)
VUV_DEFINE_REPORT_INFOS(KMBTVAReportInfos)
VUV_DEFINE_REPORT_INFOS(VUVPeriodReportInfos)
VUV_DEFINE_REPORT_INFOS(VUVLivreComptesInfos)
