#include "register/VUVInstallRegister.h"

#include "account/VUVCompteWindows.h"
#include "app/VUVContainerWindows.h"
#include "mainwindow/VUVDetail.h"
#include "mainwindow/VUVSmallNote.h"
#include "records/VUVEntryEditors.h"
#include "register/VUVAffectationDialogs.h"
#include "register/VUVChooseComptesDialog.h"
#include "register/VUVCompteContactDialog.h"
#include "register/VUVCompteListVirement.h"
#include "register/VUVDeviseDialog.h"
#include "register/VUVEmpruntDialog.h"
#include "register/VUVEntryDialogs.h"
#include "register/VUVModeChequierDialogs.h"
#include "register/VUVOpenEventsDialog.h"
#include "ui/CPInstallUserInterface.h"

namespace {

bool SmallNoteIsOpen(int32_t reference) {
    return VUVGetSmallNoteWindow(reference) != nullptr;
}

bool EmpruntPlacement(PlacementEmprunt* record, bool showCancel) {
    return VUVEmpruntPlacementDialog(record, showCancel);
}

bool NewEmpruntPlacement(PlacementEmpruntType type) {
    return VUVEmpruntPlacementDialog(type);
}

bool ChooseComptes(const std::vector<FSSpec>& files, std::vector<FSSpec>& chosen) {
    return VUVChooseComptesDialog(files, chosen);
}

} // namespace

void VUVInstallRegister() {
    CPInstallUserInterface();

    VUVEntryEditors editors;
    editors.categorie = &VUVCategorieDialog;
    editors.affectation = &VUVAffectationDialog;
    editors.mode = &VUVCompteModeDialog;
    editors.chequier = &VUVCompteChequierDialog;
    editors.titre = &VUVCompteTitreDialog;
    editors.telLibelle = &VUVCompteTelLibelleDialog;
    editors.sousOpPredefinie = &VUVCompteSousOpPredefinieDialog;
    editors.simulation = &VUVCompteSimulationDialog;
    editors.opAutomatique = &VUVCompteOpAutomatiqueDialog;
    editors.opPredefinie = &VUVCompteOpPredefinieDialog;
    editors.tauxTVA = &VUVTauxTVADialog;
    editors.devise = &VUVUserDeviseDialog;
    editors.poste = &VUVUserPosteDialog;
    editors.userCompte = &VUVUserCompteDialog;
    VUVSetEntryEditors(editors);

    VUVContainerWindows windows;
    windows.newSmallNote = &VUVNewSmallNote;
    windows.selectSmallNote = &VUVSelectSmallNote;
    windows.closeSmallNote = &VUVCloseSmallNote;
    windows.killSmallNote = &VUVKillSmallNote;
    windows.smallNoteIsOpen = &SmallNoteIsOpen;
    windows.empruntPlacement = &EmpruntPlacement;
    windows.newEmpruntPlacement = &NewEmpruntPlacement;
    VUVSetContainerWindows(windows);

    VUVCompteWindows compte;
    compte.chooseChequier = &VUVCompteChooseChequierDialog;
    compte.chooseVirement = &VUVCompteChooseVirementDialog;
    compte.openEvents = &VUVCompteEventsDialog;
    compte.chooseComptes = &ChooseComptes;
    VUVSetCompteWindows(compte);

    VUVInstallDetailWindows();
}
