// The application's central window: a toolbar; on the left the source list, the
// documents pane ("Groupes & Comptes": home, recent groups, the open group and its
// accounts, accounts opened outside it) above the displays pane ("Affichages": what
// the selected document item offers); on the right the display area, under the
// message bar when one is shown. Several main windows may be open; each shows the one
// open group and chooses its own document item and display.
#pragma once

#include "core/CPBroadcasterLink.h"
#include "group/VUVFacturesRequest.h"
#include "mainwindow/VUVMainWindowDisplay.h"
#include "platform/Files.h"
#include "records/VUVCategoriesReportInfos.h"
#include "ui/CPHierarchicView.h"
#include "ui/CPWindowOwner.h"

#include <memory>
#include <utility>
#include <vector>

class CPContainerView;
class CPSplitView;
class CPWindow;
class PlatformView;
class VUV3Container;
class VUVCompte;
class VUVMainWindow;
class VUVUserPreferences;
class VUVMainWindowMessageView;
class VUVMainWindowSegmentTopView;

// Row ids of the documents pane.
enum : short {
    kVUVHomeItem = 1,
    kVUVRecentHeaderItem = 2,
    kVUVLastGroupItem = 4,
    kVUVSampleGroupItem = 5,
    kVUVGroupItem = 6,
    kVUVOtherComptesHeaderItem = 7,
    kVUVFirstRecentItem = 901,
    kVUVLastRecentItem = 999,
    kVUVFirstGroupCompteItem = 1001,
    kVUVLastGroupCompteItem = 1999,
    kVUVFirstOtherCompteItem = 2001,
    kVUVLastOtherCompteItem = 2999,
};

// Commands of the main window.
enum : uint32_t {
    kVUVGoHomeCommand = 970,
    kVUVGoBackwardCommand = 971,
    kVUVGoForwardCommand = 972,
    kVUVShowSubViewCommand = 980,
    kVUVHideSubViewCommand = 981,
    kVUVCloseAllComptesCommand = 1035,
    kVUVShowCompteListCommand = 1100,
    kVUVNewMainWindowCommand = 9391,
    kVUVToggleLeftViewCommand = 9392,
    kVUVShowLeftViewCommand = 9393,
    kVUVHideLeftViewCommand = 9394,
};

// One account row of the documents pane; it stays when its account closes.
struct VUVMainWindowCompteInfos {
    int32_t rowRef = 0;
    short compteID = 0; // in the group; 0 for an account outside it
    VUVCompte* compte = nullptr;
    short itemID = 0;
};

// What a selected row of the documents pane offers: it fills the displays pane.
class VUVMainWindowDocumentItem : public CPListener {
public:
    VUVMainWindowDocumentItem(VUVMainWindow& window, CPHierarchicView& displays) : mWindow(window), mDisplays(displays) {}
    void ListenTo(CPBroadcaster*, uint32_t, uint32_t, void*) override {}
    virtual void Install(bool select, short previousItem, short currentDisplay);
    // Removes the rows it added.
    virtual void Uninstall();
    virtual void RefreshSubDisplayList(short, short) {}
    // The display of id for this document, built in area; null when it has none.
    virtual VUVMainWindowDisplay* MakeDisplay(short, CPContainerView*) { return nullptr; }
    // The display shown when the row of id is chosen.
    virtual short GetRowDisplay(short id) { return id; }
    // The main id of the family of sibling displays that id belongs to, shown under a
    // bar of segments; 0 for a display of its own.
    virtual short GetSegmentFamily(short) { return 0; }
    // The bar of that family, made for id, filling parent; null when there is none.
    virtual VUVMainWindowSegmentTopView* MakeSegmentBar(short, CPContainerView*) { return nullptr; }

protected:
    int32_t AddTopEntry(const CPHierarchicViewItem* header, short spaceBefore);
    VUVMainWindow& mWindow;
    CPHierarchicView& mDisplays;
    std::vector<int32_t> mEntries; // top-level rows added, in order
};

// The home page's item: help pages, web sites and banks' sites.
class VUVMainWindowWelcomeItem : public VUVMainWindowDocumentItem {
public:
    using VUVMainWindowDocumentItem::VUVMainWindowDocumentItem;
    void Install(bool select, short previousItem, short currentDisplay) override;
};

// What one display hands to the next through the main window: kept until taken, and
// taken once.
template <class T>
class VUVHandedOver {
public:
    void Keep(const T& value) {
        mValue = value;
        mHeld = true;
    }
    bool Take(T* value) {
        if (!mHeld) return false;
        *value = mValue;
        mHeld = false;
        return true;
    }

private:
    T mValue{};
    bool mHeld = false;
};

class VUVMainWindow : public CPWindowOwner, public CPListener {
public:
    VUVMainWindow(VUV3Container& container, CPPlateformWindowOwnerSupervisor& supervisor);
    ~VUVMainWindow() override;
    VUVMainWindow(const VUVMainWindow&) = delete;
    VUVMainWindow& operator=(const VUVMainWindow&) = delete;

    // The last closed window's context when this one is alone and its group still
    // open; else the open group.
    void SetContext();
    void SetContext(VUVUserPreferences* group, long documentItem, long display);
    void SetContext(VUVMainWindow& other);

    // A view across the top of the window (the menu strip, on desktops without a
    // screen-wide menu bar); the panes move down under it. Not owned.
    void SetTopStrip(PlatformView* strip, short height);

    bool GetCommandState(uint32_t command, bool* enabled, bool* checked) override;
    bool DoCommand(uint32_t command) override;
    void MovedToFront() override;
    void MovedToBack() override;
    void InstallMenus() override;
    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override;
    // A key no pane took goes to the display shown.
    bool HandleKeyDown(unsigned char character, short modifiers) override;

    // ---- source list
    virtual void SetUserPreferences(VUVUserPreferences* group, bool flag);
    void GoHome();
    bool SelectDocumentItem(short id, bool force, bool select);
    void CompteOpened(VUVCompte& compte);
    void CompteClosed(VUVCompte& compte);
    void CompteBroughtToFront(VUVCompte& compte);
    void CloseAllComptes();
    // The register of the selected account, made or brought to the front; false when
    // no account is selected or none could be made.
    bool ShowCompteList();
    bool GetCompteInfos(short itemID, VUVMainWindowCompteInfos* infos);
    bool FindCompteDocumentID(short compteID, short* itemID);
    bool GetDocumentItemHelp(short id, unsigned char* text);
    // The file behind a document item: a recent group, the open group, an account
    // (through the group's alias when it is closed); false when none is found.
    bool GetDocumentItemFile(short id, FSSpec* file);
    // The commands of a document item's contextual menu: 15 removes a recent group
    // (clears the list on the heading), 2003 reveals the item's file, 2007 takes an
    // account out of the group after asking.
    void DoDocumentItemCommand(short id, uint32_t command);
    // A new main window over the same container and supervisor, in this one's context.
    VUVMainWindow* OpenWindowOnSameContext();
    void ShowRecentUserPrefs(unsigned long index);
    void ClearRecentUserPrefs();
    void RemoveRecentUserPrefs(unsigned long index);
    void RemoveDocumentItems();

    // ---- displays
    // Shows display id in the display area; an id that leads to no display leaves the
    // area empty. False when another selection is running.
    bool SelectDisplay(short id, bool force);
    // Shows what the row of that id leads to, as when the row is clicked.
    bool SelectRowDisplay(short row);
    // The document item's rows under display made again from its records, row selected
    // (0: none) without building its display: the display shown is that row's from now on.
    void RefreshSubDisplayList(short display, short row);
    VUVMainWindowDisplay* GetDisplay() const { return mDisplay.get(); }
    // The current display is going: forget it without deleting it.
    void RemoveDisplay();
    void ExpandDisplay(short id);
    // Selects at the next idle tick, so that a display asking for another is not
    // deleted while it runs; a second request before then replaces the first. A record
    // (non-zero) is then selected in the display shown, when it lists it.
    void SetNextDocumentAndDisplay(short documentItem, short display, bool force, long record = 0);
    // After the deferred selection, the account's register shows the operation of that
    // number, when the account is then the window's.
    void SetNextShownOperation(VUVCompte& compte, int32_t number);
    // The invoice-list request of a cell opened, kept until the invoice list's display
    // takes it (TakeFacturesDetail empties it).
    void SetFacturesDetail(const VUVFacturesRequest& request) { mFacturesDetail.Keep(request); }
    bool TakeFacturesDetail(VUVFacturesRequest* request) { return mFacturesDetail.Take(request); }
    // The VAT report settings a VAT display hands on, kept until the VAT justification's
    // display takes them (GetJustificationTVAInfos empties it).
    void SetJustificationTVAInfos(const KMBTVAReportInfos& settings) { mJustificationTVA.Keep(settings); }
    bool GetJustificationTVAInfos(KMBTVAReportInfos* settings) { return mJustificationTVA.Take(settings); }
    // A record handed to the next display (a third party whose statement is asked for),
    // kept until that display takes it: GetCurrentID answers it once, then 0.
    void SetCurrentID(short id) { mCurrentID = id; }
    short GetCurrentID() { return std::exchange(mCurrentID, short(0)); }

    // ---- history and saved display states
    void AddHistoric();
    void GoBackward();
    void GoForward();
    // Shows entry index (from 1); 0 is the home page.
    void RestoreHistoric(unsigned long index);
    void SetState(const VUVMainWindowHistoric& entry);
    VUVDisplayState* FindDisplaySate(short documentItem, short display, intptr_t stateRef, unsigned long* index);
    // Deletes every saved state of that document.
    void RemoveDisplayStates(intptr_t stateRef);
    // An operation of an account changed while its operations list is not shown:
    // queued in that list's saved state, if it has one.
    void OperationAdded(VUVCompte& compte, long id, const Operation& op);
    void OperationModified(VUVCompte& compte, long id, const Operation& before, const Operation& after);
    void OperationDeleted(VUVCompte& compte, long id, const Operation& op);
    const std::vector<VUVMainWindowHistoric>& GetHistory() const { return mHistory; }
    unsigned long GetHistoryPosition() const { return mHistoryPosition; }
    size_t GetDisplayStateCount() const { return mStates.size(); }

    // ---- message bar over the display area
    void ShowMessage(short id, const unsigned char* text1, const unsigned char* text2, CPCommandHandler* handler,
                     uint32_t command);
    void HideMessage();
    bool MessageVisible() const { return mMessageShown; }
    // The bar's button and close box send 1 and 2 to the bar; null before a first message.
    CPCommandHandler* GetMessageHandler() const;
    short GetMessageID() const { return mMessageID; }

    void SetLeftViewVisible(bool visible, bool animate);
    bool LeftViewVisible();

    CPHierarchicView* GetDocumentsView() { return mDocuments.get(); }
    CPHierarchicView* GetDisplaysView() { return mDisplays.get(); }
    CPContainerView* GetDisplayArea() { return mDisplayArea.get(); }
    // The bar of segments over the display, when it belongs to a family of siblings.
    VUVMainWindowSegmentTopView* GetSegmentBar() { return mSegmentBar.get(); }
    short GetSelectedDocumentItem() const { return mDocumentItemID; }
    short GetSelectedDisplayItem() const { return mDisplayID; }
    VUVMainWindowDocumentItem* GetDocumentItem() const { return mDocumentItem.get(); }
    // Whether the group's parameters were open when a group item last went, shared by
    // the group items of this window.
    bool GetGroupParametersExpanded() const { return mGroupParametersExpanded; }
    void SetGroupParametersExpanded(bool expanded) { mGroupParametersExpanded = expanded; }
    // The same for the accounts' parameters, shared by the account items of this window.
    bool GetCompteParametersExpanded() const { return mCompteParametersExpanded; }
    void SetCompteParametersExpanded(bool expanded) { mCompteParametersExpanded = expanded; }
    VUVUserPreferences* GetUserPreferences() const { return mGroup; }
    VUVCompte* GetCompte() const { return mCompte; }
    long GetWindowIndex() const { return mIndex; }
    const std::vector<VUVMainWindowCompteInfos>& GetCompteEntries() const { return mEntries; }

    // The bar under the panes, where a display may show its status (the web pages' loading).
    CPContainerView* GetBottomView() { return mBottomView.get(); }

    static long GetMainWindowCount() { return sMainWindowCount; }
    static VUVMainWindow* GetFrontMainWindow() { return sFrontMainWindow; }

protected:
    // The display of id for the window's document, built in area; null for none.
    virtual VUVMainWindowDisplay* MakeDisplay(short id, CPContainerView* area);

private:
    class DocumentsPane;
    class RootView;
    void LeaveDisplay(VUVMainWindowDisplay& display);
    void UpdateDisplayToolbar();
    void UpdateTitle();
    void RunNextSelection();
    VUVDisplayState* FindChangesState(VUVCompte& compte);
    void QueueChange(VUVCompte& compte, int which, VUVMainWindowOpChange change);
    void MakeToolbar(CPWindow& window);
    void UpdateNavigationSegments();
    // The id of a new other-account row: a row whose account has closed gives its id
    // back; 0 when all are in use.
    short FreeOtherCompteItem(int32_t* rowRef);
    VUVMainWindowCompteInfos* FindEntry(short itemID);
    std::unique_ptr<VUVMainWindowDocumentItem> MakeCompteItem(VUVCompte& compte);

    static long sMainWindowCount;
    static long sMainWindowIndex;
    // Followed, not kept as a bare address: the group may close before a window opens again.
    static CPBroadcasterLink<VUVUserPreferences> sMainWindowUserPrefs;
    static long sMainWindowDocumentID;
    static long sMainWindowDisplayID;
    static VUVMainWindow* sFrontMainWindow;

    VUV3Container& mContainer;
    long mIndex = 0;
    VUVUserPreferences* mGroup = nullptr;
    VUVCompte* mCompte = nullptr;
    std::vector<CPHierViewIconListItem> mIcons; // the panes' icons, theirs to read
    std::unique_ptr<RootView> mRoot;
    std::unique_ptr<CPSplitView> mLeftSplit;
    std::unique_ptr<CPContainerView> mLeftView;
    std::unique_ptr<CPContainerView> mRightArea;
    std::unique_ptr<CPSplitView> mInnerSplit;
    std::unique_ptr<CPHierarchicView> mDocuments;
    std::unique_ptr<CPHierarchicView> mDisplays;
    std::unique_ptr<CPContainerView> mDisplayArea;
    std::unique_ptr<VUVMainWindowSegmentTopView> mSegmentBar;
    std::unique_ptr<VUVMainWindowMessageView> mMessage;
    short mMessageID = 0;
    bool mMessageShown = false;
    std::vector<VUVMainWindowCompteInfos> mEntries;
    std::vector<FSSpec> mRecent;
    std::unique_ptr<VUVMainWindowDocumentItem> mDocumentItem;
    short mDocumentItemID = 0;
    short mDisplayID = 0;
    short mGroupCompteCount = 0;
    bool mAcceptOtherComptes = true;
    int32_t mHeaderSpaceRef = 0, mHeaderRef = 0, mOtherSpaceRef = 0, mOtherRef = 0;
    std::unique_ptr<VUVMainWindowDisplay> mDisplay;
    bool mSelecting = false;
    std::vector<VUVMainWindowHistoric> mHistory;
    unsigned long mHistoryPosition = 0;
    bool mRestoring = false;
    std::vector<std::unique_ptr<VUVDisplayState>> mStates;
    short mNextDocumentItem = 0, mNextDisplay = 0;
    bool mNextForce = false;
    long mNextRecord = 0;
    VUVCompte* mNextCompteList = nullptr; // its register waits for the next idle tick
    VUVCompte* mNextOperationCompte = nullptr;
    int32_t mNextOperation = 0;
    PlatformView* mTopStrip = nullptr;
    short mTopStripHeight = 0;
    std::unique_ptr<CPContainerView> mBottomView;
    bool mGroupParametersExpanded = false;
    bool mCompteParametersExpanded = false;
    VUVHandedOver<VUVFacturesRequest> mFacturesDetail;
    VUVHandedOver<KMBTVAReportInfos> mJustificationTVA;
    short mCurrentID = 0;
};
