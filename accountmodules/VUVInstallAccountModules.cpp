#include "accountmodules/VUVInstallAccountModules.h"

#include "account/VUVCompteWindows.h"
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
    VUVCompteWindows windows = VUVGetCompteWindows();
    windows.showBilan = &VUVShowCompteBilan;
    windows.showBilanCroise = &VUVShowCompteBilanCroise;
    windows.showCategories = [](VUVCompte& compte) { VUVOpenCompteCategoriesListe(compte); };
    windows.showReleves = &VUVShowCompteReleves;
    windows.showTresor = &VUVShowCompteTresor;
    windows.showTitres = &VUVShowCompteTitres;
    windows.showNotes = &VUVShowCompteNotes;
    windows.showWeb = &VUVShowCompteWeb;
    windows.showRecords = [](VUVCompte& compte, uint8_t kind) {
        if (kind <= uint8_t(VUVCompteRecordsKind::kAffectations))
            VUVOpenCompteRecordsListe(compte, VUVCompteRecordsKind(kind));
    };
    windows.showFiltres = &VUVShowCompteFiltres;
    windows.showAffectations = &VUVShowCompteAffectations;
    VUVSetCompteWindows(windows);
}
