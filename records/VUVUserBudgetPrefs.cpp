#include "records/VUVUserBudgetPrefs.h"

#include "core/CPDates.h"

PeriodRec VUVCurrentYearPeriod() {
    const uint16_t year = uint16_t(CPGetCurrentYear());
    PeriodRec period;
    period.begin = CPGetDate(1, 1, year);
    period.end = CPGetDate(31, 12, year);
    return period;
}

// The module settings that show a period: displayMode and the period's two dates
// are their only numbers besides the currency, which is never swapped.
template <class T> static void SwapPeriodModule(T& r) {
    r.displayMode = CPByteSwap(r.displayMode);
    r.period.ByteSwap();
}

#define VUV_DEFINE_PERIOD_MODULE(T)                                                                          \
    void T::ByteSwap() {                                                                                     \
        SwapPeriodModule(*this);                                                                             \
    }                                                                                                        \
    KAMBRIO_RECORD_CODING(T, VUVPeriodDates<T>)

VUV_DEFINE_PERIOD_MODULE(VUVPeriodModulePrefs)
VUV_DEFINE_PERIOD_MODULE(VUVPeriodModuleTTCPrefs)
VUV_DEFINE_PERIOD_MODULE(VUVUserTdBPrefs)
VUV_DEFINE_PERIOD_MODULE(VUVVentesPrefs)

static void ImmosDates(VUVUserImmosPrefs& r, const CPRecordCoder& code) {
    r.finExercice = code.Date(r.finExercice);
}

KAMBRIO_RECORD_CODING(VUVUserImmosPrefs, ImmosDates)
