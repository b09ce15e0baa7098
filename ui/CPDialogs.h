// The modal alerts, questions and progress dialog. The questions themselves are the
// engine's (core/CPQuestions.h); here are the kit's panels that answer them on the desktop.
#pragma once

#include "core/CPQuestions.h"
#include "platform/PlatformTypes.h"
#include "platform/UserInteraction.h"
#include "ui/CPDialDialog.h"

// The message and question functions as alert panels of the kit (buttons from string
// list 257: yes and no answer Return and Escape, so do OK and Cancel), and the input
// prompts as modal prompt panels (the prompt broken into lines of 44 characters, OK
// and Cancel from list 257); the page-setup and print requests as the program's own
// dialogs.
class CPAlertPanelInteraction : public PlatformHeadlessInteraction {
public:
    bool PageSetupDialog(PlatformPageSetupChoice& choice) override;
    bool PrintDialog(int totalPages, const std::vector<std::string>& printers, PlatformPrintChoice& choice) override;
    bool AskText(const PlatformMessage& prompt, std::string& text) override;
    bool AskPassword(const PlatformMessage& prompt, std::string& password) override;
    bool AskNumber(const PlatformMessage& prompt, int32_t& value, int32_t min, int32_t max) override;
    void Alert(const PlatformMessage& message) override;
    void Warning(const PlatformMessage& message) override;
    void Message(const PlatformMessage& message) override;
    bool YesNo(const PlatformMessage& message) override;
    bool Confirm(const PlatformMessage& message) override;
};
