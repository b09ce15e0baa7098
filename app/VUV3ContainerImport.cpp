// A new group made from a folder of bank-exchange (QIF) files: each becomes an account
// of the new group.
#include "app/VUV3Container.h"

#include "core/CPException.h"
#include "core/CPQuestions.h"
#include "core/CPString.h"
#include "group/VUVUserPreferences.h"
#include "platform/Files.h"

#include <algorithm>

namespace {
enum : short { kImportStrings = 714, kNoQIFFileIndex = 11 };
} // namespace

std::vector<FSSpec> VUVCollectQIFFiles(const FSSpec& folder) {
    static const unsigned char kExtension[] = "\x04.qif";
    std::vector<FSSpec> files;
    FSSpec item;
    bool isFolder = false;
    for (int n = 1; PlatformGetNthFolderItem(folder, n, &item, &isFolder) == 0; ++n) {
        if (isFolder || item.name[0] < kExtension[0]) continue;
        unsigned char ending[5];
        ending[0] = kExtension[0];
        std::copy(item.name + 1 + item.name[0] - kExtension[0], item.name + 1 + item.name[0], ending + 1);
        if (CPEqualString(ending, kExtension, false)) files.push_back(item);
    }
    return files;
}

bool VUV3Container::DoImportNewComptes(const FSSpec& folder, const FSSpec& groupFile) {
    // Nothing is made for a folder without QIF files or with one that is not QIF.
    const std::vector<FSSpec> files = VUVCollectQIFFiles(folder);
    if (files.empty()) {
        Str255 text = {};
        CPStrCopy(CPString(kImportStrings, kNoQIFFileIndex), text);
        CPStrInsertVar(text, 1, folder.name);
        CPAlertDialog(text);
        return false;
    }
    if (!VUVCheckQIFFiles(files)) return false;
    VUVUserPreferences* group = OpenNewGroup(groupFile);
    if (!group) return false;
    try {
        // A stop is told by the group with what it made before.
        return group->ImportQIFFiles(files);
    } catch (...) {
        // The top of a user action: every failure is told, memory exhausted by its own alert.
        CPReportCurrentException();
        return false;
    }
}
