// The web engine behind a web view: it loads pages into a host view's frame and tells
// its client every step (main-frame start, title, finish or failure, resources, the
// link under the pointer, new windows, downloads) and asks it the navigation,
// content-type and download questions and the page's JavaScript alerts, confirmations
// and prompts. Headless runs get the fake engine; a desktop presenter registers a
// real one.
#pragma once

#include "platform/toolbox/PlatformPrinting.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class PlatformView;
class PlatformWebEngine;

enum class PlatformWebPolicy { Use, Download, Ignore };

// The editing commands of the page (the standard Edit menu).
enum class PlatformWebEditingCommand { Undo, Cut, Copy, Paste, Delete, SelectAll };

// How a navigation started: a clicked link, or anything else (typed address, reload,
// history, form, redirect, script).
enum class PlatformWebNavigationType { LinkClicked = 0, Other = 5 };

struct PlatformWebNavigation {
    PlatformWebNavigationType type = PlatformWebNavigationType::Other;
    std::string url;        // where it goes (absolute)
    std::string sourceURL;  // the page it starts from (empty when none)
};

// A JavaScript value as the program sees it: undefined and null are kept apart from
// strings; numbers and booleans arrive in their JavaScript string form.
struct PlatformJSValue {
    enum class Kind { Undefined, Null, Boolean, Number, String };
    Kind kind = Kind::Undefined;
    std::string text;

    static PlatformJSValue String(std::string s) { return {Kind::String, std::move(s)}; }
    static PlatformJSValue Null() { return {Kind::Null, {}}; }
    bool IsUndefined() const { return kind == Kind::Undefined; }
    bool IsNullOrUndefined() const { return kind == Kind::Undefined || kind == Kind::Null; }
};

// Where a download goes.
struct PlatformDownloadDestination {
    std::string path;
    bool overwrite = false;
};

// The parts of an address that decisions read: the path percent-decoded, the query as
// it stands.
struct PlatformURLParts {
    std::string scheme;  // lower case
    std::string host;
    std::string path;
    std::string query;
    std::string fragment;
};
PlatformURLParts PlatformSplitURL(const std::string& url);
// A file:// address back to its local path; empty for any other address.
std::string PlatformFilePathOfURL(const std::string& url);
// The page an engine shows in place of one that could not be loaded (no network, no
// such host or file): in French, naming the address, with a link to try again.
std::string PlatformWebFailurePage(const std::string& url);

// Told by the engine, on the main loop. Every call has a sensible default so a client
// takes only what it needs.
class PlatformWebEngineClient {
public:
    virtual ~PlatformWebEngineClient() = default;

    virtual void MainFrameStarted(PlatformWebEngine&, const std::string& /*url*/) {}
    virtual void MainFrameTitle(PlatformWebEngine&, const std::string& /*title*/) {}
    virtual void MainFrameFinished(PlatformWebEngine&) {}
    virtual void MainFrameFailed(PlatformWebEngine&, const std::string& /*error*/) {}

    // Asked once per resource request; the answer names it in the resource calls.
    virtual int32_t ResourceIdentifier(PlatformWebEngine&, const std::string& /*url*/) { return 0; }
    virtual void ResourceStarted(PlatformWebEngine&, int32_t /*id*/, const std::string& /*url*/) {}
    virtual void ResourceFinished(PlatformWebEngine&, int32_t /*id*/, const std::string& /*url*/) {}
    virtual void ResourceFailed(PlatformWebEngine&, int32_t /*id*/, const std::string& /*error*/) {}

    // The link under the pointer, empty when none.
    virtual void MouseOverLink(PlatformWebEngine&, const std::string& /*url*/) {}
    // A page asks for a new window: the engine to load it in, or null for no window.
    virtual PlatformWebEngine* CreateWebView(PlatformWebEngine&, const std::string& /*url*/) { return nullptr; }
    // The new window is ready to show.
    virtual void ShowWebView(PlatformWebEngine&) {}

    virtual PlatformWebPolicy DecideNavigation(PlatformWebEngine&, const PlatformWebNavigation&) {
        return PlatformWebPolicy::Use;
    }
    virtual PlatformWebPolicy DecideNewWindow(PlatformWebEngine&, const PlatformWebNavigation&) {
        return PlatformWebPolicy::Use;
    }
    virtual PlatformWebPolicy DecideMIMEType(PlatformWebEngine&, const std::string& /*mime*/,
                                             const std::string& /*url*/) {
        return PlatformWebPolicy::Use;
    }

    // Downloads are numbered by the engine. No destination cancels the download.
    virtual void DownloadBegan(PlatformWebEngine&, uint32_t /*download*/, const std::string& /*url*/) {}
    virtual void DownloadFinished(PlatformWebEngine&, uint32_t /*download*/, const std::string& /*url*/) {}
    virtual void DownloadFailed(PlatformWebEngine&, uint32_t /*download*/, const std::string& /*error*/) {}
    virtual std::optional<PlatformDownloadDestination> DecideDownloadDestination(
        PlatformWebEngine&, uint32_t /*download*/, const std::string& /*url*/, const std::string& /*suggested*/) {
        return std::nullopt;
    }

    // The page's alert, confirm and prompt; the defaults show the kit's panels. A
    // cancelled prompt answers nothing.
    virtual void RunJavaScriptAlert(PlatformWebEngine&, const std::string& message);
    virtual bool RunJavaScriptConfirm(PlatformWebEngine&, const std::string& message);
    virtual std::optional<std::string> RunJavaScriptPrompt(PlatformWebEngine&, const std::string& message,
                                                           const std::string& defaultText);
};

class PlatformWebEngine {
public:
    virtual ~PlatformWebEngine() = default;

    // Not owned; null detaches (nothing more is told).
    void SetClient(PlatformWebEngineClient* client) { fClient = client; }
    PlatformWebEngineClient* Client() const { return fClient; }

    virtual void LoadURL(const std::string& url) = 0;
    virtual void StopLoading() = 0;
    virtual void Reload() = 0;
    virtual bool CanGoBack() const = 0;
    virtual bool CanGoForward() const = 0;
    virtual void GoBack() = 0;
    virtual void GoForward() = 0;
    // The address and title of the page shown (empty before any).
    virtual std::string URL() const = 0;
    virtual std::string Title() const = 0;
    virtual bool IsLoading() const = 0;

    // Text size steps by 1.2, from 1/3 to 3 times the normal size.
    virtual bool CanMakeTextLarger() const { return TextSizeMultiplier() * 1.2 <= 3.0 + 1e-9; }
    virtual bool CanMakeTextSmaller() const { return TextSizeMultiplier() / 1.2 >= 1.0 / 3 - 1e-9; }
    virtual void MakeTextLarger() { if (CanMakeTextLarger()) SetTextSizeMultiplier(TextSizeMultiplier() * 1.2); }
    virtual void MakeTextSmaller() { if (CanMakeTextSmaller()) SetTextSizeMultiplier(TextSizeMultiplier() / 1.2); }
    virtual double TextSizeMultiplier() const = 0;
    virtual void SetTextSizeMultiplier(double multiplier) = 0;

    virtual void SetUserAgent(const std::string& agent) = 0;
    virtual std::string UserAgent() const = 0;

    // The page's selection, and a copy of it to the pasteboard (false when nothing is selected).
    virtual std::string SelectedText() const = 0;
    virtual bool CopySelection() = 0;
    // Types the text at the page's insertion point.
    virtual void InsertText(const std::string& text) = 0;
    // Whether the page can do the command now, and doing it (false when it cannot).
    virtual bool CanExecute(PlatformWebEditingCommand command) const = 0;
    virtual bool Execute(PlatformWebEditingCommand command) = 0;

    // The page's global variables and functions.
    virtual PlatformJSValue GetGlobal(const std::string& name) = 0;
    virtual bool SetGlobal(const std::string& name, const std::string& value) = 0;
    virtual PlatformJSValue CallFunction(const std::string& name, const std::vector<std::string>& arguments) = 0;

    // Prints the page as the print info says (paper, margins, fitting, centring, pages)
    // to where its settings send it, under the job's title; no panel is shown (the
    // caller asked already). false when nothing was printed.
    virtual bool Print(const PlatformPrintInfo& info, const std::string& title) = 0;

    // The host view's frame changed: the engine's own view follows.
    virtual void HostFrameChanged() {}
    // Draws the page into the host view, for an engine without a view of its own; an
    // engine showing its own view draws nothing here.
    virtual void DrawPage(PlatformCGContext&, PlatformFRect /*frame*/) {}

protected:
    // Puts a selection on the general pasteboard; false (pasteboard untouched) when empty.
    static bool CopyTextToPasteboard(const std::string& text);

    PlatformWebEngineClient* fClient = nullptr;
};

// Makes an engine showing in the host view's frame: the registered factory's, else the fake one.
using PlatformWebEngineFactory = std::function<std::unique_ptr<PlatformWebEngine>(PlatformView& host)>;
std::unique_ptr<PlatformWebEngine> PlatformNewWebEngine(PlatformView& host);
// Null goes back to the fake engine. afterShown: the factory's engines are slow to make
// (a desktop's), so a pane whose window is not on the screen yet shows its first page
// once the window is (PlatformWebEngineAfterShown).
void PlatformSetWebEngineFactory(PlatformWebEngineFactory factory, bool afterShown = false);
bool PlatformWebEngineAfterShown();
