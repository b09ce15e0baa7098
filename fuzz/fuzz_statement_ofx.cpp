// Any bytes as an OFX statement file: recognised or not without an error, loaded or
// refused leaving the data file as it was.
#include "fuzz/StatementFuzz.h"
#include "import/KMBOFXStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return FuzzStatementLoad(data, size, "releve.ofx", [](CPHandleStream& stream) {
        CPTabCrStream fields(stream, true);
        KMBOFXStream::IsOFXStream(fields);
    });
}
