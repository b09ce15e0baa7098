// Any bytes as a record-database file opened with its block area copied in memory: opening
// gives an engine error or a database whose every record can be walked and read from the
// copy, changed and compacted, and after each change the copy still equals the file. The
// first byte picks the opening mode.
#include "core/CPException.h"
#include "database/CPSimpleDBFullMemoryFile.h"
#include "fuzz/FuzzScratch.h"
#include "platform/Clock.h"

#include <cstdlib>
#include <vector>

namespace {

// The copy differs from the file: the class's one promise is broken.
void CheckCopy(CPSimpleDBFullMemoryFile& file) {
    try {
        file.CheckMemory();
    } catch (short) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PlatformSetTestClock(3900000000u);
    if (size < 1) return 0;
    const bool readOnly = data[0] & 1;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

    static const unsigned char name[] = {10, 'C', 'o', 'm', 'p', 't', 'e', '.', 'c', 'p', 't'};
    FuzzScratch scratch;
    FSSpec spec;
    if (PlatformMakeSpec(FuzzScratchFolder(), name, &spec) != 0) std::abort();
    if (PlatformCreate(spec, CPFourCC("VuvP"), CPFourCC("CPT5")) != 0) std::abort();
    FuzzWriteDataFork(spec, bytes);

    try {
        CPSimpleDBFullMemoryFile file(spec);
        file.Open(1, false, readOnly);
        CPSimpleDBSession session(file);
        std::vector<uint32_t> refnums;
        {
            CPSimpleDBDataIterator it(session, 0);
            CPSimpleDBDataInfo info;
            uint32_t refnum = 0;
            while (it.Next(&info, &refnum)) {
                if (refnums.size() > 100000) std::abort(); // more records than blocks: a loop
                refnums.push_back(refnum);
            }
        }
        for (uint32_t refnum : refnums) {
            try {
                std::vector<uint8_t> record(session.GetDataSize(refnum));
                CPSimpleDBDataInfo info;
                session.GetData(refnum, &info, nullptr, record.data(), uint32_t(record.size()));
            } catch (const CPException&) {
            }
        }
        if (!readOnly) {
            CPSimpleDBDataInfo info(CPFourCC("TEST"), kCPSimpleDBBinaryFormat, 0);
            uint32_t refnum = 0;
            session.AddData(&info, CPMacIntelEncoding(), "fuzz", 4, &refnum);
            CheckCopy(file);
            if (!refnums.empty()) {
                CPSimpleDBDataInfo first;
                session.GetDataInfos(refnums[0], &first, nullptr);
                try {
                    session.ModifyData(refnums[0], &first, CPMacIntelEncoding(), "changed", 7, &refnum);
                    CheckCopy(file);
                } catch (const CPException&) {
                }
            }
            file.Compact(session);
            CheckCopy(file);
        } else {
            CheckCopy(file);
        }
    } catch (const CPException&) {
    } catch (short) {
    }
    return 0;
}
