// A calendar in memory for the month view's tests, loaded from the events of a small
// iCalendar file (UID, SUMMARY, DESCRIPTION, DTSTART and DTEND as a day or a local
// time; folded lines joined). Events can be deleted, and a deletion can be made to fail.
#pragma once

#include "core/CPDates.h"
#include "platform/MacRoman.h"
#include "ui/CPCalendar.h"

#include <fstream>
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
    // false when the file cannot be read.
    bool Load(const std::string& path) {
        std::ifstream in(path);
        if (!in) return false;
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            if (!line.empty() && (line[0] == ' ' || line[0] == '\t') && !lines.empty())
                lines.back() += line.substr(1);
            else
                lines.push_back(line);
        }
        IcsEvent* event = nullptr;
        for (const std::string& line : lines) {
            const size_t colon = line.find(':');
            if (colon == std::string::npos) continue;
            const std::string key = line.substr(0, line.find_first_of(";:"));
            const std::string value = line.substr(colon + 1);
            if (line == "BEGIN:VEVENT") {
                events.emplace_back();
                event = &events.back();
            } else if (line == "END:VEVENT") {
                if (event && event->end <= event->begin) event->end = event->begin + (event->entireDay ? 86400 : 0);
                event = nullptr;
            } else if (event && key == "UID") {
                event->uid = MacRoman(value);
            } else if (event && key == "SUMMARY") {
                event->summary = MacRoman(value);
            } else if (event && key == "DESCRIPTION") {
                event->comment = MacRoman(value);
            } else if (event && (key == "DTSTART" || key == "DTEND")) {
                if (value.size() < 8) continue;
                const uint16_t y = uint16_t(std::stoi(value.substr(0, 4))), m = uint16_t(std::stoi(value.substr(4, 2))),
                               d = uint16_t(std::stoi(value.substr(6, 2)));
                uint32_t date = CPGetDate(d, m, y);
                if (value.size() >= 15 && value[8] == 'T') {
                    date += uint32_t(std::stoi(value.substr(9, 2)) * 3600 + std::stoi(value.substr(11, 2)) * 60);
                    event->entireDay = false;
                }
                (key == "DTSTART" ? event->begin : event->end) = date;
            }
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
