// The assistant that makes a new folder of accounts from another program's data: the
// QIF files of a folder (one account each) or one group's XMD exchange file, then the
// new folder's place and name. The container makes the folder and its group and has
// the group import the data once the assistant has gone; the answers are kept
// class-wide for it, and the format chosen stays from one run to the next.
#pragma once

#include "platform/Files.h"
#include "ui/CPAssistantForm.h"

#include <cstdint>

enum : short { kVUVImportComptesStrings = 425 };

class VUVUserImportComptesAssistantForm : public CPAssistantForm {
public:
    explicit VUVUserImportComptesAssistantForm(CPPlateformWindowOwnerSupervisor& supervisor);

    CPAssistantFormPanel* GetPanel(short number) override;
    bool GetNextPanel(short* number) override;
    bool GetPreviousPanel(short* number) override;
    void DoQuit(bool finished) override;

    static int32_t sImportFileFormat; // 1 QIF files, 2 an XMD file
    static bool sDefaultFolder;
    static FSSpec sImportFileSpec;
    static Str255 sGroupName;
    static FSSpec sGroupFileSpec;
};

// Whether the file's name ends with the ending, whatever the case or accents.
bool VUVHasNameEnding(const unsigned char* name, const unsigned char* ending);

// Starts the assistant modally from the event loop; returns at once.
bool DisplayImportComptesAssistantForm(CPPlateformWindowOwnerSupervisor& supervisor);
