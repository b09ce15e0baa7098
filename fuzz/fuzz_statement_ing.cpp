// Any bytes as one of four more banks' exports (ING, CBSL, Argenta, CBC):
// recognised or not without an error, loaded or refused leaving the data file as it was.
#include "fuzz/StatementFuzz.h"
#include "import/KMBINGStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return FuzzStatementLoad(data, size, "export.csv", [](CPHandleStream& stream) {
        CPCSVStream fields(stream, ';', true);
        VUVArgentaStream::IsArgentaStream(fields);
        KMBCBCStream::IsCBCStream(fields);
        KMBINGStream::IsINGStream(fields);
        CPTabCrStream tabs(stream, true);
        KMBCBSLStream::IsCBSLStream(tabs);
    });
}
