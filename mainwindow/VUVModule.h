// The base of the account and group modules: a module's status display, the
// framework's own commands and its broadcaster. Module windows, printing and print
// formats come with the windowing layer; until then a module has no window.
#pragma once

#include "core/CPBroadcaster.h"
#include "core/CPCommandHandler.h"
#include "core/CPModelObject.h"

constexpr uint32_t kVUVModuleMessage = CPFourCC("MODU");
constexpr uint32_t kVUVModuleClass = CPFourCC("Modu");

// Status display commands of the account and group modules.
enum : uint32_t {
    kVUVShowPrevuCommand = 1900,
    kVUVShowEngageCommand = 1901,
    kVUVShowPointeCommand = 1902,
    kVUVShowAllCommand = 1903,
};

class VUVModule : public CPLifeControler,
                  public CPCustomModelObject,
                  public CPListener,
                  public CPBroadcaster,
                  public CPCommandHandler {
public:
    // parent: the document's scripting object; id: the module's window id.
    VUVModule(CPModelObject* parent, short id);
    ~VUVModule() override;

    short GetModuleID() const { return mID; }
    // The statuses of operations the module shows: planned, committed, reconciled.
    virtual void SetShowStatus(bool prevu, bool engage, bool pointe);
    virtual bool ShowPrevu() const { return mShowPrevu; }
    virtual bool ShowEngage() const { return mShowEngage; }
    virtual bool ShowPointe() const { return mShowPointe; }
    virtual void UserPrefsChanged() {}
    virtual void DevisesChanged() {}
    virtual uint32_t GetModuleType() = 0;

    void ListenTo(CPBroadcaster*, uint32_t, uint32_t, void*) override {}
    void BecomeTheTarget() override {}
    // Window, edit and print commands (12 to 16, 18, 500, 501) stay disabled while
    // the module has no window; undo (11) and help (100) are not handled here.
    bool GetCommandState(uint32_t command, bool* enabled, bool* checked) override;
    bool DoCommand(uint32_t command) override;

protected:
    // The status commands (1900 to 1903) and 18, enabled, as the account and group
    // modules answer them; false for any other command.
    bool GetStatusCommandState(uint32_t command, bool* enabled, bool* checked);
    bool DoStatusCommand(uint32_t command);

private:
    short mID;
    bool mShowPrevu = true;
    bool mShowEngage = true;
    bool mShowPointe = true;
};
