// The calendar plug-in: a store of calendars kept as folders of iCalendar files, one
// folder per calendar (its title in the file "displayname"), one file per event or task
// named after it, read and written with libical. Only this module links libical; the
// program reaches it through CalendarBridgeEntry alone.
#include "contacts/CalendarBridgeInterface.h"
#include "platform/PlainFiles.h"

#include <libical/ical.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

// ---- texts

// Latin letters with a diacritic, as their base letter (U+00C0 to U+017F).
uint32_t BaseLetter(uint32_t c) {
    static const char kLatin1[] = "AAAAAAACEEEEIIIIDNOOOOOxOUUUUYTsaaaaaaaceeeeiiiidnooooo/ouuuuyty";
    static const char kExtendedA[] =
        "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIiJjJjKkkLlLlLlLlLlNnNnNnnNnOoOoOoOoRrRrRrSsSsSsSsTtTtTtUuUuUuUuUuUuWwYyYZzZzZzs";
    if (c >= 0xC0 && c <= 0xFF && c != 0xD7 && c != 0xF7 && c != 0xC6 && c != 0xE6 && c != 0xDF)
        return static_cast<unsigned char>(kLatin1[c - 0xC0]);
    if (c >= 0x100 && c <= 0x17F && c != 0x132 && c != 0x133 && c != 0x152 && c != 0x153)
        return static_cast<unsigned char>(kExtendedA[c - 0x100]);
    return c;
}

// The code points of UTF-8 text, with diacritics dropped; invalid bytes stand as themselves.
std::vector<uint32_t> Folded(const std::string& s) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();) {
        const unsigned char b = static_cast<unsigned char>(s[i]);
        const size_t extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
        uint32_t c = extra == 0 ? b : extra == 1 ? (b & 0x1F) : extra == 2 ? (b & 0x0F) : (b & 0x07);
        bool ok = i + extra < s.size();
        for (size_t k = 1; ok && k <= extra; ++k) {
            const unsigned char n = static_cast<unsigned char>(s[i + k]);
            if ((n & 0xC0) != 0x80) ok = false;
            else c = (c << 6) | (n & 0x3F);
        }
        if (!ok) {
            out.push_back(0xDC00 | b);
            ++i;
            continue;
        }
        // Combining diacritical marks are dropped.
        if (c < 0x300 || c > 0x36F) out.push_back(BaseLetter(c));
        i += extra + 1;
    }
    return out;
}

std::string RandomName() {
    static std::random_device device;
    static std::mt19937_64 generator(device());
    char text[40];
    std::snprintf(text, sizeof text, "%016llx%08llx", static_cast<unsigned long long>(generator()),
                  static_cast<unsigned long long>(generator() & 0xFFFFFFFF));
    return text;
}

CBError* MakeError(int code, const std::string& what) {
    return new CBError(code, what + ": " + std::strerror(code));
}

bool SetError(CBError** err, int code, const std::string& what) {
    if (err) {
        if (*err) (*err)->Release();
        *err = MakeError(code, what);
    }
    return false;
}

using FileStamp = PlatformFileStamp;

// The whole file, read at once (a calendar is read back whole, file by file); stamp, when
// given, receives the file's as it was opened.
bool ReadFile(const fs::path& path, std::string& out, FileStamp* stamp = nullptr) {
    PlatformReadOptions options;
    options.stamp = stamp;
    return PlatformReadSmallFile(path.string(), &out, options) == 0;
}

// The whole file through a new temporary of the folder, renamed over the path; 0 or the
// system's error. synced: the bytes reach the disk before the rename, so that a file
// replaced is never left empty by a crash; otherwise the caller makes them durable later.
// stamp, when given, receives the written file's.
int WriteFile(const fs::path& path, const std::string& bytes, bool synced = true, FileStamp* stamp = nullptr) {
    const fs::path temporary = path.parent_path() / ("." + path.filename().string() + "." + RandomName());
    return PlatformWriteThrough(temporary.string(), path.string(), bytes, 0600, synced, stamp);
}

// The new files of one calendar folder written since its last sync. They are made
// durable together, with one sync of the file system, when the calendar is read, closed
// or let go, rather than one by one as they are flushed; a file replacing another is
// synced at once (see WriteFile). The bytes of each file written are kept with its
// stamp, so that the calendar reads back what it wrote without opening the file again.
class Batch {
public:
    explicit Batch(fs::path folder) : fFolder(std::move(folder)) {}
    ~Batch() { Sync(); }
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

    struct Free {
        void operator()(icalcomponent* c) const { icalcomponent_free(c); }
    };
    struct Kept {
        FileStamp stamp;
        std::string bytes;
        std::unique_ptr<icalcomponent, Free> parsed; // of a file written, until read back
    };
    // A file written, with a copy of what was written; pending: new, to be made durable
    // at the next sync.
    void Written(const std::string& file, FileStamp stamp, std::string bytes, icalcomponent* copy, bool pending) {
        fKept[file] = Kept{stamp, std::move(bytes), std::unique_ptr<icalcomponent, Free>(copy)};
        fPending = fPending || pending;
    }
    // Files written or read, by name: the calendar replaces them with each reading.
    std::map<std::string, Kept>& KeptFiles() { return fKept; }
    // The writes pending reach the disk; a failure is kept for the next flush to report.
    void Sync() {
        if (!fPending) return;
        fPending = false;
        const int error = PlatformSyncFileSystemOf(fFolder.string());
        if (error && !fError) fError = error;
    }
    // The failure of an earlier sync, once.
    int TakeError() { return std::exchange(fError, 0); }

private:
    fs::path fFolder;
    bool fPending = false;
    int fError = 0;
    std::map<std::string, Kept> fKept;
};

// ---- dates: the program sends local midnights; all-day items keep the local day.

std::tm LocalFields(int64_t seconds) {
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::tm t{};
    localtime_r(&time, &t);
    return t;
}

// The local clock's midnight starting a day (the first when the clock passes it twice).
// Found from the offsets in force about then, which localtime_r takes from the zone
// loaded once, where mktime looks at the zone's file again at each call, that is for
// each event read; a midnight the clock skips is left to mktime.
int64_t LocalMidnight(int year, int month, int day) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    const int64_t utc = static_cast<int64_t>(timegm(&t)); // t now normalised
    int64_t found = 0, tried[3] = {};
    bool any = false;
    int count = 0;
    for (const int64_t probe : {utc - 86400, utc, utc + 86400}) {
        const int64_t candidate = utc - LocalFields(probe).tm_gmtoff;
        if (std::find(tried, tried + count, candidate) != tried + count) continue;
        tried[count++] = candidate;
        const std::tm local = LocalFields(candidate);
        if (local.tm_hour == 0 && local.tm_min == 0 && local.tm_sec == 0 && local.tm_mday == t.tm_mday &&
            local.tm_mon == t.tm_mon && local.tm_year == t.tm_year && (!any || candidate < found)) {
            found = candidate;
            any = true;
        }
    }
    if (any) return found;
    t.tm_isdst = -1;
    return static_cast<int64_t>(std::mktime(&t));
}

icaltimetype DayOf(int64_t seconds, int addDays = 0) {
    const std::tm t = LocalFields(seconds);
    icaltimetype day = icaltime_null_date();
    day.year = t.tm_year + 1900;
    day.month = t.tm_mon + 1;
    day.day = t.tm_mday;
    day.is_date = 1;
    if (addDays) icaltime_adjust(&day, addDays, 0, 0, 0);
    return day;
}

icaltimetype MomentOf(int64_t seconds) {
    return icaltime_from_timet_with_zone(static_cast<time_t>(seconds), 0, icaltimezone_get_utc_timezone());
}

int64_t SecondsOf(icaltimetype t, int addDays = 0) {
    if (icaltime_is_null_time(t)) return 0;
    if (addDays) icaltime_adjust(&t, addDays, 0, 0, 0);
    if (t.is_date) return LocalMidnight(t.year, t.month, t.day);
    if (icaltime_is_utc(t) || t.zone) return static_cast<int64_t>(icaltime_as_timet_with_zone(t, t.zone));
    // A floating time is the local clock's.
    std::tm f{};
    f.tm_year = t.year - 1900;
    f.tm_mon = t.month - 1;
    f.tm_mday = t.day;
    f.tm_hour = t.hour;
    f.tm_min = t.minute;
    f.tm_sec = t.second;
    f.tm_isdst = -1;
    return static_cast<int64_t>(std::mktime(&f));
}

// ---- the store's objects

class Calendar;

class Item {
public:
    // root: the file's VCALENDAR (owned); inner: its event or task.
    // onDisk: the item was read from its file, which a flush replaces.
    Item(std::shared_ptr<Batch> batch, fs::path folder, std::string file, icalcomponent* root, icalcomponent* inner,
         bool onDisk)
        : fBatch(std::move(batch)), fFolder(std::move(folder)), fFile(std::move(file)), fRoot(root), fInner(inner),
          fOnDisk(onDisk) {
        const icaltimetype start = icalcomponent_get_dtstart(inner);
        fAllDay = icaltime_is_null_time(start) || start.is_date;
    }
    ~Item() { icalcomponent_free(fRoot); }
    Item(const Item&) = delete;
    Item& operator=(const Item&) = delete;

    icalcomponent* Inner() { return fInner; }
    const fs::path& Folder() const { return fFolder; }
    const std::string& File() const { return fFile; }

    CBString* UID() {
        const char* uid = icalcomponent_get_uid(fInner);
        return new CBString(uid ? uid : "");
    }
    CBString* Text(icalproperty_kind kind) {
        icalproperty* p = icalcomponent_get_first_property(fInner, kind);
        const char* text = p ? icalproperty_get_value_as_string(p) : nullptr;
        if (!p) return new CBString("");
        // The value as text, unescaped.
        icalvalue* value = icalproperty_get_value(p);
        text = value && icalvalue_isa(value) == ICAL_TEXT_VALUE ? icalvalue_get_text(value) : text;
        return new CBString(text ? text : "");
    }
    void SetText(icalproperty_kind kind, CBString* text) {
        if (!text) return;
        icalproperty* p = icalcomponent_get_first_property(fInner, kind);
        if (!p) {
            p = icalproperty_new(kind);
            icalcomponent_add_property(fInner, p);
        }
        icalproperty_set_value(p, icalvalue_new_text(text->UTF8().c_str()));
    }
    bool AllDay() const { return fAllDay; }
    int64_t Begin() { return SecondsOf(icalcomponent_get_dtstart(fInner)); }
    int64_t End() {
        icalproperty* p = icalcomponent_get_first_property(fInner, ICAL_DTEND_PROPERTY);
        if (!p) return Begin();
        const icaltimetype end = icalproperty_get_dtend(p);
        // An all-day event ends, exclusively, at the start of the day after its last.
        return SecondsOf(end, end.is_date ? -1 : 0);
    }
    void SetBegin(int64_t seconds) {
        icalcomponent_set_dtstart(fInner, fAllDay ? DayOf(seconds) : MomentOf(seconds));
    }
    void SetEnd(int64_t seconds) {
        icalcomponent_set_dtend(fInner, fAllDay ? DayOf(seconds, 1) : MomentOf(seconds));
    }
    void SetAllDay(bool allDay) {
        if (allDay == fAllDay) return;
        const bool hadStart = !icaltime_is_null_time(icalcomponent_get_dtstart(fInner));
        const bool hadEnd = icalcomponent_get_first_property(fInner, ICAL_DTEND_PROPERTY) != nullptr;
        const int64_t begin = Begin(), end = End();
        fAllDay = allDay;
        if (hadStart) SetBegin(begin);
        if (hadEnd) SetEnd(end);
    }
    int64_t Due() { return SecondsOf(icalcomponent_get_due(fInner)); }
    void SetDue(int64_t seconds) {
        const std::tm t = LocalFields(seconds);
        const bool midnight = t.tm_hour == 0 && t.tm_min == 0 && t.tm_sec == 0;
        icalcomponent_set_due(fInner, midnight ? DayOf(seconds) : MomentOf(seconds));
    }
    bool Flush(CBError** err) {
        icalproperty* stamp = icalcomponent_get_first_property(fInner, ICAL_DTSTAMP_PROPERTY);
        const icaltimetype now = icaltime_current_time_with_zone(icaltimezone_get_utc_timezone());
        if (stamp) icalproperty_set_dtstamp(stamp, now);
        else icalcomponent_add_property(fInner, icalproperty_new_dtstamp(now));
        if (const int code = fBatch->TakeError()) return SetError(err, code, fFolder.string());
        char* text = icalcomponent_as_ical_string_r(fRoot);
        std::string bytes = text ? text : "";
        std::free(text);
        const fs::path path = fFolder / fFile;
        FileStamp written;
        if (const int code = WriteFile(path, bytes, fOnDisk, &written)) {
            // A calendar folder gone from the store is named as such.
            return SetError(err, code, (code == ENOENT ? fFolder : path).string());
        }
        fBatch->Written(fFile, written, std::move(bytes), icalcomponent_new_clone(fRoot), !fOnDisk);
        fOnDisk = true;
        return true;
    }

private:
    std::shared_ptr<Batch> fBatch; // the calendar's, kept while an item may still write
    fs::path fFolder;
    std::string fFile;
    icalcomponent* fRoot;
    icalcomponent* fInner;
    bool fOnDisk;
    bool fAllDay = true;
};

class EventHandle final : public CBEvent {
public:
    explicit EventHandle(std::unique_ptr<Item> item) : item(std::move(item)) {}
    std::unique_ptr<Item> item;
};

class TaskHandle final : public CBTask {
public:
    explicit TaskHandle(std::unique_ptr<Item> item) : item(std::move(item)) {}
    std::unique_ptr<Item> item;
};

Item* ItemOf(CBItem* handle) {
    if (auto* e = dynamic_cast<EventHandle*>(handle)) return e->item.get();
    if (auto* t = dynamic_cast<TaskHandle*>(handle)) return t->item.get();
    return nullptr;
}
Item* ItemOf(CBEvent* handle) {
    return handle ? static_cast<EventHandle*>(handle)->item.get() : nullptr;
}
Item* ItemOf(CBTask* handle) {
    return handle ? static_cast<TaskHandle*>(handle)->item.get() : nullptr;
}

std::unique_ptr<Item> NewItem(const std::shared_ptr<Batch>& batch, const fs::path& folder, icalcomponent_kind kind) {
    icalcomponent* root = icalcomponent_new(ICAL_VCALENDAR_COMPONENT);
    icalcomponent_add_property(root, icalproperty_new_version("2.0"));
    icalcomponent_add_property(root, icalproperty_new_prodid("-//Kambrio//Kambrio calendar plug-in//FR"));
    icalcomponent* inner = icalcomponent_new(kind);
    const std::string uid = RandomName() + "@kambrio";
    icalcomponent_set_uid(inner, uid.c_str());
    icalcomponent_add_component(root, inner);
    return std::make_unique<Item>(batch, folder, uid + ".ics", root, inner, false);
}

// One calendar: its folder, and its items as last read (read again when the folder
// changed, by this module or another program).
class Calendar final : public CBCalendar {
public:
    explicit Calendar(fs::path folder) : fFolder(std::move(folder)), fBatch(std::make_shared<Batch>(fFolder)) {}
    ~Calendar() override { Forget(); }
    const fs::path& Folder() const { return fFolder; }
    const std::shared_ptr<Batch>& Writes() const { return fBatch; }

    // Every event (or task) of the folder in file-name order.
    const std::vector<CBItem*>& Items(bool events) {
        // What this calendar wrote is durable before anything is read back.
        fBatch->Sync();
        std::error_code error;
        const auto stamp = fs::last_write_time(fFolder, error);
        if (!fRead || error || stamp != fStamp) Load(error ? fs::file_time_type{} : stamp);
        return events ? fEvents : fTasks;
    }
    void Changed() { fRead = false; }

    // The events of the present year (local time), kept with the items read.
    const std::vector<CBItem*>& EventsOfTheYear() {
        const int year = LocalFields(static_cast<int64_t>(std::time(nullptr))).tm_year + 1900;
        const std::vector<CBItem*>& events = Items(true);
        if (fYearRead && year == fYear) return fYearEvents;
        fYearRead = true;
        fYear = year;
        fYearEvents.clear();
        const int64_t first = LocalMidnight(year, 1, 1), last = LocalMidnight(year + 1, 1, 1) - 1;
        for (CBItem* handle : events) {
            Item* item = static_cast<EventHandle*>(handle)->item.get();
            const int64_t begin = item->Begin(), end = std::max(begin, item->End());
            if (begin <= last && end >= first) fYearEvents.push_back(handle);
        }
        return fYearEvents;
    }

private:
    void Forget() {
        for (CBItem* item : fEvents) item->Release();
        for (CBItem* item : fTasks) item->Release();
        fEvents.clear();
        fTasks.clear();
    }
    void Load(fs::file_time_type stamp) {
        Forget();
        fRead = true;
        fYearRead = false;
        fStamp = stamp;
        std::vector<std::string> files;
        std::error_code error;
        for (fs::directory_iterator it(fFolder, error), end; !error && it != end; it.increment(error)) {
            const std::string name = it->path().filename().string();
            if (name.size() > 4 && name[0] != '.' && name.compare(name.size() - 4, 4, ".ics") == 0)
                files.push_back(name);
        }
        std::sort(files.begin(), files.end());
        // A file whose stamp is the one it had when this calendar last wrote or read it
        // is taken from the bytes kept then; any other is read.
        std::map<std::string, Batch::Kept> kept;
        kept.swap(fBatch->KeptFiles());
        const PlatformOpenFolder folder(fFolder.string());
        for (const std::string& name : files) {
            Batch::Kept file{};
            if (folder.StampOf(name, &file.stamp) != 0) continue;
            const auto known = kept.find(name);
            if (known != kept.end() && known->second.stamp == file.stamp) {
                file.bytes = std::move(known->second.bytes);
                file.parsed = std::move(known->second.parsed);
            } else if (!ReadFile(fFolder / name, file.bytes, &file.stamp)) {
                continue;
            }
            icalcomponent* root =
                file.parsed ? file.parsed.release() : icalparser_parse_string(file.bytes.c_str());
            fBatch->KeptFiles().emplace(name, std::move(file));
            if (!root) continue;
            icalcomponent* calendar = root;
            if (icalcomponent_isa(root) != ICAL_VCALENDAR_COMPONENT) {
                icalcomponent_free(root);
                continue;
            }
            icalcomponent* inner = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT);
            const bool event = inner != nullptr;
            if (!inner) inner = icalcomponent_get_first_component(calendar, ICAL_VTODO_COMPONENT);
            if (!inner) {
                icalcomponent_free(root);
                continue;
            }
            auto item = std::make_unique<Item>(fBatch, fFolder, name, root, inner, true);
            if (event) fEvents.push_back(new EventHandle(std::move(item)));
            else fTasks.push_back(new TaskHandle(std::move(item)));
        }
    }

    fs::path fFolder;
    std::shared_ptr<Batch> fBatch;
    bool fRead = false;
    fs::file_time_type fStamp{};
    std::vector<CBItem*> fEvents, fTasks;
    bool fYearRead = false;
    int fYear = 0;
    std::vector<CBItem*> fYearEvents; // held by fEvents
};

Calendar* CalendarOf(CBCalendar* cal) {
    return static_cast<Calendar*>(cal);
}

class Bundle final : public CalendarBridgeBundle {
public:
    explicit Bundle(std::string root) : fRoot(std::move(root)) {}

    CBCalendar* openError(CBString* title, CBError** err) override {
        if (!title || fRoot.empty()) {
            SetError(err, EINVAL, "calendar store");
            return nullptr;
        }
        std::error_code error;
        fs::create_directories(fRoot, error);
        if (!fs::is_directory(fRoot, error)) {
            SetError(err, error ? error.value() : ENOTDIR, fRoot.string());
            return nullptr;
        }
        const std::vector<uint32_t> wanted = Folded(title->UTF8());
        std::vector<fs::path> folders;
        for (fs::directory_iterator it(fRoot, error), end; !error && it != end; it.increment(error)) {
            std::error_code e;
            if (it->is_directory(e) && it->path().filename().string()[0] != '.') folders.push_back(it->path());
        }
        std::sort(folders.begin(), folders.end());
        for (const fs::path& folder : folders) {
            std::string name;
            if (!ReadFile(folder / "displayname", name)) continue;
            while (!name.empty() && (name.back() == '\n' || name.back() == '\r')) name.pop_back();
            if (Folded(name) == wanted) return new Calendar(folder);
        }
        // A new calendar, answered only once it is in the store.
        const fs::path folder = fRoot / RandomName();
        if (!fs::create_directory(folder, error)) {
            SetError(err, error ? error.value() : EEXIST, folder.string());
            return nullptr;
        }
        if (const int code = WriteFile(folder / "displayname", title->UTF8())) {
            fs::remove_all(folder, error);
            SetError(err, code, folder.string());
            return nullptr;
        }
        return new Calendar(folder);
    }
    void close(CBCalendar* cal) override {
        if (!cal) return;
        CalendarOf(cal)->Writes()->Sync();
        cal->Release();
    }

    CBArray* allEvents(CBCalendar* cal) override {
        if (!cal) return nullptr;
        std::vector<CBItem*> items = CalendarOf(cal)->EventsOfTheYear();
        for (CBItem* item : items) item->Retain();
        return new CBArray(std::move(items));
    }
    CBArray* allTasks(CBCalendar* cal) override {
        if (!cal) return nullptr;
        std::vector<CBItem*> items = CalendarOf(cal)->Items(false);
        for (CBItem* item : items) item->Retain();
        return new CBArray(std::move(items));
    }
    // Counts and lookups by index use the calendar's lists as they stand, without a copy.
    int32_t nbOfEvents(CBCalendar* cal) override {
        return cal ? static_cast<int32_t>(CalendarOf(cal)->EventsOfTheYear().size()) : 0;
    }
    int32_t nbOfTasks(CBCalendar* cal) override {
        return cal ? static_cast<int32_t>(CalendarOf(cal)->Items(false).size()) : 0;
    }
    CBEvent* nthEventOfCalendar(int32_t index, CBCalendar* cal) override {
        return cal ? static_cast<CBEvent*>(Nth(CalendarOf(cal)->EventsOfTheYear(), index)) : nullptr;
    }
    CBTask* nthTaskOfCalendar(int32_t index, CBCalendar* cal) override {
        return cal ? static_cast<CBTask*>(Nth(CalendarOf(cal)->Items(false), index)) : nullptr;
    }
    CBEvent* newEvent(CBCalendar* cal) override {
        if (!cal) return nullptr;
        return new EventHandle(NewItem(CalendarOf(cal)->Writes(), CalendarOf(cal)->Folder(), ICAL_VEVENT_COMPONENT));
    }
    CBTask* newTask(CBCalendar* cal) override {
        if (!cal) return nullptr;
        return new TaskHandle(NewItem(CalendarOf(cal)->Writes(), CalendarOf(cal)->Folder(), ICAL_VTODO_COMPONENT));
    }
    CBBool deleteEventOfCalendarError(int32_t index, CBCalendar* cal, CBError** err) override {
        return DeleteOne(allEvents(cal), index, cal, err);
    }
    CBBool deleteTaskOfCalendarError(int32_t index, CBCalendar* cal, CBError** err) override {
        return DeleteOne(allTasks(cal), index, cal, err);
    }
    CBBool deleteAllEventsError(CBCalendar* cal, CBError** err) override { return DeleteAll(allEvents(cal), cal, err); }
    CBBool deleteAllTasksError(CBCalendar* cal, CBError** err) override { return DeleteAll(allTasks(cal), cal, err); }

    CBString* eventID(CBItem* ev) override {
        Item* item = ev ? ItemOf(ev) : nullptr;
        return item ? item->UID() : nullptr;
    }
    CBString* taskID(CBItem* task) override { return eventID(task); }

    CBDate* eventBeginDate(CBEvent* ev) override { return ev ? new CBDate(ItemOf(ev)->Begin()) : nullptr; }
    void setEventBeginDateDate(CBEvent* ev, CBDate* date) override {
        if (ev && date) ItemOf(ev)->SetBegin(date->Seconds());
    }
    CBDate* eventEndDate(CBEvent* ev) override { return ev ? new CBDate(ItemOf(ev)->End()) : nullptr; }
    void setEventEndDateDate(CBEvent* ev, CBDate* date) override {
        if (ev && date) ItemOf(ev)->SetEnd(date->Seconds());
    }
    void setEventDateDate(CBEvent* ev, CBDate* date) override {
        setEventBeginDateDate(ev, date);
        setEventEndDateDate(ev, date);
    }
    CBBool eventEntireDay(CBEvent* ev) override { return ev && ItemOf(ev)->AllDay() ? 1 : 0; }
    void setEventEntireDayWithValue(CBEvent* ev, CBBool value) override {
        if (ev) ItemOf(ev)->SetAllDay(value != 0);
    }
    CBString* eventSummary(CBEvent* ev) override { return ev ? ItemOf(ev)->Text(ICAL_SUMMARY_PROPERTY) : nullptr; }
    void setEventSummaryWithString(CBEvent* ev, CBString* text) override {
        if (ev) ItemOf(ev)->SetText(ICAL_SUMMARY_PROPERTY, text);
    }
    CBString* eventComment(CBEvent* ev) override {
        return ev ? ItemOf(ev)->Text(ICAL_DESCRIPTION_PROPERTY) : nullptr;
    }
    void setEventCommentWithString(CBEvent* ev, CBString* text) override {
        if (ev) ItemOf(ev)->SetText(ICAL_DESCRIPTION_PROPERTY, text);
    }
    void eventFlushError(CBEvent* ev, CBError** err) override {
        if (ev) ItemOf(ev)->Flush(err);
    }

    CBDate* taskDate(CBTask* task) override { return task ? new CBDate(ItemOf(task)->Due()) : nullptr; }
    void setTaskDateDate(CBTask* task, CBDate* date) override {
        if (task && date) ItemOf(task)->SetDue(date->Seconds());
    }
    CBString* taskSummary(CBTask* task) override {
        return task ? ItemOf(task)->Text(ICAL_SUMMARY_PROPERTY) : nullptr;
    }
    void setTaskSummaryWithString(CBTask* task, CBString* text) override {
        if (task) ItemOf(task)->SetText(ICAL_SUMMARY_PROPERTY, text);
    }
    CBString* taskComment(CBTask* task) override {
        return task ? ItemOf(task)->Text(ICAL_DESCRIPTION_PROPERTY) : nullptr;
    }
    void setTaskCommentWithString(CBTask* task, CBString* text) override {
        if (task) ItemOf(task)->SetText(ICAL_DESCRIPTION_PROPERTY, text);
    }
    void taskFlushError(CBTask* task, CBError** err) override {
        if (task) ItemOf(task)->Flush(err);
    }

private:
    static CBItem* Nth(const std::vector<CBItem*>& items, int32_t index) {
        if (index < 0 || static_cast<size_t>(index) >= items.size()) return nullptr;
        items[static_cast<size_t>(index)]->Retain();
        return items[static_cast<size_t>(index)];
    }
    static bool Remove(CBItem* handle, CBCalendar* cal, CBError** err) {
        Item* item = ItemOf(handle);
        const fs::path path = item->Folder() / item->File();
        CalendarOf(cal)->Changed();
        if (const int error = PlatformRemoveFile(path.string())) return SetError(err, error, path.string());
        return true;
    }
    static CBBool DeleteOne(CBArray* items, int32_t index, CBCalendar* cal, CBError** err) {
        bool done = false;
        if (items && index >= 0 && static_cast<size_t>(index) < items->Count())
            done = Remove(items->At(static_cast<size_t>(index)), cal, err) && !(err && *err);
        if (items) items->Release();
        return done ? 1 : 0;
    }
    static CBBool DeleteAll(CBArray* items, CBCalendar* cal, CBError** err) {
        if (!items) return 0;
        bool done = true;
        for (size_t i = 0; done && i < items->Count(); ++i) done = Remove(items->At(i), cal, err);
        items->Release();
        return done ? 1 : 0;
    }

    fs::path fRoot;
};

} // namespace

extern "C" __attribute__((visibility("default"))) uint32_t CalendarBridgeEntry(uint32_t callerVersion,
                                                                               const char* storeFolder,
                                                                               CalendarBridgeBundle** bundle) {
    if (bundle) {
        *bundle = nullptr;
        // A file the parser cannot take is skipped, never a reason to stop the program.
        icalerror_set_errors_are_fatal(0);
        if (callerVersion == kCalendarBridgeABIVersion && storeFolder) *bundle = new Bundle(storeFolder);
    }
    return kCalendarBridgeABIVersion;
}
