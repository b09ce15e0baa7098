// The tagged record stream over arbitrary bytes, under each encoding and by a
// description with fewer properties: a read either fills the record or throws end
// of file, and never goes past the data.
#include "core/CPDataStructure.h"
#include "core/CPException.h"
#include "core/CPStream.h"
#include "core/CPString.h"
#include "tests/core/DescriptionSamples.h"

#include <cstdlib>
#include <vector>

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    CPPtrStream stream(bytes.data(), uint32_t(bytes.size()));
    const SampleStructure full;
    const SampleStructure fewer(kSampleProperties + 4, 5);
    for (const CPDataStructure* ds :
         {static_cast<const CPDataStructure*>(&full), static_cast<const CPDataStructure*>(&fewer)}) {
        for (const CPDataEncoding& e :
             {CPDataEncoding(CPMacPowerPCEncoding()), CPDataEncoding(CPMacIntelEncoding()),
              CPDataEncoding(CPWindowsEncoding())}) {
            stream.SetMarker(0, kCPFromStart);
            SampleRecord r{};
            try {
                ds->StreamToData(stream, &r, e);
                // What was read writes out again and reads back the same.
                CPHandleStream copy;
                ds->DataToStream(&r, copy, e);
                copy.SetMarker(0, kCPFromStart);
                SampleRecord again{};
                ds->StreamToData(copy, &again, e);
                // (Bytes past a text's length may differ: compare the properties.)
                for (int16_t i = 1; i <= ds->GetNbOfProperties() && e.stringEncoding == kCPMacRomanEncoding;
                     ++i) {
                    CPString a, b;
                    ds->GetProperty(&r, i, a);
                    ds->GetProperty(&again, i, b);
                    Check(CPEqualString(a, b, true) && a.GetLength() == b.GetLength());
                }
            } catch (const CPException& x) {
                Check(x.GetError() == kEofErr);
            }
            Check(stream.GetMarker() <= stream.GetLength());
            Check(r.label[0] <= 31);
        }
    }
    return 0;
}
