#include "core/CPDates.h"
#include "graphics/CPQuartzGraphicEnv.h"
#include "platform/Clock.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/IcsCalendar.h"
#include "tests/support/TestStrings.h"
#include "ui/CPCalendarView.h"
#include "ui/CPWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

const std::string kFixture = std::string(KAMBRIO_FIXTURES_DIR) + "/calendar/mars-2024.ics";

uint32_t Day(int d, int m, int y) { return CPGetDate(uint16_t(d), uint16_t(m), uint16_t(y)); }

std::string Place(CPCalendarView& v, uint32_t date) {
    short d = 0, w = 0;
    bool previous = false, next = false;
    if (!v.GetDayAndWeek(date, &d, &w, &previous, &next)) return "-";
    return std::to_string(d) + "/" + std::to_string(w) + (previous ? "p" : "") + (next ? "n" : "");
}

class CalendarView : public HeadlessFixture {
protected:
    void SetUp() override {
        HeadlessFixture::SetUp();
        PlatformSetTestClock(Day(14, 3, 2024) + 3600);
        window = std::make_unique<CPWindow>(nullptr, kCPDocumentWindow, nullptr, 0, nullptr);
        ASSERT_TRUE(calendar.Load(kFixture));
        view = std::make_unique<CPCalendarView>(&calendar, window.get(), nullptr, 1, 0, 0, 703, 622, 0);
    }
    void TearDown() override {
        view.reset();
        window.reset();
        PlatformSetTestClock(std::nullopt);
        HeadlessFixture::TearDown();
    }
    IcsCalendar calendar;
    std::unique_ptr<CPWindow> window;
    std::unique_ptr<CPCalendarView> view;
};

}  // namespace

TEST_F(CalendarView, PlacesTheDaysOfSixWeeks) {
    // Today's month by default, nothing selected.
    EXPECT_TRUE(CPAreSameDates(view->GetDate(), Day(14, 3, 2024)));
    EXPECT_EQ(view->GetSelectedDay(), 0u);
    struct Case {
        uint32_t month, date;
        const char* place;
    } cases[] = {
        // April 2024 starts on a Monday: no day of March, May fills weeks 5 and 6.
        {Day(1, 4, 2024), Day(1, 4, 2024), "1/1"},
        {Day(1, 4, 2024), Day(31, 3, 2024), "-"},
        {Day(1, 4, 2024), Day(30, 4, 2024), "2/5"},
        {Day(1, 4, 2024), Day(1, 5, 2024), "3/5n"},
        {Day(1, 4, 2024), Day(12, 5, 2024), "7/6n"},
        {Day(1, 4, 2024), Day(13, 5, 2024), "-"},
        // March 2026 starts on a Sunday: it runs to week 6, April after it.
        {Day(1, 3, 2026), Day(23, 2, 2026), "1/1p"},
        {Day(1, 3, 2026), Day(22, 2, 2026), "-"},
        {Day(1, 3, 2026), Day(1, 3, 2026), "7/1"},
        {Day(1, 3, 2026), Day(31, 3, 2026), "2/6"},
        {Day(1, 3, 2026), Day(5, 4, 2026), "7/6n"},
        {Day(1, 3, 2026), Day(6, 4, 2026), "-"},
        {Day(1, 3, 2026), Day(1, 1, 2026), "-"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.place);
        view->SetDate(k.month);
        EXPECT_EQ(Place(*view, k.date), k.place);
    }
}

TEST_F(CalendarView, TheLastRowAndColumnTakeTheRemainders) {
    const Rect f{0, 0, 622, 703};  // rows of 100 under the band of 22
    Rect r{};
    CPCalendarView::GetDayRect(f, 1, 1, &r);
    EXPECT_EQ(r, (Rect{22, 0, 122, 100}));
    CPCalendarView::GetDayRect(f, 7, 6, &r);
    EXPECT_EQ(r, (Rect{522, 600, 622, 703}));
    short d = 0, w = 0;
    CPCalendarView::GetPointDay(f, Point{10, 650}, &d, &w);
    EXPECT_EQ(d, 7);
    EXPECT_EQ(w, 0);  // in the band
    view->SetDate(Day(1, 3, 2024));
    uint32_t date = 0;
    view->GetPointDay(f, Point{130, 250}, &date);  // week 2, Wednesday
    EXPECT_TRUE(CPAreSameDates(date, Day(6, 3, 2024)));
}

TEST_F(CalendarView, ListsTheCalendarsEventsByDay) {
    view->SetDate(Day(1, 3, 2024));
    EXPECT_EQ(view->EventsOfDay(Day(5, 3, 2024)), std::vector<std::string>{"Loyer"});
    EXPECT_EQ(view->EventsOfDay(Day(12, 3, 2024)), std::vector<std::string>{"Rendez-vous assurance"});
    // An all-day event over three days shows on each, not on the day it ends.
    for (int d : {18, 19, 20}) EXPECT_EQ(view->EventsOfDay(Day(d, 3, 2024)).size(), 1u) << d;
    EXPECT_TRUE(view->EventsOfDay(Day(21, 3, 2024)).empty());
    // Days of the neighbouring months that the grid shows; a folded summary joined.
    EXPECT_EQ(view->EventsOfDay(Day(26, 2, 2024)), std::vector<std::string>{"Relev\x8E de carte"});
    EXPECT_EQ(view->EventsOfDay(Day(2, 4, 2024)), std::vector<std::string>{"Imp\x99ts : acompte"});
}

TEST_F(CalendarView, TodayIsTintedInAnyMonthShown) {
    PlatformImage image(703, 622);
    auto context = PlatformCGContext::ForImage(image, true);
    CPQuartzGraphicEnv env(context.get(), Rect{0, 0, 622, 703}, true);
    const auto pixel = [&](int x, int y) {
        const uint32_t argb = image.Pixel(x, y);
        return PlatformRGBA{float((argb >> 16) & 0xFF) / 255, float((argb >> 8) & 0xFF) / 255, float(argb & 0xFF) / 255, 1};
    };
    const Rect f{0, 0, 622, 703};
    for (uint32_t month : {Day(1, 3, 2024), Day(1, 4, 2024)}) {
        SCOPED_TRACE(CPGetMonth(month));
        view->SetDate(month);
        view->DrawContents(&env, f, f);
        Rect today{};
        ASSERT_TRUE(view->GetDayRect(f, Day(14, 3, 2024), &today, nullptr, nullptr) || CPGetMonth(month) == 4);
        if (CPGetMonth(month) == 4) {
            // 14 March is not in April's grid; 31 March is not either, 1 April is a plain day.
            EXPECT_FALSE(view->GetDayRect(f, Day(14, 3, 2024), &today, nullptr, nullptr));
            continue;
        }
        const PlatformRGBA tint = pixel(today.left + 3, today.bottom - 3);
        EXPECT_NEAR(tint.r, 0xF9 / 255.0, 0.02);
        EXPECT_NEAR(tint.g, 0xD1 / 255.0, 0.02);
        Rect outside{};
        ASSERT_TRUE(view->GetDayRect(f, Day(26, 2, 2024), &outside, nullptr, nullptr));
        const PlatformRGBA muted = pixel(outside.left + 3, outside.bottom - 3);
        EXPECT_NEAR(muted.r, 0xC6 / 255.0, 0.02);
        EXPECT_NEAR(muted.b, 0xDE / 255.0, 0.02);
    }
    // Today in a neighbouring month's cell: March 2024 seen from February.
    PlatformSetTestClock(Day(1, 3, 2024) + 3600);
    view->SetDate(Day(1, 2, 2024));
    view->DrawContents(&env, f, f);
    Rect first{};
    ASSERT_TRUE(view->GetDayRect(f, Day(1, 3, 2024), &first, nullptr, nullptr));
    EXPECT_NEAR(pixel(first.left + 3, first.bottom - 3).r, 0xF9 / 255.0, 0.02);
}

TEST_F(CalendarView, TheKeyboardMovesTheSelectedDay) {
    view->SetDate(Day(1, 3, 2024));
    struct Case {
        unsigned char key;
        uint32_t selected;
    } cases[] = {
        {29, Day(15, 3, 2024)},  // from the month's day (14) when nothing is selected
        {31, Day(22, 3, 2024)},
        {31, Day(29, 3, 2024)},
        {31, Day(5, 4, 2024)},   // into April: April is shown
        {28, Day(4, 4, 2024)},
        {11, Day(4, 3, 2024)},   // Page Up: a month back
        {30, Day(26, 2, 2024)},
        {12, Day(26, 3, 2024)},
        {1, Day(14, 3, 2024)},   // Home: today
    };
    view->SelectDay(0);
    view->SetDate(Day(14, 3, 2024));
    for (const Case& k : cases) {
        SCOPED_TRACE(int(k.key));
        EXPECT_TRUE(view->HandleKeyDown(k.key, 0));
        EXPECT_TRUE(CPAreSameDates(view->GetSelectedDay(), k.selected));
        EXPECT_EQ(CPGetMonth(view->GetDate()), CPGetMonth(k.selected));
    }
}

TEST(Calendar, FindsByExactIdAndDeletesAll) {
    IcsCalendar calendar;
    CPCalendarEvent* found = nullptr;
    EXPECT_FALSE(calendar.FindEvent(PStr("x"), &found));
    EXPECT_EQ(found, nullptr);
    EXPECT_TRUE(calendar.DeleteAllEvents());  // empty: at once
    ASSERT_TRUE(calendar.Load(kFixture));
    EXPECT_FALSE(calendar.FindEvent(PStr("LOYER-2024-03@kambrio"), &found));  // case counts
    ASSERT_TRUE(calendar.FindEvent(PStr("conges-2024@kambrio"), &found));
    std::unique_ptr<CPCalendarEvent> event(found);
    unsigned char text[256] = {};
    event->GetSummary(text);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(text + 1), text[0]), "Cong\x8Es");
    calendar.failDeletes = true;
    EXPECT_FALSE(calendar.DeleteAllEvents());
    EXPECT_EQ(calendar.GetNbOfEvents(), 6u);
    calendar.failDeletes = false;
    EXPECT_TRUE(calendar.DeleteAllEvents());
    EXPECT_EQ(calendar.GetNbOfEvents(), 0u);

    // The bases: an all-day event with no dates, nothing written, no tasks.
    CPCalendarEvent plain;
    EXPECT_TRUE(plain.GetEntireDay());
    EXPECT_EQ(plain.GetBegin(), 0u);
    EXPECT_FALSE(plain.Flush());
    CPCalendar none;
    CPCalendarToDo* todo = nullptr;
    EXPECT_FALSE(none.FindToDo(PStr("a"), &todo));
    EXPECT_TRUE(none.DeleteAllToDo());
    EXPECT_FALSE(none.Open(PStr("Kambrio"), nullptr));
}

TEST_F(CalendarView, AScreenReaderReadsTheMonthThenTheSelectedDayAndItsEvents) {
    PlatformAccessibleInfo info;
    view->DescribeAccessibility(info);
    EXPECT_EQ(info.role, PlatformAccessibleRole::Group);
    EXPECT_EQ(info.name, "Calendrier");
    EXPECT_EQ(info.value, "mars 2024");
    view->SelectDay(Day(18, 3, 2024));
    view->DescribeAccessibility(info);
    EXPECT_EQ(info.value, "lundi 18 mars 2024, Congés");
    // The next month by the keyboard: the day moves, the events follow.
    EXPECT_TRUE(view->HandleKeyDown(12, 0));
    view->DescribeAccessibility(info);
    EXPECT_EQ(info.value, "jeudi 18 avril 2024");
}
