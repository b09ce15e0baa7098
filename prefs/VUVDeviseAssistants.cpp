#include "prefs/VUVDeviseAssistants.h"

#include "account/VUVCompte.h"
#include "app/VUV3Container.h"
#include "core/CPException.h"
#include "core/CPString.h"
#include "group/VUVUserPreferences.h"
#include "group/VUVUserSets.h"
#include "prefs/VUVInstallAssistants.h"

namespace {

CPString Text(short list, short index) { return CPString(list, index); }
bool IsNext(CPFormViewItem* item) { return item && item->GetID() == kCPAssistantNextButton; }

CPPlateformWindowOwnerSupervisor* Supervisor() {
    auto* container = dynamic_cast<VUV3Container*>(gContainer);
    return container ? container->GetWindowOwnerSupervisor() : nullptr;
}

// The account of that file while it is still open once the assistant has gone.
VUVCompte* StillOpen(const FSSpec& file) {
    VUVUserCompteServices* open = nullptr;
    if (!gContainer || !gContainer->GetCompte(file, &open)) return nullptr;
    return dynamic_cast<VUVCompte*>(open);
}

// The work of a user action: any failure is told here.
template <typename Work> void Report(Work&& work) {
    try {
        work();
    } catch (...) {
        // The top of a user action: whatever failed is reported to the user here.
        CPReportCurrentException();
    }
}

// ---- archive date

class HistoriqueWelcomePanel : public CPAssistantFormPanel {
public:
    explicit HistoriqueWelcomePanel(CPAssistantForm* form) : CPAssistantFormPanel(form, 36) {
        SetTitle(Text(kVUVCompteAssistantsStrings, 2));
        SetComment(Text(kVUVCompteAssistantsStrings, 3));
        new CPAssistantFormStaticText(this, 2, 0, 0, 10, 10, 54, Text(kVUVCompteAssistantsStrings, 4));
        new CPAssistantFormStaticText(this, 2, 0, 0, 10, 10, 54, Text(kVUVCompteAssistantsStrings, 5));
    }
};

class HistoriqueDatePanel : public CPAssistantFormPanel {
public:
    explicit HistoriqueDatePanel(VUVCompteHistoriqueAssistantForm* form)
        : CPAssistantFormPanel(form, 36), fForm(*form) {
        SetTitle(Text(kVUVCompteAssistantsStrings, 6));
        SetComment(Text(kVUVCompteAssistantsStrings, 7));
        const bool none = form->fDate == 0;
        fUntil = new CPAssistantFormRadioBtn(this, 3, 0, 160, 10, 20, 20, Text(kVUVCompteAssistantsStrings, 9), 1,
                                             none);
        fDate = new CPAssistantFormDateEditText(this, 14, 10, 80, 12, 1, 22, form->fDate, false, true);
        fNone = new CPAssistantFormRadioBtn(this, 2, 0, 200, 10, 10, 20, Text(kVUVCompteAssistantsStrings, 8), 1,
                                            !none);
    }
    void HandleItemEvent(CPFormView* form, CPFormViewItem* item, CPFormViewEvent event) override {
        if (IsNext(item)) fForm.fDate = fNone->IsOn() ? 0 : uint32_t(fDate->GetDate());
        SetButtonState(kCPAssistantNextButton, fNone->IsOn() || fDate->GetDate() != 0);
        CPAssistantFormPanel::HandleItemEvent(form, item, event);
    }

private:
    VUVCompteHistoriqueAssistantForm& fForm;
    CPAssistantFormRadioBtn *fUntil, *fNone;
    CPAssistantFormDateEditText* fDate;
};

// ---- a currency of the group, chosen in a pop-up

// Fills the pop-up with the names of the group's currencies but the one of that id,
// in the table's order, and chooses the first.
void FillDevises(CPAssistantFormPopUp* popUp, VUVUserDevisesSet* devises, short skippedID) {
    if (!devises) return;
    const short count = devises->GetResourcesCount();
    for (short n = 1; n <= count; ++n) {
        Str255 name = {};
        devises->GetNthResource(n, name);
        if (devises->GetResourceID(name) == skippedID) continue;
        popUp->AddItem(name, true, false, false);
    }
    if (popUp->GetNbOfItems() > 0) popUp->SetValue(1);
}

// The code of the chosen currency; 0 when none is chosen.
uint32_t ChosenDevise(CPAssistantFormPopUp* popUp, VUVUserDevisesSet* devises, VUVUserPreferences& group) {
    const long chosen = popUp->GetValue();
    if (!devises || chosen < 1) return 0;
    Str255 name = {};
    popUp->GetItem(short(chosen), name);
    const short id = devises->GetResourceID(name);
    return id > 0 ? group.DeviseIdToCode(id) : 0;
}

class CompteConvertPanel : public CPAssistantFormPanel {
public:
    CompteConvertPanel(VUVCompteConvertDeviseAssistantForm* form, VUVUserPreferences* group)
        : CPAssistantFormPanel(form, 36), fForm(*form), fGroup(group), fDevises(group ? group->GetDevises() : nullptr) {
        SetTitle(Text(kVUVCompteAssistantsStrings, 11));
        SetComment(Text(kVUVCompteAssistantsStrings, 12));
        fPopUp = new CPAssistantFormPopUp(this, 1, 0, 200, 10, 20, 24);
        new CPAssistantFormStaticText(this, 2, 0, 0, 10, 20, 36, Text(kVUVCompteAssistantsStrings, 14));
        fReplace = new CPAssistantFormCheckBox(this, 2, 0, 0, 10, 10, 20, Text(kVUVCompteAssistantsStrings, 13),
                                               form->fReplaceInGroup);
        new CPAssistantFormStaticText(this, 2, 0, 0, 6, 0, 36, Text(kVUVCompteAssistantsStrings, 15));
        if (group) FillDevises(fPopUp, fDevises, group->DeviseCodeToId(form->fCompte.GetCompteDevise()));
    }
    void HandleItemEvent(CPFormView* form, CPFormViewItem* item, CPFormViewEvent event) override {
        const bool chosen = fPopUp->GetValue() >= 1;
        if (IsNext(item)) {
            if (!chosen || !fGroup) return;
            fForm.fDevise = ChosenDevise(fPopUp, fDevises, *fGroup);
            fForm.fReplaceInGroup = fReplace->IsChecked();
        } else {
            SetButtonState(kCPAssistantNextButton, chosen);
        }
        CPAssistantFormPanel::HandleItemEvent(form, item, event);
    }

private:
    VUVCompteConvertDeviseAssistantForm& fForm;
    VUVUserPreferences* fGroup;
    VUVUserDevisesSet* fDevises;
    CPAssistantFormPopUp* fPopUp;
    CPAssistantFormCheckBox* fReplace;
};

class UserConvertPanel : public CPAssistantFormPanel {
public:
    explicit UserConvertPanel(VUVUserConvertDeviseAssistantForm* form)
        : CPAssistantFormPanel(form, 54), fForm(*form), fDevises(form->fGroup.GetDevises()) {
        SetTitle(Text(kVUVUserConvertStrings, 2));
        SetComment(Text(kVUVUserConvertStrings, 3));
        new CPAssistantFormStaticText(this, 2, 0, 0, 10, 10, 36, Text(kVUVUserConvertStrings, 4));
        fPopUp = new CPAssistantFormPopUp(this, 1, 0, 200, 10, 20, 24);
        fOpen = new CPAssistantFormCheckBox(this, 2, 0, 0, 10, 20, 20, Text(kVUVUserConvertStrings, 5), form->fOpen);
        new CPAssistantFormStaticText(this, 2, 0, 0, 6, 0, 36, Text(kVUVUserConvertStrings, 6));
        // Record 1 is the reference currency itself.
        FillDevises(fPopUp, fDevises, 1);
    }
    void HandleItemEvent(CPFormView* form, CPFormViewItem* item, CPFormViewEvent event) override {
        const bool chosen = fPopUp->GetValue() >= 1;
        if (IsNext(item)) {
            if (!chosen) return;
            fForm.fDevise = ChosenDevise(fPopUp, fDevises, fForm.fGroup);
            fForm.fOpen = fOpen->IsChecked();
        }
        SetButtonState(kCPAssistantNextButton, chosen);
        CPAssistantFormPanel::HandleItemEvent(form, item, event);
    }

private:
    VUVUserConvertDeviseAssistantForm& fForm;
    VUVUserDevisesSet* fDevises;
    CPAssistantFormPopUp* fPopUp;
    CPAssistantFormCheckBox* fOpen;
};

} // namespace

// ---- archive date

VUVCompteHistoriqueAssistantForm::VUVCompteHistoriqueAssistantForm(CPPlateformWindowOwnerSupervisor& supervisor,
                                                                   VUVCompte& compte)
    : CPAssistantForm(supervisor, CPString(kVUVCompteAssistantsStrings, 1)), fCompte(compte),
      fDate(uint32_t(compte.GetHistoriqueDate())) {}

void VUVCompteHistoriqueAssistantForm::DoQuit(bool finished) {
    FSSpec file;
    fCompte.GetCompteIdentifier(file);
    const uint32_t date = fDate;
    CPAssistantForm::DoQuit(finished);
    if (!finished) return;
    VUVRunAfterAssistant([file, date] {
        if (VUVCompte* compte = StillOpen(file)) Report([&] { compte->DoUserSetHistoriqueDate(date); });
    });
}

CPAssistantFormPanel* VUVCompteHistoriqueAssistantForm::GetPanel(short number) {
    switch (number) {
    case 1: return new HistoriqueWelcomePanel(this);
    case 2: return new HistoriqueDatePanel(this);
    default: return nullptr;
    }
}

bool VUVCompteHistoriqueAssistantForm::GetNextPanel(short* number) {
    if (*number == 1) *number = 2;
    else if (*number == 2) *number = -1;
    else return false;
    return true;
}

bool VUVCompteHistoriqueAssistantForm::GetPreviousPanel(short* number) {
    if (*number != 2) return false;
    *number = 1;
    return true;
}

// ---- account conversion

VUVCompteConvertDeviseAssistantForm::VUVCompteConvertDeviseAssistantForm(
    CPPlateformWindowOwnerSupervisor& supervisor, VUVCompte& compte)
    : CPAssistantForm(supervisor, CPString(kVUVCompteAssistantsStrings, 10)), fCompte(compte) {}

void VUVCompteConvertDeviseAssistantForm::DoQuit(bool finished) {
    FSSpec file;
    fCompte.GetCompteIdentifier(file);
    const uint32_t devise = fDevise;
    const bool replace = fReplaceInGroup, open = fOpen;
    CPAssistantForm::DoQuit(finished);
    if (!finished || devise == 0) return;
    VUVRunAfterAssistant([file, devise, replace, open] {
        if (VUVCompte* compte = StillOpen(file))
            Report([&] { compte->DoUserConvertToDevise(devise, replace, open); });
    });
}

CPAssistantFormPanel* VUVCompteConvertDeviseAssistantForm::GetPanel(short number) {
    return number == 1 ? new CompteConvertPanel(this, VUVGetUserPreferences()) : nullptr;
}

bool VUVCompteConvertDeviseAssistantForm::GetNextPanel(short* number) {
    if (*number != 1) return false;
    *number = -1;
    return true;
}

bool VUVCompteConvertDeviseAssistantForm::GetPreviousPanel(short*) { return false; }

// ---- group conversion

VUVUserConvertDeviseAssistantForm::VUVUserConvertDeviseAssistantForm(CPPlateformWindowOwnerSupervisor& supervisor,
                                                                     VUVUserPreferences& group)
    : CPAssistantForm(supervisor, CPString(kVUVUserConvertStrings, 1)), fGroup(group) {}

void VUVUserConvertDeviseAssistantForm::DoQuit(bool finished) {
    VUVUserPreferences* group = &fGroup;
    const uint32_t devise = fDevise;
    const bool open = fOpen;
    CPAssistantForm::DoQuit(finished);
    if (!finished || devise == 0) return;
    VUVRunAfterAssistant([group, devise, open] {
        // The group may have been closed meanwhile: only the open one is converted.
        if (VUVGetUserPreferences() == group) Report([&] { group->DoUserConvertToDevise(devise, open); });
    });
}

CPAssistantFormPanel* VUVUserConvertDeviseAssistantForm::GetPanel(short number) {
    return number == 1 ? new UserConvertPanel(this) : nullptr;
}

bool VUVUserConvertDeviseAssistantForm::GetNextPanel(short* number) {
    if (*number != 1) return false;
    *number = -1;
    return true;
}

bool VUVUserConvertDeviseAssistantForm::GetPreviousPanel(short*) { return false; }

// ---- starting them

bool VUVDisplayCompteHistoriqueAssistantForm(VUVCompte& compte) {
    CPPlateformWindowOwnerSupervisor* supervisor = Supervisor();
    if (!supervisor) return false;
    (new VUVCompteHistoriqueAssistantForm(*supervisor, compte))->Start(true);
    return true;
}

bool VUVDisplayCompteConvertDeviseAssistantForm(VUVCompte& compte) {
    CPPlateformWindowOwnerSupervisor* supervisor = Supervisor();
    if (!supervisor) return false;
    (new VUVCompteConvertDeviseAssistantForm(*supervisor, compte))->Start(true);
    return true;
}

bool VUVDisplayUserConvertDeviseAssistantForm(VUVUserPreferences& group) {
    CPPlateformWindowOwnerSupervisor* supervisor = Supervisor();
    if (!supervisor) return false;
    (new VUVUserConvertDeviseAssistantForm(*supervisor, group))->Start(true);
    return true;
}
