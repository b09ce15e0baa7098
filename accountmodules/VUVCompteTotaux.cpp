#include "accountmodules/VUVCompteTotaux.h"

#include "account/VUVCompte.h"
#include "core/CPException.h"

void VUVCompteTotaux::ICompteTotaux() {
    mCompte.AddListener(this, true);
}

void VUVCompteTotaux::Unavailable() {
    throw CPException(kVUVTotauxUnavailable);
}
