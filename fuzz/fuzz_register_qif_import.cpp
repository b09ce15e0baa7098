// Any bytes imported as a QIF file into a register: the import adds what it can read,
// names the rest, and one undo leaves the account as it was; never a crash or a read
// past the data. The first byte chooses whether securities take the QIF's prices.
#include "core/CPFieldStream.h"
#include "fuzz/RegisterImportFuzz.h"
#include "records/KMBQIFStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return FuzzRegisterImport(
        data, size,
        [](CPHandleStream& stream) {
            // The reader alone: a stream it recognises is walked to its end.
            CPTabCrStream fields(stream, true);
            QIF_AccountType type = 0;
            QIF_FormatType format = 0;
            QIF_Encoding encoding = 0;
            bool monthFirst = false, investment = false;
            if (KMBQIFStream::IsQIFStream(fields, &type, &format, &encoding, &monthFirst, &investment))
                Check(format >= kQIFStandardFormat && format <= kQIFModeInNumberFormat);
            Check(fields.GetMarker() == 0);
        },
        [](VUVCompteList& list, CPHandleStream& stream, bool prices, VUVCompteListImportAction** made) {
            CPTabCrStream fields(stream, true);
            auto* action = new VUVCompteListImportFileAction(list, FSSpec(), prices);
            *made = action;
            return action->ImportQifStream(&fields, prices);
        });
}
