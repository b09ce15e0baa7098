#include "platform/Preferences.h"

#include "platform/FileReplace.h"
#include "platform/Files.h"

#include <plist/plist.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

struct PlatformPreferences::Store {
    plist_t dict = plist_new_dict();
    ~Store() { plist_free(dict); }
};

namespace {

std::unique_ptr<PlatformPreferences> sShared;

// A string node as the program stores them: no NUL inside (the library asserts on those).
bool GoodString(plist_t node) {
    if (!node || plist_get_node_type(node) != PLIST_STRING) return false;
    uint64_t length = 0;
    const char* chars = plist_get_string_ptr(node, &length);
    return chars && std::strlen(chars) == length;
}

bool Kept(plist_t node) {
    switch (plist_get_node_type(node)) {
        case PLIST_STRING: return GoodString(node);
        case PLIST_UINT: return true;
        case PLIST_ARRAY:
            for (uint32_t i = 0; i < plist_array_get_size(node); ++i)
                if (!GoodString(plist_array_get_item(node, i))) return false;
            return true;
        default: return false;
    }
}

// Only the kinds of values the program stores come in from the file; the rest of a
// file made elsewhere is left out rather than trusted.
plist_t CleanDict(plist_t read) {
    plist_t clean = plist_new_dict();
    plist_dict_iter it = nullptr;
    plist_dict_new_iter(read, &it);
    for (;;) {
        char* key = nullptr;
        plist_t value = nullptr;
        plist_dict_next_item(read, it, &key, &value);
        if (!value) {
            std::free(key);
            break;
        }
        if (key && Kept(value)) plist_dict_set_item(clean, key, plist_copy(value));
        std::free(key);
    }
    std::free(it);
    return clean;
}

std::string StringOf(plist_t node) {
    uint64_t length = 0;
    const char* chars = plist_get_string_ptr(node, &length);
    return chars ? std::string(chars, size_t(length)) : std::string();
}

// The shared file in the user's preferences folder, which is made only when asked: a
// run that only reads its preferences leaves a missing folder missing.
std::string SharedPath(bool create) {
    FSSpec folder;
    if (PlatformFindFolder(PlatformFolderKind::Preferences, create, &folder) != kNoErr) return {};
    return PlatformSpecPath(folder) + "/Kambrio/Kambrio.plist";
}

}  // namespace

PlatformPreferences& PlatformPreferences::Shared() {
    if (!sShared) {
        sShared = std::make_unique<PlatformPreferences>(SharedPath(false));
        sShared->fShared = true;
    }
    return *sShared;
}

void PlatformPreferences::ResetShared() { sShared.reset(); }

PlatformPreferences::PlatformPreferences(std::string path) : fPath(std::move(path)), fStore(std::make_unique<Store>()) {
    if (fPath.empty()) return;
    std::ifstream in(fPath, std::ios::binary);
    if (!in) return;
    std::stringstream bytes;
    bytes << in.rdbuf();
    const std::string text = bytes.str();
    plist_t read = nullptr;
    if (!text.empty() && text.size() < (64u << 20)) plist_from_memory(text.data(), uint32_t(text.size()), &read);
    if (read && plist_get_node_type(read) == PLIST_DICT) {
        plist_free(fStore->dict);
        fStore->dict = CleanDict(read);
        plist_free(read);
        return;
    }
    if (read) plist_free(read);
    // The preferences start empty. The damaged file is not ours to lose: the first write
    // sets it beside (never over an earlier one), so a run that only reads leaves it.
    fDamaged = true;
}

PlatformPreferences::~PlatformPreferences() = default;

std::optional<std::string> PlatformPreferences::String(const std::string& key) const {
    plist_t node = plist_dict_get_item(fStore->dict, key.c_str());
    if (!GoodString(node)) return std::nullopt;
    return StringOf(node);
}

std::optional<int64_t> PlatformPreferences::Integer(const std::string& key) const {
    plist_t node = plist_dict_get_item(fStore->dict, key.c_str());
    if (!node || plist_get_node_type(node) != PLIST_UINT) return std::nullopt;
    uint64_t value = 0;
    plist_get_uint_val(node, &value);
    return int64_t(value);
}

std::optional<std::vector<std::string>> PlatformPreferences::StringArray(const std::string& key) const {
    plist_t node = plist_dict_get_item(fStore->dict, key.c_str());
    if (!node || plist_get_node_type(node) != PLIST_ARRAY) return std::nullopt;
    std::vector<std::string> out;
    for (uint32_t i = 0; i < plist_array_get_size(node); ++i) {
        plist_t item = plist_array_get_item(node, i);
        if (!GoodString(item)) return std::nullopt;
        out.push_back(StringOf(item));
    }
    return out;
}

bool PlatformPreferences::SetString(const std::string& key, const std::string& value) {
    plist_dict_set_item(fStore->dict, key.c_str(), plist_new_string(value.c_str()));
    return Write();
}

bool PlatformPreferences::SetInteger(const std::string& key, int64_t value) {
    plist_dict_set_item(fStore->dict, key.c_str(), plist_new_uint(uint64_t(value)));
    return Write();
}

bool PlatformPreferences::SetStringArray(const std::string& key, const std::vector<std::string>& values) {
    plist_t array = plist_new_array();
    for (const std::string& v : values) plist_array_append_item(array, plist_new_string(v.c_str()));
    plist_dict_set_item(fStore->dict, key.c_str(), array);
    return Write();
}

bool PlatformPreferences::Remove(const std::string& key) {
    if (plist_dict_get_item(fStore->dict, key.c_str())) plist_dict_remove_item(fStore->dict, key.c_str());
    return Write();
}

bool PlatformPreferences::Write() {
    if (fPath.empty() && fShared) fPath = SharedPath(true);
    if (fPath.empty()) return false;
    char* xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(fStore->dict, &xml, &length);
    if (!xml) return false;
    const std::string bytes(xml, length);
    plist_to_xml_free(xml);
    if (fDamaged) {
        std::string kept;
        if (PlatformSetAside(fPath, "-damaged", &kept) != kNoErr) return false;
        fDamaged = false;
    }
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(fPath).parent_path(), ec);
    return PlatformReplaceFile(fPath, bytes, 0600) == kNoErr;
}
