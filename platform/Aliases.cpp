#include "platform/Aliases.h"

#include <filesystem>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

constexpr char kMagic[4] = {'K', 'A', 'L', 'I'};
constexpr uint16_t kVersion = 1;

void PutBE(std::string& out, uint64_t v, int bytes) {
    for (int i = bytes - 1; i >= 0; --i)
        out.push_back(char((v >> (8 * i)) & 0xFF));
}

bool GetBE(const std::string& in, size_t& at, int bytes, uint64_t* v) {
    if (in.size() - at < size_t(bytes)) return false;
    uint64_t r = 0;
    for (int i = 0; i < bytes; ++i)
        r = (r << 8) | uint8_t(in[at + size_t(i)]);
    at += size_t(bytes);
    *v = r;
    return true;
}

bool GetText(const std::string& in, size_t& at, std::string* text) {
    uint64_t length = 0;
    if (!GetBE(in, at, 2, &length) || in.size() - at < length) return false;
    text->assign(in, at, size_t(length));
    at += size_t(length);
    return true;
}

bool IsRegularFile(const std::string& path, struct stat* st) {
    return !path.empty() && stat(path.c_str(), st) == 0 && S_ISREG(st->st_mode);
}

std::string FolderOf(const FSSpec* file) {
    return file ? file->folder : std::string();
}

// A file of the folder with the given identity (sidecars are never candidates).
std::string FindByIdentity(const std::string& folder, uint64_t device, uint64_t inode) {
    std::error_code ec;
    if (folder.empty()) return {};
    for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind("._", 0) == 0) continue;
        struct stat st;
        const std::string path = it->path().string();
        if (IsRegularFile(path, &st) && uint64_t(st.st_dev) == device && uint64_t(st.st_ino) == inode)
            return path;
    }
    return {};
}

} // namespace

int16_t PlatformNewAlias(const FSSpec* fromFile, const FSSpec& target, std::string* aliasData) {
    const std::string path = PlatformSpecPath(target);
    struct stat st;
    if (!IsRegularFile(path, &st)) return kFnfErr;
    std::string relative;
    if (fromFile) relative = fs::path(path).lexically_relative(fs::path(FolderOf(fromFile))).string();
    if (path.size() > 0xFFFF || relative.size() > 0xFFFF) return kBdNamErr;
    std::string out(kMagic, 4);
    PutBE(out, kVersion, 2);
    PutBE(out, uint64_t(st.st_dev), 8);
    PutBE(out, uint64_t(st.st_ino), 8);
    PutBE(out, path.size(), 2);
    out += path;
    PutBE(out, relative.size(), 2);
    out += relative;
    *aliasData = std::move(out);
    return kNoErr;
}

bool PlatformParseAlias(const std::string& aliasData, PlatformAliasInfo* info) {
    if (aliasData.size() < 6 || aliasData.compare(0, 4, kMagic, 4) != 0) return false;
    size_t at = 4;
    uint64_t version = 0;
    if (!GetBE(aliasData, at, 2, &version) || version != kVersion) return false;
    if (!GetBE(aliasData, at, 8, &info->device) || !GetBE(aliasData, at, 8, &info->inode)) return false;
    if (!GetText(aliasData, at, &info->absolutePath) || !GetText(aliasData, at, &info->relativePath))
        return false;
    return at == aliasData.size();
}

int16_t PlatformResolveAlias(const FSSpec* fromFile, const std::string& aliasData, FSSpec* target,
                             bool* wasChanged) {
    PlatformAliasInfo info;
    if (!PlatformParseAlias(aliasData, &info)) return kParamErr;
    struct stat st;
    std::string found;
    std::string relativeFull;
    if (fromFile && !info.relativePath.empty())
        relativeFull = (fs::path(FolderOf(fromFile)) / info.relativePath).lexically_normal().string();
    if (IsRegularFile(relativeFull, &st))
        found = relativeFull;
    else if (IsRegularFile(info.absolutePath, &st))
        found = info.absolutePath;
    if (found.empty() && !relativeFull.empty())
        found = FindByIdentity(fs::path(relativeFull).parent_path().string(), info.device, info.inode);
    if (found.empty() && !info.absolutePath.empty())
        found = FindByIdentity(fs::path(info.absolutePath).parent_path().string(), info.device, info.inode);
    if (found.empty()) return kFnfErr;
    FSSpec spec;
    if (int16_t err = PlatformPathToSpec(found, &spec)) return err;
    std::string fresh;
    if (wasChanged) *wasChanged = PlatformNewAlias(fromFile, spec, &fresh) == kNoErr && fresh != aliasData;
    *target = spec;
    return kNoErr;
}

int16_t PlatformUpdateAlias(const FSSpec* fromFile, const FSSpec& target, std::string* aliasData,
                            bool* wasChanged) {
    std::string fresh;
    if (int16_t err = PlatformNewAlias(fromFile, target, &fresh)) return err;
    if (wasChanged) *wasChanged = fresh != *aliasData;
    *aliasData = std::move(fresh);
    return kNoErr;
}
