#include "ui/CPCalendarView.h"

#include "core/CPDates.h"
#include "core/CPCalendar.h"
#include "ui/CPPaneAccessibility.h"

#include <algorithm>
#include <cctype>
#include <memory>

namespace {

constexpr short kBandHeight = 22;
constexpr short kDays = 42;
constexpr int32_t kSecondsPerDay = 86400;
// A cell this tall or less uses the small text.
constexpr short kSmallCell = 99;
enum : unsigned char { kKeyHome = 1, kKeyPageUp = 11, kKeyPageDown = 12, kKeyLeft = 28, kKeyRight = 29, kKeyUp = 30, kKeyDown = 31 };

int32_t MonthKey(uint32_t date) { return int32_t(CPGetYear(date)) * 12 + CPGetMonth(date); }

uint32_t FirstOfMonth(uint32_t date) { return CPGetDate(1, uint16_t(CPGetMonth(date)), uint16_t(CPGetYear(date))); }

// The same day n months away, kept within the month it lands in.
uint32_t AddMonths(uint32_t date, int n) {
    const int key = int(CPGetYear(date)) * 12 + (CPGetMonth(date) - 1) + n;
    const uint32_t first = CPGetDate(1, uint16_t(key % 12 + 1), uint16_t(key / 12));
    return CPSetDayOfMonth(first, CPGetDayOfMonth(date));
}

bool SameDay(uint32_t a, uint32_t b) { return a / kSecondsPerDay == b / kSecondsPerDay; }

void SetText(const std::string& s, unsigned char* out) {
    const size_t n = std::min<size_t>(s.size(), 255);
    out[0] = uint8_t(n);
    std::copy(s.begin(), s.begin() + long(n), out + 1);
}

}  // namespace

CPCalendarView::CPCalendarView(CPCalendar* calendar, CPWindow* window, CPPane* parent, uint32_t id, long left, long top,
                               long width, long height, long resizing)
    : CPView(window, parent, id, left, top, width, height, resizing), fCalendar(calendar), fDate(CPGetDate()) {}

void CPCalendarView::SetDate(uint32_t date) {
    fDate = date;
    Refresh();
}

void CPCalendarView::SelectDay(uint32_t date) {
    fSelectedDay = date;
    Refresh();
}

void CPCalendarView::SetCalendar(CPCalendar* calendar) {
    fCalendar = calendar;
    fEventsFirstDay = -1;
    Refresh();
}

void CPCalendarView::GetDayRect(Rect f, short d, short w, Rect* r) {
    const short width = short((f.right - f.left) / 7);
    const short height = short((f.bottom - f.top - kBandHeight) / 6);
    r->top = short(f.top + kBandHeight + (w - 1) * height);
    r->bottom = w == 6 ? f.bottom : short(r->top + height);
    r->left = short(f.left + (d - 1) * width);
    r->right = d == 7 ? f.right : short(r->left + width);
}

void CPCalendarView::GetPointDay(Rect f, Point p, short* d, short* w) {
    const short width = std::max<short>(1, short((f.right - f.left) / 7));
    const short height = std::max<short>(1, short((f.bottom - f.top - kBandHeight) / 6));
    // Rounded down, so that the band of day names is week 0.
    const auto down = [](int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); };
    *d = short(down(p.h - f.left, width) + 1);
    *w = short(down(p.v - kBandHeight - f.top, height) + 1);
}

void CPCalendarView::GetPointDay(Rect f, Point p, uint32_t* date) {
    short d = 0, w = 0;
    GetPointDay(f, p, &d, &w);
    const uint32_t first = FirstOfMonth(fDate);
    const int32_t offset = d + 7 * (w - 1) - CPGetDayOfWeek(first);
    *date = uint32_t(int64_t(first) + int64_t(offset) * kSecondsPerDay);
}

bool CPCalendarView::GetDayAndWeek(uint32_t date, short* d, short* w, bool* previous, bool* next) {
    const uint32_t first = FirstOfMonth(fDate);
    const int32_t month = MonthKey(fDate);
    const int32_t d1 = CPGetDayOfWeek(first);
    const int32_t k = DayCount(date) - DayCount(first) + d1;
    const int32_t m = MonthKey(date);
    bool before = false, after = false;
    short week = 0;
    if (m == month) {
        week = short((d1 + CPGetDayOfMonth(date) - 2) / 7 + 1);
    } else if (m == month - 1 && k > 0) {
        week = 1;
        before = true;
    } else if (m == month + 1 && k <= 42) {
        week = k < 36 ? 5 : 6;
        after = true;
    } else {
        return false;
    }
    if (d) *d = CPGetDayOfWeek(date);
    if (w) *w = week;
    if (previous) *previous = before;
    if (next) *next = after;
    return true;
}

bool CPCalendarView::GetDayRect(Rect frame, uint32_t date, Rect* r, bool* previous, bool* next) {
    short d = 0, w = 0;
    if (!GetDayAndWeek(date, &d, &w, previous, next)) return false;
    GetDayRect(frame, d, w, r);
    return true;
}

void CPCalendarView::LoadEvents() {
    const uint32_t first = FirstOfMonth(fDate);
    const int32_t start = DayCount(first) - (CPGetDayOfWeek(first) - 1);
    if (start == fEventsFirstDay) return;
    fEvents.clear();
    fEventsFirstDay = start;
    if (!fCalendar) return;
    const unsigned long count = fCalendar->GetNbOfEvents();
    for (unsigned long n = 1; n <= count; ++n) {
        CPCalendarEvent* raw = nullptr;
        if (!fCalendar->GetNthEvent(n, &raw) || !raw) continue;
        std::unique_ptr<CPCalendarEvent> event(raw);
        const uint32_t begin = event->GetBegin();
        if (!begin) continue;
        const uint32_t end = event->GetEnd();
        // The end is exclusive; an event ending where it starts keeps its first day.
        const int32_t from = std::max(DayCount(begin), start);
        const int32_t last = std::min(end > begin ? DayCount(end - 1) : DayCount(begin), start + kDays - 1);
        if (from > last) continue;
        unsigned char summary[256] = {};
        event->GetSummary(summary);
        const std::string text(reinterpret_cast<const char*>(summary + 1), summary[0]);
        for (int32_t day = from; day <= last; ++day) fEvents[day].push_back(text);
    }
}

std::vector<std::string> CPCalendarView::EventsOfDay(uint32_t date) {
    LoadEvents();
    const auto it = fEvents.find(DayCount(date));
    return it == fEvents.end() ? std::vector<std::string>{} : it->second;
}

void CPCalendarView::DrawContents(CPGraphicEnv* env, Rect f, Rect) {
    if (!env) return;
    // Read again on each drawing: the calendar may have changed since.
    fEventsFirstDay = -1;
    LoadEvents();
    env->ClearGraphicMode();
    env->SetForeColor(kBackGroundColor);
    env->PaintRect(Rect{f.top, f.left, short(f.top + kBandHeight), f.right});
    const short height = short((f.bottom - f.top - kBandHeight) / 6);
    env->SetTextStyle(0, height < 100 ? 12 : 14, 1, 0);
    for (short d = 1; d <= 7; ++d) {
        Rect cell{};
        GetDayRect(f, d, 1, &cell);
        unsigned char name[256] = {};
        CPGetDayName(d, name);
        env->SetForeColor(kCPBlackColor);
        env->DrawJustifString(kCPHJustifCenter, cell.left, cell.right, kCPVJustifCenter, f.top, short(f.top + kBandHeight), name);
        if (d > 1) {
            env->SetForeColor(kLinesColor);
            env->MoveTo(cell.left, f.top);
            env->LineTo(cell.left, short(f.top + kBandHeight));
        }
    }
    const uint32_t first = FirstOfMonth(fDate);
    uint32_t day = first - uint32_t(CPGetDayOfWeek(first) - 1) * kSecondsPerDay;
    for (short i = 0; i < kDays; ++i, day += kSecondsPerDay) {
        Rect cell{};
        bool previous = false, next = false;
        if (!GetDayRect(f, day, &cell, &previous, &next)) continue;
        DrawDay(env, f, cell, day, previous, next);
        if (fSelectedDay && SameDay(day, fSelectedDay)) HiliteDay(env, f, cell, day, previous, next);
    }
}

void CPCalendarView::DrawDay(CPGraphicEnv* env, Rect f, Rect cell, uint32_t date, bool previous, bool next) {
    const bool small = (f.bottom - f.top - kBandHeight) / 6 <= kSmallCell;
    env->SetForeColor(kCPWhiteColor);
    env->PaintRect(cell);
    if (SameDay(date, CPGetDate()))
        env->SetForeColor(kToDayBackColor);
    else if (previous || next)
        env->SetForeColor(kOutOfMonthBackColor);
    else
        env->SetForeColor(kCPWhiteColor);
    env->PaintRect(cell);
    const bool outside = previous || next;
    const RGBColor ink = outside ? kCPWhiteColor : kCPBlackColor;
    env->SetForeColor(ink);
    env->SetTextStyle(0, small ? 9 : 14, small ? 0 : 1, 0);
    const short left = short(cell.left + 5), right = short(cell.right - 5);
    const short top = short(cell.top + 2), bottom = short(cell.top + 15);
    const uint32_t firstShown = FirstOfMonth(fDate) - uint32_t(CPGetDayOfWeek(FirstOfMonth(fDate)) - 1) * kSecondsPerDay;
    if (CPGetDayOfMonth(date) == 1 || (previous && SameDay(date, firstShown))) {
        unsigned char month[256] = {};
        CPGetMonthName(CPGetMonth(date), month);
        env->DrawJustifString(kCPHJustifLeft, left, right, kCPVJustifCenter, top, bottom, month);
    }
    unsigned char number[8] = {};
    SetText(std::to_string(CPGetDayOfMonth(date)), number);
    env->DrawJustifString(kCPHJustifRight, left, right, kCPVJustifCenter, top, bottom, number);
    // The day's events, one a line, as many as the cell holds.
    env->SetTextStyle(0, 9, 0, 0);
    short line = short(bottom + 3);
    const short lineHeight = 12;
    for (const std::string& summary : EventsOfDay(date)) {
        if (line + lineHeight > cell.bottom - 2) break;
        unsigned char text[256] = {};
        SetText(summary, text);
        env->TruncString(text, short(right - left), false, true);
        env->SetForeColor(ink);
        env->DrawLeftString(left, short(line + 9), text);
        line = short(line + lineHeight);
    }
    env->SetForeColor(kLinesColor);
    env->FrameRect(Rect{cell.top, cell.left, short(cell.bottom + 1), short(cell.right + 1)});
}

void CPCalendarView::HiliteDay(CPGraphicEnv* env, Rect, Rect cell, uint32_t, bool, bool) { env->HiliteRect(cell); }

bool CPCalendarView::ClickInside(CPGraphicEnv* env, Point where, short, short clicks, short) {
    if (clicks != 1) return false;
    const Rect f = Frame();
    Point p = where;
    do {
        uint32_t date = 0;
        GetPointDay(f, p, &date);
        if (!fSelectedDay || !SameDay(date, fSelectedDay)) {
            Rect cell{};
            bool previous = false, next = false;
            if (fSelectedDay && GetDayRect(f, fSelectedDay, &cell, &previous, &next)) {
                DrawDay(env, f, cell, fSelectedDay, previous, next);
                Refresh(cell);
            }
            fSelectedDay = date;
            if (GetDayRect(f, date, &cell, &previous, &next)) {
                DrawDay(env, f, cell, date, previous, next);
                HiliteDay(env, f, cell, date, previous, next);
                Refresh(cell);
            }
        }
        if (!CPButtonStillDown()) break;
        CPGetMousePos(&p);
    } while (true);
    return false;
}

void CPCalendarView::MoveSelection(uint32_t date) {
    if (MonthKey(date) != MonthKey(fDate)) fDate = date;
    SelectDay(date);
}

bool CPCalendarView::HandleKeyDown(unsigned char c, short modifiers) {
    const uint32_t from = fSelectedDay ? fSelectedDay : fDate;
    switch (c) {
        case kKeyLeft: MoveSelection(from - kSecondsPerDay); return true;
        case kKeyRight: MoveSelection(from + kSecondsPerDay); return true;
        case kKeyUp: MoveSelection(from - 7 * kSecondsPerDay); return true;
        case kKeyDown: MoveSelection(from + 7 * kSecondsPerDay); return true;
        case kKeyPageUp: MoveSelection(AddMonths(from, -1)); return true;
        case kKeyPageDown: MoveSelection(AddMonths(from, 1)); return true;
        case kKeyHome: MoveSelection(CPGetDate()); return true;
        default: return CPView::HandleKeyDown(c, modifiers);
    }
}

bool CPCalendarView::DayUnder(Point where, uint32_t* date, Rect* cell) {
    GetPointDay(Frame(), where, date);
    return GetDayRect(Frame(), *date, cell, nullptr, nullptr);
}

bool CPCalendarView::GetHelp(Point where, unsigned char* text, Rect* r) {
    uint32_t date = 0;
    Rect cell{};
    // A point with no day leaves the text as it is.
    if (!DayUnder(where, &date, &cell)) return true;
    if (r) *r = cell;
    return GetDayHelp(where, date, Frame(), text, r);
}

bool CPCalendarView::GetHelpTag(Point where, unsigned char* text, Rect* r, bool flag) {
    uint32_t date = 0;
    Rect cell{};
    if (!DayUnder(where, &date, &cell)) return true;
    if (r) *r = cell;
    return GetDayHelpTag(where, date, Frame(), text, r, flag);
}

void CPCalendarView::DescribeAccessibility(PlatformAccessibleInfo& info) {
    const uint32_t day = fSelectedDay ? fSelectedDay : fDate;
    Str255 name = {};
    std::string month = CPAccessibleText(CPGetMonthName(CPGetMonth(day), name));
    if (!month.empty()) month[0] = char(std::tolower(static_cast<unsigned char>(month[0])));
    std::string value;
    if (fSelectedDay)
        value = CPAccessibleText(CPGetDayName(CPGetDayOfWeek(day), name)) + " " +
                std::to_string(CPGetDayOfMonth(day)) + " ";
    value += month + " " + std::to_string(CPGetYear(day));
    if (fSelectedDay)
        for (const std::string& event : EventsOfDay(fSelectedDay))
            CPAppendAccessibleItem(value, PlatformMacRomanToUTF8(event));
    CPDescribeAccessibleGroup(info, kCPAccessibleCalendar, std::move(value));
}
