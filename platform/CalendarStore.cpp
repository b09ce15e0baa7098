#include "platform/CalendarStore.h"

namespace {

class NoCalendarStore : public PlatformCalendarStore {
public:
    bool Open(const std::string&, const std::string&) override { return false; }
    std::unique_ptr<PlatformCalendarToDo> FindToDo(const std::string&) override { return nullptr; }
    std::unique_ptr<PlatformCalendarToDo> AddToDo() override { return nullptr; }
    void Close() override {}
};

NoCalendarStore sNone;
PlatformCalendarStore* sStore = &sNone;

} // namespace

PlatformCalendarStore& PlatformGetCalendarStore() {
    return *sStore;
}

void PlatformSetCalendarStore(PlatformCalendarStore* store) {
    sStore = store ? store : &sNone;
}
