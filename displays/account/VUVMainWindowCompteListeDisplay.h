// An account's own tables in the main window, under "Paramètres du compte": cheque
// books, payment modes, automatic and predefined operations, predefined split lines,
// transfer destinations and bank labels. Each is the account's list of that table under
// a strip of add, delete, edit and sort buttons, its line counts in the window's bottom
// bar; commands and keys reach the list after the account's go-to commands.
#pragma once

#include "displays/VUVRecordListPanes.h"
#include "displays/account/VUVMainWindowCompteDisplay.h"
#include "prefs/VUVCompteListes.h"

class VUVMainWindowCompteListeDisplay : public VUVCompteListe, public VUVMainWindowCompteDisplay_T<VUVCompteListe> {
public:
    VUVMainWindowCompteListeDisplay(VUVMainWindow* window, short documentItem, short display, CPContainerView* area,
                                    VUVCompte* compte, VUVCompteListeKind kind);
    ~VUVMainWindowCompteListeDisplay() override;

    void AddToolbarItems(CPViewToolbarView* strip) override;
    void SetState(VUVDisplayState* state) override;
    VUVDisplayState* GetState() override;
    void BecomeTheTarget() override;

    CPDataViewerListView* GetList() const { return mPanes.List(); }
    CPViewToolbarView* GetStrip() const { return mPanes.Strip(); }

    // The list a display id shows; false for an id that is not one of these displays.
    static bool sKindOf(short display, VUVCompteListeKind* kind);

private:
    VUVRecordListPanes mPanes;
};

VUVMainWindowDisplay* VUVMakeCompteListeDisplay(VUVMainWindow& window, short documentItem, short id,
                                                CPContainerView* area, VUVCompte& compte);
