#include "ui/VUV3RepairAssistantForm.h"

#include "account/VUV3CompteRepair.h"
#include "app/VUV3Container.h"
#include "core/CPString.h"
#include "group/VUVUserPreferences.h"

#include <string>

namespace {

enum : short {
    kWelcomeTitle = 2,
    kWelcomeComment = 3,
    kOpenNormally = 4,
    kSalvage = 5,
    kFixTVA = 6,
    kAnalyseTitle = 8,
    kRepairResourcesBox = 9,
    kResourcesLabel = 10,
    kResourcesNoFault = 11,
    kRepairDataBox = 12,
    kDataLabel = 13,
    kDataNoFault = 14,
    kRepairTitle = 20,
    kResourcesResultLabel = 22,
    kDataResultLabel = 23,
    kConvertEuro = 73,
    kEuroTitle = 74,
    kEuroComment = 75,
    kEuroText1 = 76,
    kConvertGroupBox = 80,
    kDeviseComment = 81,
    kClearOrigine = 82,
    kUpdateNoPiece = 83,
};

// The documents are no window supervisors of their own yet: every assistant of an
// account file hangs from this one.
CPPlateformWindowOwnerSupervisor& Supervisor() {
    static CPPlateformWindowOwnerSupervisor supervisor;
    return supervisor;
}

CPString Item(short index) { return CPString(kVUV3RepairStrings, index); }

void CopyMessage(unsigned char* to, const unsigned char* from) { CPStrCopy(from, to); }

VUV3RepairAssistantForm& FormOf(CPAssistantFormPanel& panel) {
    return static_cast<VUV3RepairAssistantForm&>(*panel.GetAssistant());
}

class VUV3RepairAssistantWelcomePanel : public CPAssistantFormPanel {
public:
    explicit VUV3RepairAssistantWelcomePanel(VUV3RepairAssistantForm* form) : CPAssistantFormPanel(form, 40) {
        SetTitle(Item(kWelcomeTitle));
        SetComment(Item(kWelcomeComment));
        const VUV3RepairAssistantForm::Choices& c = form->GetChoices();
        const bool normal =
            !(c.salvage || c.fixTVA || c.convertEuro || c.clearOrigine || c.updateNoPiece);
        auto radio = [&](short index, bool on) {
            return new CPAssistantFormRadioBtn(this, 3, 10, 380, 10, 6, 20, Item(index), 1, on);
        };
        radio(kOpenNormally, normal);
        mSalvage = radio(kSalvage, c.salvage);
        mFixTVA = radio(kFixTVA, c.fixTVA);
        mConvertEuro = radio(kConvertEuro, c.convertEuro);
        mClearOrigine = radio(kClearOrigine, c.clearOrigine);
        mUpdateNoPiece = radio(kUpdateNoPiece, c.updateNoPiece);
    }
    void HandleItemEvent(CPFormView* form, CPFormViewItem* item, CPFormViewEvent event) override {
        VUV3RepairAssistantForm::Choices& c = FormOf(*this).GetChoices();
        // The panel's own handling first, so that the group leaves one button on.
        if (item && item->GetID() >= kCPAssistantNextButton && item->GetID() <= kCPAssistantBackButton) {
            Collect(c);
            CPAssistantFormPanel::HandleItemEvent(form, item, event);
            return;
        }
        CPAssistantFormPanel::HandleItemEvent(form, item, event);
        Collect(c);
    }

private:
    void Collect(VUV3RepairAssistantForm::Choices& c) {
        c.salvage = mSalvage->IsOn();
        c.fixTVA = mFixTVA->IsOn();
        c.convertEuro = mConvertEuro->IsOn();
        c.clearOrigine = mClearOrigine->IsOn();
        c.updateNoPiece = mUpdateNoPiece->IsOn();
    }
    CPAssistantFormRadioBtn *mSalvage, *mFixTVA, *mConvertEuro, *mClearOrigine, *mUpdateNoPiece;
};

class VUV3RepairAssistantAnalysePanel : public CPAssistantFormPanel {
public:
    explicit VUV3RepairAssistantAnalysePanel(VUV3RepairAssistantForm* form) : CPAssistantFormPanel(form, 0) {
        SetTitle(Item(kAnalyseTitle));
        const FSSpec& file = form->GetFile();
        mResources = Fork(kResourcesLabel, kResourcesNoFault, kRepairResourcesBox, [&](unsigned char* message) {
            bool damaged = false;
            return VUV3RepairCompteResources(file, false, file, damaged, message);
        });
        mData = Fork(kDataLabel, kDataNoFault, kRepairDataBox, [&](unsigned char* message) {
            bool damaged = false;
            return VUV3RepairCompteData(file, false, file, damaged, message);
        });
    }
    void HandleItemEvent(CPFormView* form, CPFormViewItem* item, CPFormViewEvent event) override {
        VUV3RepairAssistantForm& assistant = FormOf(*this);
        assistant.GetChoices().repairResources = mResources->IsChecked();
        assistant.GetChoices().repairData = mData->IsChecked();
        SetButtonState(kCPAssistantNextButton, mResources->IsChecked() || mData->IsChecked());
        if (item && item->GetID() == kCPAssistantNextButton) assistant.MakeRepairedFile();
        CPAssistantFormPanel::HandleItemEvent(form, item, event);
    }

private:
    // A fork's label, the outcome of its check and the box that asks for its repair,
    // ticked when the check failed.
    template <class Check> CPAssistantFormCheckBox* Fork(short label, short noFault, short box, Check check) {
        unsigned char message[256] = {};
        const bool sound = check(message);
        new CPAssistantFormStaticText(this, 3, 0, 380, 10, 12, 18, Item(label));
        if (sound) CopyMessage(message, Item(noFault));
        new CPAssistantFormStaticText(this, 3, 16, 364, 10, 2, 36, message);
        return new CPAssistantFormCheckBox(this, 3, 16, 364, 10, 2, 20, Item(box), !sound);
    }
    CPAssistantFormCheckBox* mResources;
    CPAssistantFormCheckBox* mData;
};

class VUV3RepairAssistantRepairPanel : public CPAssistantFormPanel {
public:
    explicit VUV3RepairAssistantRepairPanel(VUV3RepairAssistantForm* form) : CPAssistantFormPanel(form, 0) {
        SetTitle(Item(kRepairTitle));
        new CPAssistantFormStaticText(this, 3, 0, 380, 10, 12, 18, Item(kResourcesResultLabel));
        new CPAssistantFormStaticText(this, 3, 16, 364, 10, 2, 52, form->GetResourcesMessage());
        new CPAssistantFormStaticText(this, 3, 0, 380, 10, 12, 18, Item(kDataResultLabel));
        new CPAssistantFormStaticText(this, 3, 16, 364, 10, 2, 52, form->GetDataMessage());
    }
};

class VUV3RepairAssistantConvertEuroPanel : public CPAssistantFormPanel {
public:
    explicit VUV3RepairAssistantConvertEuroPanel(VUV3RepairAssistantForm* form) : CPAssistantFormPanel(form, 40) {
        SetTitle(Item(kEuroTitle));
        SetComment(Item(kEuroComment));
        for (short index = kEuroText1; index < kEuroText1 + 4; ++index)
            new CPAssistantFormStaticText(this, 3, 0, 380, 10, 6, 34, Item(index));
        mGroup = new CPAssistantFormCheckBox(this, 3, 0, 380, 10, 10, 20, Item(kConvertGroupBox),
                                             form->GetChoices().convertGroup);
    }
    void HandleItemEvent(CPFormView* form, CPFormViewItem* item, CPFormViewEvent event) override {
        FormOf(*this).GetChoices().convertGroup = mGroup->IsChecked();
        CPAssistantFormPanel::HandleItemEvent(form, item, event);
    }

private:
    CPAssistantFormCheckBox* mGroup;
};

class VUV3RepairAssistantConvertDevisePanel : public CPAssistantFormPanel {
public:
    explicit VUV3RepairAssistantConvertDevisePanel(VUV3RepairAssistantForm* form) : CPAssistantFormPanel(form, 40) {
        SetTitle(Item(kEuroTitle));
        SetComment(Item(kDeviseComment));
        mDevises = new CPAssistantFormPopUp(this, 3, 0, 220, 10, 10, 24);
        // The currencies the account may have been kept in before the euro.
        if (VUVUserPreferences* group = VUVGetUserPreferences()) {
            const uint32_t euro = CPFourCC("EUR "), franc = CPFourCC("FRF ");
            for (short n = 1;; ++n) {
                const uint32_t code = group->GetNthDevise(n);
                if (code == 0) break;
                if (code == euro || code == franc) continue;
                Str255 name = {};
                VUVUserPreferences::DeviseCodeToName(code, name);
                mDevises->AddItem(name, true, false, false);
            }
        }
        mDevises->SetValue(0);
        FormOf(*this).GetChoices().deviseOrigine = 0;
    }
    void HandleItemEvent(CPFormView* form, CPFormViewItem* item, CPFormViewEvent event) override {
        uint32_t code = 0;
        if (mDevises->GetValue() > 0) {
            Str255 name = {};
            mDevises->GetValue(name);
            code = VUVUserPreferences::DeviseNameToCode(name);
        }
        FormOf(*this).GetChoices().deviseOrigine = code;
        SetButtonState(kCPAssistantNextButton, code != 0);
        CPAssistantFormPanel::HandleItemEvent(form, item, event);
    }

private:
    CPAssistantFormPopUp* mDevises;
};

}  // namespace

VUV3RepairAssistantForm::VUV3RepairAssistantForm(VUV3Container& container, const FSSpec& file)
    : CPAssistantForm(Supervisor(), Item(1)), mContainer(container), mFile(file) {}

CPAssistantFormPanel* VUV3RepairAssistantForm::GetPanel(short number) {
    switch (number) {
        case kVUV3RepairWelcomePanel: return new VUV3RepairAssistantWelcomePanel(this);
        case kVUV3RepairAnalysePanel: return new VUV3RepairAssistantAnalysePanel(this);
        case kVUV3RepairRepairPanel: return new VUV3RepairAssistantRepairPanel(this);
        case kVUV3RepairConvertEuroPanel: return new VUV3RepairAssistantConvertEuroPanel(this);
        case kVUV3RepairConvertDevisePanel: return new VUV3RepairAssistantConvertDevisePanel(this);
        default: return nullptr;
    }
}

// Every page but the analysis can finish the assistant: -1 says "Fin" there.
bool VUV3RepairAssistantForm::GetNextPanel(short* number) {
    switch (*number) {
        case kVUV3RepairWelcomePanel:
            *number = mChoices.salvage       ? short(kVUV3RepairAnalysePanel)
                      : mChoices.convertEuro ? short(kVUV3RepairConvertEuroPanel)
                                             : short(-1);
            return true;
        case kVUV3RepairAnalysePanel: *number = kVUV3RepairRepairPanel; return true;
        case kVUV3RepairConvertEuroPanel: *number = kVUV3RepairConvertDevisePanel; return true;
        case kVUV3RepairRepairPanel:
        case kVUV3RepairConvertDevisePanel: *number = -1; return true;
        default: return false;
    }
}

bool VUV3RepairAssistantForm::GetPreviousPanel(short* number) {
    switch (*number) {
        case kVUV3RepairAnalysePanel:
        case kVUV3RepairConvertEuroPanel: *number = kVUV3RepairWelcomePanel; return true;
        case kVUV3RepairRepairPanel: *number = kVUV3RepairAnalysePanel; return true;
        case kVUV3RepairConvertDevisePanel: *number = kVUV3RepairConvertEuroPanel; return true;
        default: return false;
    }
}

void VUV3RepairAssistantForm::MakeRepairedFile() { VUV3MakeRepairedFile(mFile, mChoices, mOutcome); }

void VUV3RepairAssistantForm::DoQuit(bool finished) {
    if (finished && !mChoices.salvage && !IsQuitting()) {
        const Choices c = mChoices;
        const FSSpec file = mFile;
        VUV3Container& container = mContainer;
        CPAssistantForm::DoQuit(finished);
        VUVUserCompteServices* account = nullptr;
        container.RepairCompte(file, &account, true, true, c.fixTVA, c.convertEuro, c.convertGroup, c.deviseOrigine,
                               c.clearOrigine, c.updateNoPiece);
        return;
    }
    CPAssistantForm::DoQuit(finished);
}

bool VUVShowRepairAssistant(VUV3Container& container, const FSSpec& file) {
    auto* form = new VUV3RepairAssistantForm(container, file);
    form->Start(true);
    return true;
}
