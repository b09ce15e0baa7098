#include "accountmodules/VUVTitresUpdateAssistant.h"

#include "accountmodules/VUVCompteTitres.h"
#include "app/VUVContainer.h"
#include "core/CPString.h"
#include "ui/CPWindow.h"

namespace {

enum : short {
    kStrings = 440,
    kFormTitle = 1,
    kPanelTitle = 2,
    kComment = 3,
    kExplanation = 4,
    kNoLinkQuestion = 5,
    kMakeChoice = 6,
    kReadChoice = 7,
    kLinkExplanation = 8,
    kLinkChoice = 9,
    kLinkedQuestion = 10,
    kRereadChoice = 11,
    kOpenChoice = 12,
    kReadAnotherChoice = 13,
    kUnlinkChoice = 14,
};
constexpr short kRadioGroup = 1;
constexpr short kTextWidth = 397, kChoiceWidth = 377, kLine = 20;

CPString Text(short index) { return CPString(kStrings, index); }

// Where the assistant's window belongs.
class TitresAssistantSupervisor : public CPPlateformWindowOwnerSupervisor {};

CPPlateformWindowOwnerSupervisor& Supervisor() {
    if (auto* container = dynamic_cast<CPPlateformWindowOwnerSupervisor*>(gContainer)) return *container;
    static TitresAssistantSupervisor none; // holds nothing: only names the windows' side
    return none;
}

} // namespace

// ---------------------------------------------------------------- the form

VUVTitresUpdateAssistantForm::VUVTitresUpdateAssistantForm(CPPlateformWindowOwnerSupervisor& supervisor,
                                                           VUVCompteTitres& module)
    : CPAssistantForm(supervisor, Text(kFormTitle)), mModule(&module) {
    module.SetUpdateAssistant(this);
}

VUVTitresUpdateAssistantForm::~VUVTitresUpdateAssistantForm() {
    if (mModule && mModule->GetUpdateAssistant() == this) mModule->SetUpdateAssistant(nullptr);
}

CPAssistantFormPanel* VUVTitresUpdateAssistantForm::GetPanel(short number) {
    if (number != 1 || !mModule) return nullptr;
    return new VUVTitresUpdateAssistantPanel(this, *mModule);
}

bool VUVTitresUpdateAssistantForm::GetNextPanel(short* number) {
    // One page: after it, the end.
    if (*number != 1) return false;
    *number = -1;
    return true;
}

bool VUVTitresUpdateAssistantForm::GetPreviousPanel(short*) { return false; }

void VUVTitresUpdateAssistantForm::DoQuit(bool finished) {
    // From now on the portfolio may open another assistant.
    VUVCompteTitres* module = mModule;
    if (module && module->GetUpdateAssistant() == this) module->SetUpdateAssistant(nullptr);
    mModule = nullptr;
    CPAssistantForm::DoQuit(finished);
    if (finished && module) module->DoCmdUpdateRatesByFile(mAction);
}

void VUVTitresUpdateAssistantForm::ModuleClosing() {
    mModule = nullptr;
    Quit();
}

// ---------------------------------------------------------------- the page

VUVTitresUpdateAssistantPanel::VUVTitresUpdateAssistantPanel(VUVTitresUpdateAssistantForm* form,
                                                             VUVCompteTitres& module)
    : CPAssistantFormPanel(form, 48), mForm(form) {
    module.GetPrefs(&mPrefs);
    SetTitle(Text(kPanelTitle));
    SetComment(Text(kComment));
    new CPAssistantFormStaticText(this, 3, 0, kTextWidth, 10, 8, 64, Text(kExplanation));
    auto radio = [&](short index, bool on) {
        return new CPAssistantFormRadioBtn(this, 3, 20, kChoiceWidth, 10, 6, kLine, Text(index), kRadioGroup, on);
    };
    if (mPrefs.autoUpdate) {
        new CPAssistantFormStaticText(this, 3, 0, kTextWidth, 10, 10, 34, Text(kLinkedQuestion));
        mRadios[0] = radio(kRereadChoice, true);
        mRadios[1] = radio(kOpenChoice, false);
        mRadios[2] = radio(kReadAnotherChoice, false);
        mRadios[3] = radio(kUnlinkChoice, false);
    } else {
        new CPAssistantFormStaticText(this, 3, 0, kTextWidth, 10, 10, kLine, Text(kNoLinkQuestion));
        mRadios[0] = radio(kMakeChoice, false);
        mRadios[1] = radio(kReadChoice, true);
        new CPAssistantFormStaticText(this, 3, 0, kTextWidth, 10, 14, 34, Text(kLinkExplanation));
        mLink = new CPAssistantFormCheckBox(this, 3, 20, kChoiceWidth, 10, 6, kLine, Text(kLinkChoice),
                                            mPrefs.autoUpdate != 0);
    }
}

short VUVTitresUpdateAssistantPanel::ChosenAction() {
    if (mPrefs.autoUpdate) {
        // The first button on, in the page's order.
        constexpr short actions[] = {kVUVTitresRereadLinkedFile, kVUVTitresOpenLinkedFile, kVUVTitresReadAndLinkFile,
                                     kVUVTitresUnlinkFile};
        for (int n = 0; n < 4; ++n)
            if (mRadios[n] && mRadios[n]->IsOn()) return actions[n];
        return kVUVTitresNoAction;
    }
    const bool link = mLink && mLink->IsChecked();
    if (mRadios[0] && mRadios[0]->IsOn()) return link ? kVUVTitresMakeAndLinkFile : kVUVTitresMakeFile;
    if (mRadios[1] && mRadios[1]->IsOn()) return link ? kVUVTitresReadAndLinkFile : kVUVTitresReadFile;
    return kVUVTitresNoAction;
}

void VUVTitresUpdateAssistantPanel::HandleItemEvent(CPFormView* form, CPFormViewItem* item, CPFormViewEvent event) {
    if (item && item->GetID() == kCPAssistantNextButton) mForm->SetAction(ChosenAction());
    CPAssistantFormPanel::HandleItemEvent(form, item, event);
}

// ---------------------------------------------------------------- opening

VUVTitresUpdateAssistantForm* DisplayTitresUpdateAssistantForm(VUVCompteTitres& module) {
    if (VUVTitresUpdateAssistantForm* open = module.GetUpdateAssistant()) {
        if (CPWindow* window = open->GetWindow()) window->MoveToFront();
        return open;
    }
    auto* form = new VUVTitresUpdateAssistantForm(Supervisor(), module);
    form->Start(false);
    return form;
}
