// One month of a calendar as six weeks of seven days, Monday first, under a band of
// day names: the days of the neighbouring months muted, today tinted, the calendar's
// events of each day listed in its cell, and one day selected by a click, a drag
// across the grid or the keyboard (arrows by day and week, Page Up and Down by month,
// Home for today). Subclasses draw more in a day and give help per day.
#pragma once

#include "ui/CPPane.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class CPCalendar;
class CPWindow;

constexpr RGBColor kToDayBackColor{0xF900, 0xD100, 0xD100};
constexpr RGBColor kOutOfMonthBackColor{0xC600, 0xCD32, 0xDE00};
constexpr RGBColor kLinesColor{0xCCCC, 0xCCCC, 0xCCCC};
constexpr RGBColor kBackGroundColor{0xEEEE, 0xEEEE, 0xEEEE};

class CPCalendarView : public CPView {
public:
    // The calendar is not owned and may be null (the grid alone).
    CPCalendarView(CPCalendar* calendar, CPWindow* window, CPPane* parent, uint32_t id, long left, long top, long width,
                   long height, long resizing);

    uint32_t GetDate() const { return fDate; }
    // Any day of the month to show.
    void SetDate(uint32_t date);
    uint32_t GetSelectedDay() const { return fSelectedDay; }
    void SelectDay(uint32_t date);
    void SetCalendar(CPCalendar* calendar);

    // Day of week 1 (Monday) to 7, week 1 to 6; the last row and column take the remainders.
    static void GetDayRect(Rect frame, short dayOfWeek, short week, Rect* r);
    // Week 0 in the band of day names.
    static void GetPointDay(Rect frame, Point p, short* dayOfWeek, short* week);
    void GetPointDay(Rect frame, Point p, uint32_t* date);
    // Where a date stands in the grid; false when it is not shown.
    bool GetDayAndWeek(uint32_t date, short* dayOfWeek, short* week, bool* previous, bool* next);
    bool GetDayRect(Rect frame, uint32_t date, Rect* r, bool* previous, bool* next);

    virtual void DrawDay(CPGraphicEnv* env, Rect frame, Rect cell, uint32_t date, bool previous, bool next);
    // The selection mark.
    virtual void HiliteDay(CPGraphicEnv* env, Rect frame, Rect cell, uint32_t date, bool previous, bool next);
    virtual bool GetDayHelp(Point, uint32_t, Rect, unsigned char*, Rect*) { return false; }
    virtual bool GetDayHelpTag(Point, uint32_t, Rect, unsigned char*, Rect*, bool) { return false; }

    void DrawContents(CPGraphicEnv* env, Rect frame, Rect area) override;
    bool ClickInside(CPGraphicEnv* env, Point where, short button, short clicks, short modifiers) override;
    bool HandleKeyDown(unsigned char character, short modifiers) override;
    bool GetHelp(Point where, unsigned char* text, Rect* r) override;
    bool GetHelpTag(Point where, unsigned char* text, Rect* r, bool flag) override;
    // "Calendrier", read as the selected day (else the month shown) and its events.
    void DescribeAccessibility(PlatformAccessibleInfo& info) override;

    // The summaries of the calendar's events on a day (as shown in its cell), read
    // once per drawing for the 42 days shown.
    std::vector<std::string> EventsOfDay(uint32_t date);

protected:
    Rect Frame() { return Rect{0, 0, GetHeight(), GetWidth()}; }
    // Whole days since 1904 of a date.
    static int32_t DayCount(uint32_t date) { return int32_t(date / 86400); }
    void LoadEvents();
    // The date under a point and its cell; false when that date has none.
    bool DayUnder(Point where, uint32_t* date, Rect* cell);
    // The day shown as selected moves; the month follows it.
    void MoveSelection(uint32_t date);

    CPCalendar* fCalendar;
    uint32_t fDate;
    uint32_t fSelectedDay = 0;
    // Summaries by day count, for the days of the grid.
    std::map<int32_t, std::vector<std::string>> fEvents;
    int32_t fEventsFirstDay = -1;
};
