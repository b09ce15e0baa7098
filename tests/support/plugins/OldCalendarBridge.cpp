// A calendar plug-in of another interface version: the program must not use it (the
// "bundle" it hands out is no bundle of the program's version, and would crash it).
#include <cstdint>

extern "C" __attribute__((visibility("default"))) uint32_t CalendarBridgeEntry(uint32_t, const char*, void** bundle) {
    static char other[64];
    if (bundle) *bundle = other;
    return 0;
}
