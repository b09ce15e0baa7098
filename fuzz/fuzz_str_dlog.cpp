// Any bytes as the data of a string list ('STR#'), a dialog ('DLOG') and its item list
// ('DITL'): the converters write their scripts or stop with an error; a string or an
// item pointing past the data is never read.
#include "core/CPException.h"
#include "devtools/VUVResourceConverters.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    // The first byte splits the input between the dialog and its items.
    const size_t split = size ? std::min<size_t>(data[0], size - 1) + 1 : 0;
    PlatformResourceFork fork;
    fork.resources.push_back({CPFourCC("STR#"), 300, 0, true, "CPFuzz", bytes});
    fork.resources.push_back({CPFourCC("DLOG"), 128, 0, true, "Fuzz", bytes.substr(0, split)});
    fork.resources.push_back({CPFourCC("DITL"), 128, 0, true, "Fuzz", bytes.substr(split)});
    try {
        VUVStringTablesToWin(fork);
    } catch (const CPException&) {
    }
    try {
        VUVDialogsToWin(fork);
    } catch (const CPException&) {
    }
    return 0;
}
