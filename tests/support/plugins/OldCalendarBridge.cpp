// A calendar plug-in of another interface version: the program must not use it (the
// "bundle" it hands out is no bundle of the program's version, and would crash it).
#include <cstdint>

// The entry has the program's signature (a call through another one is undefined).
class CalendarBridgeBundle;

extern "C" __attribute__((visibility("default"))) uint32_t CalendarBridgeEntry(uint32_t, const char*,
                                                                              CalendarBridgeBundle** bundle) {
    static char other[64];
    if (bundle) *bundle = reinterpret_cast<CalendarBridgeBundle*>(other);
    return 0;
}
