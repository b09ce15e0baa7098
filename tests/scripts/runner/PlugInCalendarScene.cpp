// The month view of March over a calendar of the plug-in's store: the scene writes a few
// events through the back end the program chooses (the plug-in, loaded from the modules'
// folders), then shows them as read back by a second opening of the calendar, today
// being 14 March. The plug-in answers the events of the present year only, by the
// system's clock, so the scene's year is the present one and the status view, which
// tells the month shown, the selected day and its events, leaves the year out.
#include "Scenes.h"
#include "core/CPString.h"

#include "contacts/MacAppleCalendarBundleCalendar.h"
#include "contacts/VUVCalendarBackEnds.h"
#include "core/CPDates.h"
#include "platform/Clock.h"
#include "platform/MacRoman.h"
#include "platform/wm/PlatformWindow.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestStrings.h"
#include "ui/CPCalendarView.h"
#include "ui/CPWindow.h"

#include <memory>
#include <string>

namespace {

std::string ToMacRoman(const std::string& utf8) {
    return CPMacRomanFromUTF8(utf8);
}

std::string DateText(uint32_t date) {
    return std::to_string(CPGetDayOfMonth(date)) + "/" + std::to_string(CPGetMonth(date));
}

class Status : public PlatformView {
public:
    Status(CPCalendarView* view, bool ready) : PlatformView(PlatformMakeRect(0, 0, 1, 1)), fView(view), fReady(ready) {
        SetIdentifier("status");
        SetHidden(true);
    }
    std::string DumpValue() const override {
        if (!fReady) return "no calendar";
        std::string s = "month=" + std::to_string(CPGetMonth(fView->GetDate()));
        const uint32_t day = fView->GetSelectedDay();
        s += " selected=" + (day ? DateText(day) : std::string("none"));
        if (day)
            for (const std::string& e : fView->EventsOfDay(day)) s += " [" + PlatformMacRomanToUTF8(e) + "]";
        return s;
    }

private:
    CPCalendarView* fView;
    bool fReady;
};

struct Entry {
    int day, month, lastDay; // lastDay: the last day covered (0: the first only)
    const char* summary;     // UTF-8
    const char* comment;
};

constexpr Entry kEntries[] = {
    {5, 3, 0, "Loyer", "Prélèvement du propriétaire"},
    {12, 3, 0, "Rendez-vous assurance", ""},
    {18, 3, 20, "Congés", ""},
    {28, 3, 0, "Salaire", ""},
    {2, 4, 0, "Impôts ; acompte, 1/3", ""},
    {26, 2, 0, "Relevé de carte", ""},
};

// Writes the entries through a first opening of the calendar; false when the plug-in or
// its store failed.
bool WriteEntries(const unsigned char* title, uint16_t year) {
    std::unique_ptr<CPCalendar> calendar(VUVMakeCalendar(title, PStr("X-KMBID").data));
    if (!calendar->Open(nullptr, nullptr)) return false;
    bool done = true;
    for (const Entry& entry : kEntries) {
        CPCalendarEvent* raw = nullptr;
        if (!calendar->AddEvent(&raw) || !raw) {
            done = false;
            break;
        }
        std::unique_ptr<CPCalendarEvent> event(raw);
        event->SetDate(CPGetDate(entry.day, entry.month, year));
        // The view takes the end as the first day after the event.
        if (entry.lastDay) event->SetEnd(CPGetDate(entry.lastDay + 1, entry.month, year));
        event->SetSummary(PStr(ToMacRoman(entry.summary)).data);
        if (*entry.comment) event->SetComment(PStr(ToMacRoman(entry.comment)).data);
        done = event->Flush() && done;
    }
    calendar->Close();
    return done;
}

struct PlugInCalendarScene : ScriptScene {
    PlugInCalendarScene() {
        const auto year = static_cast<uint16_t>(CPGetCurrentYear());
        PlatformSetTestClock(CPGetDate(14, 3, year) + 9 * 3600);
        MacAppleCalendarBundleCalendar::SetDefaultStoreFolder(store.path);
        const auto title = PStr("Famille");
        written = WriteEntries(title.data, year);
        calendar.reset(VUVMakeCalendar(title.data, PStr("X-KMBID").data));
        opened = calendar->Open(nullptr, nullptr);
        CPWindowPos pos{Rect{80, 80, 480, 640}};
        window = new CPWindow(nullptr, kCPDocumentWindow, PStr("Famille").data,
                              kCPWindowClosable, &pos);
        view = std::make_unique<CPCalendarView>(calendar.get(), window, nullptr, 1, 0, 0, -1, -1, 16 | 2);
        view->GetCocoaView()->SetIdentifier("month");
        status = std::make_unique<Status>(view.get(), written && opened);
        view->GetCocoaView()->AddSubview(status.get());
        window->Show();
        window->GetCocoaWindow()->MakeFirstResponder(view->GetCocoaView());
    }
    ~PlugInCalendarScene() override {
        status.reset();
        view.reset();
        delete window;
        if (opened) calendar->Close();
        calendar.reset();
        MacAppleCalendarBundleCalendar::SetDefaultStoreFolder(std::nullopt);
        PlatformSetTestClock(std::nullopt);
    }
    TempFolder store;
    bool written = false, opened = false;
    std::unique_ptr<CPCalendar> calendar;
    CPWindow* window;
    std::unique_ptr<CPCalendarView> view;
    std::unique_ptr<Status> status;
};

SceneRegistration sPlugInCalendar("plugin-calendar", [] { return std::make_unique<PlugInCalendarScene>(); });

}  // namespace
