#include "prefs/VUVModelFiles.h"

#include "app/MacResourceStorage.h"
#include "app/VUV3Container.h"
#include "core/CPDataStructure.h"
#include "core/CPException.h"
#include "core/CPFiles.h"
#include "core/CPQuestions.h"
#include "core/CPResourceSet.h"
#include "platform/MacRoman.h"

#include <cctype>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

constexpr uint32_t kTextType = CPFourCC("TEXT");

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsUTF8(std::string_view s) {
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        size_t n = 0;
        uint32_t cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            n = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            n = 2;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            n = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (i + n >= s.size()) return false;
        for (size_t k = 1; k <= n; ++k) {
            const auto d = static_cast<unsigned char>(s[i + k]);
            if ((d & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (d & 0x3F);
        }
        if ((n == 2 && cp < 0x800) || (n == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += n + 1;
    }
    return true;
}

// The program's text: Mac Roman; what it cannot show becomes '?'.
std::string ToMacRoman(std::string_view bytes) {
    std::string utf8;
    if (bytes.size() >= 3 && std::memcmp(bytes.data(), "\xEF\xBB\xBF", 3) == 0) bytes.remove_prefix(3);
    if (IsUTF8(bytes)) {
        utf8.assign(bytes);
    } else {
        // Latin-1: each byte is its own code point.
        utf8.reserve(bytes.size() * 2);
        for (const char ch : bytes) {
            const auto c = static_cast<unsigned char>(ch);
            if (c < 0x80) {
                utf8 += ch;
            } else {
                utf8 += char(0xC0 | (c >> 6));
                utf8 += char(0x80 | (c & 0x3F));
            }
        }
    }
    std::string mac;
    PlatformUTF8ToMacRoman(utf8, mac);
    return mac;
}

// Lines ended by CR, LF or CR LF.
std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') continue;
        lines.push_back(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

std::vector<std::string_view> SplitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    size_t start = 0;
    for (size_t tab = line.find('\t'); tab != std::string_view::npos; tab = line.find('\t', start)) {
        fields.push_back(line.substr(start, tab - start));
        start = tab + 1;
    }
    fields.push_back(line.substr(start));
    return fields;
}

CPString Field(std::string_view text) {
    Str255 s = {};
    const size_t n = text.size() > 255 ? 255 : text.size();
    s[0] = static_cast<unsigned char>(n);
    std::memcpy(s + 1, text.data(), n);
    return CPString(s);
}

bool IsBlank(std::string_view line) {
    for (const char c : line)
        if (c != ' ' && c != '\t') return false;
    return true;
}

VUVModelReadReport ReadLines(const std::vector<std::string_view>& lines, CPResourceSet& set,
                             const CPDataStructure& description, VUVModelNameCheck check);

// Brackets a bulk change of a set.
class Loading {
public:
    explicit Loading(CPResourceSet& set) : fSet(set) { fSet.StartLoading(); }
    ~Loading() { fSet.EndLoading(); }
    Loading(const Loading&) = delete;
    Loading& operator=(const Loading&) = delete;

private:
    CPResourceSet& fSet;
};

// The store of the set when it writes each change to disk by itself; null otherwise.
MacResourceStorage* BatchableStore(CPResourceSet& set) {
    return dynamic_cast<MacResourceStorage*>(&set.GetStorage());
}

} // namespace

bool VUVGetAssistantModelsFolder(short kind, FSSpec* folder) {
    auto* container = dynamic_cast<VUV3Container*>(gContainer);
    if (!container) return false;
    if (kind != kVUVTauxTVAModels) return container->GetModelsFolder(kind, folder);
    FSSpec models, sub;
    if (!container->GetModelsFolder(&models)) return false;
    if (!CPGetSubDirectory(models, CPString(kVUVModelStrings, kVUVTauxTVAModelsFolderIndex), &sub) ||
        !CPIsFolder(sub))
        return false;
    *folder = sub;
    return true;
}

CPString VUVModelFolderMissingText(const unsigned char* name) {
    CPString message(kVUVModelStrings, kVUVModelFolderMissingIndex);
    CPStrInsertVar(message, 1, name);
    return message;
}

std::vector<VUVModelFile> VUVListModelFiles(const FSSpec& folder) {
    std::vector<VUVModelFile> files;
    FSSpec item;
    bool isFolder = false;
    for (int n = 1; PlatformGetNthFolderItem(folder, n, &item, &isFolder) == 0; ++n) {
        // A name starting with a dot is hidden on this system.
        if (isFolder || item.name[0] == 0 || item.name[1] == '.' || !CPFileIsVisible(item)) continue;
        const std::string name(reinterpret_cast<const char*>(item.name + 1), item.name[0]);
        PlatformFInfo info;
        const bool typed = PlatformGetFInfo(item, &info) == 0 && info.fdType == kTextType;
        bool txt = name.size() >= 4;
        for (size_t k = 0; txt && k < 4; ++k)
            txt = std::tolower(static_cast<unsigned char>(name[name.size() - 4 + k])) == ".txt"[k];
        if (!typed && !txt) continue;
        const size_t dot = name.rfind('.');
        VUVModelFile file;
        file.file = item;
        file.displayName = Field(dot == std::string::npos || dot == 0 ? std::string_view(name)
                                                                      : std::string_view(name).substr(0, dot));
        files.push_back(file);
    }
    return files;
}

bool VUVIsCurrencyCode(const unsigned char* name) {
    if (!name || name[0] != 3) return false;
    for (int i = 1; i <= 3; ++i)
        if (name[i] < 'A' || name[i] > 'Z') return false;
    return true;
}

VUVModelReadReport VUVReadModelTable(std::string_view bytes, CPResourceSet& set, const CPDataStructure& description,
                                     VUVModelNameCheck check) {
    const std::string text = ToMacRoman(bytes);
    const std::vector<std::string_view> lines = SplitLines(text);
    // Every record of the table, and every field set on it, reaches the disk in one
    // write with one sync at the end rather than one durable write per field; what the
    // set keeps beside its records follows once, at the end of the loading.
    const Loading loading(set);
    if (MacResourceStorage* store = BatchableStore(set)) {
        MacResourceBatch batch(*store);
        return ReadLines(lines, set, description, check);
    }
    return ReadLines(lines, set, description, check);
}

void VUVCopyTableByName(CPResourceSet& source, CPResourceSet& target) {
    const Loading loading(target);
    if (MacResourceStorage* store = BatchableStore(target)) {
        MacResourceBatch batch(*store);
        source.CopyResourcesByName(target, false, false);
        return;
    }
    source.CopyResourcesByName(target, false, false);
}

namespace {

VUVModelReadReport ReadLines(const std::vector<std::string_view>& lines, CPResourceSet& set,
                             const CPDataStructure& description, VUVModelNameCheck check) {
    VUVModelReadReport report;
    size_t first = 0;
    while (first < lines.size() && IsBlank(lines[first]))
        ++first;
    if (first == lines.size()) return report;

    // Columns by their property names; unknown names are left out.
    const std::vector<std::string_view> header = SplitFields(lines[first]);
    std::vector<int16_t> properties(header.size(), 0);
    int keyColumn = -1;
    for (size_t c = 0; c < header.size(); ++c) {
        int16_t index = 0;
        CPString name = Field(header[c]);
        if (name.GetLength() && description.FindPropertyIndex(name, index)) properties[c] = index;
        if (index == 1 && keyColumn < 0) keyColumn = int(c);
    }
    if (keyColumn < 0) {
        report.noNameColumn = true;
        for (size_t l = first + 1; l < lines.size(); ++l)
            if (!IsBlank(lines[l])) ++report.skipped;
        return report;
    }

    const uint32_t size = set.GetDefaultSize();
    std::vector<char> buffer(size ? size : 1, 0);
    for (size_t l = first + 1; l < lines.size(); ++l) {
        if (IsBlank(lines[l])) continue;
        const std::vector<std::string_view> fields = SplitFields(lines[l]);
        Str255 name = {};
        if (size_t(keyColumn) < fields.size()) CPStrCopy(Field(fields[size_t(keyColumn)]), name);
        if (fields.size() < header.size() || name[0] == 0 || (check && !check(name))) {
            ++report.skipped;
            continue;
        }
        // A line is taken whole or not at all: a new record goes again, an old one
        // gets its bytes back.
        const bool exists = set.ResourceExists(name);
        short id = 0;
        std::vector<char> before;
        if (exists) {
            id = set.GetResourceID(name);
            before.resize(set.GetResourceSize(id) ? set.GetResourceSize(id) : 1);
            set.GetResource(id, before.data(), uint32_t(set.GetResourceSize(id)));
        } else {
            if (!set.CanAddResource()) {
                ++report.skipped;
                continue;
            }
            id = set.GetUniqueID();
            std::fill(buffer.begin(), buffer.end(), 0);
            set.GetDefaultResource(id, buffer.data());
            set.AddResource(id, name, buffer.data(), size, nullptr);
        }
        bool ok = true;
        for (size_t c = 0; c < header.size() && ok; ++c) {
            if (properties[c] <= 1) continue;
            CPString value = Field(fields[c]);
            short record = id;
            try {
                description.SetProperty(&record, properties[c], value);
            } catch (short code) {
                if (code != kCPBadPropertyText) throw;
                ok = false;
            }
        }
        if (ok) {
            ++(exists ? report.replaced : report.added);
            continue;
        }
        ++report.skipped;
        if (exists)
            set.SetResource(id, before.data(), uint32_t(set.GetResourceSize(id)));
        else
            set.RemoveResource(id);
    }
    return report;
}

} // namespace

VUVModelReadReport VUVReadModelFile(const FSSpec& file, CPResourceSet& set, const CPDataStructure& description,
                                    VUVModelNameCheck check) {
    std::ifstream in(PlatformSpecPath(file), std::ios::binary);
    if (!in) throw CPException(kFnfErr);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return VUVReadModelTable(bytes.str(), set, description, check);
}

void VUVReportModelRead(const VUVModelReadReport& report, const FSSpec& file) {
    const CPString name = CPString(file.name);
    if (report.noNameColumn) {
        CPString message(kVUVModelStrings, kVUVModelNoNameColumnIndex);
        CPStrInsertVar(message, 1, name);
        CPAlertDialog(message);
        return;
    }
    if (report.skipped == 0) return;
    CPString message(kVUVModelStrings, kVUVModelSkippedIndex);
    CPStrInsertVar(message, 2, name);
    CPStrInsertVar(message, 1, CPString(std::to_string(report.skipped).c_str()));
    CPAlertDialog(message);
}
