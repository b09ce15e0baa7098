// The new-account assistant: an empty account, an empty account followed by its setup
// assistant, a copy of a model account, or a new account taking chosen tables of
// another; then where the file goes, under which name and whether it joins the
// group's list. The account is made, opened and shown once the assistant has gone.
#pragma once

#include "account/VUVCompteCopyMaker.h"
#include "platform/Files.h"
#include "ui/CPAssistantForm.h"

class VUVCompte;
class VUVUserPreferences;

enum : short { kVUVNewCompteStrings = 436 };

class VUVNewCompteAssistantForm : public CPAssistantForm {
public:
    VUVNewCompteAssistantForm(CPPlateformWindowOwnerSupervisor& supervisor, VUVUserPreferences& group);

    CPAssistantFormPanel* GetPanel(short number) override;
    bool GetNextPanel(short* number) override;
    bool GetPreviousPanel(short* number) override;
    void DoQuit(bool finished) override;

    // What the panels read and write; they live as long as the assistant.
    VUVUserPreferences& fGroup;
    short fWay = 2; // 1 empty, 2 empty then setup, 3 from a model, 4 taking tables of another
    FSSpec fNewFile;
    FSSpec fModelFile;
    VUVCopyCompteOptions fCopy;
    bool fAddToGroup = true;
    bool fSameFolder = true;
};

// Starts the assistant modally from the event loop; returns at once.
bool VUVDisplayNewCompteAssistantForm(VUVUserPreferences& group);

// The final work, on copies of the answers: the account file made the chosen way,
// listed in the group when asked; account gets the new account when one is open.
// false when nothing was made.
bool VUVCallNewCompteAssistant(short way, const FSSpec& newFile, const FSSpec& modelFile,
                               const VUVCopyCompteOptions& copy, bool addToGroup, VUVCompte** account);
