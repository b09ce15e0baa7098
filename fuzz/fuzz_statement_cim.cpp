// Any bytes as the coded multi-account export of a bank's online service:
// recognised or not without an error, loaded or refused leaving the data file as it was.
#include "fuzz/StatementFuzz.h"
#include "import/KMBCIMStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return FuzzStatementLoad(data, size, "export.txt", [](CPHandleStream& stream) {
        CPTabCrStream lines(stream, true);
        KMBCIMStream::IsCIMStream(lines);
    });
}
