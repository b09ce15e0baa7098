// Replacing and setting aside whole small files (the preference stores), safely in a
// folder others may write to.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Replaces a file (or a link planted in its place) with its whole contents, durably:
// the bytes go to a new temporary of the folder that no one else can have named, with
// the mode asked whatever the umask, synced, then renamed over the path.
int16_t PlatformReplaceFile(const std::string& utf8Path, std::string_view bytes, uint16_t mode);
// Keeps a file that cannot be used under path + suffix (then path + suffix + "-2", …),
// never over an earlier kept copy; *kept receives the name given.
int16_t PlatformSetAside(const std::string& utf8Path, const std::string& suffix, std::string* kept);
