// The assistant that fetches a statement from the bank's site: its first page takes the
// site's address and the user's login and opens the site in the user's browser; its
// second asks how the statement writes its dates, then which file was downloaded. Only
// when a file is chosen are the address, login and format kept in the account and the
// file loaded into the account's bank data; quitting, or cancelling the file, keeps
// nothing.
#pragma once

#include "platform/Files.h"
#include "records/VUVCompteListPrefs.h"
#include "ui/CPAssistantForm.h"

class VUVCompte;
class VUVCompteTel;

enum : short {
    kVUVReleveInternetAssistantStrings = 435,
    kVUVReleveInternetWelcomePanel = 1,
    kVUVReleveInternetFormatPanel = 2,
};

class VUVReleveInternetAssistantForm : public CPAssistantForm {
public:
    // Reads the account's download settings; starts on the first page.
    explicit VUVReleveInternetAssistantForm(VUVCompteTel& module);
    ~VUVReleveInternetAssistantForm() override;

    // finished: the settings are written and the file loaded once the window is gone.
    void DoQuit(bool finished) override;
    CPAssistantFormPanel* GetPanel(short number) override;
    bool GetNextPanel(short* number) override;
    bool GetPreviousPanel(short* number) override;

    VUVCompte& GetCompte() const { return mCompte; }
    VUVCompteTel& GetModule() const { return mModule; }
    // The settings as the pages leave them (written only when the assistant finishes).
    VUVComptePointagePrefs& GetWorkingPrefs() { return mPrefs; }
    FSSpec& GetChosenFile() { return mFile; }

private:
    VUVCompte& mCompte;
    VUVCompteTel& mModule;
    VUVComptePointagePrefs mPrefs;
    FSSpec mFile{};
};

// The assistant for the module's account, shown modally; it deletes itself when it closes.
void DisplayCompteReleveInternetAssistantForm(VUVCompteTel& module);
