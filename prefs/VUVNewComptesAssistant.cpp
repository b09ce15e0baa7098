#include "prefs/VUVNewComptesAssistant.h"

#include "core/CPFiles.h"
#include "core/CPQuestions.h"
#include "core/CPString.h"
#include "platform/Files.h"
#include "platform/UserInteraction.h"
#include "prefs/VUVGroupFolderPanel.h"
#include "prefs/VUVInstallAssistants.h"
#include "prefs/VUVModelFiles.h"

#include <cstring>

VUVUserNewCompteDef VUVUserNewComptesAssistantForm::itsComptes;
Str255 VUVUserNewComptesAssistantForm::itsGroupName = {};
FSSpec VUVUserNewComptesAssistantForm::itsFileSpec;
bool VUVUserNewComptesAssistantForm::itsLiberal = false;

namespace {

using Form = VUVUserNewComptesAssistantForm;

enum : short { kWelcome = 1, kCheque = 2, kCaisse = 3, kTitres = 4, kFolder = 5 };
enum : short { kChequeEntry = 0, kCaisseEntry = 1, kTitresEntry = 2, kFourthEntry = 3 };

CPString Text(short index) { return CPString(kVUVModelStrings, index); }

bool IsNext(CPFormViewItem* item) { return item && item->GetID() == kCPAssistantNextButton; }

class WelcomePanel : public CPAssistantFormPanel {
public:
    explicit WelcomePanel(Form* form) : CPAssistantFormPanel(form, 54) {
        SetTitle(Text(10));
        SetComment(Text(11));
        new CPAssistantFormStaticText(this, 2, 0, 0, 10, 0, 18, Text(12));
        new CPAssistantFormStaticText(this, 2, 0, 0, 10, 0, 18, Text(13));
        new CPAssistantFormStaticText(this, 2, 0, 0, 10, 20, 18, Text(14));
        new CPAssistantFormRadioBtn(this, 3, 10, 140, 10, 5, 20, Text(15), 1, !Form::itsLiberal);
        fLiberal = new CPAssistantFormRadioBtn(this, 14, 10, 150, 19, 0, 20, Text(16), 1, Form::itsLiberal);
        new CPAssistantFormStaticText(this, 2, 0, 0, 10, 20, 36, Text(17));
        fCaisse = new CPAssistantFormCheckBox(this, 3, 10, 140, 10, 5, 20, Text(4),
                                              Form::itsComptes.entries[kCaisseEntry].create);
        fTitres = new CPAssistantFormCheckBox(this, 14, 10, 150, 19, 0, 20, Text(6),
                                              Form::itsComptes.entries[kTitresEntry].create);
        new CPAssistantFormStaticText(this, 2, 0, 0, 11, 0, 18, Text(18));
    }
    void HandleItemEvent(CPFormView* form, CPFormViewItem* item, CPFormViewEvent event) override {
        if (IsNext(item)) {
            Form::itsLiberal = fLiberal->IsOn();
            auto& e = Form::itsComptes.entries;
            e[kChequeEntry].create = true;
            e[kCaisseEntry].create = fCaisse->IsChecked();
            e[kTitresEntry].create = fTitres->IsChecked();
            e[kFourthEntry].create = true;
        }
        CPAssistantFormPanel::HandleItemEvent(form, item, event);
    }

private:
    CPAssistantFormRadioBtn* fLiberal;
    CPAssistantFormCheckBox *fCaisse, *fTitres;
};

// One account: its name and opening balance.
class ComptePanel : public CPAssistantFormPanel {
public:
    ComptePanel(Form* form, short entry, short title, short comment, short balanceLabel)
        : CPAssistantFormPanel(form, 36), fEntry(entry) {
        SetTitle(Text(title));
        SetComment(Text(comment));
        auto& account = Form::itsComptes.entries[entry];
        if (account.name[0] == 0) CPStrCopy(Text(title), account.name);
        new CPAssistantFormStaticText(this, 3, 10, 115, 10, 30, 18, Text(19));
        fName = new CPAssistantFormEditText(this, 3, 130, 220, 12, 1, 22, account.name, true);
        new CPAssistantFormStaticText(this, 3, 10, 230, 10, 20, 18, Text(balanceLabel));
        fSolde = new CPAssistantFormNumEditText(this, 3, 250, 100, 12, 1, 22, account.solde, 2, true, false);
        // Said only while the name could not be a file's name.
        fBadName = new CPAssistantFormStaticText(this, 2, 0, 0, 10, 20, 36, CPString(" "));
    }
    void HandleItemEvent(CPFormView* form, CPFormViewItem* item, CPFormViewEvent event) override {
        Str255 name = {};
        fName->GetText(name, 255);
        // The name becomes the account file's name in the new folder.
        const bool plain = VUVIsPlainItemName(name);
        fBadName->SetText(name[0] && !plain ? Text(64) : CPString(), false);
        SetButtonState(kCPAssistantNextButton, plain);
        if (IsNext(item) && plain) {
            auto& account = Form::itsComptes.entries[fEntry];
            CPStrCopy(name, account.name);
            account.solde = fSolde->GetNum();
        }
        CPAssistantFormPanel::HandleItemEvent(form, item, event);
    }

private:
    short fEntry;
    CPAssistantFormEditText* fName;
    CPAssistantFormNumEditText* fSolde;
    CPAssistantFormStaticText* fBadName;
};

bool Creates(short entry) { return Form::itsComptes.entries[entry].create; }

} // namespace

bool VUVIsPlainItemName(const unsigned char* name) {
    if (!name || name[0] == 0) return false;
    const std::string s(reinterpret_cast<const char*>(name + 1), name[0]);
    if (s == "." || s == "..") return false;
    return s.find('/') == std::string::npos && s.find(':') == std::string::npos;
}

VUVUserNewComptesAssistantForm::VUVUserNewComptesAssistantForm(CPPlateformWindowOwnerSupervisor& supervisor)
    : CPAssistantForm(supervisor, CPString(kVUVModelStrings, 1)) {
    // Names, optional accounts and the folder start afresh; the model set and the
    // balances stay as the run before left them.
    itsGroupName[0] = 0;
    auto& e = itsComptes.entries;
    e[kChequeEntry].create = true;
    e[kChequeEntry].name[0] = 0;
    e[kCaisseEntry].create = false;
    e[kCaisseEntry].name[0] = 0;
    e[kTitresEntry].create = false;
    e[kTitresEntry].name[0] = 0;
    e[kFourthEntry].create = true;
    CPStrCopy(CPString(kVUVModelStrings, 8), e[kFourthEntry].name);
    itsFileSpec = FSSpec();
}

CPAssistantFormPanel* VUVUserNewComptesAssistantForm::GetPanel(short number) {
    switch (number) {
    case kWelcome: return new WelcomePanel(this);
    case kCheque: return new ComptePanel(this, kChequeEntry, 2, 3, 20);
    case kCaisse: return new ComptePanel(this, kCaisseEntry, 4, 5, 20);
    case kTitres: return new ComptePanel(this, kTitresEntry, 6, 7, 21);
    case kFolder: return new VUVGroupFolderPanel(this, itsGroupName, itsFileSpec, InDocuments(), false);
    default: return nullptr;
    }
}

bool VUVUserNewComptesAssistantForm::GetNextPanel(short* number) {
    short n = *number;
    switch (n) {
    case kWelcome:
        if (Creates(kChequeEntry)) {
            *number = kCheque;
            return true;
        }
        [[fallthrough]];
    case kCheque:
        *number = Creates(kCaisseEntry) ? kCaisse : Creates(kTitresEntry) ? kTitres : kFolder;
        return true;
    case kCaisse: *number = Creates(kTitresEntry) ? kTitres : kFolder; return true;
    case kTitres: *number = kFolder; return true;
    case kFolder: *number = -1; return true;
    default: return false;
    }
}

bool VUVUserNewComptesAssistantForm::GetPreviousPanel(short* number) {
    switch (*number) {
    case kCheque: *number = kWelcome; return true;
    case kCaisse: *number = Creates(kChequeEntry) ? kCheque : kWelcome; return true;
    case kTitres:
        if (Creates(kCaisseEntry)) {
            *number = kCaisse;
            return true;
        }
        *number = kCaisse;
        return GetPreviousPanel(number);
    case kFolder:
        if (Creates(kTitresEntry)) {
            *number = kTitres;
            return true;
        }
        *number = kTitres;
        return GetPreviousPanel(number);
    default: return false;
    }
}

void VUVUserNewComptesAssistantForm::DoQuit(bool finished) {
    // The answers are class-wide: they outlive this object, which goes now.
    CPAssistantForm::DoQuit(finished);
    if (!finished || itsFileSpec.name[0] == 0) return;
    VUVRunAfterAssistant([file = itsFileSpec, comptes = itsComptes, liberal = itsLiberal] {
        if (auto* container = dynamic_cast<VUV3Container*>(gContainer))
            container->DoMakeNewComptes(file, comptes, liberal);
    });
}

bool DisplayNewComptesAssistantForm(CPPlateformWindowOwnerSupervisor& supervisor) {
    auto* form = new VUVUserNewComptesAssistantForm(supervisor);
    form->Start(true);
    return true;
}
