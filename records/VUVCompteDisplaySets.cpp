#include "records/VUVCompteDisplaySets.h"

#include "core/CPString.h"
#include "records/VUVCompteSettingsSets.h"
#include "core/CPSystemHelpers.h"

#include <cstring>

unsigned char* VUVPlacementEmpruntSet::GetResourceSetName(unsigned char* name) {
    CPString{kVUVCompteSetStrings, kVUVPlacementsSetNameIndex}.GetString(name);
    return name;
}
unsigned char* VUVPlacementEmpruntSet::GetNewResourceName(unsigned char* name) {
    CPString{kVUVCompteSetStrings, kVUVNewPlacementNameIndex}.GetString(name);
    return name;
}

uint32_t VUVPageSetupSet::PageSetupType() {
    return CPGetSystemVersion() >= 0x1000 ? kVUVPageSetupType : kVUVOldPageSetupType;
}

VUVPageSetupSet::VUVPageSetupSet(CPResourceStorage& storage)
    : CPResourceSet(storage, PageSetupType(), kCPVariableResourceSize) {}

namespace {

void SwapShorts(void* data, uint32_t size, uint32_t count, const CPDataEncoding& encoding) {
    if (!CPNeedByteSwapping(encoding)) return;
    auto* bytes = static_cast<unsigned char*>(data);
    for (uint32_t n = 0; n < count && 2 * n + 2 <= size; ++n) {
        int16_t value;
        std::memcpy(&value, bytes + 2 * n, 2);
        value = CPByteSwap(value);
        std::memcpy(bytes + 2 * n, &value, 2);
    }
}

} // namespace

void VUVShortsResourceSet::EncodeResource(short, void* data, uint32_t size, const CPDataEncoding& encoding) {
    SwapShorts(data, size, mShorts, encoding);
}
void VUVShortsResourceSet::DecodeResource(short, void* data, uint32_t size, const CPDataEncoding& encoding) {
    SwapShorts(data, size, mShorts, encoding);
}

void VUVDialogPosSet::EncodeResource(short, PlatformPoint* point, const CPDataEncoding& encoding) {
    SwapShorts(point, sizeof *point, 2, encoding);
}
void VUVDialogPosSet::DecodeResource(short, PlatformPoint* point, const CPDataEncoding& encoding) {
    SwapShorts(point, sizeof *point, 2, encoding);
}
