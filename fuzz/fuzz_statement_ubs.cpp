// Any bytes as one of a bank's two ';' exports (account or card statement):
// recognised or not without an error, loaded or refused leaving the data file as it was.
#include "fuzz/StatementFuzz.h"
#include "import/KMBUBSStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return FuzzStatementLoad(data, size, "export.csv", [](CPHandleStream& stream) {
        CPCSVStream fields(stream, ';', true);
        FSSpec spec;
        PlatformPathToSpec("/export.csv", &spec);
        KMBUBSStream::IsUBSStream(spec, fields);
        KMBUBS2Stream::IsUBS2Stream(spec, fields);
    });
}
