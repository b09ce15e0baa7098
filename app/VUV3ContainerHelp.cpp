// The help book's files and their addresses for a browser.
#include "app/VUV3Container.h"

#include "core/CPFiles.h"
#include "core/CPString.h"
#include "platform/Files.h"
#include "platform/System.h"

#include <filesystem>

namespace {

enum : short {
    kFoldersList = 361,
    kHTMLIndex = 8,
    kManuelPDFIndex = 25,
    kModelsDocPDFIndex = 26,
    kOpSpecialsDocPDFIndex = 27,
};

bool IsFolder(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}

} // namespace

bool VUV3Container::GetHTMLFile(const unsigned char* name, FSSpec* file) {
    std::string book;
    if (!mApplicationFolder.empty() && PlatformGetBundleValue("CFBundleHelpBookFolder", book) && !book.empty()) {
        const std::string resources = mApplicationFolder + "/" + book + "/Contents/Resources/French.lproj";
        if (IsFolder(resources)) return PlatformMakeSpec(resources, name, file) == 0;
    }
    FSSpec documentation;
    if (!GetDocumentationFolder(&documentation)) return false;
    FSSpec folder;
    if (PlatformMakeSpec(PlatformSpecPath(documentation), CPString(kFoldersList, kHTMLIndex), &folder) != 0)
        return false;
    return PlatformMakeSpec(PlatformSpecPath(folder), name, file) == 0;
}

bool VUV3Container::GetHTMLURL(const unsigned char* path, std::string* url) {
    const std::string text(reinterpret_cast<const char*>(path + 1), path[0]);
    size_t start = 0, slash = text.find('/');
    FSSpec file;
    if (!GetHTMLFile(CPString(text.substr(0, slash).c_str()), &file)) return false;
    while (slash != std::string::npos) {
        start = slash + 1;
        slash = text.find('/', start);
        const std::string part = text.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        FSSpec inside;
        if (PlatformMakeSpec(PlatformSpecPath(file), CPString(part.c_str()), &inside) != 0) return false;
        file = inside;
    }
    const std::string where = PlatformSpecPath(file);
    *url = PlatformFileURL(where, IsFolder(where));
    return true;
}

void VUV3Container::OpenDocumentationPDF(short index) {
    FSSpec documentation, file;
    if (!GetDocumentationFolder(&documentation)) return;
    if (FolderItem(PlatformSpecPath(documentation), kFoldersList, index, &file)) CPOpenFile(file, false);
}

void VUV3Container::DoUserOpenManuelPDF() {
    OpenDocumentationPDF(kManuelPDFIndex);
}

void VUV3Container::DoUserOpenModelsDocPDF() {
    OpenDocumentationPDF(kModelsDocPDFIndex);
}

void VUV3Container::DoUserOpenOpSpecialsDocPDF() {
    OpenDocumentationPDF(kOpSpecialsDocPDFIndex);
}
