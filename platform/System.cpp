#include "platform/System.h"

#include "platform/TextUtils.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <pwd.h>
#include <sys/random.h>
#include <syslog.h>
#include <unistd.h>
#include <vector>

namespace {

std::optional<uint16_t> sSystemVersion;
std::map<std::string, std::string> sBundleValues;
bool sFront = true;
uint16_t sModifiers = 0;
PlatformRect sScreen{0, 0, 800, 1280};
uint32_t sBeeps = 0;
std::function<void(std::string_view)> sLogSink;
PlatformNotification* sInstalled = nullptr;

constexpr uint16_t kOurSystemVersion = 0x1050;

struct Font {
    int16_t number;
    std::string name;
};

std::vector<Font>& Fonts() {
    static std::vector<Font> fonts = {
        {0, "Chicago"}, {2, "New York"},   {3, "Geneva"},   {4, "Monaco"},
        {20, "Times"},  {21, "Helvetica"}, {22, "Courier"}, {23, "Symbol"},
    };
    return fonts;
}

const Font* FindFont(const unsigned char* name) {
    for (const Font& f : Fonts())
        if (PlatformEqualText(reinterpret_cast<const unsigned char*>(f.name.data()), f.name.size(), name + 1,
                              name[0], false, true))
            return &f;
    return nullptr;
}

} // namespace

uint16_t PlatformSystemVersion() {
    return sSystemVersion.value_or(kOurSystemVersion);
}

void PlatformSetSystemVersion(std::optional<uint16_t> version) {
    sSystemVersion = version;
}

std::string PlatformUserFullName() {
    const passwd* pw = getpwuid(getuid());
    if (!pw || !pw->pw_gecos) return {};
    std::string gecos(pw->pw_gecos);
    return gecos.substr(0, gecos.find(',')); // the full name is the first field
}

bool PlatformRandomBytes(void* buffer, size_t size) {
    return ::getrandom(buffer, size, 0) == ssize_t(size);
}

std::string PlatformMachineModel() {
    std::ifstream in("/sys/devices/virtual/dmi/id/product_name");
    std::string line;
    std::getline(in, line);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r'))
        line.pop_back();
    return line;
}

bool PlatformGetBundleValue(const std::string& key, std::string& value) {
    auto it = sBundleValues.find(key);
    if (it == sBundleValues.end()) return false;
    value = it->second;
    return true;
}

void PlatformSetBundleValue(const std::string& key, std::optional<std::string> value) {
    if (value)
        sBundleValues[key] = *value;
    else
        sBundleValues.erase(key);
}

bool PlatformApplicationIsFront() {
    return sFront;
}

void PlatformSetApplicationFront(bool front) {
    sFront = front;
}

uint16_t PlatformGetModifierKeys() {
    return sModifiers;
}

void PlatformSetModifierKeys(uint16_t modifiers) {
    sModifiers = modifiers;
}

PlatformRect PlatformScreenBounds() {
    return sScreen;
}

void PlatformSetScreenBounds(const PlatformRect& bounds) {
    sScreen = bounds;
}

void PlatformBeep() {
    ++sBeeps;
}

uint32_t PlatformBeepCount() {
    return sBeeps;
}

void PlatformLog(std::string_view utf8) {
    if (sLogSink) {
        sLogSink(utf8);
        return;
    }
    // The text is data, never a format.
    syslog(LOG_NOTICE, "%.*s", int(utf8.size()), utf8.data());
}

void PlatformSetLogSink(std::function<void(std::string_view)> sink) {
    sLogSink = std::move(sink);
}

int16_t PlatformNMInstall(PlatformNotification* request) {
    if (!request || request->qType != kPlatformNMType) return kNmTypErr;
    sInstalled = request;
    return kNoErr;
}

int16_t PlatformNMRemove(PlatformNotification* request) {
    if (!request || request != sInstalled) return kNmTypErr;
    sInstalled = nullptr;
    return kNoErr;
}

const PlatformNotification* PlatformNMInstalled() {
    return sInstalled;
}

int16_t PlatformGetFNum(const unsigned char* name) {
    const Font* f = name ? FindFont(name) : nullptr;
    return f ? f->number : 0;
}

void PlatformGetFontName(int16_t number, unsigned char* name) {
    name[0] = 0;
    for (const Font& f : Fonts())
        if (f.number == number) {
            const size_t n = std::min<size_t>(255, f.name.size());
            name[0] = uint8_t(n);
            std::memcpy(name + 1, f.name.data(), n);
            return;
        }
}

std::vector<std::string> PlatformFontNames() {
    std::vector<std::string> names;
    for (const Font& f : Fonts()) names.push_back(f.name);
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
            return PlatformFoldChar(uint8_t(x), false, true) < PlatformFoldChar(uint8_t(y), false, true);
        });
    });
    return names;
}

int16_t PlatformAddFontFamily(const unsigned char* name) {
    if (!name || name[0] == 0) return 0;
    if (const Font* f = FindFont(name)) return f->number;
    int16_t next = 1024;
    for (const Font& f : Fonts())
        next = std::max<int16_t>(next, int16_t(f.number + 1));
    Fonts().push_back(Font{next, std::string(reinterpret_cast<const char*>(name + 1), name[0])});
    return next;
}
