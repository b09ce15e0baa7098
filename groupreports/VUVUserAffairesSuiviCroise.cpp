#include "groupreports/VUVUserAffairesSuiviCroise.h"

using CroiseK = VUVCroiseKind;
const VUVSuiviCroiseConfig VUVUserAffairesTiersSuiviCroise::kConfig{
    CroiseK::kAffaires, false, CroiseK::kTiers, true, 42, 1023, kVUVUserSuiviCroiseModules + 11};
const VUVSuiviCroiseConfig VUVUserAffairesAffectationsSuiviCroise::kConfig{
    CroiseK::kAffaires, false, CroiseK::kAffectations, false, 41, 1023, kVUVUserSuiviCroiseModules + 12};
const VUVSuiviCroiseConfig VUVUserAffairesCategoriesSuiviCroise::kConfig{
    CroiseK::kAffaires, false, CroiseK::kCategories, false, 40, 1023, kVUVUserSuiviCroiseModules + 13};
