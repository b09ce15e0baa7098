#include "prefs/VUVCompteSetupAssistant.h"

#include "account/VUVCompte.h"
#include "app/VUV3Container.h"
#include "core/CPNumbers.h"
#include "core/CPQuestions.h"
#include "core/CPString.h"
#include "graphics/CPGraphicEnv.h"
#include "group/VUVUserPreferences.h"
#include "prefs/VUVModelFiles.h"
#include "records/Mode.h"
#include "records/VUVBusinessDataStructures.h"
#include "records/VUVEntryEditors.h"
#include "records/VUVRecordHooks.h"
#include "records/VUVSharedDataStructures.h"

#include <algorithm>
#include <functional>
#include <memory>

namespace {

using Form = VUVCompteSetupAssistantForm;

enum : short { kStrings = 436, kEndStrings = 437, kTiersStrings = 658, kErrors = 258, kNotANumber = 11 };
enum : short { kSteps = 11, kWatchCursor = 980, kArrowCursor = 0, kPanelCount = 12 };

CPString Text(short list, short index) { return CPString(list, index); }
CPString Step(short list, short index, short step) {
    CPString title = Text(list, index);
    CPStrInsertVar(title, 1, CPString(std::to_string(step).c_str()));
    CPStrInsertVar(title, 2, CPString(std::to_string(kSteps).c_str()));
    return title;
}

// The group's table, read-only in a list window titled with the table's name (the name
// given when the table has none of its own), where the group's lists open.
void ShowGroupTable(CPResourceSet* set, const CPString& name) {
    VUVUserPreferences* group = VUVGetUserPreferences();
    if (!group || !set) return;
    Str255 title = {};
    set->GetResourceSetName(title);
    if (title[0] == 0) CPStrCopy(name, title);
    PlatformPoint here{};
    PlatformPoint* position = group->GetEnumerationPos();
    CPDisplayResources(title, set, position ? *position : here);
}

class WelcomePanel : public CPAssistantFormPanel {
public:
    explicit WelcomePanel(Form* form) : CPAssistantFormPanel(form, 36) {
        SetTitle(Text(kStrings, 20));
        SetComment(Text(kStrings, 21));
    }
};

// The account's settings, on the page itself.
class PreferencesPanel : public CPAssistantFormPanel {
public:
    explicit PreferencesPanel(Form* form) : CPAssistantFormPanel(form, 54) {
        SetTitle(Step(kStrings, 22, 1));
        SetComment(Text(kStrings, 23));
        const Rect r = CPAssistantFormItem::Place(*form, 2, 0, 0, 10, 10, 230);
        fSettings = VUVMakeCompteSetupPrefsForm(form->GetCompte(), GetWindow(), this, nullptr, r.left, r.top,
                                                r.right - r.left, r.bottom - r.top);
        if (fSettings) fSettings->BeginEdition();
    }
    // The settings form is the page's own, not one of its items.
    ~PreferencesPanel() override {
        if (!fSettings) return;
        fSettings->DetachFromParent();
        delete fSettings;
    }
    void HandleItemEvent(CPFormView* form, CPFormViewItem* item, CPFormViewEvent event) override {
        if (item && item->GetID() == kCPAssistantNextButton && fSettings && fSettings->IsChanged()) {
            if (fSettings->IsValid()) fSettings->DoApply();
        }
        CPAssistantFormPanel::HandleItemEvent(form, item, event);
    }

private:
    CPFormView* fSettings = nullptr;
};

// The carried-forward balance.
class ReportPanel : public CPAssistantFormPanel {
public:
    explicit ReportPanel(Form* form) : CPAssistantFormPanel(form, 36), fCompte(form->GetCompte()) {
        SetTitle(Step(kStrings, 35, 2));
        SetComment(Text(kStrings, 36));
        new CPAssistantFormStaticText(this, 3, 0, 250, 10, 20, 54, Text(kStrings, 40));
        fZero = new CPAssistantFormButton(this, 4, 10, 120, 19, 5, 24, Text(kStrings, 37));
        new CPAssistantFormStaticText(this, 3, 0, 250, 10, 15, 54, Text(kStrings, 41));
        fPrefs = new CPAssistantFormButton(this, 4, 10, 120, 19, 5, 24, Text(kStrings, 38));
        new CPAssistantFormStaticText(this, 3, 0, 250, 10, 15, 54, Text(kStrings, 42));
        fAdjust = new CPAssistantFormButton(this, 4, 10, 120, 19, 5, 24, Text(kStrings, 39));
    }
    void HandleItemEvent(CPFormView* form, CPFormViewItem* item, CPFormViewEvent event) override {
        if (item && item == fZero) {
            fCompte.SetReportValues(MontantSet(0, 0, 0));
            CPMessageDialog(kStrings, 44);
        } else if (item && item == fPrefs) {
            fCompte.SetDefaultPrefsPane(2);
            fCompte.EditParametres();
        } else if (item && item == fAdjust) {
            Adjust();
        }
        CPAssistantFormPanel::HandleItemEvent(form, item, event);
    }

private:
    // The reconciled balance becomes the amount typed; the other carried-forward
    // amounts stay.
    void Adjust() {
        Str255 text = {};
        if (!CPAskDialog(kStrings, 43, text)) return;
        double wanted = 0;
        if (text[0] == 0 || !MacStrToNum(text, wanted)) {
            CPAlertDialog(kErrors, kNotANumber);
            return;
        }
        MontantSet report, soldes;
        fCompte.GetReportValues(&report);
        fCompte.GetSoldesValues(&soldes);
        report.pointe = report.pointe + wanted - soldes.pointe;
        fCompte.SetReportValues(report);
    }

    VUVCompte& fCompte;
    CPAssistantFormButton *fZero, *fPrefs, *fAdjust;
};

// One table from model files or from the group's table of the same kind.
struct TableKind {
    short list, step, title, comment, commentHeight, fromModels, fromGroup, width, show, showOffset, showWidth, add,
        doneGroup, doneModels, modelsKind;
    bool several;
    const char* listTitle; // Mac Roman
    std::function<CPResourceSet*(VUVCompte&)> compteSet;
    std::function<CPResourceSet*(VUVUserPreferences&)> groupSet;
    std::function<std::unique_ptr<CPDataStructure>(VUVCompte&)> description;
};

class TablePanel : public CPAssistantFormPanel {
public:
    TablePanel(Form* form, TableKind kind) : CPAssistantFormPanel(form, kind.commentHeight), fCompte(form->GetCompte()),
                                             fKind(std::move(kind)) {
        SetTitle(Step(fKind.list, fKind.title, fKind.step));
        SetComment(Text(fKind.list, fKind.comment));
        fModels = new CPAssistantFormRadioBtn(this, 2, 0, 0, 10, 10, 20, Text(fKind.list, fKind.fromModels), 1, true);
        fList = new CPAssistantFormList(this, 1, 0, 200, 10, 5, 100, CPString(fKind.listTitle), false);
        fGroup = new CPAssistantFormRadioBtn(this, 3, 0, fKind.width, 10, 10, 20, Text(fKind.list, fKind.fromGroup), 1,
                                             false);
        fShow = new CPAssistantFormButton(this, 4, fKind.showOffset, fKind.showWidth, 19, 0, 24,
                                          Text(fKind.list, fKind.show));
        fAdd = new CPAssistantFormButton(this, 1, 0, 200, 7, 5, 24, Text(fKind.list, fKind.add));
        FSSpec folder;
        const bool hasFolder = VUVGetAssistantModelsFolder(fKind.modelsKind, &folder);
        if (hasFolder) fFiles = VUVListModelFiles(folder);
        for (const VUVModelFile& f : fFiles)
            fList->AddStringRow(f.displayName, false);
        fList->SetSelectionMode(fKind.several ? 0 : -128);
        if (fFiles.empty()) {
            // No model to take: the group's table is the only way, and a missing folder
            // is said, as the new group's pages say it.
            fModels->SetEnabled(false);
            fGroup->SetOn(true);
            if (!hasFolder)
                new CPAssistantFormStaticText(this, 1, 0, 200, 16, 5, 36,
                                              VUVModelFolderMissingText(CPString(fKind.listTitle)));
        }
    }
    void HandleItemEvent(CPFormView* form, CPFormViewItem* item, CPFormViewEvent event) override {
        if (item && item == fShow) {
            VUVUserPreferences* group = VUVGetUserPreferences();
            ShowGroupTable(group ? fKind.groupSet(*group) : nullptr, CPString(fKind.listTitle));
        }
        if (item && item == fAdd && fAdd->IsEnabled()) Add();
        short row = -1;
        fAdd->SetEnabled(fGroup->IsOn() || fList->GetFirstSelectedRow(&row));
        CPAssistantFormPanel::HandleItemEvent(form, item, event);
    }

private:
    void Add() {
        CPResourceSet* target = fKind.compteSet(fCompte);
        if (!target) return;
        CPSetCursor(kWatchCursor);
        struct Arrow {
            ~Arrow() { CPSetCursor(kArrowCursor); }
        } arrow;
        if (fGroup->IsOn()) {
            VUVUserPreferences* group = VUVGetUserPreferences();
            if (CPResourceSet* source = group ? fKind.groupSet(*group) : nullptr)
                VUVCopyTableByName(*source, *target);
            CPSetCursor(kArrowCursor);
            CPMessageDialog(fKind.list, fKind.doneGroup);
            return;
        }
        const std::unique_ptr<CPDataStructure> description = fKind.description(fCompte);
        short row = -1;
        for (bool more = fList->GetFirstSelectedRow(&row); more; more = fList->GetNextSelectedRow(&row)) {
            if (row < 0 || size_t(row) >= fFiles.size()) continue;
            const VUVModelReadReport report = VUVReadModelFile(fFiles[size_t(row)].file, *target, *description);
            VUVReportModelRead(report, fFiles[size_t(row)].file);
            if (!fKind.several) break;
        }
        CPSetCursor(kArrowCursor);
        CPMessageDialog(fKind.list, fKind.doneModels);
    }

    VUVCompte& fCompte;
    TableKind fKind;
    std::vector<VUVModelFile> fFiles;
    CPAssistantFormRadioBtn *fModels, *fGroup;
    CPAssistantFormList* fList;
    CPAssistantFormButton *fShow, *fAdd;
};

// Third parties or deals, copied from the group.
class FromGroupPanel : public CPAssistantFormPanel {
public:
    FromGroupPanel(Form* form, short step, short first, bool tiers)
        : CPAssistantFormPanel(form, tiers ? 54 : 36), fCompte(form->GetCompte()), fFirst(first), fTiers(tiers) {
        SetTitle(Step(kTiersStrings, first, step));
        SetComment(Text(kTiersStrings, short(first + 1)));
        new CPAssistantFormStaticText(this, 2, 0, 0, 10, 5, 18, Text(kTiersStrings, short(first + 2)));
        fShow = new CPAssistantFormButton(this, 1, 0, 200, 10, 17, 24, Text(kTiersStrings, short(first + 3)));
        new CPAssistantFormStaticText(this, 2, 0, 0, 10, 5, 18, Text(kTiersStrings, short(first + 4)));
        fCopy = new CPAssistantFormButton(this, 1, 0, 200, 10, 17, 24, Text(kTiersStrings, short(first + 5)));
    }
    void HandleItemEvent(CPFormView* form, CPFormViewItem* item, CPFormViewEvent event) override {
        if (item && item == fShow) {
            VUVUserPreferences* group = VUVGetUserPreferences();
            ShowGroupTable(group ? (fTiers ? group->GetTiers() : group->GetAffaires()) : nullptr,
                           CPString(fTiers ? "Tiers" : "Affaires"));
        }
        if (item && item == fCopy) {
            VUVUserPreferences* group = VUVGetUserPreferences();
            CPResourceSet* source = group ? (fTiers ? group->GetTiers() : group->GetAffaires()) : nullptr;
            CPResourceSet* target = fTiers ? static_cast<CPResourceSet*>(fCompte.GetTiers())
                                           : static_cast<CPResourceSet*>(fCompte.GetAffaires());
            CPSetCursor(kWatchCursor);
            if (source && target) VUVCopyTableByName(*source, *target);
            CPSetCursor(kArrowCursor);
            CPMessageDialog(kTiersStrings, short(fFirst + 6));
        }
        CPAssistantFormPanel::HandleItemEvent(form, item, event);
    }

private:
    VUVCompte& fCompte;
    short fFirst;
    bool fTiers;
    CPAssistantFormButton *fShow, *fCopy;
};

class ChequiersPanel : public CPAssistantFormPanel {
public:
    explicit ChequiersPanel(Form* form) : CPAssistantFormPanel(form, 36), fCompte(form->GetCompte()) {
        SetTitle(Step(kStrings, 61, 8));
        SetComment(Text(kStrings, 62));
        new CPAssistantFormStaticText(this, 2, 0, 0, 10, 15, 36, Text(kStrings, 64));
        new CPAssistantFormStaticText(this, 2, 0, 0, 10, 5, 18, Text(kStrings, 65));
        new CPAssistantFormStaticText(this, 2, 0, 0, 10, 0, 18, Text(kStrings, 66));
        new CPAssistantFormStaticText(this, 2, 0, 0, 10, 0, 18, Text(kStrings, 67));
        fNew = new CPAssistantFormButton(this, 1, 0, 200, 10, 30, 24, Text(kStrings, 63));
        new CPAssistantFormStaticText(this, 2, 0, 0, 11, 0, 54, Text(kStrings, 68));
    }
    void HandleItemEvent(CPFormView* form, CPFormViewItem* item, CPFormViewEvent event) override {
        if (item && item == fNew) {
            CPResourceSet* set = fCompte.GetChequiers();
            Str255 name = {};
            Chequier record;
            if (set) set->GetNewResourceName(name);
            // Added only when the editor is confirmed.
            if (set && VUVEditEntry(&VUVEntryEditors::chequier, static_cast<unsigned char*>(name), record)) {
                set->MakeUniqueName(name);
                set->AddResource(set->GetUniqueID(), name, &record, sizeof record, nullptr);
            }
        }
        CPAssistantFormPanel::HandleItemEvent(form, item, event);
    }

private:
    VUVCompte& fCompte;
    CPAssistantFormButton* fNew;
};

// Which cheque book a payment mode takes its numbers from.
class ChequeLinkPanel : public CPAssistantFormPanel {
public:
    explicit ChequeLinkPanel(Form* form) : CPAssistantFormPanel(form, 36), fCompte(form->GetCompte()) {
        SetTitle(Step(kStrings, 78, 10));
        SetComment(Text(kStrings, 79));
        fModes = new CPAssistantFormList(this, 3, 0, 190, 10, 0, 106, Text(kStrings, 84), false);
        fChequiers = new CPAssistantFormList(this, 14, 20, 190, 19, 0, 106, Text(kStrings, 82), false);
        new CPAssistantFormStaticText(this, 3, 0, 260, 10, 20, 36, Text(kStrings, 86));
        fLink = new CPAssistantFormButton(this, 4, 10, 120, 19, 5, 24, Text(kStrings, 80));
        new CPAssistantFormStaticText(this, 3, 0, 260, 10, 10, 54, Text(kStrings, 87));
        fUnlink = new CPAssistantFormButton(this, 4, 10, 120, 19, 5, 24, Text(kStrings, 81));
        Fill(fModes, fCompte.GetModes(), fModeIds, Text(kStrings, 85));
        Fill(fChequiers, fCompte.GetChequiers(), fChequierIds, Text(kStrings, 83));
    }
    void HandleItemEvent(CPFormView* form, CPFormViewItem* item, CPFormViewEvent event) override {
        short mode = -1, chequier = -1;
        const bool hasMode = fModes->GetFirstSelectedRow(&mode) && size_t(mode) < fModeIds.size();
        const bool hasChequier = fChequiers->GetFirstSelectedRow(&chequier) && size_t(chequier) < fChequierIds.size();
        if (item && item == fLink && hasMode && hasChequier) Link(fModeIds[size_t(mode)], fChequierIds[size_t(chequier)]);
        if (item && item == fUnlink && hasMode) Link(fModeIds[size_t(mode)], 0);
        fLink->SetEnabled(hasMode && hasChequier);
        fUnlink->SetEnabled(hasMode);
        CPAssistantFormPanel::HandleItemEvent(form, item, event);
    }

private:
    static void Fill(CPAssistantFormList* list, CPResourceSet* set, std::vector<short>& ids, const CPString& chosen) {
        list->SetSelectionMode(-128);
        const short count = set ? set->GetResourcesCount() : 0;
        for (short n = 1; n <= count; ++n) {
            const short id = set->GetNthResource(n, true);
            Str255 name = {};
            set->GetResourceName(id, name);
            ids.push_back(id);
            list->AddStringRow(name, false);
            if (CPEqualString(name, chosen, true)) list->SelectOneRow(short(ids.size() - 1));
        }
    }
    // chequierId 0: the mode asks for the cheque book at each entry.
    void Link(short modeId, short chequierId) {
        CPResourceSet* modes = fCompte.GetModes();
        Mode record;
        modes->GetResource(modeId, &record, sizeof record);
        record.askForChequier = chequierId == 0 ? 1 : 0;
        record.chequierID = chequierId;
        modes->SetResource(modeId, &record, sizeof record);
        Str255 modeName = {}, chequierName = {};
        modes->GetResourceName(modeId, modeName);
        CPString message = Text(kStrings, chequierId ? 88 : 89);
        if (chequierId) {
            fCompte.GetChequiers()->GetResourceName(chequierId, chequierName);
            CPStrInsertVar(message, 2, chequierName);
        }
        CPStrInsertVar(message, 1, modeName);
        CPSetCursor(kArrowCursor);
        CPMessageDialog(message);
    }

    VUVCompte& fCompte;
    CPAssistantFormList *fModes, *fChequiers;
    CPAssistantFormButton *fLink, *fUnlink;
    std::vector<short> fModeIds, fChequierIds;
};

class FinishedPanel : public CPAssistantFormPanel {
public:
    explicit FinishedPanel(Form* form) : CPAssistantFormPanel(form, 36) {
        SetTitle(Step(kEndStrings, 1, 11));
        SetComment(Text(kEndStrings, 2));
        new CPAssistantFormStaticText(this, 2, 0, 0, 10, 10, 54, Text(kEndStrings, 3));
        for (short i = 4; i <= 6; ++i)
            new CPAssistantFormStaticText(this, 2, 0, 0, 10, 10, 36, Text(kEndStrings, i));
        new CPAssistantFormStaticText(this, 2, 0, 0, 11, 0, 18, Text(kEndStrings, 7));
    }
    // "Fin" closes the assistant as "Quitter" does.
    void HandleItemEvent(CPFormView* form, CPFormViewItem* item, CPFormViewEvent event) override {
        CPAssistantFormPanel::HandleItemEvent(form, item, event);
        if (!GetAssistant()->IsQuitting())
            if (CPButton* next = GetAssistant()->GetNextButtonItem()) next->SetEnabled(true);
    }
    bool GetCommandState(uint32_t command, bool* enabled, bool* checked) override {
        if (command == kCPAssistantNextButton) {
            *enabled = true;
            if (checked) *checked = false;
            return true;
        }
        return CPAssistantFormPanel::GetCommandState(command, enabled, checked);
    }
};

TableKind Categories() {
    return {kStrings, 3, 45, 46, 54, 47, 48, 260, 49, 5, 100, 50, 51, 52, kVUVCategoriesModels, false, "Cat\x8Egories",
            [](VUVCompte& c) -> CPResourceSet* { return c.GetCategories(); },
            [](VUVUserPreferences& g) { return g.GetCategories(); },
            [](VUVCompte& c) -> std::unique_ptr<CPDataStructure> {
                return std::make_unique<VUVCategorieDataStructure>(c.GetCategories());
            }};
}

} // namespace

VUVCompteSetupAssistantForm::VUVCompteSetupAssistantForm(CPPlateformWindowOwnerSupervisor& supervisor,
                                                         VUVCompte& compte)
    : CPAssistantForm(supervisor, CPString(kStrings, 19)), fCompte(compte) {}

CPAssistantFormPanel* VUVCompteSetupAssistantForm::GetPanel(short number) {
    switch (number) {
    case 1: return new WelcomePanel(this);
    case 2: return new PreferencesPanel(this);
    case 3: return new ReportPanel(this);
    case 4: {
        TableKind k = Categories();
        return new TablePanel(this, k);
    }
    case 5: {
        TableKind k{kStrings, 4, 53, 54, 54, 55, 56, 260, 57, 5, 100, 58, 59, 60, kVUVAffectationsModels, false, "Affectations",
                    [](VUVCompte& c) -> CPResourceSet* { return c.GetAffectations(); },
                    [](VUVUserPreferences& g) { return g.GetAffectations(); },
                    [](VUVCompte& c) -> std::unique_ptr<CPDataStructure> {
                        return std::make_unique<VUVAffectationDataStructure>(c.GetAffectations());
                    }};
        return new TablePanel(this, k);
    }
    case 6: return new FromGroupPanel(this, 5, 1, true);
    case 7: return new FromGroupPanel(this, 6, 8, false);
    case 8: {
        TableKind k{kTiersStrings, 7, 15, 16, 54, 17, 18, 240, 19, 10, 80, 20, 21, 22, kVUVTauxTVAModels, true, "Taux de TVA",
                    [](VUVCompte& c) -> CPResourceSet* { return c.GetTVAs(); },
                    [](VUVUserPreferences& g) { return g.GetTVAs(); },
                    [](VUVCompte& c) -> std::unique_ptr<CPDataStructure> {
                        return std::make_unique<VUVTauxTVADataStructure>(c.GetTVAs());
                    }};
        return new TablePanel(this, k);
    }
    case 9: return new ChequiersPanel(this);
    case 10: {
        TableKind k{kStrings, 9, 70, 71, 54, 72, 73, 260, 74, 5, 100, 75, 76, 77, kVUVModesModels, false, "Modes",
                    [](VUVCompte& c) -> CPResourceSet* { return c.GetModes(); },
                    [](VUVUserPreferences& g) { return g.GetModes(); },
                    [](VUVCompte& c) -> std::unique_ptr<CPDataStructure> {
                        return std::make_unique<VUVModeDataStructure>(c.GetModes(), c.GetChequiers());
                    }};
        return new TablePanel(this, k);
    }
    case 11: return new ChequeLinkPanel(this);
    case 12: return new FinishedPanel(this);
    default: return nullptr;
    }
}

bool VUVCompteSetupAssistantForm::GetNextPanel(short* number) {
    if (*number < 1 || *number >= kPanelCount) return false;
    ++*number;
    return true;
}

bool VUVCompteSetupAssistantForm::GetPreviousPanel(short* number) {
    if (*number < 2 || *number > kPanelCount) return false;
    --*number;
    return true;
}

void VUVCompteSetupAssistantForm::DoQuit(bool finished) {
    CPAssistantForm::DoQuit(finished);
}

bool VUVDisplayCompteSetupAssistantForm(VUVCompte& compte) {
    auto* container = dynamic_cast<VUV3Container*>(gContainer);
    CPPlateformWindowOwnerSupervisor* supervisor = container ? container->GetWindowOwnerSupervisor() : nullptr;
    if (!supervisor) return false;
    auto* form = new VUVCompteSetupAssistantForm(*supervisor, compte);
    form->Start(true);
    return true;
}
