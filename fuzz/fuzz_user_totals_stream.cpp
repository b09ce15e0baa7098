// The group totals' stream form (the invoice list's kept rows) read from outside
// bytes. The first byte picks the byte order; the rest is the stream. Whatever was
// read writes out and reads back into the same bytes.
#include "core/CPException.h"
#include "core/CPStream.h"
#include "group/VUVUserTotaux.h"
#include "tests/support/MemoryResourceStorage.h"
#include "tests/support/MemoryUserPreferences.h"

#include <string>
#include <vector>

namespace {

MemoryUserPreferences& Group() {
    static MemoryUserPreferences* group = new MemoryUserPreferences();
    return *group;
}

std::string Written(const VUVUserTotaux& totaux, const CPDataEncoding& encoding) {
    CPHandleStream out;
    totaux.PutTo(out, encoding);
    Handle h = out;
    return h ? std::string(*h, size_t(out.GetLength())) : std::string();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const CPDataEncoding encoding =
        (data[0] & 1) ? CPDataEncoding(CPMacPowerPCEncoding()) : CPDataEncoding(CPMacIntelEncoding());
    std::vector<char> bytes(data + 1, data + size);
    VUVUserTotaux totaux(Group());
    CPPtrStream in(bytes.data(), uint32_t(bytes.size()));
    try {
        totaux.GetFrom(in, encoding);
    } catch (short) {
        return 0;
    } catch (const CPException&) {
        return 0;
    }
    const std::string first = Written(totaux, encoding);
    std::vector<char> again(first.begin(), first.end());
    VUVUserTotaux other(Group());
    CPPtrStream back(again.data(), uint32_t(again.size()));
    other.GetFrom(back, encoding);
    if (Written(other, encoding) != first) __builtin_trap();
    CPArray_T<FacturesDataItem>* rows = nullptr;
    if (!other.GetPreloadFacturesArray(&rows) || other.GetPreloadFacturesArray(&rows)) __builtin_trap();
    return 0;
}
