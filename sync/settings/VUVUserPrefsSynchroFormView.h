// The group settings' synchronisation tab: whether this station shares its quotes,
// delivery notes and invoices with others, where the next document numbers come from
// (the group's own counters, a shared counters file or online counters under a code),
// this station's number and one channel per remote station, kept in the group's
// "Synchronisation.xml". And the dialog that edits the shared counters.
#pragma once

#include "core/CPArray.h"
#include "records/VUVProSynchroChannelInfos.h"
#include "records/VUVUserSynchroPrefs.h"
#include "ui/CPFormViewTemplates.h"
#include "ui/CPSimpleFormViewDialog.h"

class CPFormViewBox;
class CPFormViewCheckBox;
class CPFormViewLongField;
class CPFormViewMinMaxLongField;
class CPFormViewPopUpButton;
class CPFormViewRadioButton;
class CPFormViewStaticText;
class CPFormViewTextField;
class VUVUserPreferences;

// The next quote, delivery-note and invoice numbers shared between stations.
struct VUVCompteurPiecesData {
    int32_t devis = 1;
    int32_t bl = 1;
    int32_t facture = 1;
};

// Where shared counters live.
enum : short { kVUVCompteurPiecesOnline = 1, kVUVCompteurPiecesSharedFile = 2 };

class VUVUserPrefsSynchroFormView
    : public CPFormViewWithDataOwner_T<VUVUserPreferences, VUVUserSynchroPrefs> {
public:
    VUVUserPrefsSynchroFormView(VUVUserPreferences& group, CPWindow* window, CPPane* parent, uint32_t id, long left,
                                long top, long width, long height, long resizing, CPFormView* superForm);
    void HandleItemEvent(CPFormView* form, CPFormViewItem* item, CPFormViewEvent event) override;
    using CPFormViewWithData_T::LoadData;
    using CPFormViewWithData_T::SaveData;
    void LoadData(const VUVUserSynchroPrefs& prefs) override;
    // Stores the record (starting or stopping the synchroniser), then writes the setup file.
    void SaveData(VUVUserSynchroPrefs* prefs) override;

    // The channel box shows a channel, is taken into one, or is emptied.
    void LoadSynchroInfos(const VUVProSynchroChannelInfos& channel);
    void SaveSynchroInfos(VUVProSynchroChannelInfos& channel);
    void ClearSynchroInfos();
    // Writes counters edited in the counters dialog where they came from; a failure is
    // shown to the user.
    void SetCompteurPieces(short mode, const VUVCompteurPiecesData& counters);

    const CPArray_T<VUVProSynchroChannelInfos>& GetChannels() const { return fChannels; }
    short GetCurrentChannel() const { return fCurrent; }
    short GetSharedFileInUse() const { return fSharedFile; }

    CPFormViewCheckBox* GetOn() const { return fOn; }
    CPFormViewRadioButton* GetLocal() const { return fLocal; }
    CPFormViewRadioButton* GetShared() const { return fShared; }
    CPFormViewRadioButton* GetOnline() const { return fOnline; }
    CPFormViewButton* GetCreate() const { return fCreate; }
    CPFormViewButton* GetChoose() const { return fChoose; }
    CPFormViewButton* GetEditShared() const { return fEditShared; }
    CPFormViewTextField* GetKey() const { return fKey; }
    CPFormViewButton* GetNewKey() const { return fNewKey; }
    CPFormViewButton* GetEditOnline() const { return fEditOnline; }
    CPFormViewMinMaxLongField* GetStation() const { return fStation; }
    CPFormViewLongField* GetNextFile() const { return fNextFile; }
    CPFormViewPopUpButton* GetChannelMenu() const { return fChannelMenu; }
    CPFormViewButton* GetAdd() const { return fAdd; }
    CPFormViewButton* GetDelete() const { return fDelete; }
    CPFormViewBox* GetChannelBox() const { return fChannelBox; }
    CPFormViewTextField* GetName() const { return fName; }
    CPFormViewLongField* GetNumber() const { return fNumber; }
    CPFormViewCheckBox* GetReceiveOnly() const { return fReceiveOnly; }
    CPFormViewStaticText* GetFolder() const { return fFolder; }
    CPFormViewButton* GetChooseFolder() const { return fChooseFolder; }

private:
    void Enable();
    // The current channel, if any, takes the box's values.
    void StoreCurrent();
    void ShowChannel(short n);
    void EditCounters(short mode);

    CPArray_T<VUVProSynchroChannelInfos> fChannels;
    int32_t fStationNumber = 1;
    int32_t fNextFileNumber = 1;
    short fCurrent = 0;
    short fSharedFile = 0;
    // The setup file is there but could not be read: saving the tab leaves it alone
    // rather than replace its channels with none.
    bool fSetupUnreadable = false;

    CPFormViewCheckBox* fOn = nullptr;
    CPFormViewRadioButton* fLocal = nullptr;
    CPFormViewRadioButton* fShared = nullptr;
    CPFormViewButton* fCreate = nullptr;
    CPFormViewButton* fChoose = nullptr;
    CPFormViewButton* fEditShared = nullptr;
    CPFormViewRadioButton* fOnline = nullptr;
    CPFormViewTextField* fKey = nullptr;
    CPFormViewButton* fNewKey = nullptr;
    CPFormViewButton* fEditOnline = nullptr;
    CPFormViewMinMaxLongField* fStation = nullptr;
    CPFormViewLongField* fNextFile = nullptr;
    CPFormViewPopUpButton* fChannelMenu = nullptr;
    CPFormViewButton* fAdd = nullptr;
    CPFormViewButton* fDelete = nullptr;
    CPFormViewBox* fChannelBox = nullptr;
    CPFormViewTextField* fName = nullptr;
    CPFormViewLongField* fNumber = nullptr;
    CPFormViewCheckBox* fReceiveOnly = nullptr;
    CPFormViewStaticText* fFolder = nullptr;
    CPFormViewButton* fChooseFolder = nullptr;
};

// The three shared counters, modal over the settings; OK hands them to the tab that
// opened it, which writes them at once. It deletes itself when it closes.
class VUVCompteurPiecesDialog : public CPSimpleFormViewDialog_T<VUVCompteurPiecesData> {
public:
    VUVCompteurPiecesDialog(CPPlateformWindowOwnerSupervisor& supervisor, const unsigned char* title,
                            VUVUserPrefsSynchroFormView& tab, short mode, const VUVCompteurPiecesData& counters,
                            CPWindowPos* position = nullptr);
    void LoadData(const VUVCompteurPiecesData& counters) override;
    void SaveData(VUVCompteurPiecesData* counters) override;
    void HandleItemEvent(CPFormView* form, CPFormViewItem* item, CPFormViewEvent event) override;
    void DoOK() override;
    bool CanOK() override;

    CPFormViewLongField* GetField(int n) const { return fFields[n - 1]; }
    CPFormViewButton* GetOK() const { return fOK; }

private:
    VUVUserPrefsSynchroFormView& fTab;
    short fMode;
    CPFormViewLongField* fFields[3] = {};
    CPFormViewButton* fOK = nullptr;
    CPFormViewButton* fCancel = nullptr;
};
