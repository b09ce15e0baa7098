#include "register/VUVInstallRegister.h"

#include "account/VUVCompteWindows.h"
#include "account/VUVDocumentHooks.h"
#include "app/VUVContainerWindows.h"
#include "mainwindow/VUVAboutBox.h"
#include "mainwindow/VUVModule.h"
#include "mainwindow/VUVShowView.h"
#include "mainwindow/VUVSmallNote.h"
#include "records/VUVEntryEditors.h"
#include "records/VUVRecordHooks.h"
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
    gRecordHooks.entryEditors.categorie = &VUVCategorieDialog;
    gRecordHooks.entryEditors.affectation = &VUVAffectationDialog;
    gRecordHooks.entryEditors.mode = &VUVCompteModeDialog;
    gRecordHooks.entryEditors.chequier = &VUVCompteChequierDialog;
    gRecordHooks.entryEditors.titre = &VUVCompteTitreDialog;
    gRecordHooks.entryEditors.telLibelle = &VUVCompteTelLibelleDialog;
    gRecordHooks.entryEditors.sousOpPredefinie = &VUVCompteSousOpPredefinieDialog;
    gRecordHooks.entryEditors.simulation = &VUVCompteSimulationDialog;
    gRecordHooks.entryEditors.opAutomatique = &VUVCompteOpAutomatiqueDialog;
    gRecordHooks.entryEditors.opPredefinie = &VUVCompteOpPredefinieDialog;
    gRecordHooks.entryEditors.devise = &VUVUserDeviseDialog;
    gRecordHooks.entryEditors.poste = &VUVUserPosteDialog;
    gRecordHooks.entryEditors.userCompte = &VUVUserCompteDialog;

    gDocumentHooks.container.newSmallNote = &VUVNewSmallNote;
    gDocumentHooks.container.selectSmallNote = &VUVSelectSmallNote;
    gDocumentHooks.container.closeSmallNote = &VUVCloseSmallNote;
    gDocumentHooks.container.killSmallNote = &VUVKillSmallNote;
    gDocumentHooks.container.smallNoteIsOpen = &SmallNoteIsOpen;
    gDocumentHooks.container.empruntPlacement = &EmpruntPlacement;
    gDocumentHooks.container.newEmpruntPlacement = &NewEmpruntPlacement;
    gDocumentHooks.container.moduleObject = &ModuleObject;
    gDocumentHooks.container.showAbout = &VUVShowAboutBox;
    gDocumentHooks.container.windowIsVisible = &WindowIsVisible;
    gDocumentHooks.container.openPage = &VUVOpenShowView;
    gDocumentHooks.container.closePage = &VUVCloseShowView;
    gDocumentHooks.container.pageCanShow = &VUVShowViewCanShow;
    gDocumentHooks.container.showPage = &VUVShowShowView;

    gDocumentHooks.compte.chooseChequier = &VUVCompteChooseChequierDialog;
    gDocumentHooks.compte.chooseVirement = &VUVCompteChooseVirementDialog;
    gDocumentHooks.compte.openEvents = &VUVCompteEventsDialog;
    gDocumentHooks.compte.chooseComptes = &ChooseComptes;
    gDocumentHooks.compte.operationEditor = &OperationEditor;
    gDocumentHooks.compte.sousOperationEditor = &SousOperationEditor;
    gDocumentHooks.compte.showListe = &VUVShowVUV3CompteList;
    gDocumentHooks.compte.listServices = &ListServices;
    gDocumentHooks.compte.compteAssistant = &VUVShowCompteAssistant;
    gDocumentHooks.compte.repairAssistant = &VUVShowRepairAssistant;
}
