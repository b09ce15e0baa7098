#include "core/CPXMDStream.h"
#include "platform/FalseRestrict.h"

#include "core/CPCharset.h"
#include "core/CPDataStructure.h"
#include "core/CPDates.h"
#include "core/CPFileStream.h"
#include "core/CPNumbers.h"
#include "core/CPPropertyNames.h"
#include "core/CPResourceSet.h"
#include "core/CPStream.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr char kCR = '\r';
constexpr char kLF = '\n';
constexpr int32_t kWindow = 255;

std::string_view View(const unsigned char* s) {
    return {reinterpret_cast<const char*>(s + 1), s[0]};
}

void SetPString(unsigned char* out, std::string_view text) {
    const size_t n = std::min<size_t>(text.size(), 255);
    out[0] = uint8_t(n);
    std::memcpy(out + 1, text.data(), n);
}

void WriteBytes(CPStream& stream, std::string_view bytes) {
    if (!bytes.empty()) stream.WriteData(bytes.data(), int32_t(bytes.size()));
}

void WriteIndent(CPStream& stream, int16_t depth) {
    if (depth > 0) WriteBytes(stream, std::string(size_t(depth), '\t'));
}

void WriteLineEnd(CPStream& stream, CPPlatform platform) {
    WriteBytes(stream, platform == kCPWindowsPlatform ? "\r\n" : "\r");
}

// Tags go through the character table only; they hold no line ends.
std::string TagFor(const unsigned char* name, CPPlatform platform) {
    std::string tag(View(name));
    if (platform == kCPWindowsPlatform)
        for (char& c : tag)
            c = char(CPMacToWin(uint8_t(c)));
    return tag;
}

// Mac Roman to Windows-1252: every CR becomes CR LF, as Windows text has it.
std::string ValueToWindows(std::string_view text) {
    std::string out;
    for (char c : text) {
        out += char(CPMacToWin(uint8_t(c)));
        if (c == kCR) out += kLF;
    }
    return out;
}

// Back to Mac Roman: the LF of CR LF goes, every other byte through the table, so
// that whatever ValueToWindows wrote reads back as it was.
std::string ValueFromWindows(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        out += char(CPWinToMac(uint8_t(text[i])));
        if (text[i] == kCR && i + 1 < text.size() && text[i + 1] == kLF) ++i;
    }
    return out;
}

constexpr std::string_view kEscapes[] = {"<CR>", "<LF>", "<TAB>", "<LT>"};

bool StartsWithEscape(std::string_view text) {
    for (std::string_view e : kEscapes)
        if (text.substr(0, e.size()) == e) return true;
    return false;
}

// The escaped value, at most 255 characters, never ending inside an escape.
std::string Escape(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        std::string_view piece;
        char plain[1] = {text[i]};
        switch (text[i]) {
        case kCR:
            piece = "<CR>";
            break;
        case kLF:
            piece = "<LF>";
            break;
        case '\t':
            piece = "<TAB>";
            break;
        case '<':
            piece = StartsWithEscape(text.substr(i)) ? "<LT>" : "<";
            break;
        default:
            piece = std::string_view(plain, 1);
            break;
        }
        if (out.size() + piece.size() > 255) break;
        out += piece;
    }
    return out;
}

void ExportLine(CPStream& stream, int16_t depth, std::string_view text, CPPlatform platform) {
    std::string line;
    line.reserve(size_t(std::max<int16_t>(depth, 0)) + text.size() + 2);
    if (depth > 0) line.append(size_t(depth), '\t');
    line += text;
    line += platform == kCPWindowsPlatform ? "\r\n" : "\r";
    WriteBytes(stream, line);
}

// The bytes of the next line by the reader's windows: up to 255 bytes to the first
// CR, or a second window of up to 255 when the first holds none.
bool ReadRawLine(CPStream& stream, std::string& line, bool* endOfData) {
    const int32_t length = stream.GetLength();
    const int32_t marker = stream.GetMarker();
    const int32_t window = std::min<int32_t>(std::max<int32_t>(length - marker, 0), kWindow);
    if (window <= 0) {
        if (endOfData) *endOfData = true;
        return false;
    }
    char first[kWindow];
    stream.ReadData(first, window);
    bool ok = true;
    if (const void* cr = std::memchr(first, kCR, size_t(window))) {
        const int32_t n = int32_t(static_cast<const char*>(cr) - first);
        line.assign(first, size_t(n));
        stream.SetMarker(marker + n + 1, kCPFromStart);
    } else if (length - marker > kWindow) {
        const int32_t second = std::min<int32_t>(length - marker - kWindow, kWindow);
        char more[kWindow];
        stream.ReadData(more, second);
        if (const void* cr = std::memchr(more, kCR, size_t(second))) {
            const int32_t n = int32_t(static_cast<const char*>(cr) - more);
            line.assign(first, size_t(window));
            line.append(more, size_t(n));
            stream.SetMarker(marker + kWindow + n + 1, kCPFromStart);
        } else {
            ok = false; // the marker stays past what was read, so callers move on
        }
    } else {
        line.assign(first, size_t(window));
    }
    if (endOfData) *endOfData = stream.GetMarker() >= length;
    return ok;
}

bool ReadLine(CPStream& stream, CPPlatform platform, std::string& tag, bool& isSection, bool& closing,
              std::string& value, bool* endOfData) {
    std::string line;
    if (!ReadRawLine(stream, line, endOfData)) return false;
    std::string_view rest(line);
    if (!rest.empty() && rest[0] == kLF) rest.remove_prefix(1);
    while (!rest.empty() && rest[0] == '\t')
        rest.remove_prefix(1);
    if (rest.empty() || rest[0] != '<') return false;
    const size_t close = rest.find('>');
    if (close == std::string_view::npos) return false;
    closing = close >= 1 && rest.size() > 1 && rest[1] == '/';
    const std::string_view name = rest.substr(closing ? 2 : 1, close - (closing ? 2 : 1));
    const std::string_view valuePart = rest.substr(close + 1);
    value.clear();
    if (valuePart.empty()) {
        isSection = true;
    } else {
        if (closing) return false;
        isSection = false;
        const std::string closingTag = "</" + std::string(name) + ">";
        bool complete = false;
        for (size_t i = 0; i < valuePart.size();) {
            const std::string_view here = valuePart.substr(i);
            if (here[0] != '<') {
                value += here[0];
                ++i;
            } else if (here.substr(0, 4) == "<CR>") {
                value += kCR;
                i += 4;
            } else if (here.substr(0, 4) == "<LF>") {
                value += kLF;
                i += 4;
            } else if (here.substr(0, 5) == "<TAB>") {
                value += '\t';
                i += 5;
            } else if (here.substr(0, 4) == "<LT>") {
                value += '<';
                i += 4;
            } else if (here == closingTag) {
                complete = true;
                break;
            } else {
                value += '<';
                ++i;
            }
        }
        if (!complete) return false;
        if (platform == kCPWindowsPlatform) value = ValueFromWindows(value);
    }
    tag.assign(name);
    if (platform == kCPWindowsPlatform)
        for (char& c : tag)
            c = char(CPWinToMac(uint8_t(c)));
    return true;
}

bool ReadLine(CPStream& stream, CPPlatform platform, Str255 tag, bool& isSection, bool& closing, Str255 value,
              bool* endOfData) {
    std::string t, v;
    if (!ReadLine(stream, platform, t, isSection, closing, v, endOfData)) return false;
    SetPString(tag, t);
    SetPString(value, v);
    return true;
}

bool Is(const unsigned char* s, std::string_view text) {
    return View(s) == text;
}

bool ReadDecimal(std::string_view text, int32_t& value) {
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    if (i >= text.size()) return false;
    int64_t v = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        v = std::min<int64_t>(v * 10 + (text[i] - '0'), int64_t(1) << 32);
    }
    v = negative ? -v : v;
    if (v > INT32_MAX || v < INT32_MIN) return false;
    value = int32_t(v);
    return true;
}

} // namespace

void CPXMD_ExportSection(CPStream& stream, int16_t* depth, const unsigned char* name, CPPlatform platform) {
    KAMBRIO_FALSE_RESTRICT_BEGIN
    ExportLine(stream, *depth, "<" + TagFor(name, platform) + ">", platform);
    KAMBRIO_FALSE_RESTRICT_END
    ++*depth;
}

void CPXMD_ExportUnSection(CPStream& stream, int16_t* depth, const unsigned char* name, CPPlatform platform) {
    --*depth;
    ExportLine(stream, *depth, "</" + TagFor(name, platform) + ">", platform);
}

void CPXMD_ExportUnList(CPStream& stream, int16_t* depth, const unsigned char* name, CPPlatform platform) {
    CPXMD_ExportUnSection(stream, depth, name, platform);
}

void CPXMD_ExportTag(CPStream& stream, int16_t depth, const unsigned char* name, CPPlatform platform) {
    WriteIndent(stream, depth);
    KAMBRIO_FALSE_RESTRICT_BEGIN
    WriteBytes(stream, "<" + TagFor(name, platform) + ">");
    KAMBRIO_FALSE_RESTRICT_END
}

void CPXMD_ExportUnTag(CPStream& stream, int16_t, const unsigned char* name, CPPlatform platform) {
    WriteBytes(stream, "</" + TagFor(name, platform) + ">");
    WriteLineEnd(stream, platform);
}

// The line is put together first and written at once: journals and exports are made
// of many short lines.
void CPXMD_ExportValue(CPStream& stream, int16_t depth, const unsigned char* name, const unsigned char* text,
                       CPPlatform platform) {
    const std::string tag = TagFor(name, platform);
    const bool windows = platform == kCPWindowsPlatform;
    const std::string converted = windows ? ValueToWindows(View(text)) : std::string();
    const std::string escaped = Escape(windows ? std::string_view(converted) : View(text));
    std::string line;
    line.reserve(size_t(std::max<int16_t>(depth, 0)) + 2 * tag.size() + escaped.size() + 7);
    if (depth > 0) line.append(size_t(depth), '\t');
    KAMBRIO_FALSE_RESTRICT_BEGIN
    line += '<';
    line += tag;
    line += '>';
    line += escaped;
    line += "</";
    line += tag;
    line += '>';
    line += windows ? "\r\n" : "\r";
    KAMBRIO_FALSE_RESTRICT_END
    WriteBytes(stream, line);
}

void CPXMD_ExportValue(CPStream& stream, int16_t depth, const unsigned char* name, bool value,
                       CPPlatform platform) {
    CPXMD_ExportValue(stream, depth, name, CPString(value ? "YES" : "NO"), platform);
}

void CPXMD_ExportValue(CPStream& stream, int16_t depth, const unsigned char* name, int32_t value,
                       CPPlatform platform) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%d", int(value));
    CPXMD_ExportValue(stream, depth, name, CPString(buffer), platform);
}

void CPXMD_ExportValue(CPStream& stream, int16_t depth, const unsigned char* name, double value,
                       int16_t decimals, CPPlatform platform) {
    Str255 text;
    MacNumToStr(value, text, decimals, false);
    CPXMD_ExportValue(stream, depth, name, text, platform);
}

void CPXMD_ExportList(CPStream& stream, int16_t* depth, const unsigned char* name, int32_t count,
                      CPPlatform platform) {
    CPXMD_ExportSection(stream, depth, name, platform);
    CPXMD_ExportValue(stream, *depth, CPString("COUNT"), count, platform);
}

void CPXMD_ExportData(CPStream& stream, int16_t* depth, const void* record, const CPDataStructure& structure,
                      CPPlatform platform) {
    const CPString data("DATA");
    CPXMD_ExportSection(stream, depth, data, platform);
    const int16_t n = structure.GetNbOfProperties();
    for (int16_t i = 1; i <= n; ++i) {
        Str255 name;
        CPString text;
        structure.GetPropertyName(i, name);
        structure.GetProperty(record, i, text);
        CPXMD_ExportValue(stream, *depth, name, static_cast<const unsigned char*>(text), platform);
    }
    CPXMD_ExportUnSection(stream, depth, data, platform);
}

void CPXMD_ExportResourceSet(CPStream& stream, int16_t* depth, uint32_t type,
                             const CPResourceStructure& structure, CPPlatform platform) {
    CPResourceSet& set = *structure.GetResourceSet();
    const CPDataTypeString name(type);
    const CPString resource("RESOURCE");
    const short count = set.GetResourcesCount();
    CPXMD_ExportList(stream, depth, name, count, platform);
    for (short n = 1; n <= count; ++n) {
        short id = set.GetNthResource(n, true);
        CPXMD_ExportSection(stream, depth, resource, platform);
        CPXMD_ExportValue(stream, *depth, CPString("ID"), int32_t(id), platform);
        CPXMD_ExportData(stream, depth, &id, structure, platform);
        CPXMD_ExportUnSection(stream, depth, resource, platform);
    }
    CPXMD_ExportUnList(stream, depth, name, platform);
}

void CPXMD_ExportHeader(CPStream& stream, const unsigned char* creator, const unsigned char* contentType,
                        const unsigned char* contentVersion, CPPlatform platform) {
    int16_t depth = 0;
    const CPString header("HEADER");
    CPXMD_ExportSection(stream, &depth, CPString("XMD"), platform);
    CPXMD_ExportSection(stream, &depth, header, platform);
    CPXMD_ExportValue(stream, depth, CPString("VERSION"), int32_t(1), platform);
    CPXMD_ExportValue(stream, depth, CPString("CHARSET"),
                      CPString(platform == kCPWindowsPlatform ? "WIN" : "MAC"), platform);
    CPXMD_ExportValue(stream, depth, CPString("CREATOR"), creator, platform);
    CPXMD_ExportValue(stream, depth, CPString("CONTENT_TYPE"), contentType, platform);
    CPXMD_ExportValue(stream, depth, CPString("CONTENT_VERS"), contentVersion, platform);
    Str255 today;
    CPDateToStr(CPGetDate(), today);
    CPXMD_ExportValue(stream, depth, CPString("DATE"), static_cast<const unsigned char*>(today), platform);
    CPXMD_ExportUnSection(stream, &depth, header, platform);
}

void CPXMD_ExportFooter(CPStream& stream, CPPlatform platform) {
    int16_t depth = 1;
    CPXMD_ExportUnSection(stream, &depth, CPString("XMD"), platform);
}

bool CPXMD_ImportLine(CPStream& stream, CPPlatform platform, unsigned char* tag, bool* isSection,
                      bool* closing, unsigned char* value, bool* endOfData) {
    bool section = false, close = false;
    Str255 t, v;
    if (!ReadLine(stream, platform, t, section, close, v, endOfData)) return false;
    if (tag) CPStrCopy(t, tag);
    if (value) CPStrCopy(v, value);
    if (isSection) *isSection = section;
    if (closing) *closing = close;
    return true;
}

bool CPXMD_NextLine(CPStream& stream, CPPlatform platform, CPXMDLine& line) {
    return CPXMD_ImportLine(stream, platform, line.tag, &line.section, &line.closing, line.value, &line.end);
}

bool CPXMD_NextOpening(CPStream& stream, CPPlatform platform, const char* tag) {
    CPXMDLine line;
    return CPXMD_NextLine(stream, platform, line) && line.section && !line.closing && Is(line.tag, tag);
}

bool CPXMD_NextClosing(CPStream& stream, CPPlatform platform, const char* tag) {
    CPXMDLine line;
    return CPXMD_NextLine(stream, platform, line) && line.section && line.closing && Is(line.tag, tag);
}

bool CPXMD_NextValue(CPStream& stream, CPPlatform platform, const char* tag, unsigned char* value) {
    CPXMDLine line;
    if (!CPXMD_NextLine(stream, platform, line) || line.section || !Is(line.tag, tag)) return false;
    CPStrCopy(line.value, value);
    return true;
}

bool CPXMD_ImportHeader(CPStream& stream, unsigned char* creator, unsigned char* contentType,
                        unsigned char* contentVersion, CPPlatform* platform, uint32_t* date) {
    Str255 tag, value;
    bool section = false, closing = false, end = false;
    if (!ReadLine(stream, kCPMacPlatform, tag, section, closing, value, &end) || !section || closing ||
        !Is(tag, "XMD"))
        return false;
    if (!ReadLine(stream, kCPMacPlatform, tag, section, closing, value, &end) || !section || closing ||
        !Is(tag, "HEADER"))
        return false;
    if (creator) creator[0] = 0;
    if (platform) *platform = kCPMacPlatform;
    if (date) *date = 0;
    while (!end && ReadLine(stream, kCPMacPlatform, tag, section, closing, value, &end)) {
        if (section) {
            if (closing && Is(tag, "HEADER")) break;
            continue;
        }
        if (Is(tag, "VERSION")) {
            int32_t version = 0;
            if (!ReadDecimal(View(value), version) || version != 1) return false;
        } else if (Is(tag, "CHARSET")) {
            if (platform && Is(value, "WIN")) *platform = kCPWindowsPlatform;
            if (platform && Is(value, "MAC")) *platform = kCPMacPlatform;
        } else if (Is(tag, "CREATOR")) {
            if (creator) CPStrCopy(value, creator);
        } else if (Is(tag, "CONTENT_TYPE")) {
            if (contentType) CPStrCopy(value, contentType);
        } else if (Is(tag, "CONTENT_VERS")) {
            if (contentVersion) CPStrCopy(value, contentVersion);
        } else if (Is(tag, "DATE")) {
            uint32_t d = 0;
            if (date && CPStrToDate(value, d, false)) *date = d;
        }
    }
    return true;
}

bool CPXMD_ImportList(CPStream& stream, CPPlatform platform, int32_t* count, bool* endOfData) {
    Str255 tag, value;
    bool section = false, closing = false;
    if (!ReadLine(stream, platform, tag, section, closing, value, endOfData)) return false;
    int32_t n = 0;
    if (section || !Is(tag, "COUNT") || !ReadDecimal(View(value), n)) return false;
    if (count) *count = n;
    return true;
}

bool CPXMD_ImportData(CPStream& stream, void* record, const CPDataStructure& structure, CPPlatform platform,
                      bool* endOfData) {
    Str255 tag, value;
    bool section = false, closing = false, end = false;
    if (!ReadLine(stream, platform, tag, section, closing, value, &end) || !section || closing ||
        !Is(tag, "DATA"))
        return false;
    CPPropertyNames names(structure);
    structure.BeginChanges(record);
    try {
        while (ReadLine(stream, platform, tag, section, closing, value, &end)) {
            if (section) {
                if (closing && Is(tag, "DATA")) break;
                continue;
            }
            int16_t index = 0;
            if (names.Find(tag, index)) {
                CPString text(value);
                structure.SetProperty(record, index, text);
            }
        }
    } catch (...) {
        // What was set before the failure is kept, as when each set stored at once.
        structure.EndChanges();
        throw;
    }
    structure.EndChanges();
    if (endOfData) *endOfData = end;
    return true;
}

bool CPXMD_ImportResourceSet(CPStream& stream, const CPResourceStructure& structure, CPPlatform platform,
                             bool* endOfData) {
    CPResourceSet& set = *structure.GetResourceSet();
    int32_t count = 0;
    bool end = false;
    if (!CPXMD_ImportList(stream, platform, &count, &end)) {
        if (endOfData) *endOfData = end;
        return false;
    }
    Str255 tag, value;
    bool section = false, closing = false;
    // The count is the file's word: the data running out ends the reading.
    for (int32_t i = 0; i < count && !end; ++i) {
        bool read = false;
        while (!end && !(read = ReadLine(stream, platform, tag, section, closing, value, &end))) {
        }
        if (!read) break;
        if (!section || closing || !Is(tag, "RESOURCE")) return false;
        // A record needs its id; id 0 names no record, except in a set that has one
        // under it (the colours count from 0).
        int32_t id = 0;
        if (!ReadLine(stream, platform, tag, section, closing, value, &end) || section || !Is(tag, "ID") ||
            !ReadDecimal(View(value), id) || (id == 0 && !set.ResourceExists(short(0))) || id < INT16_MIN ||
            id > INT16_MAX)
            return false;
        short recordId = short(id);
        if (!set.ResourceExists(recordId)) {
            const uint32_t size =
                set.GetResourceSize() == kCPVariableResourceSize ? 0 : set.GetResourceSize();
            std::vector<unsigned char> buffer(std::max<uint32_t>(size, 1));
            Str255 name;
            set.GetNewResourceName(name);
            short position = 0;
            set.AddResource(recordId, name, buffer.data(), size, &position);
        }
        if (!CPXMD_ImportData(stream, &recordId, structure, platform, &end)) return false;
        if (!end && (!ReadLine(stream, platform, tag, section, closing, value, &end) || !section ||
                     !closing || !Is(tag, "RESOURCE")))
            return false;
    }
    if (endOfData) *endOfData = end;
    return true;
}

bool CPXMD_ImportFooter(CPStream&, CPPlatform) {
    return true;
}

bool CPXMD_ImportFile(const FSSpec& file,
                      const std::function<bool(CPStream& stream, CPPlatform platform, const unsigned char* content,
                                               const unsigned char* version)>& read) {
    CPFileStream stream(file);
    stream.Open(kCPReadAccess);
    bool ok = false;
    try {
        Str255 creator = {}, content = {}, version = {};
        CPPlatform platform = kCPMacPlatform;
        uint32_t date = 0;
        if (CPXMD_ImportHeader(stream, creator, content, version, &platform, &date) &&
            read(stream, platform, content, version))
            ok = CPXMD_ImportFooter(stream, platform);
    } catch (...) {
        // Any failure: what was begun is undone, then the failure goes on.
        stream.Close();
        throw;
    }
    stream.Close();
    return ok;
}
