// The headless web engine: it reads file:// pages (and pages a test serves under other
// addresses), takes their <title>, lists their links and resources, runs the small part
// of JavaScript that pages and tests need (variables, string concatenation, functions
// returning an expression, alert, confirm and prompt) and tells its client every step
// a real engine would. Scripts click and hover links by address or by text.
#pragma once

#include "platform/web/PlatformWebEngine.h"

#include <map>

class PlatformWindow;
#include <string>
#include <vector>

// Pages served under addresses other than file:// (tests), one table for every fake
// engine while it is installed.
class PlatformFakeWebSite {
public:
    struct Page {
        std::string body;
        std::string mime;
    };
    void Serve(const std::string& url, std::string body, std::string mime = "text/html") {
        fPages[url] = Page{std::move(body), std::move(mime)};
    }
    const Page* Find(const std::string& url) const;

    // Installs a site (not owned) for the fake engines; null removes it.
    static void Install(PlatformFakeWebSite* site);
    static PlatformFakeWebSite* Installed();

private:
    std::map<std::string, Page> fPages;
};

class PlatformFakeWebEngine : public PlatformWebEngine {
public:
    struct Link {
        std::string url;   // absolute
        std::string text;  // without tags
        std::string target;
    };

    explicit PlatformFakeWebEngine(PlatformView* host = nullptr);
    ~PlatformFakeWebEngine() override;
    PlatformFakeWebEngine(const PlatformFakeWebEngine&) = delete;
    PlatformFakeWebEngine& operator=(const PlatformFakeWebEngine&) = delete;

    // The first shown engine whose host is in the window (event scripts), or null.
    static PlatformFakeWebEngine* InWindow(const PlatformWindow& window);

    void LoadURL(const std::string& url) override;
    void StopLoading() override { fLoading = false; }
    void Reload() override;
    bool CanGoBack() const override { return fHistoryIndex > 0; }
    bool CanGoForward() const override { return fHistoryIndex + 1 < fHistory.size(); }
    void GoBack() override;
    void GoForward() override;
    std::string URL() const override { return fURL; }
    std::string Title() const override { return fTitle; }
    bool IsLoading() const override { return fLoading; }
    double TextSizeMultiplier() const override { return fTextSize; }
    void SetTextSizeMultiplier(double multiplier) override { fTextSize = multiplier; }
    void SetUserAgent(const std::string& agent) override { fUserAgent = agent; }
    std::string UserAgent() const override { return fUserAgent; }
    std::string SelectedText() const override { return fSelection; }
    bool CopySelection() override;
    void InsertText(const std::string& text) override { fTyped += text; }
    // The page is read-only but for what is typed: copy, select all and paste only.
    bool CanExecute(PlatformWebEditingCommand command) const override;
    bool Execute(PlatformWebEditingCommand command) override;
    PlatformJSValue GetGlobal(const std::string& name) override;
    bool SetGlobal(const std::string& name, const std::string& value) override;
    PlatformJSValue CallFunction(const std::string& name, const std::vector<std::string>& arguments) override;
    // The page's text, wrapped at a fixed width, and its pictures, into the printing
    // service's PDF.
    bool Print(const PlatformPrintInfo& info, const std::string& title) override;
    // The width the page is laid out at, in points.
    static constexpr float kPageWidth = 612;
    // The page's paragraphs and pictures from the view's top, wrapped at its width.
    void DrawPage(PlatformCGContext& context, PlatformFRect frame) override;

    // For scripts and tests.
    const std::vector<Link>& Links() const { return fLinks; }
    // The first link whose address or text is the given one; false when there is none.
    bool ClickLink(const std::string& hrefOrText);
    bool HoverLink(const std::string& hrefOrText);
    void HoverNothing();
    void SelectText(const std::string& text) { fSelection = text; }
    const std::string& TypedText() const { return fTyped; }
    // Runs a script in the page; answers the value of its last statement. A script the
    // engine cannot read stops there and answers undefined.
    PlatformJSValue RunScript(const std::string& script);
    PlatformView* Host() const { return fHost; }

private:
    struct ScriptFunction;  // parameters and body, kept as read
    struct PageBlock;       // a paragraph or a picture of the page
    std::vector<PageBlock> Blocks(bool bodyOnly) const;
    class Interpreter;
    friend class Interpreter;

    // Runs a function the page defined; throws when there is none.
    PlatformJSValue Invoke(const std::string& name, const std::vector<PlatformJSValue>& arguments);

    const Link* FindLink(const std::string& hrefOrText) const;
    // Follows an address in the main frame (policy already decided).
    void Navigate(const std::string& url, bool addToHistory);
    void Download(const std::string& url, const std::string* body);
    bool Fetch(const std::string& url, std::string* body, std::string* mime, std::string* error) const;
    void ReadPage(const std::string& html);

    PlatformView* fHost;
    std::string fURL, fTitle, fUserAgent, fSelection, fTyped, fText;
    std::string fBody;  // the page's body without its scripts, as printed
    bool fLoading = false;
    double fTextSize = 1.0;
    std::vector<std::string> fHistory;
    size_t fHistoryIndex = 0;
    std::vector<Link> fLinks;
    std::map<std::string, PlatformJSValue> fGlobals;
    std::map<std::string, std::shared_ptr<const ScriptFunction>> fFunctions;
    int fCallDepth = 0;
    uint32_t fNextDownload = 1;
};
