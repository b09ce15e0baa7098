// Windows and DOS text read into Mac Roman (line ends, ellipsis), and the line-end
// conversions of strings and of whole texts in handles.
#include "core/CPCharset.h"
#include "core/CPHandle.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

using Convert = unsigned char* (*)(unsigned char*);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const size_t n = std::min<size_t>(size, 255);
    auto s = std::make_unique<unsigned char[]>(n + 1);
    for (Convert convert : {Convert(CPWinToMac), Convert(CPDOSToMac), Convert(CPCrLfToCrStr)}) {
        s[0] = uint8_t(n);
        std::memcpy(s.get() + 1, data, n);
        convert(s.get());
        if (s[0] > n) abort();
    }

    unsigned char str[256];
    for (Convert convert :
         {Convert(CPMacToWin), Convert(CPMacToDOS), Convert(CPCrToCrLfStr), Convert(CPWinToHTML)}) {
        str[0] = uint8_t(n);
        std::memcpy(str + 1, data, n);
        convert(str);
    }

    size_t crs = 0, lfs = 0;
    for (size_t i = 0; i < size; ++i)
        crs += data[i] == 13, lfs += data[i] == 10;
    CPStackHandle text(data, size);
    CPStackHandle cr(CPCrLfToCrText(text));
    CPStackHandle crlf(CPCrToCrLfText(text));
    if (CPGetHandleSize(cr) != size - lfs || CPGetHandleSize(crlf) != size + crs - lfs) abort();
    return 0;
}
