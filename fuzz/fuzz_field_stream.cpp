// The field streams over arbitrary text: every walk ends, every field stays within
// 255 characters, and each read either moves the marker or reports the end.
#include "core/CPException.h"
#include "core/CPFieldStream.h"
#include "core/CPString.h"

#include <cstdlib>
#include <memory>
#include <vector>

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const uint8_t kind = data[0] % 4;
    const unsigned char separator = data[1];
    std::vector<uint8_t> bytes(data + 2, data + size);
    CPPtrStream stream(bytes.data(), uint32_t(bytes.size()));
    const int32_t length = stream.GetLength();

    // ReadText alone, in both formats.
    for (CPTextFormat format : {kCPTabDelimitedText, kCPQuotedText}) {
        stream.SetMarker(0, kCPFromStart);
        for (;;) {
            const int32_t before = stream.GetMarker();
            Str255 text;
            unsigned char end = 0;
            bool eod = false;
            stream.ReadText(text, &end, &eod, format, separator);
            Check(stream.GetMarker() <= length);
            if (eod || end == 0) break;
            Check(stream.GetMarker() > before);
        }
    }

    std::unique_ptr<CPFormattedStream> fields;
    switch (kind) {
    case 0:
        fields = std::make_unique<CPTabCrStream>(stream, separator & 1);
        break;
    case 1:
        fields = std::make_unique<CPCSVStream>(stream, separator, true);
        break;
    case 2:
        fields = std::make_unique<CPCSVStream>(stream, 0, false);
        break;
    default:
        fields = std::make_unique<CPQIFStream>(stream);
        break;
    }
    const int32_t records = fields->GetNbOfRecords(false);
    Check(records >= 0 && records <= length + 1);
    for (int32_t r = 1; r <= std::min(records + 1, 20); ++r) {
        if (!fields->GoToRecord(r)) continue;
        bool eod = false;
        const int32_t marker = fields->GetMarker();
        const int32_t count = fields->GetNbOfFields(true, &eod);
        Check(count >= 1 && fields->GetMarker() == marker);
        fields->GoToField(count);
        fields->SetMarker(marker, kCPFromStart);
        // Every field of the record.
        for (int32_t f = 0; f <= length; ++f) {
            Str255 text;
            bool endOfRecord = false;
            const bool end = fields->ReadField(text, &endOfRecord);
            if (end || endOfRecord) break;
        }
    }
    return 0;
}
