// Any bytes as an update stream read by a mirror database: the listener applies what it
// can read whole or stops with an engine error, never a crash or a read past the stream;
// a refused update leaves the expected update index where it was. The first byte picks
// whether the bytes follow a header this mirror accepts (with the bytes' first word as
// its event count) or are the whole stream.
#include "core/CPException.h"
#include "core/CPStream.h"
#include "database/CPSimpleDBFile.h"
#include "database/CPSimpleDBSynchronizer.h"
#include "fuzz/FuzzScratch.h"
#include "platform/Clock.h"

#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PlatformSetTestClock(3900000000u);
    if (size < 1) return 0;
    const bool withHeader = data[0] & 1;
    const uint8_t* bytes = data + 1;
    size_t length = size - 1;

    static const unsigned char name[] = {10, 'M', 'i', 'r', 'o', 'i', 'r', '.', 'c', 'p', 't'};
    FuzzScratch scratch;
    FSSpec spec;
    if (PlatformMakeSpec(FuzzScratchFolder(), name, &spec) != 0) std::abort();
    try {
        CPSimpleDBFile mirror(spec);
        mirror.Create(CPFourCC("VuvP"), CPFourCC("CPT5"), "vuv_cpt1", 1, false);
        mirror.StartEventLog();
        mirror.SetListeningKey(0x5EED);
        CPSimpleDBSession session(mirror);
        CPSimpleDBDataInfo info(CPFourCC("TEST"), kCPSimpleDBBinaryFormat, 0);
        uint32_t refnum = 0;
        session.AddData(&info, CPMacIntelEncoding(), "seed", 4, &refnum);

        CPHandleStream stream;
        if (withHeader) {
            static const unsigned char broadcaster[] = {4, 'f', 'u', 'z', 'z'};
            CPSimpleDBUpdateHeader header(broadcaster, 0, mirror.GetBaseID(), mirror.GetNoBase(), 0x5EED);
            if (length >= 4) {
                std::memcpy(&header.count, bytes, 4);
                bytes += 4;
                length -= 4;
            }
            stream.WriteData(&header, int32_t(sizeof(header)));
        }
        stream.WriteData(bytes, int32_t(length));
        stream.SetMarker(0, kCPFromStart);
        CPSimpleDBUpdateListener listener(stream, mirror);
        try {
            listener.ListenLastUpdates();
        } catch (const CPException&) {
            uint32_t index = 0;
            mirror.GetLastListeningInfos(&index, nullptr);
            if (index != 0) std::abort();
        } catch (short) {
        }
        if (stream.GetMarker() > stream.GetLength()) std::abort();
    } catch (const CPException&) {
    } catch (short) {
    }
    return 0;
}
