#include "mainwindow/VUVModule.h"

#include "account/VUVCompte.h"
#include "app/VUV3Container.h"
#include "core/CPString.h"
#include "group/VUVUserPreferences.h"
#include "group/VUVUserSets.h"
#include "mainwindow/VUVPrint.h"
#include "mainwindow/VUVWindow.h"
#include "platform/MemoryHandle.h"
#include "records/VUVCompteDisplaySets.h"
#include "ui/CPDialogs.h"
#include "ui/CPMenuBar.h"

namespace {

// Supervises nothing: the windows of documents that name no supervisor of their own.
class NoSupervisor : public CPPlateformWindowOwnerSupervisor {};
NoSupervisor gNoSupervisor;

constexpr uint32_t kTypeProperty = CPFourCC("Type");
constexpr uint32_t kWindowClass = CPFourCC("cwin");

} // namespace

CPPlateformWindowOwnerSupervisor& VUVModuleSupervisor() {
    auto* app = dynamic_cast<VUV3Container*>(gContainer);
    CPPlateformWindowOwnerSupervisor* own = app ? app->GetWindowOwnerSupervisor() : nullptr;
    return own ? *own : gNoSupervisor;
}

VUVModule::VUVModule(CPPlateformWindowOwnerSupervisor& supervisor, CPModelObject* parent, short number,
                     VUVWindowPosSet* positions, VUVPageSetupSet* pageSetups)
    : CPCustomModelObject(parent, kVUVModuleClass),
      CPPrintableWindowOwner(supervisor),
      mNumber(number),
      mUndo(static_cast<CPModelObject*>(this)),
      mPositions(positions) {
    LoadPrintFormat(pageSetups, number);
}

VUVModule::~VUVModule() {
    // A module deleted with its document takes its menu out of the bar too.
    if (mModuleMenu > 0) CPMenuBar().RemoveMenu(mModuleMenu);
    SavePrintFormat(false);
    DeleteAllDependants();
}

void VUVModule::IModule(CPWindow* window) {
    if (window) {
        SetWindow(window);
    } else if (mPositions) {
        const unsigned char empty[1] = {0};
        auto* own = new VUVWindow(*mPositions, kVUVModuleWindowID, this, kCPDocumentWindow, empty,
                                  kCPWindowResizable | kCPWindowClosable | 8, nullptr);
        SetWindow(own);
        mOwnsWindow = true;
        KillWindowOnDelete(true);
        own->SetMinimumSize(kVUVModuleMinWidth, kVUVModuleMinHeight);
    }
    DevisesChanged();
}

void VUVModule::SetShowStatus(bool prevu, bool engage, bool pointe) {
    mShowPrevu = prevu;
    mShowEngage = engage;
    mShowPointe = pointe;
    BroadcastMessage(kVUVModuleMessage, kVUVModuleStatusChanged, nullptr);
}

void VUVModule::UserPrefsChanged() {
    VUVUserPreferences* group = VUVGetUserPreferences();
    if (!group) return;
    group->AddListener(this, true);
    if (CPResourceSet* devises = group->GetDevises()) devises->AddListener(this, true);
    DevisesChanged();
}

void VUVModule::LoadPrintFormat(VUVPageSetupSet* pageSetups, short number) {
    mNumber = number;
    mPageSetups = pageSetups;
    VUVLoadPageSetup(*this, pageSetups, number);
}

void VUVModule::SavePrintFormat(bool detach) {
    VUVSavePageSetup(*this, mPageSetups, mNumber);
    if (detach) mPageSetups = nullptr;
}

uint32_t VUVModule::GetMainDeviseCode() {
    VUVUserPreferences* group = VUVGetUserPreferences();
    return group ? group->GetDeviseRef() : 0;
}

void VUVModule::SetDeviseCode(uint32_t code) {
    mDeviseCode = code;
    uint32_t announced = code;
    BroadcastMessage(kVUVModuleMessage, kVUVModuleDeviseChanged, &announced);
}

short VUVModule::GetDeviseID() {
    VUVUserPreferences* group = VUVGetUserPreferences();
    return mDeviseCode && group ? group->DeviseCodeToId(mDeviseCode) : 0;
}

uint32_t VUVModule::GetDeviseCode() {
    if (mDeviseCode) return mDeviseCode;
    VUVUserPreferences* group = VUVGetUserPreferences();
    return group ? group->DeviseIdToCode(1) : 0;
}

unsigned char* VUVModule::GetDeviseName(unsigned char* name) {
    VUVUserPreferences* group = VUVGetUserPreferences();
    if (group) return group->GetDeviseName(mDeviseCode, name);
    if (name) name[0] = 0;
    return name;
}

void VUVModule::DevisesChanged() { SetDeviseCode(GetDeviseCode()); }

double VUVModule::MontantToDevise(double amount) {
    VUVUserPreferences* group = VUVGetUserPreferences();
    return group ? group->MontantToDevise(mDeviseCode, amount) : amount;
}

double VUVModule::DeviseToMontant(double amount) {
    VUVUserPreferences* group = VUVGetUserPreferences();
    return group ? group->DeviseToMontant(mDeviseCode, amount) : amount;
}

// An amount of one currency in another, through the group's rates; the amount already
// known in the target currency (known: its code) is taken as it is.
static double ConvertDevise(uint32_t from, uint32_t to, double amount, uint32_t knownCode, double knownAmount) {
    if (knownCode != 0 && knownCode == to) return knownAmount;
    VUVUserPreferences* group = VUVGetUserPreferences();
    return group ? group->MontantToDevise(to, group->DeviseToMontant(from, amount)) : amount;
}

double VUVModule::LocalDeviseToDevise(uint32_t localCode, double amount, uint32_t knownCode, double knownAmount) {
    if (GetDeviseCode() == localCode) return amount;
    return ConvertDevise(localCode, mDeviseCode, amount, knownCode, knownAmount);
}

double VUVModule::LocalDeviseToDevise(VUVCompte& compte, double amount, uint32_t, double) {
    return LocalDeviseToDevise(compte.GetCompteDevise(), amount, 0, 0.0);
}

double VUVModule::DeviseToLocalDevise(uint32_t localCode, double amount, uint32_t knownCode, double knownAmount) {
    if (GetDeviseCode() == localCode) return amount;
    return ConvertDevise(mDeviseCode, localCode, amount, knownCode, knownAmount);
}

double VUVModule::DeviseToLocalDevise(VUVCompte& compte, double amount, uint32_t, double) {
    return DeviseToLocalDevise(compte.GetCompteDevise(), amount, 0, 0.0);
}

void VUVModule::DisplayMessage(const unsigned char* text) { CPMessageDialog(text); }

void VUVModule::GetObjectName(unsigned char* name) {
    if (!name) return;
    name[0] = 0;
    if (CPWindow* window = GetWindow()) window->GetName(name);
}

bool VUVModule::GetObjectProperty(uint32_t property, CPModelValue& value) {
    if (property == kTypeProperty) {
        value = CPModelValue::Unsigned(GetModuleType());
        return true;
    }
    return CPCustomModelObject::GetObjectProperty(property, value);
}

bool VUVModule::GetSubModelCount(uint32_t classCode, uint32_t& count) {
    if (classCode != kWindowClass) return false;
    count = 1;
    return true;
}

bool VUVModule::GetSubModelByAbsolutePosition(uint32_t classCode, uint32_t position, CPModelObject*& object) {
    CPWindow* window = GetWindow();
    if (classCode != kWindowClass || position != 1 || !window) return false;
    object = window;
    return true;
}

void VUVModule::ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void*) {
    if (broadcastClass == kVUVContainerMessage && code == kVUVContainerGroupOpened) {
        UserPrefsChanged();
        return;
    }
    VUVUserPreferences* group = VUVGetUserPreferences();
    if (broadcastClass == kCPResourceSetMessage && group && group->GetDevises() &&
        sender == static_cast<CPBroadcaster*>(group->GetDevises()))
        DevisesChanged();
}

bool VUVModule::GetCommandState(uint32_t command, bool* enabled, bool* checked) {
    if (checked) *checked = false;
    switch (command) {
    case kVUVUndoCommand:
        return mUndo.GetCommandState(command, enabled, checked);
    case 12: case 13: case 14: case 15: case 16: case 18: case 500: case 501:
        if (enabled) *enabled = false;
        return true;
    case kVUVHelpCommand: {
        auto* app = dynamic_cast<VUV3Container*>(gContainer);
        if (enabled) *enabled = app && app->HelpAvailable(mNumber);
        return true;
    }
    default:
        return CPPrintableWindowOwner::GetCommandState(command, enabled, checked);
    }
}

bool VUVModule::DoCommand(uint32_t command) {
    switch (command) {
    case kVUVUndoCommand:
        return mUndo.DoCommand(command);
    case kVUVHelpCommand: {
        if (auto* app = dynamic_cast<VUV3Container*>(gContainer)) app->DisplayHelp(mNumber);
        return true;
    }
    default:
        return CPPrintableWindowOwner::DoCommand(command);
    }
}

// After the application's first menus, as the main window's displays put theirs.
void VUVModule::InstallMenus() {
    CPPrintableWindowOwner::InstallMenus();
    const short id = GetModuleMenuID();
    if (mModuleMenu > 0 || id == 0 || !OwnsWindow()) return;
    const int32_t made = CPMenuBar().InsertMenu(id, int32_t(id), 3);
    mModuleMenu = made > 0 ? made : 0;
}

void VUVModule::CleanUpMenus() {
    if (mModuleMenu > 0) CPMenuBar().RemoveMenu(mModuleMenu);
    mModuleMenu = 0;
    CPPrintableWindowOwner::CleanUpMenus();
}

bool VUVModule::GetStatusCommandState(uint32_t command, bool* enabled, bool* checked) {
    switch (command) {
    case kVUVShowPrevuCommand:
    case kVUVShowEngageCommand:
    case kVUVShowPointeCommand:
        *enabled = true;
        *checked = command == kVUVShowPrevuCommand   ? ShowPrevu()
                   : command == kVUVShowEngageCommand ? ShowEngage()
                                                      : ShowPointe();
        return true;
    case kVUVShowAllCommand:
        *enabled = !(ShowPrevu() && ShowEngage() && ShowPointe());
        *checked = false;
        return true;
    case 18:
        *enabled = true;
        *checked = false;
        return true;
    default:
        return false;
    }
}

bool VUVModule::DoStatusCommand(uint32_t command) {
    switch (command) {
    case kVUVShowPrevuCommand:
        SetShowStatus(!ShowPrevu(), ShowEngage(), ShowPointe());
        return true;
    case kVUVShowEngageCommand:
        SetShowStatus(ShowPrevu(), !ShowEngage(), ShowPointe());
        return true;
    case kVUVShowPointeCommand:
        SetShowStatus(ShowPrevu(), ShowEngage(), !ShowPointe());
        return true;
    case kVUVShowAllCommand:
        SetShowStatus(true, true, true);
        return true;
    default:
        return false;
    }
}
