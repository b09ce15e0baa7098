// The one-panel assistants that ask the period of the VAT, third party, category and
// fees reports, and the option of the first three. They start from the group's saved
// settings and hand the edited copy back to their owner when they close (whichComptes
// then always names the accounts of the business module); they save nothing
// themselves. The group's commands of the four show the assistant, then the preview.
#pragma once

#include "records/VUVCategoriesReportInfos.h"
#include "ui/CPAssistantForm.h"
#include "ui/CPDialogOwned.h"

class VUVUserPreferences;

// The group's commands of the three reports (and the VAT table's justification).
enum : uint32_t {
    kVUVTVAReportCommand = 2185,
    kVUVTiersReportCommand = 2186,
    kVUVCategoriesReportCommand = 2187,
    kVUVHonorairesReportCommand = 2188,
    kVUVTVAJustificationReportCommand = 3953,
};

template <class Infos> class VUVReportAssistantForm_T : public CPAssistantForm, public CPDialogOwned_T<Infos> {
public:
    VUVReportAssistantForm_T(VUVUserPreferences* group, CPDialogOwner_T<Infos>* owner, long id,
                             CPPlateformWindowOwnerSupervisor& supervisor, short strings);

    CPAssistantFormPanel* GetPanel(short number) override;
    bool GetNextPanel(short* number) override;
    bool GetPreviousPanel(short* number) override;
    void DoQuit(bool ok) override;

    Infos& GetSettings() { return mSettings; }
    short GetStrings() const { return mStrings; }

private:
    Infos mSettings;
    long mID;
    VUVUserPreferences* mGroup;
    short mStrings;
};

class KMBTVAReportAssistantForm : public VUVReportAssistantForm_T<KMBTVAReportInfos> {
public:
    KMBTVAReportAssistantForm(VUVUserPreferences* group, CPDialogOwner_T<KMBTVAReportInfos>* owner, long id,
                              CPPlateformWindowOwnerSupervisor& supervisor);
};

class VUVTiersReportAssistantForm : public VUVReportAssistantForm_T<VUVTiersReportInfos> {
public:
    VUVTiersReportAssistantForm(VUVUserPreferences* group, CPDialogOwner_T<VUVTiersReportInfos>* owner, long id,
                                CPPlateformWindowOwnerSupervisor& supervisor);
};

class VUVCategoriesReportAssistantForm : public VUVReportAssistantForm_T<VUVCategoriesReportInfos> {
public:
    VUVCategoriesReportAssistantForm(VUVUserPreferences* group, CPDialogOwner_T<VUVCategoriesReportInfos>* owner,
                                     long id, CPPlateformWindowOwnerSupervisor& supervisor);
};

class VUVHonorairesReportAssistantForm : public VUVReportAssistantForm_T<VUVHonorairesReportInfos> {
public:
    VUVHonorairesReportAssistantForm(VUVUserPreferences* group, CPDialogOwner_T<VUVHonorairesReportInfos>* owner,
                                     long id, CPPlateformWindowOwnerSupervisor& supervisor);
};

// Installs the group's commands of the three reports.
void VUVInstallReportCommands();
