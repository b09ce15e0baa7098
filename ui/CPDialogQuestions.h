// The engine's questions as the program's dialogs: the messages, prompts and file
// requests go to the platform's user interaction (the kit's panels on the desktop, the
// event script's answers in a run), the choice lists are the standard choice dialogs
// and progress is the progress window.
#pragma once

#include "core/CPQuestions.h"

class CPDialogQuestions : public CPQuestions {
public:
    void Alert(const PlatformMessage& message) override;
    void Warning(const PlatformMessage& message) override;
    void Message(const PlatformMessage& message) override;
    bool YesNo(const PlatformMessage& message) override;
    bool Confirm(const PlatformMessage& message) override;
    bool AskText(const PlatformMessage& prompt, std::string& text) override;
    bool AskPassword(const PlatformMessage& prompt, std::string& password) override;
    bool AskNumber(const PlatformMessage& prompt, int32_t& value, int32_t min, int32_t max) override;
    bool OpenFile(const PlatformFileRequest& request, FSSpec& chosen) override;
    bool ChooseFolder(const PlatformFileRequest& request, FSSpec& chosen) override;
    bool SaveFile(const PlatformFileRequest& request, FSSpec& chosen, bool& replacing) override;
    bool ChooseRow(const unsigned char* prompt, const std::vector<std::string>& rows, short& row,
                   PlatformPoint* where) override;
    bool ChooseRecord(const unsigned char* title, CPResourceSet& set, short& id, bool withNone, bool editable,
                      PlatformPoint& position) override;
    bool ChooseRecords(const unsigned char* title, CPResourceSet& set, std::vector<short>& ids, bool withNone,
                       PlatformPoint& position) override;
    void ShowRecords(const unsigned char* title, CPResourceSet& set, PlatformPoint& position) override;
    // The progress window (dialog 905).
    std::unique_ptr<CPProgress> BeginProgress(const unsigned char* message, short value, short delay) override;
};

// Makes the dialogs the engine's questions; every program that shows windows (the
// program, the test programs, the script runner, the fuzzers) calls it at start-up.
void CPInstallDialogQuestions();
