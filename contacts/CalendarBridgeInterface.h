// What the program and the calendar plug-in (kambrio-calendarbridge.so, loaded at run
// time) exchange: one C entry, the bundle's methods, and reference-counted string, date,
// error and array objects. Both sides are built from this header by the same compiler;
// a change of any declaration here raises kCalendarBridgeABIVersion.
//
// Ownership: every object a method answers (calendar, event, task, string, date, array,
// and an error placed in an error slot) carries one reference that the caller gives up
// with Release. Arguments are borrowed. An object's Release runs the code of the side
// that made it, so the plug-in stays loaded until every object it made is released.
// Indexes count from 0; a nil handle answers nil, 0 or NO and does nothing.
#pragma once

#include <atomic>
#include <cstdint>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

constexpr uint32_t kCalendarBridgeABIVersion = 1;

class CBObject {
public:
    CBObject() = default;
    CBObject(const CBObject&) = delete;
    CBObject& operator=(const CBObject&) = delete;
    void Retain() { fCount.fetch_add(1, std::memory_order_relaxed); }
    void Release() {
        if (fCount.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
    }

protected:
    virtual ~CBObject() = default;

private:
    std::atomic<int> fCount{1};
};

// Text in UTF-8.
class CBString final : public CBObject {
public:
    explicit CBString(std::string text) : fText(std::move(text)) {}
    const std::string& UTF8() const { return fText; }

private:
    std::string fText;
};

// A moment, in seconds since 1970 UTC.
class CBDate final : public CBObject {
public:
    explicit CBDate(int64_t seconds) : fSeconds(seconds) {}
    int64_t Seconds() const { return fSeconds; }

private:
    int64_t fSeconds;
};

// What the store said when it failed.
class CBError final : public CBObject {
public:
    CBError(int code, std::string message) : fCode(code), fMessage(std::move(message)) {}
    int Code() const { return fCode; }
    const std::string& Message() const { return fMessage; }

private:
    int fCode;
    std::string fMessage;
};

// The plug-in's handles; the program sees no more of them than their counts.
class CBCalendar : public CBObject {};
class CBItem : public CBObject {};
class CBEvent : public CBItem {};
class CBTask : public CBItem {};

// Items answered by allEvents: or allTasks:, each held by the array.
class CBArray final : public CBObject {
public:
    explicit CBArray(std::vector<CBItem*> items) : fItems(std::move(items)) {}
    size_t Count() const { return fItems.size(); }
    CBItem* At(size_t index) const { return fItems[index]; }

private:
    ~CBArray() override {
        for (CBItem* item : fItems) item->Release();
    }
    std::vector<CBItem*> fItems;
};

using CBBool = int8_t;

class CalendarBridgeBundle {
public:
    virtual ~CalendarBridgeBundle() = default;

    // The calendar of that title (accents ignored, case kept), the first in the
    // store's order; made when none, and nil (the error in err) when it cannot be.
    virtual CBCalendar* openError(CBString* title, CBError** err) = 0;
    virtual void close(CBCalendar* cal) = 0;

    // Events of the present year (local time).
    virtual CBArray* allEvents(CBCalendar* cal) = 0;
    virtual int32_t nbOfEvents(CBCalendar* cal) = 0;
    virtual CBEvent* nthEventOfCalendar(int32_t index, CBCalendar* cal) = 0;
    // A new event in memory until flushed.
    virtual CBEvent* newEvent(CBCalendar* cal) = 0;
    virtual CBBool deleteEventOfCalendarError(int32_t index, CBCalendar* cal, CBError** err) = 0;
    virtual CBBool deleteAllEventsError(CBCalendar* cal, CBError** err) = 0;

    virtual CBArray* allTasks(CBCalendar* cal) = 0;
    virtual int32_t nbOfTasks(CBCalendar* cal) = 0;
    virtual CBTask* nthTaskOfCalendar(int32_t index, CBCalendar* cal) = 0;
    virtual CBTask* newTask(CBCalendar* cal) = 0;
    virtual CBBool deleteTaskOfCalendarError(int32_t index, CBCalendar* cal, CBError** err) = 0;
    virtual CBBool deleteAllTasksError(CBCalendar* cal, CBError** err) = 0;

    // The item's unique identifier, an event's or a task's.
    virtual CBString* eventID(CBItem* ev) = 0;
    virtual CBDate* eventBeginDate(CBEvent* ev) = 0;
    virtual void setEventBeginDateDate(CBEvent* ev, CBDate* date) = 0;
    virtual CBDate* eventEndDate(CBEvent* ev) = 0;
    virtual void setEventEndDateDate(CBEvent* ev, CBDate* date) = 0;
    virtual void setEventDateDate(CBEvent* ev, CBDate* date) = 0;
    virtual CBBool eventEntireDay(CBEvent* ev) = 0;
    virtual void setEventEntireDayWithValue(CBEvent* ev, CBBool value) = 0;
    virtual CBString* eventSummary(CBEvent* ev) = 0;
    virtual void setEventSummaryWithString(CBEvent* ev, CBString* text) = 0;
    virtual CBString* eventComment(CBEvent* ev) = 0;
    virtual void setEventCommentWithString(CBEvent* ev, CBString* text) = 0;
    virtual void eventFlushError(CBEvent* ev, CBError** err) = 0;

    virtual CBString* taskID(CBItem* task) = 0;
    virtual CBDate* taskDate(CBTask* task) = 0;
    virtual void setTaskDateDate(CBTask* task, CBDate* date) = 0;
    virtual CBString* taskSummary(CBTask* task) = 0;
    virtual void setTaskSummaryWithString(CBTask* task, CBString* text) = 0;
    virtual CBString* taskComment(CBTask* task) = 0;
    virtual void setTaskCommentWithString(CBTask* task, CBString* text) = 0;
    virtual void taskFlushError(CBTask* task, CBError** err) = 0;
};

// The plug-in's one entry, "CalendarBridgeEntry": answers its ABI version and, when
// bundle is not null and that version is the caller's, a new bundle (deleted by the
// caller) over the store kept in storeFolder, one folder per calendar.
extern "C" {
typedef uint32_t (*CalendarBridgeEntryProc)(uint32_t callerVersion, const char* storeFolder,
                                            CalendarBridgeBundle** bundle);
}
