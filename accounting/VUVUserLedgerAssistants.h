// The assistants that ask the settings of the trial balance, the general ledger and the
// journals: the period, the journal codes and the customer and supplier accounts, then
// how opening balances are found (computed, or read from the period's opening-balances
// file, which the panel creates with its title record and opens or shows). They start
// from the group's saved settings and hand the edited copy back to their owner when
// they close; they save nothing themselves.
#pragma once

#include "records/VUVExportComptableInfos.h"
#include "ui/CPAssistantForm.h"
#include "ui/CPDialogOwned.h"

class VUVCompte;
class VUVUserPreferences;

enum : short { kVUVLedgerInfosPanel = 1, kVUVLedgerANouveauxPanel = 2 };

class VUVUserLedgerAssistantForm : public CPAssistantForm, public CPDialogOwned_T<VUVExportComptableInfos> {
public:
    // strings: the texts' list; the comment heights differ a little between the three.
    struct Look {
        short strings;
        short infosComment;
        short sectionGap;
        short aNouveauxComment;
    };
    VUVUserLedgerAssistantForm(VUVUserPreferences* group, CPDialogOwner_T<VUVExportComptableInfos>* owner, long id,
                               CPPlateformWindowOwnerSupervisor& supervisor, const Look& look);

    CPAssistantFormPanel* GetPanel(short number) override;
    bool GetNextPanel(short* number) override;
    bool GetPreviousPanel(short* number) override;
    void DoQuit(bool ok) override;

    VUVExportComptableInfos& GetSettings() { return mSettings; }
    VUVUserPreferences* GetGroup() const { return mGroup; }
    const Look& GetLook() const { return mLook; }

    static short GetNbOfComptes(VUVUserPreferences& group, const VUVExportComptableInfos& settings);
    static bool GetNthCompte(VUVUserPreferences& group, const VUVExportComptableInfos& settings, short n,
                             VUVCompte** compte);

private:
    VUVExportComptableInfos mSettings;
    long mID;
    VUVUserPreferences* mGroup;
    Look mLook;
};

class VUVUserBalanceAssistantForm : public VUVUserLedgerAssistantForm {
public:
    VUVUserBalanceAssistantForm(VUVUserPreferences* group, CPDialogOwner_T<VUVExportComptableInfos>* owner, long id,
                                CPPlateformWindowOwnerSupervisor& supervisor);
};

class VUVUserGrandLivreAssistantForm : public VUVUserLedgerAssistantForm {
public:
    VUVUserGrandLivreAssistantForm(VUVUserPreferences* group, CPDialogOwner_T<VUVExportComptableInfos>* owner,
                                   long id, CPPlateformWindowOwnerSupervisor& supervisor);
};

class VUVUserJournauxComptablesAssistantForm : public VUVUserLedgerAssistantForm {
public:
    VUVUserJournauxComptablesAssistantForm(VUVUserPreferences* group,
                                           CPDialogOwner_T<VUVExportComptableInfos>* owner, long id,
                                           CPPlateformWindowOwnerSupervisor& supervisor);
};

// The group's commands of the three printables: the assistant, then the preview.
void VUVInstallLedgerCommands();
