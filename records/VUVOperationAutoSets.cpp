#include "records/VUVOperationAutoSets.h"

#include "core/CPQuestions.h"
#include "records/Operation.h"
#include "records/VUVEntryEditors.h"
#include "records/VUVRecordHooks.h"

namespace {
constexpr short kCompteAlerts = 351, kCalculNotSavedIndex = 88;
} // namespace

bool VUVWritePlacementEmprunt(CPResourceSet& placements, short& id, const unsigned char* name,
                              const PlacementEmprunt& placement) {
    const short target = id != 0 ? id : placements.GetUniqueID();
    if (!placements.WriteResource(target, name, &placement, sizeof(placement))) {
        CPAsk().Alert(CPListMessage(kCompteAlerts, kCalculNotSavedIndex, name));
        return false;
    }
    id = target;
    return true;
}

// ---- what scheduled and predefined operations share

template <class T> void VUVCompteOpTemplatesSet_T<T>::SetResourceName(short id, const unsigned char* name) {
    T record;
    GetResource(id, &record);
    CPResourceSet::SetResourceName(id, name);
    if (record.sousOpsID != 0 && mLists.ResourceExists(record.sousOpsID))
        mLists.SetResourceName(record.sousOpsID, name);
    if (const short placement = PlacementOf(record); placement != 0) {
        CPResourceSet& placements = this->mCompte.GetPlacementEmprunts();
        if (placements.ResourceExists(placement)) placements.SetResourceName(placement, name);
    }
}

template <class T> void VUVCompteOpTemplatesSet_T<T>::RemoveResource(short id, short position) {
    T record;
    GetResource(id, &record);
    CPResourceSet::RemoveResource(id, position);
    // Not atomic: when a later step fails, what went already stays gone.
    if (record.sousOpsID != 0 && mLists.ResourceExists(record.sousOpsID))
        mLists.RemoveResource(record.sousOpsID);
    const short placement = PlacementOf(record);
    if (placement != 0) {
        CPResourceSet& placements = this->mCompte.GetPlacementEmprunts();
        if (placements.ResourceExists(placement)) placements.RemoveResource(placement);
    }
    AfterRemove(id);
}

template <class T>
bool VUVCompteOpTemplatesSet_T<T>::ReadPlacement(const T& record, PlacementEmprunt& placement) {
    const short placementId = PlacementOf(record);
    if (placementId == 0) return false;
    CPResourceSet& placements = this->mCompte.GetPlacementEmprunts();
    if (!placements.ResourceExists(placementId)) return false;
    placements.GetResource(placementId, &placement, sizeof(placement));
    return true;
}

template <class T> bool VUVCompteOpTemplatesSet_T<T>::EditResource(unsigned char* name, T* record) {
    VUVSsOpsIDArray list;
    bool hasPlacement = false;
    PlacementEmprunt placement;
    if (record->sousOpsID != 0) LoadList(record->sousOpsID, list);
    hasPlacement = ReadPlacement(*record, placement);
    // A calculation the account does not keep brings the dialog back on what was typed;
    // nothing of the edit is written before it is kept.
    for (;;) {
        if (!RunDialog(name, *record, list, hasPlacement, placement)) return false;
        if (!hasPlacement) break;
        short placementId = PlacementOf(*record);
        if (VUVWritePlacementEmprunt(this->mCompte.GetPlacementEmprunts(), placementId, name, placement)) {
            SetPlacementOf(*record, placementId);
            break;
        }
    }
    SaveList(record->sousOpsID, name, list);
    // The caller writes the record, with the links as they stand now.
    return true;
}

template <class T>
bool VUVCompteOpTemplatesSet_T<T>::DuplicateResource(short id, unsigned char* name, bool editFirst,
                                                     short* newId, short* position) {
    if (!this->ResourceExists(id)) return false;
    T record;
    GetResource(id, &record);
    if (this->HasUniqueNames()) this->MakeUniqueName(name);
    VUVSsOpsIDArray list;
    if (record.sousOpsID != 0) LoadList(record.sousOpsID, list);
    PlacementEmprunt placement;
    bool hasPlacement = ReadPlacement(record, placement);
    // The copy's own calculation is written first: when the account does not keep it,
    // no copy is made (an edited one is offered again with what was typed).
    short placementId = 0;
    for (;;) {
        if (editFirst && !RunDialog(name, record, list, hasPlacement, placement)) return false;
        if (!hasPlacement) break;
        placementId = 0;
        if (VUVWritePlacementEmprunt(this->mCompte.GetPlacementEmprunts(), placementId, name, placement)) break;
        if (!editFirst) return false;
    }
    // An id naming no calculation must not be shared: a calculation written later
    // under it would belong to both, and removing one would remove it.
    SetPlacementOf(record, placementId);
    const short created = this->GetUniqueID();
    if (newId) *newId = created;
    record.sousOpsID = created;
    SaveList(created, name, list);
    this->AddResource(created, name, record, position);
    return true;
}

template <class T>
void VUVCompteOpTemplatesSet_T<T>::DuplicateResource(short sourceId, short newId, unsigned char* name,
                                                     T* record, short* position) {
    CPResourceSet_T<T>::DuplicateResource(sourceId, newId, name, record, position);
    if (record->sousOpsID != 0 && mLists.ResourceExists(record->sousOpsID)) {
        VUVSsOpsIDArray list;
        LoadList(record->sousOpsID, list);
        record->sousOpsID = newId;
        SaveList(newId, name, list);
    } else {
        record->sousOpsID = 0;
    }
    const short placementId = PlacementOf(*record);
    if (placementId != 0) {
        CPResourceSet& placements = this->mCompte.GetPlacementEmprunts();
        short copy = 0;
        if (placements.ResourceExists(placementId)) {
            Str255 copyName;
            std::memcpy(copyName, name, size_t(name[0]) + 1);
            placements.DuplicateResource(placementId, copyName, false, &copy, nullptr);
        }
        SetPlacementOf(*record, copy);
    }
    this->SetResource(newId, *record);
}

template class VUVCompteOpTemplatesSet_T<OperationAuto>;
template class VUVCompteOpTemplatesSet_T<OpPredefinie>;

// ---- scheduled operations

VUVCompteOpAutosSet::VUVCompteOpAutosSet(VUVCompteServices& compte, CPResourceStorage& storage,
                                         VUVCompteAutosSsOpsSet& lists)
    : VUVCompteOpTemplatesSet_T<OperationAuto>(compte, storage, CPFourCC("AUTO"), 1007, 9, 10, lists) {}

bool VUVCompteOpAutosSet::LoadList(short id, CPArray& list) {
    return mCompte.GetOpAutoSousOpsArray(id, list);
}
void VUVCompteOpAutosSet::SaveList(short id, const unsigned char* name, const CPArray& list) {
    mCompte.SetOpAutoSousOpsArray(id, name, list);
}
bool VUVCompteOpAutosSet::RunDialog(unsigned char* name, OperationAuto& record, CPArray& list,
                                    bool& hasPlacement, PlacementEmprunt& placement) {
    return VUVEditEntry(&VUVEntryEditors::opAutomatique, &mCompte, name, record, list, hasPlacement,
                        placement);
}

void VUVCompteOpAutosSet::AfterRemove(short id) {
    Operation operation;
    int32_t position = 0;
    for (bool found = mCompte.GetFirstOperation(operation, position); found;
         found = mCompte.GetNextOperation(operation, position)) {
        if (operation.automatique != id) continue;
        operation.automatique = 0;
        mCompte.ModifyOperation(position, operation);
    }
}

// ---- predefined operations

VUVCompteOpPredsSet::VUVCompteOpPredsSet(VUVCompteServices& compte, CPResourceStorage& storage,
                                         VUVComptePredSsOpsSet& lists)
    : VUVCompteOpTemplatesSet_T<OpPredefinie>(compte, storage, CPFourCC("PDEF"), 1008, 11, 12, lists) {}

bool VUVCompteOpPredsSet::LoadList(short id, CPArray& list) {
    return mCompte.GetOpPredSousOpsArray(id, list);
}
void VUVCompteOpPredsSet::SaveList(short id, const unsigned char* name, const CPArray& list) {
    mCompte.SetOpPredSousOpsArray(id, name, list);
}
bool VUVCompteOpPredsSet::RunDialog(unsigned char* name, OpPredefinie& record, CPArray& list, bool&,
                                    PlacementEmprunt&) {
    return VUVEditEntry(&VUVEntryEditors::opPredefinie, &mCompte, name, record, list);
}

// ---- split templates, generated operations, simulations

VUVCompteSsOpPredsSet::VUVCompteSsOpPredsSet(VUVCompteServices& compte, CPResourceStorage& storage)
    : VUVCompteSortableSet_T<SousOpPredefinie>(compte, storage, CPFourCC("SPDF"), 1009, 13, 14) {}

bool VUVCompteSsOpPredsSet::EditResource(unsigned char* name, SousOpPredefinie* record) {
    return VUVEditEntry(&VUVEntryEditors::sousOpPredefinie, &mCompte, name, *record);
}

// The pending operations need nothing of the account beyond their store.
VUVCompteOpGeneratesSet::VUVCompteOpGeneratesSet(VUVCompteServices&, CPResourceStorage& storage)
    : CPSortedResourceSet_T<GenerateAuto>(storage, CPFourCC("GNRT")) {}

unsigned char* VUVCompteOpGeneratesSet::GetResourceSetName(unsigned char* name) {
    return VUVCopySetText(kVUVCompteTableStrings, 28, name);
}
unsigned char* VUVCompteOpGeneratesSet::GetNewResourceName(unsigned char* name) {
    return VUVCopySetText(kVUVCompteTableStrings, 29, name);
}

VUVCompteSimulationsSet::VUVCompteSimulationsSet(VUVCompteServices& compte, CPResourceStorage& storage)
    : VUVCompteSortableSet_T<Simulation>(compte, storage, CPFourCC("SIMU"), 1022, 53, 54) {}

void VUVCompteSimulationsSet::RemoveResource(short id, short position) {
    Simulation record;
    GetResource(id, &record);
    CPResourceSet::RemoveResource(id, position);
    CPResourceSet& placements = mCompte.GetPlacementEmprunts();
    if (placements.ResourceExists(record.placementEmpruntID))
        placements.RemoveResource(record.placementEmpruntID,
                                  placements.GetResourceIndex(record.placementEmpruntID));
}

bool VUVCompteSimulationsSet::EditResource(unsigned char* name, Simulation* record) {
    return VUVEditEntry(&VUVEntryEditors::simulation, &mCompte, name, *record);
}
