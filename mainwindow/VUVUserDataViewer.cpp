#include "mainwindow/VUVUserDataViewer.h"

#include "account/VUVCompte.h"
#include "account/VUVDocumentHooks.h"
#include "core/CPException.h"
#include "core/CPQuestions.h"
#include "core/CPResourceSet.h"
#include "core/CPSystemHelpers.h"
#include "group/VUVUserDetailFilters.h"
#include "group/VUVUserPreferences.h"
#include "group/VUVUserResourceHandler.h"
#include "records/VUVCompteDisplaySets.h"
#include "account/VUVCompteWindows.h"
#include "ui/CPDataViewerPanes.h"

#include <cstring>
#include <memory>
#include <vector>

VUVUserDataViewer::VUVUserDataViewer(CPPlateformWindowOwnerSupervisor& supervisor, VUVUserPreferences& group,
                                     bool copyToComptes, short windowID, short prefsID, short columnsID)
    : VUVDataViewer(supervisor, copyToComptes, dynamic_cast<VUVPageSetupSet*>(group.GetPageSetup()), windowID,
                    group.GetPreferences(), prefsID, columnsID),
      CPLifeDependant(group), mGroup(group) {}

VUVUserDataViewer::VUVUserDataViewer(CPPlateformWindowOwnerSupervisor& supervisor, VUVUserPreferences& group,
                                     CPResourceSet& set, bool shared)
    : VUVDataViewer(supervisor, set, shared), CPLifeDependant(group), mGroup(group) {}

// Commands

bool VUVUserDataViewer::GetCommandState(uint32_t command, bool* enabled, bool* checked) {
    if (GetDataProvider() && (command == kVUVCopyToComptesCommand || command == kVUVSelectCategoriesCommand)) {
        CPArray_T<unsigned long> selected;
        GetUserSelection(selected);
        const uint32_t count = selected.GetNumItems();
        if (enabled)
            *enabled = command == kVUVCopyToComptesCommand ? IsShared() && count >= 1
                                                           : OffersSelectCategories() && count == 1;
        if (checked) *checked = false;
        return true;
    }
    return VUVDataViewer::GetCommandState(command, enabled, checked) ||
           mGroup.GetCommandState(command, enabled, checked);
}

bool VUVUserDataViewer::DoCommand(uint32_t command) {
    if (GetDataProvider() && command == kVUVCopyToComptesCommand) {
        DoCopyToComptes();
        return true;
    }
    if (GetDataProvider() && command == kVUVSelectCategoriesCommand) {
        DoSelectCategories();
        return true;
    }
    return VUVDataViewer::DoCommand(command) || mGroup.DoCommand(command);
}

void VUVUserDataViewer::DoCopyToComptes() {
    CPArray_T<unsigned long> selected;
    GetUserSelection(selected);
    CPArray_T<short> refs;
    for (uint32_t n = 1; n <= selected.GetNumItems(); ++n) {
        unsigned long index = 0;
        selected.GetArrayItem(n, index);
        refs.AddItem(short(CPDataViewer::DataIndexToDataRef(index)));
    }
    std::vector<CPString> names;
    GetDataRefArrayAsStringArray(refs, names);
    DoCopyToComptes(refs, names, true, true);
}

void VUVUserDataViewer::DoSelectCategories() {
    // The records whose categories are chosen: the list's own (budget posts, families).
    CPResourceSet* postes = GetGroupSet();
    CPResourceSet* categories = mGroup.GetCategories();
    if (!postes || !categories) return;
    CPArray_T<unsigned long> selected;
    GetUserSelection(selected);
    for (uint32_t n = 1; n <= selected.GetNumItems(); ++n) {
        unsigned long index = 0;
        selected.GetArrayItem(n, index);
        const short poste = postes->GetNthResource(short(index), true);
        if (poste == 0) continue;
        std::vector<short> before;
        for (short k = 1, count = postes->GetSubResourcesCount(poste); k <= count; ++k)
            before.push_back(postes->GetNthSubResource(poste, k));
        std::vector<short> chosen = before;
        Str255 title = {};
        postes->GetResourceName(poste, title);
        PlatformPoint fallback{};
        PlatformPoint* position = mGroup.GetEnumerationPos();
        if (!CPChooseResources(title, categories, chosen, false, position ? *position : fallback)) continue;
        // Detached first, so a category kept in the choice ends attached.
        for (short id : before) postes->SetSupResourceID(id, 0);
        for (short id : chosen) postes->SetSupResourceID(id, poste);
    }
}

void VUVUserDataViewer::GetDataRefAsString(short ref, unsigned char* name) {
    name[0] = 0;
    if (IsSetViewer() && ref) GetResourceSet().GetResourceName(ref, name);
}

void VUVUserDataViewer::GetDataRefArrayAsStringArray(const CPArray_T<short>& refs, std::vector<CPString>& names) {
    names.clear();
    for (uint32_t n = 1, count = refs.GetNumItems(); n <= count; ++n) {
        short ref = 0;
        refs.GetArrayItem(n, ref);
        Str255 name = {};
        GetDataRefAsString(ref, name);
        names.emplace_back(name);
    }
}

void VUVUserDataViewer::DoOpenDetail(unsigned long index) {
    if (!IsSetViewer()) return;
    const short id = DataIndexToDataRef(short(index));
    if (!VUVOpenUserRecordDetail(mGroup, GetResourceSet(), id)) CPBeep();
}

// The list of a shared table

namespace {
// The record of that name in an account's table, 0 when it has none.
short IdOfName(CPResourceSet& set, const unsigned char* name) {
    return set.ResourceExists(name) ? set.GetResourceID(name) : short(0);
}
}  // namespace

VUVUserTableDataViewer::VUVUserTableDataViewer(CPPlateformWindowOwnerSupervisor& supervisor,
                                               VUVUserPreferences& group,
                                               std::unique_ptr<VUVUserResourceHandler> handler,
                                               std::unique_ptr<CPDataStructure> description, bool shared,
                                               short windowID, short prefsID, short columnsID)
    : VUVUserDataViewer(supervisor, group, shared, windowID, prefsID, columnsID), mHandler(std::move(handler)),
      mDescription(std::move(description)) {
    SetDataStructure(mDescription.get(), false);
    SetDataProvider(new VUVUserDataViewerResourceHandlerProvider(*mHandler, *mDescription), true);
}

VUVUserTableDataViewer::~VUVUserTableDataViewer() {
    // The provider reads the handler's set: it goes first.
    SetDataProvider(nullptr, false);
}

VUVUserPostesDataViewer::VUVUserPostesDataViewer(CPPlateformWindowOwnerSupervisor& supervisor,
                                                 VUVUserPreferences& group)
    : VUVUserDataViewer(supervisor, group, *group.GetPostes(), false) {
    SetOfferSelectCategories(true);
}

void VUVUserTableDataViewer::CopyToCompte(short index, const unsigned char* name, VUVCompte& compte, bool add,
                                          bool replace) {
    CPResourceSet& group = *mHandler->GetUserResourceSet();
    CPResourceSet* own = mHandler->GetCompteResourceSet(compte);
    const short id = index >= 1 ? group.GetNthResource(index, true) : short(0);
    if (!own || id == 0) return;
    const uint32_t size = group.GetResourceSize(id);
    std::vector<unsigned char> data(size);
    if (size) group.GetResource(id, data.data(), size);
    Str255 current = {};
    group.GetResourceName(id, current);
    if (const short existing = IdOfName(*own, name)) {
        if (!replace) return;
        // Renamed first: the account's change then names a record the group holds.
        Str255 stored = {};
        own->GetResourceName(existing, stored);
        if (!CPEqualString(stored, current, true)) own->SetResourceName(existing, current);
        own->SetResource(existing, data.data(), size);
    } else if (add) {
        own->AddResource(own->GetUniqueID(), current, data.data(), size, nullptr);
    }
}

void VUVUserTableDataViewer::RenameInCompte(short, const unsigned char* oldName, const unsigned char* newName,
                                            VUVCompte& compte) {
    CPResourceSet* own = mHandler->GetCompteResourceSet(compte);
    if (const short existing = own ? IdOfName(*own, oldName) : short(0)) own->SetResourceName(existing, newName);
}

void VUVUserTableDataViewer::DeleteFromCompte(const unsigned char* name, VUVCompte& compte) {
    CPResourceSet* own = mHandler->GetCompteResourceSet(compte);
    if (const short existing = own ? IdOfName(*own, name) : short(0))
        if (own->CanRemoveResource(existing)) own->RemoveResource(existing);
}

void VUVUserTableDataViewer::GetDataRefAsString(short ref, unsigned char* name) {
    name[0] = 0;
    if (ref) mHandler->GetUserResourceSet()->GetResourceName(ref, name);
}

// The provider over a table's handler

VUVUserDataViewerResourceHandlerProvider::VUVUserDataViewerResourceHandlerProvider(VUVUserResourceHandler& handler,
                                                                                   CPDataStructure& description)
    : CPDataViewerResourceProvider(*handler.GetUserResourceSet(), description), mHandler(handler) {}

short VUVUserDataViewerResourceHandlerProvider::IdAt(unsigned long index) {
    return index >= 1 && index <= 32767 ? GetResourceSet().GetNthResource(short(index), true) : short(0);
}

bool VUVUserDataViewerResourceHandlerProvider::ModifyData(unsigned long index) {
    return mHandler.EditResource(IdAt(index));
}

bool VUVUserDataViewerResourceHandlerProvider::RenameData(unsigned long index, const unsigned char* newName) {
    Str255 name = {};
    if (newName) std::memcpy(name, newName, size_t(newName[0]) + 1);
    return mHandler.RenameResource(IdAt(index), newName ? name : nullptr);
}

bool VUVUserDataViewerResourceHandlerProvider::DeleteData(unsigned long index) {
    return mHandler.DeleteResource(IdAt(index));
}

bool VUVUserDataViewerResourceHandlerProvider::GroupData(CPArray_T<unsigned long>& indexes) {
    CPArray_T<short> ids;
    for (uint32_t n = 1; n <= indexes.GetNumItems(); ++n) {
        unsigned long index = 0;
        indexes.GetArrayItem(n, index);
        ids.AddItem(IdAt(index));
    }
    return mHandler.GroupResources(ids);
}

CPResourceSet* VUVUserDataViewer::GetGroupSet() {
    return IsSetViewer() ? &GetResourceSet() : nullptr;
}

CPResourceSet* VUVUserTableDataViewer::GetGroupSet() {
    return mHandler->GetUserResourceSet();
}

void VUVUserDataViewer::ForEachCompte(const std::vector<FSSpec>& files, const std::vector<CPString>& replaced,
                                      const std::function<void(VUVCompte&)>& work) {
    // An account opened for its turn is checked by the group as it opens, while it still
    // holds the records under the names the turn replaces.
    VUVStackHeldBackEntries heldBack(mGroup, GetGroupSet(), replaced);
    for (const FSSpec& file : files) {
        VUVUserCompteServices* account = nullptr;
        std::unique_ptr<VUVUserCompteServices> openedHere;
        if (!mGroup.GetCompte(file, &account, false)) {
            account = mGroup.OpenCompte(file, false, false);
            openedHere.reset(account); // closed at the end of the turn, thrown or not
        }
        if (auto* compte = dynamic_cast<VUVCompte*>(account)) work(*compte);
    }
}

std::vector<FSSpec> VUVUserDataViewer::GetCompteFiles() {
    std::vector<FSSpec> files;
    VUVUserPreferences& group = mGroup;
    group.GetComptes(files, true);
    return files;
}

std::vector<CPString> VUVUserDataViewer::GetLineNames(const CPArray_T<short>& refs) {
    std::vector<CPString> names;
    GetDataRefArrayAsStringArray(refs, names);
    return names;
}

bool VUVUserDataViewer::DoCopyToComptes(const CPArray_T<short>& refs, const std::vector<CPString>& names,
                                        bool flag1, bool flag2) {
    std::vector<FSSpec> chosen;
    const auto choose = gDocumentHooks.compte.chooseComptes;
    if (!choose || !choose(GetCompteFiles(), chosen)) return false;
    DoCopyToComptes(refs, names, chosen, flag1, flag2);
    return true;
}

void VUVUserDataViewer::DoCopyToComptes(const CPArray_T<short>& refs, const std::vector<CPString>& names,
                                        const std::vector<FSSpec>& files, bool flag1, bool flag2) {
    ForEachCompte(files, names, [&](VUVCompte& compte) {
        for (size_t n = 0; n < names.size(); ++n) {
            short ref = 0;
            if (n < refs.GetNumItems()) refs.GetArrayItem(uint32_t(n + 1), ref);
            CopyToCompte(DataRefToDataIndex(ref), names[n], compte, flag1, flag2);
        }
    });
}

void VUVUserDataViewer::DoCopyToComptes(short ref, const unsigned char* name,
                                        const std::vector<FSSpec>& files, bool flag1, bool flag2) {
    ForEachCompte(files, {CPString(name)},
                  [&](VUVCompte& compte) { CopyToCompte(DataRefToDataIndex(ref), name, compte, flag1, flag2); });
}

void VUVUserDataViewer::DoRenameInComptes(short ref, const unsigned char* oldName,
                                          const unsigned char* newName, const std::vector<FSSpec>& files) {
    ForEachCompte(files, {CPString(oldName)},
                  [&](VUVCompte& compte) { RenameInCompte(ref, oldName, newName, compte); });
}

void VUVUserDataViewer::DoDeleteFromComptes(const std::vector<CPString>& names) {
    ForEachCompte(GetCompteFiles(), names, [&](VUVCompte& compte) {
        for (const CPString& name : names)
            DeleteFromCompte(name, compte);
    });
}

// Each kind of list brings its own work inside an account; a list without it does
// nothing and says so.
void VUVUserDataViewer::CopyToCompte(short, const unsigned char*, VUVCompte&, bool, bool) {
    throw CPException(kUnimpErr);
}

void VUVUserDataViewer::RenameInCompte(short, const unsigned char*, const unsigned char*, VUVCompte&) {
    throw CPException(kUnimpErr);
}

void VUVUserDataViewer::DeleteFromCompte(const unsigned char*, VUVCompte&) {
    throw CPException(kUnimpErr);
}

bool VUVUserDataViewer::DeleteLines(const CPArray_T<short>& refs) {
    // Every account must be open for the deletion to reach them all, and for the group
    // to see where its records are used.
    if (IsShared() && !mGroup.AllComptesOpen(kModuleComptes)) {
        mGroup.OpenAllComptes(kModuleComptes);
        MoveToFront();
    }
    return VUVDataViewer::DeleteLines(refs);
}

bool VUVUserDataViewer::DeleteLine(long ref) {
    if (!IsShared() || mGroup.GetNbOfComptes() == 0) return VUVDataViewer::DeleteLine(ref);
    Str255 name = {};
    GetDataRefAsString(short(ref), name);
    // What the group holds, given back should the accounts fail.
    CPResourceSet* set = GetGroupSet();
    const short id = short(ref);
    const bool held = set && id != 0 && set->ResourceExists(id);
    std::vector<unsigned char> data(held ? set->GetResourceSize(id) : 0);
    if (!data.empty()) set->GetResource(id, data.data(), uint32_t(data.size()));
    // The group asks first and refuses a record in use: the accounts follow its answer.
    if (!VUVDataViewer::DeleteLine(ref)) return false;
    try {
        DoDeleteFromComptes({CPString(name)});
    } catch (...) {
        if (held && !set->ResourceExists(id)) set->AddResource(id, name, data.data(), uint32_t(data.size()), nullptr);
        throw;
    }
    return true;
}

bool VUVUserDataViewer::ModifyLines(const CPArray_T<short>& refs) {
    const std::vector<CPString> oldNames = GetLineNames(refs);
    if (!VUVDataViewer::ModifyLines(refs)) return false;
    if (IsShared() && mGroup.GetNbOfComptes() > 0 &&
        CPYesOrNotDialog(kVUVUserDevisesStrings, kVUVCopyToComptesQuestionIndex))
        DoCopyToComptes(refs, oldNames, GetCompteFiles(), false, true);
    return true;
}

unsigned long VUVUserDataViewer::AddLine() {
    const short index = short(VUVDataViewer::AddLine());
    if (index > 0 && IsShared() && mGroup.GetNbOfComptes() > 0 &&
        CPYesOrNotDialog(kVUVUserDevisesStrings, kVUVCopyToComptesQuestionIndex)) {
        const short ref = DataIndexToDataRef(index);
        CPArray_T<short> refs;
        refs.AddItem(ref);
        DoCopyToComptes(refs, GetLineNames(refs), true, true);
    }
    return (unsigned long)index;
}
