#include "import/VUVReleveInternetAssistantForm.h"

#include "account/VUVCompte.h"
#include "core/CPQuestions.h"
#include "core/CPString.h"
#include "core/CPSystemHelpers.h"
#include "core/CocoaStrings.h"
#include "import/VUVCompteTel.h"
#include "platform/kit/PlatformControl.h"
#include "script/CPWebAccess.h"

#include <algorithm>
#include <string>
#include <utility>

namespace {

// The statement formats the second page offers.
constexpr PointageTelematiqueType kDayFirst = 0, kMonthFirst = 2;

CPString Item(short index) { return CPString(kVUVReleveInternetAssistantStrings, index); }

bool IsNext(CPFormViewItem* item) { return item && item->GetID() == kCPAssistantNextButton; }

} // namespace

// The site's address and the login; the button opens what is typed in the browser.
class VUVReleveInternetAssistantFormWelcomePanel : public CPAssistantFormPanel {
public:
    explicit VUVReleveInternetAssistantFormWelcomePanel(VUVReleveInternetAssistantForm* form)
        : CPAssistantFormPanel(form, 54), mForm(*form) {
        SetTitle(Item(2));
        SetComment(Item(3));
        VUVComptePointagePrefs& prefs = mForm.GetWorkingPrefs();
        new CPAssistantFormStaticText(this, 2, 0, 0, 10, 10, 54, Item(4));
        new CPAssistantFormStaticText(this, 3, 0, 145, 10, 15, 17, Item(5));
        mURL = new CPAssistantFormEditText(this, 3, 150, 230, 12, 1, 22, prefs.url, false);
        new CPAssistantFormStaticText(this, 3, 0, 145, 10, 20, 17, Item(6));
        mLogin = new CPAssistantFormEditText(this, 3, 150, 230, 12, 1, 22, prefs.login, true);
        mOpen = new CPAssistantFormButton(this, 1, 0, 200, 10, 35, 24, Item(7));
        new CPAssistantFormStaticText(this, 2, 0, 0, 6, 0, 17, Item(8));
        // Screen readers name the fields by their labels.
        for (auto [field, label] : {std::pair{mURL, 5}, std::pair{mLogin, 6}}) {
            if (PlatformControl* control = field->GetPlatformControl()) {
                std::string name = stringWithPString(Item(short(label)));
                while (!name.empty() && (name.back() == ':' || name.back() == ' ')) name.pop_back();
                control->SetAccessibleName(name);
            }
        }
    }
    ~VUVReleveInternetAssistantFormWelcomePanel() override = default;

    void HandleItemEvent(CPFormView* form, CPFormViewItem* item, CPFormViewEvent event) override {
        if (item == mOpen) {
            Str255 url = {};
            mURL->GetText(url, 255);
            CPDisplayWebBrowser(url);
        }
        if (IsNext(item)) {
            VUVComptePointagePrefs& prefs = mForm.GetWorkingPrefs();
            mURL->GetText(prefs.url, 255);
            mLogin->GetText(prefs.login, 255);
        }
        CPAssistantFormPanel::HandleItemEvent(form, item, event);
    }

private:
    VUVReleveInternetAssistantForm& mForm;
    CPAssistantFormEditText* mURL;
    CPAssistantFormEditText* mLogin;
    CPAssistantFormButton* mOpen;
};

// The statement's format; "Fin" asks for the downloaded file.
class VUVReleveInternetAssistantFormFormatPanel : public CPAssistantFormPanel {
public:
    explicit VUVReleveInternetAssistantFormFormatPanel(VUVReleveInternetAssistantForm* form)
        : CPAssistantFormPanel(form, 36), mForm(*form) {
        SetTitle(Item(9));
        SetComment(Item(10));
        const PointageTelematiqueType type = mForm.GetWorkingPrefs().type;
        mDayFirst = new CPAssistantFormRadioBtn(this, 2, 0, 0, 10, 20, 24, Item(11), 1, type == kDayFirst);
        mMonthFirst = new CPAssistantFormRadioBtn(this, 2, 0, 0, 10, 10, 24, Item(12), 1, type == kMonthFirst);
        new CPAssistantFormStaticText(this, 2, 0, 0, 10, 25, 36, Item(13));
        new CPAssistantFormStaticText(this, 2, 0, 0, 6, 0, 18, Item(14));
    }
    ~VUVReleveInternetAssistantFormFormatPanel() override = default;

    void HandleItemEvent(CPFormView* form, CPFormViewItem* item, CPFormViewEvent event) override {
        if (IsNext(item)) {
            Finish();
            return;
        }
        if (item && item->GetID() != kCPAssistantBackButton && item->GetID() != kCPAssistantQuitButton) {
            // The format is kept as it is picked, so that going back and forth keeps it.
            const bool picked = mDayFirst->IsOn() || mMonthFirst->IsOn();
            if (picked) mForm.GetWorkingPrefs().type = mDayFirst->IsOn() ? kDayFirst : kMonthFirst;
            SetButtonState(kCPAssistantNextButton, picked);
        }
        CPAssistantFormPanel::HandleItemEvent(form, item, event);
    }

private:
    void Finish() {
        // Without a format there is nothing to finish (the button waits for a choice).
        if (!mDayFirst->IsOn() && !mMonthFirst->IsOn()) {
            CPBeep();
            return;
        }
        mForm.GetWorkingPrefs().type = mDayFirst->IsOn() ? kDayFirst : kMonthFirst;
        FSSpec file;
        if (!CPStandardOpenFile(nullptr, nullptr, nullptr, -1, false, nullptr, &file)) {
            mForm.DoQuit(false);
            return;
        }
        mForm.GetChosenFile() = file;
        mForm.DoQuit(true);
    }

    VUVReleveInternetAssistantForm& mForm;
    CPAssistantFormRadioBtn* mDayFirst;
    CPAssistantFormRadioBtn* mMonthFirst;
};

VUVReleveInternetAssistantForm::VUVReleveInternetAssistantForm(VUVCompteTel& module)
    : CPAssistantForm(module.GetSupervisor(), Item(1)), mCompte(module.GetCompte()), mModule(module) {
    mCompte.GetPrefs(mPrefs);
    fFirstPanel = kVUVReleveInternetWelcomePanel;
}

VUVReleveInternetAssistantForm::~VUVReleveInternetAssistantForm() = default;

void VUVReleveInternetAssistantForm::DoQuit(bool finished) {
    if (IsQuitting()) return;
    // What finishing needs outlives the assistant, which is gone before it is used.
    const VUVComptePointagePrefs prefs = mPrefs;
    const FSSpec file = mFile;
    VUVCompte& compte = mCompte;
    VUVCompteTel& module = mModule;
    CPAssistantForm::DoQuit(finished);
    if (!finished) return;
    compte.SetPrefs(prefs);
    module.DoUserLoadInternetData(file);
}

CPAssistantFormPanel* VUVReleveInternetAssistantForm::GetPanel(short number) {
    if (number == kVUVReleveInternetWelcomePanel) return new VUVReleveInternetAssistantFormWelcomePanel(this);
    if (number == kVUVReleveInternetFormatPanel) return new VUVReleveInternetAssistantFormFormatPanel(this);
    return nullptr;
}

bool VUVReleveInternetAssistantForm::GetNextPanel(short* number) {
    if (*number == kVUVReleveInternetWelcomePanel) {
        *number = kVUVReleveInternetFormatPanel;
        return true;
    }
    if (*number == kVUVReleveInternetFormatPanel) {
        *number = -1;  // the last page finishes
        return true;
    }
    return false;
}

bool VUVReleveInternetAssistantForm::GetPreviousPanel(short* number) {
    if (*number != kVUVReleveInternetFormatPanel) return false;
    *number = kVUVReleveInternetWelcomePanel;
    return true;
}

void DisplayCompteReleveInternetAssistantForm(VUVCompteTel& module) {
    (new VUVReleveInternetAssistantForm(module))->Start(true);
}
