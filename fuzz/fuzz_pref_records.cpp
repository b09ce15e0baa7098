// Settings records ('PREF') as a file holds them: the first byte picks the id (from
// the ids with a layout, and a few without), the second the file's encoding; the
// rest is the stored record. Reading converts it, writing converts it back.
#include "core/CPException.h"
#include "core/CPHandle.h"
#include "records/VUVCompteSettingsSets.h"
#include "tests/support/FakeCompteServices.h"
#include "tests/support/MemoryResourceStorage.h"

#include <string>
#include <vector>

namespace {

constexpr short kIds[] = {900,  901,  902,  903,  904,  905,   1000,  1001,  1002, 1005,
                          1006, 1009, 1011, 1014, 1019, 1038,  1039,  1044,  1067, 1076,
                          1078, 1079, 1083, 1084, 1085, 10000, 10030, 10042, 1,    2000,
                          // ids of group files
                          1003, 1008, 1027, 1029, 1035, 1059, 1092, 1093};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const short id = kIds[data[0] % (sizeof kIds / sizeof kIds[0])];
    const std::string record(reinterpret_cast<const char*>(data) + 2, size - 2);
    CPDataEncoding encoding = CPMacPowerPCEncoding();
    if (data[1] % 3 == 1) encoding = CPMacIntelEncoding();
    if (data[1] % 3 == 2) encoding = CPWindowsEncoding();
    MemoryResourceStorage store{encoding};
    CPResourceSet raw(store, kVUVComptePreferencesType, kCPVariableResourceSize);
    raw.WriteResource(id, (const unsigned char*)"\x01p", record.data(), uint32_t(record.size()));
    FakeCompteServices account;
    VUVComptePreferencesSet prefs(account, store);
    const uint32_t layout = VUVComptePreferencesSet::GetLayoutSize(id);
    std::vector<unsigned char> buffer(layout ? layout : 1);
    // Only the layout's bytes, and the whole record.
    if (prefs.ReadResource(id, buffer.data(), uint32_t(buffer.size())))
        prefs.WriteResource(id, (const unsigned char*)"\x01p", buffer.data(), uint32_t(buffer.size()));
    Handle whole = nullptr;
    if (prefs.ReadResource(id, whole)) prefs.WriteResource(id, (const unsigned char*)"\x01q", whole);
    // A failed read may leave the handle it made in the variable.
    if (whole) CPDisposeHandle(whole);
    return 0;
}
