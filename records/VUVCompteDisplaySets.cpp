#include "records/VUVCompteDisplaySets.h"

#include "core/CPSystemHelpers.h"

uint32_t VUVPageSetupSet::PageSetupType() {
    return CPGetSystemVersion() >= 0x1000 ? kVUVPageSetupType : kVUVOldPageSetupType;
}

VUVPageSetupSet::VUVPageSetupSet(CPResourceStorage& storage)
    : CPResourceSet(storage, PageSetupType(), kCPVariableResourceSize) {}
