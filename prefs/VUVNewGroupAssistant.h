// The assistant that furnishes a group just made: its identity, then currencies,
// categories and VAT rates read from the model tables shipped beside the program. Each
// step writes the open group at once, so quitting keeps what was done; at the end a
// group without accounts is offered its first one.
#pragma once

#include "ui/CPAssistantForm.h"

class VUVUserPreferences;

class VUVNewGroupAssistantForm : public CPAssistantForm {
public:
    explicit VUVNewGroupAssistantForm(CPPlateformWindowOwnerSupervisor& supervisor);

    CPAssistantFormPanel* GetPanel(short number) override;
    bool GetNextPanel(short* number) override;
    bool GetPreviousPanel(short* number) override;
    void DoQuit(bool finished) override;
};

// Starts the assistant on the open group, modally from the event loop; returns at once.
// false when no group is open.
bool DisplayNewGroupAssistantForm(CPPlateformWindowOwnerSupervisor& supervisor);
