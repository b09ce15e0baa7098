// The platform side of the web pane: a view the web engine shows the page in, and a
// controller that is the engine's client and turns every engine event into a call on
// the pane: page started, titled, finished or failed, resources, the link under the
// pointer, new windows, downloads and their destination, and the page's JavaScript
// alerts, confirmations and prompts.
#pragma once

#include "cocoa/CocoaViewController.h"
#include "platform/web/PlatformWebEngine.h"

#include <memory>
#include <set>
#include <string>

class CPWebView;
class CocoaWebViewController;

class CocoaWebView : public PlatformView {
public:
    CocoaWebView(CocoaWebViewController* controller, PlatformFRect frame);
    std::string ClassName() const override { return "CocoaWebView"; }
    void Draw(PlatformCGContext& context, PlatformFRect dirty) override;
    void FrameDidChange() override;
    bool AcceptsFirstResponder() const override { return true; }
    // The page's title and address.
    std::string DumpValue() const override;
    // Screen readers call the page by its title (the focus comes here for the page's keys).
    PlatformAccessibleInfo AccessibleInfo() const override;
    // The standard Page setup (8), Print (9) and Edit commands (11 undo, 12 cut, 13 copy, 14 paste,
    // 15 clear, 16 select all) act on the page while it has the focus; the rest go on up.
    bool MenuAction(PlatformMenuItem& item) override;
    std::optional<bool> Validate(PlatformMenuItem& item) override;
    void setController(CocoaWebViewController* controller) { _controller = controller; }

private:
    CocoaWebViewController* _controller;
};

// Pages of a printed document: the printable height is the paper's less the top and
// bottom margins, divided by the scaling; a document of any height, an exact multiple
// included, needs the whole pages that hold it (at least one).
float CocoaWebViewPrintHeight(float paperHeight, float topMargin, float bottomMargin, float scaling);
int32_t CocoaWebViewPageCount(float documentHeight, float printHeight);
// Page n (from 1) of a document, counted from its bottom edge as unflipped views are.
PlatformFRect CocoaWebViewRectForPage(PlatformFRect document, float printHeight, int32_t page);

class CocoaWebViewController : public CocoaViewController, public PlatformWebEngineClient {
public:
    CocoaWebViewController(CPWebView* pane, PlatformFRect frame);
    ~CocoaWebViewController() override;

    void setCPPane(CPPane* pane) override;
    // Null (sent by the pane as it goes) stops every call to the pane but the
    // download destination.
    void setCPWebView(CPWebView* pane);
    CPWebView* webViewPane() const { return _cp_webview; }
    void setURL(const std::string& url) { loadURL(url); }
    void loadURL(const std::string& url);
    // The pane's engine, made at its first use (the first page shown, mostly): a window
    // whose pane never shows a page never loads the web engine.
    PlatformWebEngine& webView();
    // The engine when it is made, else null: what only looks at the page asks this.
    PlatformWebEngine* madeWebView() const { return _engine.get(); }
    // The job's title: the main frame's.
    std::string printJobTitle() const { return _engine ? _engine->Title() : std::string(); }
    // The page-setup dialog on the shared print settings; true when accepted.
    bool runPageLayout();
    // The print dialog, then the page printed fitted to the sheet's width, centred,
    // without margins (the shared settings keep all three); true when printed.
    bool print();
    bool canCopy() const { return true; }
    bool copy() { return _engine && _engine->CopySelection(); }
    const std::string& url() const { return _url; }
    int32_t resourceCount() const { return _resourceCount; }
    int32_t resourceFailedCount() const { return _resourceFailedCount; }
    int32_t resourceCompletedCount() const { return _resourceCompletedCount; }
    // The address waiting for the window to show (PlatformWebEngineAfterShown), else empty.
    const std::string& pendingURL() const { return _pendingURL; }

    // The engine's events.
    void MainFrameStarted(PlatformWebEngine&, const std::string& url) override;
    void MainFrameTitle(PlatformWebEngine&, const std::string& title) override;
    void MainFrameFinished(PlatformWebEngine&) override;
    void MainFrameFailed(PlatformWebEngine&, const std::string& error) override;
    int32_t ResourceIdentifier(PlatformWebEngine&, const std::string& url) override;
    void ResourceStarted(PlatformWebEngine&, int32_t id, const std::string& url) override;
    void ResourceFinished(PlatformWebEngine&, int32_t id, const std::string& url) override;
    void ResourceFailed(PlatformWebEngine&, int32_t id, const std::string& error) override;
    void MouseOverLink(PlatformWebEngine&, const std::string& url) override;
    PlatformWebEngine* CreateWebView(PlatformWebEngine&, const std::string& url) override;
    void ShowWebView(PlatformWebEngine& engine) override;
    PlatformWebPolicy DecideNavigation(PlatformWebEngine&, const PlatformWebNavigation& navigation) override;
    PlatformWebPolicy DecideNewWindow(PlatformWebEngine&, const PlatformWebNavigation&) override {
        return PlatformWebPolicy::Use;
    }
    PlatformWebPolicy DecideMIMEType(PlatformWebEngine&, const std::string& mime, const std::string& url) override;
    void DownloadBegan(PlatformWebEngine&, uint32_t download, const std::string& url) override;
    void DownloadFinished(PlatformWebEngine&, uint32_t download, const std::string& url) override;
    void DownloadFailed(PlatformWebEngine&, uint32_t download, const std::string& error) override;
    std::optional<PlatformDownloadDestination> DecideDownloadDestination(PlatformWebEngine&, uint32_t download,
                                                                         const std::string& url,
                                                                         const std::string& suggested) override;
    void RunJavaScriptAlert(PlatformWebEngine&, const std::string& message) override;
    bool RunJavaScriptConfirm(PlatformWebEngine&, const std::string& message) override;
    std::optional<std::string> RunJavaScriptPrompt(PlatformWebEngine&, const std::string& message,
                                                   const std::string& defaultText) override;

private:
    // Loads the waiting address once the window is on the screen and has had a moment
    // to be drawn (shownBefore: it was at the last look).
    void loadWhenShown(bool shownBefore);

    CPWebView* _cp_webview = nullptr;
    CocoaWebView* _webView = nullptr;  // also _view
    std::unique_ptr<PlatformWebEngine> _engine;  // made by webView()
    std::string _url;
    int32_t _resourceCount = 0;
    int32_t _resourceFailedCount = 0;
    int32_t _resourceCompletedCount = 0;
    std::set<uint32_t> _downloadsWithoutDestination;
    std::string _pendingURL;
    // Lets a call waiting on the event loop know the controller is gone.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

// A suggested download name reduced to a plain file name: its last path component,
// without leading dots or control characters; "telechargement" when nothing is left.
std::string CocoaDownloadFileName(const std::string& suggested);
