#include "accountmodules/VUVCompteWeb.h"

#include "account/VUVCompte.h"
#include "account/VUVCompteWindows.h"
#include "app/VUVGlobalPreferences.h"
#include "core/CPDates.h"
#include "core/CPFileStream.h"
#include "core/CPFiles.h"
#include "core/CPNumbers.h"
#include "core/CPQuestions.h"
#include "core/CPString.h"
#include "core/CPSystemHelpers.h"
#include "core/CocoaStrings.h"
#include "group/VUVUserPreferences.h"
#include "mainwindow/VUVMainWindowWeb.h"
#include "platform/FileCalls.h"
#include "platform/event/PlatformEvent.h"
#include "platform/kit/PlatformControl.h"
#include "platform/web/PlatformWebEngine.h"
#include "platform/wm/PlatformWindow.h"
#include "records/OperationAuto.h"
#include "records/Schedules.h"
#include "records/VUVCompteListPrefs.h"
#include "script/CPWebAccess.h"
#include "ui/CPControl.h"
#include "ui/CPTextField.h"
#include "ui/CPViewToolbarView.h"
#include "ui/CPWindow.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>

bool gVUVCompteWebDebugMode = false;

namespace {

// Resizing flags: following the parent's width, its size, its bottom edge.
constexpr long kFollowWidth = 16, kFollowSize = 16 | 32, kFollowBottom = 1;
constexpr short kStripHeight = 34, kStatusHeight = 20, kButtonTop = 3, kButtonWidth = 40, kButtonHeight = 26;
constexpr short kNavigationWidth = 80, kFieldTop = 5, kFieldHeight = 22;
enum : uint32_t { kStripID = 1, kWebID = 2, kStatusID = 3 };

// A Pascal string's bytes.
std::string Chars(const unsigned char* p) {
    return p ? std::string(reinterpret_cast<const char*>(p + 1), p[0]) : std::string();
}

void SetPascal(unsigned char* out, const std::string& text) {
    out[0] = uint8_t(std::min<size_t>(text.size(), 255));
    std::memcpy(out + 1, text.data(), out[0]);
}

bool EndsWithPDF(const unsigned char* name) { return name && CPStrEndsWith(name, CPString(".pdf"), false); }

// The settings' home address, or none: the default "https://" names no site yet.
bool HasHomeAddress(const VUVComptePointagePrefs& prefs) {
    const std::string url = Chars(prefs.url);
    const size_t scheme = url.find("://");
    return !url.empty() && (scheme == std::string::npos || scheme + 3 < url.size());
}

// ---- the log files on the desktop

// Appends one record to a file of the desktop, made when missing ('TEXT' of 'ttxt')
// and readable by the user only: links may carry what opens a session.
void AppendRecord(const char* fileName, const std::string& record) {
    FSSpec desktop;
    if (PlatformFindFolder(PlatformFolderKind::Desktop, false, &desktop) != 0) return;
    unsigned char name[64];
    SetPascal(name, fileName);
    FSSpec spec;
    CPGetSubFile(desktop, name, &spec);
    CPFileStream file(spec);
    if (!file.Exists()) file.Create(CPFourCC("ttxt"), CPFourCC("TEXT"), false);
    std::error_code ec;
    std::filesystem::permissions(PlatformSpecPath(spec),
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::replace, ec);
    file.Open(kCPWriteAccess);
    file.SetMarker(0, kCPFromEnd);
    const std::string line = record + "\r";
    int32_t count = int32_t(line.size());
    file.WriteData(line.data(), &count);
    file.Close();
}

// The last part of a name a site proposes, without what could lead elsewhere.
void CleanSiteName(unsigned char* name) {
    std::string text = Chars(name);
    const size_t cut = text.find_last_of("/\\:");
    if (cut != std::string::npos) text.erase(0, cut + 1);
    std::string clean;
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) clean += c;
    const size_t first = clean.find_first_not_of(". ");
    clean = first == std::string::npos ? std::string() : clean.substr(first);
    SetPascal(name, clean.empty() ? std::string("telechargement") : clean);
}

// A new empty file of the user's cache folder for one PDF download, readable by the
// user only; false when none can be made.
bool MakePDFTemporary(FSSpec* file) {
    FSSpec caches;
    if (PlatformFindFolder(PlatformFolderKind::Caches, true, &caches) != 0) return false;
    std::string path = PlatformSpecPath(caches) + "/Releve-XXXXXX.pdf";
    const int fd = PlatformSysMkostemps(path.data(), 4, 0);
    if (fd < 0) return false;
    PlatformSysClose(fd);
    if (PlatformPathToSpec(path, file) != 0) {
        PlatformSysUnlink(path.c_str());
        return false;
    }
    return true;
}

std::string CompteName(const FSSpec& compte) { return Chars(compte.name); }

// An alert of the list with ^1 and ^2 replaced, told with its list and index.
void AlertWith(short index, const std::string& p1, const std::string& p2 = {}) {
    CPString text(kVUVCompteWebStrings, index);
    unsigned char value[256];
    SetPascal(value, p1);
    CPStrInsertVar(text, 1, value);
    SetPascal(value, p2);
    CPStrInsertVar(text, 2, value);
    CPAsk().Alert(PlatformMessage{kVUVCompteWebStrings, index, Chars(text)});
}

} // namespace

// ---------------------------------------------------------------- logs

void VUVCompteWebViewLog(const unsigned char* text) { AppendRecord("VUV_WEB_LOG", Chars(text)); }

std::string VUVMaskQueryValues(const std::string& query) {
    std::string masked;
    size_t start = 0;
    while (start <= query.size()) {
        size_t end = query.find_first_of("&;", start);
        if (end == std::string::npos) end = query.size();
        const std::string pair = query.substr(start, end - start);
        const size_t equal = pair.find('=');
        if (!pair.empty()) masked += equal == std::string::npos ? std::string("***") : pair.substr(0, equal) + "=***";
        if (end == query.size()) break;
        masked += query[end];
        start = end + 1;
    }
    return masked;
}

void VUVCompteWebLinkLog(const unsigned char* path, const unsigned char* query) {
    // Only the path and the names of the query's fields: their values may open a session.
    AppendRecord("VUV_WEB_LINK", Chars(path) + "\t" + VUVMaskQueryValues(Chars(query)));
}

void VUVCompteWebMimeLog(const unsigned char* mimeType) { AppendRecord("VUV_WEB_MIME", Chars(mimeType)); }

namespace {
void Log(const char* text) {
    if (!gVUVCompteWebDebugMode) return;
    unsigned char p[256];
    SetPascal(p, text);
    VUVCompteWebViewLog(p);
}
} // namespace

// ---------------------------------------------------------------- balances

bool VUVReadSoldeText(const unsigned char* selected, double* solde) {
    std::string kept;
    bool digit = false;
    for (char c : Chars(selected)) {
        if ((c >= '0' && c <= '9') || c == '-' || c == '.' || c == ',') {
            if (kept.size() == 255) break;
            kept += c;
            digit = digit || (c >= '0' && c <= '9');
        }
    }
    // Signs and separators alone are no amount (the number format would read them as 0).
    if (!digit) return false;
    const size_t dot = kept.rfind('.'), comma = kept.rfind(',');
    if (dot != std::string::npos && comma != std::string::npos) {
        // Both kinds: the last one separates the decimals, the other the thousands
        // ("1.234,56" and "1,234.56" are both 1234.56).
        const char decimal = dot > comma ? '.' : ',';
        std::string number;
        for (char c : kept) {
            if (c == decimal) number += char(CPGetDecimalChar());
            else if (c != '.' && c != ',') number += c;
        }
        kept = number;
    }
    unsigned char text[256];
    SetPascal(text, kept);
    double value = 0;
    if (!MacStrToNum(text, value)) return false;
    *solde = value;
    return true;
}

// ---------------------------------------------------------------- the web view

VUVCompteWebView::VUVCompteWebView(VUVCompteWeb& module, CPWindowOwner* owner, VUVCompteWebView* parent,
                                   CPWindow* window, CPPane* pane, uint32_t id, long left, long top, long width,
                                   long height, long resizing)
    : CPWebView(module.GetSupervisor(), window, pane, id, left, top, width, height, resizing, &module),
      mModule(module), mOwner(owner), mParent(parent) {
    if (mParent && mOwner) mParent->AddSubWebViewOwner(*mOwner);
}

VUVCompteWebView::~VUVCompteWebView() {
    if (mParent && mOwner) mParent->RemoveSubWebViewOwner(*mOwner);
    // The windows this one opened go with it, and theirs with them.
    while (!mSubOwners.empty()) {
        CPWindowOwner* owner = mSubOwners.back();
        mSubOwners.pop_back();
        delete owner;
    }
}

void VUVCompteWebView::AddSubWebViewOwner(CPWindowOwner& owner) {
    if (std::find(mSubOwners.begin(), mSubOwners.end(), &owner) == mSubOwners.end()) mSubOwners.push_back(&owner);
}

void VUVCompteWebView::RemoveSubWebViewOwner(CPWindowOwner& owner) {
    mSubOwners.erase(std::remove(mSubOwners.begin(), mSubOwners.end(), &owner), mSubOwners.end());
}

bool VUVCompteWebView::DownloadLinkClick(const unsigned char* path, const unsigned char* query) {
    if (gVUVCompteWebDebugMode) {
        Log("DownloadLinkClick");
        VUVCompteWebLinkLog(path, query);
    }
    return CPWebView::DownloadLinkClick(path, query);
}

bool VUVCompteWebView::DownloadFile(const unsigned char* mimeType) {
    if (gVUVCompteWebDebugMode) {
        Log("DownloadFile");
        VUVCompteWebMimeLog(mimeType);
    }
    if (!mimeType) return false;
    static constexpr const char* kStatementTypes[] = {
        "text/x-bank-data",           "text/ofx",
        "text/qif",                   "application/x-msmoney",
        "application/x-quicken",      "application/x-ecriture-qif",
        "application/x-ecriture-ofx", "application/x-ecriture-msmoney",
        "application/x-ecriture-quicken", "application/ofx",
        "application/x-csv",
    };
    for (const char* type : kStatementTypes)
        if (CPEqualString(mimeType, CPString(type), false)) return true;
    // Every application type is a document to keep, PDF statements among them.
    if (CPStrBeginsWith(mimeType, CPString("application/"), false)) return true;
    return CPWebView::DownloadFile(mimeType);
}

void VUVCompteWebView::PageLoadingFinished() {
    CPWebView::PageLoadingFinished();
    mModule.UpdateNavigation();
}

void VUVCompteWebView::PageLoadingStarted(const unsigned char* url) {
    mModule.DisplayURL(url);
    if (gGlobalPrefs && gGlobalPrefs->GetWebViewHasUserAgent()) {
        Str255 agent = {};
        gGlobalPrefs->GetWebViewUserAgent(agent);
        SetUserAgent(agent);
    }
    CPWebView::PageLoadingStarted(url);
}

CPWebView* VUVCompteWebView::OpenNewWebView(const unsigned char*) {
    auto* owner = new CPSubWebViewWindowOwner(this, GetSupervisor());
    auto* view = new VUVCompteWebView(mModule, owner, this, owner->GetWindow(), nullptr, 1, 0, 0, -1, -1, kFollowSize);
    Log("OpenNewWebView");
    owner->SetWebView(view);
    return view;
}

void VUVCompteWebView::DownloadDidBegin(uint32_t, const unsigned char*) {
    Log("DownloadDidBegin");
    mDownloading = true;
}

bool VUVCompteWebView::GetDownloadDestination(uint32_t, const unsigned char*, FSSpec* folder, unsigned char* name,
                                              bool* replace) {
    Log("GetDownloadDestination");
    SetLastDownloadConfirmed(false, nullptr);
    // A PDF whose download never finished leaves nothing behind.
    if (mPDFPending) CPDeleteFile(mPDFTemporary);
    mPDFPending = false;
    if (!folder || !name || !replace) return false;
    CleanSiteName(name);
    if (EndsWithPDF(name)) {
        Log("\t-> PDF");
        // Each PDF waits in a file of its own until the user says its statement number.
        FSSpec temporary;
        if (!MakePDFTemporary(&temporary)) return false;
        FSSpec caches;
        PlatformPathToSpec(temporary.folder, &caches);
        *folder = caches;
        CPStrCopy(temporary.name, name);
        mPDFTemporary = temporary;
        mPDFPending = true;
        SetLastDownloadConfirmed(true, &mPDFTemporary);
        *replace = true;
        return true;
    }
    Log("\t-> Not PDF");
    VUVUserPreferences* group = VUVGetUserPreferences();
    if (!group) return false;
    FSSpec current, compte;
    mModule.GetCompte().GetCompteIdentifier(current);
    bool isCard = false;
    Str255 card = {};
    if (!group->ChooseReleveInternetCompte(current, true, &compte, &isCard, card)) return false;
    FSSpec statements;
    if (!group->GetRelevesInternetFolder(compte, &statements, true)) {
        // The file is not lost: the user says where it goes instead.
        AlertWith(kVUVCompteWebNoFolderIndex, CompteName(compte));
        return false;
    }
    FSSpec file;
    // The site's name only lends its extension: the group names the file in the folder.
    const bool confirmed = isCard ? group->GetReleveCarteFileSpec(compte, card, name, &file)
                                  : group->GetReleveInternetFileSpec(compte, name, &file);
    *replace = isCard;
    SetLastDownloadConfirmed(confirmed, &file);
    if (!confirmed) return false;
    *folder = statements;
    CPStrCopy(file.name, name);
    return true;
}

void VUVCompteWebView::SetLastDownloadConfirmed(bool confirmed, const FSSpec* file) {
    mConfirmed = confirmed;
    if (confirmed && file) mLastDownload = *file;
    if (mParent) mParent->SetLastDownloadConfirmed(confirmed, file);
}

void VUVCompteWebView::DownloadDidFinish(uint32_t, const unsigned char*) {
    Log("DownloadDidFinish");
    mDownloading = false;
    if (mPDFPending) {
        mPDFPending = false;
        if (EndsWithPDF(mPDFTemporary.name)) {
            Log("\t-> PDF");
            FilePDF();
        }
    }
    mModule.DownloadDidFinish(mLastDownload);
}

void VUVCompteWebView::FilePDF() {
    VUVUserPreferences* group = VUVGetUserPreferences();
    const FSSpec temporary = mPDFTemporary;
    FSSpec current, compte;
    mModule.GetCompte().GetCompteIdentifier(current);
    if (!group || !group->ChooseRelevePDFCompte(current, &compte)) {
        // Declined: the temporary copy is of no use to anyone.
        CPDeleteFile(temporary);
        return;
    }
    Str255 number = {};
    for (;;) {
        if (!CPAskDialog(kVUVCompteWebStrings, kVUVCompteWebPDFNumberIndex, number)) {
            CPDeleteFile(temporary);
            return;
        }
        if (number[0] != 0) break;
        CPBeep();
    }
    FSSpec pdfFolder, file, destination;
    const bool filed = group->GetRelevePDFFolder(compte, &pdfFolder, true) &&
                       group->GetRelevePDFFileSpec(compte, number, &file) &&
                       PlatformPathToSpec(file.folder, &destination) == 0 &&
                       CPCopyFile(temporary, destination, file.name);
    if (!filed) {
        // The download stays where it is, and the user learns where.
        AlertWith(kVUVCompteWebPDFNotFiledIndex, CompteName(compte), PlatformSpecPath(temporary));
        return;
    }
    CPDeleteFile(temporary);
}

// ---------------------------------------------------------------- the status

VUVCompteWebBottomView::VUVCompteWebBottomView(VUVCompteWeb& module, VUVCompteWebView& view, CPWindow* window,
                                               CPPane* parent, uint32_t id, long left, long top, long width,
                                               long height, long resizing, bool flag)
    : CPWebStatusView(&view, window, parent, id, left, top, width, height, resizing, flag), mModule(module) {
    mModule.SetBottomView(this);
}

VUVCompteWebBottomView::~VUVCompteWebBottomView() {
    if (mModule.GetBottomView() == this) mModule.SetBottomView(nullptr);
}

// ---------------------------------------------------------------- the module

VUVCompteWeb::VUVCompteWeb(VUVCompte& compte, bool registered)
    : VUVCompteModule(compte, kVUVCompteWebModule), mRegistered(registered) {
    if (mRegistered) compte.SetModuleWindow(kVUVWebModule, this);
    if (!gVUVCompteWebDebugMode && (CPGetKeyModifiers() & kPlatformOptionKey) &&
        CPConfirmDialog(kVUVCompteWebStrings, kVUVCompteWebDebugIndex))
        gVUVCompteWebDebugMode = true;
}

VUVCompteWeb::~VUVCompteWeb() {
    // The status first: it listens to the page.
    if (mOwnBottom) {
        mOwnBottom->DetachFromParent();
        delete mOwnBottom;
        mOwnBottom = nullptr;
    }
    if (mStrip) {
        mStrip->DetachFromParent();
        delete mStrip;  // with its controls
        mStrip = nullptr;
        mNavigation = nullptr;
        mAddressField = nullptr;
    }
    if (mOwnView) {
        if (mWebView == mOwnView) mWebView = nullptr;
        mOwnView->DetachFromParent();
        delete mOwnView;
        mOwnView = nullptr;
    }
    if (mRegistered && GetCompte().GetCompteWeb() == this) GetCompte().SetModuleWindow(kVUVWebModule, nullptr);
}

void VUVCompteWeb::ICompteWeb(CPWindow* window) {
    ICompteModule(window);
    CPWindow* w = GetWindow();
    if (!w || !OwnsWindow()) return;
    w->SetName(CPString(kVUVCompteWebStrings, kVUVCompteWebTitleIndex));
    BuildOwnWindow(w);
    w->Show();
    DoGoHome();
    if (PlatformWindow* platform = w->GetCocoaWindow(); platform && mAddressField)
        platform->MakeFirstResponder(mAddressField->GetPlatformControl());
}

void VUVCompteWeb::BuildOwnWindow(CPWindow* w) {
    Rect frame{};
    w->GetContainerFrame(&frame);
    const long width = frame.right - frame.left, height = frame.bottom - frame.top;
    Str255 text = {}, help = {};
    const unsigned char* none = reinterpret_cast<const unsigned char*>("");
    mStrip = new CPViewToolbarView(w, nullptr, kStripID, 0, 0, width, kStripHeight, kFollowWidth, false);
    mOwnView = new VUVCompteWebView(*this, nullptr, nullptr, w, nullptr, kWebID, 0, kStripHeight, width,
                                    std::max(40L, height - kStripHeight - kStatusHeight), kFollowSize);
    mWebView = mOwnView;
    mOwnBottom = new VUVCompteWebBottomView(*this, *mOwnView, w, nullptr, kStatusID, 0, height - kStatusHeight, width,
                                            kStatusHeight, kFollowWidth | kFollowBottom, false);

    mNavigation = new CPSegmentedControl(this, mOwnView, w, mStrip, 1, 0, kButtonTop, kNavigationWidth, kButtonHeight,
                                         0, kCPSegmentMomentary, kCPSegmentedPlain);
    mNavigation->AddImageSegment(stringToPString("vtb_nav_previous.png", text), kVUVCompteWebBack, false);
    mNavigation->AddImageSegment(stringToPString("vtb_nav_next.png", text), kVUVCompteWebForward, false);
    if (PlatformSegmentedControl* segments = mNavigation->GetPlatformSegmentedControl()) {
        segments->SetLabel(0, "Page précédente");
        segments->SetLabel(1, "Page suivante");
        segments->SetIdentifier("navigation");
        segments->SetAccessibleName("Pages précédente et suivante");
    }
    mStrip->AddControl(mNavigation, kVUVViewToolbarLeft);
    const auto button = [&](const char* image, const char* tip, uint32_t command, VUVViewToolbarItemPosition where) {
        auto* b = new CPImageButton(stringToPString(image, text), stringToPString(tip, help), this, mOwnView, command,
                                    w, mStrip, 1, 0, kButtonTop, kButtonWidth, kButtonHeight, 0, kCPMomentaryButton,
                                    none);
        mStrip->AddControl(b, where);
        b->UpdateState();
    };
    button("vtb_web_home.tiff", "Retourner à la page d'accueil de la banque", kVUVCompteWebHome, kVUVViewToolbarLeft);
    button("vtb_web_reload.tiff", "Actualiser la page courante", kVUVCompteWebReload, kVUVViewToolbarLeft);
    button("vtb_web_stop.tiff", "Arrêter le chargement de la page en cours", kVUVCompteWebStop, kVUVViewToolbarLeft);
    mAddressField = new CPTextField(this, mOwnView, kVUVCompteWebLoadURL, w, mStrip, 1, 0, kFieldTop, 200,
                                    kFieldHeight, 0, none, false, 255, false);
    if (PlatformControl* field = mAddressField->GetPlatformControl()) {
        field->SetToolTip("Adresse de la page");
        field->SetAccessibleName("Adresse de la page");
        field->SetIdentifier("adresse");
    }
    mStrip->AddControl(mAddressField, kVUVViewToolbarStretching);
    button("vtb_web_browser.tiff", "Afficher la page courante dans le navigateur par défaut",
           kVUVCompteWebViewInBrowser, kVUVViewToolbarRight);
    UpdateNavigation();
}

void VUVCompteWeb::UpdateNavigation() {
    PlatformSegmentedControl* segments = mNavigation ? mNavigation->GetPlatformSegmentedControl() : nullptr;
    if (!segments || !mWebView) return;
    segments->SetEnabled(0, mWebView->CanGoBack());
    segments->SetEnabled(1, mWebView->CanGoForward());
}

uint32_t VUVCompteWeb::GetModuleType() { return CPFourCC("eWeb"); }

void VUVCompteWeb::GetURLEditField(unsigned char* text) {
    if (!text) return;
    text[0] = 0;
    if (mAddressField) mAddressField->GetText(text, 255);
}

void VUVCompteWeb::DisplayURL(const unsigned char* url) {
    if (mAddressField) mAddressField->SetText(url, -1, false);
    UpdateNavigation();
}

bool VUVCompteWeb::CheckAddress(const unsigned char* url, bool tell) {
    if (VUVMainWindowWebDisplay::IsTypedAddressAllowed(stringWithPString(url))) return true;
    if (tell) CPAlertDialog(kVUVCompteWebStrings, kVUVCompteWebBadAddressIndex);
    return false;
}

void VUVCompteWeb::DoGoHome() {
    VUVComptePointagePrefs prefs;
    GetCompte().GetPrefs(prefs);
    if (!mWebView || !HasHomeAddress(prefs) || !CheckAddress(prefs.url, true)) return;
    mWebView->SetURL(prefs.url);
}

void VUVCompteWeb::DoSaveURL(const unsigned char* url) {
    if (!url || !CheckAddress(url, true)) return;
    VUVComptePointagePrefs prefs;
    GetCompte().GetPrefs(prefs);
    CPStrCopy(url, prefs.url);
    GetCompte().SetPrefs(prefs);
}

void VUVCompteWeb::DoLoadURL(const unsigned char* url) {
    if (!mWebView || !url || !CheckAddress(url, true)) return;
    mWebView->SetURL(url);
    VUVComptePointagePrefs prefs;
    GetCompte().GetPrefs(prefs);
    if (HasHomeAddress(prefs) || !CPYesOrNotDialog(kVUVCompteWebStrings, kVUVCompteWebSaveHomeIndex)) return;
    mWebView->GetURL(prefs.url);
    GetCompte().SetPrefs(prefs);
}

void VUVCompteWeb::DoViewInBrowser(const unsigned char* url) {
    if (url && url[0] && CheckAddress(url, true)) CPDisplayWebBrowser(url);
}

namespace {

// The host of the home address; one without scheme is loaded as https.
std::string HomeHost(const std::string& home) {
    if (home.empty()) return {};
    return CPURLHost(home.find("://") == std::string::npos ? "https://" + home : home);
}

} // namespace

short VUVLoginRefusal(const std::string& page, const std::string& home) {
    const auto lower = [](std::string text) {
        for (char& c : text) c = char(std::tolower(static_cast<unsigned char>(c)));
        return text;
    };
    const std::string homeHost = HomeHost(home);
    if (homeHost.empty()) return kVUVCompteWebLoginNoHomeIndex;
    if (lower(page).rfind("https://", 0) != 0) return kVUVCompteWebLoginNotSecureIndex;
    if (CPURLHost(page) != homeHost) return kVUVCompteWebLoginOtherSiteIndex;
    return 0;
}

void VUVCompteWeb::DoWriteLogin() {
    if (!mWebView) return;
    VUVComptePointagePrefs prefs;
    GetCompte().GetPrefs(prefs);
    if (prefs.login[0] != 0) {
        // The login goes only to the bank's own site over a secure page: a page elsewhere
        // (a link followed, a redirect) would receive it too. The page judged is the one
        // shown, not the address last asked for.
        const std::string home = Chars(prefs.url);
        if (const short refusal = VUVLoginRefusal(mWebView->GetPlatformWebView().URL(), home)) {
            if (refusal == kVUVCompteWebLoginOtherSiteIndex)
                AlertWith(refusal, HomeHost(home));
            else
                CPAlertDialog(kVUVCompteWebStrings, refusal);
            return;
        }
        mWebView->EnterString(prefs.login);
        return;
    }
    Str255 selected = {};
    mWebView->GetSelectedText(selected);
    if (selected[0] == 0 || !CPConfirmDialog(kVUVCompteWebStrings, kVUVCompteWebSaveLoginIndex)) return;
    CPStrCopy(selected, prefs.login);
    GetCompte().SetPrefs(prefs);
}

void VUVCompteWeb::DoReadSolde() {
    if (!mWebView) return;
    Str255 selected = {};
    mWebView->GetSelectedText(selected);
    if (selected[0] == 0) return;
    double solde = 0;
    if (!VUVReadSoldeText(selected, &solde)) {
        CPAlertDialog(kVUVCompteWebStrings, kVUVCompteWebBadSoldeIndex);
        return;
    }
    VUVUserPreferences* group = VUVGetUserPreferences();
    if (!group) return;
    FSSpec current, compte;
    GetCompte().GetCompteIdentifier(current);
    if (!group->ChooseReleveInternetCompte(current, false, &compte, nullptr, nullptr)) return;
    try {
        group->SetReleveInternetSolde(compte, CPGetDate(), solde);
    } catch (const CPException&) {
        // Nothing was stored: the user must know the balance was not kept.
        AlertWith(kVUVCompteWebNoFolderIndex, CompteName(compte));
        return;
    }
    Str255 amount = {};
    MacNumToStr(solde, amount, group->GetDecimals(), group->GetThousands());
    AlertWith(kVUVCompteWebSoldeStoredIndex, Chars(amount), CompteName(compte));
}

void VUVCompteWeb::DoUserInitLastDate() {
    VUVCompteInternetPrefs prefs;
    GetCompte().GetPrefs(prefs);
    prefs.importDate = 0;
    GetCompte().SetPrefs(prefs);
}

void VUVCompteWeb::DoUserLastDateBackOneDay() {
    VUVCompteInternetPrefs prefs;
    GetCompte().GetPrefs(prefs);
    if (prefs.importDate == 0) return;
    prefs.importDate = DateOffset(prefs.importDate, -1, kTimeDays);
    GetCompte().SetPrefs(prefs);
}

void VUVCompteWeb::DownloadDidFinish(const FSSpec& file) {
    if (!mWebView || !mWebView->IsLastDownloadConfirmed() || EndsWithPDF(file.name)) return;
    if (CPYesOrNotDialog(kVUVCompteWebStrings, kVUVCompteWebReconcileIndex)) GoToRapprochementInternet();
}

void VUVCompteWeb::GoToRapprochementInternet() { GetCompte().DoUserShowInternet(); }

bool VUVCompteWeb::GetCommandState(uint32_t command, bool* enabled, bool* checked) {
    bool on = true;
    bool handled = true;
    switch (command) {
    case 8:
    case 9:
    case kVUVCompteWebHome:
    case kVUVCompteWebLoadURL:
    case kVUVCompteWebWriteLogin: break;
    case kVUVCompteWebCopy:
    case kVUVCompteWebReadSolde: on = mWebView && mWebView->CanCopy(); break;
    case 930: on = false; break;
    case kVUVCompteWebBack: on = mWebView && mWebView->CanGoBack(); break;
    case kVUVCompteWebForward: on = mWebView && mWebView->CanGoForward(); break;
    case kVUVCompteWebReload: on = mWebView && mWebView->CanReload(); break;
    case kVUVCompteWebStop: on = mWebView && mWebView->CanStopLoading(); break;
    case kVUVCompteWebSaveURL:
    case kVUVCompteWebViewInBrowser: {
        Str255 url = {};
        GetURLEditField(url);
        on = url[0] != 0;
        break;
    }
    case kVUVCompteWebLargerText: on = mWebView && mWebView->CanIncreaseTextSize(); break;
    case kVUVCompteWebSmallerText: on = mWebView && mWebView->CanDecreaseTextSize(); break;
    case kVUVCompteWebInitLastDate:
    case kVUVCompteWebLastDateBack: {
        VUVCompteInternetPrefs prefs;
        GetCompte().GetPrefs(prefs);
        on = prefs.importDate != 0;
        if (command == kVUVCompteWebInitLastDate) {
            // The menu item tells the date of the last import.
            Str255 name = {};
            GetCommandName(command, name);
            std::string text = Chars(name);
            if (const size_t open = text.find('('); open != std::string::npos)
                text.erase(open > 0 ? open - 1 : 0);
            if (on) {
                Str255 date = {};
                CPDateToShortString(prefs.importDate, date);
                text += " (" + Chars(date);
                if (text.size() < 255) text += ")";
            }
            SetPascal(name, text);
            SetCommandName(command, name);
        }
        break;
    }
    default: handled = false;
    }
    if (!handled) return VUVCompteModule::GetCommandState(command, enabled, checked);
    if (enabled) *enabled = on;
    return true;
}

bool VUVCompteWeb::DoCommand(uint32_t command) {
    Str255 url = {};
    switch (command) {
    case kVUVCompteWebCopy: if (mWebView) mWebView->DoCopy(); return true;
    case kVUVCompteWebHome: DoGoHome(); return true;
    case kVUVCompteWebBack: if (mWebView) mWebView->DoGoBack(); return true;
    case kVUVCompteWebForward: if (mWebView) mWebView->DoGoForward(); return true;
    case kVUVCompteWebReload: if (mWebView) mWebView->DoReload(); return true;
    case kVUVCompteWebStop: if (mWebView) mWebView->DoStopLoading(); return true;
    case kVUVCompteWebLoadURL: GetURLEditField(url); DoLoadURL(url); return true;
    case kVUVCompteWebSaveURL: GetURLEditField(url); DoSaveURL(url); return true;
    case kVUVCompteWebViewInBrowser: GetURLEditField(url); DoViewInBrowser(url); return true;
    case kVUVCompteWebLargerText: if (mWebView) mWebView->DoIncreaseTextSize(); return true;
    case kVUVCompteWebSmallerText: if (mWebView) mWebView->DoDecreaseTextSize(); return true;
    case kVUVCompteWebInitLastDate: DoUserInitLastDate(); return true;
    case kVUVCompteWebLastDateBack: DoUserLastDateBackOneDay(); return true;
    case kVUVCompteWebReadSolde: DoReadSolde(); return true;
    case kVUVCompteWebWriteLogin: DoWriteLogin(); return true;
    default: return VUVCompteModule::DoCommand(command);
    }
}

// ---------------------------------------------------------------- the account's command

void VUVShowCompteWeb(VUVCompte& compte) {
    VUVShowCompteModule(
        compte.GetCompteWeb(), [&] { return new VUVCompteWeb(compte, true); },
        [](VUVCompteWeb& web) { web.ICompteWeb(nullptr); });
}
