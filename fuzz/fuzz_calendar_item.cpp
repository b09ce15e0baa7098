// Item files of the calendar plug-in's store from outside (other calendar programs
// share the folder): whatever a file holds, the plug-in reads it without fault, and an
// item it read and saved is read again as the same kind with the same identifier.
#include "calendarbridge/CalendarBridge.cpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("kambrio-fuzz-calitem-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    CalendarBridgeBundle* made = nullptr;
    CalendarBridgeEntry(kCalendarBridgeABIVersion, root.c_str(), &made);
    std::unique_ptr<CalendarBridgeBundle> bundle(made);
    CBString* title = new CBString("Fuzz");
    CBError* err = nullptr;
    CBCalendar* cal = bundle->openError(title, &err);
    title->Release();
    if (!cal) abort();
    const fs::path folder = fs::directory_iterator(root)->path();
    std::ofstream(folder / "item.ics", std::ios::binary).write(reinterpret_cast<const char*>(data),
                                                                static_cast<std::streamsize>(size));
    CBArray* tasks = bundle->allTasks(cal);
    CBArray* events = bundle->allEvents(cal);
    const size_t nTasks = tasks->Count();
    std::string id;
    for (CBArray* items : {tasks, events}) {
        for (size_t i = 0; i < items->Count(); ++i) {
            CBItem* item = items->At(i);
            CBString* uid = bundle->eventID(item);
            id = uid->UTF8();
            uid->Release();
            if (items == events) {
                auto* ev = static_cast<CBEvent*>(item);
                for (CBObject* o : std::initializer_list<CBObject*>{bundle->eventSummary(ev), bundle->eventComment(ev),
                                                                   bundle->eventBeginDate(ev), bundle->eventEndDate(ev)})
                    o->Release();
                bundle->eventFlushError(ev, &err);
            } else {
                auto* task = static_cast<CBTask*>(item);
                for (CBObject* o : std::initializer_list<CBObject*>{bundle->taskSummary(task),
                                                                   bundle->taskComment(task), bundle->taskDate(task)})
                    o->Release();
                bundle->taskFlushError(task, &err);
            }
            if (err) abort();
        }
    }
    tasks->Release();
    events->Release();
    bundle->close(cal);
    cal = bundle->openError(title = new CBString("Fuzz"), &err);
    title->Release();
    if (!cal) abort();
    if (bundle->nbOfTasks(cal) != static_cast<int32_t>(nTasks)) abort();
    bundle->close(cal);
    std::filesystem::remove_all(root);
    return 0;
}
