#include "app/CPPreferences.h"

#include "core/CPString.h"
#include "platform/FileReplace.h"
#include "platform/Files.h"
#include "platform/MacRoman.h"
#include "platform/PlainFiles.h"
#include "platform/UserInteraction.h"

#include <plist/plist.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <utility>
#include <vector>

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
    // A file that could be neither read nor kept aside is never written over.
    bool plainFrozen = false;
    bool secretsFrozen = false;
    // A run that only looks: changes stay in memory, no file is written.
    bool inMemory = false;

    ~Store() { Forget(); }
    void Forget() {
        if (plain) plist_free(plain);
        if (secrets) plist_free(secrets);
        plain = secrets = nullptr;
        loaded = plainDirty = secretsDirty = plainFrozen = secretsFrozen = false;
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

// Deeper nesting than any value of ours: such a file is refused rather than kept and
// written back (each level costs its indentation on every line below it).
constexpr int kMaxDepth = 64;
// Far more than the store ever holds.
constexpr size_t kMaxFileSize = 64 << 20;

enum { kPrefsAlertStrings = 703, kKeptAsideIndex = 1, kNotKeptIndex = 2, kLeftForTheLookIndex = 3 };

// Whether no array or dictionary lies deeper than kMaxDepth (the root is level 1);
// walked without recursion.
bool WithinDepth(plist_t root) {
    std::vector<std::pair<plist_t, int>> pending{{root, 1}};
    while (!pending.empty()) {
        const auto [node, depth] = pending.back();
        pending.pop_back();
        const plist_type type = plist_get_node_type(node);
        if (type != PLIST_DICT && type != PLIST_ARRAY) continue;
        if (depth > kMaxDepth) return false;
        if (type == PLIST_ARRAY) {
            for (uint32_t i = 0, n = plist_array_get_size(node); i < n; ++i)
                pending.emplace_back(plist_array_get_item(node, i), depth + 1);
            continue;
        }
        plist_dict_iter it = nullptr;
        plist_dict_new_iter(node, &it);
        for (;;) {
            char* key = nullptr;
            plist_t value = nullptr;
            plist_dict_next_item(node, it, &key, &value);
            std::free(key);
            if (!value) break;
            pending.emplace_back(value, depth + 1);
        }
        std::free(it);
    }
    return true;
}

enum class ReadResult { Read, Missing, Damaged };

// The dictionary of the file, or why there is none. A secrets file open to others is
// closed to them first.
ReadResult ReadDict(const std::string& path, bool secret, plist_t* dict) {
    *dict = nullptr;
    PlatformReadOptions options;
    options.maxBytes = kMaxFileSize;
    options.ownerOnly = secret;
    std::string bytes;
    if (const int error = PlatformReadSmallFile(path, &bytes, options))
        return error == ENOENT ? ReadResult::Missing : ReadResult::Damaged;
    if (bytes.empty()) return ReadResult::Missing; // nothing in it to lose
    plist_t root = nullptr;
    plist_from_xml(bytes.data(), uint32_t(bytes.size()), &root);
    if (root && plist_get_node_type(root) == PLIST_DICT && WithinDepth(root)) {
        *dict = root;
        return ReadResult::Read;
    }
    if (root) plist_free(root);
    return ReadResult::Damaged;
}

// Written whole into a new temporary of the folder, then renamed over it (a link planted
// under the name is replaced, never written through); mode 0600 for both files (the
// plain file holds paths of the user's documents).
bool WriteDict(plist_t dict, const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(CPPreferences::StoreFolder(), ec);
    std::filesystem::permissions(CPPreferences::StoreFolder(), std::filesystem::perms::owner_all, ec);
    char* xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(dict, &xml, &length);
    if (!xml) return false;
    const int16_t err = PlatformReplaceFile(path, std::string_view(xml, length), 0600);
    free(xml);
    return err == kNoErr;
}

std::string DiskNameOf(const std::string& path) {
    return path.substr(path.rfind('/') + 1);
}

// A file that cannot be read is not overwritten with defaults: it is kept aside and the
// user is told once. When it cannot be moved, it is left alone for this run. A look
// changes nothing on disk: the file stays where it is, never written over in this run,
// and the next run that writes sets it aside.
plist_t LoadDict(const std::string& path, bool secret, bool look, bool* frozen) {
    plist_t dict = nullptr;
    if (ReadDict(path, secret, &dict) != ReadResult::Damaged) return dict ? dict : plist_new_dict();
    std::string kept;
    const bool aside = !look && PlatformSetAside(path, "-damaged", &kept) == kNoErr;
    *frozen = !aside;
    const short index = look ? kLeftForTheLookIndex : aside ? kKeptAsideIndex : kNotKeptIndex;
    CPString text{short(kPrefsAlertStrings), index};
    unsigned char name[256];
    PlatformNameFromDisk(DiskNameOf(path), name);
    CPStrInsertVar(text, 1, name);
    if (aside) {
        PlatformNameFromDisk(DiskNameOf(kept), name);
        CPStrInsertVar(text, 2, name);
    }
    const unsigned char* t = text;
    PlatformUI().Warning(
        PlatformMessage{short(kPrefsAlertStrings), index, std::string(reinterpret_cast<const char*>(t + 1), t[0])});
    return plist_new_dict();
}

Store& Loaded() {
    Store& s = TheStore();
    if (s.loaded) return s;
    s.loaded = true; // before any alert, which may itself read a preference
    s.plain = plist_new_dict();
    s.secrets = plist_new_dict();
    plist_t plain = LoadDict(PlainPath(), false, s.inMemory, &s.plainFrozen);
    plist_free(s.plain);
    s.plain = plain;
    plist_t secrets = LoadDict(SecretsPath(), true, s.inMemory, &s.secretsFrozen);
    plist_free(s.secrets);
    s.secrets = secrets;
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

// Whether two values would be written alike.
bool SameValue(plist_t a, plist_t b) {
    char* xa = nullptr;
    char* xb = nullptr;
    uint32_t la = 0, lb = 0;
    plist_to_xml(a, &xa, &la);
    plist_to_xml(b, &xb, &lb);
    const bool same = xa && xb && la == lb && std::memcmp(xa, xb, la) == 0;
    std::free(xa);
    std::free(xb);
    return same;
}

// Takes the value. Setting what is already there writes nothing: opening a document
// that is already the most recent one costs the disk nothing.
void Set(std::string_view key, plist_t value, bool sync) {
    Store& s = Loaded();
    plist_t old = plist_dict_get_item(Dict(key), std::string(key).c_str());
    if (old && SameValue(old, value)) {
        plist_free(value);
        if (sync) CPPreferences::Synchronize(); // what earlier calls left unwritten
        return;
    }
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

void CPPreferences::KeepChangesInMemory(bool keep) {
    TheStore().inMemory = keep;
}

void CPPreferences::Synchronize() {
    Store& s = TheStore();
    if (!s.loaded || s.inMemory) return;
    if (s.plainDirty && !s.plainFrozen && WriteDict(s.plain, PlainPath())) s.plainDirty = false;
    if (s.secretsDirty && !s.secretsFrozen && WriteDict(s.secrets, SecretsPath())) s.secretsDirty = false;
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
