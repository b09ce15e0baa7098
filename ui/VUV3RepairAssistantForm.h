// The window of an account file's repair assistant (account/VUV3RepairAssistant.h):
// the welcome page's choice between the repairs made while loading and a salvage, the
// analysis of both forks with a box for each repair, the outcome of the salvage, and
// the currency an account kept before the euro.
#pragma once

#include "account/VUV3RepairAssistant.h"
#include "platform/Files.h"
#include "ui/CPAssistantForm.h"

class VUV3Container;

// Panel numbers.
enum : short {
    kVUV3RepairWelcomePanel = 1,
    kVUV3RepairAnalysePanel = 5,
    kVUV3RepairRepairPanel = 6,
    kVUV3RepairConvertEuroPanel = 7,
    kVUV3RepairConvertDevisePanel = 8,
};

class VUV3RepairAssistantForm : public CPAssistantForm {
public:
    VUV3RepairAssistantForm(VUV3Container& container, const FSSpec& file);

    CPAssistantFormPanel* GetPanel(short number) override;
    bool GetNextPanel(short* number) override;
    bool GetPreviousPanel(short* number) override;
    // Finished without a salvage: the account opens with the chosen repairs.
    void DoQuit(bool finished) override;

    // The user's choices and the analysis, read and set by the panels.
    using Choices = VUV3RepairChoices;
    Choices& GetChoices() { return mChoices; }
    const FSSpec& GetFile() const { return mFile; }
    // Writes the new file from the analysis choices and fills the two messages.
    void MakeRepairedFile();
    const unsigned char* GetResourcesMessage() const { return mOutcome.resourcesMessage; }
    const unsigned char* GetDataMessage() const { return mOutcome.dataMessage; }
    // The new file, once made.
    const FSSpec& GetNewFile() const { return mOutcome.newFile; }

private:
    VUV3Container& mContainer;
    FSSpec mFile;
    Choices mChoices;
    VUV3RepairOutcome mOutcome;
};

// Creates the repair assistant for the file and starts it modally; true.
bool VUVShowRepairAssistant(VUV3Container& container, const FSSpec& file);
