// A small assistant over one open version-3 account, in two variants: the update
// assistant leads the user to the account's settings to choose its currency after the
// file was brought up to date; the import assistant adds the operations of another
// account file and can keep the balance as it was by moving the difference into the
// opening balance.
#pragma once

#include "ui/CPAssistantForm.h"

class VUV3Compte;

enum : short { kVUV3CompteAssistantStrings = 447 };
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

void DisplayVUV3CompteUpdateAssistant(VUV3Compte& compte);
void DisplayVUV3CompteImportAssistant(VUV3Compte& compte);
