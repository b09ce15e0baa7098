// The files of synchronisation, on disk: whole reads, durable appends and copies that
// appear under their final name only once complete, and folder listings in name order.
// Paths are UTF-8; a name given here is a disk name (UTF-8) too.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vuvsync {

bool Exists(const std::string& path);
bool IsFolder(const std::string& path);
// The folder, made when missing; false when it cannot be had.
bool TakeFolder(const std::string& path);
// Reads a whole file of at most maxBytes; false when missing, unreadable or larger.
bool ReadWhole(const std::string& path, std::string* bytes, size_t maxBytes = size_t(64) << 20);
// Appends and syncs; false on any failure.
bool AppendDurably(const std::string& path, std::string_view bytes);
// Appends without syncing (a later SyncData makes it durable); false on any failure.
bool Append(const std::string& path, std::string_view bytes);
bool SyncData(const std::string& path);
// Writes the bytes under "." + name in the folder, syncs them, renames the file to
// name and syncs the folder: other stations listing the folder never see it partly
// written, and a crash leaves the old file or the new one.
bool WriteDurably(const std::string& folder, const std::string& name, std::string_view bytes);
// The same with the bytes of another file.
bool CopyDurably(const std::string& source, const std::string& folder, const std::string& name);
// Renames within or across folders of one volume, then syncs the target folder.
bool MoveDurably(const std::string& source, const std::string& folder, const std::string& name);
bool Remove(const std::string& path);
bool Truncate(const std::string& path, uint64_t length);
// Plain files of the folder, without those whose name is empty or begins with "."
// (copies still being written, sidecars), sorted by the localized order of names.
std::vector<std::string> ListFiles(const std::string& folder);
std::string Join(const std::string& folder, const std::string& name);

// Told of each change the functions above are about to make to a file: the step
// ("append", "write", "move", "remove", "truncate") and the path it changes (for a
// move, its new path). Tests stop a station at a chosen step; none by default.
using StepWatcher = void (*)(const char* step, const std::string& path);
void SetStepWatcher(StepWatcher watcher);
std::string BaseName(const std::string& path);

} // namespace vuvsync
