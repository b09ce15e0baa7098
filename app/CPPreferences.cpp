#include "app/CPPreferences.h"

#include "core/CPString.h"
#include "platform/Files.h"
#include "platform/MacRoman.h"

#include <plist/plist.h>

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Keys whose values are secrets: kept in the owner-only file.
bool IsSecretKey(std::string_view key) {
    return key == "KMBSMTP:Password";
}

// Seconds from 1 January 1904 (our dates) to 1 January 2001 (property-list dates).
constexpr int64_t kPlistEpochOffset = 3061152000;

struct Store {
    plist_t plain = nullptr;
    plist_t secrets = nullptr;
    bool loaded = false;
    bool plainDirty = false;
    bool secretsDirty = false;

    ~Store() { Forget(); }
    void Forget() {
        if (plain) plist_free(plain);
        if (secrets) plist_free(secrets);
        plain = secrets = nullptr;
        loaded = plainDirty = secretsDirty = false;
    }
};

Store& TheStore() {
    static Store store;
    return store;
}

std::string PlainPath() {
    return CPPreferences::StoreFolder() + "/preferences.plist";
}
std::string SecretsPath() {
    return CPPreferences::StoreFolder() + "/secrets.plist";
}

plist_t ReadDict(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return plist_new_dict();
    std::stringstream text;
    text << in.rdbuf();
    const std::string bytes = text.str();
    plist_t root = nullptr;
    if (!bytes.empty()) plist_from_xml(bytes.data(), uint32_t(bytes.size()), &root);
    if (root && plist_get_node_type(root) == PLIST_DICT) return root;
    if (root) plist_free(root);
    return plist_new_dict(); // an unreadable file counts as empty: every value falls back to its default
}

// Written whole into a temporary beside it, then renamed over it; mode 0600 for both files
// (the plain file holds paths of the user's documents).
bool WriteDict(plist_t dict, const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(CPPreferences::StoreFolder(), ec);
    ::chmod(CPPreferences::StoreFolder().c_str(), 0700);
    char* xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(dict, &xml, &length);
    if (!xml) return false;
    const std::string temp = path + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    bool ok = fd >= 0;
    if (ok) {
        ::fchmod(fd, 0600);
        size_t done = 0;
        while (ok && done < length) {
            const ssize_t n = ::write(fd, xml + done, length - done);
            if (n <= 0)
                ok = false;
            else
                done += size_t(n);
        }
        ok = ::fsync(fd) == 0 && ok;
        ::close(fd);
    }
    free(xml);
    if (ok) ok = ::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) ::unlink(temp.c_str());
    return ok;
}

Store& Loaded() {
    Store& s = TheStore();
    if (s.loaded) return s;
    s.plain = ReadDict(PlainPath());
    s.secrets = ReadDict(SecretsPath());
    s.loaded = true;
    // A secret left in the plain file by an older run moves to the secrets file once.
    plist_t old = plist_dict_get_item(s.plain, "KMBSMTP:Password");
    if (old) {
        if (!plist_dict_get_item(s.secrets, "KMBSMTP:Password"))
            plist_dict_set_item(s.secrets, "KMBSMTP:Password", plist_copy(old));
        plist_dict_remove_item(s.plain, "KMBSMTP:Password");
        s.secretsDirty = s.plainDirty = true;
        CPPreferences::Synchronize();
    }
    return s;
}

plist_t Dict(std::string_view key) {
    Store& s = Loaded();
    return IsSecretKey(key) ? s.secrets : s.plain;
}

plist_t Item(std::string_view key) {
    return plist_dict_get_item(Dict(key), std::string(key).c_str());
}

void Set(std::string_view key, plist_t value, bool sync) {
    Store& s = Loaded();
    plist_dict_set_item(Dict(key), std::string(key).c_str(), value);
    (IsSecretKey(key) ? s.secretsDirty : s.plainDirty) = true;
    if (sync) CPPreferences::Synchronize();
}

} // namespace

CPPreferences::CPPreferences(const unsigned char* name) {
    if (name) mName.assign(reinterpret_cast<const char*>(name + 1), name[0]);
}

std::string CPPreferences::StoreFolder() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::string base;
    if (config && config[0] == '/') {
        base = config;
    } else {
        const char* home = std::getenv("HOME");
        base = std::string(home && home[0] ? home : "/tmp") + "/.config";
    }
    return base + "/kambrio";
}

void CPPreferences::Synchronize() {
    Store& s = TheStore();
    if (!s.loaded) return;
    if (s.plainDirty && WriteDict(s.plain, PlainPath())) s.plainDirty = false;
    if (s.secretsDirty && WriteDict(s.secrets, SecretsPath())) s.secretsDirty = false;
}

void CPPreferences::ReloadStore() {
    Synchronize();
    TheStore().Forget();
}

bool CPPreferences::HasPreference(std::string_view key) {
    return Item(key) != nullptr;
}

void CPPreferences::RemovePreference(std::string_view key) {
    if (!Item(key)) return;
    plist_dict_remove_item(Dict(key), std::string(key).c_str());
    (IsSecretKey(key) ? TheStore().secretsDirty : TheStore().plainDirty) = true;
    Synchronize();
}

void CPPreferences::WritePreference(std::string_view key, bool value) {
    WritePreference(key, int32_t(value ? 1 : 0));
}

bool CPPreferences::ReadPreference(std::string_view key, bool defaultValue, bool* value) {
    int32_t number = 0;
    *value = defaultValue;
    if (!ReadPreference(key, 0, &number)) return false;
    *value = number > 0;
    return true;
}

void CPPreferences::WritePreference(std::string_view key, int32_t value) {
    Set(key, plist_new_uint(uint64_t(int64_t(value))), true);
}

bool CPPreferences::ReadPreference(std::string_view key, int32_t defaultValue, int32_t* value) {
    *value = defaultValue;
    plist_t item = Item(key);
    if (!item || plist_get_node_type(item) != PLIST_UINT) return false;
    uint64_t raw = 0;
    plist_get_uint_val(item, &raw);
    const int64_t number = int64_t(raw);
    if (number < INT32_MIN || number > INT32_MAX) return false;
    *value = int32_t(number);
    return true;
}

void CPPreferences::WritePreference(std::string_view key, const unsigned char* text) {
    const std::string utf8 =
        PlatformMacRomanToUTF8(std::string_view(reinterpret_cast<const char*>(text + 1), text[0]));
    Set(key, plist_new_string(utf8.c_str()), true);
}

bool CPPreferences::ReadPreference(std::string_view key, const unsigned char* defaultText,
                                   unsigned char* text) {
    if (defaultText)
        CPStrCopy(defaultText, text);
    else
        text[0] = 0;
    plist_t item = Item(key);
    if (!item || plist_get_node_type(item) != PLIST_STRING) return false;
    char* utf8 = nullptr;
    plist_get_string_val(item, &utf8);
    std::string mac;
    const bool ok = utf8 && PlatformUTF8ToMacRoman(utf8, mac);
    free(utf8);
    if (!ok) return false;
    if (mac.size() > 255) mac.resize(255);
    text[0] = uint8_t(mac.size());
    std::memcpy(text + 1, mac.data(), mac.size());
    return true;
}

void CPPreferences::WriteDatePreference(std::string_view key, uint32_t date) {
    const int64_t day = int64_t(date / 86400) * 86400;
    Set(key, plist_new_date(int32_t(day - kPlistEpochOffset), 0), true);
}

bool CPPreferences::ReadDatePreference(std::string_view key, uint32_t defaultDate, uint32_t* date) {
    *date = defaultDate;
    plist_t item = Item(key);
    if (!item || plist_get_node_type(item) != PLIST_DATE) return false;
    int32_t sec = 0, usec = 0;
    plist_get_date_val(item, &sec, &usec);
    const int64_t ours = int64_t(sec) + kPlistEpochOffset;
    if (ours < 0 || ours > int64_t(UINT32_MAX)) return false;
    *date = uint32_t(ours / 86400 * 86400);
    return true;
}

void CPPreferences::WritePreference(std::string_view key, const FSSpec& file) {
    Set(key, plist_new_string(PlatformSpecPath(file).c_str()), false);
}

bool CPPreferences::ReadPreference(std::string_view key, FSSpec* file) {
    plist_t item = Item(key);
    if (!item || plist_get_node_type(item) != PLIST_STRING) return false;
    char* path = nullptr;
    plist_get_string_val(item, &path);
    const std::string text = path ? path : "";
    free(path);
    FSSpec spec;
    if (text.empty() || PlatformPathToSpec(text, &spec) != 0) return false;
    PlatformItemInfo info;
    if (PlatformGetItemInfo(spec, &info) != 0) return false;
    *file = spec;
    return true;
}

void CPPreferences::WritePreference(std::string_view key, const void* data, size_t size) {
    Set(key, plist_new_data(static_cast<const char*>(data), size), true);
}

bool CPPreferences::ReadPreference(std::string_view key, void* buffer, size_t bufferSize, size_t* size) {
    *size = 0;
    plist_t item = Item(key);
    if (!item || plist_get_node_type(item) != PLIST_DATA) return false;
    char* bytes = nullptr;
    uint64_t length = 0;
    plist_get_data_val(item, &bytes, &length);
    *size = std::min<size_t>(bufferSize, size_t(length));
    if (bytes && *size) std::memcpy(buffer, bytes, *size);
    free(bytes);
    return true;
}

void CPPreferences::WritePreference(std::string_view key, Handle data) {
    if (!data) return;
    WritePreference(key, *data, PlatformGetHandleSize(data));
}

Handle CPPreferences::ReadPreference(std::string_view key) {
    plist_t item = Item(key);
    if (!item || plist_get_node_type(item) != PLIST_DATA) return nullptr;
    char* bytes = nullptr;
    uint64_t length = 0;
    plist_get_data_val(item, &bytes, &length);
    Handle h = PlatformNewHandle(size_t(length));
    if (h && length) std::memcpy(*h, bytes, length);
    free(bytes);
    return h;
}

void CPPreferences::WritePreference(std::string_view key, const std::vector<std::string>& texts) {
    plist_t array = plist_new_array();
    for (const auto& text : texts) plist_array_append_item(array, plist_new_string(text.c_str()));
    Set(key, array, true);
}

bool CPPreferences::ReadPreference(std::string_view key, std::vector<std::string>* texts) {
    texts->clear();
    plist_t item = Item(key);
    if (!item || plist_get_node_type(item) != PLIST_ARRAY) return false;
    const uint32_t count = plist_array_get_size(item);
    for (uint32_t i = 0; i < count; ++i) {
        plist_t entry = plist_array_get_item(item, i);
        if (!entry || plist_get_node_type(entry) != PLIST_STRING) continue; // a hand-edited file may hold anything
        char* text = nullptr;
        plist_get_string_val(entry, &text);
        if (text) texts->push_back(text);
        free(text);
    }
    return true;
}
