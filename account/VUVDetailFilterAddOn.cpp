#include "account/VUVDetailFilterAddOn.h"

#include "account/VUVCompte.h"
#include "core/CPDates.h"
#include "core/CPHandle.h"
#include "core/CPResourceSet.h"
#include "core/CPString.h"
#include "group/VUVUserPreferences.h"
#include "group/VUVUserResourceHandler.h"
#include "records/Operation.h"
#include "records/VUVSelectionMask.h"

#include <cstring>

namespace {

// The name of a record of the set, empty when the set lacks it.
unsigned char* NameOf(CPResourceSet* set, short id, unsigned char* name) {
    name[0] = 0;
    if (set && id != 0 && set->ResourceExists(id)) set->GetResourceName(id, name);
    return name;
}

// The group category named like the account's category; 0 when none.
short GroupCategorie(VUVUserPreferences& group, VUVCompte& compte, short categorie) {
    unsigned char name[256];
    CPResourceSet* groupSet = group.GetCategories();
    if (categorie == 0 || !groupSet || NameOf(compte.GetCategories(), categorie, name)[0] == 0) return 0;
    return groupSet->ResourceExists(name) ? groupSet->GetResourceID(name) : short(0);
}

} // namespace

unsigned char* VUVAppendFilterText(unsigned char* title, const unsigned char* text) {
    if (text[0] == 0) return title;
    if (title[0] > 0) CPStrConcat(title, reinterpret_cast<const unsigned char*>("\x02, "), 255);
    return CPStrConcat(title, text, 255);
}

// ---- answers by category

bool VUVCategorieAnswerAddOn::OperationIsConcerned(VUVCompte& compte, int32_t, Operation& op) {
    return Answer(compte, op.categorie);
}

bool VUVCategorieAnswerAddOn::SousOperationIsConcerned(VUVCompte& compte, int32_t, Operation&, int32_t,
                                                       SousOperation& sousOp) {
    return Answer(compte, sousOp.categorie);
}

void VUVCategorieAnswerAddOn::AccountLoadBegins(VUVCompte& compte) {
    mLoading = &compte;
    mAnswers.clear();
}

void VUVCategorieAnswerAddOn::AccountLoadEnds() {
    mLoading = nullptr;
    mAnswers.clear();
}

bool VUVCategorieAnswerAddOn::Answer(VUVCompte& compte, short categorie) {
    // Outside a load (a line added or changed) the names are read again each time.
    if (mLoading != &compte) return Concerned(compte, categorie);
    const auto known = mAnswers.find(categorie);
    if (known != mAnswers.end()) return known->second;
    const bool concerned = Concerned(compte, categorie);
    mAnswers.emplace(categorie, concerned);
    return concerned;
}

// ---- dates

unsigned char* VUVDatesFilterAddOn::AddToFilterName(unsigned char* title) {
    unsigned char text[256] = {0}, date[256];
    if (mFirst != 0) {
        CPStrConcat(text, CPDateToShortString(mFirst, date), 255);
        CPStrConcat(text, reinterpret_cast<const unsigned char*>("\x02->"), 255);
    }
    CPStrConcat(text, CPDateToShortString(mLast, date), 255);
    return VUVAppendFilterText(title, text);
}

bool VUVDatesFilterAddOn::OperationIsConcerned(VUVCompte&, int32_t, Operation& op) {
    const uint32_t date = op.GetDatePointe();
    return date >= mFirst && date <= mLast;
}

bool VUVDatesFilterAddOn::SousOperationIsConcerned(VUVCompte& compte, int32_t id, Operation& op, int32_t,
                                                   SousOperation&) {
    return OperationIsConcerned(compte, id, op);
}

// ---- resources of a handler

bool VUVNotUndefinedResourceFilterAddOn::OperationIsConcerned(VUVCompte& compte, int32_t, Operation& op) {
    return mHandler->GetUserID(compte, op) != 0;
}

bool VUVNotUndefinedResourceFilterAddOn::SousOperationIsConcerned(VUVCompte& compte, int32_t, Operation& op,
                                                                  int32_t, SousOperation& sousOp) {
    return mHandler->GetUserID(compte, op, sousOp) != 0;
}

VUVInResourceSetFilterAddOn::VUVInResourceSetFilterAddOn(VUVUserResourceHandler& handler)
    : mHandler(&handler), mUserSet(handler.GetUserResourceSet()) {}

bool VUVInResourceSetFilterAddOn::OperationIsConcerned(VUVCompte& compte, int32_t, Operation& op) {
    const short id = mHandler->GetUserID(compte, op);
    return mUserSet && id != 0 && mUserSet->ResourceExists(id);
}

bool VUVInResourceSetFilterAddOn::SousOperationIsConcerned(VUVCompte& compte, int32_t, Operation& op, int32_t,
                                                           SousOperation& sousOp) {
    const short id = mHandler->GetUserID(compte, op, sousOp);
    return mUserSet && id != 0 && mUserSet->ResourceExists(id);
}

// ---- an account's category and type of category

VUVCompteCategorieFilterAddOn::VUVCompteCategorieFilterAddOn(VUVCompte& compte, short categorie)
    : mCompte(&compte), mCategories(compte.GetCategories()), mCategorie(categorie) {}

unsigned char* VUVCompteCategorieFilterAddOn::AddToFilterName(unsigned char* title) {
    unsigned char name[256];
    return VUVAppendFilterText(title, NameOf(mCategories, mCategorie, name));
}

bool VUVCompteCategorieFilterAddOn::OperationIsConcerned(VUVCompte&, int32_t, Operation& op) {
    return op.categorie == mCategorie;
}

bool VUVCompteCategorieFilterAddOn::SousOperationIsConcerned(VUVCompte&, int32_t, Operation&, int32_t,
                                                             SousOperation& sousOp) {
    return sousOp.categorie == mCategorie;
}

namespace {

bool OfType(CPResourceSet* categories, short id, TypeOfCategorie type) {
    if (id == 0 || !categories || !categories->ResourceExists(id)) return false;
    if (type == 0) return true;
    Categorie categorie;
    if (!categories->ReadResource(id, &categorie, sizeof categorie)) return false;
    return categorie.type == type;
}

} // namespace

VUVCompteTypeOfCategorieFilterAddOn::VUVCompteTypeOfCategorieFilterAddOn(VUVCompte& compte, TypeOfCategorie type)
    : mCompte(&compte), mType(type) {}

bool VUVCompteTypeOfCategorieFilterAddOn::OperationIsConcerned(VUVCompte&, int32_t, Operation& op) {
    return OfType(mCompte->GetCategories(), op.categorie, mType);
}

bool VUVCompteTypeOfCategorieFilterAddOn::SousOperationIsConcerned(VUVCompte&, int32_t, Operation&, int32_t,
                                                                   SousOperation& sousOp) {
    return OfType(mCompte->GetCategories(), sousOp.categorie, mType);
}

// ---- the group's category

VUVUserCategorieFilterAddOn::VUVUserCategorieFilterAddOn(VUVUserPreferences& group, short categorie)
    : mGroup(&group), mCategories(group.GetCategories()), mCategorie(categorie) {
    NameOf(mCategories, mCategorie, mName);
    if (mCategories) mCategories->AddListener(this, true);
}

unsigned char* VUVUserCategorieFilterAddOn::AddToFilterName(unsigned char* title) {
    return VUVAppendFilterText(title, mName);
}

void VUVUserCategorieFilterAddOn::ListenTo(CPBroadcaster* sender, uint32_t broadcastClass, uint32_t, void*) {
    // Renamed or deleted: the name of the id is read again.
    if (broadcastClass != kCPResourceSetMessage || mCategorie == 0 || !mCategories ||
        sender != static_cast<CPBroadcaster*>(mCategories))
        return;
    NameOf(mCategories, mCategorie, mName);
}

bool VUVUserCategorieFilterAddOn::Concerned(VUVCompte& compte, short categorie) {
    if (mCategorie == 0 && categorie == 0) return true;
    unsigned char name[256];
    if (categorie == 0 || mName[0] == 0 || NameOf(compte.GetCategories(), categorie, name)[0] == 0) return false;
    return CPEqualString(name, mName, false);
}

// ---- the group's type of category

VUVUserTypeOfCategorieFilterAddOn::VUVUserTypeOfCategorieFilterAddOn(VUVUserPreferences& group,
                                                                     TypeOfCategorie type)
    : mGroup(&group), mType(type) {}

unsigned char* VUVUserTypeOfCategorieFilterAddOn::AddToFilterName(unsigned char* title) {
    if (mType == 0) return title;
    const short index = mType == 1 ? 4 : mType == 2 ? 7 : 70;
    unsigned char text[256];
    CPStrCopy(CPString{short(350), index}, text);
    if (title[0] > 0) VUVAppendFilterText(text, title);
    return CPStrCopy(text, title);
}

bool VUVUserTypeOfCategorieFilterAddOn::Concerned(VUVCompte& compte, short categorie) {
    return OfType(mGroup->GetCategories(), GroupCategorie(*mGroup, compte, categorie), mType);
}

// ---- budget posts and families

VUVUserHierarchyAddOn::VUVUserHierarchyAddOn(VUVUserPreferences& group, CPResourceSet* parents, short parent)
    : mGroup(&group), mParents(parents), mCategories(group.GetCategories()), mParent(parent) {}

unsigned char* VUVUserHierarchyAddOn::AddToFilterName(unsigned char* title) {
    unsigned char name[256];
    return VUVAppendFilterText(title, NameOf(mParents, mParent, name));
}

bool VUVUserHierarchyAddOn::Concerned(VUVCompte& compte, short categorie) {
    const short id = GroupCategorie(*mGroup, compte, categorie);
    short parent = 0;
    if (id == 0 || !mParents || !mParents->GetSupResourceID(id, parent) || parent == 0) return false;
    return mParent == 0 || parent == mParent;
}

VUVUserPosteAddOn::VUVUserPosteAddOn(VUVUserPreferences& group, short poste)
    : VUVUserHierarchyAddOn(group, group.GetPostes(), poste) {}

VUVUserFamilleAddOn::VUVUserFamilleAddOn(VUVUserPreferences& group, short famille)
    : VUVUserHierarchyAddOn(group, group.GetCatFamilies(), famille) {}

// ---- saved selections and filters

VUVSelectionFilterAddOn::VUVSelectionFilterAddOn(const unsigned char* name, Handle selection,
                                                 const CPDataEncoding& encoding) {
    if (name) CPStrCopy(name, mName);
    Adopt(selection, encoding);
}

VUVSelectionFilterAddOn::~VUVSelectionFilterAddOn() {
    CPDisposeHandle(mSelection);
}

void VUVSelectionFilterAddOn::Adopt(Handle selection, const CPDataEncoding& encoding) {
    CPDisposeHandle(mSelection);
    mSelection = selection;
    mEncoding = encoding;
    mSousOperations = selection && RemoveSousOperationCriteria(selection, encoding);
}

unsigned char* VUVSelectionFilterAddOn::AddToFilterName(unsigned char* title) {
    return VUVAppendFilterText(title, mName);
}

bool VUVSelectionFilterAddOn::OperationIsConcerned(VUVCompte& compte, int32_t, Operation& op) {
    return OperationIsSelected(&compte, op, mSelection, mEncoding);
}

bool VUVSelectionFilterAddOn::SousOperationIsConcerned(VUVCompte& compte, int32_t, Operation& op, int32_t,
                                                       SousOperation& sousOp) {
    return SousOperationIsSelected(&compte, op, sousOp, mSelection, mEncoding);
}

namespace {

// The saved filter's criteria as a selection of the tables given; null when they
// cannot be read or converted.
template <class Tables> Handle FilterSelection(CPResourceSet* filters, short id, Tables& tables) {
    auto* masks = dynamic_cast<CPResourceSet_T<VUVSelectionMask>*>(filters);
    VUVSelectionMask mask;
    if (!masks || id == 0 || !masks->ReadResource(id, &mask)) return nullptr;
    Handle selection = nullptr;
    if (!mask.ConvertMaskToSelection(&selection, CPMacIntelEncoding(), tables)) return nullptr;
    return selection;
}

} // namespace

VUVUserFiltresFilterAddOn::VUVUserFiltresFilterAddOn(VUVUserPreferences& group, short filtre) {
    NameOf(group.GetFilters(), filtre, mName);
    Adopt(FilterSelection(group.GetFilters(), filtre, group), CPMacIntelEncoding());
}

VUVCompteFiltreFilterAddOn::VUVCompteFiltreFilterAddOn(VUVCompte& compte, short filtre) {
    NameOf(compte.GetFilters(), filtre, mName);
    Adopt(FilterSelection(compte.GetFilters(), filtre, static_cast<VUVCompteServices&>(compte)),
          CPMacIntelEncoding());
}
