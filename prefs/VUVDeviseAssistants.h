// Three small assistants that only choose, then hand their answer to the document once
// their window is gone: an account's archive date (set or removed), an account's copy
// in another currency of the group, and the group's copy under another reference
// currency.
#pragma once

#include "ui/CPAssistantForm.h"

#include <cstdint>

class VUVCompte;
class VUVUserPreferences;

enum : short { kVUVCompteAssistantsStrings = 434, kVUVUserConvertStrings = 427 };

class VUVCompteHistoriqueAssistantForm : public CPAssistantForm {
public:
    VUVCompteHistoriqueAssistantForm(CPPlateformWindowOwnerSupervisor& supervisor, VUVCompte& compte);

    void DoQuit(bool finished) override;
    CPAssistantFormPanel* GetPanel(short number) override;
    bool GetNextPanel(short* number) override;
    bool GetPreviousPanel(short* number) override;

    VUVCompte& fCompte;
    uint32_t fDate; // 0: no archive date
};

class VUVCompteConvertDeviseAssistantForm : public CPAssistantForm {
public:
    VUVCompteConvertDeviseAssistantForm(CPPlateformWindowOwnerSupervisor& supervisor, VUVCompte& compte);

    void DoQuit(bool finished) override;
    CPAssistantFormPanel* GetPanel(short number) override;
    bool GetNextPanel(short* number) override;
    bool GetPreviousPanel(short* number) override;

    VUVCompte& fCompte;
    uint32_t fDevise = 0;
    bool fReplaceInGroup = false;
    bool fOpen = true;
};

class VUVUserConvertDeviseAssistantForm : public CPAssistantForm {
public:
    VUVUserConvertDeviseAssistantForm(CPPlateformWindowOwnerSupervisor& supervisor, VUVUserPreferences& group);

    void DoQuit(bool finished) override;
    CPAssistantFormPanel* GetPanel(short number) override;
    bool GetNextPanel(short* number) override;
    bool GetPreviousPanel(short* number) override;

    VUVUserPreferences& fGroup;
    uint32_t fDevise = 0;
    bool fOpen = true;
};

// Each starts its assistant modally from the event loop and returns at once; false when
// there is no window to show it in.
bool VUVDisplayCompteHistoriqueAssistantForm(VUVCompte& compte);
bool VUVDisplayCompteConvertDeviseAssistantForm(VUVCompte& compte);
bool VUVDisplayUserConvertDeviseAssistantForm(VUVUserPreferences& group);
