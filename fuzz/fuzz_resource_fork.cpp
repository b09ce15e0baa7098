// Any bytes: parsing never reads outside them, and a fork that parses comes back the
// same after writing and reading again.
#include "platform/ResourceFork.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PlatformResourceFork fork;
    int16_t error;
    if (!PlatformResourceFork::Parse(std::string_view(reinterpret_cast<const char*>(data), size), fork,
                                     error))
        return 0;

    // Writing may only fail where a compact fork could exceed the format's limits: shared
    // names written once each, or records moved past 24-bit offsets.
    size_t names = 0, records = 0;
    for (const PlatformResource& r : fork.resources) {
        names += r.hasName ? 1 + r.name.size() : 0;
        records += 4 + r.data.size();
    }
    std::string bytes;
    if (!fork.Serialize(bytes, error)) {
        if (names < 0xFF00 && records < 0xFFFFFF && fork.resources.size() < 0xC00) std::abort();
        return 0;
    }
    PlatformResourceFork again;
    if (!PlatformResourceFork::Parse(bytes, again, error) || !(again == fork)) std::abort();
    if (again.Serialize() != bytes) std::abort();
    return 0;
}
