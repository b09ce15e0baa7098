// The base of every module that works on the whole group: it registers with the
// group, follows the group's broadcasts, knows which accounts are ticked for its
// kind of module, handles the status commands and passes its news on to its views
// as 'UMOD' messages. The twin of the account module base.
#pragma once

#include "group/VUVUserPreferences.h"
#include "mainwindow/VUVCompteModule.h"
#include "mainwindow/VUVModule.h"

#include <vector>

class VUVUserCompteServices;

constexpr uint32_t kVUVUserModuleMessage = CPFourCC("UMOD");
// Codes of 'UMOD', all without data.
enum : uint32_t {
    kVUVUserModuleReset = 1,
    kVUVUserModulePreloaded = 2,
    kVUVUserModuleFactureAdded = 3,
    kVUVUserModuleFactureModified = 4,
    kVUVUserModuleFactureDeleted = 5,
};

class VUVUserModule : public VUVModule, public CPLifeDependant {
public:
    // Becomes a dependant of the group and joins its module list.
    VUVUserModule(VUVUserPreferences& group, ModuleGlobal kind, short id);
    ~VUVUserModule() override;

    // Listens to the container, the group, its currencies and its accounts, then
    // Reset and Preload.
    virtual void IUserModule();
    // Invoice counter 0, 'UMOD' 1; concrete modules empty their totals first.
    virtual void Reset();
    // Each ticked account that is open and not closing through PreloadCompte, then 'UMOD' 2.
    virtual void Preload();
    virtual void PreloadCompte(VUVUserCompteServices&) {}
    virtual void CompteOpened(VUVUserCompteServices&) {}
    virtual void CompteClosed(VUVUserCompteServices&) {}
    // The accounts ticked for the module's kind.
    virtual short GetNbOfComptes();
    virtual bool GetNthCompte(short n, short* position);
    // The group positions of the accounts ticked for the module's kind, in their order.
    std::vector<short> GetComptesPositions();
    bool GetObjectIndex(uint32_t& index) override;
    // Invoices: the group's message data is passed on as it came.
    virtual void AddFacture(void* data);
    virtual void ModifyFacture(void* data);
    virtual void DeleteFacture(void* data);
    uint32_t GetFacturesNbr() const { return mFacturesNbr; }

    VUVUserPreferences& GetUserPrefs() const { return mGroup; }
    // The text (strings, index) with the group's name in its first place, into title.
    unsigned char* GetNamedTitle(short strings, short index, unsigned char* title);
    ModuleGlobal GetModuleKind() const { return mKind; }
    void UserPrefsChanged() override;

    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override;
    bool GetCommandState(uint32_t command, bool* enabled, bool* checked) override;
    bool DoCommand(uint32_t command) override;

private:
    void StopListening();

    uint32_t mFacturesNbr = 0;
    VUVUserPreferences& mGroup;
    CPResourceSet* mComptes;
    ModuleGlobal mKind;
};

// Brings the group's open module of a kind to the front, or makes one (make()) and opens
// it in its own window (open(module)) as an account's module is; the module shown.
template <class Make, class Open> VUVModule* VUVShowUserModule(VUVModule* shown, Make make, Open open) {
    VUVModule* module = shown;
    VUVShowCompteModule(
        shown,
        [&] {
            auto* made = make();
            module = made;
            return made;
        },
        open);
    return module;
}
