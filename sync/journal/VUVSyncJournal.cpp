#include "sync/journal/VUVSyncJournal.h"

#include "core/CPDataEncoding.h"
#include "core/CPDates.h"
#include "core/CPStream.h"
#include "core/CPString.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

namespace vuvsync {

void StringStream::SetMarker(int32_t offset, CPStreamFrom from) {
    int64_t at = offset;
    if (from == kCPFromEnd)
        at += int64_t(mBytes.size());
    else if (from == kCPFromMarker)
        at += mMarker;
    mMarker = int32_t(std::clamp<int64_t>(at, 0, INT32_MAX));
}

void StringStream::WriteData(const void* buffer, int32_t* count) {
    const size_t n = size_t(std::max<int32_t>(*count, 0));
    const size_t at = size_t(mMarker);
    if (at > mBytes.size()) mBytes.resize(at);
    if (at == mBytes.size())
        mBytes.append(static_cast<const char*>(buffer), n);
    else {
        if (at + n > mBytes.size()) mBytes.resize(at + n);
        std::memcpy(mBytes.data() + at, buffer, n);
    }
    mMarker = int32_t(at + n);
    *count = int32_t(n);
}

void StringStream::ReadData(void* buffer, int32_t* count) {
    const size_t at = std::min(size_t(mMarker), mBytes.size());
    const size_t n = std::min(size_t(std::max<int32_t>(*count, 0)), mBytes.size() - at);
    if (n) std::memcpy(buffer, mBytes.data() + at, n);
    mMarker = int32_t(at + n);
    *count = int32_t(n);
}

std::string SynchronizeOutGetFileName(int32_t origin, int32_t destination, int32_t index, uint32_t date) {
    char name[96];
    std::snprintf(name, sizeof name, "VUVSync_%02d_%02d_%05d_%02d%02d%02d.xmd", int(origin), int(destination),
                  int(index), int(CPGetYear(date) % 100), int(CPGetMonth(date)), int(CPGetDayOfMonth(date)));
    return name;
}

namespace {

int32_t Field(std::string_view name, size_t from, size_t count) {
    int32_t value = 0;
    for (size_t i = from; i < from + count; ++i) {
        const char c = name[i];
        if (c < '0' || c > '9') return 0;
        value = value * 10 + (c - '0');
    }
    return value;
}

} // namespace

bool SynchronizeInGetFileInfo(std::string_view name, int32_t* origin, int32_t* destination, int32_t* index) {
    if (name.size() != 30 || name.substr(26) != ".xmd") return false;
    if (name[7] != '_' || name[10] != '_' || name[13] != '_' || name[19] != '_') return false;
    *origin = Field(name, 8, 2);
    *destination = Field(name, 11, 2);
    *index = Field(name, 14, 5);
    return true;
}

void WriteEventHeader(CPStream& stream, CPPlatform platform, int16_t level, const unsigned char* tag,
                      int32_t origin, int32_t sender, int32_t eventNo) {
    int16_t depth = level;
    CPXMD_ExportSection(stream, &depth, tag, platform);
    CPXMD_ExportValue(stream, depth, CPString("ORIGIN_BASE_ID"), origin, platform);
    CPXMD_ExportValue(stream, depth, CPString("SENDER_BASE_ID"), sender, platform);
    if (eventNo > 0) CPXMD_ExportValue(stream, depth, CPString("EVENT_NO"), eventNo, platform);
}

void WriteEventFooter(CPStream& stream, CPPlatform platform, int16_t level, const unsigned char* tag) {
    int16_t depth = int16_t(level + 1);
    CPXMD_ExportUnSection(stream, &depth, tag, platform);
}

int32_t ReadNumber(const unsigned char* value) {
    int64_t n = 0;
    bool negative = false;
    int i = 1;
    while (i <= value[0] && value[i] == ' ')
        ++i;
    if (i <= value[0] && value[i] == '-') {
        negative = true;
        ++i;
    }
    bool any = false;
    for (; i <= value[0] && value[i] >= '0' && value[i] <= '9'; ++i) {
        any = true;
        n = n * 10 + (value[i] - '0');
        if (n > INT32_MAX) return 0;
    }
    if (!any) return 0;
    return int32_t(negative ? -n : n);
}

bool SameTag(const unsigned char* a, const unsigned char* b) {
    return CPEqualString(a, b, false);
}

bool SameTag(const unsigned char* a, const char* b) {
    return CPEqualString(a, CPString(b), false);
}

bool ReadEventHeader(CPStream& stream, CPPlatform platform, int32_t* origin, int32_t* sender,
                     int32_t* eventNo, const char* label, const Logger& log) {
    static constexpr const char* kMessage = "Erreur de lecture de ^1, section ^2 au lieu de ^3 !";
    CPXMDLine line;
    for (const char* expected : {"ORIGIN_BASE_ID", "SENDER_BASE_ID"}) {
        if (!CPXMD_NextLine(stream, platform, line) || line.section || !SameTag(line.tag, expected)) {
            log(kMessage, label, std::string(reinterpret_cast<const char*>(line.tag + 1), line.tag[0]),
                expected);
            return false;
        }
        (expected[0] == 'O' ? *origin : *sender) = ReadNumber(line.value);
    }
    // The event number is optional: without it the line read belongs to the payload.
    *eventNo = 0;
    const int32_t mark = stream.GetMarker();
    if (CPXMD_NextLine(stream, platform, line) && !line.section && SameTag(line.tag, "EVENT_NO"))
        *eventNo = ReadNumber(line.value);
    else
        stream.SetMarker(mark, kCPFromStart);
    return true;
}

bool SkipEvent(CPStream& stream, CPPlatform platform, const unsigned char* tag) {
    CPXMDLine line;
    while (CPXMD_NextLine(stream, platform, line)) {
        if (line.section && line.closing && SameTag(line.tag, tag)) return true;
        if (line.end) return false;
    }
    return false;
}

namespace {

// A line of a journal as the tagged-text reader takes it, when nothing in it needs
// converting or unescaping: within the reader's window, a tag, and a value without
// escapes, tabs or line feeds. Any other line is left to the reader.
struct PlainLine {
    std::string_view tag, value;
    bool section = false, closing = false, end = false;
    size_t next = 0; // the offset of the line after
};

bool ReadPlainLine(std::string_view whole, size_t at, PlainLine& line) {
    if (at >= whole.size()) return false;
    const size_t cr = whole.substr(at, std::min<size_t>(whole.size() - at, 255)).find('\r');
    if (cr == std::string_view::npos) return false;
    std::string_view rest = whole.substr(at, cr);
    if (!rest.empty() && rest[0] == '\n') rest.remove_prefix(1);
    while (!rest.empty() && rest[0] == '\t')
        rest.remove_prefix(1);
    if (rest.size() < 3 || rest[0] != '<') return false;
    const size_t close = rest.find('>');
    if (close == std::string_view::npos) return false;
    line.closing = rest[1] == '/';
    const size_t from = line.closing ? 2 : 1;
    if (close <= from) return false;
    line.tag = rest.substr(from, close - from);
    const std::string_view after = rest.substr(close + 1);
    line.section = after.empty();
    line.value = {};
    if (!line.section) {
        const size_t lt = after.find('<');
        if (line.closing || lt == std::string_view::npos) return false;
        line.value = after.substr(0, lt);
        if (line.value.find_first_of("\n\t") != std::string_view::npos) return false;
        const std::string_view end = after.substr(lt);
        if (end.size() != line.tag.size() + 3 || end.substr(0, 2) != "</" || end.back() != '>' ||
            end.substr(2, line.tag.size()) != line.tag)
            return false;
    }
    line.next = at + cr + 1;
    line.end = line.next >= whole.size();
    return true;
}

// One line as the tagged-text writer writes it on a platform without conversion.
void AppendLine(std::string& out, int16_t depth, std::string_view open, std::string_view tag,
                std::string_view value = {}, bool withValue = false) {
    if (depth > 0) out.append(size_t(depth), '\t');
    out += open;
    out += tag;
    out += '>';
    if (withValue) {
        out += value;
        out += "</";
        out += tag;
        out += '>';
    }
    out += '\r';
}

} // namespace

bool CopyEventTo(CPStream& in, CPPlatform inPlatform, CPStream& out, CPPlatform outPlatform, int16_t level,
                 const unsigned char* tag, const char* label, const Logger& log, std::string_view whole) {
    // The payload sits one level below the event's opening line.
    int16_t depth = int16_t(level + 1);
    const bool plain = !whole.empty() && inPlatform != kCPWindowsPlatform && outPlatform != kCPWindowsPlatform &&
                       int64_t(whole.size()) == int64_t(in.GetLength());
    std::string copied; // plain lines, written out before any other line and at the end
    size_t at = size_t(std::max<int32_t>(in.GetMarker(), 0));
    const auto finish = [&](bool done) {
        if (!copied.empty()) out.WriteData(copied.data(), int32_t(copied.size()));
        copied.clear();
        in.SetMarker(int32_t(at), kCPFromStart);
        return done;
    };
    CPXMDLine line;
    for (;;) {
        PlainLine p;
        if (plain && ReadPlainLine(whole, at, p)) {
            at = p.next;
            if (!p.section) {
                AppendLine(copied, depth, "<", p.tag, p.value, true);
            } else if (!p.closing) {
                AppendLine(copied, depth, "<", p.tag);
                ++depth;
            } else {
                if (depth <= level) return finish(false); // more closings than openings
                --depth;
                AppendLine(copied, depth, "</", p.tag);
                Str255 closing;
                closing[0] = uint8_t(p.tag.size());
                std::memcpy(closing + 1, p.tag.data(), p.tag.size());
                if (depth == level && SameTag(closing, tag)) return finish(true);
            }
            if (p.end) return finish(false);
            continue;
        }
        if (plain) finish(true);
        if (!CPXMD_NextLine(in, inPlatform, line)) return false;
        at = size_t(std::max<int32_t>(in.GetMarker(), 0));
        if (!line.section) {
            if (line.tag[0] == 0) {
                log("Erreur de lecture de ^1, élément inconnu : ^2, ^3 !", label, "",
                    std::string(reinterpret_cast<const char*>(line.value + 1), line.value[0]));
                return false;
            }
            CPXMD_ExportValue(out, depth, line.tag, line.value, outPlatform);
        } else if (!line.closing) {
            CPXMD_ExportSection(out, &depth, line.tag, outPlatform);
        } else {
            if (depth <= level) return false; // more closings than openings
            CPXMD_ExportUnSection(out, &depth, line.tag, outPlatform);
            if (depth == level && SameTag(line.tag, tag)) return true;
        }
        if (line.end) return false;
    }
}

namespace {

constexpr std::string_view kSealOpen = "<HMAC_SHA256>";
constexpr std::string_view kSealClose = "</HMAC_SHA256>\r";
constexpr size_t kSealLength = kSealOpen.size() + 64 + kSealClose.size();

std::string Hex(const std::array<uint8_t, 32>& digest) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    for (uint8_t b : digest) {
        hex.push_back(kDigits[b >> 4]);
        hex.push_back(kDigits[b & 15]);
    }
    return hex;
}

bool FromHex(std::string_view hex, std::array<uint8_t, 32>* digest) {
    auto value = [](char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    for (size_t i = 0; i < digest->size(); ++i) {
        const int high = value(hex[2 * i]), low = value(hex[2 * i + 1]);
        if (high < 0 || low < 0) return false;
        (*digest)[i] = uint8_t(high << 4 | low);
    }
    return true;
}

} // namespace

std::string SealLine(std::string_view key, std::string_view journal) {
    std::string seal(kSealOpen);
    seal += Hex(CPHmacSha256(key, journal));
    seal += kSealClose;
    return seal;
}

std::string SignJournal(std::string_view key, std::string_view journal) {
    return std::string(journal) + SealLine(key, journal);
}

JournalSeal CheckJournalSeal(std::string_view key, std::string_view signedJournal, std::string_view* journal,
                             std::string* digest) {
    if (signedJournal.size() < kSealLength) return JournalSeal::kMissing;
    const std::string_view seal = signedJournal.substr(signedJournal.size() - kSealLength);
    if (seal.substr(0, kSealOpen.size()) != kSealOpen || seal.substr(kSealOpen.size() + 64) != kSealClose)
        return JournalSeal::kMissing;
    std::array<uint8_t, 32> given{};
    if (!FromHex(seal.substr(kSealOpen.size(), 64), &given)) return JournalSeal::kWrong;
    const std::string_view body = signedJournal.substr(0, signedJournal.size() - kSealLength);
    if (key.empty() || !CPSameDigest(given, CPHmacSha256(key, body))) return JournalSeal::kWrong;
    *journal = body;
    *digest = std::string(seal.substr(kSealOpen.size(), 64));
    return JournalSeal::kGood;
}

} // namespace vuvsync
