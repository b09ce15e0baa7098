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

// The register as the main window hosts it: the strip's controls, made here, carry the
// register's pop-up menus, and showing the other side of a transfer switches the
// window to the other account's operations list.
class VUVCompteListHost : public VUVCompteList {
public:
    explicit VUVCompteListHost(VUVCompte& compte) : VUVCompteList(compte) {}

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

    // The other account's operations list in the window, the operation shown. The
    // look-ups are made now (false when one fails: the account has no row in the
    // window); the switch waits for the next idle tick, as it deletes this display.
    bool DoUserShowVirement(VUVCompte& compte, int32_t number) override;

    VUVDevisesPopUpButton* GetDevisePopUp() const { return mDevise; }
    CPImagePullDownButton* GetSearchPullDown() const { return mSearch; }
    CPImagePullDownButton* GetColorsPullDown() const { return mColors; }
    CPPushOnPushOffImageButton* GetPointerToggle() const { return mPointer; }

protected:
    // The window the register shows in.
    virtual VUVMainWindow* GetHostWindow() = 0;
    // The strip's controls: the seven pull-downs, the reconciliation toggle when asked,
    // the currency pop-up and the default-columns button, sending to the register (the
    // button to the lines). The new-split pull-down shows the local menu given.
    void AddStripControls(CPViewToolbarView* strip, CPPane* lines, bool pointer, short newSousOpMenu);
    // Tab goes from the lines through the strip's controls (left to right), then the
    // panes given, and back to the lines; Shift-Tab the other way.
    void LinkKeyViews(CPPane* lines, CPViewToolbarView* strip, std::initializer_list<CPPane*> panes);
    // Menu 2 with the register's items and the register menu of that id before menu 3;
    // without that menu's resource, the register's own menus stand in. Undone by
    // UninstallRegisterMenus.
    void InstallRegisterMenus(short id);
    // Each control of the strip enabled and checked as the register answers for it.
    void UpdateStripStates();
    void UninstallRegisterMenus();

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
};

class VUVMainWindowCompteListDisplay : public VUVCompteListHost, public VUVMainWindowCompteDisplay_T<VUVCompteList> {
public:
    VUVMainWindowCompteListDisplay(VUVMainWindow* window, short documentItem, short display, CPContainerView* area,
                                   VUVCompte* compte);
    ~VUVMainWindowCompteListDisplay() override;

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
    // The menus: the account menus, menu 2 from its resource, then the register's menu.
    VUV_DISPLAY_OVERRIDES;
    void DefaultState() override;
    void BecomeTheTarget() override;

    CPViewToolbarView* GetStrip() const { return mStrip.get(); }
    // Whether the reconciliation-date message may be offered again.
    bool IsAdjustOfferArmed() const { return mAdjustArmed; }

protected:
    VUVMainWindow* GetHostWindow() override { return GetMainWindow(); }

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
    bool mAdjustArmed = true;
    bool mRestored = false; // the content came back from the account's side
    bool mMaking = false;   // the constructor runs
};

// The same register in another display's sub-view: no balances or totals, the parent's
// sub-view controls first on its strip, no reconciliation toggle, the register menu
// always the one without securities; it keeps only its scroll position and selection.
class VUVMainWindowCompteListSubDisplay : public VUVCompteListHost,
                                          public VUVMainWindowCompteSubDisplay_T<VUVCompteList> {
public:
    VUVMainWindowCompteListSubDisplay(VUVMainWindow* window, short documentItem, short display,
                                      CPContainerView* area, VUVCompte* compte, VUVMainWindowDisplay* parent);
    ~VUVMainWindowCompteListSubDisplay() override;

    void AddToolbarItems(CPViewToolbarView* strip) override;
    void InstallMenus() override;
    void UninstallMenus() override;
    void SetState(VUVDisplayState* state) override;
    VUVDisplayState* GetState() override;

    CPViewToolbarView* GetStrip() const { return mStrip.get(); }

protected:
    VUVMainWindow* GetHostWindow() override { return GetMainWindow(); }

private:
    VUVDisplayPane<CPViewToolbarView> mStrip; // deletes its controls
    VUVDisplayPane<CPPane> mList;
    VUVDisplayPane<CPPane> mDisplayPane;
    VUVDisplayPane<CPPane> mBottom;
};

VUVMainWindowDisplay* VUVMakeCompteListDisplay(VUVMainWindow& window, short documentItem, short id,
                                               CPContainerView* area, VUVCompte& compte);
