// Calendar files from outside (other programs, a file cut short): whatever the bytes,
// reading stays inside them, a rewrite without change gives them back, and every item
// read is read again after all were flushed and the file rewritten.
#include "contacts/MacAppleiCalCalendar.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const unsigned char title[] = "\x06Groupe";
    const unsigned char property[] = "\x07X-KMBID";
    MacAppleiCalCalendar calendar(title, property, std::string());
    calendar.Read(bytes);
    // (An empty file is given an empty calendar.)
    if (!bytes.empty() && calendar.Write() != bytes) abort();

    const unsigned long events = calendar.GetNbOfEvents(), todos = calendar.GetNbOfToDo();
    unsigned char text[256];
    for (unsigned long n = 1; n <= events; ++n) {
        CPCalendarEvent* event = nullptr;
        if (!calendar.GetNthEvent(n, &event)) abort();
        event->SetSummary(event->GetSummary(text));
        event->Flush();
        delete event;
    }
    for (unsigned long n = 1; n <= todos; ++n) {
        CPCalendarToDo* todo = nullptr;
        if (!calendar.GetNthToDo(n, &todo)) abort();
        todo->SetComment(todo->GetComment(text));
        todo->Flush();
        delete todo;
    }
    MacAppleiCalCalendar again(title, property, std::string());
    again.Read(calendar.Write());
    if (again.GetNbOfEvents() != events || again.GetNbOfToDo() != todos) abort();
    return 0;
}
