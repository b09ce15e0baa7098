// An account's own tables in the main window, under "Paramètres du compte": cheque
// books, payment modes, automatic and predefined operations, predefined split lines,
// transfer destinations, bank labels, and, through the account menu, the saved selections
// and the names dictionary; besides them the account's allocations, deals, VAT rates and
// third parties. Each is the account's list of that table under a strip of add, delete,
// edit and sort buttons, with the list menu in the bar while it shows; commands and keys
// reach the list after the account's go-to commands. The plain lists count their lines
// in the window's bottom bar; the payment modes, automatic operations and transfer
// destinations have a lower pane listing the account's operations that use the one line
// selected, and keep that split in the account file.
#pragma once

#include "accountmodules/VUVCompteBusinessListes.h"
#include "displays/VUVRecordListPanes.h"
#include "displays/account/VUVMainWindowCompteDisplay.h"
#include "mainwindow/VUVCompteListes.h"
#include "mainwindow/VUVMainWindow.h"

// The account menu's commands that show the saved selections and the names dictionary.
enum : uint32_t { kVUVShowSelectionsCommand = 1122, kVUVShowDicoCommand = 1123 };
enum : short { kVUVCompteSelectionsDisplay = 2911, kVUVCompteDicoDisplay = 2912 };

class VUVMainWindowCompteListeDisplay : public VUVCompteListe, public VUVMainWindowCompteDisplay_T<VUVCompteListe> {
public:
    VUVMainWindowCompteListeDisplay(VUVMainWindow* window, short documentItem, short display, CPContainerView* area,
                                    VUVCompte* compte, VUVCompteListeKind kind);
    ~VUVMainWindowCompteListeDisplay() override;

    void AddToolbarItems(CPViewToolbarView* strip) override;
    // The saved split, then the list's place and selection; the split is written back
    // into the account each time the state is taken.
    void DefaultState() override;
    void SetState(VUVDisplayState* state) override;
    VUVDisplayState* GetState() override;
    void BecomeTheTarget() override;
    // The list menu besides the display's own.
    void InstallMenus() override;
    void UninstallMenus() override;
    // One line chosen: its operations below; anything else: the prompt.
    void UserSelectionChanged() override;
    VUVMainWindowDisplay* MakeSubView(short id, CPContainerView* container) override;
    // The automatic and predefined operations and the predefined split lines are drawn in
    // their category's colour.
    void SetLineStyle(CPGraphicEnv& env, unsigned long position) override;

    CPDataViewerListView* GetList() const { return mPanes.List(); }
    CPViewToolbarView* GetStrip() const { return mPanes.Strip(); }
    // The record whose operations the lower pane lists; 0 when none.
    short GetSelectedRecord() const { return mSelected; }
    // The id under which the account keeps this list's split and page setup.
    short GetSettingsID() const { return GetDef().printID; }
    bool IsSplit() const { return mLower != VUVCompteListeDetail::kNone; }

    // The list a display id shows; false for an id that is not one of these displays.
    static bool sKindOf(short display, VUVCompteListeKind* kind);

private:
    VUVCompteListeDetail mLower;
    VUVRecordListPanes mPanes;
    short mSelected = 0;
    bool mBuilt = false; // the selection is followed only while the display is whole
};

// The account's own records that the group shares (allocations, deals, VAT rates, third
// parties), as plain lists.
class VUVMainWindowCompteRecordsDisplay : public VUVCompteRecordsListe,
                                          public VUVMainWindowCompteDisplay_T<VUVCompteRecordsListe> {
public:
    VUVMainWindowCompteRecordsDisplay(VUVMainWindow* window, short documentItem, short display, CPContainerView* area,
                                      VUVCompte* compte, VUVCompteRecordsKind kind, VUVRecordListPanes::Tips tips);
    ~VUVMainWindowCompteRecordsDisplay() override;

    void AddToolbarItems(CPViewToolbarView* strip) override;
    void InstallMenus() override;
    void UninstallMenus() override;
    void SetState(VUVDisplayState* state) override { mPanes.SetState(state); }
    VUVDisplayState* GetState() override { return mPanes.GetState(); }
    void BecomeTheTarget() override { mPanes.Focus(GetMainWindow()); }

    CPDataViewerListView* GetList() const { return mPanes.List(); }
    CPViewToolbarView* GetStrip() const { return mPanes.Strip(); }

private:
    VUVRecordListPanes mPanes;
    VUVRecordListPanes::Tips mTips;
};

VUVMainWindowDisplay* VUVMakeCompteListeDisplay(VUVMainWindow& window, short documentItem, short id,
                                                CPContainerView* area, VUVCompte& compte);
