#include "cocoa/CocoaWebViewController.h"

#include "core/CPCommandHandler.h"
#include "core/CPString.h"
#include "core/CocoaStrings.h"
#include "graphics/CPPrintable.h"
#include "platform/Files.h"
#include "platform/UserInteraction.h"
#include "platform/event/PlatformEvent.h"
#include "platform/kit/PlatformMenu.h"
#include "ui/CPDialogs.h"
#include "ui/CPPaneAccessibility.h"
#include "ui/CPWebView.h"
#include "ui/CPWindow.h"

#include <cmath>
#include <filesystem>
#include <utility>

namespace {

enum : int32_t {
    kPageSetupCommand = 8,
    kPrintCommand = 9,
};

// The standard Edit commands the page does itself.
std::optional<PlatformWebEditingCommand> EditingCommandOf(int32_t tag) {
    switch (tag) {
        case kCPUndoCommand: return PlatformWebEditingCommand::Undo;
        case kCPCutCommand: return PlatformWebEditingCommand::Cut;
        case kCPCopyCommand: return PlatformWebEditingCommand::Copy;
        case kCPPasteCommand: return PlatformWebEditingCommand::Paste;
        case kCPClearCommand: return PlatformWebEditingCommand::Delete;
        case kCPSelectAllCommand: return PlatformWebEditingCommand::SelectAll;
        default: return std::nullopt;
    }
}

// Texts handed to the pane: length-prefixed Mac Roman, longer ones cut.
struct PText {
    unsigned char bytes[256];
    explicit PText(const std::string& utf8) { stringToPString(utf8, bytes); }
    operator unsigned char*() { return bytes; }
};

std::string ListText(short index) {
    CPString text(kCPWebViewStrings, index);
    return stringWithPString(text);
}

CPWindow* WindowOf(CPPane* pane) {
    for (CPPaneContainer* c = pane ? pane->GetParent() : nullptr; c; c = c->GetParent())
        if (auto* window = dynamic_cast<CPWindow*>(c)) return window;
    return nullptr;
}

bool IsFolder(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_directory(path, ec);
}

// How long a window waiting to show a first page is looked at again.
constexpr double kShowingDelay = 0.05;

}  // namespace

float CocoaWebViewPrintHeight(float paperHeight, float topMargin, float bottomMargin, float scaling) {
    if (scaling <= 0) scaling = 1;
    return (paperHeight - topMargin - bottomMargin) / scaling;
}

int32_t CocoaWebViewPageCount(float documentHeight, float printHeight) {
    if (printHeight <= 0 || documentHeight <= 0) return 1;
    // Whole pages that hold the document: an exact multiple needs no blank page more.
    const double pages = std::ceil(double(documentHeight) / double(printHeight) - 1e-6);
    return pages < 1 ? 1 : pages > INT32_MAX ? INT32_MAX : int32_t(pages);
}

PlatformFRect CocoaWebViewRectForPage(PlatformFRect document, float printHeight, int32_t page) {
    return PlatformMakeRect(document.origin.x, document.origin.y + document.size.height - float(page) * printHeight,
                            document.size.width, printHeight);
}

std::string CocoaDownloadFileName(const std::string& suggested) {
    std::string name = suggested.substr(suggested.find_last_of("/\\") == std::string::npos
                                            ? 0
                                            : suggested.find_last_of("/\\") + 1);
    std::string clean;
    for (char c : name)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) clean += c;
    const size_t firstNotDot = clean.find_first_not_of(". ");
    clean = firstNotDot == std::string::npos ? std::string() : clean.substr(firstNotDot);
    return clean.empty() ? "telechargement" : clean;
}

// ---- the view

CocoaWebView::CocoaWebView(CocoaWebViewController* controller, PlatformFRect frame)
    : PlatformView(frame), _controller(controller) {}

void CocoaWebView::Draw(PlatformCGContext& context, PlatformFRect dirty) {
    context.SetRGBFillColor(PlatformRGBA{1, 1, 1, 1});
    context.FillRect(dirty);
    if (PlatformWebEngine* engine = _controller ? _controller->madeWebView() : nullptr) engine->DrawPage(context, Bounds());
}

void CocoaWebView::FrameDidChange() {
    if (!_controller) return;
    if (PlatformWebEngine* engine = _controller->madeWebView()) engine->HostFrameChanged();
    _controller->frameChanged(this);
}

std::string CocoaWebView::DumpValue() const {
    const PlatformWebEngine* engine = _controller ? _controller->madeWebView() : nullptr;
    if (!engine) return {};
    return engine->Title().empty() ? engine->URL() : engine->Title() + " <" + engine->URL() + ">";
}

PlatformAccessibleInfo CocoaWebView::AccessibleInfo() const {
    PlatformAccessibleInfo info = PlatformView::AccessibleInfo();
    if (const PlatformWebEngine* engine = _controller ? _controller->madeWebView() : nullptr)
        info.name = engine->Title();
    if (info.name.empty()) info.name = CPAccessibleName(kCPAccessibleWebPage);
    return info;
}

bool CocoaWebView::MenuAction(PlatformMenuItem& item) {
    if (!_controller) return false;
    if (item.Tag() == kPrintCommand) {
        _controller->print();
        return true;
    }
    if (item.Tag() == kPageSetupCommand) {
        _controller->runPageLayout();
        return true;
    }
    if (const std::optional<PlatformWebEditingCommand> command = EditingCommandOf(item.Tag())) {
        // Without a page there is nothing to edit.
        if (PlatformWebEngine* engine = _controller->madeWebView()) engine->Execute(*command);
        return true;
    }
    return false;  // the rest go on up
}

std::optional<bool> CocoaWebView::Validate(PlatformMenuItem& item) {
    if (!_controller) return std::nullopt;
    if (item.Tag() == kPrintCommand || item.Tag() == kPageSetupCommand) return true;
    if (const std::optional<PlatformWebEditingCommand> command = EditingCommandOf(item.Tag())) {
        const PlatformWebEngine* engine = _controller->madeWebView();
        return engine && engine->CanExecute(*command);
    }
    return std::nullopt;
}

// ---- the controller

bool CocoaWebViewController::runPageLayout() {
    return CPAskPageSetup(PlatformSharedPrintInfo().format,
                          [](PlatformPageSetupChoice& choice) { return PlatformUI().PageSetupDialog(choice); });
}

bool CocoaWebViewController::print() {
    PlatformPrintInfo& info = PlatformSharedPrintInfo();
    info.horizontalPagination = PlatformPagination::Fit;
    info.verticalPagination = PlatformPagination::Fit;
    info.horizontallyCentered = true;
    info.format.marginTop = info.format.marginLeft = info.format.marginBottom = info.format.marginRight = 0;
    const bool asked = CPAskPrintSettings(info.settings, [](int total, const std::vector<std::string>& printers,
                                                            PlatformPrintChoice& choice) {
        return PlatformUI().PrintDialog(total, printers, choice);
    });
    return asked && webView().Print(info, printJobTitle());
}

CocoaWebViewController::CocoaWebViewController(CPWebView* pane, PlatformFRect frame)
    : CocoaViewController(pane), _cp_webview(pane) {
    auto view = std::make_unique<CocoaWebView>(this, frame);
    _webView = view.get();
    _view = std::move(view);
}

CocoaWebViewController::~CocoaWebViewController() {
    if (_engine) {
        _engine->StopLoading();
        _engine->SetClient(nullptr);
        _engine.reset();
    }
    _webView->setController(nullptr);
}

PlatformWebEngine& CocoaWebViewController::webView() {
    if (!_engine) {
        _engine = PlatformNewWebEngine(*_webView);
        _engine->SetClient(this);
        // Asked for before the window showed: the waiting page comes first.
        if (!_pendingURL.empty()) _engine->LoadURL(std::exchange(_pendingURL, std::string()));
    }
    return *_engine;
}

void CocoaWebViewController::loadWhenShown(bool shownBefore) {
    if (_engine || _pendingURL.empty()) return;
    if (shownBefore) {
        webView();
        _webView->SetNeedsDisplay();
        return;
    }
    // Looked at again a little later: once shown, the window gets that while to be drawn
    // before the engine is made.
    const PlatformWindow* window = _webView->Window();
    const bool shown = window && window->IsVisible();
    PlatformTimer::Schedule(kShowingDelay, false, {PlatformRunLoopMode::Default, PlatformRunLoopMode::ModalPanel},
                            [this, alive = std::weak_ptr<bool>(_alive), shown] {
                                if (alive.lock()) loadWhenShown(shown);
                            });
}

void CocoaWebViewController::setCPPane(CPPane* pane) {
    CocoaViewController::setCPPane(pane);
    _cp_webview = dynamic_cast<CPWebView*>(pane);
}

void CocoaWebViewController::setCPWebView(CPWebView* pane) { setCPPane(pane); }

void CocoaWebViewController::loadURL(const std::string& url) {
    const PlatformWindow* window = _webView->Window();
    if (!_engine && PlatformWebEngineAfterShown() && !(window && window->IsVisible()) && !url.empty()) {
        const bool waiting = !_pendingURL.empty();
        _pendingURL = url;
        if (!waiting) loadWhenShown(false);
        return;
    }
    _pendingURL.clear();
    webView().LoadURL(url);
    _webView->SetNeedsDisplay();
}

void CocoaWebViewController::MainFrameStarted(PlatformWebEngine&, const std::string& url) {
    if (!_cp_webview) return;
    _resourceCount = _resourceFailedCount = _resourceCompletedCount = 0;
    _url = url;
    _cp_webview->PageLoadingStarted(PText(url));
}

void CocoaWebViewController::MainFrameTitle(PlatformWebEngine&, const std::string& title) {
    if (_cp_webview) _cp_webview->PageTitleChanged(PText(title));
}

void CocoaWebViewController::MainFrameFinished(PlatformWebEngine&) {
    if (_cp_webview) _cp_webview->PageLoadingFinished();
}

void CocoaWebViewController::MainFrameFailed(PlatformWebEngine&, const std::string& error) {
    if (_cp_webview) _cp_webview->LoadingErrorOccured(PText(error));
}

int32_t CocoaWebViewController::ResourceIdentifier(PlatformWebEngine&, const std::string&) {
    return _resourceCount++;
}

void CocoaWebViewController::ResourceStarted(PlatformWebEngine&, int32_t, const std::string& url) {
    if (_cp_webview) _cp_webview->ResourceLoadingStarted(PText(url));
}

void CocoaWebViewController::ResourceFinished(PlatformWebEngine&, int32_t, const std::string& url) {
    if (!_cp_webview) return;
    ++_resourceCompletedCount;
    _cp_webview->ResourceLoadingFinished(PText(url));
}

void CocoaWebViewController::ResourceFailed(PlatformWebEngine&, int32_t, const std::string& error) {
    if (!_cp_webview) return;
    ++_resourceFailedCount;
    _cp_webview->ResourceLoadingFailed(PText(error));
}

void CocoaWebViewController::MouseOverLink(PlatformWebEngine&, const std::string& url) {
    if (_cp_webview) _cp_webview->MouseOverLink(PText(url));
}

PlatformWebEngine* CocoaWebViewController::CreateWebView(PlatformWebEngine&, const std::string& url) {
    if (!_cp_webview) return nullptr;
    CPWebView* other = _cp_webview->OpenNewWebView(PText(url));
    return other ? &other->GetPlatformWebView() : nullptr;
}

void CocoaWebViewController::ShowWebView(PlatformWebEngine& engine) {
    // The engine named is the new window's: its own controller shows it.
    PlatformWebEngineClient* client = engine.Client();
    auto* controller = dynamic_cast<CocoaWebViewController*>(client);
    if (!controller || !controller->_cp_webview) return;
    if (CPWindow* window = WindowOf(controller->_cp_webview)) {
        window->Center();
        window->Show();
    }
    controller->_cp_webview->ShowWebView();
}

PlatformWebPolicy CocoaWebViewController::DecideNavigation(PlatformWebEngine&, const PlatformWebNavigation& navigation) {
    if (!_cp_webview || navigation.type != PlatformWebNavigationType::LinkClicked) return PlatformWebPolicy::Use;
    const PlatformURLParts parts = PlatformSplitURL(navigation.url);
    _cp_webview->SetLinkSourceURL(navigation.sourceURL);
    PText path(parts.path), query(parts.query);
    if (_cp_webview->DownloadLinkClick(path, query)) return PlatformWebPolicy::Download;
    if (_cp_webview->AcceptLinkClick(path, query)) return PlatformWebPolicy::Use;
    return PlatformWebPolicy::Ignore;
}

PlatformWebPolicy CocoaWebViewController::DecideMIMEType(PlatformWebEngine&, const std::string& mime,
                                                         const std::string&) {
    if (_cp_webview && _cp_webview->DownloadFile(PText(mime))) return PlatformWebPolicy::Download;
    return PlatformWebPolicy::Use;
}

void CocoaWebViewController::DownloadBegan(PlatformWebEngine&, uint32_t download, const std::string& url) {
    if (_cp_webview) _cp_webview->DownloadDidBegin(download, PText(url));
}

void CocoaWebViewController::DownloadFinished(PlatformWebEngine&, uint32_t download, const std::string& url) {
    if (_cp_webview) _cp_webview->DownloadDidFinish(download, PText(url));
}

void CocoaWebViewController::DownloadFailed(PlatformWebEngine&, uint32_t download, const std::string& error) {
    // A download the user declined (or that had nowhere to go) was already told.
    if (_downloadsWithoutDestination.erase(download)) return;
    CPString text(kCPWebViewStrings, kCPWebViewDownloadFailedIndex);
    CPStrInsertVar(text, 0, PText(error));
    CPAlertDialog(text);
}

std::optional<PlatformDownloadDestination> CocoaWebViewController::DecideDownloadDestination(
    PlatformWebEngine&, uint32_t download, const std::string& url, const std::string& suggested) {
    PlatformDownloadDestination destination;
    std::string name = CocoaDownloadFileName(suggested);
    // The pane's own folder, when it gives one that exists.
    if (_cp_webview) {
        FSSpec folder;
        PText paneName(name);
        bool overwrite = false;
        if (_cp_webview->GetDownloadDestination(download, PText(url), &folder, paneName, &overwrite)) {
            const std::string path = PlatformSpecPath(folder);
            if (IsFolder(path)) {
                destination.path = path + "/" + CocoaDownloadFileName(stringWithPString(paneName));
                destination.overwrite = overwrite;
            }
        }
    }
    // Otherwise the user says where, starting on the Desktop.
    if (destination.path.empty()) {
        FSSpec desktop, chosen;
        const bool haveDesktop = PlatformFindFolder(PlatformFolderKind::Desktop, false, &desktop) == 0;
        PlatformMessage prompt;
        prompt.listId = kCPWebViewStrings;
        prompt.index = kCPWebViewSavePromptIndex;
        prompt.text = CPMacRomanFromUTF8(ListText(kCPWebViewSavePromptIndex));
        bool replacing = false;
        if (!PlatformUI().SaveFile(prompt, CPMacRomanFromUTF8(name), haveDesktop ? &desktop : nullptr, chosen,
                                   replacing)) {
            _downloadsWithoutDestination.insert(download);
            return std::nullopt;
        }
        const std::string chosenPath = PlatformSpecPath(chosen);
        destination.path = IsFolder(chosenPath) ? chosenPath + "/" + name : chosenPath;
    }
    // A symbolic link is never written through, dangling or not, nor replaced: it could
    // lead anywhere out of the folder.
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::symlink_status(destination.path, ec);
    if (std::filesystem::is_symlink(status)) {
        CPString text(kCPWebViewStrings, kCPWebViewLinkedDestinationIndex);
        CPStrInsertVar(text, 0, PText(std::filesystem::path(destination.path).filename().string()));
        CPAlertDialog(text);
        _downloadsWithoutDestination.insert(download);
        return std::nullopt;
    }
    // An existing file stays as it is unless the pane allowed replacing it.
    if (!destination.overwrite && std::filesystem::exists(status)) {
        CPString text(kCPWebViewStrings, kCPWebViewFileExistsIndex);
        CPStrInsertVar(text, 0, PText(std::filesystem::path(destination.path).filename().string()));
        CPAlertDialog(text);
        _downloadsWithoutDestination.insert(download);
        return std::nullopt;
    }
    return destination;
}

void CocoaWebViewController::RunJavaScriptAlert(PlatformWebEngine&, const std::string& message) {
    if (_cp_webview) CPAlertDialog(PText(message));
}

bool CocoaWebViewController::RunJavaScriptConfirm(PlatformWebEngine&, const std::string& message) {
    return _cp_webview && CPConfirmDialog(PText(message));
}

std::optional<std::string> CocoaWebViewController::RunJavaScriptPrompt(PlatformWebEngine&, const std::string& message,
                                                                       const std::string& defaultText) {
    if (!_cp_webview) return std::nullopt;
    PText answer(defaultText);
    if (!CPAskDialog(PText(message), answer)) return std::nullopt;
    return stringWithPString(answer);
}
