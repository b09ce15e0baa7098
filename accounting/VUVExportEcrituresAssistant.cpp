#include "accounting/VUVExportEcrituresAssistant.h"

#include "account/VUVCompte.h"
#include "account/VUVDocumentHooks.h"
#include "accounting/VUVAssistantPanel.h"
#include "accounting/VUVDossierComptable.h"
#include "accounting/VUVExportComptableFile.h"
#include "accounting/VUVUserImmos.h"
#include "accounting/VUVUserLedgerAssistants.h"
#include "accounting/VUVUserLedgers.h"
#include "accounting/VUVUserPlan.h"
#include "accounting/VUVUserReportAssistants.h"
#include "core/CPFieldStream.h"
#include "core/CPFileStream.h"
#include "core/CPFiles.h"
#include "core/CPQuestions.h"
#include "core/CPStream.h"
#include "core/CPString.h"
#include "group/VUVUserModuleWindows.h"
#include "group/VUVUserPreferences.h"
#include "platform/event/PlatformEvent.h"
#include "records/CPComptaEcriture.h"
#include "records/Identifiers.h"
#include "register/VUVCompteList.h"
#include "register/VUVCompteListImport.h"
#include "register/VUVRegisterHooks.h"
#include "ui/CPImExDialogs.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

constexpr uint32_t kExportCommand = 2154;

// Menu position -> layout code.
constexpr uint8_t kLayouts[] = {6, 9, 4, 5, 1, 2, 13, 10, 3, 11, 8, 14, 15};
// Menu position -> label of list 644.
constexpr short kLabels[] = {7, 8, 4, 5, 1, 2, 12, 11, 3, 10, 9, 15, 14};

struct PText {
    unsigned char b[256] = {};
    explicit PText(const char* s) {
        const size_t n = std::min<size_t>(std::strlen(s), 255);
        b[0] = uint8_t(n);
        std::memcpy(b + 1, s, n);
    }
    operator const unsigned char*() const { return b; }
};

CPString Item(short index) { return CPString(kVUVExportStrings, index); }

VUVExportEcrituresAssistantForm& FormOf(CPAssistantFormPanel& panel) {
    return static_cast<VUVExportEcrituresAssistantForm&>(*panel.GetAssistant());
}

// Text typed into a field, cut to max characters.
void Store(CPFormViewTextField* field, unsigned char* dst, size_t max) {
    unsigned char text[256] = {};
    field->GetText(text, 255);
    dst[0] = uint8_t(std::min<size_t>(text[0], max));
    std::memcpy(dst + 1, text + 1, dst[0]);
}

class StartPanel : public CPAssistantFormPanel {
public:
    explicit StartPanel(VUVExportEcrituresAssistantForm* form) : CPAssistantFormPanel(form, 40) {
        SetTitle(Item(2));
        SetComment(Item(3));
        VUVExportComptableInfos& infos = form->GetInfos();
        new CPAssistantFormStaticText(this, 3, 0, 380, 10, 8, 18, Item(4));
        mAchatVente = new CPAssistantFormCheckBox(this, 3, 16, 364, 10, 4, 20, Item(5), infos.exportAchatVente);
        mBanque = new CPAssistantFormCheckBox(this, 3, 16, 364, 10, 4, 20, Item(6), infos.exportBanque);
        new CPAssistantFormStaticText(this, 3, 0, 380, 10, 12, 18, Item(7));
        mLayout = new CPAssistantFormPopUp(this, 3, 16, 340, 10, 4, 24);
        for (short label : kLabels) mLayout->AddItem(CPString(kVUVExportLayoutStrings, label), true, false, false);
        mLayout->SetValue(VUVExportMenuItemOfLayout(infos.formatEcritures));
        new CPAssistantFormStaticText(this, 3, 0, 380, 10, 16, 18, Item(35));
    }
    // The choices are kept at every event: Return goes on without the button's own event.
    void HandleItemEvent(CPFormView* form, CPFormViewItem* item, CPFormViewEvent event) override {
        Collect();
        CPAssistantFormPanel::HandleItemEvent(form, item, event);
    }

private:
    void Collect() {
        VUVExportComptableInfos& infos = FormOf(*this).GetInfos();
        infos.exportAchatVente = mAchatVente->IsChecked();
        infos.exportBanque = mBanque->IsChecked();
        infos.formatEcritures = VUVExportLayoutOfMenuItem(short(mLayout->GetValue()));
    }

private:
    CPAssistantFormCheckBox* mAchatVente;
    CPAssistantFormCheckBox* mBanque;
    CPAssistantFormPopUp* mLayout;
};

class InfosPanel : public CPAssistantFormPanel {
public:
    explicit InfosPanel(VUVExportEcrituresAssistantForm* form) : CPAssistantFormPanel(form, 40) {
        SetTitle(Item(8));
        SetComment(Item(9));
        VUVExportComptableInfos& infos = form->GetInfos();
        new CPAssistantFormStaticText(this, 3, 0, 380, 10, 2, 18, Item(10));
        // One date under the other, in the column of the other fields, so that Tab goes
        // from the first to the second.
        new CPAssistantFormStaticText(this, 3, 16, 140, 10, 3, 20, Item(12));
        mFrom = new CPAssistantFormDateEditText(this, 14, 4, 100, 19, -2, 22, infos.exportFrom, true, false);
        new CPAssistantFormStaticText(this, 3, 16, 140, 10, 3, 20, Item(13));
        mUpto = new CPAssistantFormDateEditText(this, 14, 4, 100, 19, -2, 22, infos.exportUpto, true, false);
        new CPAssistantFormStaticText(this, 3, 0, 380, 10, 6, 18, Item(14));
        mJournaux[0] = Field(15, infos.journalAchat, 60);
        mJournaux[1] = Field(16, infos.journalVente, 60);
        mJournaux[2] = Field(17, infos.journalANBanque, 60);
        mJournaux[3] = Field(23, infos.journalOD, 60);
        new CPAssistantFormStaticText(this, 3, 0, 380, 10, 6, 18, Item(18));
        mClient = Field(19, infos.compteClient.numero, 140);
        mFournisseur = Field(20, infos.compteFournisseur.numero, 140);
        if (form->ForOneCompte()) mBanque = Field(21, infos.compteBanque.numero, 140);
    }
    void HandleItemEvent(CPFormView* form, CPFormViewItem* item, CPFormViewEvent event) override {
        Collect();
        CPAssistantFormPanel::HandleItemEvent(form, item, event);
        SetButtonState(kCPAssistantNextButton, mFrom->GetDate() != 0 && mUpto->GetDate() != 0);
    }

private:
    void Collect() {
        VUVExportComptableInfos& infos = FormOf(*this).GetInfos();
        infos.whichComptes = 1;
        infos.exportSelection = 0;
        infos.exportFrom = uint32_t(mFrom->GetDate());
        infos.exportUpto = uint32_t(mUpto->GetDate());
        unsigned char* journaux[] = {infos.journalAchat, infos.journalVente, infos.journalANBanque, infos.journalOD};
        for (int i = 0; i < 4; ++i) Store(mJournaux[i], journaux[i], 4);
        Store(mClient, infos.compteClient.numero, 14);
        Store(mFournisseur, infos.compteFournisseur.numero, 14);
        if (mBanque) Store(mBanque, infos.compteBanque.numero, 14);
    }

    CPAssistantFormEditText* Field(short label, const unsigned char* value, short width) {
        new CPAssistantFormStaticText(this, 3, 16, 140, 10, 3, 20, Item(label));
        return new CPAssistantFormEditText(this, 14, 4, width, 19, -2, 22, value, false);
    }

    CPAssistantFormDateEditText* mFrom;
    CPAssistantFormDateEditText* mUpto;
    CPAssistantFormEditText* mJournaux[4] = {};
    CPAssistantFormEditText* mClient;
    CPAssistantFormEditText* mFournisseur;
    CPAssistantFormEditText* mBanque = nullptr;
};

CPPlateformWindowOwnerSupervisor& Supervisor() {
    static CPPlateformWindowOwnerSupervisor supervisor;
    return supervisor;
}

void WriteReport(CPHandleStream& memory, const unsigned char* name) {
    unsigned char proposed[256];
    CPStrCopy(PText("Rapport ^1"), proposed);
    CPStrInsertVar(proposed, 1, name);
    if (proposed[0] > 31) proposed[0] = 31;
    FSSpec file;
    bool replacing = false;
    if (!CPStandardSaveFile(PText("Rapport d'export comptable"), proposed, nullptr, CPFourCC("ttxt"), &file, &replacing))
        return;
    CPFileStream stream(file);
    stream.Create(CPFourCC("ttxt"), CPFourCC("TEXT"), true);
    stream.Open(kCPReadWriteAccess);
    std::string bytes(size_t(memory.GetLength()), '\0');
    memory.SetMarker(0, kCPFromStart);
    int32_t n = int32_t(bytes.size());
    memory.ReadData(bytes.data(), &n);
    stream.WriteData(bytes.data(), &n);
    stream.Close();
    CPOpenFile(file, false);
}

VUVModule* OpenGroupAssistant(VUVUserPreferences& group) {
    VUVDisplayUserEcrituresComptablesAssistantForm(group, Supervisor());
    return nullptr;
}

void OpenCompteAssistant(VUVCompteList& list) {
    VUVDisplayCompteEcrituresComptablesAssistantForm(list, Supervisor());
}

} // namespace

uint8_t VUVExportLayoutOfMenuItem(short item) {
    return item >= 1 && item <= 13 ? kLayouts[item - 1] : kLayouts[0];
}

short VUVExportMenuItemOfLayout(uint8_t layout) {
    for (short i = 0; i < 13; ++i)
        if (kLayouts[i] == layout) return short(i + 1);
    return 1;
}

VUVExportEcrituresAssistantForm::VUVExportEcrituresAssistantForm(CPPlateformWindowOwnerSupervisor& supervisor,
                                                                 const VUVExportComptableInfos& infos,
                                                                 VUVUserPreferences* group, VUVCompte* compte,
                                                                 VUVCompteList* list)
    : CPAssistantForm(supervisor, Item(1)), mInfos(infos), mGroup(group), mCompte(compte), mList(list) {}

CPAssistantFormPanel* VUVExportEcrituresAssistantForm::GetPanel(short number) {
    switch (number) {
    case kVUVExportStartPanel: return new StartPanel(this);
    case kVUVExportInfosPanel: return new InfosPanel(this);
    default: return nullptr;
    }
}

bool VUVExportEcrituresAssistantForm::GetNextPanel(short* number) {
    return VUVNextPanel({kVUVExportStartPanel, kVUVExportInfosPanel}, number);
}

bool VUVExportEcrituresAssistantForm::GetPreviousPanel(short* number) {
    return VUVPreviousPanel({kVUVExportStartPanel, kVUVExportInfosPanel}, number);
}

std::vector<VUVCompte*> VUVExportComptesOf(VUVUserPreferences& group, const VUVExportComptableInfos& infos) {
    std::vector<VUVCompte*> comptes;
    const uint8_t which = infos.whichComptes;
    if (which > 2) return comptes;
    if (which == 1) group.OpenAllComptes(kModulePro);
    for (const short position : VUVLedgerComptesPositions(group, which)) {
        if (which == 2) group.OpenCompte(position, false, false);
        if (VUVCompte* compte = VUVLedgerOpenCompte(group, position)) comptes.push_back(compte);
    }
    return comptes;
}

void VUVExportEcrituresAssistantForm::DoQuit(bool finished) {
    VUVExportComptableInfos infos = mInfos;
    VUVUserPreferences* group = mGroup;
    VUVCompte* compte = mCompte;
    VUVCompteList* list = mList;
    CPAssistantForm::DoQuit(finished);
    if (!finished) return;
    // The choices are kept for the next export, before any file is asked for.
    if (group)
        group->SetPrefs(infos);
    else
        compte->SetPrefs(infos);

    // The column dialog, the file dialogs and the conversion come once the assistant's
    // own modal loop has ended: its window goes away when the assistant is cleaned up,
    // which must not happen under a dialog opened from inside that loop.
    PlatformTimer::Schedule(0, false, {PlatformRunLoopMode::Default},
                            [infos, group, compte, list] { VUVExportComptableRun(infos, group, compte, list); });
}

void VUVExportComptableRun(VUVExportComptableInfos infos, VUVUserPreferences* group, VUVCompte* compte,
                           VUVCompteList* list) {
    unsigned char name[256] = {};
    if (group)
        group->GetName(name);
    else
        compte->GetName(name);
    const bool byColumns = infos.formatEcritures == 14 || infos.formatEcritures == 15;
    std::unique_ptr<CPExportDialog> dialog;
    std::unique_ptr<CPImExDlgStructure> columns;
    if (byColumns) {
        dialog = std::make_unique<CPExportDialog>(Item(22));
        // Every property of an entry offered as a column, in property order.
        CPOfferEveryProperty(*dialog, CPComptaEcritureStructure());
        if (!dialog->Process()) return;
        columns = std::make_unique<CPImExDlgStructure>(dialog.get());
    }
    unsigned char proposed[256];
    CPStrCopy(Item(25), proposed);
    CPStrInsertVar(proposed, 1, name);
    if (!group && !byColumns && proposed[0] > 31) proposed[0] = 31;
    FSSpec file;
    bool replacing = false;
    if (!CPStandardSaveFile(Item(24), proposed, nullptr, CPFourCC("ttxt"), &file, &replacing)) return;

    std::vector<VUVCompte*> comptes = group ? VUVExportComptesOf(*group, infos) : std::vector<VUVCompte*>{compte};
    CPHandleStream memory;
    CPTabCrStream report(memory, true);
    const bool written =
        VUVExportComptableToFile(comptes, group ? nullptr : list, infos, columns.get(), file, report);
    if (memory.GetLength() > 0 && CPYesOrNotDialog(kVUVExportStrings, 36)) WriteReport(memory, name);
    // Only a period that was written out can be locked.
    const uint32_t upto = infos.exportUpto;
    if (written && upto != 0) {
        unsigned char question[256], date[256];
        CPStrCopy(Item(37), question);
        CPStrInsertVar(question, 1, CPDateToStr(upto, date));
        if (CPYesOrNotDialog(question)) VUVExportComptableLock(comptes, upto);
    }
}

void VUVDisplayUserEcrituresComptablesAssistantForm(VUVUserPreferences& group,
                                                    CPPlateformWindowOwnerSupervisor& supervisor) {
    VUVExportComptableInfos infos(true);
    group.GetPrefs(&infos);
    ExportComptableDefaults::Check(infos);
    (new VUVExportEcrituresAssistantForm(supervisor, infos, &group, nullptr, nullptr))->Start(true);
}

void VUVDisplayCompteEcrituresComptablesAssistantForm(VUVCompteList& list,
                                                      CPPlateformWindowOwnerSupervisor& supervisor) {
    VUVExportComptableInfos infos(false);
    VUVCompte& compte = list.GetCompte();
    compte.GetPrefs(infos);
    ExportComptableDefaults::Check(infos);
    (new VUVExportEcrituresAssistantForm(supervisor, infos, nullptr, &compte, &list))->Start(true);
}

void VUVInstallAccounting() {
    gDocumentHooks.userModules[kExportCommand] = &OpenGroupAssistant;
    gRegisterHooks.exportCompta = &OpenCompteAssistant;
    VUVInstallLedgers();
    VUVInstallLedgerCommands();
    VUVInstallUserPlan();
    VUVInstallReportCommands();
    VUVInstallUserImmos();
    VUVInstallDossierComptable();
}
