#include "mainwindow/VUVUserModule.h"

#include "records/VUVCompteDisplaySets.h"

#include "app/VUVContainer.h"
#include "core/CPElision.h"
#include "core/CPString.h"
#include "group/VUVUserCompteServices.h"
#include "group/VUVUserSets.h"

VUVUserModule::VUVUserModule(VUVUserPreferences& group, ModuleGlobal kind, short id)
    : VUVModule(VUVModuleSupervisor(), &group, id, dynamic_cast<VUVWindowPosSet*>(group.GetWindowPos()),
                dynamic_cast<VUVPageSetupSet*>(group.GetPageSetup())),
      CPLifeDependant(group), mGroup(group), mComptes(group.GetComptes()), mKind(kind) {
    mGroup.AddModule(this);
}

VUVUserModule::~VUVUserModule() {
    mGroup.RemoveModule(this);
}

void VUVUserModule::IUserModule() {
    if (gContainer) gContainer->AddListener(this, true);
    mGroup.AddListener(this, true);
    if (CPResourceSet* devises = mGroup.GetDevises()) devises->AddListener(this, true);
    if (mComptes) mComptes->AddListener(this, true);
    Reset();
    Preload();
}

void VUVUserModule::StopListening() {
    if (gContainer) gContainer->RemoveListener(this);
    if (CPResourceSet* devises = mGroup.GetDevises()) devises->RemoveListener(this);
    if (mComptes) mComptes->RemoveListener(this);
}

void VUVUserModule::Reset() {
    mFacturesNbr = 0;
    BroadcastMessage(kVUVUserModuleMessage, kVUVUserModuleReset, nullptr);
}

void VUVUserModule::Preload() {
    for (const short position : GetComptesPositions()) {
        VUVUserCompteServices* compte = nullptr;
        // Only accounts already open: preloading never opens one.
        if (mGroup.GetNthCompte(position, &compte, false) && compte && !compte->IsBeingClosed())
            PreloadCompte(*compte);
    }
    BroadcastMessage(kVUVUserModuleMessage, kVUVUserModulePreloaded, nullptr);
}

short VUVUserModule::GetNbOfComptes() {
    return mGroup.GetNbOfComptes(mKind);
}

bool VUVUserModule::GetNthCompte(short n, short* position) {
    return mGroup.GetNthCompte(n, mKind, position);
}

std::vector<short> VUVUserModule::GetComptesPositions() {
    return mGroup.GetComptesPositions(mKind);
}

unsigned char* VUVUserModule::GetNamedTitle(short strings, short index, unsigned char* title) {
    CPString(strings, index).GetString(title);
    unsigned char name[256] = {0};
    mGroup.GetName(name);
    return CPStrInsertName(title, 1, name);
}

bool VUVUserModule::GetObjectIndex(uint32_t& index) {
    unsigned long n = 0;
    if (!mGroup.GetModuleIndex(this, &n)) return false;
    index = uint32_t(n);
    return true;
}

void VUVUserModule::AddFacture(void*) {
    ++mFacturesNbr;
    BroadcastMessage(kVUVUserModuleMessage, kVUVUserModuleFactureAdded, nullptr);
}

void VUVUserModule::ModifyFacture(void*) {
    BroadcastMessage(kVUVUserModuleMessage, kVUVUserModuleFactureModified, nullptr);
}

void VUVUserModule::DeleteFacture(void*) {
    BroadcastMessage(kVUVUserModuleMessage, kVUVUserModuleFactureDeleted, nullptr);
}

void VUVUserModule::UserPrefsChanged() {
    // The accounts set may have been made again.
    if (mComptes) mComptes->RemoveListener(this);
    mComptes = mGroup.GetComptes();
    if (mComptes) mComptes->AddListener(this, true);
    VUVModule::UserPrefsChanged();
}

void VUVUserModule::ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) {
    if (broadcastClass == kVUVUserMessage && sender == static_cast<CPBroadcaster*>(&mGroup)) {
        switch (code) {
        case kVUVUserClosing:
            StopListening();
            return;
        case kVUVUserCompteOpened:
        case kVUVUserCompteClosing: {
            auto* compte = static_cast<VUVUserCompteServices*>(data);
            if (compte && mGroup.ModuleIsChecked(*compte, mKind)) {
                if (code == kVUVUserCompteOpened)
                    CompteOpened(*compte);
                else
                    CompteClosed(*compte);
            }
            break;
        }
        case kVUVUserFactureAdded:
            AddFacture(data);
            break;
        case kVUVUserFactureModified:
            ModifyFacture(data);
            break;
        case kVUVUserFactureDeleted:
            DeleteFacture(data);
            break;
        default:
            break;
        }
    }
    VUVModule::ListenTo(sender, broadcastClass, code, data);
}

bool VUVUserModule::GetCommandState(uint32_t command, bool* enabled, bool* checked) {
    if (GetStatusCommandState(command, enabled, checked)) return true;
    return VUVModule::GetCommandState(command, enabled, checked) ||
           mGroup.GetCommandState(command, enabled, checked) ||
           (gContainer && gContainer->GetCommandState(command, enabled, checked));
}

bool VUVUserModule::DoCommand(uint32_t command) {
    if (DoStatusCommand(command)) return true;
    return VUVModule::DoCommand(command) || mGroup.DoCommand(command) ||
           (gContainer && gContainer->HandOnCommand(command));
}
