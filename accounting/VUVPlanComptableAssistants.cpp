#include "accounting/VUVPlanComptableAssistants.h"

#include "account/VUVCompte.h"
#include "accounting/CPComptaImport.h"
#include "accounting/VUVAssistantPanel.h"
#include "core/CPFieldStream.h"
#include "core/CPFileStream.h"
#include "core/CPQuestions.h"
#include "core/CPResourceSet.h"
#include "core/CPString.h"
#include "group/VUVUserCompteServices.h"
#include "group/VUVUserPreferences.h"
#include "platform/TextUtils.h"
#include "records/CPComptaEcriture.h"
#include "records/Categorie.h"
#include "records/UserCompte.h"
#include "ui/CPImExDialogs.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

CPString ExportText(short index) { return CPString(kVUVPlanExportStrings, index); }
CPString ImportText(short index) { return CPString(kVUVPlanImportStrings, index); }

// The layout buttons' labels, in list 645 from index 20 on (export and import alike).
CPString LayoutLabel(CPPlanComptableFormat layout) { return ImportText(short(19 + layout)); }

// Every record of a set in its order: id and name.
template <class F> void EachRecord(CPResourceSet* set, F&& f) {
    if (!set) return;
    const short count = set->GetResourcesCount();
    for (short n = 1; n <= count; ++n) {
        const short id = set->GetNthResource(n, true);
        Str255 name = {};
        set->GetResourceName(id, name);
        f(id, name);
    }
}

// The first record of the set, in its order, whose number is that one (case and
// accents aside); 0 when none.
template <class Record> short FindByNumber(CPResourceSet* set, const unsigned char* number, Record& found) {
    if (!set) return 0;
    const short count = set->GetResourcesCount();
    for (short n = 1; n <= count; ++n) {
        const short id = set->GetNthResource(n, true);
        Record r;
        set->GetResource(id, &r, sizeof r);
        if (PlatformEqualString(r.noCompte, number, false, false)) {
            found = r;
            return id;
        }
    }
    return 0;
}

void SetNumber(const unsigned char* src, unsigned char* dst) {
    dst[0] = uint8_t(std::min<size_t>(src[0], 14));
    std::memcpy(dst + 1, src + 1, dst[0]);
}

CPPlateformWindowOwnerSupervisor& Supervisor() {
    static CPPlateformWindowOwnerSupervisor supervisor;
    return supervisor;
}

// The layout radio buttons of a panel, the stored layout on (the first for 0 or 1).
class LayoutButtons {
public:
    template <size_t N>
    LayoutButtons(CPAssistantFormPanel* panel, const CPPlanComptableFormat (&layouts)[N], CPPlanComptableFormat stored)
        : mLayouts(layouts, layouts + N) {
        bool any = false;
        for (CPPlanComptableFormat layout : mLayouts) any = any || layout == stored;
        for (size_t i = 0; i < N; ++i) {
            const bool on = any ? layouts[i] == stored : i == 0;
            mButtons.push_back(
                new CPAssistantFormRadioBtn(panel, 3, 16, 340, 10, 2, 20, LayoutLabel(layouts[i]), 1, on));
        }
    }
    CPPlanComptableFormat Chosen() const {
        for (size_t i = 0; i < mButtons.size(); ++i)
            if (mButtons[i]->IsOn()) return mLayouts[i];
        return mLayouts.front();
    }

private:
    std::vector<CPPlanComptableFormat> mLayouts;
    std::vector<CPAssistantFormRadioBtn*> mButtons;
};

class ExportPanel : public CPAssistantFormPanel {
public:
    explicit ExportPanel(VUVComptaExportPlanComptableAssistantForm* form)
        : CPAssistantFormPanel(form, 40), mForm(*form) {
        SetTitle(ExportText(29));
        SetComment(ExportText(30));
        new CPAssistantFormStaticText(this, 3, 0, 380, 10, 8, 18, ExportText(31));
        mLayouts = std::make_unique<LayoutButtons>(this, kVUVPlanExportLayouts, form->GetInfos().formatPlan);
        new CPAssistantFormStaticText(this, 3, 0, 380, 10, 16, 18, ExportText(35));
    }
    // Kept at every event: Return goes on without the button's own event.
    void HandleItemEvent(CPFormView* form, CPFormViewItem* item, CPFormViewEvent event) override {
        mForm.GetInfos().formatPlan = mLayouts->Chosen();
        CPAssistantFormPanel::HandleItemEvent(form, item, event);
    }

private:
    VUVComptaExportPlanComptableAssistantForm& mForm;
    std::unique_ptr<LayoutButtons> mLayouts;
};

class ImportPanel : public CPAssistantFormPanel {
public:
    explicit ImportPanel(VUVComptaImportPlanComptableAssistantForm* form)
        : CPAssistantFormPanel(form, 40), mForm(*form) {
        SetTitle(ImportText(2));
        SetComment(ImportText(3));
        VUVImportComptableInfos& infos = form->GetInfos();
        new CPAssistantFormStaticText(this, 3, 0, 380, 10, 8, 18, ImportText(4));
        new CPAssistantFormStaticText(this, 3, 0, 380, 10, 2, 18, ImportText(5));
        mLayouts = std::make_unique<LayoutButtons>(this, kVUVPlanImportLayouts, infos.formatPlan);
        new CPAssistantFormStaticText(this, 3, 0, 380, 10, 8, 18, ImportText(6));
        mExisting = new CPAssistantFormCheckBox(this, 3, 16, 364, 10, 4, 20, ImportText(7),
                                                infos.importExistingComptes != 0);
        mTva = new CPAssistantFormCheckBox(this, 3, 16, 364, 10, 4, 20, ImportText(8), infos.createTva != 0);
        new CPAssistantFormStaticText(this, 3, 0, 380, 10, 12, 18, ImportText(9));
    }
    void HandleItemEvent(CPFormView* form, CPFormViewItem* item, CPFormViewEvent event) override {
        Collect();
        CPAssistantFormPanel::HandleItemEvent(form, item, event);
    }
    void Collect() {
        VUVImportComptableInfos& infos = mForm.GetInfos();
        infos.formatPlan = mLayouts->Chosen();
        infos.importExistingComptes = mExisting->IsChecked();
        infos.createTva = mTva->IsChecked();
    }

private:
    VUVComptaImportPlanComptableAssistantForm& mForm;
    std::unique_ptr<LayoutButtons> mLayouts;
    CPAssistantFormCheckBox* mExisting;
    CPAssistantFormCheckBox* mTva;
};

} // namespace

// ---------------------------------------------------------------- the chart

std::vector<CPComptaCompte> VUVPlanComptableBuild(VUVUserPreferences& group) {
    std::vector<CPComptaCompte> comptes;
    EachRecord(group.GetTiers(), [&](short id, const unsigned char* name) {
        UserTiers t;
        group.GetTiers()->GetResource(id, &t, sizeof t);
        comptes.emplace_back(t.noCompte, name);
    });
    EachRecord(group.GetTVAs(), [&](short id, const unsigned char* name) {
        TauxTVA t;
        group.GetTVAs()->GetResource(id, &t, sizeof t);
        comptes.emplace_back(t.noCompte, name);
    });
    const short count = group.GetNbOfComptes();
    for (short position = 1; position <= count; ++position) {
        VUVUserCompteServices* services = nullptr;
        if (!group.GetNthCompte(position, &services, false) || !services || services->IsBeingClosed()) continue;
        auto* compte = dynamic_cast<VUVCompte*>(services);
        if (!compte) continue;
        VUVExportComptableInfos infos(false);
        compte->GetPrefs(infos);
        FSSpec file;
        group.GetNthCompte(position, &file, false);
        comptes.emplace_back(infos.compteBanque.numero, file.name);
    }
    EachRecord(group.GetCategories(), [&](short id, const unsigned char* name) {
        Categorie c;
        group.GetCategories()->GetResource(id, &c, sizeof c);
        comptes.emplace_back(c.noCompte, name);
    });
    return comptes;
}

void VUVPlanComptableApply(VUVUserPreferences& group, std::vector<CPComptaCompte>& comptes,
                           const VUVImportComptableInfos& infos) {
    const bool update = infos.importExistingComptes != 0;
    for (CPComptaCompte& compte : comptes) {
        unsigned char* label = compte.intitule;
        for (size_t i = 1; i <= label[0]; ++i)
            if (label[i] == '/') label[i] = '-';
        const short kind = CPComptaGetTypeOfCompte(compte);
        switch (kind) {
        case kCPCompteCharge:
        case kCPCompteProduit:
        case kCPCompteImmobilisation: {
            CPResourceSet* set = group.GetCategories();
            if (!set || label[0] == 0) break;
            const uint8_t type = kind == kCPCompteProduit ? 2 : 1;
            Categorie c;
            if (const short id = FindByNumber(set, compte.numero, c)) {
                if (!update) break;
                c.type = type;
                set->SetResource(id, &c, sizeof c);
                set->SetResourceName(id, label);
            } else {
                Categorie added;
                added.type = type;
                SetNumber(compte.numero, added.noCompte);
                set->AddResource(set->GetUniqueID(), label, &added, sizeof added, nullptr);
            }
            break;
        }
        case kCPCompteTva: {
            CPResourceSet* set = group.GetTVAs();
            if (!set || !infos.createTva || label[0] == 0) break;
            TauxTVA t;
            if (const short id = FindByNumber(set, compte.numero, t)) {
                if (update) set->SetResourceName(id, label);
            } else {
                const short newId = set->GetUniqueID();
                TauxTVA added;
                set->GetDefaultResource(newId, &added);
                SetNumber(compte.numero, added.noCompte);
                set->AddResource(newId, label, &added, sizeof added, nullptr);
            }
            break;
        }
        case kCPCompteClient:
        case kCPCompteFournisseur: {
            CPResourceSet* set = group.GetTiers();
            if (!set) break;
            UserTiers t;
            if (const short id = FindByNumber(set, compte.numero, t)) {
                // An empty label never takes a record's name away.
                if (update && label[0] != 0) set->SetResourceName(id, label);
            } else {
                UserTiers added;
                added.type = kind == kCPCompteClient ? 1 : 2;
                SetNumber(compte.numero, added.noCompte);
                set->AddResource(set->GetUniqueID(), label, &added, sizeof added, nullptr);
            }
            break;
        }
        default: break;
        }
    }
}

// ---------------------------------------------------------------- export

VUVComptaExportPlanComptableAssistantForm::VUVComptaExportPlanComptableAssistantForm(
    CPPlateformWindowOwnerSupervisor& supervisor, VUVUserPreferences& group, const VUVExportComptableInfos& infos)
    : CPAssistantForm(supervisor, ExportText(28)), mGroup(group), mInfos(infos) {}

CPAssistantFormPanel* VUVComptaExportPlanComptableAssistantForm::GetPanel(short number) {
    return number == 1 ? new ExportPanel(this) : nullptr;
}

bool VUVComptaExportPlanComptableAssistantForm::GetNextPanel(short* number) {
    return VUVNextPanel({1}, number);
}

void VUVComptaExportPlanComptableAssistantForm::DoQuit(bool finished) {
    VUVExportComptableInfos infos = mInfos;
    VUVUserPreferences& group = mGroup;
    CPAssistantForm::DoQuit(finished);
    if (!finished) return;
    group.SetPrefs(infos);
    const CPPlanComptableFormat layout = infos.formatPlan ? infos.formatPlan : 1;
    std::unique_ptr<CPExportDialog> dialog;
    std::unique_ptr<CPImExDlgStructure> columns;
    if (layout == 6) {
        dialog = std::make_unique<CPExportDialog>(ExportText(32));
        CPOfferEveryProperty(*dialog, CPComptaCompteStructure());
        if (!dialog->Process()) return;
        columns = std::make_unique<CPImExDlgStructure>(dialog.get());
    }
    FSSpec file;
    bool replacing = false;
    if (!CPStandardSaveFile(ExportText(33), ExportText(34), nullptr, CPFourCC("ttxt"), &file, &replacing)) return;
    const std::vector<CPComptaCompte> comptes = VUVPlanComptableBuild(group);
    CPFileStream stream(file);
    stream.Create(CPFourCC("ttxt"), CPFourCC("TEXT"), true);
    stream.Open(kCPReadWriteAccess);
    CPComptaExportPlanWriteHeader(layout, stream, columns.get());
    for (const CPComptaCompte& compte : comptes) CPComptaExportPlanWriteCompte(compte, layout, stream, columns.get());
    CPComptaExportPlanWriteEnd(layout, stream, columns.get());
    stream.Close();
}

// ---------------------------------------------------------------- import

VUVComptaImportPlanComptableAssistantForm::VUVComptaImportPlanComptableAssistantForm(
    CPPlateformWindowOwnerSupervisor& supervisor, VUVUserPreferences& group, const VUVImportComptableInfos& infos)
    : CPAssistantForm(supervisor, ImportText(1)), mGroup(group), mInfos(infos) {}

CPAssistantFormPanel* VUVComptaImportPlanComptableAssistantForm::GetPanel(short number) {
    return number == 1 ? new ImportPanel(this) : nullptr;
}

bool VUVComptaImportPlanComptableAssistantForm::GetNextPanel(short* number) {
    return VUVNextPanel({1}, number);
}

void VUVComptaImportPlanComptableAssistantForm::DoDisplayNextPanel() {
    const uint32_t types[] = {CPFourCC("TEXT")};
    FSSpec chosen;
    if (!CPStandardChooseFile(ImportText(10), nullptr, types, 1, false, nullptr, &chosen)) return;
    mFile = chosen;
    mHasFile = true;
    CPAssistantForm::DoDisplayNextPanel();
}

void VUVComptaImportPlanComptableAssistantForm::DoQuit(bool finished) {
    VUVImportComptableInfos infos = mInfos;
    VUVUserPreferences& group = mGroup;
    const FSSpec file = mFile;
    const bool hasFile = mHasFile;
    CPAssistantForm::DoQuit(finished);
    if (!finished || !hasFile) return;
    group.SetPrefs(infos);
    CPFileStream stream(file);
    stream.Open(kCPReadAccess);
    std::vector<CPComptaCompte> comptes;
    CPString message;
    if (infos.formatPlan == 6) {
        CPTabCrStream fields(stream, true);
        CPImportDialog dialog(ImportText(11));
        fields.SetMarker(0, kCPFromStart);
        const int32_t records = fields.GetNbOfRecords(false);
        fields.SetMarker(0, kCPFromStart);
        CPPrepareImportDialog(dialog, fields, CPComptaCompteStructure());
        // A cancelled column choice reads nothing, without a word.
        if (!dialog.Process(short(std::min<int32_t>(records, 32767)), fields)) return;
        CPImExDlgStructure columns(&dialog);
        stream.SetMarker(0, kCPFromStart);
        if (!CPComptaImportPlan(6, stream, &columns, comptes, message)) comptes.clear();
    } else if (!CPComptaImportPlan(infos.formatPlan, stream, nullptr, comptes, message)) {
        // A file that does not fit the layout changes nothing.
        unsigned char text[256];
        ImportText(19).GetString(text);
        CPAlertDialog(text);
        return;
    }
    stream.Close();
    if (!comptes.empty()) VUVPlanComptableApply(group, comptes, infos);
}

// ---------------------------------------------------------------- starting

void VUVDisplayComptaExportPlanComptableAssistantForm(VUVUserPreferences& group,
                                                      CPPlateformWindowOwnerSupervisor& supervisor) {
    VUVExportComptableInfos infos(false);
    group.GetPrefs(&infos);
    (new VUVComptaExportPlanComptableAssistantForm(supervisor, group, infos))->Start(true);
}

void VUVDisplayComptaImportPlanComptableAssistantForm(VUVUserPreferences& group,
                                                      CPPlateformWindowOwnerSupervisor& supervisor) {
    VUVImportComptableInfos infos;
    group.GetPrefs(&infos);
    (new VUVComptaImportPlanComptableAssistantForm(supervisor, group, infos))->Start(true);
}

void VUVOpenComptaExportPlanComptable(VUVUserPreferences& group) {
    VUVDisplayComptaExportPlanComptableAssistantForm(group, Supervisor());
}

void VUVOpenComptaImportPlanComptable(VUVUserPreferences& group) {
    VUVDisplayComptaImportPlanComptableAssistantForm(group, Supervisor());
}
