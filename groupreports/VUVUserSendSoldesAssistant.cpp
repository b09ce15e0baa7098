#include "groupreports/VUVUserSendSoldesAssistant.h"

#include "core/CPDates.h"
#include "core/CPString.h"
#include "group/VUVUserPreferences.h"

#include <cstring>

namespace {

enum : VUVSendSoldesMethod { kByMail = 1, kToAddressBook = 2, kToCalendar = 3 };
enum : short { kChoice = 1, kMail = 3, kMailDone = 4, kAddressDone = 5, kCalendarDone = 6 };

CPString Text(short index) { return CPString(kVUVSendSoldesStrings, index); }

CPPlateformWindowOwnerSupervisor& Supervisor() {
    static CPPlateformWindowOwnerSupervisor supervisor;
    return supervisor;
}

VUVUserSendSoldesAssistantForm& FormOf(CPAssistantFormPanel& panel) {
    return static_cast<VUVUserSendSoldesAssistantForm&>(*panel.GetAssistant());
}

bool IsNext(CPFormViewItem* item) { return item && item->GetID() == kCPAssistantNextButton; }

class ChoicePanel : public CPAssistantFormPanel {
public:
    explicit ChoicePanel(VUVUserSendSoldesAssistantForm* form) : CPAssistantFormPanel(form, 40) {
        SetTitle(Text(2));
        SetComment(Text(3));
        new CPAssistantFormStaticText(this, 3, 10, 420, 10, 6, 20, Text(4));
        const VUVSendSoldesMethod method = form->Working().sendMethod;
        auto radio = [&](short index, VUVSendSoldesMethod m) {
            return new CPAssistantFormRadioBtn(this, 3, 20, 380, 10, 6, 20, Text(index), 1,
                                               method == m || (m == kByMail && (method < 1 || method > 3)));
        };
        mMail = radio(5, kByMail);
        mAddress = radio(6, kToAddressBook);
        mCalendar = radio(7, kToCalendar);
        new CPAssistantFormStaticText(this, 3, 10, 420, 10, 12, 40, Text(9));
    }
    void HandleItemEvent(CPFormView* form, CPFormViewItem* item, CPFormViewEvent event) override {
        if (IsNext(item)) {
            VUVUserSendSoldesAssistantForm& assistant = FormOf(*this);
            VUVUserSendSoldesPrefs& prefs = assistant.Working();
            prefs.sendMethod = mMail->IsOn() ? kByMail : mAddress->IsOn() ? kToAddressBook : kToCalendar;
            // The address book and the calendar take the balances at once.
            if (prefs.sendMethod != kByMail) assistant.Send();
        }
        CPAssistantFormPanel::HandleItemEvent(form, item, event);
    }

private:
    CPAssistantFormRadioBtn *mMail, *mAddress, *mCalendar;
};

class MailPanel : public CPAssistantFormPanel {
public:
    explicit MailPanel(VUVUserSendSoldesAssistantForm* form) : CPAssistantFormPanel(form, 40) {
        SetTitle(Text(22));
        SetComment(Text(23));
        const VUVUserSendSoldesPrefs& prefs = form->Working();
        new CPAssistantFormStaticText(this, 3, 10, 420, 10, 6, 20, Text(24));
        mEmail = new CPAssistantFormEditText(this, 3, 10, 300, 10, 2, 22, prefs.email, true);
        new CPAssistantFormStaticText(this, 3, 10, 420, 10, 10, 20, Text(25));
        mServer = new CPAssistantFormEditText(this, 3, 10, 300, 10, 2, 22, prefs.emailSMTP, false);
        new CPAssistantFormStaticText(this, 3, 10, 420, 10, 10, 40, Text(26));
    }
    void HandleItemEvent(CPFormView* form, CPFormViewItem* item, CPFormViewEvent event) override {
        Str255 email = {0}, server = {0};
        mEmail->GetText(email, 255);
        mServer->GetText(server, 255);
        SetButtonState(kCPAssistantNextButton, email[0] != 0 && server[0] != 0);
        if (IsNext(item) && email[0] && server[0]) {
            VUVUserSendSoldesAssistantForm& assistant = FormOf(*this);
            CPStrCopy(email, assistant.Working().email);
            CPStrCopy(server, assistant.Working().emailSMTP);
            assistant.Send();
        }
        CPAssistantFormPanel::HandleItemEvent(form, item, event);
    }
    CPAssistantFormEditText* Email() const { return mEmail; }

private:
    CPAssistantFormEditText *mEmail, *mServer;
};

class MailDonePanel : public CPAssistantFormPanel {
public:
    explicit MailDonePanel(VUVUserSendSoldesAssistantForm* form) : CPAssistantFormPanel(form, 40) {
        SetTitle(Text(form->Failed() ? 33 : 27));
        SetComment(Text(28));
        const VUVUserSendSoldesPrefs& prefs = form->Working();
        mAuto = new CPAssistantFormCheckBox(this, 3, 10, 420, 10, 6, 20, Text(29), prefs.emailAuto != 0);
        new CPAssistantFormStaticText(this, 3, 30, 120, 10, 8, 20, Text(30));
        // Tomorrow at this time when no date is stored.
        mDate = new CPAssistantFormDateEditText(this, 3, 30, 120, 10, 2, 22,
                                                prefs.emailNextDate ? prefs.emailNextDate : CPGetDate() + 86400u,
                                                true, false);
        new CPAssistantFormStaticText(this, 3, 30, 120, 10, 8, 20, Text(31));
        mDelay = new CPAssistantFormLongEditText(this, 3, 30, 60, 10, 2, 22, prefs.emailDelay, false);
        new CPAssistantFormStaticText(this, 3, 30, 120, 10, 8, 20, Text(32));
        new CPAssistantFormStaticText(this, 3, 10, 420, 10, 12, 40, Text(34));
    }
    void HandleItemEvent(CPFormView* form, CPFormViewItem* item, CPFormViewEvent event) override {
        if (IsNext(item)) {
            VUVUserSendSoldesPrefs& prefs = FormOf(*this).Working();
            prefs.emailNextDate = CPDate(mDate->GetDate());
            prefs.emailDelay = int16_t(mDelay->GetLong());
            prefs.emailAuto = mAuto->IsChecked();
        }
        CPAssistantFormPanel::HandleItemEvent(form, item, event);
    }

private:
    CPAssistantFormCheckBox* mAuto;
    CPAssistantFormDateEditText* mDate;
    CPAssistantFormLongEditText* mDelay;
};

// The address book's and the calendar's last panel.
class StoreDonePanel : public CPAssistantFormPanel {
public:
    StoreDonePanel(VUVUserSendSoldesAssistantForm* form, bool calendar)
        : CPAssistantFormPanel(form, 40), mCalendar(calendar) {
        const bool failed = form->Failed();
        SetTitle(Text(calendar ? (failed ? 20 : 16) : (failed ? 14 : 10)));
        SetComment(Text(calendar ? (failed ? 21 : 17) : (failed ? 15 : 11)));
        const VUVUserSendSoldesPrefs& prefs = form->Working();
        new CPAssistantFormStaticText(this, 3, 10, 420, 10, 6, 20, Text(12));
        mAuto = new CPAssistantFormCheckBox(this, 3, 10, 420, 10, 6, 20, Text(13),
                                            (calendar ? prefs.taskUpdateAuto : prefs.addressUpdateAuto) != 0);
        new CPAssistantFormStaticText(this, 3, 10, 420, 10, 12, 40, Text(34));
    }
    void HandleItemEvent(CPFormView* form, CPFormViewItem* item, CPFormViewEvent event) override {
        if (IsNext(item)) {
            VUVUserSendSoldesPrefs& prefs = FormOf(*this).Working();
            (mCalendar ? prefs.taskUpdateAuto : prefs.addressUpdateAuto) = mAuto->IsChecked();
        }
        CPAssistantFormPanel::HandleItemEvent(form, item, event);
    }

private:
    bool mCalendar;
    CPAssistantFormCheckBox* mAuto;
};

} // namespace

void VUVKeepSendSoldesIdentifiers(VUVUserPreferences& group, const VUVUserSendSoldesPrefs& sent) {
    VUVUserSendSoldesPrefs stored;
    group.GetPrefs(&stored);
    bool changed = false;
    if (sent.addressID[0] && std::memcmp(stored.addressID, sent.addressID, sizeof sent.addressID) != 0) {
        std::memcpy(stored.addressID, sent.addressID, sizeof sent.addressID);
        changed = true;
    }
    if (sent.taskID[0] && std::memcmp(stored.taskID, sent.taskID, sizeof sent.taskID) != 0) {
        std::memcpy(stored.taskID, sent.taskID, sizeof sent.taskID);
        changed = true;
    }
    if (changed) group.SetPrefs(stored);
}

VUVUserSendSoldesAssistantForm::VUVUserSendSoldesAssistantForm(VUVUserPreferences& group)
    : CPAssistantForm(Supervisor(), CPString(kVUVSendSoldesStrings, 1)), mGroup(group) {
    group.GetPrefs(&mPrefs);
}

void VUVUserSendSoldesAssistantForm::Send() {
    mFailed = !mGroup.SendSoldes(mPrefs);
    // A card or to-do made now stays known even if the user quits.
    VUVKeepSendSoldesIdentifiers(mGroup, mPrefs);
}

CPAssistantFormPanel* VUVUserSendSoldesAssistantForm::GetPanel(short number) {
    switch (number) {
    case kChoice: return new ChoicePanel(this);
    case kMail: return new MailPanel(this);
    case kMailDone: return new MailDonePanel(this);
    case kAddressDone: return new StoreDonePanel(this, false);
    case kCalendarDone: return new StoreDonePanel(this, true);
    default: return nullptr;
    }
}

bool VUVUserSendSoldesAssistantForm::GetNextPanel(short* number) {
    switch (*number) {
    case kChoice:
        *number = mPrefs.sendMethod == kToAddressBook ? kAddressDone
                  : mPrefs.sendMethod == kToCalendar  ? kCalendarDone
                                                      : kMail;
        return true;
    case kMail: *number = kMailDone; return true;
    case kMailDone:
    case kAddressDone:
    case kCalendarDone: *number = -1; return true;
    default: return false;
    }
}

bool VUVUserSendSoldesAssistantForm::GetPreviousPanel(short* number) {
    switch (*number) {
    case kMailDone: *number = kMail; return true;
    case kMail:
    case kAddressDone:
    case kCalendarDone: *number = kChoice; return true;
    default: return false;
    }
}

void VUVUserSendSoldesAssistantForm::DoQuit(bool finished) {
    if (finished) {
        // The identifiers stored since stay: the working copy holds the latest ones.
        VUVUserSendSoldesPrefs stored;
        mGroup.GetPrefs(&stored);
        if (!mPrefs.addressID[0]) std::memcpy(mPrefs.addressID, stored.addressID, sizeof stored.addressID);
        if (!mPrefs.taskID[0]) std::memcpy(mPrefs.taskID, stored.taskID, sizeof stored.taskID);
        mGroup.SetPrefs(mPrefs);
    }
    CPAssistantForm::DoQuit(finished);
}

VUVUserSendSoldesAssistantForm* VUVOpenUserSendSoldesAssistant(VUVUserPreferences& group, bool modal) {
    auto* form = new VUVUserSendSoldesAssistantForm(group);
    form->Start(modal);
    return form;
}
