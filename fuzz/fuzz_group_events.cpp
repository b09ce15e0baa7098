// The cache of an account's scheduled events ('CEVT') as a group file holds it: the
// first byte picks the file's encoding, the rest is the stored record. Reading
// checks that it is a header and whole items; reading and writing back converts it.
#include "group/VUVUserSets.h"
#include "tests/support/MemoryResourceStorage.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const std::string record(reinterpret_cast<const char*>(data) + 1, size - 1);
    CPDataEncoding encoding = CPMacPowerPCEncoding();
    if (data[0] % 3 == 1) encoding = CPMacIntelEncoding();
    if (data[0] % 3 == 2) encoding = CPWindowsEncoding();
    MemoryResourceStorage store{encoding};
    store.AddResource(kVUVUserComptesEventsType, 5, encoding, (const unsigned char*)"\x01p", record.data(),
                      uint32_t(record.size()), nullptr);
    VUVUserComptesEventsSet events(store);
    VUVUserEcheancierHeader header;
    CPArray_T<VUVUserEcheancierItem> items;
    if (events.ReadResource(5, header, items)) events.WriteResource(5, (const unsigned char*)"\x01q", header, items);
    return 0;
}
