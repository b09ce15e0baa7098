#include "records/VUVModuleDisplayPrefs.h"

#include <cstring>

DeviseCode VUVMakeDeviseCode(const char (&code)[5]) {
    DeviseCode value;
    std::memcpy(&value, code, sizeof(value));
    return value;
}

// ---------------------------------------------------------------------------
// VUVEuroConverterPrefs

VUVEuroConverterPrefs::VUVEuroConverterPrefs()
    : firstDevise(VUVMakeDeviseCode("FRF ")), secondDevise(VUVMakeDeviseCode("EUR ")) {}

void VUVEuroConverterPrefs::ByteSwap() {
    firstAmount = CPByteSwap(firstAmount);
    secondAmount = CPByteSwap(secondAmount);
}

