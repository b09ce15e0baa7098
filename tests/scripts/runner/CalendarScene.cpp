// The month view of March 2024 over the events of a small iCalendar file, today being
// 14 March; a status view tells the month shown, the selected day and its events.
#include "Scenes.h"

#include "core/CPDates.h"
#include "platform/Clock.h"
#include "platform/MacRoman.h"
#include "platform/wm/PlatformWindow.h"
#include "tests/support/IcsCalendar.h"
#include "tests/support/TestStrings.h"
#include "ui/CPCalendarView.h"
#include "ui/CPWindow.h"

#include <memory>
#include <string>

namespace {

std::string DateText(uint32_t date) {
    return std::to_string(CPGetDayOfMonth(date)) + "/" + std::to_string(CPGetMonth(date)) + "/" + std::to_string(CPGetYear(date));
}

class Status : public PlatformView {
public:
    explicit Status(CPCalendarView* view) : PlatformView(PlatformMakeRect(0, 0, 1, 1)), fView(view) {
        SetIdentifier("status");
        SetHidden(true);
    }
    std::string DumpValue() const override {
        std::string s = "month=" + std::to_string(CPGetMonth(fView->GetDate())) + "/" + std::to_string(CPGetYear(fView->GetDate()));
        const uint32_t day = fView->GetSelectedDay();
        s += " selected=" + (day ? DateText(day) : std::string("none"));
        if (day)
            for (const std::string& e : fView->EventsOfDay(day)) s += " [" + PlatformMacRomanToUTF8(e) + "]";
        return s;
    }

private:
    CPCalendarView* fView;
};

struct CalendarScene : ScriptScene {
    CalendarScene() {
        PlatformSetTestClock(CPGetDate(14, 3, 2024) + 9 * 3600);
        calendar.Load(std::string(KAMBRIO_FIXTURES_DIR) + "/calendar/mars-2024.ics");
        CPWindowPos pos{Rect{80, 80, 480, 640}};
        window = new CPWindow(nullptr, kCPDocumentWindow, PStr("Calendrier").data, kCPWindowClosable, &pos);
        view = std::make_unique<CPCalendarView>(&calendar, window, nullptr, 1, 0, 0, -1, -1, 16 | 2);
        view->GetCocoaView()->SetIdentifier("month");
        status = std::make_unique<Status>(view.get());
        view->GetCocoaView()->AddSubview(status.get());
        window->Show();
        window->GetCocoaWindow()->MakeFirstResponder(view->GetCocoaView());
    }
    ~CalendarScene() override {
        status.reset();
        view.reset();
        delete window;
        PlatformSetTestClock(std::nullopt);
    }
    IcsCalendar calendar;
    CPWindow* window;
    std::unique_ptr<CPCalendarView> view;
    std::unique_ptr<Status> status;
};

SceneRegistration sCalendar("calendar", [] { return std::make_unique<CalendarScene>(); });

}  // namespace
