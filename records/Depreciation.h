// Depreciation of fixed assets: rate, declining-balance coefficient, depreciation
// window and, for one fiscal year, the year's depreciation, the depreciation
// accumulated before it and the net book value. Nothing is stored: every figure
// is recomputed from the asset. Fiscal years end on the day and month of a given
// fiscal-year end date.
#pragma once

#include "records/RecordConventions.h"

#include <cstdint>

namespace VUVDepreciation {

enum : ImmobilisationType { kLineaire = 1, kDegressif = 2 };

// The fields of a fixed asset that the rules read.
struct Asset {
    CPDate dateAchat = 0;
    double montantAchat = 0;
    ImmobilisationType type = 0; // 1 straight-line, 2 declining-balance, else nothing
    int32_t duree = 60;          // months
    double pourcentagePro = 100; // business-use share, percent
    bool sortie = false;
    CPDate dateSortie = 0;
    double montantCession = 0;
    bool calcul360 = false; // straight-line fractions in 30-day months of a 360-day year
};

// The view of a fixed-asset record (packed fields read by value).
template <class R> Asset AssetOf(const R& r) {
    Asset a;
    a.dateAchat = r.dateAchat;
    a.montantAchat = r.montantAchat;
    a.type = r.type;
    a.duree = r.duree;
    a.pourcentagePro = r.pourcentagePro;
    a.sortie = r.sortie != 0;
    a.dateSortie = r.dateSortie;
    a.montantCession = r.montantCession;
    a.calcul360 = r.calcul360 != 0;
    return a;
}

// Purchase and disposal amounts times the business-use share.
double GetMontantAchat(const Asset& asset);
double GetMontantCession(const Asset& asset);
// The purchase date (straight-line), the first day of its month (declining-balance), else 0.
CPDate GetDebutAmortissement(const Asset& asset);
double GetCoeffDegressif(const Asset& asset);
// Yearly rate in percent; declining-balance includes the coefficient.
double GetTaux(const Asset& asset);
// The depreciation window, days at 0:00; left unchanged for other types.
void GetPeriodeAmortissement(const Asset& asset, CPDate fiscalYearEnd, CPDate& begin, CPDate& end);
// The figures of the fiscal year that holds date, rounded to decimals. false when
// nothing applies (another type, or date before the window); three zeros when the
// asset was disposed of or fully depreciated before that year.
bool GetAmortissement(const Asset& asset, CPDate date, CPDate fiscalYearEnd, int16_t decimals,
                      double& amortissement, double& cumul, double& valeurNette);

} // namespace VUVDepreciation
