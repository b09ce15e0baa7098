#include "register/VUVInstallRegister.h"

#include "account/VUVCompteWindows.h"
#include "app/VUVContainerWindows.h"
#include "mainwindow/VUVAboutBox.h"
#include "mainwindow/VUVDetail.h"
#include "mainwindow/VUVModule.h"
#include "mainwindow/VUVShowView.h"
#include "mainwindow/VUVSmallNote.h"
#include "records/VUVEntryEditors.h"
#include "register/VUV3CompteList.h"
#include "register/VUVAffectationDialogs.h"
#include "register/VUVChooseComptesDialog.h"
#include "register/VUVCompteContactDialog.h"
#include "register/VUVCompteListVirement.h"
#include "register/VUVDeviseDialog.h"
#include "register/VUVEmpruntDialog.h"
#include "register/VUVEntryDialogs.h"
#include "register/VUVModeChequierDialogs.h"
#include "register/VUVOpenEventsDialog.h"
#include "register/VUVOperationDialog.h"
#include "register/VUVSousOperationDialog.h"
#include "ui/CPInstallUserInterface.h"
#include "ui/CPWindow.h"
#include "ui/VUV3CompteImportAssistantForm.h"
#include "ui/VUV3RepairAssistantForm.h"

#include <memory>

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

bool WindowIsVisible(CPWindow* window) {
    return window->IsVisible();
}

bool ChooseComptes(const std::vector<FSSpec>& files, std::vector<FSSpec>& chosen) {
    return VUVChooseComptesDialog(files, chosen);
}

std::unique_ptr<VUVOperationEditor> OperationEditor(VUVCompte& compte, PlatformPoint* position) {
    return std::make_unique<VUVCompteOperationDialog>(&compte, position);
}

std::unique_ptr<VUVSousOperationEditor> SousOperationEditor(VUVCompte& compte, PlatformPoint* position) {
    return std::make_unique<VUVCompteSsOperationDialog>(compte, position);
}

VUVCompteListServices* ListServices(VUVModule* list) {
    return dynamic_cast<VUVCompteList*>(list);
}

CPModelObject* ModuleObject(VUVModule* module) {
    return module;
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
    windows.moduleObject = &ModuleObject;
    windows.showAbout = &VUVShowAboutBox;
    windows.windowIsVisible = &WindowIsVisible;
    windows.openPage = &VUVOpenShowView;
    windows.closePage = &VUVCloseShowView;
    windows.pageCanShow = &VUVShowViewCanShow;
    windows.showPage = &VUVShowShowView;
    VUVSetContainerWindows(windows);

    VUVCompteWindows compte;
    compte.chooseChequier = &VUVCompteChooseChequierDialog;
    compte.chooseVirement = &VUVCompteChooseVirementDialog;
    compte.openEvents = &VUVCompteEventsDialog;
    compte.chooseComptes = &ChooseComptes;
    compte.operationEditor = &OperationEditor;
    compte.sousOperationEditor = &SousOperationEditor;
    compte.showListe = &VUVShowVUV3CompteList;
    compte.listServices = &ListServices;
    compte.compteAssistant = &VUVShowCompteAssistant;
    compte.repairAssistant = &VUVShowRepairAssistant;
    VUVSetCompteWindows(compte);

    VUVInstallDetailWindows();
}
