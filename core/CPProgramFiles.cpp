#include "core/CPProgramFiles.h"

#include "core/CPFiles.h"
#include "platform/Files.h"
#include "platform/PathQueries.h"

#include <cctype>
#include <string>

bool CPIsProgramFile(const FSSpec& file) {
    const std::string path = PlatformSpecPath(file);
    const bool executable = PlatformHasExecuteMode(path);
    PlatformFInfo info;
    const bool application = PlatformGetFInfo(file, &info) == kNoErr && info.fdType == CPFourCC("APPL");
    std::string lower = path;
    for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
    const bool launcher = lower.size() >= 8 && lower.compare(lower.size() - 8, 8, ".desktop") == 0;
    return executable || launcher || application;
}

bool CPOpenDocumentFile(const FSSpec& file) {
    if (PlatformKindOfPath(PlatformSpecPath(file)) == PlatformPathKind::Missing) return false;
    if (CPIsProgramFile(file)) return CPShowFile(file);
    return CPOpenFile(file, false);
}
