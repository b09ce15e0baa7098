// The two one-panel assistants that exchange the group's chart of accounts with an
// accounting program: the export gathers the numbers of the group's third parties,
// VAT rates, accounts' banks and categories and writes them in a chart layout; the
// import reads a chart and makes or updates categories, VAT rates and third parties
// from the numbers it finds, classified by their class prefix.
#pragma once

#include "platform/Files.h"
#include "records/VUVExportComptableInfos.h"
#include "ui/CPAssistantForm.h"

#include <vector>

class VUVUserPreferences;

enum : short { kVUVPlanImportStrings = 645, kVUVPlanExportStrings = 646 };

// The chart layouts the assistants offer, in button order; the import has no layout 5.
inline constexpr CPPlanComptableFormat kVUVPlanExportLayouts[] = {1, 3, 4, 5, 6};
inline constexpr CPPlanComptableFormat kVUVPlanImportLayouts[] = {1, 3, 4, 6};

// The group's chart: third parties, VAT rates, the open accounts' bank numbers (by
// their file names), then categories, each in its set's order; numbers cut to 14
// characters, empty and repeated ones kept.
std::vector<CPComptaCompte> VUVPlanComptableBuild(VUVUserPreferences& group);

// The entries of a chart read back into the group's records (labels get "-" for "/").
void VUVPlanComptableApply(VUVUserPreferences& group, std::vector<CPComptaCompte>& comptes,
                           const VUVImportComptableInfos& infos);

class VUVComptaExportPlanComptableAssistantForm : public CPAssistantForm {
public:
    VUVComptaExportPlanComptableAssistantForm(CPPlateformWindowOwnerSupervisor& supervisor, VUVUserPreferences& group,
                                              const VUVExportComptableInfos& infos);
    CPAssistantFormPanel* GetPanel(short number) override;
    bool GetNextPanel(short* number) override;
    bool GetPreviousPanel(short*) override { return false; }
    void DoQuit(bool finished) override;
    VUVExportComptableInfos& GetInfos() { return mInfos; }

private:
    VUVUserPreferences& mGroup;
    VUVExportComptableInfos mInfos;
};

class VUVComptaImportPlanComptableAssistantForm : public CPAssistantForm {
public:
    VUVComptaImportPlanComptableAssistantForm(CPPlateformWindowOwnerSupervisor& supervisor, VUVUserPreferences& group,
                                              const VUVImportComptableInfos& infos);
    CPAssistantFormPanel* GetPanel(short number) override;
    bool GetNextPanel(short* number) override;
    bool GetPreviousPanel(short*) override { return false; }
    // Going on asks for the file first; a cancel leaves the panel open.
    void DoDisplayNextPanel() override;
    void DoQuit(bool finished) override;
    VUVImportComptableInfos& GetInfos() { return mInfos; }

private:
    VUVUserPreferences& mGroup;
    VUVImportComptableInfos mInfos;
    FSSpec mFile;
    bool mHasFile = false;
};

void VUVDisplayComptaExportPlanComptableAssistantForm(VUVUserPreferences& group,
                                                      CPPlateformWindowOwnerSupervisor& supervisor);
void VUVDisplayComptaImportPlanComptableAssistantForm(VUVUserPreferences& group,
                                                      CPPlateformWindowOwnerSupervisor& supervisor);
// The same under the program's own supervisor.
void VUVOpenComptaExportPlanComptable(VUVUserPreferences& group);
void VUVOpenComptaImportPlanComptable(VUVUserPreferences& group);
