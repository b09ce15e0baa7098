// The account setup assistant: one account's first settings page by page (its
// preferences, its carried-forward balance, its categories, allocations, third parties,
// deals, VAT rates, cheque books, payment modes and which cheque book each mode takes
// its numbers from). Each page acts at once through its buttons, so quitting keeps
// what was done.
#pragma once

#include "ui/CPAssistantForm.h"

class VUVCompte;

class VUVCompteSetupAssistantForm : public CPAssistantForm {
public:
    VUVCompteSetupAssistantForm(CPPlateformWindowOwnerSupervisor& supervisor, VUVCompte& compte);

    CPAssistantFormPanel* GetPanel(short number) override;
    bool GetNextPanel(short* number) override;
    bool GetPreviousPanel(short* number) override;
    void DoQuit(bool finished) override;

    VUVCompte& GetCompte() const { return fCompte; }

private:
    VUVCompte& fCompte;
};

// Starts the assistant on the account, modally from the event loop; returns at once.
bool VUVDisplayCompteSetupAssistantForm(VUVCompte& compte);

// The account's settings shown flat on the assistant's preferences page, as a form
// inside the page (superForm) at that place; it saves when the page is left with
// "Suite" and it is changed and valid.
CPFormView* VUVMakeCompteSetupPrefsForm(VUVCompte& compte, CPWindow* window, CPPane* parent, CPFormView* superForm,
                                        long left, long top, long width, long height);
