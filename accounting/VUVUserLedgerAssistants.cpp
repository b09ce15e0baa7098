#include "accounting/VUVUserLedgerAssistants.h"

#include "account/VUVDocumentHooks.h"
#include "accounting/VUVAssistantPanel.h"
#include "accounting/VUVReportPreview_T.h"
#include "accounting/VUVUserLedgers.h"
#include "core/CPFileStream.h"
#include "core/CPFiles.h"
#include "core/CPQuestions.h"
#include "core/CPString.h"
#include "group/VUVUserModuleWindows.h"
#include "group/VUVUserPreferences.h"
#include "mainwindow/VUVPrint.h"
#include "platform/MacRoman.h"
#include "platform/kit/PlatformTextEditing.h"
#include "records/Identifiers.h"
#include "records/VUVCompteDisplaySets.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

namespace {

// Texts of the assistants (in each printable's list).
enum : short {
    kTitle = 1, kInfosTitle = 2, kInfosComment = 3, kPeriodSection = 7, kFromLabel = 8, kUptoLabel = 9,
    kJournalsSection = 10, kAchatLabel = 11, kVenteLabel = 12, kBanqueLabel = 13, kODLabel = 14,
    kComptesSection = 15, kClientLabel = 16, kFournisseurLabel = 17, kANouveauxComment = 18,
    kANouveauxText = 19, kComputedRadio = 20, kFileRadio = 21, kOpenText = 22, kOpenButton = 23,
    kShowText = 24, kShowButton = 25, kPreviewTitle = 41, kFromName = 42, kUptoName = 43, kJournalName = 44,
    kCompteName = 45,
};

// The group's commands of the three printables.
enum : uint32_t { kGrandLivreCommand = 2156, kBalanceCommand = 2157, kJournauxCommand = 2160 };

VUVUserLedgerAssistantForm& LedgerFormOf(CPAssistantFormPanel& panel) {
    return static_cast<VUVUserLedgerAssistantForm&>(*panel.GetAssistant());
}

CPString Text(CPAssistantFormPanel& panel, short index) {
    return CPString(LedgerFormOf(panel).GetLook().strings, index);
}

// The name screen readers say for a field, which has no text of its own: (list, index)
// with ^1 the label shown before it.
void NameField(CPTextField& field, CPAssistantFormPanel& panel, short index, short label = 0) {
    unsigned char text[256];
    CPStrCopy(Text(panel, index), text);
    if (label) CPStrInsertVar(text, 1, Text(panel, label));
    const std::string mac(reinterpret_cast<const char*>(text + 1), text[0]);
    if (PlatformTextField* view = field.GetPlatformTextField()) view->SetAccessibleName(PlatformMacRomanToUTF8(mac));
}

// Text typed into a field, cut to max characters.
void StoreField(CPAssistantFormEditText* field, unsigned char* dst, size_t max) {
    unsigned char text[256] = {};
    field->GetText(text, 255);
    dst[0] = uint8_t(std::min<size_t>(text[0], max));
    std::memcpy(dst + 1, text + 1, dst[0]);
}

class LedgerInfosPanel : public VUVCollectingPanel {
public:
    explicit LedgerInfosPanel(VUVUserLedgerAssistantForm* form)
        : VUVCollectingPanel(form, form->GetLook().infosComment) {
        SetTitle(Text(*this, kInfosTitle));
        SetComment(Text(*this, kInfosComment));
        const VUVExportComptableInfos& s = form->GetSettings();
        const short gap = form->GetLook().sectionGap;
        new CPAssistantFormStaticText(this, 2, 0, 0, 10, gap, 17, Text(*this, kPeriodSection));
        new CPAssistantFormStaticText(this, 3, 10, 90, 10, 10, 17, Text(*this, kFromLabel));
        mFrom = new CPAssistantFormDateEditText(this, 14, 0, 70, 12, 1, 22, s.exportFrom, true, true);
        new CPAssistantFormStaticText(this, 14, 20, 70, 12, 0, 17, Text(*this, kUptoLabel));
        mUpto = new CPAssistantFormDateEditText(this, 14, 0, 70, 12, 1, 22, s.exportUpto, true, false);
        NameField(*mFrom, *this, kFromName);
        NameField(*mUpto, *this, kUptoName);
        new CPAssistantFormStaticText(this, 2, 0, 0, 10, short(gap - 5), 17, Text(*this, kJournalsSection));
        const unsigned char* journaux[] = {s.journalAchat, s.journalVente, s.journalANBanque, s.journalOD};
        const short labels[] = {kAchatLabel, kVenteLabel, kBanqueLabel, kODLabel};
        for (int i = 0; i < 4; ++i) {
            if (i == 0)
                new CPAssistantFormStaticText(this, 3, 10, 50, 10, 10, 17, Text(*this, labels[i]));
            else
                new CPAssistantFormStaticText(this, 14, 12, 50, 12, 0, 17, Text(*this, labels[i]));
            // Wide enough to show four characters.
            mJournaux[i] = new CPAssistantFormEditText(this, 14, 0, 40, 12, 1, 22, journaux[i], false);
            NameField(*mJournaux[i], *this, kJournalName, labels[i]);
        }
        new CPAssistantFormStaticText(this, 2, 0, 0, 10, short(gap - 5), 17, Text(*this, kComptesSection));
        new CPAssistantFormStaticText(this, 3, 10, 80, 10, 10, 17, Text(*this, kClientLabel));
        mClient = new CPAssistantFormEditText(this, 14, 0, 80, 12, 1, 22, s.compteClient.numero, false);
        new CPAssistantFormStaticText(this, 14, 20, 100, 12, 1, 17, Text(*this, kFournisseurLabel));
        mFournisseur = new CPAssistantFormEditText(this, 14, 5, 80, 12, 1, 22, s.compteFournisseur.numero, false);
        NameField(*mClient, *this, kCompteName, kClientLabel);
        NameField(*mFournisseur, *this, kCompteName, kFournisseurLabel);
    }

    void HandleItemEvent(CPFormView* form, CPFormViewItem* item, CPFormViewEvent event) override {
        // A date is checked when the focus leaves it for another item. The event that opens
        // the panel moves no focus: checking then would put the caret after the date the
        // panel has just selected, and what is typed would go after it.
        if (event != kCPFormInitEvent) {
            if (item != mFrom && mPrevious == mFrom) Check(mFrom);
            if (item != mUpto && mPrevious == mUpto) Check(mUpto);
            mPrevious = item;
        }
        SetButtonState(kCPAssistantNextButton, mFrom->GetDate() != 0 && mUpto->GetDate() != 0);
        if (item && item->GetID() == kCPAssistantNextButton && !Collect()) return;
        CPAssistantFormPanel::HandleItemEvent(form, item, event);
    }

private:
    // false, with the alert shown, when a date is not one; a date is shown again as the
    // panel writes it.
    static bool Check(CPAssistantFormDateEditText* field) {
        if (!CheckDate(*field)) return false;
        field->SetDate(field->GetDate());
        return true;
    }

    // What the panel edits goes into the settings only when the user goes on.
    bool Collect() override {
        if (!Check(mFrom) || !Check(mUpto) || mFrom->GetDate() == 0 || mUpto->GetDate() == 0) return false;
        VUVExportComptableInfos& s = LedgerFormOf(*this).GetSettings();
        s.whichComptes = 1;
        s.exportSelection = 0;
        s.exportFrom = uint32_t(mFrom->GetDate());
        s.exportUpto = uint32_t(mUpto->GetDate());
        unsigned char* journaux[] = {s.journalAchat, s.journalVente, s.journalANBanque, s.journalOD};
        for (int i = 0; i < 4; ++i) StoreField(mJournaux[i], journaux[i], 4);
        StoreField(mClient, s.compteClient.numero, 14);
        StoreField(mFournisseur, s.compteFournisseur.numero, 14);
        return true;
    }

    CPAssistantFormDateEditText* mFrom;
    CPAssistantFormDateEditText* mUpto;
    CPAssistantFormEditText* mJournaux[4] = {};
    CPAssistantFormEditText* mClient;
    CPAssistantFormEditText* mFournisseur;
    CPFormViewItem* mPrevious = nullptr;
};

class LedgerANouveauxPanel : public CPAssistantFormPanel {
public:
    explicit LedgerANouveauxPanel(VUVUserLedgerAssistantForm* form)
        : CPAssistantFormPanel(form, form->GetLook().aNouveauxComment) {
        SetTitle(Text(*this, kInfosTitle));
        SetComment(Text(*this, kANouveauxComment));
        const bool fromFile = form->GetSettings().aNouveaux == 1;
        new CPAssistantFormStaticText(this, 2, 0, 0, 10, 15, 17, Text(*this, kANouveauxText));
        mComputed = new CPAssistantFormRadioBtn(this, 2, 0, 0, 10, 5, 20, Text(*this, kComputedRadio), 1, !fromFile);
        mFromFile = new CPAssistantFormRadioBtn(this, 2, 0, 0, 10, 5, 20, Text(*this, kFileRadio), 1, fromFile);
        new CPAssistantFormStaticText(this, 2, 20, 0, 10, 15, 17, Text(*this, kOpenText));
        mOpen = new CPAssistantFormButton(this, 1, 0, 140, 10, 10, 24, Text(*this, kOpenButton));
        new CPAssistantFormStaticText(this, 2, 20, 0, 10, 15, 17, Text(*this, kShowText));
        mShow = new CPAssistantFormButton(this, 1, 0, 140, 10, 10, 24, Text(*this, kShowButton));
    }

    void HandleItemEvent(CPFormView* form, CPFormViewItem* item, CPFormViewEvent event) override {
        const bool fromFile = mFromFile->IsOn();
        mOpen->SetEnabled(fromFile);
        mShow->SetEnabled(fromFile);
        if (fromFile && (item == mOpen || item == mShow) && event == kCPFormButtonClicked) Reach(item == mOpen);
        if (item && item->GetID() == kCPAssistantNextButton) Collect();
        CPAssistantFormPanel::HandleItemEvent(form, item, event);
    }

    bool DoCommand(uint32_t command) override {
        if (command == kCPAssistantNextButton && !GetSuperForm()) Collect();
        return CPAssistantFormPanel::DoCommand(command);
    }

private:
    void Collect() { LedgerFormOf(*this).GetSettings().aNouveaux = mFromFile->IsOn() ? 1 : 0; }

    // The file of the period start, made with its title record when missing, then
    // opened with its application or shown in the file manager.
    void Reach(bool open) {
        VUVUserPreferences* group = LedgerFormOf(*this).GetGroup();
        FSSpec file;
        if (!group || !group->GetANouveauxFile(LedgerFormOf(*this).GetSettings().exportFrom, &file)) return;
        CPFileStream stream(file);
        if (!stream.Exists()) {
            stream.Create(CPFourCC("ttxt"), CPFourCC("TEXT"), false);
            stream.Open(kCPReadWriteAccess);
            const std::string title = VUVANouveauxTitle();
            int32_t n = int32_t(title.size());
            stream.WriteData(title.data(), &n);
            stream.Close();
        }
        if (!stream.Exists()) return;
        if (open)
            CPOpenFile(file, false);
        else
            CPShowFile(file);
    }

    CPAssistantFormRadioBtn* mComputed;
    CPAssistantFormRadioBtn* mFromFile;
    CPAssistantFormButton* mOpen;
    CPAssistantFormButton* mShow;
};

CPPlateformWindowOwnerSupervisor& LedgerSupervisor() {
    static CPPlateformWindowOwnerSupervisor supervisor;
    return supervisor;
}

// ---- the group's commands: the assistant first, then the preview of what it asked.

template <class Printable, uint32_t kCommand, class Form> VUVModule* OpenLedger(VUVUserPreferences& group) {
    return VUVReportPreview<Printable, VUVExportComptableInfos>::template Open<
        kCommand, &VUVDisplayAssistant<Form, VUVExportComptableInfos>, &LedgerSupervisor, kPreviewTitle>(
        group);
}

} // namespace

// ---------------------------------------------------------------- the assistants

VUVUserLedgerAssistantForm::VUVUserLedgerAssistantForm(VUVUserPreferences* group,
                                                       CPDialogOwner_T<VUVExportComptableInfos>* owner, long id,
                                                       CPPlateformWindowOwnerSupervisor& supervisor, const Look& look)
    : CPAssistantForm(supervisor, CPString(look.strings, kTitle)), CPDialogOwned_T<VUVExportComptableInfos>(owner),
      mSettings(true), mID(id), mGroup(group), mLook(look) {
    if (group) group->GetPrefs(&mSettings);
    ExportComptableDefaults::Check(mSettings);
}

CPAssistantFormPanel* VUVUserLedgerAssistantForm::GetPanel(short number) {
    switch (number) {
    case kVUVLedgerInfosPanel: return new LedgerInfosPanel(this);
    case kVUVLedgerANouveauxPanel: return new LedgerANouveauxPanel(this);
    default: return nullptr;
    }
}

bool VUVUserLedgerAssistantForm::GetNextPanel(short* number) {
    return VUVNextPanel({kVUVLedgerInfosPanel, kVUVLedgerANouveauxPanel}, number);
}

bool VUVUserLedgerAssistantForm::GetPreviousPanel(short* number) {
    return VUVPreviousPanel({kVUVLedgerInfosPanel, kVUVLedgerANouveauxPanel}, number);
}

void VUVUserLedgerAssistantForm::DoQuit(bool ok) {
    // The owner hears once the assistant has closed: it may open it again from there.
    CPDialogOwnedStackReturn_T<VUVExportComptableInfos> back(GetDialogOwner(), mSettings, mID, ok);
    ForgetDialogOwner();
    CPAssistantForm::DoQuit(ok);
}

short VUVUserLedgerAssistantForm::GetNbOfComptes(VUVUserPreferences& group, const VUVExportComptableInfos& settings) {
    return VUVLedgerNbOfComptes(group, settings);
}

bool VUVUserLedgerAssistantForm::GetNthCompte(VUVUserPreferences& group, const VUVExportComptableInfos& settings,
                                              short n, VUVCompte** compte) {
    return VUVLedgerNthCompte(group, settings, n, compte);
}

VUVUserBalanceAssistantForm::VUVUserBalanceAssistantForm(VUVUserPreferences* group,
                                                         CPDialogOwner_T<VUVExportComptableInfos>* owner, long id,
                                                         CPPlateformWindowOwnerSupervisor& supervisor)
    : VUVUserLedgerAssistantForm(group, owner, id, supervisor, {kVUVBalanceStrings, 36, 20, 36}) {}

VUVUserGrandLivreAssistantForm::VUVUserGrandLivreAssistantForm(VUVUserPreferences* group,
                                                               CPDialogOwner_T<VUVExportComptableInfos>* owner,
                                                               long id, CPPlateformWindowOwnerSupervisor& supervisor)
    : VUVUserLedgerAssistantForm(group, owner, id, supervisor, {kVUVGrandLivreStrings, 18, 20, 36}) {}

VUVUserJournauxComptablesAssistantForm::VUVUserJournauxComptablesAssistantForm(
    VUVUserPreferences* group, CPDialogOwner_T<VUVExportComptableInfos>* owner, long id,
    CPPlateformWindowOwnerSupervisor& supervisor)
    : VUVUserLedgerAssistantForm(group, owner, id, supervisor, {kVUVJournauxStrings, 18, 25, 18}) {}

void VUVInstallLedgerCommands() {
    gDocumentHooks.userModules[kBalanceCommand] =
        &OpenLedger<VUVUserBalance, kBalanceCommand, VUVUserBalanceAssistantForm>;
    gDocumentHooks.userModules[kGrandLivreCommand] =
        &OpenLedger<VUVUserGrandLivre, kGrandLivreCommand, VUVUserGrandLivreAssistantForm>;
    gDocumentHooks.userModules[kJournauxCommand] =
        &OpenLedger<VUVUserJournaux, kJournauxCommand, VUVUserJournauxComptablesAssistantForm>;
}
