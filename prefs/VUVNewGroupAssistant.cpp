#include "prefs/VUVNewGroupAssistant.h"

#include "app/VUVContainer.h"
#include "core/CPQuestions.h"
#include "core/CPString.h"
#include "graphics/CPGraphicEnv.h"
#include "group/VUVUserPreferences.h"
#include "group/VUVUserSets.h"
#include "prefs/VUVInstallAssistants.h"
#include "prefs/VUVModelFiles.h"
#include "records/VUVBusinessDataStructures.h"
#include "records/VUVSharedDataStructures.h"

#include <algorithm>
#include <memory>

namespace {

enum : short { kStepCount = 4, kWatchCursor = 980, kArrowCursor = 0, kNewCompteCommand = 2 };

CPString Text(short index) { return CPString(kVUVModelStrings, index); }

// "Étape ^1 sur ^2".
CPString StepTitle(short index, short step) {
    CPString title = Text(index);
    CPStrInsertVar(title, 1, CPString(std::to_string(step).c_str()));
    CPStrInsertVar(title, 2, CPString(std::to_string(kStepCount).c_str()));
    return title;
}

bool IsItem(CPFormViewItem* item, CPFormViewItem* which) { return item && which && item == which; }

class WelcomePanel : public CPAssistantFormPanel {
public:
    explicit WelcomePanel(CPAssistantForm* form) : CPAssistantFormPanel(form, 54) {
        SetTitle(Text(32));
        SetComment(Text(33));
    }
};

class IdentityPanel : public CPAssistantFormPanel {
public:
    explicit IdentityPanel(CPAssistantForm* form) : CPAssistantFormPanel(form, 54) {
        SetTitle(StepTitle(35, 1));
        SetComment(Text(36));
        fButton = new CPAssistantFormButton(this, 7, 0, 200, 7, 0, 24, Text(34));
    }
    void HandleItemEvent(CPFormView* form, CPFormViewItem* item, CPFormViewEvent event) override {
        if (IsItem(item, fButton)) {
            if (VUVUserPreferences* group = VUVGetUserPreferences()) {
                group->SetDefaultPrefsPane(1);
                group->EditParametres(nullptr);
            }
        }
        CPAssistantFormPanel::HandleItemEvent(form, item, event);
    }

private:
    CPAssistantFormButton* fButton;
};

// A list of the model tables of one kind and the button that reads the chosen ones
// into the group's table.
class ImportPanel : public CPAssistantFormPanel {
public:
    ImportPanel(CPAssistantForm* form, short commentHeight, short modelsKind, bool several)
        : CPAssistantFormPanel(form, commentHeight), fKind(modelsKind), fSeveral(several) {}

protected:
    // Builds the list, its button and, without models, the message that says so.
    void Build(const char* listTitle, short listHeight, short buttonText) {
        fList = new CPAssistantFormList(this, 1, 0, 300, 10, 15, listHeight, CPString(listTitle), false);
        fButton = new CPAssistantFormButton(this, 1, 0, 200, 10, 20, 24, Text(buttonText));
        FSSpec folder;
        if (VUVGetAssistantModelsFolder(fKind, &folder)) {
            fFiles = VUVListModelFiles(folder);
            std::stable_sort(fFiles.begin(), fFiles.end(), [](const VUVModelFile& a, const VUVModelFile& b) {
                return CPFormViewSimpleTextList::sCompare(a.displayName, b.displayName) < 0;
            });
            for (const VUVModelFile& f : fFiles)
                fList->AddStringRow(f.displayName, false);
        } else {
            new CPAssistantFormStaticText(this, 2, 0, 0, 10, 10, 36, VUVModelFolderMissingText(CPString(listTitle)));
        }
        fList->SetSelectionMode(fSeveral ? 0 : -128);
    }

    // The chosen files, in row order.
    std::vector<FSSpec> Chosen() {
        std::vector<FSSpec> files;
        short row = -1;
        for (bool more = fList->GetFirstSelectedRow(&row); more; more = fList->GetNextSelectedRow(&row)) {
            if (row >= 0 && size_t(row) < fFiles.size()) files.push_back(fFiles[size_t(row)].file);
            if (!fSeveral) break;
        }
        return files;
    }

    virtual CPResourceSet* Set(VUVUserPreferences& group) = 0;
    virtual std::unique_ptr<CPDataStructure> Description(CPResourceSet* set) = 0;
    virtual VUVModelNameCheck Check() { return nullptr; }
    virtual short DoneMessage() = 0;

    void Import() {
        VUVUserPreferences* group = VUVGetUserPreferences();
        CPResourceSet* set = group ? Set(*group) : nullptr;
        if (!set) return;
        const std::unique_ptr<CPDataStructure> description = Description(set);
        const std::vector<FSSpec> files = Chosen();
        CPSetCursor(kWatchCursor);
        // Each file tells what it skipped; those read before a failing one stay read.
        struct Arrow {
            ~Arrow() { CPSetCursor(kArrowCursor); }
        } arrow;
        for (const FSSpec& file : files) {
            const VUVModelReadReport report = VUVReadModelFile(file, *set, *description, Check());
            VUVReportModelRead(report, file);
        }
        CPSetCursor(kArrowCursor);
        CPMessageDialog(kVUVModelStrings, DoneMessage());
    }

public:
    void HandleItemEvent(CPFormView* form, CPFormViewItem* item, CPFormViewEvent event) override {
        if (IsItem(item, fButton) && fButton->IsEnabled()) Import();
        short row = -1;
        fButton->SetEnabled(fList->GetFirstSelectedRow(&row));
        CPAssistantFormPanel::HandleItemEvent(form, item, event);
        // The last step's "Fin" stays enabled: it ends the assistant as "Quitter" does.
        if (!GetAssistant()->IsQuitting() && !GetAssistant()->HasNext())
            if (CPButton* next = GetAssistant()->GetNextButtonItem()) next->SetEnabled(true);
    }
    bool GetCommandState(uint32_t command, bool* enabled, bool* checked) override {
        if (command == kCPAssistantNextButton && !GetAssistant()->HasNext()) {
            *enabled = true;
            if (checked) *checked = false;
            return true;
        }
        return CPAssistantFormPanel::GetCommandState(command, enabled, checked);
    }

    CPAssistantFormList* GetList() const { return fList; }
    CPAssistantFormButton* GetButton() const { return fButton; }

protected:
    short fKind;
    bool fSeveral;
    std::vector<VUVModelFile> fFiles;
    CPAssistantFormList* fList = nullptr;
    CPAssistantFormButton* fButton = nullptr;
};

class DevisesPanel : public ImportPanel {
public:
    explicit DevisesPanel(CPAssistantForm* form) : ImportPanel(form, 36, kVUVDevisesModels, true) {
        SetTitle(StepTitle(37, 2));
        SetComment(Text(38));
        new CPAssistantFormStaticText(this, 2, 0, 0, 10, 15, 36, Text(40));
        Build("Devises", 126, 39);
        // The currencies the group has already show chosen.
        VUVUserPreferences* group = VUVGetUserPreferences();
        VUVUserDevisesSet* devises = group ? group->GetDevises() : nullptr;
        fList->ClearSelection();
        for (size_t r = 0; devises && r < fFiles.size(); ++r) {
            Str255 name;
            VUVUserPreferences::DeviseCodeToName(VUVUserPreferences::DeviseNameToCode(fFiles[r].displayName), name);
            if (devises->ResourceExists(name)) fList->SelectRow(short(r), true);
        }
        fList->ShowSelection();
    }

protected:
    CPResourceSet* Set(VUVUserPreferences& group) override { return group.GetDevises(); }
    std::unique_ptr<CPDataStructure> Description(CPResourceSet* set) override {
        return std::make_unique<VUVDeviseDataStructure>(set);
    }
    VUVModelNameCheck Check() override { return &VUVIsCurrencyCode; }
    short DoneMessage() override { return 42; }
};

class CategoriesPanel : public ImportPanel {
public:
    explicit CategoriesPanel(CPAssistantForm* form)
        : ImportPanel(form, 54, kVUVCategoriesModels, false) {
        SetTitle(StepTitle(43, 3));
        SetComment(Text(44));
        Build("Cat\x8Egories", 143, 45);
    }

protected:
    CPResourceSet* Set(VUVUserPreferences& group) override { return group.GetCategories(); }
    std::unique_ptr<CPDataStructure> Description(CPResourceSet* set) override {
        return std::make_unique<VUVCategorieDataStructure>(set);
    }
    short DoneMessage() override { return 46; }
};

class TauxTVAPanel : public ImportPanel {
public:
    explicit TauxTVAPanel(CPAssistantForm* form) : ImportPanel(form, 54, kVUVTauxTVAModels, true) {
        SetTitle(StepTitle(51, 4));
        SetComment(Text(52));
        Build("Taux de TVA", 143, 53);
    }

protected:
    CPResourceSet* Set(VUVUserPreferences& group) override { return group.GetTVAs(); }
    std::unique_ptr<CPDataStructure> Description(CPResourceSet* set) override {
        return std::make_unique<VUVTauxTVADataStructure>(set);
    }
    short DoneMessage() override { return 54; }
};

} // namespace

VUVNewGroupAssistantForm::VUVNewGroupAssistantForm(CPPlateformWindowOwnerSupervisor& supervisor)
    : CPAssistantForm(supervisor, CPString(kVUVModelStrings, 31)) {}

CPAssistantFormPanel* VUVNewGroupAssistantForm::GetPanel(short number) {
    switch (number) {
    case 1: return new WelcomePanel(this);
    case 2: return new IdentityPanel(this);
    case 3: return new DevisesPanel(this);
    case 4: return new CategoriesPanel(this);
    case 5: return new TauxTVAPanel(this);
    default: return nullptr;
    }
}

bool VUVNewGroupAssistantForm::GetNextPanel(short* number) {
    if (*number < 1 || *number > 4) return false;
    ++*number;
    return true;
}

bool VUVNewGroupAssistantForm::GetPreviousPanel(short* number) {
    if (*number < 2 || *number > 5) return false;
    --*number;
    return true;
}

void VUVNewGroupAssistantForm::DoQuit(bool finished) {
    CPAssistantForm::DoQuit(finished);
    // Once the window is gone, a group without accounts is offered its first one.
    VUVRunAfterAssistant([] {
        VUVUserPreferences* group = VUVGetUserPreferences();
        if (group && group->GetNbOfComptes() == 0 && CPYesOrNotDialog(kVUVModelStrings, 55) && gContainer)
            gContainer->DoCommand(kNewCompteCommand);
    });
}

bool DisplayNewGroupAssistantForm(CPPlateformWindowOwnerSupervisor& supervisor) {
    if (!VUVGetUserPreferences()) return false;
    auto* form = new VUVNewGroupAssistantForm(supervisor);
    form->Start(true);
    return true;
}
