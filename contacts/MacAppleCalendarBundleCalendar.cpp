#include "contacts/MacAppleCalendarBundleCalendar.h"

#include "core/CPDates.h"
#include "platform/Files.h"
#include "platform/Library.h"
#include "platform/MacRoman.h"
#include "platform/Preferences.h"

#include <algorithm>
#include <cstring>
#include <ctime>
#include <filesystem>


namespace fs = std::filesystem;

namespace {

constexpr const char* kPlugInFile = "kambrio-calendarbridge.so";
std::optional<std::string> sStoreFolderOverride;

std::string BundleText(const unsigned char* s) {
    return s ? std::string(reinterpret_cast<const char*>(s + 1), s[0]) : std::string();
}

// The answer of a flush: true when the error slot stayed empty; of a deletion, when
// besides the plug-in said it removed something (an index out of range sets no error).
bool Succeeded(CBError* error, CBBool answer = 1) {
    if (!error) return answer != 0;
    error->Release();
    return false;
}

} // namespace

MacAppleCalendarBundleCalendar::MacAppleCalendarBundleCalendar(const unsigned char* title, const unsigned char*)
    : fTitle(PlatformMacRomanToUTF8(BundleText(title))) {}

MacAppleCalendarBundleCalendar::MacAppleCalendarBundleCalendar(const unsigned char* title, std::string plugInPath,
                                                               std::string storeFolder)
    : fTitle(PlatformMacRomanToUTF8(BundleText(title))), fPlugInPath(std::move(plugInPath)),
      fStoreFolder(std::move(storeFolder)) {}

MacAppleCalendarBundleCalendar::~MacAppleCalendarBundleCalendar() {
    // The callers close first; a calendar deleted open gives its handle up all the same.
    Close();
}

std::string MacAppleCalendarBundleCalendar::DefaultPlugInPath() {
    for (const std::string& folder : PlatformModuleFolders()) {
        const std::string path = folder + "/" + kPlugInFile;
        std::error_code error;
        if (fs::is_regular_file(path, error)) return path;
    }
    return {};
}

void MacAppleCalendarBundleCalendar::SetDefaultStoreFolder(std::optional<std::string> folder) {
    sStoreFolderOverride = std::move(folder);
}

std::string MacAppleCalendarBundleCalendar::DefaultStoreFolder() {
    if (sStoreFolderOverride) return *sStoreFolderOverride;
    if (auto set = PlatformPreferences::Shared().String("CalendarStoreFolder"); set && !set->empty()) return *set;
    FSSpec data;
    if (PlatformFindFolder(PlatformFolderKind::ApplicationSupport, true, &data) != 0) return {};
    return (fs::path(PlatformSpecPath(data)) / "Kambrio" / "CalendarStore").string();
}

bool MacAppleCalendarBundleCalendar::Open(const unsigned char*, const unsigned char*) {
    Close();
    const std::string path = fPlugInPath.empty() ? DefaultPlugInPath() : fPlugInPath;
    const std::string store = fStoreFolder.empty() ? DefaultStoreFolder() : fStoreFolder;
    if (path.empty() || store.empty()) return false;
    // The plug-in stays loaded: objects it made may still be released after Close.
    void* library = PlatformLoadLibrary(path);
    if (!library) return false;
    auto entry = reinterpret_cast<CalendarBridgeEntryProc>(PlatformFindSymbol(library, "CalendarBridgeEntry"));
    if (!entry || entry(kCalendarBridgeABIVersion, nullptr, nullptr) != kCalendarBridgeABIVersion) return false;
    CalendarBridgeBundle* bundle = nullptr;
    entry(kCalendarBridgeABIVersion, store.c_str(), &bundle);
    if (!bundle) return false;
    CBString* title = new CBString(fTitle);
    CBError* error = nullptr;
    fCalendar = bundle->openError(title, &error);
    title->Release();
    if (error) error->Release();
    if (!fCalendar) {
        delete bundle;
        return false;
    }
    fBundle = bundle;
    return true;
}

void MacAppleCalendarBundleCalendar::Close() {
    if (!fCalendar) return;
    fBundle->close(fCalendar);
    fCalendar = nullptr;
    delete fBundle;
    fBundle = nullptr;
}

unsigned long MacAppleCalendarBundleCalendar::GetNbOfEvents() {
    return fCalendar ? static_cast<unsigned long>(std::max(0, fBundle->nbOfEvents(fCalendar))) : 0;
}

bool MacAppleCalendarBundleCalendar::GetNthEvent(unsigned long n, CPCalendarEvent** event) {
    if (!fCalendar || n < 1 || n > 0x7FFFFFFF) return false;
    CBEvent* found = fBundle->nthEventOfCalendar(static_cast<int32_t>(n - 1), fCalendar);
    if (!found) return false;
    *event = new MacAppleCalendarBundleEvent(*this, found);
    return true;
}

bool MacAppleCalendarBundleCalendar::AddEvent(CPCalendarEvent** event) {
    CBEvent* made = fCalendar ? fBundle->newEvent(fCalendar) : nullptr;
    if (!made) return false;
    *event = new MacAppleCalendarBundleEvent(*this, made);
    return true;
}

bool MacAppleCalendarBundleCalendar::DeleteEvent(unsigned long n) {
    if (!fCalendar || n < 1 || n > 0x7FFFFFFF) return false;
    CBError* error = nullptr;
    const CBBool answer = fBundle->deleteEventOfCalendarError(static_cast<int32_t>(n - 1), fCalendar, &error);
    return Succeeded(error, answer);
}

bool MacAppleCalendarBundleCalendar::DeleteAllEvents() {
    if (!fCalendar) return false;
    CBError* error = nullptr;
    const CBBool answer = fBundle->deleteAllEventsError(fCalendar, &error);
    return Succeeded(error, answer);
}

unsigned long MacAppleCalendarBundleCalendar::GetNbOfToDo() {
    return fCalendar ? static_cast<unsigned long>(std::max(0, fBundle->nbOfTasks(fCalendar))) : 0;
}

bool MacAppleCalendarBundleCalendar::GetNthToDo(unsigned long n, CPCalendarToDo** todo) {
    if (!fCalendar || n < 1 || n > 0x7FFFFFFF) return false;
    CBTask* found = fBundle->nthTaskOfCalendar(static_cast<int32_t>(n - 1), fCalendar);
    if (!found) return false;
    *todo = new MacAppleCalendarBundleToDo(*this, found);
    return true;
}

bool MacAppleCalendarBundleCalendar::AddToDo(CPCalendarToDo** todo) {
    CBTask* made = fCalendar ? fBundle->newTask(fCalendar) : nullptr;
    if (!made) return false;
    *todo = new MacAppleCalendarBundleToDo(*this, made);
    return true;
}

bool MacAppleCalendarBundleCalendar::DeleteToDo(unsigned long n) {
    if (!fCalendar || n < 1 || n > 0x7FFFFFFF) return false;
    CBError* error = nullptr;
    const CBBool answer = fBundle->deleteTaskOfCalendarError(static_cast<int32_t>(n - 1), fCalendar, &error);
    return Succeeded(error, answer);
}

bool MacAppleCalendarBundleCalendar::DeleteAllToDo() {
    if (!fCalendar) return false;
    CBError* error = nullptr;
    const CBBool answer = fBundle->deleteAllTasksError(fCalendar, &error);
    return Succeeded(error, answer);
}

// ---- items: the wrapper holds the reference the plug-in answered.

MacAppleCalendarBundleItem::MacAppleCalendarBundleItem(MacAppleCalendarBundleCalendar& calendar, CBItem* item)
    : fCalendar(calendar), fItem(item), fBundle(calendar.Bundle()) {}

MacAppleCalendarBundleItem::~MacAppleCalendarBundleItem() {
    if (fItem) fItem->Release();
}

CBDate* MacAppleCalendarBundleItem::ToDate(uint32_t date) {
    std::tm t{};
    t.tm_year = CPGetYear(date) - 1900;
    t.tm_mon = CPGetMonth(date) - 1;
    t.tm_mday = CPGetDayOfMonth(date);
    t.tm_isdst = -1;
    return new CBDate(static_cast<int64_t>(std::mktime(&t)));
}

uint32_t MacAppleCalendarBundleItem::FromDate(CBDate* date) {
    if (!date) return 0;
    const std::time_t time = static_cast<std::time_t>(date->Seconds());
    date->Release();
    std::tm t{};
    if (!localtime_r(&time, &t) || t.tm_year + 1900 < 1905) return 0;
    return CPGetDate(static_cast<uint16_t>(t.tm_mday), static_cast<uint16_t>(t.tm_mon + 1),
                     static_cast<uint16_t>(t.tm_year + 1900));
}

CBString* MacAppleCalendarBundleItem::ToString(const unsigned char* text) {
    std::string utf8 = PlatformMacRomanToUTF8(BundleText(text));
    std::replace(utf8.begin(), utf8.end(), '\r', '\n');
    return new CBString(std::move(utf8));
}

unsigned char* MacAppleCalendarBundleItem::FromString(CBString* text, unsigned char* out) {
    out[0] = 0;
    if (!text) return out;
    std::string macRoman;
    PlatformUTF8ToMacRoman(text->UTF8(), macRoman);
    text->Release();
    std::string lines;
    for (size_t i = 0; i < macRoman.size(); ++i) {
        if (macRoman[i] == '\n') {
            if (lines.empty() || lines.back() != '\r') lines += '\r';
        } else {
            lines += macRoman[i];
        }
    }
    const size_t n = std::min<size_t>(lines.size(), 255);
    out[0] = static_cast<unsigned char>(n);
    std::memcpy(out + 1, lines.data(), n);
    return out;
}

void MacAppleCalendarBundleEvent::GetID(unsigned char* id) {
    FromString(fBundle ? fBundle->eventID(fEvent) : nullptr, id);
}

uint32_t MacAppleCalendarBundleEvent::GetBegin() {
    return fBundle ? FromDate(fBundle->eventBeginDate(fEvent)) : 0;
}

void MacAppleCalendarBundleEvent::SetBegin(uint32_t date) {
    if (!fBundle) return;
    CBDate* d = ToDate(date);
    fBundle->setEventBeginDateDate(fEvent, d);
    d->Release();
}

uint32_t MacAppleCalendarBundleEvent::GetEnd() {
    return fBundle ? FromDate(fBundle->eventEndDate(fEvent)) : 0;
}

void MacAppleCalendarBundleEvent::SetEnd(uint32_t date) {
    if (!fBundle) return;
    CBDate* d = ToDate(date);
    fBundle->setEventEndDateDate(fEvent, d);
    d->Release();
}

void MacAppleCalendarBundleEvent::SetDate(uint32_t date) {
    SetBegin(date);
    SetEnd(date);
}

bool MacAppleCalendarBundleEvent::GetEntireDay() {
    return fBundle && fBundle->eventEntireDay(fEvent) != 0;
}

void MacAppleCalendarBundleEvent::SetEntireDay(bool flag) {
    if (fBundle) fBundle->setEventEntireDayWithValue(fEvent, flag ? 1 : 0);
}

unsigned char* MacAppleCalendarBundleEvent::GetSummary(unsigned char* text) {
    return FromString(fBundle ? fBundle->eventSummary(fEvent) : nullptr, text);
}

const unsigned char* MacAppleCalendarBundleEvent::SetSummary(const unsigned char* text) {
    if (!fBundle) return text;
    CBString* s = ToString(text);
    fBundle->setEventSummaryWithString(fEvent, s);
    s->Release();
    return text;
}

// The event's descriptive text goes to its notes, as the file back end puts it in the
// event's description.
unsigned char* MacAppleCalendarBundleEvent::GetComment(unsigned char* text) {
    return FromString(fBundle ? fBundle->eventComment(fEvent) : nullptr, text);
}

const unsigned char* MacAppleCalendarBundleEvent::SetComment(const unsigned char* text) {
    if (!fBundle) return text;
    CBString* s = ToString(text);
    fBundle->setEventCommentWithString(fEvent, s);
    s->Release();
    return text;
}

bool MacAppleCalendarBundleEvent::Flush() {
    if (!fBundle) return false;
    CBError* error = nullptr;
    fBundle->eventFlushError(fEvent, &error);
    return Succeeded(error);
}

void MacAppleCalendarBundleToDo::GetID(unsigned char* id) {
    FromString(fBundle ? fBundle->taskID(fTask) : nullptr, id);
}

uint32_t MacAppleCalendarBundleToDo::GetDate() {
    return fBundle ? FromDate(fBundle->taskDate(fTask)) : 0;
}

void MacAppleCalendarBundleToDo::SetDate(uint32_t date) {
    if (!fBundle) return;
    CBDate* d = ToDate(date);
    fBundle->setTaskDateDate(fTask, d);
    d->Release();
}

unsigned char* MacAppleCalendarBundleToDo::GetSummary(unsigned char* text) {
    return FromString(fBundle ? fBundle->taskSummary(fTask) : nullptr, text);
}

const unsigned char* MacAppleCalendarBundleToDo::SetSummary(const unsigned char* text) {
    if (!fBundle) return text;
    CBString* s = ToString(text);
    fBundle->setTaskSummaryWithString(fTask, s);
    s->Release();
    return text;
}

unsigned char* MacAppleCalendarBundleToDo::GetComment(unsigned char* text) {
    return FromString(fBundle ? fBundle->taskComment(fTask) : nullptr, text);
}

const unsigned char* MacAppleCalendarBundleToDo::SetComment(const unsigned char* text) {
    if (!fBundle) return text;
    CBString* s = ToString(text);
    fBundle->setTaskCommentWithString(fTask, s);
    s->Release();
    return text;
}

bool MacAppleCalendarBundleToDo::Flush() {
    if (!fBundle) return false;
    CBError* error = nullptr;
    fBundle->taskFlushError(fTask, &error);
    return Succeeded(error);
}
