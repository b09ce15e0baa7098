#include "core/CPProgramFiles.h"

#include "core/CPFiles.h"
#include "platform/Files.h"

#include <cctype>
#include <string>
#include <sys/stat.h>

bool CPIsProgramFile(const FSSpec& file) {
    const std::string path = PlatformSpecPath(file);
    struct stat st {};
    const bool executable = stat(path.c_str(), &st) == 0 && (st.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) != 0 &&
                            !S_ISDIR(st.st_mode);
    PlatformFInfo info;
    const bool application = PlatformGetFInfo(file, &info) == kNoErr && info.fdType == CPFourCC("APPL");
    std::string lower = path;
    for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
    const bool launcher = lower.size() >= 8 && lower.compare(lower.size() - 8, 8, ".desktop") == 0;
    return executable || launcher || application;
}

bool CPOpenDocumentFile(const FSSpec& file) {
    struct stat st {};
    if (stat(PlatformSpecPath(file).c_str(), &st) != 0) return false;
    if (CPIsProgramFile(file)) return CPShowFile(file);
    return CPOpenFile(file, false);
}
