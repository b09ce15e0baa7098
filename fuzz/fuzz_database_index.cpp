// Any bytes as a saved index record of a database: loading the index reads it, refuses it
// (and rebuilds from the records) or fails with an engine error, never a crash or a read
// past the record; the loaded index then finds and follows changes without a crash. The
// first byte picks the key kind, the second the record's byte order; the rest is the
// record's data (its 20-byte index descriptor, then the items).
#include "core/CPException.h"
#include "database/CPSimpleDBFile.h"
#include "database/CPSimpleDBIndex.h"
#include "fuzz/FuzzScratch.h"
#include "platform/Clock.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr uint32_t kName = CPFourCC("NAME");

class NameIndex : public CPSimpleDBIndex {
public:
    NameIndex(CPSimpleDBDataHandler& handler, uint32_t keyType, uint32_t keySize)
        : CPSimpleDBIndex(handler, CPFourCC("def "), keyType, keySize, true, false) {}
    CPSimpleDBIndexKeyValue DataToKey(const CPSimpleDBDataInfo&, const void* data, uint32_t size) override {
        if (GetKeyType() == kCPSimpleDBLongKey) {
            int32_t value = 0;
            std::memcpy(&value, data, std::min<uint32_t>(size, 4));
            return CPSimpleDBIndexKeyValue::FromLong(value);
        }
        return CPSimpleDBIndexKeyValue::FromChars(static_cast<const char*>(data), std::min<uint32_t>(size, 8));
    }
    int32_t CompareKeys(const CPSimpleDBIndexKeyValue& a, const CPSimpleDBIndexKeyValue& b) override {
        return std::memcmp(a.Bytes(), b.Bytes(), GetKeySize());
    }
    int32_t CompareData(CPSimpleDBDataID, const void* a, uint32_t sa, CPSimpleDBDataID, const void* b,
                        uint32_t sb) override {
        const int order = std::memcmp(a, b, std::min(sa, sb));
        return order ? order : int32_t(sa) - int32_t(sb);
    }
    int32_t SearchData(const void* a, uint32_t sa, const void* b, uint32_t sb) override {
        return CompareData(0, a, sa, 0, b, sb);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PlatformSetTestClock(3900000000u);
    if (size < 2) return 0;
    static const uint32_t kinds[] = {kCPSimpleDBCharKey, kCPSimpleDBLongKey, kCPSimpleDBCustomKey, CPFourCC("data")};
    const uint32_t keyType = kinds[data[0] & 3];
    const uint32_t keySize = (data[0] >> 2) & 15;
    const CPDataEncoding encoding = data[1] & 1 ? CPDataEncoding(CPMacPowerPCEncoding()) : CPMacIntelEncoding();

    static const unsigned char name[] = {10, 'C', 'o', 'm', 'p', 't', 'e', '.', 'c', 'p', 't'};
    FuzzScratch scratch;
    FSSpec spec;
    if (PlatformMakeSpec(FuzzScratchFolder(), name, &spec) != 0) std::abort();
    try {
        CPSimpleDBFile file(spec);
        file.Create(CPFourCC("VuvP"), CPFourCC("CPT5"), "vuv_cpt1", 1, false);
        CPSimpleDBDataHandler handler(file, kName, kCPSimpleDBBinaryFormat, 0);
        std::vector<uint32_t> ids;
        for (const char* text : {"Dupont", "Durand", "Martin", "Dupont"}) {
            CPSimpleDBDataInfo info(kName, kCPSimpleDBBinaryFormat, 0);
            uint32_t refnum = 0;
            handler.AddData(&info, CPMacIntelEncoding(), text, uint32_t(std::strlen(text)), &refnum);
            ids.push_back(info.dataID);
        }
        {
            CPSimpleDBSession session(file);
            CPSimpleDBDataInfo info(kCPSimpleDBIndexType, kCPSimpleDBIndexFormat, 0);
            info.flags |= kCPSimpleDBNotLoggedBit | kCPSimpleDBIndexBit;
            uint32_t refnum = 0;
            session.AddData(&info, encoding, data + 2, uint32_t(size - 2), &refnum);
        }
        NameIndex index(handler, keyType, keySize);
        for (size_t i = 0; i < index.GetCount(); ++i) (void)index.GetItem(i).dataID;
        CPSimpleDBDataID id = 0;
        bool exact = false;
        index.Find("Dur", 3, &id, &exact);
        index.Find("Zzz", 3, &id, &exact);
        // Following changes from whatever was loaded: an item not found rebuilds.
        CPSimpleDBDataInfo info;
        uint32_t refnum = 0;
        if (handler.GetDataRefnum(ids[0], &info, &refnum)) {
            handler.ModifyData(refnum, &info, CPMacIntelEncoding(), "Bernard", 7, &refnum);
            handler.DeleteData(refnum, info);
        }
        CPSimpleDBDataInfo added(kName, kCPSimpleDBBinaryFormat, 0);
        handler.AddData(&added, CPMacIntelEncoding(), "Aude", 4, &refnum);
        index.Rebuild();
        if (index.GetCount() != 4) std::abort();
    } catch (const CPException&) {
    } catch (short) {
    }
    return 0;
}
