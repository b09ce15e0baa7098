// The saved forms the record sets read back: a sortable or hierarchic index record
// (16-bit count and 8-byte entries, big-endian), a file record and its alias data.
// The first byte picks the form; the rest is the record.
#include "core/CPException.h"
#include "core/CPFileAlias.h"
#include "core/CPResourceSet_T.h"
#include "platform/Aliases.h"
#include "tests/support/MemoryResourceStorage.h"

#include <cstring>
#include <string>

namespace {

void Exercise(CPResourceSet& set) {
    const short lines = set.GetResourcesCount(true);
    for (short line = 1; line <= lines; ++line) {
        bool isChild = false;
        const short id = set.GetNthResource(line, true, &isChild);
        if (!isChild && id) {
            set.GetSubResourcesCount(id);
            set.GetResourceIndex(id, true);
        }
    }
    for (short n = 1; n <= set.GetResourcesCount(); ++n)
        set.GetResourceIndex(set.GetNthResource(n, true));
    if (lines > 1) set.MoveResourceTo(1, lines);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const std::string record(reinterpret_cast<const char*>(data) + 1, size - 1);
    MemoryResourceStorage store{CPMacPowerPCEncoding()};
    switch (data[0] % 3) {
    case 0:
    case 1: {
        CPResourceSet indexSet(store, CPFourCC("HIER"), kCPVariableResourceSize);
        CPResourceSet plain(store, CPFourCC("CATE"), 4);
        CPResourceSet children(store, CPFourCC("FILT"), 4);
        for (int i = 0; i < 4; ++i) {
            unsigned char name[3] = {2, 'r', uint8_t('a' + i)};
            plain.AddResource(short(128 + i), name, &i, 4, nullptr);
            children.AddResource(short(128 + i), name, &i, 4, nullptr);
        }
        indexSet.WriteResource(300, (const unsigned char*)"\x01i", record.data(), uint32_t(record.size()));
        try {
            if (data[0] % 3 == 0) {
                CPSortableResourceSet set(store, CPFourCC("CATE"), indexSet, 300, 4);
                Exercise(set);
            } else {
                CPHierarchicResourceSet set(store, CPFourCC("CATE"), indexSet, 300, 4);
                set.SetSubResources(&children);
                Exercise(set);
                set.SetSupResourceID(128, 129);
                Exercise(set);
            }
        } catch (short) {
            // a position past the end: the bare 1 the sets throw
        } catch (const CPException&) {
            // the store's answer past its last record
        }
        break;
    }
    default: {
        PlatformAliasInfo info;
        PlatformParseAlias(record, &info);
        CPAliasResource r;
        std::memcpy(&r, record.data(), record.size() < sizeof r ? record.size() : sizeof r);
        r.Decode(CPMacPowerPCEncoding());
        if (r.fileSpec.name[0] > 63) __builtin_trap();
        break;
    }
    }
    return 0;
}
