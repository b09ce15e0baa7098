// UTF-8 text from bank statements: the reader must stay within the string, and the
// writer must give valid UTF-8 that glibc and our reader both read back as the Mac
// Roman text it came from.
#include "core/CPCharset.h"
#include "platform/MacRoman.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

std::string Text(const unsigned char* s) {
    return std::string(reinterpret_cast<const char*>(s + 1), s[0]);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const size_t n = std::min<size_t>(size, 255);

    // Exactly the string's bytes, so that reading past them is caught.
    auto s = std::make_unique<unsigned char[]>(n + 1);
    s[0] = uint8_t(n);
    std::memcpy(s.get() + 1, data, n);
    IsUTF8String(s.get());
    CPUTF8ToMac(s.get());
    if (s[0] > n) abort();
    std::memcpy(s.get() + 1, data, n);
    s[0] = uint8_t(n);
    CPUTF8ToWin(s.get());
    if (s[0] > n) abort();

    unsigned char str[256];
    str[0] = uint8_t(n);
    std::memcpy(str + 1, data, n);
    CPMacToUTF8(str);
    std::string mac;
    if (!PlatformUTF8ToMacRoman(std::string_view(reinterpret_cast<char*>(str + 1), str[0]), mac)) abort();
    std::string expected;
    for (size_t i = 0; i < n; ++i)
        if (data[i]) expected += char(data[i]);
    if (expected.compare(0, mac.size(), mac) != 0) abort(); // the whole text, or a prefix when cut
    // Our own reader takes back exactly what our writer made.
    CPUTF8ToMac(str);
    if (Text(str) != mac) abort();
    return 0;
}
