// The assistant that makes a new folder of accounts in one go: the model set (general
// or liberal professions), the optional cash and securities accounts, the name and
// opening balance of each account, then the folder's place and name. The container
// makes the folder, its group and its accounts from the models once the assistant has
// gone; the answers are kept class-wide for it, and a later run starts from the model
// set and balances of the run before.
#pragma once

#include "app/VUV3Container.h"
#include "ui/CPAssistantForm.h"

class VUVUserNewComptesAssistantForm : public CPAssistantForm {
public:
    explicit VUVUserNewComptesAssistantForm(CPPlateformWindowOwnerSupervisor& supervisor);

    CPAssistantFormPanel* GetPanel(short number) override;
    bool GetNextPanel(short* number) override;
    bool GetPreviousPanel(short* number) override;
    void DoQuit(bool finished) override;

    bool InDocuments() const { return fDocuments; }

    // The cheque, cash, securities and fourth accounts, in that order.
    static VUVUserNewCompteDef itsComptes;
    static Str255 itsGroupName;
    static FSSpec itsFileSpec;
    static bool itsLiberal;

private:
    bool fDocuments = true;
};

// A name that may become one file or folder name of a path: not empty, not "." nor
// "..", and holding no separator ('/' on disk, ':' in the program's names).
bool VUVIsPlainItemName(const unsigned char* name);

// Starts the assistant modally from the event loop; returns at once.
bool DisplayNewComptesAssistantForm(CPPlateformWindowOwnerSupervisor& supervisor);
