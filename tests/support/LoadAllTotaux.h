// Every kind of the group's totals asked for, as the group's tables and graphs ask
// at their first showing (the securities aside: their period is the caller's).
#pragma once

#include "group/VUVUserTotaux.h"

inline void LoadAllTotaux(VUVUserTotaux& totaux) {
    if (!totaux.IsBilanLoaded()) totaux.LoadBilan();
    if (!totaux.IsBudgetLoaded()) totaux.LoadBudget();
    if (!totaux.IsFiltresLoaded()) totaux.LoadFiltres();
    if (!totaux.IsTresorLoaded()) totaux.LoadTresor();
    if (!totaux.IsTiersLoaded()) totaux.LoadTiers();
    if (!totaux.IsAffairesLoaded()) totaux.LoadAffaires();
    if (!totaux.IsVentesLoaded()) totaux.LoadVentes();
    if (!totaux.IsTdBLoaded()) totaux.LoadTdB();
}
