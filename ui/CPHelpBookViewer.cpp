#include "ui/CPHelpBookViewer.h"

#include "cocoa/CocoaWebViewController.h"
#include "core/CPString.h"
#include "core/CocoaStrings.h"
#include "platform/MacRoman.h"
#include "platform/TextUtils.h"
#include "ui/CPWebView.h"
#include "ui/CPWindow.h"
#include "ui/CPWindowOwner.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

// The help window: a document window whose title follows the page's, filled by a web view.
class CPHelpWindowOwner : public CPWindowOwner {
public:
    CPHelpWindowOwner(CPHelpBookViewer& viewer, CPPlateformWindowOwnerSupervisor& supervisor)
        : CPWindowOwner(supervisor), fViewer(viewer) {
        KillWindowOnDelete(true);
        CPWindowPos position{Rect{60, 80, 660, 880}};
        SetWindow(new CPWindow(this, kCPDocumentWindow, nullptr, 14 /* resizable, closable */, &position));
        fWebView = new CPWebView(supervisor, GetWindow(), nullptr, 1, 0, 0, -1, -1, 16 | 32, nullptr);
        fWebView->SetTitleWindow(GetWindow());
    }
    ~CPHelpWindowOwner() override {
        fViewer.fOwner = nullptr;
        delete fWebView;
    }
    CPWebView* WebView() const { return fWebView; }

private:
    CPHelpBookViewer& fViewer;
    CPWebView* fWebView;
};

namespace {

// A target of the index as a path inside the book: relative, never climbing out.
bool SafeTarget(const std::string& file) {
    if (file.empty() || file[0] == '/') return false;
    for (const auto& part : std::filesystem::path(file))
        if (part == "..") return false;
    return true;
}

// Whether a page, its links resolved, lies in the book: the folder of the book's file
// (its index or first page) once that folder's own links are resolved.
bool InsideBook(const std::string& page, const std::string& bookFile) {
    std::error_code ec;
    const std::filesystem::path root = std::filesystem::canonical(std::filesystem::path(bookFile).parent_path(), ec);
    if (ec) return false;
    const std::filesystem::path target = std::filesystem::canonical(page, ec);
    if (ec) return false;
    const auto [end, at] = std::mismatch(root.begin(), root.end(), target.begin(), target.end());
    return end == root.end() && at != target.end();
}

bool SameKeyword(const std::string& utf8, const unsigned char* keyword) {
    std::string macRoman;
    if (!PlatformUTF8ToMacRoman(utf8, macRoman)) return false;
    return PlatformEqualText(reinterpret_cast<const unsigned char*>(macRoman.data()), macRoman.size(), keyword + 1,
                             keyword[0], false, false);
}

}  // namespace

CPHelpBookViewer::CPHelpBookViewer(CPPlateformWindowOwnerSupervisor& supervisor, FileFinder finder)
    : fSupervisor(supervisor), fFinder(std::move(finder)) {}

CPHelpBookViewer::~CPHelpBookViewer() { delete fOwner; }

CPWebView* CPHelpBookViewer::GetWebView() const { return fOwner ? fOwner->WebView() : nullptr; }

std::optional<std::string> CPHelpBookViewer::FindPage(const unsigned char* book, const std::string& kind,
                                                      const unsigned char* key) const {
    FSSpec indexFile;
    if (!fFinder || !fFinder(book, CPString(kCPHelpBookIndexName), &indexFile)) return std::nullopt;
    const std::string indexPath = PlatformSpecPath(indexFile);
    std::ifstream in(indexPath);
    if (!in) return std::nullopt;
    const std::string wanted = kind == "keyword" ? std::string() : stringWithPString(key);
    std::string line, found;
    while (std::getline(in, line)) {
        line = CPTrimmed(line, " \t\r");
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string lineKind, first;
        words >> lineKind >> first;
        if (lineKind != kind) continue;
        std::string rest;
        std::getline(words, rest);
        rest = CPTrimmed(rest, " \t\r");
        if (kind == "keyword" ? SameKeyword(rest, key) : first == wanted) {
            found = kind == "keyword" ? first : rest;
            break;
        }
    }
    if (found.empty()) return std::nullopt;
    const size_t hash = found.find('#');
    const std::string file = found.substr(0, hash);
    if (!SafeTarget(file)) return std::nullopt;
    const std::string path = (std::filesystem::path(indexPath).parent_path() / file).string();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec) || !InsideBook(path, indexPath)) return std::nullopt;
    return PlatformFileURL(path, false) + (hash == std::string::npos ? std::string() : found.substr(hash));
}

bool CPHelpBookViewer::Show(const std::optional<std::string>& url) {
    if (!url) return false;
    if (!fOwner) fOwner = new CPHelpWindowOwner(*this, fSupervisor);
    // Asked before the window shows, as every web pane: a desktop's engine is made and
    // the page loaded once the window is on the screen, a headless one at once.
    fOwner->WebView()->Controller()->loadURL(*url);
    if (CPWindow* window = fOwner->GetWindow()) {
        window->Show();
        window->MoveToFront();
    }
    return true;
}

bool CPHelpBookViewer::ShowHelpPage(const unsigned char* book, int32_t page) {
    std::optional<std::string> url = FindPage(book, "page", CPString(std::to_string(page).c_str()));
    // A book without a numbered first page opens at its index page.
    if (!url && page == 0) {
        FSSpec file;
        std::error_code ec;
        if (fFinder && fFinder(book, CPString("index.html"), &file) &&
            std::filesystem::is_regular_file(PlatformSpecPath(file), ec) &&
            InsideBook(PlatformSpecPath(file), PlatformSpecPath(file)))
            url = PlatformFileURL(PlatformSpecPath(file), false);
    }
    return Show(url);
}

bool CPHelpBookViewer::ShowHelpAnchor(const unsigned char* book, int32_t anchor) {
    return Show(FindPage(book, "anchor", CPString(std::to_string(anchor).c_str())));
}

bool CPHelpBookViewer::ShowHelpKeyword(const unsigned char* book, const unsigned char* keyword) {
    if (!keyword || keyword[0] == 0) return false;
    return Show(FindPage(book, "keyword", keyword));
}
