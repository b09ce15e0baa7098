#include "core/CPCalendar.h"

#include "core/CPCoreHooks.h"

#include <cstring>
#include <memory>

namespace {

bool SameId(CPCalendarItem& item, const unsigned char* id) {
    unsigned char stored[256] = {};
    item.GetID(stored);
    return id && stored[0] == id[0] && std::memcmp(stored + 1, id + 1, id[0]) == 0;
}

// The first item of count whose id is id; every other item made on the way is deleted.
template <class Item, class GetNth>
bool FindById(unsigned long count, const unsigned char* id, Item** found, GetNth getNth) {
    for (unsigned long n = 1; n <= count; ++n) {
        Item* raw = nullptr;
        if (!getNth(n, &raw) || !raw) continue;
        std::unique_ptr<Item> item(raw);
        if (SameId(*item, id)) {
            *found = item.release();
            return true;
        }
    }
    return false;
}

template <class Count, class Delete>
bool DeleteAll(Count count, Delete remove) {
    while (count() != 0)
        if (!remove(1)) return false;
    return true;
}

}  // namespace

CPCalendar* CPNewCalendar(const unsigned char* title, const unsigned char* idProperty) {
    const CPCalendarMaker maker = gCoreHooks.calendarMaker;
    CPCalendar* calendar = maker ? maker(title, idProperty) : nullptr;
    return calendar ? calendar : new CPCalendar;
}

bool CPCalendar::FindEvent(const unsigned char* id, CPCalendarEvent** event) {
    return FindById(GetNbOfEvents(), id, event, [this](unsigned long n, CPCalendarEvent** e) { return GetNthEvent(n, e); });
}

bool CPCalendar::FindToDo(const unsigned char* id, CPCalendarToDo** todo) {
    return FindById(GetNbOfToDo(), id, todo, [this](unsigned long n, CPCalendarToDo** t) { return GetNthToDo(n, t); });
}

bool CPCalendar::DeleteAllEvents() {
    return DeleteAll([this] { return GetNbOfEvents(); }, [this](unsigned long n) { return DeleteEvent(n); });
}

bool CPCalendar::DeleteAllToDo() {
    return DeleteAll([this] { return GetNbOfToDo(); }, [this](unsigned long n) { return DeleteToDo(n); });
}
