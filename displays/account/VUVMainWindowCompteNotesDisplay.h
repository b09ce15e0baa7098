// An account's notes in the main window: a strip with the note selector and the buttons
// that make, delete and rename a note and type the date or the time, over the text of the
// note shown. The display is the account's notes module, so its commands and printing
// work unchanged. The note shown is saved as the display goes; which note opens is the
// module's business (the last one shown), so the window's state keeps nothing.
#pragma once

#include "accountmodules/VUVCompteNotes.h"
#include "displays/account/VUVMainWindowCompteDisplay.h"
#include "displays/group/VUVMainWindowGroupeDisplay.h"

class CPImageButton;
class CPPopUpButton;
class CPViewToolbarView;

enum : short { kVUVCompteNotesDisplay = 2500 };

class VUVMainWindowCompteNotesDisplay : public VUVCompteNotes,
                                        public VUVMainWindowCompteDisplay_T<VUVCompteNotes> {
public:
    VUVMainWindowCompteNotesDisplay(VUVMainWindow* window, short documentItem, short display, CPContainerView* area,
                                    VUVCompte* compte);
    // The text typed is written to its note first.
    ~VUVMainWindowCompteNotesDisplay() override;

    CPPopUpButton* GetNotesPopUpMenu() override { return mSelector; }
    void AddToolbarItems(CPViewToolbarView* strip) override;
    void InstallMenus() override;
    void UninstallMenus() override;
    VUVDisplayState* GetState() override { return nullptr; }
    void SetState(VUVDisplayState*) override {}
    // The text takes the keyboard.
    void BecomeTheTarget() override;

    CPViewToolbarView* GetStrip() const { return mStrip.get(); }

private:
    VUVDisplayPane<CPViewToolbarView> mStrip; // deletes its controls
    VUVDisplayPane<VUVNotesView> mText;
    // Owned by the strip.
    CPPopUpButton* mSelector = nullptr;
};

VUVMainWindowDisplay* VUVMakeCompteNotesDisplay(VUVMainWindow& window, short documentItem, short id,
                                                CPContainerView* area, VUVCompte& compte);
