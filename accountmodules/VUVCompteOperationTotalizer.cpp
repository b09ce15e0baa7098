#include "accountmodules/VUVCompteOperationTotalizer.h"

VUVCompteAffectationsTotaux::VUVCompteAffectationsTotaux(VUVCompte& compte)
    : VUVCompteOperationTotalizer_T<VUVOperationResTimeTotalizer>(compte) {
    SetResourceSet(compte.GetAffectations());
}

VUVCompteBilanCroiseTotaux::VUVCompteBilanCroiseTotaux(VUVCompte& compte)
    : VUVCompteOperationTotalizer_T<VUVOperation2ResTotalizer>(compte) {
    SetResourceSet(compte.GetCategories(), compte.GetAffectations());
}
