// Any bytes as a QIF statement file loaded into the bank-data module (the register's
// import of the same reader has its own target): recognised or not without an error,
// loaded or refused leaving the data file as it was.
#include "fuzz/StatementFuzz.h"
#include "records/KMBQIFStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return FuzzStatementLoad(data, size, "releve.qif", [](CPHandleStream& stream) {
        CPTabCrStream fields(stream, true);
        QIF_AccountType type = 0;
        QIF_FormatType format = 0;
        QIF_Encoding encoding = 0;
        bool monthFirst = false, investment = false;
        if (KMBQIFStream::IsQIFStream(fields, &type, &format, &encoding, &monthFirst, &investment))
            Check(format >= kQIFStandardFormat && format <= kQIFModeInNumberFormat);
    });
}
