#include "devtools/VUVResourceConverters.h"

#include "core/CPCharset.h"
#include "core/CPException.h"
#include "core/CPFieldStream.h"
#include "core/CPFileStream.h"
#include "core/CPQuestions.h"
#include "devtools/CPStreamResourceStorage.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace {

constexpr uint32_t kSTRList = CPFourCC("STR#");
constexpr uint32_t kDLOG = CPFourCC("DLOG");
constexpr uint32_t kDITL = CPFourCC("DITL");
constexpr uint32_t kTextType = CPFourCC("TEXT");
constexpr uint32_t kTextCreator = CPFourCC("ttxt");
constexpr uint32_t kCodeCreator = CPFourCC("CWIE");
constexpr uint32_t kResourceType = CPFourCC("rsrc");

const unsigned char* P(const char* text) {
    return reinterpret_cast<const unsigned char*>(text);
}

// Bounds-checked reads of a resource's big-endian data.
class Reader {
public:
    explicit Reader(const std::string& data) : mData(data) {}
    size_t Left() const { return mData.size() - mAt; }
    void Need(size_t n) const {
        if (Left() < n) throw CPException(short(kMapReadErr));
    }
    uint8_t Byte() {
        Need(1);
        return uint8_t(mData[mAt++]);
    }
    int16_t Short() {
        Need(2);
        int16_t v = int16_t((uint8_t(mData[mAt]) << 8) | uint8_t(mData[mAt + 1]));
        mAt += 2;
        return v;
    }
    std::string Bytes(size_t n) {
        Need(n);
        std::string s = mData.substr(mAt, n);
        mAt += n;
        return s;
    }
    void Skip(size_t n) { Bytes(n); }

private:
    const std::string& mData;
    size_t mAt = 0;
};

// Mac Roman to Windows-1252, every CR written CR LF.
std::string ToWin(const std::string& mac) {
    std::string out;
    for (unsigned char c : mac) {
        out += char(CPMacToWin(c));
        if (c == '\r') out += '\n';
    }
    return out;
}

std::vector<const PlatformResource*> OfType(const PlatformResourceFork& fork, uint32_t type) {
    std::vector<const PlatformResource*> out;
    for (const PlatformResource& r : fork.resources)
        if (r.type == type) out.push_back(&r);
    std::stable_sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->id < b->id; });
    return out;
}

// The strings of one list, each checked against the list's data.
std::vector<std::string> Strings(const PlatformResource& list) {
    Reader in(list.data);
    const int16_t count = in.Short();
    std::vector<std::string> out;
    for (int16_t j = 0; j < count; ++j) out.push_back(in.Bytes(in.Byte()));
    return out;
}

enum class Quote { Double, Backslash };

void StringTable(std::string& out, const PlatformResource& list, Quote quote) {
    out += "STRINGTABLE DISCARDABLE //" + list.name + "\r";
    out += "BEGIN\r";
    const std::vector<std::string> strings = Strings(list);
    for (size_t j = 0; j < strings.size(); ++j) {
        std::string converted;
        const std::string win = ToWin(strings[j]);
        for (size_t k = 0; k < win.size(); ++k) {
            const char c = win[k];
            if (c == '\r') {
                converted += "\\r";
            } else if (c == '\n') {
                converted += "\\n";
            } else if (c == '"') {
                // Every quote, the first one too: left alone, a leading quote would close
                // the string at once for the compiler.
                converted += quote == Quote::Double ? "\"\"" : "\\\"";
            } else {
                converted += c;
            }
        }
        if (converted.size() > 255) converted.resize(255);
        out += "\t" + std::to_string(long(list.id) * 100 + long(j + 1)) + "\t\"" + converted + "\"\r";
    }
    out += "END\r\r";
}

std::string Numbers(int x, int y, int w, int h) {
    return std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(w) + "," + std::to_string(h);
}

// Mac Roman name of a file, as a string.
std::string NameOf(const FSSpec& spec) {
    return std::string(reinterpret_cast<const char*>(spec.name + 1), spec.name[0]);
}

FSSpec Beside(const FSSpec& spec, const std::string& name) {
    FSSpec out;
    unsigned char pname[256];
    pname[0] = uint8_t(std::min<size_t>(name.size(), 255));
    std::memcpy(pname + 1, name.data(), pname[0]);
    if (int16_t error = PlatformMakeSpec(spec.folder, pname, &out)) throw CPException(error);
    return out;
}

void WriteFile(const FSSpec& spec, uint32_t creator, const std::string& text, bool replace = true) {
    CPFileStream stream(spec);
    stream.Create(creator, kTextType, replace);
    stream.Open(kCPReadWriteAccess);
    stream.SetLength(0);
    if (!text.empty()) stream.WriteData(text.data(), int32_t(text.size()));
    stream.Close();
}

std::string ReadAll(const FSSpec& spec) {
    CPFileStream stream(spec);
    stream.Open(kCPReadAccess);
    std::string bytes(size_t(std::max<int32_t>(stream.GetLength(), 0)), '\0');
    if (!bytes.empty()) stream.ReadData(bytes.data(), int32_t(bytes.size()));
    stream.Close();
    return bytes;
}

PlatformResourceFork ReadResources(const FSSpec& spec) {
    PlatformResourceFork fork;
    int16_t error = 0;
    if (!PlatformResourceFork::ReadFile(PlatformSpecPath(spec), fork, error)) throw CPException(error);
    return fork;
}

} // namespace

std::string VUVStringTablesToWin(const PlatformResourceFork& resources) {
    std::string out;
    const auto lists = OfType(resources, kSTRList);
    auto starts = [](const std::string& name, std::string_view prefix) {
        return name.compare(0, prefix.size(), prefix) == 0;
    };
    for (auto* list : lists)
        if (starts(list->name, "CP")) StringTable(out, *list, Quote::Double);
    for (auto* list : lists)
        if (starts(list->name, "VUV") && !starts(list->name, kVUVEditionPrefix)) StringTable(out, *list, Quote::Backslash);
    for (auto* list : lists)
        if (starts(list->name, kVUVEditionPrefix)) StringTable(out, *list, Quote::Backslash);
    return out;
}

VUVDialogTemplates VUVDialogsToWin(const PlatformResourceFork& resources) {
    VUVDialogTemplates out;
    for (const PlatformResource* items : OfType(resources, kDITL)) {
        const int16_t id = items->id;
        std::string name = items->name, caption = items->name;
        if (const PlatformResource* dialog = resources.Find(kDLOG, id)) {
            name = dialog->name;
            Reader in(dialog->data);
            in.Skip(20);
            caption = in.Bytes(in.Byte());
        }
        out.rc += "// Dialogue : " + name + "\r";
        out.rc += std::to_string(id) + " DIALOG DISCARDABLE  0, 0, 0, 0\r";
        out.rc += "STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION\r";
        out.rc += "CAPTION \"" + caption + "\"\r";
        out.rc += "FONT 8, \"MS Sans Serif\"\r";
        out.rc += "BEGIN\r";
        out.header += "#define " + std::to_string(id) + "\t\t\t" + std::to_string(id) + "\r";

        Reader in(items->data);
        const int count = in.Short() + 1;
        for (int k = 0; k < count; ++k) {
            in.Skip(4);
            const int top = in.Short(), left = in.Short(), bottom = in.Short(), right = in.Short();
            const uint8_t type = in.Byte();
            const uint8_t length = in.Byte();
            const std::string data = in.Bytes(length);
            if (length & 1) in.Skip(1);

            out.rc += "\t";
            const uint8_t kind = type & 0x7F;
            std::string itemName = std::to_string(k + 1);
            if (kind & 4) {
                if (k == 0) itemName = "IDOK";
                if (k == 1) itemName = "IDCANCEL";
            }
            const bool known = kind == 0 || (kind & (4 | 8 | 16 | 32 | 64));
            if (!known) {
                // The list stops here, after the TAB already written.
                ++out.unknownItems;
                break;
            }
            if (top || left || bottom || right) {
                const std::string g = Numbers(int(left * 0.65), int(top * 0.65), int((right - left) * 0.65),
                                              int((bottom - top) * 0.65));
                const std::string text = ToWin(data);
                auto resourceId = [&] {
                    return data.size() >= 2 ? std::to_string(int16_t((uint8_t(data[0]) << 8) | uint8_t(data[1])))
                                            : std::string("0");
                };
                if (kind & 4) {
                    out.rc += (k == 0 ? "DEFPUSHBUTTON\t\"" : "PUSHBUTTON\t\t\"") + text + "\", " + itemName + ", " + g;
                } else if (kind & 8) {
                    out.rc += "LTEXT\t\t\t\"" + text + "\", " + itemName + ", " + g + ", NOT WS_GROUP";
                } else if (kind & 16) {
                    out.rc += "EDITTEXT\t\t" + itemName + ", " + g + ", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP";
                } else if (kind & 32) {
                    out.rc += "CONTROL\t\t\t" + itemName + ", " + resourceId() + ",\"Static\", SS_ICON | NOT WS_GROUP, " + g;
                } else if (kind & 64) {
                    out.rc += "CONTROL\t\t\t" + itemName + ", " + resourceId() + ",\"Static\", SS_BITMAP | NOT WS_GROUP, " + g;
                } else {
                    out.rc += "//USERITEM\t\t" + itemName + ", " + g + "\r\tLISTBOX\t\t" + itemName + ", " + g +
                              ", NOT LBS_NOTIFY | LBS_SORT | LBS_OWNERDRAWVARIABLE | LBS_NOINTEGRALHEIGHT | "
                              "WS_VSCROLL | WS_TABSTOP";
                }
            }
            out.rc += "\r";
            out.header += "#define " + itemName + "\t\t\t" + std::to_string(1000 + k) + "\r";
        }
        out.rc += "END\r\r";
        out.header += "\r";
    }
    return out;
}

VUVStringExport VUVExportStringsFrom(std::string_view source, const std::string& base) {
    VUVStringExport out;
    out.header = "#pragma once\r\r\r#pragma mark k" + base + "StrList\r\r";
    out.header += "#define\tk" + base + "StrList\t\t\tX + 1\r";
    out.header += "#define k" + base + "StrListName\t\t\t\"" + base + "\"\r";
    out.description = "#include \"Types.r\"\r\r\r\r";
    out.description += "resource 'STR#' (k" + base + "StrList, k" + base + "StrListName, purgeable)\r";
    out.description += "{\r\t{\r";

    bool inside = false;
    std::string text;
    int previous = -1;
    int lineStart = -1;
    int line = 1, literalLine = 0;
    int n = 1;
    for (unsigned char c : source) {
        if (lineStart < 0) lineStart = c;
        if (!inside) {
            if (c == '"' && lineStart != '#') {
                inside = true;
                text.clear();
                literalLine = line;
            } else {
                out.source += char(c);
            }
        } else if (c == '\r' || c == '\n') {
            // A literal never spans lines: the quote that opened it is not closed.
            out.badLine = literalLine;
            return out;
        } else if (text.empty() && (c == '\\' || c == 'p')) {
            // The prefix of a length-prefixed literal ("\p...").
        } else if (c == '"' && previous != '\\') {
            const std::string number = std::to_string(n);
            out.source += "k" + base + "StrList, k" + base + number + "ID)";
            out.header += "#define\tk" + base + number + "ID\t\t\t\t\t" + number + "\r";
            out.header += "#define\tk" + base + number + "Str\t\t\t\t\t\"" + text + "\"\r";
            if (n > 1) out.description += ",\r";
            out.description += "\t\tk" + base + number + "Str";
            ++n;
            inside = false;
            previous = -1;
            lineStart = -1;
            continue;
        } else if (text.size() < 255) {
            text += char(c);
        }
        if (c == '\r' || (c == '\n' && previous != '\r')) ++line;
        if (c == '\r' || c == '\n') lineStart = -1; // the next byte starts a line
        previous = c;
    }
    if (inside) {
        out.badLine = literalLine;
        return out;
    }
    out.description += "\r\t}\r};\r";
    return out;
}

// ---- the tools

void VUVResourcesToText(const FSSpec& file) {
    CPFileStream input(file);
    input.Open(kCPReadWriteAccess);
    CPStreamResourceStorage store(input);
    CPFileStream output(Beside(file, NameOf(file) + " (desc)"));
    output.Create(kTextCreator, kTextType, false);
    output.Open(kCPReadWriteAccess);
    CPTabCrStream fields(output, true);
    store.PutTo(fields);
    output.Close();
    input.Close();
}

void VUVResourcesToText() {
    FSSpec file;
    while (CPStandardOpenFile(P("\x17" "Fichier de ressources :"), nullptr, nullptr, -1, false, nullptr, &file))
        VUVResourcesToText(file);
}

bool VUVExportStrings(const FSSpec& sourceFile) {
    const std::string name = NameOf(sourceFile);
    const std::string base = name.substr(0, name.size() - 3);
    const VUVStringExport result = VUVExportStringsFrom(ReadAll(sourceFile), base);
    if (result.badLine) return false;
    // The source keeps its text under its " (old)" name; the new one takes its place.
    std::string old = name + " (old)";
    if (old.size() > 31) old.resize(31);
    CPFileStream source(sourceFile);
    source.Rename(reinterpret_cast<const unsigned char*>((std::string(1, char(old.size())) + old).c_str()));
    WriteFile(Beside(sourceFile, base + ".r"), kCodeCreator, result.description);
    WriteFile(Beside(sourceFile, base + ".r.h"), kCodeCreator, result.header);
    WriteFile(sourceFile, kCodeCreator, result.source);
    return true;
}

void VUVExportStrings() {
    const uint32_t types[] = {kTextType};
    FSSpec file;
    while (CPStandardChooseFile(P("\x08" "Source :"), nullptr, types, 1, false, nullptr, &file)) {
        const std::string name = NameOf(file);
        if (name.size() < 3 || name.compare(name.size() - 3, 3, ".cp") != 0) continue;
        if (!VUVExportStrings(file)) {
            const int line = VUVExportStringsFrom(ReadAll(file), name.substr(0, name.size() - 3)).badLine;
            const std::string text = "Cha\x94ne non termin\x8E" "e \x88 la ligne " + std::to_string(line) + " de " + name;
            unsigned char message[256];
            message[0] = uint8_t(std::min<size_t>(text.size(), 255));
            std::memcpy(message + 1, text.data(), message[0]);
            CPAlertDialog(message);
        }
    }
}

void VUVConvertSTRtoWin(const FSSpec& resources, const FSSpec& output) {
    const std::string text = VUVStringTablesToWin(ReadResources(resources));
    WriteFile(output, kCodeCreator, text);
}

void VUVConvertSTRtoWin() {
    const uint32_t types[] = {kResourceType};
    FSSpec file;
    if (!CPStandardOpenFile(P("\x2C" "S\x8El\x8E" "ctionnez un fichier de ressources STR# :"), nullptr, types, 1, false,
                            nullptr, &file))
        return;
    std::string name = NameOf(file);
    if (name.size() >= 5 && name.compare(name.size() - 5, 5, ".rsrc") == 0) name.resize(name.size() - 5);
    VUVConvertSTRtoWin(file, Beside(file, name + ".RC"));
}

void VUVConvertDLOGtoWin(const FSSpec& resources, const FSSpec& output) {
    const VUVDialogTemplates templates = VUVDialogsToWin(ReadResources(resources));
    if (templates.unknownItems) CPAlertDialog(P("\x1C" "Type de DialogItem inconnu !"));
    WriteFile(output, kCodeCreator, templates.rc);
    WriteFile(Beside(output, NameOf(output) + ".h"), kCodeCreator, templates.header);
}

void VUVConvertDLOGtoWin() {
    const uint32_t types[] = {kResourceType};
    FSSpec file, output;
    bool replacing = false;
    if (!CPStandardOpenFile(P("\x27" "S\x8El\x8E" "ctionnez un fichier de ressources :"), nullptr, types, 1, false,
                            nullptr, &file))
        return;
    const std::string name = NameOf(file) + ".RC";
    unsigned char defaultName[256];
    defaultName[0] = uint8_t(std::min<size_t>(name.size(), 255));
    std::memcpy(defaultName + 1, name.data(), defaultName[0]);
    if (!CPStandardSaveFile(P("\x0D" "Fichier .RC :"), defaultName, nullptr, kCodeCreator, &output, &replacing)) return;
    VUVConvertDLOGtoWin(file, output);
}
