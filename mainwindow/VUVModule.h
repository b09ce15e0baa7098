// The base of every module (account modules, group modules, detail windows): the
// content of one window of its own or of one display of the main window. It owns an
// undo handler, knows which statuses of operations it shows and in which currency,
// keeps the page setup of its kind of module in the document, answers help and undo,
// is a scripting object of class 'Modu' and tells its own views of changes by 'MODU'.
#pragma once

#include "core/CPBroadcaster.h"
#include "core/CPCommandHandler.h"
#include "core/CPModelObject.h"
#include "records/VUVModelObjects.h"
#include "ui/CPPrintableWindowOwner.h"

class CPWindow;
class VUVCompte;
class VUVPageSetupSet;
class VUVWindowPosSet;

constexpr uint32_t kVUVModuleMessage = CPFourCC("MODU");
// 'MODU' codes: the display currency was set (data: the new uint32_t code, valid
// during the call); the statuses shown changed (no data).
enum : uint32_t { kVUVModuleDeviseChanged = 1, kVUVModuleStatusChanged = 2 };
// The module number of detail windows.
enum : short { kVUVDetailModuleNumber = 1007 };
constexpr short kVUVModuleMinWidth = 1000, kVUVModuleMinHeight = 500;

// Status display commands of the account and group modules.
enum : uint32_t {
    kVUVShowPrevuCommand = 1900,
    kVUVShowEngageCommand = 1901,
    kVUVShowPointeCommand = 1902,
    kVUVShowAllCommand = 1903,
};
enum : uint32_t { kVUVUndoCommand = 11, kVUVHelpCommand = 100 };

// What supervises module windows when the document names none.
CPPlateformWindowOwnerSupervisor& VUVModuleSupervisor();

class VUVModule : public CPLifeControler,
                  public CPCustomModelObject,
                  public CPListener,
                  public CPBroadcaster,
                  public CPPrintableWindowOwner {
public:
    // parent: the document's scripting object; number: the kind of module, its help
    // topic and the id of its page setup; the sets may be null when the document has none.
    VUVModule(CPPlateformWindowOwnerSupervisor& supervisor, CPModelObject* parent, short number,
              VUVWindowPosSet* positions, VUVPageSetupSet* pageSetups);
    // Writes the page setup back.
    ~VUVModule() override;

    short GetModuleID() const { return mNumber; }
    // Uses the window given (the main window's display, never killed here), or makes a
    // window of its own; then announces the currency once.
    virtual void IModule(CPWindow* window);
    bool OwnsWindow() const { return mOwnsWindow; }
    CPActionHandler& GetActionHandler() { return mUndo; }

    // The statuses of operations the module shows: planned, committed, reconciled.
    virtual void SetShowStatus(bool prevu, bool engage, bool pointe);
    virtual bool ShowPrevu() const { return mShowPrevu; }
    virtual bool ShowEngage() const { return mShowEngage; }
    virtual bool ShowPointe() const { return mShowPointe; }
    // A group was opened: listens to it and to its currencies, then DevisesChanged.
    virtual void UserPrefsChanged();

    virtual void InitPrintFormat() {}
    virtual void LoadPrintFormat(VUVPageSetupSet* pageSetups, short number);
    // Writes the page setup as the record of the module number; detach: never again.
    virtual void SavePrintFormat(bool detach);

    // The display currency: 0 means the group's currency of id 1.
    virtual uint32_t GetMainDeviseCode();
    virtual void SetDeviseCode(uint32_t code);
    virtual short GetDeviseID();
    virtual uint32_t GetDeviseCode();
    virtual unsigned char* GetDeviseName(unsigned char* name);
    virtual void DevisesChanged();
    double MontantToDevise(double amount);
    double DeviseToMontant(double amount);
    double LocalDeviseToDevise(uint32_t localCode, double amount, uint32_t knownCode, double knownAmount);
    double LocalDeviseToDevise(VUVCompte& compte, double amount, uint32_t knownCode, double knownAmount);
    double DeviseToLocalDevise(uint32_t localCode, double amount, uint32_t knownCode, double knownAmount);
    double DeviseToLocalDevise(VUVCompte& compte, double amount, uint32_t knownCode, double knownAmount);

    virtual void DisplayMessage(const unsigned char* text);
    virtual uint32_t GetModuleType() = 0;
    // The document's sets the module was given (may be null).
    VUVWindowPosSet* GetWindowPositions() const { return mPositions; }
    VUVPageSetupSet* GetPageSetups() const { return mPageSetups; }

    // Scripting: 'Type' is the module type; one 'cwin', its window, when it has one.
    void GetObjectName(unsigned char* name) override;
    bool GetObjectProperty(uint32_t property, CPModelValue& value) override;
    bool GetSubModelCount(uint32_t classCode, uint32_t& count) override;
    bool GetSubModelByAbsolutePosition(uint32_t classCode, uint32_t position, CPModelObject*& object) override;

    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override;
    void BecomeTheTarget() override {}
    bool GetCommandState(uint32_t command, bool* enabled, bool* checked) override;
    bool DoCommand(uint32_t command) override;

    // The module's own menu (0 for none): in a window of its own it stands in the menu
    // bar after the application's first menus while the window is in front.
    virtual short GetModuleMenuID() { return 0; }
    void InstallMenus() override;
    void CleanUpMenus() override;

protected:
    // The status commands (1900 to 1903) and 18, enabled, as the account and group
    // modules answer them; false for any other command.
    bool GetStatusCommandState(uint32_t command, bool* enabled, bool* checked);
    bool DoStatusCommand(uint32_t command);

private:
    short mNumber;
    CPActionHandler mUndo;
    VUVWindowPosSet* mPositions;
    bool mOwnsWindow = false;
    VUVPageSetupSet* mPageSetups = nullptr;
    uint32_t mDeviseCode = 0;
    bool mShowPrevu = true;
    bool mShowEngage = true;
    bool mShowPointe = true;
    int32_t mModuleMenu = 0; // the menu bar's handle of the module's menu while installed
};
