// Panes showing web pages: the web view (status text fed by the loading progress,
// commands carried by call-back links of the program's own pages, statement files
// downloaded by link suffix and by content type, the page's JavaScript, new windows
// for links that open one), the placard showing its status, and the owner of a window
// opened by a page.
#pragma once

#include "core/CPBroadcaster.h"
#include "core/CPModelObject.h"
#include "platform/Files.h"
#include "script/CPWebAccessView.h"
#include "ui/CPPane.h"
#include "ui/CPSimplePanes.h"
#include "ui/CPWindowOwner.h"

#include <string>
#include <vector>

class CPCommandHandler;
class CPWindow;
class CocoaWebViewController;
class PlatformWebEngine;

// Broadcast by the web view: the status or the command state changed.
enum : uint32_t { kCPWebViewBroadcastClass = 0x434D444E /* 'CMDN' */, kCPWebViewStatusChanged = 1 };

// Texts of the web view that are not the pages' own.
enum : short {
    kCPWebViewStrings = 735,
    kCPWebViewSavePromptIndex = 1,
    kCPWebViewFileExistsIndex = 2,
    kCPWebViewDownloadFailedIndex = 3,
    kCPWebViewLinkedDestinationIndex = 4,
};

class CPWebView : public CPNullObject, public CPPane, public CPBroadcaster, public CPWebAccessView {
public:
    CPWebView(CPPlateformWindowOwnerSupervisor& supervisor, CPWindow* window, CPPane* parent, uint32_t id, long left,
              long top, long width, long height, long resizing, CPCommandHandler* commandHandler);
    ~CPWebView() override;

    virtual void SetUserAgent(const unsigned char* agent);
    virtual void GetUserAgent(unsigned char* agent);
    // An address without a scheme is taken as a secure web address.
    void SetURL(const unsigned char* url) override;
    virtual void GetURL(unsigned char* url);
    // Asked for each link the user clicks, after DownloadLinkClick: true follows it.
    // A call-back link ("…callback?cmd=N") runs command N, only from the program's own pages.
    virtual bool AcceptLinkClick(const unsigned char* path, const unsigned char* query);
    // true downloads the clicked link as a file instead of showing it.
    virtual bool DownloadLinkClick(const unsigned char* path, const unsigned char* query);
    // true downloads a response of that content type instead of showing it.
    virtual bool DownloadFile(const unsigned char* mimeType);
    // The engine offers no page-layout panel of its own here: nothing happens.
    virtual void DoPageSetup();
    virtual void DoPrint();
    virtual bool CanCopy();
    virtual void DoCopy();
    virtual bool CanGoBack();
    virtual void DoGoBack();
    virtual bool CanGoForward();
    virtual void DoGoForward();
    virtual bool CanReload() { return true; }
    virtual void DoReload();
    virtual bool CanStopLoading() { return true; }
    virtual void DoStopLoading();
    virtual bool CanIncreaseTextSize();
    virtual void DoIncreaseTextSize();
    virtual bool CanDecreaseTextSize();
    virtual void DoDecreaseTextSize();
    virtual void EnterString(const unsigned char* text);
    virtual void GetSelectedText(unsigned char* text);
    virtual void PageLoadingStarted(const unsigned char* url);
    virtual void PageLoadingFinished();
    virtual void PageTitleChanged(const unsigned char* title);
    virtual void LoadingErrorOccured(const unsigned char* text);
    virtual void ResourceLoadingStarted(const unsigned char* name);
    virtual void ResourceLoadingFinished(const unsigned char* name);
    virtual void ResourceLoadingFailed(const unsigned char* name);
    virtual void MouseOverLink(const unsigned char* url);
    // A page asks for a new window: the web view of a new window, or null for none.
    virtual CPWebView* OpenNewWebView(const unsigned char* url);
    virtual void ShowWebView() {}
    virtual void DownloadDidBegin(uint32_t, const unsigned char*) {}
    virtual void DownloadDidFinish(uint32_t, const unsigned char*) {}
    // A folder, a file name (in and out) and whether an existing file may be replaced;
    // false leaves the choice to the user.
    virtual bool GetDownloadDestination(uint32_t, const unsigned char* /*url*/, FSSpec* /*folder*/,
                                        unsigned char* /*name*/, bool* /*overwrite*/) {
        return false;
    }
    virtual void SetStatus(const unsigned char* status);
    virtual void GetStatus(unsigned char* status);
    virtual void StatusChanged();

    PlatformWebEngine& GetPlatformWebView();
    // Whether the engine is made (a page was loaded); asking makes none.
    bool HasEngine() const;
    // The page's global variable as a string; false when it has none.
    bool GetJavaScriptVarValue(const unsigned char* name, unsigned char* value);
    void SetJavaScriptVarValue(const unsigned char* name, const unsigned char* value);
    // Calls the page's global function with the arguments that are not null, in order;
    // true unless it answers undefined.
    bool CallJavaScriptFunction(const unsigned char* name, const unsigned char* a1 = nullptr,
                                const unsigned char* a2 = nullptr, const unsigned char* a3 = nullptr,
                                const unsigned char* a4 = nullptr, const unsigned char* a5 = nullptr);

    void SetTitleWindow(CPWindow* window) { fTitleWindow = window; }
    CPWindow* GetTitleWindow() const { return fTitleWindow; }
    bool IsLoading() const { return fLoading; }
    CPCommandHandler* GetCommandHandler() const { return fCommandHandler; }
    CPPlateformWindowOwnerSupervisor& GetSupervisor() const { return fSupervisor; }
    CocoaWebViewController* Controller() const;

    // The page a clicked link is on (set by the platform side before it asks).
    void SetLinkSourceURL(const std::string& url) { fLinkSourceURL = url; }
    // Folders whose pages may run commands through call-back links: the program's
    // resources and help; set by the application at start.
    static void SetCommandPageFolders(std::vector<std::string> folders);
    static bool IsCommandPage(const std::string& url);

private:
    CPCommandHandler* fCommandHandler;
    CPPlateformWindowOwnerSupervisor& fSupervisor;
    CPWindow* fTitleWindow = nullptr;
    unsigned char fURL[256] = {};
    bool fLoading = false;
    unsigned char fStatus[256] = {};
    std::string fLinkSourceURL;
};

// The web view's status on a placard, redrawn on each change.
class CPWebStatusView : public CPPlacardView, public CPListener {
public:
    CPWebStatusView(CPWebView* webView, CPWindow* window, CPPane* parent, uint32_t id, long left, long top,
                    long width, long height, long resizing, bool flag);
    ~CPWebStatusView() override;
    void ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void* data) override;
    void DrawContents(CPGraphicEnv* env, Rect update, Rect clip) override;
    // Read as the status it shows.
    void DescribeAccessibility(PlatformAccessibleInfo& info) override;

private:
    CPWebView* fWebView;
    bool fFlag;
};

// Owns the window of a web view opened by a page, and that web view.
class CPSubWebViewWindowOwner : public CPWindowOwner {
public:
    CPSubWebViewWindowOwner(CPWebView* opener, CPPlateformWindowOwnerSupervisor& supervisor);
    ~CPSubWebViewWindowOwner() override;
    void SetWebView(CPWebView* view) { fWebView = view; }
    CPWebView* GetWebView() const { return fWebView; }
    CPWebView* GetOpener() const { return fOpener; }

private:
    CPWebView* fOpener;
    CPWebView* fWebView = nullptr;  // owned
};
