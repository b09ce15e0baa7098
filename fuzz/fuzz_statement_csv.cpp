// Any bytes as one of the two English statement exports (',' or ';'):
// recognised or not without an error, loaded or refused leaving the data file as it was.
#include "fuzz/StatementFuzz.h"
#include "import/KMBCSV1Stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return FuzzStatementLoad(data, size, "statement.csv", [](CPHandleStream& stream) {
        CPCSVStream fields(stream, ';', true);
        KMBCSV1Stream::IsCSV1Stream(fields);
        KMBCSV2Stream::IsCSV2Stream(fields);
    });
}
