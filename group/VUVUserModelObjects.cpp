#include "group/VUVUserPreferences.h"
#include "group/VUVUserSets.h"
#include "mainwindow/VUVModule.h"
#include "records/VUVModelObjects.h"

namespace {

template <class Object> bool Hand(Object* object, CPModelObject*& node) {
    // A record that is not there gives no element.
    if (object->GetResourceID() == 0) {
        delete object;
        return false;
    }
    node = object;
    return true;
}

uint32_t Count(CPResourceSet* set) {
    const short n = set ? set->GetResourcesCount() : 0;
    return uint32_t(n > 0 ? n : 0);
}

} // namespace

// Elements made by position, by name or new share one switch over the classes.
template <class How>
static bool MakeElement(VUVUserPreferences& group, uint32_t classCode, How how, CPModelObject*& node) {
    switch (classCode) {
    case kVUVCompteRefClass:
        if (!group.GetComptes()) return false;
        return Hand(new VUVCompteRefModelObject(&group, group.GetComptes(), how), node);
    case kVUVDeviseClass:
        if (!group.GetDevises()) return false;
        return Hand(new VUVDeviseModelObject(&group, group.GetDevises(), how), node);
    case kVUVCategorieClass:
        if (!group.GetCategories()) return false;
        return Hand(new VUVCategorieModelObject(&group, group.GetCategories(), group.GetTotaux(), how), node);
    case kVUVPosteClass:
        if (!group.GetPostes()) return false;
        return Hand(new VUVPosteModelObject(&group, group.GetPostes(), group.GetTotaux(), how), node);
    case kVUVModeClass:
        if (!group.GetModes()) return false;
        return Hand(new VUVUserModeModelObject(&group, group.GetModes(), how), node);
    default: // kVUVFiltresSetClass
        if (!group.GetFiltersSets() || !group.GetFilters()) return false;
        return Hand(new VUVFiltresSetModelObject(&group, group.GetFiltersSets(), group.GetFilters(),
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
        count = Count(GetComptes());
        return true;
    case kVUVDeviseClass:
        count = Count(GetDevises());
        return true;
    case kVUVCategorieClass:
        count = Count(GetCategories()) + 1;
        return true;
    // The budget posts themselves, as elements are made of them.
    case kVUVPosteClass:
        count = Count(GetPostes());
        return true;
    case kVUVModeClass:
        count = Count(GetModes()) + 1;
        return true;
    case kVUVFiltresSetClass:
        count = Count(GetFiltersSets()) + 1;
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
        node = mModules[position - 1];
        return true;
    }
    return CPDefinedModelObject::GetSubModelByAbsolutePosition(classCode, position, node);
}

bool VUVUserPreferences::GetSubModelByName(uint32_t classCode, const unsigned char* name,
                                           CPModelObject*& node) {
    if (IsRecordClass(classCode))
        return MakeElement(*this, classCode, CPResourceModelObject::ByName{name}, node);
    return CPDefinedModelObject::GetSubModelByName(classCode, name, node);
}

// A budget post is a header followed by its monthly amounts, a record of variable
// size: the untyped default record would be a header written into an empty buffer.
// The post is added through its typed set, header alone, and the element refers to it.
static bool MakeNewPoste(VUVUserPreferences& group, CPModelObject*& node) {
    auto* postes = dynamic_cast<CPResourceSet_T<Poste>*>(group.GetPostes());
    if (!postes) return false;
    const short id = postes->GetUniqueID();
    Poste poste;
    postes->GetDefaultResource(id, &poste);
    Str255 name;
    postes->GetNewResourceName(name);
    postes->MakeUniqueName(name);
    postes->AddResource(id, name, poste, nullptr);
    return Hand(new VUVPosteModelObject(&group, postes, group.GetTotaux(), CPResourceModelObject::ByID{id}),
                node);
}

bool VUVUserPreferences::MakeNewObject(uint32_t classCode, CPModelObject*& node) {
    if (classCode == kVUVPosteClass) return MakeNewPoste(*this, node);
    // The accounts list grows only through AddCompte; the module creator object is
    // not built yet, so 'Modu' is refused by the base as well.
    if (IsRecordClass(classCode) && classCode != kVUVCompteRefClass)
        return MakeElement(*this, classCode, CPResourceModelObject::New{}, node);
    return CPDefinedModelObject::MakeNewObject(classCode, node);
}
