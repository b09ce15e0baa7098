// A calendar kept as one iCalendar file, "<title>.ics", in the calendars folder (the
// "CalendarsFolder" preference, else Kambrio/Calendars under the user's data folder).
// Open copies the file to "<title>.temp" and reads its events and to-dos; changes stay
// in memory until Close, which rewrites the file only when something changed. The
// rewrite keeps every byte of the old file that is not an item changed or deleted
// (time zones, other components, a part that could not be read), and puts the added
// items just before the calendar's END line.
#pragma once

#include "core/CPStream.h"
#include "core/CPCalendar.h"

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

// Content lines of iCalendar text over any stream; values in UTF-8.
class MacAppleiCalStream {
public:
    explicit MacAppleiCalStream(CPStream& stream) : fStream(stream) {}

    // The next whole line without its end (CR LF, LF or a lone CR); false at the end of
    // the data.
    bool ReadLine(std::string& line);
    enum class Field { kField, kNoColon, kEnd };
    // The next content line with its continuation lines joined. name keeps the
    // parameters ("DTSTART;VALUE=DATE"); value is decoded. A line without a colon is
    // answered as kNoColon (with the line in name) and reading may go on after it.
    Field ReadField(std::string& name, std::string& value);
    // RFC 5545 text escapes: "\\", "\;", "\," and "\n" or "\N" (a line break, LF).
    static std::string DecodeValue(std::string_view raw);
    // The reverse: a line break (CR LF, CR or LF) becomes "\n".
    static std::string EncodeValue(std::string_view utf8);
    // name:value folded at 75 bytes (never inside a UTF-8 sequence), ending CR LF;
    // value is encoded first unless raw.
    void WriteField(std::string_view name, std::string_view utf8Value, bool raw = false);
    // name;VALUE=DATE:YYYYMMDD for the day of date (seconds since 1904, local time).
    void WriteDateField(std::string_view name, uint32_t date);
    // name:YYYYMMDDTHHMMSSZ, the present moment in UTC.
    void WriteTimeStampField(std::string_view name);

    // The property name of a field name: before any parameter, upper-cased.
    static std::string PropertyName(std::string_view name);

private:
    CPStream& fStream;
    std::string fLine, fNext; // kept from line to line
};

class MacAppleiCalCalendar;

// One event or to-do of the table. An item read keeps where its block (BEGIN to END
// line included) stood in the old file; text is the lines between those lines.
struct MacAppleiCalItem {
    uint8_t kind = 0; // 1 event, 2 to-do
    bool read = false;
    bool changed = false; // text differs from the old file's block
    bool hasText = false; // false: added and never flushed
    bool deleted = false;
    uint32_t blockStart = 0;
    uint32_t blockEnd = 0;
    std::string text;
};

class MacAppleiCalCalendar : public CPCalendar {
public:
    // title names the file; idProperty the property holding the program's identifier.
    MacAppleiCalCalendar(const unsigned char* title, const unsigned char* idProperty);
    // A calendar in that folder rather than the preferences' (tests).
    MacAppleiCalCalendar(const unsigned char* title, const unsigned char* idProperty, std::string folder);

    bool Open(const unsigned char*, const unsigned char*) override;
    void Close() override;

    unsigned long GetNbOfEvents() override { return fEvents.size(); }
    bool GetNthEvent(unsigned long n, CPCalendarEvent** event) override;
    bool AddEvent(CPCalendarEvent** event) override;
    bool DeleteEvent(unsigned long n) override;
    bool DeleteAllEvents() override;

    unsigned long GetNbOfToDo() override { return fToDos.size(); }
    bool GetNthToDo(unsigned long n, CPCalendarToDo** todo) override;
    bool AddToDo(CPCalendarToDo** todo) override;
    bool DeleteToDo(unsigned long n) override;
    bool DeleteAllToDo() override;

    // The folder of the calendar files: the preference, else the default.
    static std::string DefaultFolder();
    // The file of a title in folder (a title cannot name a path out of it).
    static std::string FilePath(const std::string& folder, const unsigned char* title);
    // Whether the last reading met the end of the data inside a well-formed calendar.
    bool ReadToTheEnd() const { return fReadToTheEnd; }

    // The new file's bytes (the old file's, changed as the table says).
    std::string Write();
    // Reads calendar text into the table (what Open does with the work copy).
    void Read(std::string bytes);

    const std::string& IDProperty() const { return fIDProperty; }
    void SetModified() { fModified = true; }

private:
    bool Delete(std::vector<MacAppleiCalItem*>& items, unsigned long n);
    void DeleteAll(std::vector<MacAppleiCalItem*>& items);
    MacAppleiCalItem* Add(uint8_t kind);

    std::string fTitle; // UTF-8
    std::string fIDProperty;
    std::string fFolder;
    std::string fFile, fWork;
    bool fFolderGiven = false;
    bool fOpen = false;
    bool fModified = false;
    bool fApplicationWasRunning = false;
    bool fReadToTheEnd = false;
    bool fHadFile = false;
    bool fHadCalendar = false; // a BEGIN:VCALENDAR was met
    uint32_t fInsertAt = 0;    // where added items go in the old bytes
    std::string fOld;
    std::deque<MacAppleiCalItem> fItems; // stable addresses; deleted ones stay marked
    std::vector<MacAppleiCalItem*> fEvents, fToDos;
};

// What the two item wrappers share: the item and its working text.
class MacAppleiCalCalendarItem {
public:
    MacAppleiCalCalendarItem(MacAppleiCalCalendar& calendar, MacAppleiCalItem& item);
    virtual ~MacAppleiCalCalendarItem() = default;

    // The decoded value of the first top-level field of that property, in Mac Roman
    // (cut at 255 bytes); empty when none.
    unsigned char* GetField(std::string_view property, unsigned char* out);
    std::string GetFieldUTF8(std::string_view property);
    // Replaces the first top-level field of that property (whatever its parameters),
    // or appends it.
    void SetField(std::string_view name, std::string_view utf8Value);
    void SetTextField(std::string_view name, const unsigned char* macRoman);
    void SetDateField(std::string_view property, uint32_t date);
    bool FlushItem();
    static std::string MakeNewID();

protected:
    MacAppleiCalCalendar& fCalendar;
    MacAppleiCalItem& fItem;
    std::string fText;
};

class MacAppleiCalCalendarEvent : public CPCalendarEvent, public MacAppleiCalCalendarItem {
public:
    MacAppleiCalCalendarEvent(MacAppleiCalCalendar& calendar, MacAppleiCalItem& item);
    void GetID(unsigned char* id) override { GetField(fCalendar.IDProperty(), id); }
    void SetBegin(uint32_t date) override { SetDateField("DTSTART", date); }
    void SetEnd(uint32_t date) override;
    void SetDate(uint32_t date) override;
    unsigned char* GetSummary(unsigned char* text) override { return GetField("SUMMARY", text); }
    const unsigned char* SetSummary(const unsigned char* text) override;
    unsigned char* GetComment(unsigned char* text) override { return GetField("DESCRIPTION", text); }
    const unsigned char* SetComment(const unsigned char* text) override;
    bool Flush() override { return FlushItem(); }
};

class MacAppleiCalCalendarToDo : public CPCalendarToDo, public MacAppleiCalCalendarItem {
public:
    MacAppleiCalCalendarToDo(MacAppleiCalCalendar& calendar, MacAppleiCalItem& item);
    void GetID(unsigned char* id) override { GetField(fCalendar.IDProperty(), id); }
    void SetDate(uint32_t date) override { SetDateField("DTSTART", date); }
    unsigned char* GetSummary(unsigned char* text) override { return GetField("SUMMARY", text); }
    const unsigned char* SetSummary(const unsigned char* text) override;
    unsigned char* GetComment(unsigned char* text) override { return GetField("DESCRIPTION", text); }
    const unsigned char* SetComment(const unsigned char* text) override;
    bool Flush() override { return FlushItem(); }
};
