// Plain questions on a path of the disk, links followed, asked of the system directly
// (a memory volume is not looked into).
#pragma once

#include <string>

enum class PlatformPathKind { Missing, File, Folder, Other };
// Missing, with errno telling why, when the path cannot be looked at.
PlatformPathKind PlatformKindOfPath(const std::string& path);
// Not a folder, and some execute bit is set in its mode.
bool PlatformHasExecuteMode(const std::string& path);
// This process may run it (access X_OK).
bool PlatformMayExecute(const std::string& path);
// 0 when the file opens for reading; else errno.
int PlatformReadableError(const std::string& path);
// The path with its links and its "." and ".." resolved (realpath); the path itself when
// it cannot be.
std::string PlatformRealPath(const std::string& path);
// The process's current folder; false when it cannot be told.
bool PlatformCurrentFolder(std::string* path);
