#include "accountmodules/VUVInstallAccountModules.h"

#include "account/VUVCompteWindows.h"
#include "account/VUVDocumentHooks.h"
#include "accountmodules/VUVCompteAffectations.h"
#include "accountmodules/VUVCompteBilan.h"
#include "accountmodules/VUVCompteBilanCroise.h"
#include "accountmodules/VUVCompteBusinessListes.h"
#include "accountmodules/VUVCompteCategoriesListe.h"
#include "accountmodules/VUVCompteFiltres.h"
#include "accountmodules/VUVCompteNotes.h"
#include "accountmodules/VUVCompteReleves.h"
#include "accountmodules/VUVCompteTresor.h"
#include "accountmodules/VUVCompteWeb.h"
#include "accountmodules/VUVCompteTitres.h"

void VUVInstallAccountModules() {
    gDocumentHooks.compte.showBilan = &VUVShowCompteBilan;
    gDocumentHooks.compte.showBilanCroise = &VUVShowCompteBilanCroise;
    gDocumentHooks.compte.showCategories = [](VUVCompte& compte) { VUVOpenCompteCategoriesListe(compte); };
    gDocumentHooks.compte.showReleves = &VUVShowCompteReleves;
    gDocumentHooks.compte.showTresor = &VUVShowCompteTresor;
    gDocumentHooks.compte.showTitres = &VUVShowCompteTitres;
    gDocumentHooks.compte.showNotes = &VUVShowCompteNotes;
    gDocumentHooks.compte.showWeb = &VUVShowCompteWeb;
    gDocumentHooks.compte.showRecords = [](VUVCompte& compte, uint8_t kind) {
        if (kind <= uint8_t(VUVCompteRecordsKind::kAffectations))
            VUVOpenCompteRecordsListe(compte, VUVCompteRecordsKind(kind));
    };
    gDocumentHooks.compte.showFiltres = &VUVShowCompteFiltres;
    gDocumentHooks.compte.showAffectations = &VUVShowCompteAffectations;
}
