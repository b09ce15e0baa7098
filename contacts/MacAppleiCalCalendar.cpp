#include "contacts/MacAppleiCalCalendar.h"

#include "core/CPDates.h"
#include "platform/Clock.h"
#include "platform/FileReplace.h"
#include "platform/Files.h"
#include "platform/MacRoman.h"
#include "platform/Preferences.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// A stream appending to a string (the writer's output).
class StringStream : public CPStream {
public:
    explicit StringStream(std::string& out) : fOut(out) {}
    void SetMarker(int32_t, CPStreamFrom) override {}
    int32_t GetMarker() override { return static_cast<int32_t>(fOut.size()); }
    void SetLength(int32_t) override {}
    int32_t GetLength() override { return static_cast<int32_t>(fOut.size()); }
    void WriteData(const void* buffer, int32_t* count) override {
        fOut.append(static_cast<const char*>(buffer), static_cast<size_t>(*count));
    }
    void ReadData(void*, int32_t* count) override { *count = 0; }
    using CPStream::ReadData;
    using CPStream::WriteData;

private:
    std::string& fOut;
};

std::string Upper(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

bool SameNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char c = a[i];
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c != b[i]) return false;
    }
    return true;
}

std::string PString(const unsigned char* s) {
    return s ? std::string(reinterpret_cast<const char*>(s + 1), s[0]) : std::string();
}

// Mac Roman (CR line breaks) to UTF-8 and back.
std::string FromMacRoman(const unsigned char* s) {
    return PlatformMacRomanToUTF8(PString(s));
}

unsigned char* ToMacRoman(std::string_view utf8, unsigned char* out) {
    std::string macRoman;
    PlatformUTF8ToMacRoman(utf8, macRoman);
    std::string text;
    for (size_t i = 0; i < macRoman.size(); ++i) {
        if (macRoman[i] == '\n') {
            if (text.empty() || text.back() != '\r') text += '\r';
        } else {
            text += macRoman[i];
        }
    }
    const size_t n = std::min<size_t>(text.size(), 255);
    out[0] = static_cast<unsigned char>(n);
    std::memcpy(out + 1, text.data(), n);
    return out;
}

std::string DateText(uint32_t date) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d%02d%02d", CPGetYear(date), CPGetMonth(date), CPGetDayOfMonth(date));
    return text;
}

uint32_t NextDay(uint32_t date) {
    return CPGetDate(static_cast<uint16_t>(CPGetDayOfMonth(date) + 1), static_cast<uint16_t>(CPGetMonth(date)),
                     static_cast<uint16_t>(CPGetYear(date)));
}

// The calendar application of a system that has one is kept away from the file while
// it is worked on. This system has none: nothing is running, nothing is relaunched.
bool QuitCalendarApplication() {
    return false;
}
void LaunchCalendarApplication() {}

constexpr std::string_view kCRLF = "\r\n";

} // namespace

// ---- content lines

bool MacAppleiCalStream::ReadLine(std::string& line) {
    line.clear();
    char buffer[512];
    bool any = false;
    for (;;) {
        const int32_t start = fStream.GetMarker();
        int32_t count = sizeof buffer;
        fStream.ReadData(buffer, &count);
        if (count <= 0) return any;
        any = true;
        const char* end = std::find_if(buffer, buffer + count, [](char c) { return c == '\n' || c == '\r'; });
        line.append(buffer, static_cast<size_t>(end - buffer));
        if (end == buffer + count) continue;
        int32_t after = start + static_cast<int32_t>(end - buffer) + 1;
        if (*end == '\r') {
            // CR LF, or a lone CR.
            if (end + 1 < buffer + count) {
                if (end[1] == '\n') ++after;
            } else {
                char next = 0;
                int32_t one = 1;
                fStream.SetMarker(after, kCPFromStart);
                fStream.ReadData(&next, &one);
                if (one == 1 && next == '\n') ++after;
            }
        }
        fStream.SetMarker(after, kCPFromStart);
        return true;
    }
}

MacAppleiCalStream::Field MacAppleiCalStream::ReadField(std::string& name, std::string& value) {
    std::string& line = fLine;
    if (!ReadLine(line)) return Field::kEnd;
    // Continuation lines start with a space or a tab.
    std::string& next = fNext;
    for (;;) {
        char first = 0;
        int32_t one = 1;
        fStream.PeekData(&first, &one);
        if (one != 1 || (first != ' ' && first != '\t') || !ReadLine(next)) break;
        line.append(next, 1, std::string::npos);
    }
    // The colon that ends the name is the first one outside a quoted parameter value.
    bool quoted = false;
    size_t colon = std::string::npos;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"') quoted = !quoted;
        else if (line[i] == ':' && !quoted) {
            colon = i;
            break;
        }
    }
    if (colon == std::string::npos) {
        name = line;
        value.clear();
        return Field::kNoColon;
    }
    name.assign(line, 0, colon);
    value = DecodeValue(std::string_view(line).substr(colon + 1));
    return Field::kField;
}

std::string MacAppleiCalStream::DecodeValue(std::string_view raw) {
    std::string out;
    out.reserve(raw.size());
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '\\' || i + 1 == raw.size()) {
            out += raw[i];
            continue;
        }
        const char c = raw[++i];
        if (c == 'n' || c == 'N') out += '\n';
        else out += c; // "\\", "\;", "\," and any other escaped byte as itself
    }
    return out;
}

std::string MacAppleiCalStream::EncodeValue(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size() + 8);
    for (size_t i = 0; i < utf8.size(); ++i) {
        const char c = utf8[i];
        if (c == '\r') {
            out += "\\n";
            if (i + 1 < utf8.size() && utf8[i + 1] == '\n') ++i;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\\' || c == ',' || c == ';') {
            out += '\\';
            out += c;
        } else {
            out += c;
        }
    }
    return out;
}

void MacAppleiCalStream::WriteField(std::string_view name, std::string_view utf8Value, bool raw) {
    const std::string value = raw ? std::string(utf8Value) : EncodeValue(utf8Value);
    std::string out(name);
    out += ':';
    size_t room = out.size() < 75 ? 75 - out.size() : 0;
    size_t at = 0;
    while (at < value.size()) {
        size_t take = std::min(room, value.size() - at);
        // Never cut a UTF-8 sequence: back off to the start of the character.
        while (take > 0 && at + take < value.size() && (static_cast<unsigned char>(value[at + take]) & 0xC0) == 0x80)
            --take;
        if (take == 0 && room > 0) take = std::min(room, value.size() - at); // no start within reach
        out.append(value, at, take);
        at += take;
        if (at < value.size()) out += "\r\n ";
        room = 74;
    }
    out += kCRLF;
    fStream.WriteData(out.data(), static_cast<int32_t>(out.size()));
}

void MacAppleiCalStream::WriteDateField(std::string_view name, uint32_t date) {
    WriteField(std::string(name) + ";VALUE=DATE", DateText(date), true);
}

void MacAppleiCalStream::WriteTimeStampField(std::string_view name) {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
    WriteField(name, text, true);
}

std::string MacAppleiCalStream::PropertyName(std::string_view name) {
    return Upper(name.substr(0, name.find(';')));
}

// ---- the calendar

MacAppleiCalCalendar::MacAppleiCalCalendar(const unsigned char* title, const unsigned char* idProperty)
    : fTitle(FromMacRoman(title)), fIDProperty(Upper(PString(idProperty))) {
    fApplicationWasRunning = QuitCalendarApplication();
}

MacAppleiCalCalendar::MacAppleiCalCalendar(const unsigned char* title, const unsigned char* idProperty,
                                           std::string folder)
    : MacAppleiCalCalendar(title, idProperty) {
    fFolder = std::move(folder);
    fFolderGiven = true;
}

std::string MacAppleiCalCalendar::DefaultFolder() {
    if (auto set = PlatformPreferences::Shared().String("CalendarsFolder"); set && !set->empty()) return *set;
    FSSpec data;
    if (PlatformFindFolder(PlatformFolderKind::ApplicationSupport, true, &data) != 0) return {};
    return (fs::path(PlatformSpecPath(data)) / "Kambrio" / "Calendars").string();
}

std::string MacAppleiCalCalendar::FilePath(const std::string& folder, const unsigned char* title) {
    // The title is the group's name: no separator, no leading dot, no empty name.
    std::string name = FromMacRoman(title);
    for (char& c : name)
        if (c == '/' || c == '\0') c = '_';
    if (name.empty() || name[0] == '.') name.insert(0, "_");
    return (fs::path(folder) / (name + ".ics")).string();
}

bool MacAppleiCalCalendar::Open(const unsigned char*, const unsigned char*) {
    fOpen = false;
    if (!fFolderGiven) fFolder = DefaultFolder();
    if (fFolder.empty()) return false;
    std::error_code error;
    fs::create_directories(fFolder, error);
    if (!fs::is_directory(fFolder, error)) return false;
    unsigned char title[256];
    std::string macRoman;
    PlatformUTF8ToMacRoman(fTitle, macRoman);
    title[0] = static_cast<unsigned char>(std::min<size_t>(macRoman.size(), 255));
    std::memcpy(title + 1, macRoman.data(), title[0]);
    fFile = FilePath(fFolder, title);
    fWork = fFile.substr(0, fFile.size() - 4) + ".temp";
    fModified = false;
    fHadFile = fs::exists(fFile, error);
    if (!fHadFile) {
        Read({});
        fOpen = true;
        return true;
    }
    fs::remove(fWork, error);
    if (!fs::copy_file(fFile, fWork, fs::copy_options::overwrite_existing, error)) return false;
    std::ifstream in(fWork, std::ios::binary);
    if (!in) return false;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return false;
    Read(std::move(bytes));
    fOpen = true;
    return true;
}

void MacAppleiCalCalendar::Read(std::string bytes) {
    fOld = std::move(bytes);
    fItems.clear();
    fEvents.clear();
    fToDos.clear();
    fHadCalendar = false;
    fReadToTheEnd = false;
    fInsertAt = static_cast<uint32_t>(fOld.size());
    CPPtrStream stream(fOld.data(), static_cast<uint32_t>(fOld.size()));
    MacAppleiCalStream ical(stream);
    bool inCalendar = false;
    uint8_t open = 0; // kind of the item open
    uint32_t openStart = 0, textStart = 0;
    int depth = 0; // blocks open inside the item (alarms)
    bool failed = false;
    std::string name, value;
    for (;;) {
        const uint32_t at = static_cast<uint32_t>(stream.GetMarker());
        const auto field = ical.ReadField(name, value);
        if (field == MacAppleiCalStream::Field::kEnd) break;
        if (field == MacAppleiCalStream::Field::kNoColon) continue; // kept with what surrounds it
        const std::string_view property = std::string_view(name).substr(0, name.find(';'));
        const bool begin = SameNoCase(property, "BEGIN"), end = SameNoCase(property, "END");
        const std::string word = begin || end ? Upper(value) : std::string();
        if (open) {
            if (begin) {
                ++depth;
            } else if (end && depth > 0) {
                --depth;
            } else if (end && word == (open == 1 ? "VEVENT" : "VTODO")) {
                MacAppleiCalItem& item = fItems.emplace_back();
                item.kind = open;
                item.read = item.hasText = true;
                item.blockStart = openStart;
                item.blockEnd = static_cast<uint32_t>(stream.GetMarker());
                item.text = fOld.substr(textStart, at - textStart);
                (open == 1 ? fEvents : fToDos).push_back(&item);
                open = 0;
            } else if (end) {
                // An item never closed: the rest is kept as it stands, added items go
                // before it.
                fInsertAt = openStart;
                failed = true;
                break;
            }
            continue;
        }
        if (!inCalendar) {
            if (begin && word == "VCALENDAR") {
                // Items added go at the end of the last calendar of the file.
                inCalendar = fHadCalendar = true;
                fInsertAt = static_cast<uint32_t>(fOld.size());
            } else if (end && word == "VCALENDAR") {
                failed = true;
                break;
            }
            continue;
        }
        if (begin && word == "VCALENDAR") {
            fInsertAt = at;
            failed = true;
            break;
        }
        if (end && word == "VCALENDAR") {
            inCalendar = false;
            fInsertAt = at;
        } else if (begin && (word == "VEVENT" || word == "VTODO")) {
            open = word == "VEVENT" ? 1 : 2;
            openStart = at;
            textStart = static_cast<uint32_t>(stream.GetMarker());
            depth = 0;
        }
    }
    if (!failed && open) {
        fInsertAt = openStart; // cut inside an item
        failed = true;
    }
    if (!failed && inCalendar) failed = true; // cut before the calendar's end
    fReadToTheEnd = !failed;
}

std::string MacAppleiCalCalendar::Write() {
    std::string out;
    out.reserve(fOld.size() + 256);
    StringStream stream(out);
    MacAppleiCalStream ical(stream);
    size_t cursor = 0;
    for (const MacAppleiCalItem& item : fItems) {
        if (!item.read) continue;
        out.append(fOld, cursor, item.blockStart - cursor);
        cursor = item.blockEnd;
        if (item.deleted) continue;
        if (!item.changed) {
            out.append(fOld, item.blockStart, item.blockEnd - item.blockStart);
            continue;
        }
        const char* word = item.kind == 1 ? "VEVENT" : "VTODO";
        ical.WriteField("BEGIN", word, true);
        out += item.text;
        ical.WriteField("END", word, true);
    }
    // The insertion point never goes back over what was already written.
    const size_t insertAt = std::max<size_t>(fInsertAt, cursor);
    out.append(fOld, cursor, insertAt - cursor);
    cursor = insertAt;
    bool any = false;
    for (const MacAppleiCalItem& item : fItems)
        any = any || (!item.read && item.hasText && !item.deleted);
    // The added items go before the calendar's end; a file without a calendar, or cut
    // before its end, is given a calendar block of its own for them.
    const bool ownBlock = !fHadCalendar && (any || fOld.empty());
    const bool closeAfter = fHadCalendar && !fReadToTheEnd && fInsertAt == fOld.size();
    if (any || ownBlock) {
        if ((ownBlock || closeAfter) && !out.empty() && out.back() != '\n' && out.back() != '\r') out += kCRLF;
        if (ownBlock) {
            ical.WriteField("BEGIN", "VCALENDAR", true);
            ical.WriteField("VERSION", "2.0", true);
            ical.WriteField("PRODID", "-//Kambrio//Kambrio//FR", true);
            ical.WriteField("X-WR-CALNAME", fTitle);
            ical.WriteField("X-WR-TIMEZONE;VALUE=TEXT", "Europe/Paris", true);
            ical.WriteField("CALSCALE", "GREGORIAN", true);
        }
        for (const MacAppleiCalItem& item : fItems) {
            if (item.read || !item.hasText || item.deleted) continue;
            const char* word = item.kind == 1 ? "VEVENT" : "VTODO";
            ical.WriteField("BEGIN", word, true);
            out += item.text;
            ical.WriteField("END", word, true);
        }
        if (ownBlock || (closeAfter && any)) ical.WriteField("END", "VCALENDAR", true);
    }
    out.append(fOld, cursor, std::string::npos);
    return out;
}

void MacAppleiCalCalendar::Close() {
    if (!fOpen) return;
    fOpen = false;
    std::error_code error;
    if (fModified) {
        const std::string bytes = Write();
        if (PlatformReplaceFile(fFile, bytes, 0600) == 0) fModified = false;
    }
    fs::remove(fWork, error);
    if (fApplicationWasRunning) LaunchCalendarApplication();
}

MacAppleiCalItem* MacAppleiCalCalendar::Add(uint8_t kind) {
    MacAppleiCalItem& item = fItems.emplace_back();
    item.kind = kind;
    (kind == 1 ? fEvents : fToDos).push_back(&item);
    fModified = true;
    return &item;
}

bool MacAppleiCalCalendar::Delete(std::vector<MacAppleiCalItem*>& items, unsigned long n) {
    if (n < 1 || n > items.size()) return false;
    items[n - 1]->deleted = true;
    items.erase(items.begin() + static_cast<long>(n - 1));
    fModified = true;
    return true;
}

void MacAppleiCalCalendar::DeleteAll(std::vector<MacAppleiCalItem*>& items) {
    for (MacAppleiCalItem* item : items) item->deleted = true;
    if (!items.empty()) fModified = true;
    items.clear();
}

bool MacAppleiCalCalendar::GetNthEvent(unsigned long n, CPCalendarEvent** event) {
    if (n < 1 || n > fEvents.size()) return false;
    *event = new MacAppleiCalCalendarEvent(*this, *fEvents[n - 1]);
    return true;
}

bool MacAppleiCalCalendar::AddEvent(CPCalendarEvent** event) {
    if (!fOpen) return false;
    *event = new MacAppleiCalCalendarEvent(*this, *Add(1));
    return true;
}

bool MacAppleiCalCalendar::DeleteEvent(unsigned long n) {
    return Delete(fEvents, n);
}

bool MacAppleiCalCalendar::DeleteAllEvents() {
    DeleteAll(fEvents);
    return true;
}

bool MacAppleiCalCalendar::GetNthToDo(unsigned long n, CPCalendarToDo** todo) {
    if (n < 1 || n > fToDos.size()) return false;
    *todo = new MacAppleiCalCalendarToDo(*this, *fToDos[n - 1]);
    return true;
}

bool MacAppleiCalCalendar::AddToDo(CPCalendarToDo** todo) {
    if (!fOpen) return false;
    *todo = new MacAppleiCalCalendarToDo(*this, *Add(2));
    return true;
}

bool MacAppleiCalCalendar::DeleteToDo(unsigned long n) {
    return Delete(fToDos, n);
}

bool MacAppleiCalCalendar::DeleteAllToDo() {
    DeleteAll(fToDos);
    return true;
}

// ---- items

MacAppleiCalCalendarItem::MacAppleiCalCalendarItem(MacAppleiCalCalendar& calendar, MacAppleiCalItem& item)
    : fCalendar(calendar), fItem(item), fText(item.text) {}

namespace {

// Where the first top-level field of property stands in text: [start, end), or
// start == npos.
std::pair<size_t, size_t> FindField(std::string& text, std::string_view property, std::string* value) {
    CPPtrStream stream(text.data(), static_cast<uint32_t>(text.size()));
    MacAppleiCalStream ical(stream);
    std::string name, v;
    int depth = 0;
    for (;;) {
        const size_t at = static_cast<size_t>(stream.GetMarker());
        const auto field = ical.ReadField(name, v);
        if (field == MacAppleiCalStream::Field::kEnd) break;
        if (field == MacAppleiCalStream::Field::kNoColon) continue;
        const std::string p = MacAppleiCalStream::PropertyName(name);
        if (p == "BEGIN") ++depth;
        else if (p == "END") depth = std::max(0, depth - 1);
        else if (depth == 0 && p == property) {
            if (value) *value = std::move(v);
            return {at, static_cast<size_t>(stream.GetMarker())};
        }
    }
    return {std::string::npos, std::string::npos};
}

} // namespace

std::string MacAppleiCalCalendarItem::GetFieldUTF8(std::string_view property) {
    std::string value;
    FindField(fText, Upper(property), &value);
    return value;
}

unsigned char* MacAppleiCalCalendarItem::GetField(std::string_view property, unsigned char* out) {
    return ToMacRoman(GetFieldUTF8(property), out);
}

void MacAppleiCalCalendarItem::SetField(std::string_view name, std::string_view utf8Value) {
    std::string field;
    StringStream stream(field);
    MacAppleiCalStream(stream).WriteField(name, utf8Value, name.find(";VALUE=DATE") != std::string_view::npos);
    const auto [start, end] = FindField(fText, MacAppleiCalStream::PropertyName(name), nullptr);
    if (start == std::string::npos) {
        if (!fText.empty() && fText.back() != '\n' && fText.back() != '\r') fText += kCRLF;
        fText += field;
    } else {
        fText.replace(start, end - start, field);
    }
}

void MacAppleiCalCalendarItem::SetTextField(std::string_view name, const unsigned char* macRoman) {
    SetField(name, FromMacRoman(macRoman));
}

void MacAppleiCalCalendarItem::SetDateField(std::string_view property, uint32_t date) {
    SetField(std::string(property) + ";VALUE=DATE", DateText(date));
}

bool MacAppleiCalCalendarItem::FlushItem() {
    if (fItem.deleted) return false;
    fItem.text = fText;
    fItem.hasText = true;
    fItem.changed = true;
    fCalendar.SetModified();
    return true;
}

std::string MacAppleiCalCalendarItem::MakeNewID() {
    static uint32_t sCurrentUniqueID = 0;
    if (sCurrentUniqueID == 0) sCurrentUniqueID = PlatformTickCount();
    ++sCurrentUniqueID;
    const uint32_t mask = 0x0FFFFFFF;
    return std::to_string(CPGetDate() & mask) + "-" + std::to_string(PlatformTickCount() & mask) + "-" +
           std::to_string(sCurrentUniqueID & mask);
}

MacAppleiCalCalendarEvent::MacAppleiCalCalendarEvent(MacAppleiCalCalendar& calendar, MacAppleiCalItem& item)
    : MacAppleiCalCalendarItem(calendar, item) {
    if (item.hasText) return;
    const std::string id = MakeNewID();
    const uint32_t today = CPGetDate();
    StringStream stream(fText);
    MacAppleiCalStream ical(stream);
    ical.WriteDateField("DTSTART", today);
    ical.WriteDateField("DTEND", NextDay(today));
    ical.WriteField("SUMMARY", "");
    ical.WriteField("UID", id);
    ical.WriteField("SEQUENCE", "1", true);
    ical.WriteTimeStampField("DTSTAMP");
    ical.WriteField(fCalendar.IDProperty(), id);
}

void MacAppleiCalCalendarEvent::SetEnd(uint32_t date) {
    // An all-day event ends (exclusively) on the next day.
    SetDateField("DTEND", NextDay(date));
}

void MacAppleiCalCalendarEvent::SetDate(uint32_t date) {
    SetBegin(date);
    SetEnd(date);
}

const unsigned char* MacAppleiCalCalendarEvent::SetSummary(const unsigned char* text) {
    SetTextField("SUMMARY", text);
    return text;
}

const unsigned char* MacAppleiCalCalendarEvent::SetComment(const unsigned char* text) {
    SetTextField("DESCRIPTION", text);
    return text;
}

MacAppleiCalCalendarToDo::MacAppleiCalCalendarToDo(MacAppleiCalCalendar& calendar, MacAppleiCalItem& item)
    : MacAppleiCalCalendarItem(calendar, item) {
    if (item.hasText) return;
    const std::string id = MakeNewID();
    StringStream stream(fText);
    MacAppleiCalStream ical(stream);
    ical.WriteDateField("DTSTART", CPGetDate());
    ical.WriteField("SUMMARY", "");
    ical.WriteField("UID", id);
    ical.WriteField("SEQUENCE", "1", true);
    ical.WriteTimeStampField("DTSTAMP");
    ical.WriteField("DESCRIPTION", "");
    ical.WriteField(fCalendar.IDProperty(), id);
}

const unsigned char* MacAppleiCalCalendarToDo::SetSummary(const unsigned char* text) {
    SetTextField("SUMMARY", text);
    return text;
}

const unsigned char* MacAppleiCalCalendarToDo::SetComment(const unsigned char* text) {
    SetTextField("DESCRIPTION", text);
    return text;
}
