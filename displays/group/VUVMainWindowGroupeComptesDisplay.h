// The group's accounts in the main window: the accounts list under its strip in the
// upper pane, the group's monthly business summary below. The display is the accounts
// module, so the module's commands, menus and printing work as in its own window;
// opening an account from the list shows it in the main window. The split's layout is
// kept in the group under the module's number, the list's place in the window's state.
#pragma once

#include "displays/group/VUVMainWindowGroupeDisplay.h"
#include "groupreports/VUVProUserSynthese.h"
#include "groupreports/VUVUserComptesWindow.h"

class CPImageButton;
class CPImagePullDownButton;
class CPSegmentedControl;
class CPViewToolbarView;
class VUVDevisesPopUpButton;
class VUVMainWindowGroupeComptesDisplay;
class VUVProUserSyntheseView;

enum : short {
    kVUVGroupeComptesDisplay = 1001,
    kVUVGroupeComptesWebDisplay = 1002,
    kVUVGroupeComptesTresorerieDisplay = 1003,
};
// The summary strip's segments, in the order of the displays above.
enum : uint32_t { kVUVGroupeComptesListeSegment = 2050, kVUVGroupeComptesWebSegment = 2051,
                  kVUVGroupeComptesTresorerieSegment = 2052 };

class VUVMainWindowGroupeComptesList : public VUVUserComptesListView {
public:
    VUVMainWindowGroupeComptesList(VUVMainWindowGroupeComptesDisplay& display, VUVUserComptes& module,
                                   CPWindow* window, CPPane* parent, uint32_t id, long left, long top, long width,
                                   long height, long resizing);

    VUVMainWindowGroupeComptesDisplay& GetDisplay() const { return mDisplay; }

private:
    VUVMainWindowGroupeComptesDisplay& mDisplay;
};

class VUVMainWindowGroupeComptesDisplay : public VUVUserComptes,
                                          public VUVMainWindowGroupeDisplay_T<VUVUserComptes> {
public:
    VUVMainWindowGroupeComptesDisplay(VUVMainWindow* window, short documentItem, short display,
                                      CPContainerView* area, VUVUserPreferences* group);
    ~VUVMainWindowGroupeComptesDisplay() override;

    // The module's news and controls.
    void DevisesChanged() override;
    void SetSortOrder(short order) override;
    CPControl* GetDeviseMenuControl() override;
    CPControl* GetClassementMenuControl() override;
    CPControl* GetActionsMenuControl() override;
    // Without repair: the first selected account shown in the main window (opened when
    // closed); nothing with no account selected or one the window does not list.
    void DoUserOpenComptes(bool repair) override;

    // The display's side.
    bool GetCommandState(uint32_t command, bool* enabled, bool* checked) override;
    bool DoCommand(uint32_t command) override;
    void InstallMenus() override;
    void UninstallMenus() override;
    void DefaultState() override;
    void SetState(VUVDisplayState* state) override;
    VUVDisplayState* GetState() override;
    void AddToolbarItems(CPViewToolbarView* strip) override;
    VUVMainWindowDisplay* MakeSubView(short id, CPContainerView* container) override;
    void AddSubViewToolbarItems(CPViewToolbarView* strip) override;
    void RemoveSubViewToolbarItems(CPViewToolbarView* strip) override;
    void BecomeTheTarget() override;
    // The sub-display chosen by the summary's segments.
    void SubDisplayChanged(short id);

    short GetCurrentSubDisplay() const { return mCurrent; }
    CPViewToolbarView* GetStrip() const { return mStrip.get(); }
    VUVMainWindowGroupeComptesList* GetList() const { return mList.get(); }
    CPSegmentedControl* GetSegments() const { return mSegments; }

private:
    void SelectCurrentSegment();

    short mCurrent;
    VUVDisplayPane<CPContainerView> mTop;
    VUVDisplayPane<CPViewToolbarView> mStrip; // deletes its controls
    VUVDisplayPane<VUVMainWindowGroupeComptesList> mList;
    VUVDisplayPane<VUVUserComptesDisplayView> mCorner;
    // Owned by their strips.
    CPSegmentedControl* mSegments = nullptr;
    CPImageButton* mAssistant = nullptr;
    CPImageButton* mAddCompte = nullptr;
    CPImagePullDownButton* mClassement = nullptr;
    VUVDevisesPopUpButton* mDevise = nullptr;
    CPImagePullDownButton* mActions = nullptr;
    CPImageButton* mUpdateDevises = nullptr;
    int32_t mComptesMenu = 0;
};

// The group's monthly business summary, shown under the accounts list: the page fills the
// container, under a strip for the accounts display's segments when it has a parent.
class VUVMainWindowSyntheseDisplay : public VUVProUserSynthese, public VUVMainWindowGroupeDisplay {
public:
    VUVMainWindowSyntheseDisplay(VUVMainWindow* window, short documentItem, short display, CPContainerView* area,
                                 VUVUserPreferences* group, VUVMainWindowDisplay* parent = nullptr);
    ~VUVMainWindowSyntheseDisplay() override;

    bool GetCommandState(uint32_t command, bool* enabled, bool* checked) override;
    bool DoCommand(uint32_t command) override;

    VUVProUserSyntheseView* GetView() const { return mView.get(); }
    CPViewToolbarView* GetStrip() const { return mStrip.get(); }

private:
    VUVMainWindowDisplay* mParent;
    VUVDisplayPane<CPViewToolbarView> mStrip;
    VUVDisplayPane<VUVProUserSyntheseView> mView;
};

VUVMainWindowDisplay* VUVMakeGroupeComptesDisplay(VUVMainWindow& window, short documentItem, short id,
                                                  CPContainerView* area, VUVUserPreferences& group);
