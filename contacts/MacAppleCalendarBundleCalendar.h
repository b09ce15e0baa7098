// A calendar of the calendar plug-in's store (kambrio-calendarbridge.so, loaded at run
// time by path). Open loads the plug-in, checks the interface version it answers and
// makes one instance of its bundle for this calendar; a plug-in, entry or version
// missing, or a calendar the store cannot answer, makes Open answer false. Until Open
// and after Close every operation answers its empty value. Items must not outlive Close.
#pragma once

#include "contacts/CalendarBridgeInterface.h"
#include "core/CPCalendar.h"

#include <optional>
#include <string>

class MacAppleCalendarBundleCalendar : public CPCalendar {
public:
    // The item-id property name is the file back end's; the store keeps ids itself.
    MacAppleCalendarBundleCalendar(const unsigned char* title, const unsigned char* idProperty);
    // A plug-in and a store folder of one's own (tests); empty: the defaults.
    MacAppleCalendarBundleCalendar(const unsigned char* title, std::string plugInPath, std::string storeFolder);
    ~MacAppleCalendarBundleCalendar() override;

    bool Open(const unsigned char*, const unsigned char*) override;
    void Close() override;

    unsigned long GetNbOfEvents() override;
    bool GetNthEvent(unsigned long n, CPCalendarEvent** event) override;
    bool AddEvent(CPCalendarEvent** event) override;
    bool DeleteEvent(unsigned long n) override;
    bool DeleteAllEvents() override;

    unsigned long GetNbOfToDo() override;
    bool GetNthToDo(unsigned long n, CPCalendarToDo** todo) override;
    bool AddToDo(CPCalendarToDo** todo) override;
    bool DeleteToDo(unsigned long n) override;
    bool DeleteAllToDo() override;

    // The plug-in beside the program (its modules' folders), and the store's folder: the
    // "CalendarStoreFolder" preference, else Kambrio/CalendarStore in the user's data folder.
    static std::string DefaultPlugInPath();
    static std::string DefaultStoreFolder();
    // Puts the store elsewhere for this run (tests); nullopt goes back to the above.
    static void SetDefaultStoreFolder(std::optional<std::string> folder);

    CalendarBridgeBundle* Bundle() { return fCalendar ? fBundle : nullptr; }

private:
    std::string fTitle; // UTF-8
    std::string fPlugInPath, fStoreFolder;
    CalendarBridgeBundle* fBundle = nullptr;
    CBCalendar* fCalendar = nullptr;
};

// Dates cross as local midnights (only the day counts); texts as UTF-8.
class MacAppleCalendarBundleItem {
public:
    MacAppleCalendarBundleItem(MacAppleCalendarBundleCalendar& calendar, CBItem* item);
    virtual ~MacAppleCalendarBundleItem();
    MacAppleCalendarBundleItem(const MacAppleCalendarBundleItem&) = delete;
    MacAppleCalendarBundleItem& operator=(const MacAppleCalendarBundleItem&) = delete;

    static CBDate* ToDate(uint32_t date);
    static uint32_t FromDate(CBDate* date); // releases it
    static CBString* ToString(const unsigned char* text);
    static unsigned char* FromString(CBString* text, unsigned char* out); // releases it

protected:
    MacAppleCalendarBundleCalendar& fCalendar;
    CBItem* fItem;
    CalendarBridgeBundle* fBundle;
};

class MacAppleCalendarBundleEvent : public CPCalendarEvent, public MacAppleCalendarBundleItem {
public:
    MacAppleCalendarBundleEvent(MacAppleCalendarBundleCalendar& calendar, CBEvent* event)
        : MacAppleCalendarBundleItem(calendar, event), fEvent(event) {}
    void GetID(unsigned char* id) override;
    uint32_t GetBegin() override;
    void SetBegin(uint32_t date) override;
    uint32_t GetEnd() override;
    void SetEnd(uint32_t date) override;
    void SetDate(uint32_t date) override;
    bool GetEntireDay() override;
    void SetEntireDay(bool flag) override;
    unsigned char* GetSummary(unsigned char* text) override;
    const unsigned char* SetSummary(const unsigned char* text) override;
    unsigned char* GetComment(unsigned char* text) override;
    const unsigned char* SetComment(const unsigned char* text) override;
    bool Flush() override;

private:
    CBEvent* fEvent;
};

class MacAppleCalendarBundleToDo : public CPCalendarToDo, public MacAppleCalendarBundleItem {
public:
    MacAppleCalendarBundleToDo(MacAppleCalendarBundleCalendar& calendar, CBTask* task)
        : MacAppleCalendarBundleItem(calendar, task), fTask(task) {}
    void GetID(unsigned char* id) override;
    uint32_t GetDate() override;
    void SetDate(uint32_t date) override;
    unsigned char* GetSummary(unsigned char* text) override;
    const unsigned char* SetSummary(const unsigned char* text) override;
    unsigned char* GetComment(unsigned char* text) override;
    const unsigned char* SetComment(const unsigned char* text) override;
    bool Flush() override;

private:
    CBTask* fTask;
};
