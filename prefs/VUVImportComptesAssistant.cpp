#include "prefs/VUVImportComptesAssistant.h"

#include "app/VUV3Container.h"
#include "core/CPFiles.h"
#include "core/CPQuestions.h"
#include "core/CPString.h"
#include "platform/UserInteraction.h"
#include "prefs/VUVGroupFolderPanel.h"
#include "prefs/VUVInstallAssistants.h"
#include "prefs/VUVModelFiles.h"
#include "prefs/VUVNewComptesAssistant.h"

#include <algorithm>

int32_t VUVUserImportComptesAssistantForm::sImportFileFormat = 1;
bool VUVUserImportComptesAssistantForm::sDefaultFolder = true;
FSSpec VUVUserImportComptesAssistantForm::sImportFileSpec;
Str255 VUVUserImportComptesAssistantForm::sGroupName = {};
FSSpec VUVUserImportComptesAssistantForm::sGroupFileSpec;

namespace {

using Form = VUVUserImportComptesAssistantForm;

enum : short { kWelcome = 1, kQIF = 2, kXMD = 3, kFolder = 4 };

CPString Text(short index) { return CPString(kVUVImportComptesStrings, index); }
bool IsNext(CPFormViewItem* item) { return item && item->GetID() == kCPAssistantNextButton; }

class WelcomePanel : public CPAssistantFormPanel {
public:
    explicit WelcomePanel(Form* form) : CPAssistantFormPanel(form, 54) {
        SetTitle(Text(2));
        SetComment(Text(3));
        new CPAssistantFormStaticText(this, 2, 0, 0, 10, 15, 18, Text(4));
        fQIF = new CPAssistantFormRadioBtn(this, 2, 10, 0, 10, 10, 20, Text(5), 1, Form::sImportFileFormat == 1);
        fXMD = new CPAssistantFormRadioBtn(this, 2, 10, 0, 10, 2, 20, Text(6), 1, Form::sImportFileFormat == 2);
        new CPAssistantFormStaticText(this, 2, 0, 0, 6, 0, 18, Text(7));
        SetButtonState(kCPAssistantNextButton, fQIF->IsOn() || fXMD->IsOn());
    }
    void HandleItemEvent(CPFormView* form, CPFormViewItem* item, CPFormViewEvent event) override {
        if (IsNext(item)) Form::sImportFileFormat = fQIF->IsOn() ? 1 : fXMD->IsOn() ? 2 : Form::sImportFileFormat;
        SetButtonState(kCPAssistantNextButton, fQIF->IsOn() || fXMD->IsOn());
        CPAssistantFormPanel::HandleItemEvent(form, item, event);
    }

private:
    CPAssistantFormRadioBtn *fQIF, *fXMD;
};

// The file: chosen when Suite is pressed; one without the format's ending is refused.
class FilePanel : public CPAssistantFormPanel {
public:
    FilePanel(Form* form, bool qif) : CPAssistantFormPanel(form, qif ? 36 : 54), fQIF(qif) {
        SetTitle(Text(qif ? 8 : 11));
        SetComment(Text(qif ? 9 : 12));
    }
    void HandleItemEvent(CPFormView* form, CPFormViewItem* item, CPFormViewEvent event) override {
        if (IsNext(item)) {
            FSSpec chosen;
            if (!PlatformUI().ChooseFile(CPListMessage(kVUVImportComptesStrings, 14), nullptr, {}, chosen)) return;
            const unsigned char* ending = fQIF ? (const unsigned char*)"\004.qif" : (const unsigned char*)"\004.xmd";
            if (!VUVHasNameEnding(chosen.name, ending)) {
                CPAlertDialog(Text(fQIF ? 10 : 13));
                return;
            }
            Form::sImportFileSpec = chosen;
        }
        CPAssistantFormPanel::HandleItemEvent(form, item, event);
    }

private:
    bool fQIF;
};

} // namespace

bool VUVHasNameEnding(const unsigned char* name, const unsigned char* ending) {
    if (name[0] < ending[0]) return false;
    Str255 tail = {};
    tail[0] = ending[0];
    std::copy(name + 1 + name[0] - ending[0], name + 1 + name[0], tail + 1);
    return CPEqualString(tail, ending, false);
}

VUVUserImportComptesAssistantForm::VUVUserImportComptesAssistantForm(CPPlateformWindowOwnerSupervisor& supervisor)
    : CPAssistantForm(supervisor, CPString(kVUVImportComptesStrings, 1)) {
    // The folder starts afresh; the format stays as the run before left it.
    sGroupName[0] = 0;
    sGroupFileSpec = FSSpec();
}

CPAssistantFormPanel* VUVUserImportComptesAssistantForm::GetPanel(short number) {
    switch (number) {
    case kWelcome: return new WelcomePanel(this);
    case kQIF: return new FilePanel(this, true);
    case kXMD: return new FilePanel(this, false);
    case kFolder: return new VUVGroupFolderPanel(this, sGroupName, sGroupFileSpec, sDefaultFolder, true);
    default: return nullptr;
    }
}

bool VUVUserImportComptesAssistantForm::GetNextPanel(short* number) {
    switch (*number) {
    case kWelcome: *number = sImportFileFormat == 1 ? kQIF : kXMD; return true;
    case kQIF:
    case kXMD: *number = kFolder; return true;
    case kFolder: *number = -1; return true;
    default: return false;
    }
}

bool VUVUserImportComptesAssistantForm::GetPreviousPanel(short* number) {
    switch (*number) {
    case kQIF:
    case kXMD: *number = kWelcome; return true;
    case kFolder: *number = sImportFileFormat == 1 ? kQIF : kXMD; return true;
    default: return false;
    }
}

void VUVUserImportComptesAssistantForm::DoQuit(bool finished) {
    // The answers are class-wide: they outlive this object, which goes now.
    CPAssistantForm::DoQuit(finished);
    if (!finished || sGroupFileSpec.name[0] == 0 || sImportFileSpec.name[0] == 0) return;
    VUVRunAfterAssistant([format = sImportFileFormat, file = sImportFileSpec, group = sGroupFileSpec] {
        auto* container = dynamic_cast<VUV3Container*>(gContainer);
        if (!container) return;
        if (format == 2) {
            container->DoImportXMDFile(file, group);
            return;
        }
        // Every QIF file beside the chosen one is imported.
        FSSpec folder;
        if (PlatformGetParent(file, &folder) == 0) container->DoImportNewComptes(folder, group);
    });
}

bool DisplayImportComptesAssistantForm(CPPlateformWindowOwnerSupervisor& supervisor) {
    (new VUVUserImportComptesAssistantForm(supervisor))->Start(true);
    return true;
}
