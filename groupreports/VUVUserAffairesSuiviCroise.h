// The group's deals crossed with its third parties, its allocations and its categories:
// three make-ups of the group's cross-tracking table, deals on the rows.
#pragma once

#include "groupreports/VUVUserSuiviCroise.h"

VUV_SUIVI_CROISE(VUVUserAffairesTiersSuiviCroise);
VUV_SUIVI_CROISE(VUVUserAffairesAffectationsSuiviCroise);
VUV_SUIVI_CROISE(VUVUserAffairesCategoriesSuiviCroise);
