// HTML entities in a server's answer: tokens that run to the end of the text or
// match nothing must stay within the string.
#include "core/CPCharset.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const size_t n = std::min<size_t>(size, 255);
    auto s = std::make_unique<unsigned char[]>(n + 1);
    s[0] = uint8_t(n);
    std::memcpy(s.get() + 1, data, n);
    CPHTMLToMac(s.get());
    if (s[0] > n) abort();

    unsigned char str[256];
    str[0] = uint8_t(n);
    std::memcpy(str + 1, data, n);
    CPMacToHTML(str);
    CPHTMLToMac(str);
    return 0;
}
