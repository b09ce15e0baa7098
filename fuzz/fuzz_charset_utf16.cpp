// Two-byte Unicode units read back to Mac Roman and Windows: odd lengths and any
// unit value must stay within the string.
#include "core/CPCharset.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

using Convert = unsigned char* (*)(unsigned char*);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const size_t n = std::min<size_t>(size, 255);
    auto s = std::make_unique<unsigned char[]>(n + 1);
    for (Convert convert : {Convert(CPUnicodeToMac), Convert(CPUnicodeToWin)}) {
        s[0] = uint8_t(n);
        std::memcpy(s.get() + 1, data, n);
        convert(s.get());
        if (s[0] > n / 2) abort();
    }

    unsigned char str[256];
    str[0] = uint8_t(n);
    std::memcpy(str + 1, data, n);
    CPMacToUnicode(str);
    if (str[0] % 2) abort(); // whole units only
    return 0;
}
