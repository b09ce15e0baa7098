// The repair assistant of an account file: on its first page the user chooses between
// opening the file with one of the repairs the account performs while loading, and
// salvaging the file into a new one beside it; the salvage checks both forks, lets the
// user choose which to repair, writes the new file and shows what became of each fork.
#pragma once

#include "platform/Files.h"
#include "ui/CPAssistantForm.h"

#include <cstdint>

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
    struct Choices {
        bool salvage = false;
        bool fixTVA = false;
        bool convertEuro = false;
        bool convertGroup = false;
        uint32_t deviseOrigine = 0;
        bool clearOrigine = false;
        bool updateNoPiece = false;
        bool repairResources = false;
        bool repairData = false;
    };
    Choices& GetChoices() { return mChoices; }
    const FSSpec& GetFile() const { return mFile; }
    // Writes the new file from the analysis choices and fills the two messages.
    void MakeRepairedFile();
    const unsigned char* GetResourcesMessage() const { return mResourcesMessage; }
    const unsigned char* GetDataMessage() const { return mDataMessage; }
    // The new file, once made.
    const FSSpec& GetNewFile() const { return mNewFile; }

private:
    VUV3Container& mContainer;
    FSSpec mFile;
    FSSpec mNewFile;
    Choices mChoices;
    unsigned char mResourcesMessage[256] = {};
    unsigned char mDataMessage[256] = {};
};

// Creates the repair assistant for the file and starts it modally.
void DisplayVUV3RepairAssistant(VUV3Container& container, const FSSpec& file);
