// The shared-record handlers of the group's categories, allocations and payment
// modes, and the group's preferences pane they open.
#include "group/VUVUserResourceHandler.h"

#include "account/VUVCompte.h"
#include "account/VUVDocumentHooks.h"
#include "core/CPException.h"
#include "core/CPQuestions.h"
#include "core/CPString.h"
#include "group/VUVUserModuleWindows.h"
#include "group/VUVUserPreferences.h"
#include "records/Operation.h"

#include <vector>

// ---- the group's preferences window

void VUVUserPreferences::SetDefaultPrefsPane(short pane) {
    mDefaultPrefsPane = pane;
}

// The settings dialog lives with the preference forms, which install it.
void VUVUserPreferences::EditParametres(void*) {
    VUVUserPrefsEditor editor = gDocumentHooks.userPrefs;
    if (!editor) throw CPException(kUnimpErr);
    editor(*this, &mDefaultPrefsPane);
}

// ---- generic behaviour

namespace {

// The group's own set of a table as the typed set the handler works on.
template <class T> CPResourceSet_T<T>& TypedSet(CPResourceSet* set) {
    auto* typed = dynamic_cast<CPResourceSet_T<T>*>(set);
    if (!typed) throw CPException(kParamErr);
    return *typed;
}

// Item index of list listId with ^1 replaced by value.
CPString WithValue(short listId, short index, const unsigned char* value) {
    CPString text(listId, index);
    CPStrInsertVar(text, 1, value);
    return text;
}

} // namespace

short VUVUserResourceHandler::UserIDOf(VUVCompte& compte, short compteId) {
    if (compteId == 0) return 0;
    CPResourceSet* own = GetCompteResourceSet(compte);
    CPResourceSet* group = GetUserResourceSet();
    if (!own || !group || !own->ResourceExists(compteId)) return 0;
    Str255 name = {};
    own->GetResourceName(compteId, name);
    if (name[0] == 0 || !group->ResourceExists(name)) return 0;
    return group->GetResourceID(name);
}

short VUVUserResourceHandler::GetUserID(VUVCompte& compte, Operation& op) {
    return UserIDOf(compte, GetCompteID(compte, op));
}

short VUVUserResourceHandler::GetUserID(VUVCompte& compte, Operation& op, SousOperation& line) {
    return UserIDOf(compte, GetCompteID(compte, op, line));
}

bool VUVUserResourceHandler::CompteIDExistsInUserSet(VUVCompte& compte, short id) {
    return UserIDOf(compte, id) != 0;
}

unsigned char* VUVUserResourceHandler::GetResourcesName(unsigned char* name) {
    return GetUserResourceSet()->GetResourceSetName(name);
}

unsigned char* VUVUserResourceHandler::GetPreferencesCommandName(unsigned char* name) {
    return GetUserResourceSet()->GetResourceSetName(name);
}

unsigned char* VUVUserResourceHandler::GetSortCommandName(unsigned char* name) {
    Str255 setName = {};
    GetUserResourceSet()->GetResourceSetName(setName);
    CPStrCopy(CPString("Trier les "), name);
    return CPStrConcat(name, setName);
}

void VUVUserResourceHandler::SortResources() {
    GetUserResourceSet()->SortResources();
}

bool VUVUserResourceHandler::EditResource(short id) {
    CPResourceSet* set = GetUserResourceSet();
    Str255 name = {};
    set->GetResourceName(id, name);
    return set->ModifyResource(id, name, nullptr);
}

bool VUVUserResourceHandler::RenameResource(short, unsigned char*) {
    return false;
}

bool VUVUserResourceHandler::GroupResources(CPArray_T<short>&) {
    return false;
}

bool VUVUserResourceHandler::DeleteResource(short id) {
    GetUserResourceSet()->RemoveResource(id);
    return true;
}

bool VUVUserResourceHandler::CopyFromUserToCompte(short id, VUVCompte& compte) {
    CPResourceSet* group = GetUserResourceSet();
    CPResourceSet* own = GetCompteResourceSet(compte);
    const uint32_t size = group->GetResourceSize(id);
    std::vector<unsigned char> data(size);
    group->GetResource(id, data.data(), size);
    Str255 name = {};
    group->GetResourceName(id, name);
    if (own->ResourceExists(name)) {
        own->SetResource(own->GetResourceID(name), data.data(), size);
        return false;
    }
    own->AddResource(own->GetUniqueID(), name, data.data(), size, nullptr);
    return true;
}

void VUVUserResourceHandler::OpenPreferences(short pane) {
    mUserPrefs.SetDefaultPrefsPane(pane);
    mUserPrefs.EditParametres(nullptr);
}

bool VUVUserResourceHandler::RenameShared(short id, unsigned char* name, short listId, Rename rename) {
    Str255 newName = {};
    if (name) {
        CPStrCopy(name, newName);
    } else {
        GetUserResourceSet()->GetResourceName(id, newName);
        if (!CPAskDialog(listId, kVUVHandlerRenameIndex, newName)) return false;
    }
    if (newName[0] == 0) return false;
    (mUserPrefs.*rename)(id, newName);
    return true;
}

bool VUVUserResourceHandler::DeleteShared(short id, short listId, IsUsed isUsed) {
    // The check puts where the record is used in place of the group's name.
    Str255 where = {};
    mUserPrefs.GetName(where);
    if ((mUserPrefs.*isUsed)(id, where)) {
        CPAlertDialog(WithValue(listId, kVUVHandlerInUseIndex, where));
        return false;
    }
    CPResourceSet* set = GetUserResourceSet();
    Str255 name = {};
    set->GetResourceName(id, name);
    if (!CPConfirmDialog(WithValue(listId, kVUVHandlerDeleteIndex, name))) return false;
    set->RemoveResource(id);
    return true;
}

bool VUVUserResourceHandler::GroupShared(CPArray_T<short>& ids, short listId, Change change) {
    CPResourceSet* set = GetUserResourceSet();
    short target = 0;
    if (!CPChooseResource(CPString(listId, kVUVHandlerGroupIndex), set, target, false,
                          *mUserPrefs.GetEnumerationPos()))
        return false;
    for (uint32_t n = 1, count = ids.GetNumItems(); n <= count; ++n) {
        short id = 0;
        ids.GetArrayItem(n, id);
        if (id == target || !set->ResourceExists(id)) continue;
        (mUserPrefs.*change)(id, target);
        set->RemoveResource(id);
    }
    return true;
}

// ---- one shared table

short VUVUserSharedHandler::GetCompteID(VUVCompte&, Operation& op) {
    return op.*mTable.opID;
}

short VUVUserSharedHandler::GetCompteID(VUVCompte&, Operation&, SousOperation& line) {
    return mTable.lineID ? line.*mTable.lineID : 0;
}

void VUVUserSharedHandler::EditResources() {
    if (mTable.pane != 0)
        OpenPreferences(mTable.pane);
    else
        mUserPrefs.DoCommand(mTable.listCommand);
}

bool VUVUserSharedHandler::RenameResource(short id, unsigned char* name) {
    return RenameShared(id, name, mTable.listId, mTable.rename);
}

bool VUVUserSharedHandler::GroupResources(CPArray_T<short>& ids) {
    return GroupShared(ids, mTable.listId, mTable.change);
}

bool VUVUserSharedHandler::DeleteResource(short id) {
    return DeleteShared(id, mTable.listId, mTable.isUsed);
}

// ---- the group's categories, analytic allocations and payment modes

const VUVUserSharedTable kVUVUserCategoriesTable = {
    [](VUVUserPreferences& group) -> CPResourceSet& { return TypedSet<Categorie>(group.GetCategories()); },
    [](VUVCompte& compte) -> CPResourceSet* { return compte.GetCategories(); },
    &Operation::categorie,
    &SousOperation::categorie,
    kVUVUserCategoriesStrings,
    kVUVUserCategoriesPane,
    0,
    &VUVUserPreferences::RenameCategorie,
    &VUVUserPreferences::ChangeCategorie,
    &VUVUserPreferences::CategorieIsUsed,
};

const VUVUserSharedTable kVUVUserAffectationsTable = {
    [](VUVUserPreferences& group) -> CPResourceSet& { return TypedSet<Affectation>(group.GetAffectations()); },
    [](VUVCompte& compte) -> CPResourceSet* { return compte.GetAffectations(); },
    &Operation::affectation,
    &SousOperation::affectation,
    kVUVUserAffectationsStrings,
    kVUVUserAffectationsPane,
    0,
    &VUVUserPreferences::RenameAffectation,
    &VUVUserPreferences::ChangeAffectation,
    &VUVUserPreferences::AffectationIsUsed,
};

const VUVUserSharedTable kVUVUserModesTable = {
    [](VUVUserPreferences& group) -> CPResourceSet& { return TypedSet<Mode>(group.GetModes()); },
    [](VUVCompte& compte) -> CPResourceSet* { return compte.GetModes(); },
    &Operation::mode,
    nullptr, // split lines carry no payment mode
    kVUVUserModesStrings,
    kVUVUserModesPane,
    0,
    &VUVUserPreferences::RenameMode,
    &VUVUserPreferences::ChangeMode,
    &VUVUserPreferences::ModeIsUsed,
};
