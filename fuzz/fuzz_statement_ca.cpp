// Any bytes as a bank's export with a nine-line header:
// recognised or not without an error, loaded or refused leaving the data file as it was.
#include "fuzz/StatementFuzz.h"
#include "import/KMBCAStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return FuzzStatementLoad(data, size, "export.txt", [](CPHandleStream& stream) {
        CPTabCrStream lines(stream, true);
        KMBCAStream::IsCAStream(lines);
    });
}
