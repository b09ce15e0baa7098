// The events and tasks of one named calendar, whatever store holds them. Every
// operation of the bases is a harmless default (nothing found, nothing written), so
// that a store overrides only what it supports; finding an item by id and deleting
// every item are built on the others. Dates are seconds since 1904, local time (0: no
// date); items count from 1. An item handed out is the caller's, bound to the entry it
// stands for: it must not outlive its calendar, and its changes reach the store when
// it is flushed.
#pragma once

#include <cstdint>

class CPCalendarItem {
public:
    virtual ~CPCalendarItem() = default;
    // The store's own reference of the entry.
    virtual long GetRef() { return 0; }
    // The application's identifier kept with the entry (empty when none).
    virtual void GetID(unsigned char* id) { id[0] = 0; }
};

class CPCalendarEvent : public CPCalendarItem {
public:
    virtual uint32_t GetBegin() { return 0; }
    virtual void SetBegin(uint32_t) {}
    virtual uint32_t GetEnd() { return 0; }
    virtual void SetEnd(uint32_t) {}
    // The event covers that day.
    virtual void SetDate(uint32_t) {}
    virtual bool GetEntireDay() { return true; }
    virtual void SetEntireDay(bool) {}
    virtual unsigned char* GetSummary(unsigned char* text) { return Empty(text); }
    virtual const unsigned char* SetSummary(const unsigned char* text) { return text; }
    virtual unsigned char* GetComment(unsigned char* text) { return Empty(text); }
    virtual const unsigned char* SetComment(const unsigned char* text) { return text; }
    virtual bool Flush() { return false; }

protected:
    static unsigned char* Empty(unsigned char* text) {
        text[0] = 0;
        return text;
    }
};

class CPCalendarToDo : public CPCalendarItem {
public:
    virtual uint32_t GetDate() { return 0; }
    virtual void SetDate(uint32_t) {}
    virtual unsigned char* GetSummary(unsigned char* text) {
        text[0] = 0;
        return text;
    }
    virtual const unsigned char* SetSummary(const unsigned char* text) { return text; }
    virtual unsigned char* GetComment(unsigned char* text) {
        text[0] = 0;
        return text;
    }
    virtual const unsigned char* SetComment(const unsigned char* text) { return text; }
    virtual bool Flush() { return false; }
};

class CPCalendar {
public:
    virtual ~CPCalendar() = default;
    // Opens (or creates) the calendar of that title.
    virtual bool Open(const unsigned char*, const unsigned char*) { return false; }
    virtual void Close() {}

    virtual unsigned long GetNbOfEvents() { return 0; }
    // A new object for the n-th event, the caller's.
    virtual bool GetNthEvent(unsigned long, CPCalendarEvent**) { return false; }
    virtual bool AddEvent(CPCalendarEvent**) { return false; }
    // The first event whose id equals id exactly (case and accents count).
    virtual bool FindEvent(const unsigned char* id, CPCalendarEvent** event);
    virtual bool DeleteEvent(unsigned long) { return false; }
    // Deletes the first event until none is left; false when a deletion fails.
    virtual bool DeleteAllEvents();

    virtual unsigned long GetNbOfToDo() { return 0; }
    virtual bool GetNthToDo(unsigned long, CPCalendarToDo**) { return false; }
    virtual bool AddToDo(CPCalendarToDo**) { return false; }
    virtual bool FindToDo(const unsigned char* id, CPCalendarToDo** todo);
    virtual bool DeleteToDo(unsigned long) { return false; }
    virtual bool DeleteAllToDo();
};

// Makes a new calendar (the caller's, closed) of that title whose items carry the
// application's identifier in the property named idProperty. The program installs the
// maker of its back ends when it starts (gCoreHooks.calendarMaker, core/CPCoreHooks.h);
// the engine reaches them only through it.
using CPCalendarMaker = CPCalendar* (*)(const unsigned char* title, const unsigned char* idProperty);
// A new calendar from the installed maker (never null); with none, or when it makes
// nothing, a calendar that never opens, so nothing is ever taken as written while no
// back end is installed.
CPCalendar* CPNewCalendar(const unsigned char* title, const unsigned char* idProperty);
