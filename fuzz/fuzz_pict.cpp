// QuickDraw picture files from outside (layout pictures, pictures in templates): the
// reader must refuse or read every byte string, never read past it or allocate
// beyond the largest frame.
#include "graphics/CPPictReader.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto image = CPReadPict(std::string_view(reinterpret_cast<const char*>(data), size));
    if (image && (image->Width() < 1 || image->Height() < 1 || image->Width() > kCPMaxPictSide ||
                  image->Height() > kCPMaxPictSide))
        abort();
    return 0;
}
