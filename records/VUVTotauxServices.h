// What the scripting objects ask of a document's totals engine. The engine
// implements it; the year and month objects see it only through this interface.
#pragma once

#include <cstdint>

struct ExtMontantSet;

class VUVTotauxServices {
public:
    virtual ~VUVTotauxServices() = default;

    // Totals of one month (1 to 12) of a year; cleared (all zero) when there are none.
    virtual void GetCategorieTotaux(short categorie, short month, short year, ExtMontantSet& totals) = 0;
    virtual void GetPosteTotaux(short poste, short month, short year, ExtMontantSet& totals) = 0;
    virtual void GetFiltreMonthTotaux(short filtre, short month, short year, ExtMontantSet& totals) = 0;
    // A post's budget of one month; 0 when the post or the month has none.
    virtual double GetBudgetValue(short poste, short month, short year) = 0;
    virtual void SetBudgetValue(short poste, short month, short year, double amount) = 0;
};
