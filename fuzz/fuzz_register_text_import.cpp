// Any bytes imported as text in the register's layout (as pasted or dropped): records
// are operations followed by their split lines; lines that are no records are named
// and passed over, and one undo leaves the account as it was. Never a crash or a read
// past the data. The first byte says whether the first line holds names.
#include "fuzz/RegisterImportFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return FuzzRegisterImport(
        data, size, [](CPHandleStream&) {},
        [](VUVCompteList& list, CPHandleStream& stream, bool names, VUVCompteListImportAction** made) {
            auto* action = new VUVCompteListDropAction(list, stream);
            *made = action;
            return action->ImportTextStream(&stream, names);
        });
}
