// What the main window's display area shows: the base of every display (identity,
// menus, saved state, an optional sub-view under a horizontal split, command routing),
// the state a display leaves behind, one step of the back/forward history, an
// operation change queued for a register not on screen.
#pragma once

#include "core/CPCommandHandler.h"
#include "graphics/CPGraphicEnv.h"
#include "records/Operation.h"
#include "ui/CPWindowOwner.h"

#include <memory>
#include <string>
#include <vector>

class CPContainerView;
class CPPane;
class CPResourceSet;
class CPViewToolbarView;
class VUVCompte;
class VUVMainWindow;
class VUVMainWindowSplitView;
class VUVUserPreferences;

// One operation change for an account's operations list that is not shown: the
// operation's number, and for a change the operation as it was before.
struct VUVMainWindowOpChange {
    VUVMainWindowOpChange() = default;
    explicit VUVMainWindowOpChange(const Operation& op) : number(uint32_t(op.header.dataID)) {}
    VUVMainWindowOpChange(const Operation& a, const Operation& b) : number(uint32_t(a.header.dataID)), operation(b) {}
    uint32_t number = 0;
    Operation operation;
};

// The state a display leaves when the user goes elsewhere. The window writes the key
// and the change lists; each display fills only its own fields.
struct VUVDisplayState {
    virtual ~VUVDisplayState() = default;
    short documentID = 0;
    short displayID = 0;
    intptr_t stateRef = 0;
    int32_t listPosition = 0;
    std::vector<short> listSelection;
    int32_t rangeStart = 0, rangeEnd = 0;
    int32_t calendarDate = 0, calendarDay = 0;
    Point tablePosition = {0, 0};
    std::string pageAddress;
    int32_t formPane = 0;
    int32_t previewPage = 1;
    int32_t previewZoom = 1;
    int32_t subListPosition = 0;
    std::vector<short> subListSelection;
    Point subPosition = {0, 0};
    std::string subPageAddress;
    short dividerPosition = 0; // the split between a display and its sub-view
    bool subViewVisible = false;
    using Changes = std::unique_ptr<std::vector<VUVMainWindowOpChange>>;
    Changes added, modified, deleted;
};

// One step of the back/forward history; only the two ids are used to come back.
struct VUVMainWindowHistoric {
    short documentItem = 0;
    short display = 0;
    VUVUserPreferences* group = nullptr;
    VUVCompte* compte = nullptr;
};

// Declares, inside a display, its own strip items, menus and state (the state kept for
// the history and given back when the display is shown again).
#define VUV_DISPLAY_OVERRIDES                                                                                \
    void AddToolbarItems(CPViewToolbarView* strip) override;                                                 \
    void InstallMenus() override;                                                                            \
    void UninstallMenus() override;                                                                          \
    void SetState(VUVDisplayState* state) override;                                                          \
    VUVDisplayState* GetState() override

class VUVMainWindowDisplay {
public:
    // area: where the display builds its views; not kept.
    VUVMainWindowDisplay(VUVMainWindow* window, short documentItem, short display, CPContainerView* area);
    virtual ~VUVMainWindowDisplay();
    VUVMainWindowDisplay(const VUVMainWindowDisplay&) = delete;
    VUVMainWindowDisplay& operator=(const VUVMainWindowDisplay&) = delete;

    virtual void SetDisplayInited() { mInited = true; }
    virtual void GetName(unsigned char* name) { name[0] = 0; }
    virtual short GetDocumentID() { return mDocumentID; }
    virtual short GetDisplayID() { return mDisplayID; }
    // The file menu and the main window's menu from their resources.
    virtual void InstallMenus();
    virtual void UninstallMenus() {}
    virtual void AddToolbarItems(CPViewToolbarView*) {}
    virtual intptr_t GetStateRef() { return 0; }
    virtual void DefaultState() {}
    virtual void SetState(VUVDisplayState*) {}
    // A new state the caller owns, or null.
    virtual VUVDisplayState* GetState() { return nullptr; }
    virtual bool HasSubView() { return mSubDisplay != nullptr; }
    virtual void ShowSubView(bool show);
    virtual bool IsSubViewVisible();
    virtual void SubViewBeingCollapsed() {}
    virtual void SubViewCollapsed() {}
    virtual void SubViewBeingUncollapsed() {}
    virtual void SubViewUncollapsed() {}
    virtual void SetSubView(short id, bool transition);
    // Builds sub-view id in container; the display returned is owned from then on.
    virtual VUVMainWindowDisplay* MakeSubView(short, CPContainerView*) { return nullptr; }
    virtual void AddSubViewToolbarItems(CPViewToolbarView*) {}
    virtual void RemoveSubViewToolbarItems(CPViewToolbarView*) {}
    virtual void BecomeTheTarget() {}
    virtual bool GetCommandState(uint32_t command, bool* enabled, bool* checked);
    virtual bool DoCommand(uint32_t command);
    virtual bool HandleKeyDown(char, short) { return false; }
    // Selects and shows the line of that record; false when the display lists no such record.
    virtual bool ShowRecord(long) { return false; }

    bool IsDisplayInited() const { return mInited; }
    VUVMainWindow* GetMainWindow() const { return mWindow; }
    VUVMainWindowSplitView* GetSplitView() const { return mSplit.get(); }
    short GetSubViewID() const { return mSubViewID; }
    VUVMainWindowDisplay* GetSubDisplay() const { return mSubDisplay.get(); }
    CPContainerView* GetSubViewContainer() const { return mSubContainer.get(); }

    // Commands a sub-display never sees: page setup, print, import, export, preview.
    static bool KeptFromSubDisplay(uint32_t command);

    // The split's layout kept in a document's module display settings ('MODD'), under id
    // with an empty name: whether the lower pane shows and the divider's place. Restoring
    // puts the divider no higher than 50 and collapses the pane without sliding; a missing
    // record, or one too short, leaves the split as built. Without a split the defaults are saved.
    void RestoreSplitLayout(CPResourceSet* settings, short id);
    void SaveSplitLayout(CPResourceSet* settings, short id);

protected:
    // Splits area into the main view's container (returned, pane 2 of the split) and
    // the sub-view's parent, then shows sub-view 0.
    CPContainerView* MakeSplit(CPContainerView* area);
    VUVMainWindowDisplay* mPendingSubDisplay = nullptr; // a MakeSubView may leave its display here
    // While SetSubView runs, the container the new sub-view is built in; null otherwise.
    CPContainerView* GetPendingContainer() const { return mPendingContainer.get(); }
    // A menu installed for the current sub-view (0: none); it leaves the bar with it.
    int32_t GetSubViewMenu() const { return mSubViewMenu; }
    // A display whose sub-display reads its panes deletes it before them.
    void DeleteSubDisplay() { mSubDisplay.reset(); }
    void SetSubViewMenu(int32_t menu) { mSubViewMenu = menu; }

private:
    void RemoveSubViewMenu();

    VUVMainWindow* mWindow;
    bool mInited = false;
    std::unique_ptr<VUVMainWindowSplitView> mSplit;
    std::unique_ptr<CPContainerView> mMainView;
    std::unique_ptr<CPContainerView> mSubParent;
    short mSubViewID = 0;
    std::unique_ptr<CPContainerView> mSubContainer;
    std::unique_ptr<VUVMainWindowDisplay> mSubDisplay;
    std::unique_ptr<CPContainerView> mPendingContainer;
    int32_t mSubViewMenu = 0;
    short mDocumentID;
    short mDisplayID;
};

// A display bound to the object doing its work, whose commands come last.
template <class V>
class VUVMainWindowDisplay_T : public VUVMainWindowDisplay {
public:
    VUVMainWindowDisplay_T(VUVMainWindow* window, short documentItem, short display, CPContainerView* area,
                           V* module = nullptr)
        : VUVMainWindowDisplay(window, documentItem, display, area), mModule(module) {}
    virtual V* GetModule() { return mModule; }
    bool GetCommandState(uint32_t command, bool* enabled, bool* checked) override {
        if (!KeptFromSubDisplay(command) && VUVMainWindowDisplay::GetCommandState(command, enabled, checked))
            return true;
        return mModule && mModule->GetCommandState(command, enabled, checked);
    }
    bool DoCommand(uint32_t command) override {
        if (!KeptFromSubDisplay(command) && VUVMainWindowDisplay::DoCommand(command)) return true;
        return mModule && mModule->DoCommand(command);
    }

protected:
    void SetModule(V* module) { mModule = module; }

private:
    V* mModule;
};
