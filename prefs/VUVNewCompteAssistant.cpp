#include "prefs/VUVNewCompteAssistant.h"

#include "account/VUVCompte.h"
#include "account/VUVDocumentHooks.h"
#include "app/VUV3Container.h"
#include "app/VUVContainerAssistants.h"
#include "core/CPException.h"
#include "core/CPFiles.h"
#include "core/CPQuestions.h"
#include "core/CPString.h"
#include "group/VUVUserPreferences.h"
#include "platform/UserInteraction.h"
#include "prefs/VUVInstallAssistants.h"
#include "prefs/VUVModelFiles.h"
#include "prefs/VUVNewComptesAssistant.h"

#include <vector>

namespace {

using Form = VUVNewCompteAssistantForm;

enum : short { kWelcome = 1, kWay = 2, kEmpty = 3, kSetup = 4, kModel = 5, kCopyWhat = 6, kCopyWhere = 7 };
enum : short { kCompteAlerts = 351, kModelsKind = 8, kPromptList = 407, kNewComptePrompt = 3, kDefaultNameList = 359, kDefaultName = 27 };
// The name of the account models' folder.
enum : short { kFoldersList = 361, kComptesModelsIndex = 19 };
constexpr uint32_t kCompteType = CPFourCC("CPT3");

CPString Text(short index) { return CPString(kVUVNewCompteStrings, index); }
CPString With(short index, const unsigned char* value) {
    CPString text = Text(index);
    CPStrInsertVar(text, 1, value);
    return text;
}
bool IsNext(CPFormViewItem* item) { return item && item->GetID() == kCPAssistantNextButton; }

class WelcomePanel : public CPAssistantFormPanel {
public:
    explicit WelcomePanel(Form* form) : CPAssistantFormPanel(form, 54) {
        SetTitle(Text(2));
        SetComment(Text(3));
    }
};

// The way the account is made, the model and the account to take tables from.
class WayPanel : public CPAssistantFormPanel {
public:
    explicit WayPanel(Form* form) : CPAssistantFormPanel(form, 54), fForm(*form) {
        SetTitle(Text(4));
        SetComment(Text(5));
        fEmpty = new CPAssistantFormRadioBtn(this, 2, 0, 0, 10, 15, 20, Text(6), 1, form->fWay == 1);
        fSetup = new CPAssistantFormRadioBtn(this, 2, 0, 0, 10, 10, 20, Text(7), 1, form->fWay == 2);
        fFromModel = new CPAssistantFormRadioBtn(this, 2, 0, 0, 10, 10, 20, Text(8), 1, form->fWay == 3);
        fModels = new CPAssistantFormPopUp(this, 1, 0, 200, 10, 5, 24);
        fCopy = new CPAssistantFormRadioBtn(this, 2, 0, 0, 10, 10, 20, Text(9), 1, form->fWay == 4);
        fComptes = new CPAssistantFormPopUp(this, 1, 0, 200, 10, 5, 24);

        FSSpec folder, item;
        bool isFolder = false;
        short selected = 1;
        const bool hasFolder = gContainer && gContainer->GetModelsFolder(kModelsKind, &folder);
        if (hasFolder) {
            for (int n = 1; PlatformGetNthFolderItem(folder, n, &item, &isFolder) == 0; ++n) {
                PlatformFInfo info;
                if (isFolder || item.name[1] == '.' || !CPFileIsVisible(item) || PlatformGetFInfo(item, &info) != 0 ||
                    info.fdType != kCompteType)
                    continue;
                fModelFiles.push_back(item);
                fModels->AddItem(item.name, true, false, false);
                if (CPEqualString(item.name, form->fModelFile.name, true) && form->fModelFile.name[0])
                    selected = short(fModelFiles.size());
            }
        }
        if (!fModelFiles.empty()) fModels->SetValue(selected);
        if (fModelFiles.empty()) {
            // Nothing to make an account from: the way is not offered, and a missing
            // folder is said, as the new group's pages say it.
            if (fFromModel->IsOn()) fSetup->SetOn(true);
            fFromModel->SetEnabled(false);
            fModels->SetEnabled(false);
            if (fForm.fWay == 3) fForm.fWay = 2;
        }
        for (short n = 1; n <= form->fGroup.GetNbOfComptes(); ++n) {
            FSSpec file;
            if (!form->fGroup.GetNthCompte(n, &file, false)) continue;
            fCompteFiles.push_back(file);
            fComptes->AddItem(file.name, true, false, false);
        }
        fOther = short(fCompteFiles.size() + 1);
        fComptes->AddItem(Text(100), true, false, false);
        fComptes->SetValue(1);
        fPrevious = 1;
        if (!hasFolder)
            new CPAssistantFormStaticText(this, 2, 0, 0, 10, 10, 36,
                                          VUVModelFolderMissingText(CPString(kFoldersList, kComptesModelsIndex)));
    }
    void HandleItemEvent(CPFormView* form, CPFormViewItem* item, CPFormViewEvent event) override {
        fForm.fWay = fEmpty->IsOn() ? 1 : fSetup->IsOn() ? 2 : fFromModel->IsOn() ? 3 : 4;
        if (item == fModels) {
            if (!fFromModel->IsOn()) fFromModel->SetOn(true);
            fForm.fWay = 3;
        } else if (item == fComptes) {
            if (!fCopy->IsOn()) fCopy->SetOn(true);
            fForm.fWay = 4;
            if (fComptes->GetValue() == fOther) ChooseOther();
            fPrevious = short(fComptes->GetValue());
        } else if (IsNext(item)) {
            const long model = fModels->GetValue();
            if (model >= 1 && size_t(model) <= fModelFiles.size()) fForm.fModelFile = fModelFiles[size_t(model - 1)];
            if (fForm.fWay == 4) {
                const long chosen = fComptes->GetValue();
                if (chosen == fOther && fHasOther)
                    fForm.fCopy.source = fOtherFile;
                else if (chosen >= 1 && size_t(chosen) <= fCompteFiles.size())
                    fForm.fCopy.source = fCompteFiles[size_t(chosen - 1)];
            }
        }
        SetButtonState(kCPAssistantNextButton, !(fCopy->IsOn() && fComptes->GetValue() == fOther && !fHasOther));
        CPAssistantFormPanel::HandleItemEvent(form, item, event);
    }

private:
    void ChooseOther() {
        FSSpec chosen;
        if (PlatformUI().ChooseFile(CPListMessage(kVUVNewCompteStrings, 102), nullptr, {kCompteType}, chosen)) {
            fOtherFile = chosen;
            fHasOther = true;
            fComptes->SetItem(fOther, With(101, chosen.name));
        } else if (!fHasOther) {
            fComptes->SetValue(fPrevious);
            fComptes->SetItem(fOther, Text(100));
        }
    }

    Form& fForm;
    CPAssistantFormRadioBtn *fEmpty, *fSetup, *fFromModel, *fCopy;
    CPAssistantFormPopUp *fModels, *fComptes;
    std::vector<FSSpec> fModelFiles, fCompteFiles;
    short fOther = 1, fPrevious = 1;
    FSSpec fOtherFile;
    bool fHasOther = false;
};

// Where the file goes and under which name.
class WherePanel : public CPAssistantFormPanel {
public:
    WherePanel(Form* form, short step) : CPAssistantFormPanel(form, 36), fForm(*form), fStep(step) {
        switch (step) {
        case kEmpty: SetTitle(With(10, form->fNewFile.name)); break;
        case kSetup: SetTitle(With(13, form->fNewFile.name)); break;
        case kModel: SetTitle(With(16, form->fNewFile.name)); break;
        default: SetTitle(Text(92)); break;
        }
        SetComment(Text(93));
        fSame = new CPAssistantFormRadioBtn(this, 2, 10, 0, 10, 10, 20, Text(94), 1, form->fSameFolder);
        new CPAssistantFormStaticText(this, 2, 35, 100, 10, 10, 18, Text(95));
        fName = new CPAssistantFormEditText(this, 3, 160, 220, 12, 1, 22, form->fNewFile.name, true);
        fElsewhere = new CPAssistantFormRadioBtn(this, 2, 10, 0, 10, 10, 20, Text(96), 1, !form->fSameFolder);
        new CPAssistantFormStaticText(this, 2, 0, 0, 10, 20, 36, Text(97));
        fAdd = new CPAssistantFormCheckBox(this, 2, 0, 0, 10, 15, 20, Text(12), form->fAddToGroup);
        fBadName = new CPAssistantFormStaticText(this, 2, 0, 0, 10, 5, 36, CPString(" "));
        const short last = step == kEmpty ? 11 : step == kSetup ? 14 : step == kModel ? 17 : 98;
        new CPAssistantFormStaticText(this, 2, 0, 0, 6, 0, 36, last == 98 ? With(98, form->fCopy.source.name) : Text(last));
    }
    void HandleItemEvent(CPFormView* form, CPFormViewItem* item, CPFormViewEvent event) override {
        if (fStep != kSetup || IsNext(item)) {
            fForm.fAddToGroup = fAdd->IsChecked();
            fForm.fSameFolder = fSame->IsOn();
        }
        Str255 name = {};
        fName->GetText(name, 255);
        const bool plain = VUVIsPlainItemName(name);
        if (IsNext(item) && !Place(name, plain)) return; // stays on the step
        fBadName->SetText(fSame->IsOn() && name[0] && !plain ? Text(104) : CPString(), false);
        SetButtonState(kCPAssistantNextButton, fElsewhere->IsOn() || plain);
        CPAssistantFormPanel::HandleItemEvent(form, item, event);
    }

private:
    // The new file's place; false keeps the user on the step.
    bool Place(const unsigned char* name, bool plain) {
        FSSpec file;
        if (fSame->IsOn()) {
            if (!plain) return false;
            FSSpec group;
            fForm.fGroup.GetFileSpec(&group);
            if (group.folder.empty() || PlatformMakeSpec(group.folder, name, &file) != 0) return false;
            PlatformItemInfo info;
            if (PlatformGetItemInfo(file, &info) == 0) {
                CPAlertDialog(With(99, name));
                return false;
            }
        } else {
            bool replacing = false;
            const CPString defaultName(kDefaultNameList, kDefaultName);
            const std::string typed(reinterpret_cast<const char*>(static_cast<const unsigned char*>(defaultName)) + 1,
                                    defaultName.GetLength());
            if (!PlatformUI().SaveFile(CPListMessage(kPromptList, kNewComptePrompt), typed, nullptr, file, replacing))
                return false;
        }
        // The final step deletes what lies at the place: never the source, the model or
        // an open account.
        VUVUserCompteServices* open = nullptr;
        if ((fForm.fWay == 4 && PlatformEqualSpecs(file, fForm.fCopy.source)) ||
            (fForm.fWay == 3 && PlatformEqualSpecs(file, fForm.fModelFile)) ||
            (gContainer && gContainer->GetCompte(file, &open))) {
            CPAlertDialog(Text(103));
            return false;
        }
        fForm.fNewFile = file;
        return true;
    }

    Form& fForm;
    short fStep;
    CPAssistantFormRadioBtn *fSame, *fElsewhere;
    CPAssistantFormEditText* fName;
    CPAssistantFormCheckBox* fAdd;
    CPAssistantFormStaticText* fBadName;
};

// What to take from the other account.
class CopyWhatPanel : public CPAssistantFormPanel {
public:
    explicit CopyWhatPanel(Form* form) : CPAssistantFormPanel(form, 36), fForm(*form) {
        SetTitle(Text(90));
        SetComment(With(91, form->fCopy.source.name));
        const VUVCopyCompteOptions& o = form->fCopy;
        auto box = [&](short h, short ho, short w, short v, short vo, const char* title, bool value) {
            return new CPAssistantFormCheckBox(this, h, ho, w, v, vo, 20, CPString(title), value);
        };
        fCategories = box(3, 0, 180, 10, 20, "Cat\x8Egories", o.copyCategories);
        fAffectations = box(14, 10, 200, 19, 0, "Affectations", o.copyAffectations);
        fModes = box(3, 0, 180, 10, 10, "Modes", o.copyModes);
        fChequiers = box(14, 10, 200, 19, 0, "Ch\x8Equiers", o.copyChequiers);
        fAuto = box(3, 0, 180, 10, 10, "Op\x8Erations automatiques", o.copyOpAutomatiques);
        fPred = box(14, 10, 200, 19, 0, "Op\x8Erations pr\x8E" "d\x8E" "finies", o.copyOpPredefinies);
        fLibelles = box(3, 0, 180, 10, 10, "Libell\x8Es bancaires", o.copyLibelles);
        fSousPred = box(14, 10, 200, 19, 0, "Sous-op\x8Erations pr\x8E" "d\x8E" "finies", o.copySousOpPredefinies);
        fSelections = box(3, 0, 180, 10, 10, "S\x8Elections", o.copySelections);
        fFilters = box(14, 10, 200, 19, 0, "Filtres", o.copyFilters);
        fPrefs = box(2, 0, 0, 10, 10, "Pr\x8E" "f\x8Erences Banque, Identit\x8E et Relev\x8E Internet", o.copyPrefs);
        fReport = box(2, 0, 0, 10, 10, "Solde du compte comme report du nouveau compte", o.copyReport);
    }
    void HandleItemEvent(CPFormView* form, CPFormViewItem* item, CPFormViewEvent event) override {
        if (IsNext(item)) {
            VUVCopyCompteOptions& o = fForm.fCopy;
            o.copyCategories = fCategories->IsChecked();
            o.copyAffectations = fAffectations->IsChecked();
            o.copyModes = fModes->IsChecked();
            o.copyChequiers = fChequiers->IsChecked();
            o.copyOpAutomatiques = fAuto->IsChecked();
            o.copyOpPredefinies = fPred->IsChecked();
            o.copyLibelles = fLibelles->IsChecked();
            o.copySousOpPredefinies = fSousPred->IsChecked();
            o.copySelections = fSelections->IsChecked();
            o.copyFilters = fFilters->IsChecked();
            o.copyPrefs = fPrefs->IsChecked();
            o.copyReport = fReport->IsChecked();
        }
        // Selections and filters name categories, modes and allocations.
        if (item == fSelections || item == fFilters) {
            fCategories->SetChecked(true);
            fModes->SetChecked(true);
            fAffectations->SetChecked(true);
        }
        if (!fCategories->IsChecked() || !fAffectations->IsChecked() || !fModes->IsChecked()) {
            fSelections->SetChecked(false);
            fFilters->SetChecked(false);
        }
        CPAssistantFormPanel::HandleItemEvent(form, item, event);
    }

private:
    Form& fForm;
    CPAssistantFormCheckBox *fCategories, *fAffectations, *fModes, *fChequiers, *fAuto, *fPred, *fLibelles, *fSousPred,
        *fSelections, *fFilters, *fPrefs, *fReport;
};

} // namespace

VUVNewCompteAssistantForm::VUVNewCompteAssistantForm(CPPlateformWindowOwnerSupervisor& supervisor,
                                                     VUVUserPreferences& group)
    : CPAssistantForm(supervisor, CPString(kVUVNewCompteStrings, 1)), fGroup(group) {}

CPAssistantFormPanel* VUVNewCompteAssistantForm::GetPanel(short number) {
    switch (number) {
    case kWelcome: return new WelcomePanel(this);
    case kWay: return new WayPanel(this);
    case kEmpty:
    case kSetup:
    case kModel:
    case kCopyWhere: return new WherePanel(this, number);
    case kCopyWhat: return new CopyWhatPanel(this);
    default: return nullptr;
    }
}

bool VUVNewCompteAssistantForm::GetNextPanel(short* number) {
    switch (*number) {
    case kWelcome: *number = kWay; return true;
    case kWay: *number = fWay == 1 ? kEmpty : fWay == 2 ? kSetup : fWay == 3 ? kModel : kCopyWhat; return true;
    case kCopyWhat: *number = kCopyWhere; return true;
    case kEmpty:
    case kSetup:
    case kModel:
    case kCopyWhere: *number = -1; return true;
    default: return false;
    }
}

bool VUVNewCompteAssistantForm::GetPreviousPanel(short* number) {
    switch (*number) {
    case kWay: *number = kWelcome; return true;
    case kEmpty:
    case kSetup:
    case kModel:
    case kCopyWhat: *number = kWay; return true;
    case kCopyWhere: *number = kCopyWhat; return true;
    default: return false;
    }
}

void VUVNewCompteAssistantForm::DoQuit(bool finished) {
    const short way = fWay;
    const FSSpec newFile = fNewFile, modelFile = fModelFile;
    const VUVCopyCompteOptions copy = fCopy;
    const bool add = fAddToGroup;
    CPAssistantForm::DoQuit(finished);
    if (!finished || newFile.name[0] == 0) return;
    VUVRunAfterAssistant([=] {
        VUVCompte* account = nullptr;
        if (VUVCallNewCompteAssistant(way, newFile, modelFile, copy, add, &account) && account)
            account->BringToFront();
    });
}

bool VUVDisplayNewCompteAssistantForm(VUVUserPreferences& group) {
    auto* container = dynamic_cast<VUV3Container*>(gContainer);
    CPPlateformWindowOwnerSupervisor* supervisor = container ? container->GetWindowOwnerSupervisor() : nullptr;
    if (!supervisor) return false;
    auto* form = new VUVNewCompteAssistantForm(*supervisor, group);
    form->Start(true);
    return true;
}

bool VUVCallNewCompteAssistant(short way, const FSSpec& newFile, const FSSpec& modelFile,
                               const VUVCopyCompteOptions& copy, bool addToGroup, VUVCompte** account) {
    *account = nullptr;
    auto* container = dynamic_cast<VUV3Container*>(gContainer);
    VUVUserPreferences* group = VUVGetUserPreferences();
    if (!container || !group) return false;
    if (CPIsFile(newFile) && !container->DeleteCompteFile(newFile)) return false;
    if (way == 3) {
        if (modelFile.name[0] == 0 || !container->CopyCompteFile(modelFile, newFile)) return false;
        try {
            if (addToGroup) group->AddCompte(newFile);
            group->OpenCompte(newFile, true, false);
        } catch (...) {
            // The copy is made: a failure to list or open it is told, and the account stays.
            CPReportCurrentException();
        }
        return true;
    }
    // An account taking another's tables is not made without that other.
    if (way == 4 && !CPIsFile(copy.source)) {
        CPAlertDialog(kCompteAlerts, kVUVCopyFailedIndex);
        return false;
    }
    VUVUserCompteServices* made = nullptr;
    if (!container->CreateCompte(newFile, &made) || !made) return false;
    auto* compte = dynamic_cast<VUVCompte*>(made);
    short position = 0;
    try {
        if (addToGroup) position = group->AddCompte(newFile);
        if (way == 4 && compte) compte->CopyFromCompte(copy);
    } catch (...) {
        // The top of a user action: the failure is told, and the half-made account
        // leaves neither its file nor its line in the group's list.
        CPReportCurrentException();
        delete compte;
        try {
            if (position > 0) group->RemoveCompte(position, false);
        } catch (...) {
            // Already unwinding a failure: this one is told too, not thrown over the first.
            CPReportCurrentException();
        }
        container->DeleteCompteFile(newFile);
        return false;
    }
    *account = compte;
    if (way == 2 && compte)
        if (const auto setup = gDocumentHooks.assistants.compteSetup) setup(*compte);
    return true;
}
