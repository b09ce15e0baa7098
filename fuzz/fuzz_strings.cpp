// The length-prefixed string helpers on arbitrary buffers and positions: every result
// stays within its 256-byte buffer, and the scramblers read back what they wrote.
#include "core/CPCrypt.h"
#include "core/CPHandle.h"
#include "core/CPString.h"

#include <cstdlib>
#include <cstring>

namespace {

struct Input {
    const uint8_t* data;
    size_t size;
    uint8_t Byte() {
        if (!size) return 0;
        --size;
        return *data++;
    }
    short Short() { return static_cast<short>(uint16_t(Byte()) << 8 | Byte()); }
    // A buffer whose length byte may claim more than the input gave: the rest is zeros.
    void Str(unsigned char* out) {
        std::memset(out, 0, 256);
        out[0] = Byte();
        for (int i = 1; i <= out[0] && size; ++i)
            out[i] = Byte();
    }
};

void Check(bool ok) {
    if (!ok) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Input in{data, size};
    unsigned char a[256], b[256], c[256];
    in.Str(a);
    in.Str(b);
    const short pos = in.Short(), count = in.Short();

    std::memcpy(c, a, 256);
    CPStrConcat(c, b);
    CPStrConcat(c, b, count);
    std::memcpy(c, a, 256);
    int before = c[0];
    CPStrInsert(c, pos, b);
    Check(c[0] >= before);
    CPStrInsert(c, pos, b[1]);
    CPStrInsertVar(c, short(count & 15), b);
    CPStrDelete(c, pos, count);
    CPStrDelete(c, pos);
    CPStrDeleteAll(c, b[1]);
    CPStrRemoveSpaces(c);
    CPStrRemoveLeadingDecimals(c);
    CPStrCut(c, count);
    CPStrCopy(a, pos, c, count);
    CPStrCopy(a, pos, c);
    CPStrCopy(a, c, count);
    CPStrPos(a, b, (count & 1) != 0);
    CPStrFindSubString(a, b, (count & 1) != 0);
    CPStrBeginsWith(a, b, false);
    CPStrEndsWith(a, b, false);
    CPHexStringToLong(a);
    CPLongToHexString(pos, c, count);

    std::memcpy(c, a, 256);
    CPDateMayBeFrenchFormat(c);
    CPDateMayBeAmericanFormat(c);
    CPDateSwithFrenchAmericanFormat(c);

    CPString s(a, pos, count);
    Check(s.GetLength() <= s.GetMaxLength());
    CPString joined(CPString(a), CPString(b), count);
    Check(joined.GetLength() <= joined.GetMaxLength());

    unsigned char stored[256], back[256];
    CPCryptString(a, kCPCryptV1, stored);
    CPUncryptString(stored, kCPCryptV1, back);
    Check(std::memcmp(a, back, size_t(a[0]) + 1) == 0);

    Handle h = CPNewHandle(a + 1, a[0]);
    CPTextReplaceString(h, b, c);
    CPDisposeHandle(h);
    return 0;
}
