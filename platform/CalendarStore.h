// The system's calendar store as the program reaches it: named calendars holding
// to-dos, each found again by an identifying property of the program's own. The
// program installs its calendar back ends (contacts/VUVCalendarBackEnds.h) when it
// starts; until one is installed, the store in place cannot open any calendar and
// never pretends a to-do was written.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

// One to-do; texts in UTF-8, dates in the platform's seconds since 1904.
class PlatformCalendarToDo {
public:
    virtual ~PlatformCalendarToDo() = default;
    virtual bool SetDate(uint32_t date) = 0;
    virtual bool SetSummary(const std::string& summary) = 0;
    virtual bool SetComment(const std::string& comment) = 0;
    // Writes the to-do's changes to the calendar.
    virtual bool Flush() = 0;
    virtual std::string GetID() = 0;
};

class PlatformCalendarStore {
public:
    virtual ~PlatformCalendarStore() = default;
    // The calendar of that name, made when missing; idProperty names the property
    // that carries the program's identifier of each to-do.
    virtual bool Open(const std::string& calendar, const std::string& idProperty) = 0;
    // The to-do of the open calendar with that identifier; null when there is none.
    virtual std::unique_ptr<PlatformCalendarToDo> FindToDo(const std::string& id) = 0;
    // A new to-do in the open calendar; null when refused.
    virtual std::unique_ptr<PlatformCalendarToDo> AddToDo() = 0;
    virtual void Close() = 0;
};

// The installed store (never null).
PlatformCalendarStore& PlatformGetCalendarStore();
// Installs a store (not owned); null puts back the one that answers there is none.
void PlatformSetCalendarStore(PlatformCalendarStore* store);
