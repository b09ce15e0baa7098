#include "ui/CPFileDialogs.h"

#include "platform/UserInteraction.h"

#include <string>
#include <vector>

std::string CPFileDialogTitle(const unsigned char* title) {
    std::string text =
        title ? std::string(reinterpret_cast<const char*>(title + 1), title[0]) : std::string();
    if (!text.empty() && text.back() == ':') text.pop_back();
    if (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

namespace {

PlatformFileRequest Request(const unsigned char* title, const FSSpec* startLocation) {
    PlatformFileRequest request;
    request.title.text = CPFileDialogTitle(title);
    request.startLocation = startLocation;
    return request;
}

bool AskForFile(const unsigned char* title, const FSSpec* startLocation, const uint32_t* types,
                short typeCount, bool hideOpenFiles, const FSSpec* excluded, FSSpec* chosen) {
    PlatformFileRequest request = Request(title, startLocation);
    // A count of -1 lists every type; any other lists only the types given (none for 0).
    if (typeCount >= 0) {
        if (typeCount > 0 && !types) return false;
        request.allTypes = false;
        if (typeCount > 0) request.types.assign(types, types + typeCount);
    }
    request.hideOpenFiles = hideOpenFiles;
    request.excluded = excluded;
    FSSpec answer;
    if (!PlatformUI().OpenFileDialog(request, answer)) return false;
    if (chosen) *chosen = std::move(answer);
    return true;
}

} // namespace

bool CPStandardOpenFile(const unsigned char* title, const FSSpec* startLocation, const uint32_t* types,
                        short typeCount, bool hideOpenFiles, const FSSpec* excluded, FSSpec* chosen, void*) {
    return AskForFile(title, startLocation, types, typeCount, hideOpenFiles, excluded, chosen);
}

bool CPStandardChooseFile(const unsigned char* title, const FSSpec* startLocation, const uint32_t* types,
                          short typeCount, bool hideOpenFiles, const FSSpec* excluded, FSSpec* chosen,
                          void*) {
    return AskForFile(title, startLocation, types, typeCount, hideOpenFiles, excluded, chosen);
}

bool CPStandardChooseFolder(const unsigned char* title, FSSpec* folder, void*) {
    FSSpec answer;
    if (!PlatformUI().ChooseFolderDialog(Request(title, nullptr), answer)) return false;
    if (folder) *folder = std::move(answer);
    return true;
}

bool CPStandardSaveFile(const unsigned char* title, const unsigned char* defaultName,
                        const FSSpec* startLocation, uint32_t, FSSpec* chosen, bool* replacing, void*) {
    PlatformFileRequest request = Request(title, startLocation);
    if (defaultName)
        request.defaultName.assign(reinterpret_cast<const char*>(defaultName + 1), defaultName[0]);
    FSSpec answer;
    bool replaces = false;
    if (!PlatformUI().SaveFileDialog(request, answer, replaces)) return false;
    if (chosen) *chosen = std::move(answer);
    if (replacing) *replacing = replaces;
    return true;
}
