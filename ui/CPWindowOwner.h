// What a window works for: it takes the window's commands, decides what closing the
// window means, and puts in and takes out menus as its window comes and goes.
#pragma once

#include "core/CPCommandHandler.h"

class CPWindow;

// The object that supervises windows (the application and the documents).
class CPPlateformWindowOwnerSupervisor {
public:
    virtual ~CPPlateformWindowOwnerSupervisor() = default;
};

class CPPlateformWindowOwner {
public:
    virtual ~CPPlateformWindowOwner() = default;
};

enum : uint32_t { kCPCloseCommand = 4 };

class CPWindowOwner : public CPCommandHandler, public CPPlateformWindowOwner {
public:
    explicit CPWindowOwner(CPPlateformWindowOwnerSupervisor& supervisor) : fSupervisor(supervisor) {}
    ~CPWindowOwner() override;
    CPWindowOwner(const CPWindowOwner&) = delete;
    CPWindowOwner& operator=(const CPWindowOwner&) = delete;

    void BecomeTheTarget() override {}
    bool GetCommandState(uint32_t command, bool* enabled, bool* checked) override;
    bool DoCommand(uint32_t command) override;
    virtual CPPlateformWindowOwnerSupervisor& GetSupervisor() { return fSupervisor; }
    virtual void SetWindow(CPWindow* window) { fWindow = window; }
    virtual CPWindow* GetWindow() { return fWindow; }
    virtual void KillWindowOnDelete(bool kill) { fKillWindowOnDelete = kill; }
    // The owner deletes itself: nothing may touch it after these two.
    virtual bool CloseAsked();
    virtual void WindowClosed();
    virtual void WindowKilled();
    virtual void MoveToFront();
    virtual bool IsInFront() { return false; }
    virtual void MovedToFront() { InstallMenus(); }
    virtual void MovedToBack() { CleanUpMenus(); }
    virtual void InstallMenus() {}
    virtual void CleanUpMenus() {}

private:
    CPWindow* fWindow = nullptr;
    bool fKillWindowOnDelete = false;
    CPPlateformWindowOwnerSupervisor& fSupervisor;
};
