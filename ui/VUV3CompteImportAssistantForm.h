// The window of the small assistant over one open version-3 account
// (account/VUV3CompteImportAssistant.h): the update variant's currency page, whose
// button opens the account's settings on their currency pane, and the import page,
// whose choice keeps the balance or adds to it before its button runs the import.
#pragma once

#include "ui/CPAssistantForm.h"

class VUV3Compte;

enum : short { kVUV3CompteImportDevisePanel = 1, kVUV3CompteImportImportPanel = 2 };

class VUV3CompteImportAssistantForm : public CPAssistantForm {
public:
    // update: the update variant, starting on the currency page; otherwise the import page.
    VUV3CompteImportAssistantForm(VUV3Compte& compte, bool update);

    CPAssistantFormPanel* GetPanel(short number) override;
    bool GetNextPanel(short* number) override;
    bool GetPreviousPanel(short* number) override;

    VUV3Compte& GetCompte() { return mCompte; }
    bool IsUpdate() const { return mUpdate; }

private:
    VUV3Compte& mCompte;
    bool mUpdate;
};

// Creates the assistant of that variant and starts it modally; true.
bool VUVShowCompteAssistant(VUV3Compte& compte, bool update);
