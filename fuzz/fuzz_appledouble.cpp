// The sidecar reader on arbitrary bytes: whatever it accepts must write back to bytes
// it reads again as the same entries.
#include "platform/AppleDouble.h"

#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PlatformAppleDouble sidecar;
    int16_t err = 0;
    if (!PlatformAppleDouble::Parse(std::string_view(reinterpret_cast<const char*>(data), size), sidecar,
                                    err))
        return 0;
    uint8_t info[32];
    sidecar.GetFinderInfo(info);
    (void)sidecar.ResourceFork();
    PlatformAppleDouble again;
    if (!PlatformAppleDouble::Parse(sidecar.Serialize(), again, err) ||
        again.entries.size() != sidecar.entries.size())
        abort();
    for (const auto& e : sidecar.entries) {
        const auto* other = again.Find(e.id);
        if (!other || other->data != e.data) abort();
    }
    return 0;
}
