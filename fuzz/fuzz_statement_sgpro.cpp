// Any bytes as a business bank's ';' statement export:
// recognised or not without an error, loaded or refused leaving the data file as it was.
#include "fuzz/StatementFuzz.h"
#include "import/KMBSGProStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return FuzzStatementLoad(data, size, "releve.csv", [](CPHandleStream& stream) {
        CPCSVStream fields(stream, ';', true);
        FSSpec spec;
        PlatformPathToSpec("/releve.csv", &spec);
        KMBSGProStream::IsSGProStream(spec, fields);
    });
}
