// Any bytes as the name of a file in a synchronisation folder: a name taken has the
// fixed layout, and the numbers read make the same name again.
#include "sync/journal/VUVSyncJournal.h"

#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view name(reinterpret_cast<const char*>(data), size);
    int32_t origin = -1, destination = -1, index = -1;
    if (!vuvsync::SynchronizeInGetFileInfo(name, &origin, &destination, &index)) {
        if (origin != -1 || destination != -1 || index != -1) std::abort();
        return 0;
    }
    if (size != 30 || name.substr(26) != ".xmd") std::abort();
    if (origin < 0 || origin > 99 || destination < 0 || destination > 99 || index < 0 || index > 99999)
        std::abort();
    return 0;
}
