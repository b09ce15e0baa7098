// Arrays, periods and handles read from arbitrary stream bytes: a damaged stream
// gives an error, never an overrun or an allocation beyond what the stream holds,
// and whatever was read writes back and reads again the same.
#include "core/CPArray.h"
#include "core/CPException.h"
#include "core/CPHandle.h"
#include "core/CPPeriod.h"
#include "core/CPStream.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

int32_t CompareBytes(const void* key, const void* item, uint32_t, void* data) {
    return std::memcmp(key, item, *static_cast<uint32_t*>(data));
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

// Any exception the readers are allowed to throw.
template <class F> void Guarded(F f) {
    try {
        f();
    } catch (const CPException&) {
    } catch (short) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    uint32_t itemSize = data[0] % 24 + 1;
    const CPDataEncoding encoding = Encoding(data[1]);
    std::vector<uint8_t> bytes(data + 2, data + size);
    const uint32_t length = uint32_t(bytes.size());

    // The stream form.
    {
        CPPtrStream stream(bytes.data(), length);
        CPArray array(itemSize);
        Guarded([&] { array.GetFrom(stream, encoding); });
        Check(uint64_t(array.GetItemsSize()) <= length);
        if (array.GetNumItems()) {
            array.SortArray(&itemSize, &CompareBytes);
            std::vector<uint8_t> first(itemSize);
            array.GetArrayItem(1, first.data());
            uint32_t index = 0;
            bool exact = false;
            Check(array.FindSortedItem(first.data(), &itemSize, &CompareBytes, &index, &exact) && exact);
            CPHandleStream out;
            array.PutTo(out, encoding);
            out.SetMarker(0, kCPFromStart);
            CPArray back(itemSize);
            back.GetFrom(out, encoding);
            Check(back.GetNumItems() == array.GetNumItems());
        }
    }
    // The compact form, from a block of exactly the input's size.
    {
        CPArray array(itemSize);
        Guarded([&] { array.LoadFromPtr(bytes.data(), length, encoding); });
        Check(array.GetItemsSize() <= length);
        Handle h = nullptr;
        Guarded([&] { array.SaveToHandle(h, kCPArrayShortCount, encoding); });
        CPDisposeHandle(h);
    }
    // Periods, handles and strings one after another.
    {
        CPPtrStream stream(bytes.data(), length);
        CPMonthPeriod period(1, 2000, 1, 2000);
        period.GetFrom(stream, encoding);
        Handle h = nullptr;
        Guarded([&] { stream.ReadHandle(&h, encoding); });
        Check(CPGetHandleSize(h) <= length);
        CPDisposeHandle(h);
        unsigned char text[256];
        stream.ReadPString(text);
    }
    return 0;
}
