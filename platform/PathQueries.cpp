#include "platform/PathQueries.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

PlatformPathKind PlatformKindOfPath(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return PlatformPathKind::Missing;
    if (S_ISREG(st.st_mode)) return PlatformPathKind::File;
    return S_ISDIR(st.st_mode) ? PlatformPathKind::Folder : PlatformPathKind::Other;
}

bool PlatformHasExecuteMode(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && (st.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) != 0 && !S_ISDIR(st.st_mode);
}

bool PlatformMayExecute(const std::string& path) {
    return access(path.c_str(), X_OK) == 0;
}

int PlatformReadableError(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno;
    close(fd);
    return 0;
}

std::string PlatformRealPath(const std::string& path) {
    char buffer[PATH_MAX];
    return realpath(path.c_str(), buffer) ? std::string(buffer) : path;
}

bool PlatformCurrentFolder(std::string* path) {
    char buffer[PATH_MAX];
    if (!getcwd(buffer, sizeof buffer)) return false;
    *path = buffer;
    return true;
}
