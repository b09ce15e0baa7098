#include "ui/CPWindowOwner.h"

#include "ui/CPWindow.h"

CPWindowOwner::~CPWindowOwner() {
    if (fWindow && fWindow->GetWindowOwner() == this) fWindow->SetWindowOwner(nullptr);
    if (fWindow && fKillWindowOnDelete) {
        CPWindow* window = fWindow;
        fWindow = nullptr;
        window->Kill();
    }
}

bool CPWindowOwner::GetCommandState(uint32_t command, bool* enabled, bool* checked) {
    if (command != kCPCloseCommand) return false;
    if (enabled) *enabled = fWindow != nullptr;
    if (checked) *checked = false;
    return true;
}

bool CPWindowOwner::DoCommand(uint32_t command) {
    if (command != kCPCloseCommand) return false;
    CloseAsked();
    return true;
}

bool CPWindowOwner::CloseAsked() {
    const bool goOn = !fKillWindowOnDelete;
    delete this;
    return goOn;
}

void CPWindowOwner::WindowClosed() { delete this; }

void CPWindowOwner::WindowKilled() {
    if (IsInFront()) CleanUpMenus();
    fWindow = nullptr;
}

void CPWindowOwner::MoveToFront() {
    if (fWindow) fWindow->MoveToFront();
}
