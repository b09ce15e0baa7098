#include "app/VUVGlobalPreferences.h"

#include "app/VUVContainer.h"
#include "core/CPQuestions.h"
#include "core/CPString.h"
#include "group/VUVUserPreferences.h"
#include "platform/Files.h"
#include "platform/UserInteraction.h"

#include <algorithm>
#include <cstring>

VUVGlobalPreferences* gGlobalPrefs = nullptr;

namespace {

constexpr char kDefaultUserAgent[] =
    "Mozilla/5.0 (Macintosh; U; Intel Mac OS X 10_5_5; fr-fr) AppleWebKit/525.18 (KHTML, like Gecko) "
    "Version/3.1.2 Safari/525.20.1";

void ToPascal(const char* text, unsigned char* out) {
    const size_t n = std::min<size_t>(255, std::strlen(text));
    out[0] = uint8_t(n);
    std::memcpy(out + 1, text, n);
}

enum : short { kGroupPromptList = 353, kGroupPromptIndex = 1, kFoldersList = 361, kSampleIndex = 7 };

} // namespace

VUVGlobalPreferences::~VUVGlobalPreferences() {
    if (auto* group = VUVGetUserPreferences()) group->ForgetStandardProviders(this);
}

#define KMB_BOOL_PREF(Name, key, fallback)                                                                   \
    bool VUVGlobalPreferences::Get##Name() {                                                                 \
        bool value = fallback;                                                                               \
        ReadPreference(key, fallback, &value);                                                               \
        return value;                                                                                        \
    }                                                                                                        \
    void VUVGlobalPreferences::Set##Name(bool value) {                                                       \
        WritePreference(key, value);                                                                         \
    }
#define KMB_LONG_PREF(Name, key, fallback)                                                                   \
    int32_t VUVGlobalPreferences::Get##Name() {                                                              \
        int32_t value = fallback;                                                                            \
        ReadPreference(key, int32_t(fallback), &value);                                                      \
        return value;                                                                                        \
    }                                                                                                        \
    void VUVGlobalPreferences::Set##Name(int32_t value) {                                                    \
        WritePreference(key, value);                                                                         \
    }

KMB_BOOL_PREF(CheckForNewVersion, "VUVCheckNewVersion:DoIt", true)
KMB_BOOL_PREF(WelcomeSound, "VUVWelcomeSound", true)
KMB_BOOL_PREF(LeftViewVisible, "VUVLeftView:Visible", true)
KMB_BOOL_PREF(LoadOnlineWebPages, "VUVLoadOnlineWebPages", true)
KMB_BOOL_PREF(ShowViewEnabled, "VUVShowView:Enabled", true)
KMB_BOOL_PREF(WebViewHasUserAgent, "VUVWebViewHasUserAgent", false)
KMB_LONG_PREF(LeftSplitterVPosition, "VUVLeftSplitter:Position:V", 200)
KMB_LONG_PREF(LeftSplitterHPosition, "VUVLeftSplitter:Position:H", 220)

int16_t VUVGlobalPreferences::GetNewVersionCheckDelay() {
    int32_t value = 7;
    ReadPreference("VUVCheckNewVersion:Delay", int32_t(7), &value);
    return int16_t(value);
}

void VUVGlobalPreferences::SetNewVersionCheckDelay(int16_t days) {
    WritePreference("VUVCheckNewVersion:Delay", int32_t(days));
}

uint32_t VUVGlobalPreferences::GetLastNewVersionCheckDate() {
    uint32_t date = 0;
    ReadDatePreference("VUVCheckNewVersion:LastDate", 0, &date);
    return date;
}

void VUVGlobalPreferences::SetLastNewVersionCheckDate(uint32_t date) {
    WriteDatePreference("VUVCheckNewVersion:LastDate", date);
}

bool VUVGlobalPreferences::GetShowViewTheme(unsigned char* theme) {
    return ReadPreference("VUVShowView:Theme", nullptr, theme);
}

void VUVGlobalPreferences::SetShowViewTheme(const unsigned char* theme) {
    WritePreference("VUVShowView:Theme", theme);
}

bool VUVGlobalPreferences::GetWebViewUserAgent(unsigned char* agent) {
    if (ReadPreference("VUVWebViewUserAgent", nullptr, agent)) return true;
    ToPascal(kDefaultUserAgent, agent);
    WritePreference("VUVWebViewUserAgent", static_cast<const unsigned char*>(agent));
    return false;
}

void VUVGlobalPreferences::SetWebViewUserAgent(const unsigned char* agent) {
    WritePreference("VUVWebViewUserAgent", agent);
}

bool VUVGlobalPreferences::GetMainWindowPosition(VUVWindowPosition* position) {
    int32_t top = 10, left = 10, bottom = 500, right = 800;
    bool all = ReadPreference("VUVMainWindow:Position:Top", int32_t(10), &top);
    all = ReadPreference("VUVMainWindow:Position:Left", int32_t(10), &left) && all;
    all = ReadPreference("VUVMainWindow:Position:Bottom", int32_t(500), &bottom) && all;
    all = ReadPreference("VUVMainWindow:Position:Right", int32_t(800), &right) && all;
    position->top = int16_t(top);
    position->left = int16_t(left);
    position->bottom = int16_t(bottom);
    position->right = int16_t(right);
    return all;
}

void VUVGlobalPreferences::SetMainWindowPosition(const VUVWindowPosition& position) {
    WritePreference("VUVMainWindow:Position:Top", int32_t(position.top));
    WritePreference("VUVMainWindow:Position:Left", int32_t(position.left));
    WritePreference("VUVMainWindow:Position:Bottom", int32_t(position.bottom));
    WritePreference("VUVMainWindow:Position:Right", int32_t(position.right));
}

bool VUVGlobalPreferences::GetSMTPPreferences(unsigned char* server, int32_t* port, bool* authentication,
                                              unsigned char* login, unsigned char* password) {
    server[0] = login[0] = password[0] = 0;
    *port = 25;
    *authentication = false;
    if (!ReadPreference("KMBSMTP:Server", nullptr, server)) {
        // No mail settings of the system are known here: the defaults stand.
        return true;
    }
    ReadPreference("KMBSMTP:Port", int32_t(25), port);
    if (HasPreference("KMBSMTP:HasAuthentification")) {
        ReadPreference("KMBSMTP:HasAuthentification", false, authentication);
        ReadPreference("KMBSMTP:Login", nullptr, login);
        ReadPreference("KMBSMTP:Password", nullptr, password);
    }
    return true;
}

void VUVGlobalPreferences::SetSMTPPreferences(const unsigned char* server, int32_t port, bool authentication,
                                              const unsigned char* login, const unsigned char* password) {
    WritePreference("KMBSMTP:Server", server);
    WritePreference("KMBSMTP:Port", port);
    WritePreference("KMBSMTP:HasAuthentification", authentication);
    WritePreference("KMBSMTP:Login", login);
    WritePreference("KMBSMTP:Password", password);
}

bool VUVGlobalPreferences::GetLastUserFileSpec(FSSpec* file) {
    if (!mHasLastGroup) return false;
    *file = mLastGroup;
    return true;
}

void VUVGlobalPreferences::SetUserFileSpec(const FSSpec& file) {
    mHasLastGroup = true;
    mLastGroup = file;
}

bool VUVGlobalPreferences::GetSampleUserFileSpec(FSSpec* file) {
    FSSpec examples;
    if (!gContainer || !gContainer->GetExamplesFolder(&examples)) return false;
    CPString name(kFoldersList, kSampleIndex);
    if (name.GetLength() == 0) return false;
    FSSpec sample;
    if (PlatformMakeSpec(PlatformSpecPath(examples), name, &sample) != 0) return false;
    PlatformItemInfo info;
    if (PlatformGetItemInfo(sample, &info) != 0 || info.isFolder) return false;
    *file = sample;
    return true;
}

bool VUVGlobalPreferences::GetAskedUserFileSpec(FSSpec*) {
    return false;
}

bool VUVGlobalPreferences::GetUserFileSpec(FSSpec* file) {
    return GetLastUserFileSpec(file) || GetSampleUserFileSpec(file) || GetAskedUserFileSpec(file);
}

namespace {
constexpr char kRecentKey[] = "VUVRecentDocuments";
}

void VUVGlobalPreferences::AddRecentDocument(const FSSpec& file) {
    const std::string path = PlatformSpecPath(file);
    if (path.empty()) return;
    std::vector<std::string> recent = GetRecentDocuments();
    recent.erase(std::remove(recent.begin(), recent.end(), path), recent.end());
    recent.insert(recent.begin(), path);
    if (recent.size() > kMaxRecentDocuments) recent.resize(kMaxRecentDocuments);
    WritePreference(kRecentKey, recent);
}

std::vector<std::string> VUVGlobalPreferences::GetRecentDocuments() {
    std::vector<std::string> recent;
    ReadPreference(kRecentKey, &recent);
    return recent;
}

void VUVGlobalPreferences::ClearRecentDocuments() {
    RemovePreference(kRecentKey);
}

void VUV5GlobalPreferences::IGlobalPreferences() {
    try {
        mHasLastGroup = ReadPreference("VUVLastGroup:Path", &mLastGroup);
    } catch (const std::bad_alloc&) {
        throw; // out of memory is never answered by a default
    } catch (...) {
        // A preference that cannot be read is none.
        mHasLastGroup = false;
    }
}

void VUV5GlobalPreferences::SetUserFileSpec(const FSSpec& file) {
    VUVGlobalPreferences::SetUserFileSpec(file);
    WritePreference("VUVLastGroup:Path", file);
    Synchronize();
}

bool VUV5GlobalPreferences::GetAskedUserFileSpec(FSSpec* file) {
    const PlatformMessage message = CPListMessage(kGroupPromptList, kGroupPromptIndex);
    FSSpec chosen;
    if (!PlatformUI().ChooseFile(message, nullptr, {CPFourCC("SOC3"), CPFourCC("USR3")}, chosen))
        return false;
    SetUserFileSpec(chosen);
    *file = chosen;
    return true;
}
