// A calendar in memory for the month view's tests, loaded by libical from the events of
// a small iCalendar file (uid, summary, description, start and end as a day or a local
// time). Events can be deleted, and a deletion can be made to fail.
#pragma once

#include "core/CPDates.h"
#include "platform/MacRoman.h"
#include "core/CPCalendar.h"

#include <libical/ical.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

struct IcsEvent {
    std::string uid, summary, comment;  // Mac Roman
    uint32_t begin = 0, end = 0;
    bool entireDay = true;
};

class IcsCalendar : public CPCalendar {
public:
    // false when the file cannot be read or is not an iCalendar file.
    bool Load(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        if (!in) return false;
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::unique_ptr<icalcomponent, void (*)(icalcomponent*)> root(icalparser_parse_string(text.c_str()),
                                                                     icalcomponent_free);
        if (!root) return false;
        for (icalcomponent* c = icalcomponent_get_first_component(root.get(), ICAL_VEVENT_COMPONENT); c;
             c = icalcomponent_get_next_component(root.get(), ICAL_VEVENT_COMPONENT)) {
            IcsEvent& event = events.emplace_back();
            const auto field = [](const char* t) { return MacRoman(t ? t : ""); };
            event.uid = field(icalcomponent_get_uid(c));
            event.summary = field(icalcomponent_get_summary(c));
            event.comment = field(icalcomponent_get_description(c));
            const icaltimetype start = icalcomponent_get_dtstart(c);
            event.entireDay = start.is_date != 0;
            event.begin = Date(start);
            const icaltimetype end = icalcomponent_get_dtend(c);
            event.end = icaltime_is_null_time(end) ? 0 : Date(end);
            if (event.end <= event.begin) event.end = event.begin + (event.entireDay ? 86400 : 0);
        }
        return true;
    }

    unsigned long GetNbOfEvents() override { return events.size(); }
    bool GetNthEvent(unsigned long n, CPCalendarEvent** event) override {
        if (n < 1 || n > events.size()) return false;
        *event = new Event(events[n - 1]);
        return true;
    }
    bool DeleteEvent(unsigned long n) override {
        if (n < 1 || n > events.size() || failDeletes) return false;
        events.erase(events.begin() + long(n - 1));
        return true;
    }

    std::vector<IcsEvent> events;
    bool failDeletes = false;

private:
    static uint32_t Date(const icaltimetype& t) {
        uint32_t date = CPGetDate(uint16_t(t.day), uint16_t(t.month), uint16_t(t.year));
        if (!t.is_date) date += uint32_t(t.hour * 3600 + t.minute * 60 + t.second);
        return date;
    }
    static std::string MacRoman(const std::string& utf8) {
        std::string out;
        return PlatformUTF8ToMacRoman(utf8, out) ? out : utf8;
    }
    static unsigned char* Copy(const std::string& s, unsigned char* text) {
        const size_t n = std::min<size_t>(s.size(), 255);
        text[0] = uint8_t(n);
        std::copy(s.begin(), s.begin() + long(n), text + 1);
        return text;
    }
    // Bound to its entry by copy: the tests change the calendar only between readings.
    class Event : public CPCalendarEvent {
    public:
        explicit Event(IcsEvent e) : fEvent(std::move(e)) {}
        void GetID(unsigned char* id) override { Copy(fEvent.uid, id); }
        uint32_t GetBegin() override { return fEvent.begin; }
        uint32_t GetEnd() override { return fEvent.end; }
        bool GetEntireDay() override { return fEvent.entireDay; }
        unsigned char* GetSummary(unsigned char* text) override { return Copy(fEvent.summary, text); }
        unsigned char* GetComment(unsigned char* text) override { return Copy(fEvent.comment, text); }

    private:
        IcsEvent fEvent;
    };
};
