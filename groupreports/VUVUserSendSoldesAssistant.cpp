#include "groupreports/VUVUserSendSoldesAssistant.h"

#include "app/VUVContainer.h"
#include "app/VUVWebSite.h"
#include "core/CPDates.h"
#include "core/CPQuestions.h"
#include "core/CPString.h"
#include "core/CPSystemHelpers.h"
#include "group/VUVUserPreferences.h"
#include "platform/event/PlatformEvent.h"
#include "script/CPWebAccess.h"

#include <cstring>

namespace {

enum : VUVSendSoldesMethod { kByMail = 1, kToAddressBook = 2, kToCalendar = 3, kToPhone = 4 };
enum : short { kChoice = 1, kMail = 3, kMailDone = 4, kAddressDone = 5, kCalendarDone = 6, kPhone = 7, kPhoneDone = 8 };
// The phone page's alert when no code could be had.
enum : short { kPhoneCodeFailedIndex = 40 };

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
    explicit ChoicePanel(VUVUserSendSoldesAssistantForm* form) : CPAssistantFormPanel(form, 72) {
        SetTitle(Text(2));
        SetComment(Text(3));
        new CPAssistantFormStaticText(this, 3, 10, 420, 10, 6, 20, Text(4));
        const VUVSendSoldesMethod method = form->Working().sendMethod;
        // A method this version does not know shows as the default, the phone.
        auto radio = [&](short index, VUVSendSoldesMethod m) {
            return new CPAssistantFormRadioBtn(this, 3, 20, 380, 10, 6, 20, Text(index), 1,
                                               method == m || (m == kToPhone && (method < kByMail || method > kToPhone)));
        };
        radio(8, kToPhone); // on when none of the others is
        mMail = radio(5, kByMail);
        mAddress = radio(6, kToAddressBook);
        mCalendar = radio(7, kToCalendar);
        new CPAssistantFormStaticText(this, 3, 10, 420, 10, 12, 40, Text(9));
    }
    void HandleItemEvent(CPFormView* form, CPFormViewItem* item, CPFormViewEvent event) override {
        if (IsNext(item)) {
            VUVUserSendSoldesAssistantForm& assistant = FormOf(*this);
            VUVUserSendSoldesPrefs& prefs = assistant.Working();
            prefs.sendMethod = mMail->IsOn()       ? kByMail
                               : mAddress->IsOn()  ? kToAddressBook
                               : mCalendar->IsOn() ? kToCalendar
                                                   : kToPhone;
            // The address book and the calendar take the balances at once; the e-mail
            // and the phone from their own pages.
            if (prefs.sendMethod == kToAddressBook || prefs.sendMethod == kToCalendar) assistant.Send();
        }
        CPAssistantFormPanel::HandleItemEvent(form, item, event);
    }

private:
    CPAssistantFormRadioBtn *mMail, *mAddress, *mCalendar;
};

class MailPanel : public CPAssistantFormPanel {
public:
    explicit MailPanel(VUVUserSendSoldesAssistantForm* form) : CPAssistantFormPanel(form, 36) {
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
    explicit MailDonePanel(VUVUserSendSoldesAssistantForm* form) : CPAssistantFormPanel(form, 36) {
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
        : CPAssistantFormPanel(form, 36), mCalendar(calendar) {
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

// The phone: the store page of its application, then the code that pairs it with the
// group, asked of the maker's site when the stored one is not usable, and the sending.
class PhonePanel : public CPAssistantFormPanel {
public:
    explicit PhonePanel(VUVUserSendSoldesAssistantForm* form) : CPAssistantFormPanel(form, 36) {
        SetTitle(Text(36));
        SetComment(Text(37));
        mStore = new CPAssistantFormButton(this, 3, 10, 240, 10, 6, 24, Text(38));
        new CPAssistantFormStaticText(this, 3, 10, 420, 10, 10, 54, Text(39));
        new CPAssistantFormStaticText(this, 3, 10, 420, 10, 10, 40, Text(41));
    }
    void HandleItemEvent(CPFormView* form, CPFormViewItem* item, CPFormViewEvent event) override {
        if (item && item == mStore) {
            const std::string address = VUVGetWebSiteHost() + kStorePage;
            CPDisplayWebBrowser(CPString(address.c_str()));
        }
        if (IsNext(item) && !SendToPhone()) return; // no code: the page stays
        CPAssistantFormPanel::HandleItemEvent(form, item, event);
    }

private:
    static constexpr const char* kStorePage = "telephone/";

    // Digits only, and at least one.
    static bool Usable(const unsigned char* code) {
        if (code[0] == 0) return false;
        for (int i = 1; i <= code[0]; ++i)
            if (code[i] < '0' || code[i] > '9') return false;
        return true;
    }
    bool SendToPhone() {
        VUVUserSendSoldesAssistantForm& assistant = FormOf(*this);
        VUVUserSendSoldesPrefs& prefs = assistant.Working();
        if (!Usable(prefs.phoneID) || (CPGetKeyModifiers() & kPlatformOptionKey)) {
            Str255 code = {};
            if (!gContainer || !gContainer->GetiPhoneSoldesKEY(code) || code[0] == 0) {
                CPAlertDialog(kVUVSendSoldesStrings, kPhoneCodeFailedIndex);
                return false;
            }
            // The new code is the group's at once: the phone is paired with it even if
            // the user quits.
            CPStrCopy(code, prefs.phoneID);
            assistant.Group().SetPrefs(prefs);
        }
        if (prefs.phoneID[0]) assistant.Send();
        return true;
    }

    CPAssistantFormButton* mStore;
};

class PhoneDonePanel : public CPAssistantFormPanel {
public:
    explicit PhoneDonePanel(VUVUserSendSoldesAssistantForm* form) : CPAssistantFormPanel(form, 54) {
        SetTitle(Text(42));
        SetComment(Text(43));
        const VUVUserSendSoldesPrefs& prefs = form->Working();
        new CPAssistantFormStaticText(this, 3, 10, 420, 10, 6, 24, prefs.phoneID);
        new CPAssistantFormStaticText(this, 3, 10, 420, 10, 8, 40, Text(44));
        new CPAssistantFormStaticText(this, 3, 10, 420, 10, 4, 40, Text(45));
        mAuto = new CPAssistantFormCheckBox(this, 3, 10, 420, 10, 6, 20, Text(46), prefs.phoneUpdateAuto != 0);
        new CPAssistantFormStaticText(this, 3, 10, 420, 10, 12, 40, Text(34));
    }
    void HandleItemEvent(CPFormView* form, CPFormViewItem* item, CPFormViewEvent event) override {
        if (IsNext(item)) FormOf(*this).Working().phoneUpdateAuto = mAuto->IsChecked();
        CPAssistantFormPanel::HandleItemEvent(form, item, event);
    }

private:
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
    case kPhone: return new PhonePanel(this);
    case kPhoneDone: return new PhoneDonePanel(this);
    default: return nullptr;
    }
}

bool VUVUserSendSoldesAssistantForm::GetNextPanel(short* number) {
    switch (*number) {
    case kChoice:
        *number = mPrefs.sendMethod == kByMail         ? kMail
                  : mPrefs.sendMethod == kToAddressBook ? kAddressDone
                  : mPrefs.sendMethod == kToCalendar    ? kCalendarDone
                                                        : kPhone;
        return true;
    case kMail: *number = kMailDone; return true;
    case kPhone: *number = kPhoneDone; return true;
    case kMailDone:
    case kAddressDone:
    case kCalendarDone:
    case kPhoneDone: *number = -1; return true;
    default: return false;
    }
}

bool VUVUserSendSoldesAssistantForm::GetPreviousPanel(short* number) {
    switch (*number) {
    case kMailDone: *number = kMail; return true;
    case kPhoneDone: *number = kPhone; return true;
    case kMail:
    case kAddressDone:
    case kCalendarDone:
    case kPhone: *number = kChoice; return true;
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
