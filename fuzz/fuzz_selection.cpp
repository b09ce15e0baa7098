// Selection criteria from arbitrary bytes (first byte: the encoding): checking,
// finding, reading every parameter, evaluating and removing never read or write
// beyond the handle, and a selection found valid walks to its end.
#include "core/CPHandle.h"
#include "core/CPSelection.h"

#include <cstdlib>

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

CPDataEncoding Encoding(uint8_t selector) {
    switch (selector % 3) {
    case 0:
        return CPMacIntelEncoding();
    case 1:
        return CPMacPowerPCEncoding();
    default:
        return CPWindowsEncoding();
    }
}

// Reads the parameter with every getter, then says yes for odd subjects.
bool Test(void*, void*, Handle selection, const CPDataEncoding& encoding, CPSelectionSubject subject, bool,
          CPSelectionComparator, const CPSelectionParam& param, uint32_t* offset) {
    uint32_t at = *offset;
    double amount;
    GetSelectionParamMontant(selection, encoding, param, &amount, &at);
    at = *offset;
    uint32_t date;
    GetSelectionParamDate(selection, encoding, param, &date, &at);
    at = *offset;
    unsigned char text[256];
    GetSelectionParamString(selection, encoding, param, text, 255, &at);
    Check(text[0] <= 255);
    at = *offset;
    Handle content = GetSelectionParamContent(selection, encoding, param, &at);
    Check(!content || CPGetHandleSize(content) == param.size);
    CPDisposeHandle(content);
    JumpSelectionParamContent(selection, encoding, param, offset);
    return subject & 1;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const CPDataEncoding encoding = Encoding(data[0]);
    Handle h = CPNewHandle(data + 1, size - 1);
    const bool valid = IsValidSelection(h, encoding);
    CPSelection header;
    uint32_t offset = 0;
    if (GetSelection(h, encoding, &header, &offset)) {
        ApplySelection(nullptr, nullptr, h, encoding, header, &offset, &Test);
        if (valid) Check(offset <= CPGetHandleSize(h));
        for (CPSelectionSubject subject : {0, 1, 2, 1900}) {
            CPSelectionCriteria criteria;
            uint32_t at = 0;
            if (FindSelectionCriteria(h, encoding, subject, &criteria, &at)) {
                Check(at + uint64_t(criteria.param.size) <= CPGetHandleSize(h));
                if (valid) {
                    const size_t before = CPGetHandleSize(h);
                    Check(RemoveSelectionCriteria(h, encoding, criteria, at));
                    Check(CPGetHandleSize(h) == before - 12 - criteria.param.size);
                    Check(IsValidSelection(h, encoding));
                }
                break;
            }
        }
    }
    CPDisposeHandle(h);
    return 0;
}
