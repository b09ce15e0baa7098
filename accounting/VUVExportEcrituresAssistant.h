// The accounting-entries export assistants, of a whole group or of the account of an
// operations register: what to export and in which layout, then the period, the
// journal codes and the default accounts; finishing converts, writes the file, offers
// to save the report of problems and to lock the exported period.
#pragma once

#include "records/VUVExportComptableInfos.h"
#include "ui/CPAssistantForm.h"

#include <vector>

class VUVCompte;
class VUVCompteList;
class VUVUserPreferences;

enum : short { kVUVExportLayoutStrings = 644, kVUVExportStrings = 646 };
enum : short { kVUVExportStartPanel = 1, kVUVExportInfosPanel = 2 };

class VUVExportEcrituresAssistantForm : public CPAssistantForm {
public:
    // group: the whole group's professional accounts; else compte (and its register).
    VUVExportEcrituresAssistantForm(CPPlateformWindowOwnerSupervisor& supervisor, const VUVExportComptableInfos& infos,
                                    VUVUserPreferences* group, VUVCompte* compte, VUVCompteList* list);

    CPAssistantFormPanel* GetPanel(short number) override;
    bool GetNextPanel(short* number) override;
    bool GetPreviousPanel(short* number) override;
    void DoQuit(bool finished) override;

    VUVExportComptableInfos& GetInfos() { return mInfos; }
    bool ForOneCompte() const { return mGroup == nullptr; }

private:
    VUVExportComptableInfos mInfos;
    VUVUserPreferences* mGroup;
    VUVCompte* mCompte;
    VUVCompteList* mList;
};

// The layout code of a menu position (1 to 13) and back; an unknown code shows position 1.
uint8_t VUVExportLayoutOfMenuItem(short item);
short VUVExportMenuItemOfLayout(uint8_t layout);

// The group's professional accounts, opened first when needed (whichComptes 1; 0 the open
// accounts, 2 all of them).
std::vector<VUVCompte*> VUVExportComptesOf(VUVUserPreferences& group, const VUVExportComptableInfos& infos);

// What a finished assistant goes on with: the column dialog for the layouts of chosen
// columns, the file, the conversion of the group's accounts (group) or of one account
// (compte, with its register), the report offered and the period offered for locking.
void VUVExportComptableRun(VUVExportComptableInfos infos, VUVUserPreferences* group, VUVCompte* compte,
                           VUVCompteList* list);

void VUVDisplayUserEcrituresComptablesAssistantForm(VUVUserPreferences& group,
                                                    CPPlateformWindowOwnerSupervisor& supervisor);
void VUVDisplayCompteEcrituresComptablesAssistantForm(VUVCompteList& list,
                                                      CPPlateformWindowOwnerSupervisor& supervisor);

// Puts accounting's windows in place: the group's and the register's export commands,
// then, through the folder's other installers, the ledgers, the chart of accounts, the
// reports, the fixed assets and the accountant's file. VUVInstallWindows (program/) calls it.
void VUVInstallAccounting();
