// The rates-file assistant of an account's portfolio: one page that offers, when no
// rates file is linked to the account, to write one or to read one (linking it or not),
// and, when one is linked, to read it again, open it, read another in its place or
// remove the link. Finishing carries out the chosen action on the portfolio; quitting
// changes nothing. It is modeless and ends with the portfolio when that closes first.
#pragma once

#include "records/VUVCompteBilanPrefs.h"
#include "ui/CPAssistantForm.h"

class VUVCompteTitres;
class VUVTitresUpdateAssistantPanel;

// What finishing the assistant does (the portfolio's DoCmdUpdateRatesByFile).
enum : short {
    kVUVTitresNoAction = 0,
    kVUVTitresMakeFile = 1,
    kVUVTitresMakeAndLinkFile = 2,
    kVUVTitresReadFile = 3,
    kVUVTitresReadAndLinkFile = 4,
    kVUVTitresRereadLinkedFile = 5,
    kVUVTitresUnlinkFile = 6,
    kVUVTitresOpenLinkedFile = 7,
};

class VUVTitresUpdateAssistantForm : public CPAssistantForm {
public:
    VUVTitresUpdateAssistantForm(CPPlateformWindowOwnerSupervisor& supervisor, VUVCompteTitres& module);
    ~VUVTitresUpdateAssistantForm() override;

    CPAssistantFormPanel* GetPanel(short number) override;
    bool GetNextPanel(short* number) override;
    bool GetPreviousPanel(short* number) override;
    // Finished: the recorded action runs on the portfolio once the window has gone.
    void DoQuit(bool finished) override;

    VUVCompteTitres* GetModule() const { return mModule; }
    short GetAction() const { return mAction; }
    void SetAction(short action) { mAction = action; }
    // The portfolio is going: the assistant ends without acting.
    void ModuleClosing();

private:
    VUVCompteTitres* mModule;
    short mAction = kVUVTitresNoAction;
};

class VUVTitresUpdateAssistantPanel : public CPAssistantFormPanel {
public:
    VUVTitresUpdateAssistantPanel(VUVTitresUpdateAssistantForm* form, VUVCompteTitres& module);

    // The finish button records the action the page's choices give.
    void HandleItemEvent(CPFormView* form, CPFormViewItem* item, CPFormViewEvent event) override;
    // The action the page's choices give now.
    short ChosenAction();

private:
    VUVTitresUpdateAssistantForm* mForm;
    VUVCompteTitresPrefs mPrefs;
    // Linked layout: reread, open, read another, unlink; other layout: write, read.
    CPAssistantFormRadioBtn* mRadios[4] = {};
    CPAssistantFormCheckBox* mLink = nullptr;
};

// Opens the assistant on the portfolio, or brings the one already open to the front.
VUVTitresUpdateAssistantForm* DisplayTitresUpdateAssistantForm(VUVCompteTitres& module);
