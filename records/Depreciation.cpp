#include "records/Depreciation.h"

#include "core/CPDates.h"
#include "core/CPNumbers.h"
#include "records/FactureVariables.h"
#include "records/Schedules.h"
#include "records/UserCompte.h"
#include "records/VUVUserPreferencesServices.h"

#include <algorithm>
#include <limits>

namespace VUVDepreciation {

namespace {

constexpr uint32_t kDay = 86400;

CPDate Midnight(CPDate date) {
    return date - date % kDay;
}

// Whole days from a to b, both at 0:00 (negative when b is before a).
int64_t DaysBetween(CPDate a, CPDate b) {
    return (int64_t(b) - int64_t(a)) / int64_t(kDay);
}

// Months from the month of a to the month of b, both included.
int32_t MonthsBetween(CPDate a, CPDate b) {
    return (int32_t(CPGetYear(b)) - CPGetYear(a)) * 12 + CPGetMonth(b) - CPGetMonth(a) + 1;
}

// The fiscal year ending in year: fiscalYearEnd's day and month, clamped to the
// month's end (a year-end on 29 February falls on the 28th in other years).
CPDate FiscalYearEnd(CPDate fiscalYearEnd, int32_t year) {
    const CPDate end = Midnight(fiscalYearEnd);
    return DateOffset(end, int16_t(year - CPGetYear(end)), kTimeYears);
}

int16_t DureeMonths(const Asset& asset) {
    return int16_t(std::clamp<int32_t>(asset.duree, std::numeric_limits<int16_t>::min(),
                                       std::numeric_limits<int16_t>::max()));
}

// The part of a year from start to last in 30-day months of a 360-day year.
double Fraction360(CPDate start, CPDate last) {
    int16_t months = 0;
    while (months < 12 && DateOffset(start, int16_t(months + 1), kTimeMonths) < last)
        ++months;
    const int64_t days = DaysBetween(DateOffset(start, months, kTimeMonths), last);
    return double(30 * months + std::min<int64_t>(days, 30) + 1) / 360.0;
}

} // namespace

double GetMontantAchat(const Asset& asset) {
    return asset.montantAchat * asset.pourcentagePro / 100.0;
}

double GetMontantCession(const Asset& asset) {
    return asset.montantCession * asset.pourcentagePro / 100.0;
}

CPDate GetDebutAmortissement(const Asset& asset) {
    switch (asset.type) {
    case kLineaire:
        return asset.dateAchat;
    case kDegressif:
        return CPSetDayOfMonth(Midnight(asset.dateAchat), 1);
    default:
        return 0;
    }
}

double GetCoeffDegressif(const Asset& asset) {
    const CPDate achat = asset.dateAchat;
    const int32_t duree = asset.duree;
    if (duree < 36) return 1.0;
    if (achat >= CPGetDate(1, 2, 1996) && achat <= CPGetDate(31, 1, 1997)) {
        if (duree < 60) return 2.5;
        if (duree <= 72) return 3.0;
        return 3.5;
    }
    // The upper band starts at 79.92 months, so 79 months take the middle one.
    const bool upper = double(duree) >= 79.92;
    if (achat < CPGetDate(1, 1, 2001)) {
        if (duree < 60) return 1.5;
        return upper ? 2.5 : 2.0;
    }
    if (duree < 60) return 1.25;
    return upper ? 2.25 : 1.75;
}

double GetTaux(const Asset& asset) {
    double taux = asset.duree < 1 ? 100.0 : 100.0 / (double(asset.duree) / 12.0);
    if (asset.type == kDegressif) taux *= GetCoeffDegressif(asset);
    return taux;
}

void GetPeriodeAmortissement(const Asset& asset, CPDate fiscalYearEnd, CPDate& begin, CPDate& end) {
    CPDate start;
    switch (asset.type) {
    case kLineaire:
        start = Midnight(asset.dateAchat);
        break;
    case kDegressif: {
        // The start of the fiscal year holding the purchase.
        const CPDate achat = Midnight(asset.dateAchat);
        int32_t year = CPGetYear(achat);
        if (achat > FiscalYearEnd(fiscalYearEnd, year)) ++year;
        start = FiscalYearEnd(fiscalYearEnd, year - 1) + kDay;
        break;
    }
    default:
        return;
    }
    begin = start;
    end = DateOffset(start, DureeMonths(asset), kTimeMonths) - kDay;
}

namespace {

// The share of a straight-line year k held, [start, t] of the fiscal year [s, e]: the
// whole year, else its days (of 365, or of 360 in months of 30 days, where the closing
// year w1 completes a partial first one, whose share firstFraction keeps).
double LinearFraction(const Asset& asset, int32_t k, CPDate s, CPDate e, CPDate start, CPDate t, CPDate w1,
                      double& firstFraction) {
    if (start == s && t == e) return 1;
    if (!asset.calcul360) return double(DaysBetween(start, t) + 1) / 365.0;
    if (k == 1) return firstFraction = Fraction360(start, t);
    if (t >= w1 && firstFraction != 0) return 1 - firstFraction; // the closing year completes the partial first one
    return Fraction360(start, t); // a disposal or a date inside the year
}

// A declining-balance year k after the first, of the fiscal year [s, e] held over
// [start, t]: its depreciation a taken off the net value v.
void DecliningYear(int32_t k, int32_t years, double taux, CPDate s, CPDate e, CPDate start, CPDate t,
                   uint16_t places, double& a, double& v) {
    const auto R = [places](double x) { return CPArrondi(x, places); };
    a = R(taux / 100.0 * v);
    const int32_t yearsLeft = years + 1 - k; // this one included
    if (yearsLeft > 0 && a >= v / yearsLeft) {
        v = R(v - a);
    } else if (years <= k) {
        a = R(v);
        v = 0;
    } else {
        a = R(v / yearsLeft);
        v = R(v - a);
    }
    if (start > s || t < e) {
        // The months after the last day go back to the net value.
        const int32_t months = MonthsBetween(start, t);
        const double back = a * (12 - months) / 12.0;
        a = R(a - back);
        v = R(v + back);
    }
}

} // namespace

bool GetAmortissement(const Asset& asset, CPDate date, CPDate fiscalYearEnd, int16_t decimals,
                      double& amortissement, double& cumul, double& valeurNette) {
    if (asset.type != kLineaire && asset.type != kDegressif) return false;
    const uint16_t places = uint16_t(std::max<int16_t>(decimals, 0));
    const auto R = [places](double x) { return CPArrondi(x, places); };

    const double base = GetMontantAchat(asset);
    CPDate w0 = 0, w1 = 0;
    GetPeriodeAmortissement(asset, fiscalYearEnd, w0, w1);
    const CPDate day = Midnight(date);
    if (day < w0) return false;
    if (asset.duree == 0) {
        amortissement = base;
        cumul = 0;
        valeurNette = 0;
        return true;
    }
    if (day == w0) {
        amortissement = 0;
        cumul = 0;
        valeurNette = base;
        return true;
    }

    const CPDate debut = Midnight(GetDebutAmortissement(asset));
    int32_t year = CPGetYear(debut);
    CPDate e = FiscalYearEnd(fiscalYearEnd, year);
    if (debut > e) e = FiscalYearEnd(fiscalYearEnd, ++year);
    CPDate s = FiscalYearEnd(fiscalYearEnd, year - 1) + kDay;
    const CPDate x = Midnight(asset.dateSortie) - kDay; // the last day the asset was held
    const bool lineaire = asset.type == kLineaire;
    const double taux = GetTaux(asset);
    const int32_t years = asset.duree / 12;

    double v = base, a = 0, firstFraction = 0;
    for (int32_t k = 1;; ++k) {
        const CPDate start = std::max(s, w0);
        if (lineaire) {
            CPDate t = std::min({e, w1, day});
            if (asset.sortie) t = std::min(t, x);
            const double f = LinearFraction(asset, k, s, e, start, t, w1, firstFraction);
            a = R(taux / 100.0 * base * f);
            v = t >= w1 ? 0 : R(v - a);
        } else {
            CPDate t = e <= day ? std::min(e, w1) : day;
            if (asset.sortie && x < e) t = x;
            if (k == 1) {
                // Months held in the first year, from the purchase month to the year's
                // end or to the earlier last day.
                const int32_t months = MonthsBetween(debut, std::min(t, e));
                a = R(months / 12.0 * base * taux / 100.0);
                v = R(v - a);
            } else {
                DecliningYear(k, years, taux, s, e, start, t, places, a, v);
            }
        }

        if (e >= day) {
            amortissement = a;
            cumul = R(base - v - a);
            valeurNette = v;
            return true;
        }
        if ((asset.sortie && e >= x) || e >= w1) {
            // Gone or fully depreciated before the year asked.
            amortissement = 0;
            cumul = 0;
            valeurNette = 0;
            return true;
        }
        s = e + kDay;
        e = FiscalYearEnd(fiscalYearEnd, ++year);
    }
}

} // namespace VUVDepreciation

// ---- the asset record's own forms

bool Immobilisation::GetAmortissement(CPDate date, CPDate fiscalYearEnd, double* amortissement, double* cumul,
                                      double* valeurNette) const {
    const auto* group = dynamic_cast<const VUVFactureGroup*>(gUserPrefs);
    if (!group) return false;
    double a = 0, c = 0, v = 0;
    if (!VUVDepreciation::GetAmortissement(VUVDepreciation::AssetOf(*this), date, fiscalYearEnd,
                                           group->GetDecimals(), a, c, v))
        return false;
    if (amortissement) *amortissement = a;
    if (cumul) *cumul = c;
    if (valeurNette) *valeurNette = v;
    return true;
}

void Immobilisation::GetPeriodeAmortissement(CPDate fiscalYearEnd, CPDate* begin, CPDate* end) const {
    CPDate b = *begin, e = *end;
    VUVDepreciation::GetPeriodeAmortissement(VUVDepreciation::AssetOf(*this), fiscalYearEnd, b, e);
    *begin = b;
    *end = e;
}

double Immobilisation::GetTaux() const {
    return VUVDepreciation::GetTaux(VUVDepreciation::AssetOf(*this));
}

double Immobilisation::GetMontantAchat() const {
    return VUVDepreciation::GetMontantAchat(VUVDepreciation::AssetOf(*this));
}

double Immobilisation::GetMontantCession() const {
    return VUVDepreciation::GetMontantCession(VUVDepreciation::AssetOf(*this));
}
