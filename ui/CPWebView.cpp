#include "ui/CPWebView.h"

#include "cocoa/CocoaWebViewController.h"
#include "core/CPCommandHandler.h"
#include "core/CPString.h"
#include "core/CocoaStrings.h"
#include "platform/web/PlatformWebEngine.h"
#include "platform/wm/PlatformPasteboard.h"
#include "ui/CPPaneAccessibility.h"
#include "ui/CPWindow.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace {

// Status texts, in UTF-8 here and Mac Roman on the pane.
constexpr const char* kLoadingOf = "Chargement de ";
constexpr const char* kLoadingDone = "Chargement terminé";
constexpr const char* kWaitingFor = "Attente de ";
constexpr const char* kErrorLoading = "Erreur lors du chargement de ";

std::vector<std::string> sCommandPageFolders;

void CopyP(unsigned char* out, const unsigned char* in) {
    if (!out) return;
    if (!in) {
        out[0] = 0;
        return;
    }
    std::memcpy(out, in, size_t(in[0]) + 1);
}

// A status made of a fixed text and the rest, cut to 255 characters.
void MakeStatus(unsigned char* out, const char* prefix, const unsigned char* rest) {
    stringToPString(prefix, out);
    CPStrConcat(out, rest ? rest : reinterpret_cast<const unsigned char*>(""), 255);
}

std::string Text(const unsigned char* s) { return s ? stringWithPString(s) : std::string(); }

bool EndsWithIgnoringCase(const unsigned char* s, const char* suffix) {
    CPString end(suffix);
    return s && CPStrEndsWith(s, end, false);
}

// A path inside a folder, both with their "." and ".." resolved and links followed.
bool IsInside(const std::filesystem::path& path, const std::filesystem::path& folder) {
    auto p = path.begin();
    for (auto f = folder.begin(); f != folder.end(); ++f, ++p) {
        if (f->empty()) continue;  // a trailing separator
        if (p == path.end() || *p != *f) return false;
    }
    return true;
}

} // namespace

// ---- the web view

CPWebView::CPWebView(CPPlateformWindowOwnerSupervisor& supervisor, CPWindow* window, CPPane* parent, uint32_t id,
                     long left, long top, long width, long height, long resizing, CPCommandHandler* commandHandler)
    : fCommandHandler(commandHandler), fSupervisor(supervisor) {
    AttachController(new CocoaWebViewController(this, PlatformMakeRect(float(left), float(top), float(std::max(width, 0L)),
                                                                       float(std::max(height, 0L)))));
    CPPaneContainer* holder = parent ? static_cast<CPPaneContainer*>(parent) : static_cast<CPPaneContainer*>(window);
    Attach(holder, id, left, top, width, height, resizing);
}

CPWebView::~CPWebView() { DetachController(); }

CocoaWebViewController* CPWebView::Controller() const { return static_cast<CocoaWebViewController*>(fController); }

PlatformWebEngine& CPWebView::GetPlatformWebView() { return Controller()->webView(); }

bool CPWebView::HasEngine() const { return Controller()->madeWebView() != nullptr; }

void CPWebView::SetUserAgent(const unsigned char* agent) { GetPlatformWebView().SetUserAgent(Text(agent)); }

void CPWebView::GetUserAgent(unsigned char* agent) { stringToPString(GetPlatformWebView().UserAgent(), agent); }

void CPWebView::SetURL(const unsigned char* url) {
    CopyP(fURL, url);
    // A bare host name goes over a secure connection.
    if (fURL[0] > 0 && CPStrPos(fURL, CPString("://"), true) == 0) {
        CPString withScheme("https://");
        CPStrConcat(withScheme, fURL, 255);
        CopyP(fURL, withScheme);
    }
    Controller()->setURL(stringWithPString(fURL));
}

void CPWebView::GetURL(unsigned char* url) { CopyP(url, fURL); }

void CPWebView::SetCommandPageFolders(std::vector<std::string> folders) { sCommandPageFolders = std::move(folders); }

bool CPWebView::IsCommandPage(const std::string& url) {
    const std::string path = PlatformFilePathOfURL(url);
    if (path.empty()) return false;
    std::error_code ec;
    const std::filesystem::path page = std::filesystem::weakly_canonical(path, ec);
    if (ec) return false;
    for (const std::string& folder : sCommandPageFolders) {
        if (folder.empty()) continue;
        const std::filesystem::path root = std::filesystem::weakly_canonical(folder, ec);
        if (!ec && IsInside(page, root)) return true;
    }
    return false;
}

bool CPWebView::AcceptLinkClick(const unsigned char* path, const unsigned char* query) {
    if (!fCommandHandler) return true;
    if (!EndsWithIgnoringCase(path, "callback") || !query || !CPStrBeginsWith(query, CPString("cmd="), false))
        return true;
    // Only the program's own pages may run commands; another page's call-back link goes nowhere.
    if (!IsCommandPage(fLinkSourceURL)) return false;
    // The query is "cmd=" and a number, nothing else: "cmd=7abc" is no command 7.
    uint64_t command = 0;
    int digits = 0;
    for (int i = 5; i <= query[0]; ++i, ++digits) {
        if (query[i] < '0' || query[i] > '9' || command > UINT32_MAX) return false;
        command = command * 10 + uint64_t(query[i] - '0');
    }
    if (digits > 0 && command <= UINT32_MAX) fCommandHandler->ExecuteCommand(uint32_t(command));
    return false;
}

bool CPWebView::DownloadLinkClick(const unsigned char* path, const unsigned char*) {
    for (const char* suffix : {".txt", ".qif", ".ofx", ".csv"})
        if (EndsWithIgnoringCase(path, suffix)) return true;
    return false;
}

bool CPWebView::DownloadFile(const unsigned char* mimeType) {
    for (const char* type : {"text/tab-separated-value", "text/plain", "text/csv", "text/xml", "application/x-csv"})
        if (mimeType && CPEqualString(mimeType, CPString(type), false)) return true;
    return false;
}

void CPWebView::DoPageSetup() { Controller()->runPageLayout(); }
void CPWebView::DoPrint() { Controller()->print(); }
bool CPWebView::CanCopy() { return Controller()->canCopy(); }
void CPWebView::DoCopy() { Controller()->copy(); }
// What only asks about the page makes no engine: a pane without a page can do none of it.
bool CPWebView::CanGoBack() {
    const PlatformWebEngine* engine = Controller()->madeWebView();
    return engine && engine->CanGoBack();
}
void CPWebView::DoGoBack() { GetPlatformWebView().GoBack(); }
bool CPWebView::CanGoForward() {
    const PlatformWebEngine* engine = Controller()->madeWebView();
    return engine && engine->CanGoForward();
}
void CPWebView::DoGoForward() { GetPlatformWebView().GoForward(); }
void CPWebView::DoReload() { GetPlatformWebView().Reload(); }
void CPWebView::DoStopLoading() { GetPlatformWebView().StopLoading(); }
bool CPWebView::CanIncreaseTextSize() {
    const PlatformWebEngine* engine = Controller()->madeWebView();
    return engine && engine->CanMakeTextLarger();
}
void CPWebView::DoIncreaseTextSize() { GetPlatformWebView().MakeTextLarger(); }
bool CPWebView::CanDecreaseTextSize() {
    const PlatformWebEngine* engine = Controller()->madeWebView();
    return engine && engine->CanMakeTextSmaller();
}
void CPWebView::DoDecreaseTextSize() { GetPlatformWebView().MakeTextSmaller(); }

void CPWebView::EnterString(const unsigned char* text) { GetPlatformWebView().InsertText(Text(text)); }

void CPWebView::GetSelectedText(unsigned char* text) {
    text[0] = 0;
    PlatformPasteboard& board = PlatformPasteboard::General();
    board.ClearContents();
    GetPlatformWebView().CopySelection();
    if (const std::optional<std::string> s = board.String()) stringToPString(*s, text);
}

void CPWebView::PageLoadingStarted(const unsigned char* url) {
    fLoading = true;
    unsigned char status[256];
    MakeStatus(status, kLoadingOf, url);
    SetStatus(status);
}

void CPWebView::PageLoadingFinished() {
    fLoading = false;
    unsigned char status[256];
    MakeStatus(status, kLoadingDone, nullptr);
    SetStatus(status);
}

void CPWebView::PageTitleChanged(const unsigned char* title) {
    if (fTitleWindow) fTitleWindow->SetName(title);
    BroadcastMessage(kCPWebViewBroadcastClass, kCPWebViewStatusChanged, nullptr);
}

void CPWebView::LoadingErrorOccured(const unsigned char*) {
    BroadcastMessage(kCPWebViewBroadcastClass, kCPWebViewStatusChanged, nullptr);
}

void CPWebView::ResourceLoadingStarted(const unsigned char* name) {
    if (!fLoading) return;
    unsigned char status[256];
    MakeStatus(status, kWaitingFor, name);
    SetStatus(status);
}

void CPWebView::ResourceLoadingFinished(const unsigned char* name) {
    if (!fLoading) return;
    unsigned char status[256];
    MakeStatus(status, kLoadingOf, name);
    SetStatus(status);
}

void CPWebView::ResourceLoadingFailed(const unsigned char* name) {
    if (!fLoading) return;
    unsigned char status[256];
    MakeStatus(status, kErrorLoading, name);
    SetStatus(status);
}

void CPWebView::MouseOverLink(const unsigned char* url) { SetStatus(url); }

CPWebView* CPWebView::OpenNewWebView(const unsigned char*) {
    auto* owner = new CPSubWebViewWindowOwner(this, fSupervisor);
    auto* view = new CPWebView(fSupervisor, owner->GetWindow(), nullptr, 1, 0, 0, -1, -1, 16 | 32, fCommandHandler);
    owner->SetWebView(view);
    return view;
}

void CPWebView::SetStatus(const unsigned char* status) {
    CopyP(fStatus, status);
    StatusChanged();
}

void CPWebView::GetStatus(unsigned char* status) { CopyP(status, fStatus); }

void CPWebView::StatusChanged() { BroadcastMessage(kCPWebViewBroadcastClass, kCPWebViewStatusChanged, nullptr); }

bool CPWebView::GetJavaScriptVarValue(const unsigned char* name, unsigned char* value) {
    const PlatformJSValue v = GetPlatformWebView().GetGlobal(Text(name));
    if (v.IsNullOrUndefined()) return false;
    stringToPString(v.text, value);
    return true;
}

void CPWebView::SetJavaScriptVarValue(const unsigned char* name, const unsigned char* value) {
    GetPlatformWebView().SetGlobal(Text(name), Text(value));
}

bool CPWebView::CallJavaScriptFunction(const unsigned char* name, const unsigned char* a1, const unsigned char* a2,
                                       const unsigned char* a3, const unsigned char* a4, const unsigned char* a5) {
    std::vector<std::string> arguments;
    for (const unsigned char* a : {a1, a2, a3, a4, a5})
        if (a) arguments.push_back(Text(a));
    return !GetPlatformWebView().CallFunction(Text(name), arguments).IsUndefined();
}

// ---- the status placard

CPWebStatusView::CPWebStatusView(CPWebView* webView, CPWindow* window, CPPane* parent, uint32_t id, long left,
                                 long top, long width, long height, long resizing, bool flag)
    : CPPlacardView(window, parent, id, left, top, width, height, resizing), fWebView(webView), fFlag(flag) {
    if (fWebView) fWebView->AddListener(this, true);
}

CPWebStatusView::~CPWebStatusView() = default;

void CPWebStatusView::ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t code, void*) {
    if (sender == fWebView && broadcastClass == kCPWebViewBroadcastClass && code == kCPWebViewStatusChanged) Refresh();
}

void CPWebStatusView::DrawContents(CPGraphicEnv* env, Rect update, Rect) {
    if (!fWebView) return;
    unsigned char status[256];
    fWebView->GetStatus(status);
    env->ClearDrawingMode();
    env->SetForeColor(RGBColor{0, 0, 0});
    env->SetTextStyle(0, 10, 0, 1);
    env->DrawLeftString(short(update.left + 6), short(update.top + 14), status);
}

void CPWebStatusView::DescribeAccessibility(PlatformAccessibleInfo& info) {
    unsigned char status[256] = {0};
    if (fWebView) fWebView->GetStatus(status);
    CPDescribeAccessibleGroup(info, kCPAccessibleWebStatus, CPAccessibleText(status), PlatformAccessibleRole::Label);
}

// ---- windows opened by pages

CPSubWebViewWindowOwner::CPSubWebViewWindowOwner(CPWebView* opener, CPPlateformWindowOwnerSupervisor& supervisor)
    : CPWindowOwner(supervisor), fOpener(opener) {
    KillWindowOnDelete(true);
    SetWindow(new CPWindow(this, kCPDocumentWindow, nullptr, 14 /* resizable, closable */, nullptr));
}

CPSubWebViewWindowOwner::~CPSubWebViewWindowOwner() {
    delete fWebView;
    fWebView = nullptr;
}
