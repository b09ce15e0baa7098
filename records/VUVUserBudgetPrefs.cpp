#include "records/VUVUserBudgetPrefs.h"

#include "core/CPDates.h"

PeriodRec VUVCurrentYearPeriod() {
    const uint16_t year = uint16_t(CPGetCurrentYear());
    PeriodRec period;
    period.begin = CPGetDate(1, 1, year);
    period.end = CPGetDate(31, 12, year);
    return period;
}

namespace {

// The module settings that show a period: displayMode and the period's two dates
// are their only numbers besides the currency, which is never swapped.
template <class T> void SwapPeriodModule(T& r) {
    r.displayMode = CPByteSwap(r.displayMode);
    r.period.ByteSwap();
}

template <class T> void EncodePeriodModule(T& r, const CPDataEncoding& encoding) {
    r.period.EncodeDates(encoding);
    if (CPNeedByteSwapping(encoding)) r.ByteSwap();
}

template <class T> void DecodePeriodModule(T& r, const CPDataEncoding& encoding) {
    if (CPNeedByteSwapping(encoding)) r.ByteSwap();
    r.period.DecodeDates(encoding);
}

} // namespace

void VUVUserBudgetPrefs::ByteSwap() {
    SwapPeriodModule(*this);
}
void VUVUserBudgetPrefs::Encode(const CPDataEncoding& encoding) {
    EncodePeriodModule(*this, encoding);
}
void VUVUserBudgetPrefs::Decode(const CPDataEncoding& encoding) {
    DecodePeriodModule(*this, encoding);
}

void VUVUserTdBPrefs::ByteSwap() {
    SwapPeriodModule(*this);
}
void VUVUserTdBPrefs::Encode(const CPDataEncoding& encoding) {
    EncodePeriodModule(*this, encoding);
}
void VUVUserTdBPrefs::Decode(const CPDataEncoding& encoding) {
    DecodePeriodModule(*this, encoding);
}

void VUVUserTiersPrefs::ByteSwap() {
    SwapPeriodModule(*this);
}
void VUVUserTiersPrefs::Encode(const CPDataEncoding& encoding) {
    EncodePeriodModule(*this, encoding);
}
void VUVUserTiersPrefs::Decode(const CPDataEncoding& encoding) {
    DecodePeriodModule(*this, encoding);
}

void VUVUserAffairesPrefs::ByteSwap() {
    SwapPeriodModule(*this);
}
void VUVUserAffairesPrefs::Encode(const CPDataEncoding& encoding) {
    EncodePeriodModule(*this, encoding);
}
void VUVUserAffairesPrefs::Decode(const CPDataEncoding& encoding) {
    DecodePeriodModule(*this, encoding);
}

void VUVUserVentesParArticlesPrefs::ByteSwap() {
    SwapPeriodModule(*this);
}
void VUVUserVentesParArticlesPrefs::Encode(const CPDataEncoding& encoding) {
    EncodePeriodModule(*this, encoding);
}
void VUVUserVentesParArticlesPrefs::Decode(const CPDataEncoding& encoding) {
    DecodePeriodModule(*this, encoding);
}

void VUVUserVentesParClientsPrefs::ByteSwap() {
    SwapPeriodModule(*this);
}
void VUVUserVentesParClientsPrefs::Encode(const CPDataEncoding& encoding) {
    EncodePeriodModule(*this, encoding);
}
void VUVUserVentesParClientsPrefs::Decode(const CPDataEncoding& encoding) {
    DecodePeriodModule(*this, encoding);
}

void VUVUserImmosPrefs::Encode(const CPDataEncoding& encoding) {
    finExercice = CPEncodeDate(finExercice, encoding);
    if (CPNeedByteSwapping(encoding)) ByteSwap();
}

void VUVUserImmosPrefs::Decode(const CPDataEncoding& encoding) {
    if (CPNeedByteSwapping(encoding)) ByteSwap();
    finExercice = CPDecodeDate(finExercice, encoding);
}
