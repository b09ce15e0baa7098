#include "records/VUVFilterSets.h"

#include "core/CPQuestions.h"

namespace {
enum : short {
    kSelectionsName = 36,
    kSelectionsNew = 37,
    kFiltersName = 38,
    kFiltersNew = 39,
    kGroupsName = 48,
    kGroupsNew = 49,
    kGroupsUndefined = 50,
};
}

VUVCompteFiltersSet::VUVCompteFiltersSet(VUVCompteServices& compte, CPResourceStorage& storage)
    : VUVCompteMaskSet_T(compte, storage, CPFourCC("FLTR"), false, kFiltersName, kFiltersNew) {}

VUVCompteSelectionsSet::VUVCompteSelectionsSet(VUVCompteServices& compte, CPResourceStorage& storage)
    : VUVCompteMaskSet_T(compte, storage, CPFourCC("SEL "), true, kSelectionsName, kSelectionsNew,
                         VUVCompteIndexSet(compte), short(1012)) {}

VUVCompteFiltersSetsSet::VUVCompteFiltersSetsSet(VUVCompteServices& compte, CPResourceStorage& storage,
                                                 VUVCompteFiltersSet& filters)
    : CPHierarchicResourceSet(storage, CPFourCC("FLTS"), VUVCompteIndexSet(compte), 1015,
                              kCPVariableResourceSize) {
    SetSubResources(&filters);
}

unsigned char* VUVCompteFiltersSetsSet::GetResourceSetName(unsigned char* name) {
    return VUVCopySetText(kVUVCompteTableStrings, kGroupsName, name);
}
unsigned char* VUVCompteFiltersSetsSet::GetNewResourceName(unsigned char* name) {
    return VUVCopySetText(kVUVCompteTableStrings, kGroupsNew, name);
}
unsigned char* VUVCompteFiltersSetsSet::GetUndefinedName(unsigned char* name) {
    return VUVCopySetText(kVUVCompteTableStrings, kGroupsUndefined, name);
}
unsigned char* VUVCompteFiltersSetsSet::GetResourceName(short id, unsigned char* name) {
    if (id == 0) return GetUndefinedName(name);
    return CPResourceSet::GetResourceName(id, name);
}

bool VUVCompteFiltersSetsSet::EditResource(unsigned char* name, void*, uint32_t) {
    return CPAskDialog(kVUVCompteTableStrings, kGroupsName, name);
}
