// An account's operations list in the main window (display 2001, the row "Liste des
// opérations"): the account's register with its balances panel, a strip of pull-downs
// (saved searches, line colours, new operations and splits, notes, enclosures, actions),
// the reconciliation toggle, the currency pop-up and the default-columns button, the
// lines and their totals, the click-mode placard in the window's bottom bar. It keeps what
// the list showed between visits and, coming back, adds the operations the account
// gained meanwhile. While the account's reconciliation dates are not adjusted it offers,
// once, to adjust them in the window's message bar.
#pragma once

#include "displays/account/VUVMainWindowCompteDisplay.h"
#include "displays/group/VUVMainWindowGroupeDisplay.h"
#include "register/VUVCompteList.h"

class CPImagePullDownButton;
class CPImageButton;
class CPPushOnPushOffImageButton;
class CPViewToolbarView;
class VUVDevisesPopUpButton;

// The state the list leaves: the first line shown and the selected lines by what they
// show (a line's place changes with the account), in 32 bits.
struct VUVCompteListDisplayState : VUVDisplayState {
    uint32_t firstLine = 0;
    CPArray_T<ListDataItem> selection;
};

class VUVMainWindowCompteListDisplay : public VUVCompteList, public VUVMainWindowCompteDisplay_T<VUVCompteList> {
public:
    VUVMainWindowCompteListDisplay(VUVMainWindow* window, short documentItem, short display, CPContainerView* area,
                                   VUVCompte* compte);
    ~VUVMainWindowCompteListDisplay() override;

    // ---- the pop-ups the register fills and reads
    CPControl* GetDeviseMenuControl() override;
    CPMenu* GetDeviseMenu() override;
    CPControl* GetSelectionsMenuControl() override;
    CPMenu* GetSelectionsMenu() override;
    CPControl* GetColorsMenuControl() override;
    CPMenu* GetColorsMenu() override;
    CPControl* GetNewOpMenuControl() override;
    CPMenu* GetNewOpMenu() override;
    CPControl* GetNewSousOpMenuControl() override;
    CPMenu* GetNewSousOpMenu() override;
    CPControl* GetNotesPopUpMenuControl() override;
    CPMenu* GetNotesPopUpMenu() override;
    CPControl* GetEnclosuresPopUpMenuControl() override;
    CPMenu* GetEnclosuresPopUpMenu() override;
    CPControl* GetActionsMenuControl() override;

    // ---- the register's actions, followed by the reconciliation-date offer
    bool DoUserEdit() override;
    bool DoUserPasteOperations() override;
    bool DoUserDropFile(const FSSpec& file) override;
    bool DoUserDuplicate() override;
    bool DoUserAddOperations(short predefinedId) override;
    bool DoUserAddTitresOperations() override;
    bool DoUserImport(const FSSpec& file, bool titresCours) override;
    // Also empties the window's search field.
    void DoUserShowAll() override;
    // The balances panel shown or hidden, the strip, header and lines following.
    void DoUserSwitchSoldes() override;
    // Also offers the adjustment again the next time the dates are not adjusted.
    bool DoUserAdjustDatesPointe() override;

    // The first time, restores the content the list kept on the account's side; else,
    // and without any, loads the operations shown.
    void Preload() override;

    // ---- the display
    void AddToolbarItems(CPViewToolbarView* strip) override;
    // The account menus, menu 2 from its resource, then the register's menu.
    void InstallMenus() override;
    void UninstallMenus() override;
    void DefaultState() override;
    void SetState(VUVDisplayState* state) override;
    VUVDisplayState* GetState() override;
    void BecomeTheTarget() override;

    CPViewToolbarView* GetStrip() const { return mStrip.get(); }
    VUVDevisesPopUpButton* GetDevisePopUp() const { return mDevise; }
    CPImagePullDownButton* GetSearchPullDown() const { return mSearch; }
    CPPushOnPushOffImageButton* GetPointerToggle() const { return mPointer; }
    // Whether the reconciliation-date message may be offered again.
    bool IsAdjustOfferArmed() const { return mAdjustArmed; }

private:
    // Shows the reconciliation-date message when the dates are not adjusted and the
    // offer is armed; hides it and arms the offer once they are.
    void CheckDatesPointage();
    // Adds the operations the window recorded as added while the list was away and that
    // the kept content does not show, in one walk of the account; empties the lists.
    void ReplayChanges(VUVDisplayState& state);
    void ShowTodayEvents();

    VUVDisplayPane<CPPane> mSoldes;
    VUVDisplayPane<CPViewToolbarView> mStrip; // deletes its controls
    VUVDisplayPane<CPPane> mList;
    VUVDisplayPane<CPPane> mDisplayPane;
    VUVDisplayPane<CPPane> mTotaux;
    VUVDisplayPane<CPPane> mBottom;
    VUVDevisesPopUpButton* mDevise = nullptr;
    CPImagePullDownButton* mSearch = nullptr;
    CPImagePullDownButton* mColors = nullptr;
    CPImagePullDownButton* mNewOp = nullptr;
    CPImagePullDownButton* mNewSousOp = nullptr;
    CPImagePullDownButton* mNotes = nullptr;
    CPImagePullDownButton* mEnclosures = nullptr;
    CPImagePullDownButton* mActions = nullptr;
    CPPushOnPushOffImageButton* mPointer = nullptr;
    int32_t mRegisterMenu = 0;
    bool mOwnMenus = false; // the register's own menu stands in for a missing display menu
    bool mAdjustArmed = true;
    bool mRestored = false; // the content came back from the account's side
    bool mMaking = false;   // the constructor runs
};

VUVMainWindowDisplay* VUVMakeCompteListDisplay(VUVMainWindow& window, short documentItem, short id,
                                               CPContainerView* area, VUVCompte& compte);
