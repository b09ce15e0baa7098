// The XMD reader over arbitrary bytes, in both platforms: lines, header, DATA
// sections and whole record sets. Every walk ends, every read moves the marker, and
// conversion errors come out only as the bare code 9.
#include "core/CPDataStructure.h"
#include "core/CPException.h"
#include "core/CPResourceSet.h"
#include "core/CPStream.h"
#include "core/CPXMDStream.h"
#include "tests/core/DescriptionSamples.h"
#include "tests/support/MemoryResourceStorage.h"

#include <cstdlib>
#include <vector>

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

// A record kept in a set, described by name plus the sample's first fields.
class SetStructure : public CPResourceStructure {
public:
    explicit SetStructure(CPResourceSet* set) : CPResourceStructure(3, set) {}
    unsigned char* GetPropertyName(int16_t index, unsigned char* name) const override {
        if (index == 2) return CPStrCopy(CPString("Nombre"), name);
        if (index == 3) return CPStrCopy(CPString("Libell\x8E"), name);
        return CPResourceStructure::GetPropertyName(index, name);
    }
    void GetPropertyInfos(int16_t index, uint32_t& code, uint32_t& type, int32_t& offset,
                          int32_t& size) const override {
        if (index == 2)
            code = CPFourCC("nomb"), type = kCPLongProperty, offset = 0, size = 4;
        else if (index == 3)
            code = CPFourCC("libl"), type = kCPPStrProperty, offset = 4, size = 32;
        else
            CPResourceStructure::GetPropertyInfos(index, code, type, offset, size);
    }
};

template <typename F> void Guarded(F f) {
    try {
        f();
    } catch (short code) {
        Check(code == kCPBadPropertyText);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    CPPtrStream stream(bytes.data(), uint32_t(bytes.size()));
    const int32_t length = stream.GetLength();

    for (CPPlatform platform : {kCPMacPlatform, kCPWindowsPlatform}) {
        // Line by line to the end.
        stream.SetMarker(0, kCPFromStart);
        for (;;) {
            const int32_t before = stream.GetMarker();
            Str255 tag, value;
            bool section = false, closing = false, end = false;
            CPXMD_ImportLine(stream, platform, tag, &section, &closing, value, &end);
            Check(stream.GetMarker() <= length);
            if (end) break;
            Check(stream.GetMarker() > before);
        }

        stream.SetMarker(0, kCPFromStart);
        Str255 creator, type, version;
        CPPlatform read = kCPMacPlatform;
        uint32_t date = 0;
        CPXMD_ImportHeader(stream, creator, type, version, &read, &date);
        Check(read == kCPMacPlatform || read == kCPWindowsPlatform);

        // DATA sections one after the other.
        const SampleStructure ds;
        stream.SetMarker(0, kCPFromStart);
        for (int i = 0; i <= length; ++i) {
            SampleRecord r{};
            bool end = false, ok = false;
            Guarded([&] { ok = CPXMD_ImportData(stream, &r, ds, platform, &end); });
            Check(r.label[0] <= 31);
            if (!ok || end) break;
        }

        // A record set from the start.
        MemoryResourceStorage storage;
        CPResourceSet set(storage, CPFourCC("FUZZ"), 36);
        SetStructure structure(&set);
        stream.SetMarker(0, kCPFromStart);
        Guarded([&] { CPXMD_ImportResourceSet(stream, structure, platform, nullptr); });
        Check(stream.GetMarker() <= length);
    }
    return 0;
}
