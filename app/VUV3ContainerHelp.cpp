// The help book's files and their addresses for a browser.
#include "app/VUV3Container.h"

#include "core/CPFiles.h"
#include "core/CPString.h"
#include "core/CPSystemHelpers.h"
#include "platform/Files.h"
#include "platform/ResourceFork.h"
#include "platform/System.h"
#include "platform/UserInteraction.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace {

enum : short {
    kAlertList = 351,
    kNoHelpBookIndex = 80,
    kNoCalculatorIndex = 81,
    kNoGuideIndex = 82,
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

// Help records: kind at 0, number at 4, the text (length-prefixed, 256 bytes) at 12;
// balloon tips: the text at 6. Shorter records are taken as missing.
constexpr size_t kHelpRecordSize = 268, kHelpTextOffset = 12;
constexpr size_t kBalloonRecordSize = 262, kBalloonTextOffset = 6;

const PlatformResource* HelpRecord(uint32_t type, short id, size_t size) {
    const PlatformResource* r = PlatformAppResources().Find(type, id);
    return r && r->data.size() >= size ? r : nullptr;
}

int32_t Get32(const std::string& b, size_t at) {
    return int32_t((uint32_t(uint8_t(b[at])) << 24) | (uint32_t(uint8_t(b[at + 1])) << 16) |
                   (uint32_t(uint8_t(b[at + 2])) << 8) | uint32_t(uint8_t(b[at + 3])));
}

void TextAt(const std::string& b, size_t at, unsigned char* text) {
    const size_t n = std::min<size_t>(uint8_t(b[at]), 255);
    text[0] = uint8_t(n);
    std::memcpy(text + 1, b.data() + at + 1, n);
}

// What is not installed is said rather than silently done nothing about; ^1 takes
// the value when given.
void SayMissing(short index, const unsigned char* value = nullptr) {
    Str255 text = {};
    CPStrCopy(CPString(kAlertList, index), text);
    if (value) CPStrInsertVar(text, 1, value);
    PlatformMessage m;
    m.listId = kAlertList;
    m.index = index;
    m.text = std::string(reinterpret_cast<const char*>(text + 1), text[0]);
    PlatformUI().Alert(m);
}

} // namespace

bool VUV3Container::HelpAvailable(short number) {
    return HelpRecord(CPFourCC("KMBH"), number, kHelpRecordSize) != nullptr;
}

bool VUV3Container::DisplayHelp(short number) {
    const PlatformResource* r = HelpRecord(CPFourCC("KMBH"), number, kHelpRecordSize);
    if (!r) return false;
    const int32_t kind = Get32(r->data, 0), page = Get32(r->data, 4);
    Str255 text = {};
    TextAt(r->data, kHelpTextOffset, text);
    switch (kind) {
    case 1: {
        FSSpec file;
        std::error_code error;
        return GetHTMLFile(text, &file) && std::filesystem::is_regular_file(PlatformSpecPath(file), error) &&
               CPOpenFile(file, false);
    }
    case 2: return CPDisplayApplicationHelp(text[0] ? text : nullptr, page);
    case 3: return CPDisplayApplicationHelpByID(text[0] ? text : nullptr, page);
    case 4: {
        // "book#keyword", or the keyword alone (the program's own book, also with "#" first).
        const std::string s(reinterpret_cast<const char*>(text + 1), text[0]);
        const size_t hash = s.find('#');
        const std::string book = hash == std::string::npos || hash == 0 ? std::string() : s.substr(0, hash);
        const std::string keyword = hash == std::string::npos ? s : s.substr(hash + 1);
        if (keyword.empty()) return false;
        const CPString bookText(book.c_str()), keywordText(keyword.c_str());
        return CPDisplayApplicationHelpByKeyword(book.empty() ? nullptr : static_cast<const unsigned char*>(bookText),
                                                 keywordText);
    }
    default: return false;
    }
}

bool VUV3Container::GetBalloonHelp(short item, unsigned char* text) {
    const PlatformResource* r = HelpRecord(CPFourCC("BHLP"), item, kBalloonRecordSize);
    if (!r) return false;
    TextAt(r->data, kBalloonTextOffset, text);
    return true;
}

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
    if (GetDocumentationFolder(&documentation) &&
        FolderItem(PlatformSpecPath(documentation), kFoldersList, index, &file)) {
        CPOpenFile(file, false);
        return;
    }
    SayMissing(kNoGuideIndex, CPString(kFoldersList, index));
}

void VUV3Container::DoUserOpenManuelHTML() {
    if (!CPDisplayApplicationHelp()) SayMissing(kNoHelpBookIndex);
}

void VUV3Container::DoUserLaunchCalculator() {
    if (!CPLaunchCalculator()) SayMissing(kNoCalculatorIndex);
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
