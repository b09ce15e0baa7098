#include "app/VUVContainerWindows.h"
#include "group/VUVUserModuleCreator.h"
#include "group/VUVUserPreferences.h"
#include "group/VUVUserSets.h"
#include "records/VUVModelObjects.h"

// Elements made by position, by name or new share one switch over the classes.
template <class How>
static bool MakeElement(VUVUserPreferences& group, uint32_t classCode, How how, CPModelObject*& node) {
    switch (classCode) {
    case kVUVCompteRefClass:
        if (!group.GetComptes()) return false;
        return VUVHandRecordElement(new VUVCompteRefModelObject(&group, group.GetComptes(), how), node);
    case kVUVDeviseClass:
        if (!group.GetDevises()) return false;
        return VUVHandRecordElement(new VUVDeviseModelObject(&group, how, group.GetDevises()), node);
    case kVUVCategorieClass:
        if (!group.GetCategories()) return false;
        return VUVHandRecordElement(new VUVCategorieModelObject(&group, group.GetCategories(), group.GetTotaux(), how), node);
    case kVUVPosteClass:
        if (!group.GetPostes()) return false;
        return VUVHandRecordElement(new VUVPosteModelObject(&group, group.GetPostes(), group.GetTotaux(), how), node);
    case kVUVModeClass:
        if (!group.GetModes()) return false;
        return VUVHandRecordElement(new VUVUserModeModelObject(&group, how, group.GetModes()), node);
    default: // kVUVFiltresSetClass
        if (!group.GetFiltersSets() || !group.GetFilters()) return false;
        return VUVHandRecordElement(new VUVFiltresSetModelObject(&group, group.GetFiltersSets(), group.GetFilters(),
                                                 group.GetTotaux(), how),
                    node);
    }
}

static bool IsRecordClass(uint32_t classCode) {
    return classCode == kVUVCompteRefClass || classCode == kVUVDeviseClass ||
           classCode == kVUVCategorieClass || classCode == kVUVPosteClass || classCode == kVUVModeClass ||
           classCode == kVUVFiltresSetClass;
}

bool VUVUserPreferences::GetSubModelCount(uint32_t classCode, uint32_t& count) {
    switch (classCode) {
    case kVUVCompteRefClass:
        count = VUVRecordCount(GetComptes());
        return true;
    case kVUVDeviseClass:
        count = VUVRecordCount(GetDevises());
        return true;
    case kVUVCategorieClass:
        count = VUVRecordCount(GetCategories()) + 1;
        return true;
    // The budget posts themselves, as elements are made of them.
    case kVUVPosteClass:
        count = VUVRecordCount(GetPostes());
        return true;
    case kVUVModeClass:
        count = VUVRecordCount(GetModes()) + 1;
        return true;
    case kVUVFiltresSetClass:
        count = VUVRecordCount(GetFiltersSets()) + 1;
        return true;
    case kVUVModuleClass:
        count = uint32_t(mModules.size());
        return true;
    default:
        count = 0;
        return false;
    }
}

bool VUVUserPreferences::GetSubModelByAbsolutePosition(uint32_t classCode, uint32_t position,
                                                       CPModelObject*& node) {
    if (IsRecordClass(classCode))
        return MakeElement(*this, classCode, CPResourceModelObject::ByPosition{position}, node);
    if (classCode == kVUVModuleClass && position >= 1 && position <= mModules.size()) {
        node = VUVGetModuleObject(mModules[position - 1]);
        return node != nullptr;
    }
    return CPDefinedModelObject::GetSubModelByAbsolutePosition(classCode, position, node);
}

bool VUVUserPreferences::GetSubModelByName(uint32_t classCode, const unsigned char* name,
                                           CPModelObject*& node) {
    if (IsRecordClass(classCode))
        return MakeElement(*this, classCode, CPResourceModelObject::ByName{name}, node);
    return CPDefinedModelObject::GetSubModelByName(classCode, name, node);
}

bool VUVUserPreferences::MakeNewObject(uint32_t classCode, CPModelObject*& node) {
    // The accounts list grows only through AddCompte.
    if (IsRecordClass(classCode) && classCode != kVUVCompteRefClass)
        return MakeElement(*this, classCode, CPResourceModelObject::New{}, node);
    if (classCode == kVUVModuleClass) {
        node = new VUVUserModuleCreatorObject(*this, this);
        return true;
    }
    return CPDefinedModelObject::MakeNewObject(classCode, node);
}
