// Event replies and descriptors from another application, as bytes: read with every
// size checked, then written and read again to the same descriptor.
#include "platform/AppleEvents.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PlatformAEDesc desc;
    if (!PlatformAEDesc::Unflatten(std::string_view(reinterpret_cast<const char*>(data), size), desc)) return 0;
    PlatformAEDesc again;
    if (!PlatformAEDesc::Unflatten(desc.Flatten(), again) || !(again == desc)) abort();
    int32_t number = 0;
    uint32_t code = 0;
    std::string text;
    (void)desc.GetLong(number);
    (void)desc.GetCode(code);
    (void)desc.GetText(text);
    for (const auto& item : desc.Items()) (void)item.second.GetText(text);
    return 0;
}
