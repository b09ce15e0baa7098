// The bank's web site inside an account: a small browser (home page, back, forward,
// reload, stop, text size, copy, an address, the user's own browser) that remembers the
// bank's home address and the user's login, reads a balance selected on a page into
// the group's bank balances, and files what the site sends: statement files in the
// statements folder of the account the user names, PDF statements among that account's
// PDF statements under the number the user gives. A debug mode chosen at opening logs
// what the pages do into files on the desktop.
#pragma once

#include "mainwindow/VUVCompteModule.h"
#include "platform/Files.h"
#include "ui/CPWebView.h"

#include <string>
#include <vector>

class CPSegmentedControl;
class CPTextField;
class CPViewToolbarView;
class VUVCompteWeb;
class VUVCompteWebBottomView;

constexpr short kVUVCompteWebModule = 1071;

// Commands of the bank web view.
enum : uint32_t {
    kVUVCompteWebCopy = 13,
    kVUVCompteWebHome = 990,
    kVUVCompteWebBack = 991,
    kVUVCompteWebForward = 992,
    kVUVCompteWebReload = 993,
    kVUVCompteWebStop = 994,
    kVUVCompteWebLoadURL = 995,
    kVUVCompteWebSaveURL = 996,
    kVUVCompteWebViewInBrowser = 997,
    kVUVCompteWebLargerText = 998,
    kVUVCompteWebSmallerText = 999,
    kVUVCompteWebInitLastDate = 3421,
    kVUVCompteWebLastDateBack = 3423,
    kVUVCompteWebReadSolde = 4200,
    kVUVCompteWebWriteLogin = 4201,
    kVUVCompteWebMenuID = 9073,
};

// The texts of the bank web view.
enum : short {
    kVUVCompteWebStrings = 449,
    kVUVCompteWebTitleIndex = 1,
    kVUVCompteWebSaveHomeIndex = 2,
    kVUVCompteWebSaveLoginIndex = 3,
    kVUVCompteWebBadSoldeIndex = 4,
    kVUVCompteWebSoldeStoredIndex = 5,
    kVUVCompteWebReconcileIndex = 6,
    kVUVCompteWebPDFNumberIndex = 7,
    kVUVCompteWebDebugIndex = 8,
    kVUVCompteWebNoFolderIndex = 9,
    kVUVCompteWebPDFNotFiledIndex = 10,
    kVUVCompteWebBadAddressIndex = 11,
    kVUVCompteWebLoginNotSecureIndex = 12,
    kVUVCompteWebLoginOtherSiteIndex = 13,
    kVUVCompteWebLoginNoHomeIndex = 14,
};

// Set once by the user at an opening, kept until the program quits.
extern bool gVUVCompteWebDebugMode;

// The debug logs on the desktop, readable by the user only: one record per line.
void VUVCompteWebViewLog(const unsigned char* text);
// A clicked link's path and query, the query's values masked (they may carry a session).
void VUVCompteWebLinkLog(const unsigned char* path, const unsigned char* query);
void VUVCompteWebMimeLog(const unsigned char* mimeType);
// The query with every value replaced by "***", the names kept.
std::string VUVMaskQueryValues(const std::string& query);

// Why a login may not be typed into a page: 0 when the page is an https page of the
// home address's host (a home address without scheme is taken as https), else the index
// of list 449 that says why.
short VUVLoginRefusal(const std::string& page, const std::string& home);

// The text selected as a balance, as the system's number format reads it: only digits,
// signs and separators are kept; with both "." and "," the last one is the decimal
// separator. false when no number can be read.
bool VUVReadSoldeText(const unsigned char* selected, double* solde);

class VUVCompteWebView : public CPWebView {
public:
    // owner: the window's owner for a view a page opened, null for the main view;
    // parent: the view that opened it.
    VUVCompteWebView(VUVCompteWeb& module, CPWindowOwner* owner, VUVCompteWebView* parent, CPWindow* window,
                     CPPane* pane, uint32_t id, long left, long top, long width, long height, long resizing);
    ~VUVCompteWebView() override;

    bool DownloadLinkClick(const unsigned char* path, const unsigned char* query) override;
    bool DownloadFile(const unsigned char* mimeType) override;
    void PageLoadingStarted(const unsigned char* url) override;
    // The back and forward buttons follow the page's history.
    void PageLoadingFinished() override;
    CPWebView* OpenNewWebView(const unsigned char* url) override;
    void DownloadDidBegin(uint32_t download, const unsigned char* url) override;
    void DownloadDidFinish(uint32_t download, const unsigned char* url) override;
    bool GetDownloadDestination(uint32_t download, const unsigned char* url, FSSpec* folder, unsigned char* name,
                                bool* replace) override;
    // The last download's destination; a view a page opened tells its opener too.
    virtual void SetLastDownloadConfirmed(bool confirmed, const FSSpec* file);

    void AddSubWebViewOwner(CPWindowOwner& owner);
    void RemoveSubWebViewOwner(CPWindowOwner& owner);

    VUVCompteWeb& GetModule() const { return mModule; }
    VUVCompteWebView* GetParentView() const { return mParent; }
    const std::vector<CPWindowOwner*>& GetSubWebViewOwners() const { return mSubOwners; }
    bool IsLastDownloadConfirmed() const { return mConfirmed; }
    const FSSpec& GetLastDownload() const { return mLastDownload; }
    bool IsDownloading() const { return mDownloading; }
    bool IsPDFPending() const { return mPDFPending; }
    const FSSpec& GetPDFTemporaryFile() const { return mPDFTemporary; }

private:
    // The PDF just downloaded filed under the statement number the user gives.
    void FilePDF();

    VUVCompteWeb& mModule;
    CPWindowOwner* mOwner;
    VUVCompteWebView* mParent;
    std::vector<CPWindowOwner*> mSubOwners;  // owned
    FSSpec mLastDownload{};
    bool mConfirmed = false;
    bool mDownloading = false;
    bool mPDFPending = false;
    FSSpec mPDFTemporary{};
};

// The main web view's status, under it.
class VUVCompteWebBottomView : public CPWebStatusView {
public:
    VUVCompteWebBottomView(VUVCompteWeb& module, VUVCompteWebView& view, CPWindow* window, CPPane* parent,
                           uint32_t id, long left, long top, long width, long height, long resizing, bool flag);
    ~VUVCompteWebBottomView() override;

private:
    VUVCompteWeb& mModule;
};

class VUVCompteWeb : public VUVCompteModule {
public:
    // registered: the account's web module. With the Option key held the user is asked
    // whether to turn the debug mode on.
    VUVCompteWeb(VUVCompte& compte, bool registered);
    ~VUVCompteWeb() override;

    // The module; without a window, its own window with the browser strip, the page and
    // its status, showing the bank's home page.
    virtual void ICompteWeb(CPWindow* window);
    // A download ended: a statement accepted into a statements folder offers to
    // reconcile it now.
    virtual void DownloadDidFinish(const FSSpec& file);
    // Shows the account's bank data, which reads the statements the site left.
    virtual void GoToRapprochementInternet();
    // The address typed; empty without an address field.
    virtual void GetURLEditField(unsigned char* text);
    virtual void DisplayURL(const unsigned char* url);
    // Loads the address; while the bank has no home address, offers to keep this one.
    virtual void DoLoadURL(const unsigned char* url);
    // The address becomes the bank's home address.
    virtual void DoSaveURL(const unsigned char* url);
    virtual void DoViewInBrowser(const unsigned char* url);
    // The selected balance stored as the bank balance of the account the user names.
    virtual void DoReadSolde();
    // Types the remembered login into the page, only an https page of the host of the
    // bank's home address (else says why nothing was typed), or offers to remember the
    // selected text.
    virtual void DoWriteLogin();
    void DoGoHome();
    void DoUserInitLastDate();
    void DoUserLastDateBackOneDay();

    uint32_t GetModuleType() override;
    bool GetCommandState(uint32_t command, bool* enabled, bool* checked) override;
    bool DoCommand(uint32_t command) override;
    short GetModuleMenuID() override { return kVUVCompteWebMenuID; }

    VUVCompteWebView* GetWebView() const { return mWebView; }
    void SetWebView(VUVCompteWebView* view) { mWebView = view; }
    VUVCompteWebBottomView* GetBottomView() const { return mBottomView; }
    void SetBottomView(VUVCompteWebBottomView* view) { mBottomView = view; }
    CPTextField* GetAddressField() const { return mAddressField; }
    // The address field and the back and forward segments of the strip that shows the
    // page (a display's, when the module is one); the strip owns them.
    void SetAddressField(CPTextField* field) { mAddressField = field; }
    void SetNavigationControl(CPSegmentedControl* control) { mNavigation = control; }
    // The back and forward buttons follow the page's history.
    void UpdateNavigation();

private:
    void BuildOwnWindow(CPWindow* window);
    // An address the user or the file gave may be loaded: http or https only.
    bool CheckAddress(const unsigned char* url, bool tell);

    bool mRegistered;
    VUVCompteWebView* mWebView = nullptr;
    VUVCompteWebBottomView* mBottomView = nullptr;
    // The parts of the module's own window (owned).
    CPViewToolbarView* mStrip = nullptr;
    CPSegmentedControl* mNavigation = nullptr;
    CPTextField* mAddressField = nullptr;
    VUVCompteWebView* mOwnView = nullptr;
    VUVCompteWebBottomView* mOwnBottom = nullptr;
};

// Opens the account's bank web site in its own window, or brings it to front.
void VUVShowCompteWeb(VUVCompte& compte);
