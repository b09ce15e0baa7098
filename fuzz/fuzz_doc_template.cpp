// Template files from outside filled in memory: whatever the bytes and marks, the text
// keeps its length and nothing is read or written outside it.
#include "graphics/CPDocVariablesProvider.h"
#include "platform/MemoryHandle.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

bool Value(const unsigned char* name, unsigned char* value, void*, uint32_t) {
    // Long values for some names, none for others: both cuts and padding are taken.
    const int n = name[0] % 3;
    if (n == 0) return false;
    value[0] = uint8_t(n == 1 ? 7 : 255);
    std::memset(value + 1, n == 1 ? 'x' : 0xDB, value[0]);
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const unsigned char open = data[0], close = data[1];
    Handle h = PlatformNewHandle(size - 2);
    if (!h) return 0;
    if (size > 2) std::memcpy(*h, data + 2, size - 2);
    CPFindAndReplaceDocVariables(h, (open & 1) != 0, &Value, nullptr, open, close);
    if (PlatformGetHandleSize(h) != size - 2) abort();
    PlatformDisposeHandle(h);
    return 0;
}
