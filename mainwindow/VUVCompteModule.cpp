#include "mainwindow/VUVCompteModule.h"

#include "account/VUVCompte.h"
#include "app/VUVContainer.h"
#include "core/CPElision.h"
#include "core/CPString.h"
#include "group/VUVUserPreferences.h"
#include "group/VUVUserSets.h"
#include "mainwindow/VUVPrint.h"
#include "records/Operation.h"
#include "ui/CPWindow.h"

VUVCompteModule::VUVCompteModule(VUVCompte& compte, short id)
    : VUVModule(VUVModuleSupervisor(), &compte, id, compte.GetWindowPos(), compte.GetPageSetup()),
      CPLifeDependant(compte),
      mCompte(compte) {
    mCompte.AddModule(this);
}

VUVCompteModule::~VUVCompteModule() {
    mCompte.RemoveModule(this);
}

void VUVCompteModule::ICompteModule() {
    mCompte.AddListener(this, true);
}

void VUVCompteModule::ICompteModule(CPWindow* window) {
    IModule(window);
    if (CPWindow* w = GetWindow()) {
        FSSpec file{};
        mCompte.GetCompteIdentifier(file);
        w->AssociatesWithFile(file);
    }
    if (gContainer) gContainer->AddListener(this, true);
    if (VUVUserPreferences* group = VUVGetUserPreferences()) {
        group->AddListener(this, true);
        if (CPResourceSet* devises = group->GetDevises()) devises->AddListener(this, true);
    }
    ICompteModule();
}

void VUVCompteModule::Preload() {
    Operation op;
    int32_t id = 0;
    for (bool more = mCompte.GetFirstOperation(op, id); more; more = mCompte.GetNextOperation(op, id)) {
        AddOperation(id, op);
        if (op.sousOpsNbr <= 0) continue;
        SousOperation s;
        int32_t sid = 0;
        for (bool line = mCompte.GetFirstSousOperation(op, &s, &sid); line;
             line = mCompte.GetNextSousOperation(op, &s, &sid))
            AddSousOperation(id, op, sid, s);
    }
    BroadcastMessage(kVUVCompteModuleMessage, kVUVCompteModulePreloaded, nullptr);
}

void VUVCompteModule::Reset() {
    mOperationsNbr = 0;
    mTotaux.Clear();
    BroadcastMessage(kVUVCompteModuleMessage, kVUVCompteModuleReset, nullptr);
}

void VUVCompteModule::SetOperationsNbr(uint32_t count) {
    mOperationsNbr = count;
    BroadcastMessage(kVUVCompteModuleMessage, kVUVCompteModuleCountChanged, &count);
}

void VUVCompteModule::SetTotaux(const ExtMontantSet& totaux) {
    mTotaux = totaux;
    ExtMontantSet copy = totaux;
    BroadcastMessage(kVUVCompteModuleMessage, kVUVCompteModuleTotauxChanged, &copy);
}

unsigned char* VUVCompteModule::GetNamedTitle(short strings, short index, unsigned char* title) {
    CPString(strings, index).GetString(title);
    unsigned char name[256] = {0};
    mCompte.GetName(name);
    return CPStrInsertName(title, 1, name);
}

uint32_t VUVCompteModule::GetMainDeviseCode() {
    return mCompte.GetCompteDevise();
}

void VUVCompteModule::AddOperation(int32_t id, Operation& op) {
    const double montant = op.montant;
    mTotaux.Add(op.status, montant, montant > 0);
    ++mOperationsNbr;
    VUVCompteOperationMessage message{id, &op};
    BroadcastMessage(kVUVCompteModuleMessage, kVUVCompteModuleOperationAdded, &message);
}

void VUVCompteModule::ModifyOperation(int32_t id, Operation& oldOp, Operation& newOp) {
    const double oldMontant = oldOp.montant, newMontant = newOp.montant;
    mTotaux.Add(oldOp.status, -oldMontant, oldMontant > 0);
    mTotaux.Add(newOp.status, newMontant, newMontant > 0);
    VUVCompteModifyOperationMessage message{id, &oldOp, &newOp};
    BroadcastMessage(kVUVCompteModuleMessage, kVUVCompteModuleOperationModified, &message);
}

void VUVCompteModule::DeleteOperation(int32_t id, Operation& op) {
    const double montant = op.montant;
    mTotaux.Add(op.status, -montant, montant > 0);
    if (mOperationsNbr) --mOperationsNbr;
    VUVCompteOperationMessage message{id, &op};
    BroadcastMessage(kVUVCompteModuleMessage, kVUVCompteModuleOperationDeleted, &message);
}

void VUVCompteModule::AddSousOperation(int32_t opId, Operation& op, int32_t sousOpId, SousOperation& sousOp) {
    VUVCompteSousOperationMessage message{opId, &op, sousOpId, &sousOp};
    BroadcastMessage(kVUVCompteModuleMessage, kVUVCompteModuleSousOperationAdded, &message);
}

void VUVCompteModule::ModifySousOperation(int32_t opId, Operation& op, int32_t sousOpId, SousOperation& oldSousOp,
                                          SousOperation& newSousOp) {
    VUVCompteModifySousOperationMessage message{opId, &op, sousOpId, &oldSousOp, &newSousOp};
    BroadcastMessage(kVUVCompteModuleMessage, kVUVCompteModuleSousOperationModified, &message);
}

void VUVCompteModule::DeleteSousOperation(int32_t opId, Operation& op, int32_t sousOpId, SousOperation& sousOp) {
    VUVCompteSousOperationMessage message{opId, &op, sousOpId, &sousOp};
    BroadcastMessage(kVUVCompteModuleMessage, kVUVCompteModuleSousOperationDeleted, &message);
}

void VUVCompteModule::ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) {
    if (broadcastClass == kVUVCompteMessage && sender == static_cast<CPBroadcaster*>(&mCompte)) {
        switch (code) {
        case kVUVCompteDeviseChanged:
            DevisesChanged();
            break;
        case kVUVCompteOperationAdded: {
            auto* m = static_cast<VUVCompteOperationMessage*>(data);
            if (m) AddOperation(m->id, *m->operation);
            break;
        }
        case kVUVCompteOperationModified: {
            auto* m = static_cast<VUVCompteModifyOperationMessage*>(data);
            if (m) ModifyOperation(m->id, *m->oldOperation, *m->newOperation);
            break;
        }
        case kVUVCompteOperationDeleted: {
            auto* m = static_cast<VUVCompteOperationMessage*>(data);
            if (m) DeleteOperation(m->id, *m->operation);
            break;
        }
        case kVUVCompteSousOperationAdded: {
            auto* m = static_cast<VUVCompteSousOperationMessage*>(data);
            if (m) AddSousOperation(m->operationId, *m->operation, m->sousOperationId, *m->sousOperation);
            break;
        }
        case kVUVCompteSousOperationModified: {
            auto* m = static_cast<VUVCompteModifySousOperationMessage*>(data);
            if (m)
                ModifySousOperation(m->operationId, *m->operation, m->sousOperationId, *m->oldSousOperation,
                                    *m->newSousOperation);
            break;
        }
        case kVUVCompteSousOperationDeleted: {
            auto* m = static_cast<VUVCompteSousOperationMessage*>(data);
            if (m) DeleteSousOperation(m->operationId, *m->operation, m->sousOperationId, *m->sousOperation);
            break;
        }
        default:
            break;
        }
    }
    VUVModule::ListenTo(sender, broadcastClass, code, data);
}

bool VUVCompteModule::GetCommandState(uint32_t command, bool* enabled, bool* checked) {
    if (GetStatusCommandState(command, enabled, checked)) return true;
    VUVUserPreferences* group = VUVGetUserPreferences();
    return VUVModule::GetCommandState(command, enabled, checked) ||
           mCompte.GetCommandState(command, enabled, checked) ||
           (group && group->GetCommandState(command, enabled, checked));
}

bool VUVCompteModule::DoCommand(uint32_t command) {
    if (DoStatusCommand(command)) return true;
    VUVUserPreferences* group = VUVGetUserPreferences();
    return VUVModule::DoCommand(command) || mCompte.DoCommand(command) || (group && group->DoCommand(command));
}

bool VUVCompteModule::GetSubModelCount(uint32_t classCode, uint32_t& count) {
    if (classCode == kVUVOperationClass) {
        count = mOperationsNbr;
        return true;
    }
    count = 0;
    return VUVModule::GetSubModelCount(classCode, count);
}

bool VUVCompteModule::GetObjectIndex(uint32_t& index) {
    short n = 0;
    if (!mCompte.GetModuleIndex(this, &n)) return false;
    index = uint32_t(n);
    return true;
}

CPPrintPreview* VUVCompteModule::MakePrintPreview(CPPrintable& printable, CPPrintFormat& format) {
    VUVWindowPosSet* positions = mCompte.GetWindowPos();
    if (!positions) return nullptr;
    Str255 title = {};
    if (CPWindow* window = GetWindow()) window->GetName(title);
    // The preview shows the module's pages: it goes with the module, never after it.
    return new VUVPrintPreview(GetSupervisor(), *this, &printable, format, CPString(title), *positions);
}
