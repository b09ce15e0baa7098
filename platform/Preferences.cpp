#include "platform/Preferences.h"

#include "platform/Files.h"

#include <plist/plist.h>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

struct PlatformPreferences::Store {
    plist_t dict = plist_new_dict();
    ~Store() { plist_free(dict); }
};

namespace {

std::unique_ptr<PlatformPreferences> sShared;

bool WriteDurably(const std::string& path, const std::string& bytes) {
    const std::filesystem::path target(path);
    std::error_code ec;
    std::filesystem::create_directories(target.parent_path(), ec);
    const std::string temp = path + ".tmp" + std::to_string(getpid());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    size_t done = 0;
    bool ok = true;
    while (ok && done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += size_t(n);
    }
    ok = ok && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    const int dir = ::open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return true;
}

}  // namespace

PlatformPreferences& PlatformPreferences::Shared() {
    if (!sShared) {
        FSSpec folder;
        std::string path;
        if (PlatformFindFolder(PlatformFolderKind::Preferences, true, &folder) == kNoErr)
            path = PlatformSpecPath(folder) + "/Kambrio/Kambrio.plist";
        sShared = std::make_unique<PlatformPreferences>(path);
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
        fStore->dict = read;
        return;
    }
    if (read) plist_free(read);
    // Not ours to lose: the damaged file stays beside, the preferences start empty.
    std::error_code ec;
    std::filesystem::rename(fPath, fPath + "-damaged", ec);
}

PlatformPreferences::~PlatformPreferences() = default;

std::optional<std::string> PlatformPreferences::String(const std::string& key) const {
    plist_t node = plist_dict_get_item(fStore->dict, key.c_str());
    if (!node || plist_get_node_type(node) != PLIST_STRING) return std::nullopt;
    char* value = nullptr;
    plist_get_string_val(node, &value);
    std::string out = value ? value : "";
    std::free(value);
    return out;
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
        if (!item || plist_get_node_type(item) != PLIST_STRING) return std::nullopt;
        char* value = nullptr;
        plist_get_string_val(item, &value);
        out.emplace_back(value ? value : "");
        std::free(value);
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
    if (fPath.empty()) return false;
    char* xml = nullptr;
    uint32_t length = 0;
    plist_to_xml(fStore->dict, &xml, &length);
    if (!xml) return false;
    const std::string bytes(xml, length);
    plist_to_xml_free(xml);
    return WriteDurably(fPath, bytes);
}
