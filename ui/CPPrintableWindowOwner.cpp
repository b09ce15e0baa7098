#include "ui/CPPrintableWindowOwner.h"

#include "ui/CPPrintPreview.h"

CPPrintableWindowOwner::CPPrintableWindowOwner(CPPlateformWindowOwnerSupervisor& supervisor)
    : CPPrintHandler(*this, *this), CPWindowOwner(supervisor) {}

bool CPPrintableWindowOwner::GetCommandState(uint32_t command, bool* enabled, bool* checked) {
    if (command != kCPPageSetupCommand && command != kCPPrintCommand && command != kCPPrintPreviewCommand)
        return CPWindowOwner::GetCommandState(command, enabled, checked);
    if (enabled) *enabled = IsPrintable() && PrintSetupAvailable();
    return true;
}

bool CPPrintableWindowOwner::DoCommand(uint32_t command) {
    switch (command) {
    case kCPPageSetupCommand:
        DoUserPageSetup();
        return true;
    case kCPPrintCommand:
        DoUserPrint();
        return true;
    case kCPPrintPreviewCommand:
        DoUserPrintPreview();
        return true;
    default:
        return CPWindowOwner::DoCommand(command);
    }
}
