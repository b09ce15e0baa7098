#include "sync/journal/VUVSyncFiles.h"

#include "platform/Collation.h"
#include "platform/FileCalls.h"
#include "platform/Files.h"
#include "platform/PathQueries.h"
#include "platform/PlainFiles.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace vuvsync {
namespace {

StepWatcher sWatcher = nullptr;

void Step(const char* step, const std::string& path) {
    if (sWatcher) sWatcher(step, path);
}

bool SyncFolder(const std::string& folder) {
    return PlatformSyncFolder(folder) == 0;
}

std::string Parent(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

} // namespace

void SetStepWatcher(StepWatcher watcher) {
    sWatcher = watcher;
}

std::string Join(const std::string& folder, const std::string& name) {
    if (!folder.empty() && folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

std::string BaseName(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool Exists(const std::string& path) {
    return PlatformKindOfPath(path) != PlatformPathKind::Missing;
}

bool IsFolder(const std::string& path) {
    return PlatformKindOfPath(path) == PlatformPathKind::Folder;
}

bool TakeFolder(const std::string& path) {
    if (IsFolder(path)) return true;
    if (PlatformMakeFolder(path, 0777) == 0) {
        SyncFolder(Parent(path));
        return true;
    }
    return IsFolder(path); // made meanwhile by another station
}

bool ReadWhole(const std::string& path, std::string* bytes, size_t maxBytes) {
    PlatformReadOptions options;
    options.maxBytes = maxBytes;
    return PlatformReadSmallFile(path, bytes, options) == 0;
}

namespace {

bool AppendTo(const std::string& path, std::string_view bytes, bool sync) {
    Step("append", path);
    return PlatformAppendToFile(path, bytes, sync) == 0;
}

} // namespace

bool AppendDurably(const std::string& path, std::string_view bytes) {
    return AppendTo(path, bytes, true);
}

bool Append(const std::string& path, std::string_view bytes) {
    return AppendTo(path, bytes, false);
}

bool SyncData(const std::string& path) {
    return PlatformSyncFileData(path) == 0;
}

bool WriteDurably(const std::string& folder, const std::string& name, std::string_view bytes) {
    Step("write", Join(folder, name));
    const std::string temp = Join(folder, "." + name);
    // The folder is shared: the temporary name is made afresh and never followed, so that
    // a link or file planted there cannot take the write elsewhere (it fails instead). A
    // temporary left by a run that stopped midway is ours to replace.
    PlatformRemoveFile(temp);
    if (PlatformWriteThrough(temp, Join(folder, name), bytes, 0666, true) != 0) return false;
    return SyncFolder(folder);
}

bool CopyDurably(const std::string& source, const std::string& folder, const std::string& name) {
    std::string bytes;
    return ReadWhole(source, &bytes, size_t(1) << 30) && WriteDurably(folder, name, bytes);
}

bool MoveDurably(const std::string& source, const std::string& folder, const std::string& name) {
    Step("move", Join(folder, name));
    if (PlatformRenameFile(source, Join(folder, name)) != 0) return false;
    SyncFolder(folder);
    if (Parent(source) != folder) SyncFolder(Parent(source));
    return true;
}

bool Remove(const std::string& path) {
    Step("remove", path);
    if (PlatformRemoveFile(path) != 0) return false;
    SyncFolder(Parent(path));
    return true;
}

bool Truncate(const std::string& path, uint64_t length) {
    Step("truncate", path);
    return PlatformTruncateFile(path, length) == 0;
}

std::vector<std::string> ListFiles(const std::string& folder) {
    std::vector<std::pair<std::string, std::string>> keyed; // collation key, disk name
    std::vector<PlatformSysEntry> entries;
    if (PlatformSysListFolder(folder.c_str(), &entries) != 0) return {};
    for (const PlatformSysEntry& entry : entries) {
        const std::string& name = entry.name;
        if (name.empty() || name[0] == '.') continue;
        if (PlatformKindOfPath(Join(folder, name)) != PlatformPathKind::File) continue;
        unsigned char mac[256] = {};
        PlatformNameFromDisk(name, mac);
        keyed.emplace_back(PlatformCollationKey(mac), name);
    }
    std::sort(keyed.begin(), keyed.end());
    std::vector<std::string> names;
    names.reserve(keyed.size());
    for (auto& item : keyed)
        names.push_back(std::move(item.second));
    return names;
}

} // namespace vuvsync
