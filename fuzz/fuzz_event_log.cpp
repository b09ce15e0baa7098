// Any bytes as entries of a database's event log, appended by "another process" to a
// sound log: the replay takes them or stops with an engine error, and then has moved its
// known log length past nothing it did not take; the backward walk of the newest events
// and a rebuild of a new database from the log end with an error or a result, never a
// crash, a read past the log or an endless walk. The first byte picks whether the bytes
// follow the sound log or replace it whole.
#include "core/CPException.h"
#include "database/CPSimpleDBFile.h"
#include "fuzz/FuzzScratch.h"
#include "platform/Clock.h"

#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PlatformSetTestClock(3900000000u);
    if (size < 1) return 0;
    const bool whole = data[0] & 1;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

    static const unsigned char name[] = {10, 'C', 'o', 'm', 'p', 't', 'e', '.', 'c', 'p', 't'};
    static const unsigned char copy[] = {9, 'C', 'o', 'p', 'i', 'e', '.', 'c', 'p', 't'};
    FuzzScratch scratch;
    FSSpec spec, copySpec, logSpec;
    if (PlatformMakeSpec(FuzzScratchFolder(), name, &spec) != 0) std::abort();
    if (PlatformMakeSpec(FuzzScratchFolder(), copy, &copySpec) != 0) std::abort();
    CPSimpleDBFile::GetEventLogFileSpec(spec, &logSpec);
    try {
        CPSimpleDBFile made(spec);
        made.Create(CPFourCC("VuvP"), CPFourCC("CPT5"), "vuv_cpt1", 1, true);
        CPSimpleDBSession session(made);
        CPSimpleDBDataInfo info(CPFourCC("TEST"), kCPSimpleDBBinaryFormat, 0);
        uint32_t refnum = 0;
        session.AddData(&info, CPMacIntelEncoding(), "seed", 4, &refnum);
    } catch (const CPException&) {
        std::abort();
    }

    try {
        CPSimpleDBFile file(spec);
        file.Open(1, true, false);
        CPSimpleDBSession session(file);
        {
            CPFileStream writer(logSpec);
            writer.Open(kCPSharedReadWriteAccess);
            if (whole) writer.SetLength(0);
            writer.SetMarker(0, kCPFromEnd);
            writer.WriteData(bytes.data(), int32_t(bytes.size()));
            writer.Close();
        }
        const uint32_t known = file.GetKnownLogLength();
        try {
            file.UpdateSharedData();
        } catch (const CPException&) {
            if (file.GetKnownLogLength() != known) std::abort();
        } catch (short) {
        }
        try {
            std::vector<CPSimpleDBSynchroEvent> events;
            CPSimpleDBEventID newest = 0;
            file.GetEventFile()->GetLastEvents(0, events, &newest);
            for (const CPSimpleDBSynchroEvent& event : events) {
                CPSimpleDBDataInfo found;
                std::vector<uint8_t> record(file.GetEventFile()->GetEventDataInfos(event.logOffset, &found));
                file.GetEventFile()->GetEventData(event.logOffset, record.data(), uint32_t(record.size()));
            }
        } catch (const CPException&) {
        }
    } catch (const CPException&) {
    } catch (short) {
    }

    try {
        CPSimpleDBFile rebuilt(copySpec);
        rebuilt.Rebuild(logSpec, 0, 0, 1, false);
    } catch (const CPException&) {
    } catch (short) {
    }
    return 0;
}
