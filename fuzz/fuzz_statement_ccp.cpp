// Any bytes as the postal bank's export, with TAB or ';' between fields:
// recognised or not without an error, loaded or refused leaving the data file as it was.
#include "fuzz/StatementFuzz.h"
#include "import/KMBCCPStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return FuzzStatementLoad(data, size, "releve.csv", [](CPHandleStream& stream) {
        CPTabCrStream tabs(stream, true);
        KMBCCPStream::IsCCPStream(tabs);
        CPCSVStream fields(stream, ';', true);
        KMBCCPStream::IsCCPStream(fields);
    });
}
