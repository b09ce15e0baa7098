// A record set read from its stream form. The first byte picks the encoding and
// whether the set has fixed-size records; the rest is the stream. Whatever was read
// must write out and read back into another set unchanged.
#include "core/CPException.h"
#include "core/CPResourceSet.h"
#include "core/CPStream.h"
#include "core/CPString.h"
#include "tests/support/MemoryResourceStorage.h"

#include <string>
#include <vector>

namespace {

constexpr uint32_t kType = CPFourCC("FUZZ");

// Ids, names and data of every record, in order. Names are left out where the
// text encoding does not map back one to one (Mac to Windows is lossy).
std::string Snapshot(CPResourceSet& set, bool withNames) {
    std::string all;
    for (short n = 1; n <= set.GetResourcesCount(); ++n) {
        const short id = set.GetNthResource(n, true);
        Str255 name = {};
        set.GetResourceName(id, name);
        uint32_t size = set.GetResourceSize(id);
        if (set.GetResourceSize() != kCPVariableResourceSize && size > set.GetResourceSize())
            size = set.GetResourceSize();
        std::vector<char> data(size ? size : 1);
        set.GetResource(id, data.data(), size);
        all.append(reinterpret_cast<const char*>(&id), 2);
        if (withNames) all.append(reinterpret_cast<const char*>(name), size_t(name[0]) + 1);
        all.append(data.data(), size);
    }
    return all;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const CPDataEncoding encodings[] = {CPMacPowerPCEncoding(), CPMacIntelEncoding(), CPWindowsEncoding()};
    const CPDataEncoding encoding = encodings[data[0] % 3];
    const uint32_t recordSize = (data[0] & 0x80) ? 8 : kCPVariableResourceSize;
    std::vector<char> bytes(data + 1, data + size);

    MemoryResourceStorage store;
    CPResourceSet set(store, kType, recordSize);
    CPPtrStream in(bytes.data(), uint32_t(bytes.size()));
    try {
        set.GetFrom(in, encoding);
    } catch (short) {
    } catch (const CPException&) {
    }

    // What the set holds now, damaged input or not, is a stream that reads back.
    CPHandleStream out;
    set.PutTo(out, encoding);
    out.SetMarker(0, kCPFromStart);
    MemoryResourceStorage otherStore;
    CPResourceSet other(otherStore, kType, recordSize);
    other.GetFrom(out, encoding);
    const bool withNames = encoding.stringEncoding == kCPMacRomanEncoding;
    if (Snapshot(other, withNames) != Snapshot(set, withNames)) __builtin_trap();
    return 0;
}
