// The send-balances assistant: the user chooses where the group's balances go (the
// phone's application, an e-mail, the address book's card, the calendar's to-do), sends
// them, and says whether they go again on their own. The settings reach the group at
// the end; quitting keeps only the card's or to-do's identifier a sending made, so that
// the next sending updates the same card or to-do, and the phone's code obtained on the
// way.
#pragma once

#include "records/VUVUserBackupPrefs.h"
#include "ui/CPAssistantForm.h"

class VUVUserPreferences;

enum : short { kVUVSendSoldesStrings = 430 };

// Writes into the group's stored settings the identifiers the sending put into sent,
// leaving every other stored field as it is.
void VUVKeepSendSoldesIdentifiers(VUVUserPreferences& group, const VUVUserSendSoldesPrefs& sent);

class VUVUserSendSoldesAssistantForm : public CPAssistantForm {
public:
    explicit VUVUserSendSoldesAssistantForm(VUVUserPreferences& group);

    CPAssistantFormPanel* GetPanel(short number) override;
    bool GetNextPanel(short* number) override;
    bool GetPreviousPanel(short* number) override;
    void DoQuit(bool finished) override;

    VUVUserSendSoldesPrefs& Working() { return mPrefs; }
    VUVUserPreferences& Group() { return mGroup; }
    // Sends with the working copy; the next panel says whether it failed.
    void Send();
    bool Failed() const { return mFailed; }

private:
    VUVUserPreferences& mGroup;
    VUVUserSendSoldesPrefs mPrefs;
    bool mFailed = false;
};

// Opens the assistant over the group's settings; modal: runs until it is quitted.
VUVUserSendSoldesAssistantForm* VUVOpenUserSendSoldesAssistant(VUVUserPreferences& group, bool modal);
