// The account's templates of operations: scheduled operations ('AUTO') and
// predefined operations ('PDEF') with their split-line lists ('AUSO', 'PDSO') and,
// for a schedule, its loan or investment calculation ('PLEM'); the shared split
// templates ('SPDF'), the pending generated operations ('GNRT') and the cash-flow
// simulation items ('SIMU'). The operation sets keep the links of a template whole
// when it is edited, renamed, duplicated or removed.
#pragma once

#include "records/OperationAuto.h"
#include "records/VUVCompteSetHelpers.h"

// A split-line list: 16-bit 'SPDF' ids, swapped for the stored form.
// Writes a loan or investment calculation under id, or under a new id when id is 0,
// which it then takes. When the account does not keep it, nothing is written, the
// person is told, and the answer is false.
bool VUVWritePlacementEmprunt(CPResourceSet& placements, short& id, const unsigned char* name,
                              const PlacementEmprunt& placement);

class VUVSsOpsIDArray : public CPArray_T<int16_t> {
public:
    using CPArray_T<int16_t>::EncodeItem;
    using CPArray_T<int16_t>::DecodeItem;
    void EncodeItem(int16_t& item, const CPDataEncoding& encoding) const override {
        if (CPNeedByteSwapping(encoding)) item = int16_t(__builtin_bswap16(uint16_t(item)));
    }
    void DecodeItem(int16_t& item, const CPDataEncoding& encoding) const override {
        if (CPNeedByteSwapping(encoding)) item = int16_t(__builtin_bswap16(uint16_t(item)));
    }
};

// The list records of one kind of operation, named after their operation (names
// need not be unique).
class VUVCompteSsOpsListSet : public CPResourceSet {
public:
    VUVCompteSsOpsListSet(VUVCompteServices& compte, CPResourceStorage& storage, uint32_t type)
        : CPResourceSet(storage, type, kCPVariableResourceSize), mCompte(compte) {}
    bool HasUniqueNames() override { return false; }

protected:
    VUVCompteServices& mCompte;
};

class VUVCompteAutosSsOpsSet : public VUVCompteSsOpsListSet {
public:
    VUVCompteAutosSsOpsSet(VUVCompteServices& compte, CPResourceStorage& storage)
        : VUVCompteSsOpsListSet(compte, storage, CPFourCC("AUSO")) {}
};

class VUVComptePredSsOpsSet : public VUVCompteSsOpsListSet {
public:
    VUVComptePredSsOpsSet(VUVCompteServices& compte, CPResourceStorage& storage)
        : VUVCompteSsOpsListSet(compte, storage, CPFourCC("PDSO")) {}
};

// What scheduled and predefined operations share. sousOpsID always equals the
// operation's own id; the list record of that id carries its split lines.
template <class T> class VUVCompteOpTemplatesSet_T : public VUVCompteSortableSet_T<T> {
public:
    VUVCompteOpTemplatesSet_T(VUVCompteServices& compte, CPResourceStorage& storage, uint32_t type,
                              short sortIndexId, short nameIndex, short newNameIndex, CPResourceSet& lists)
        : VUVCompteSortableSet_T<T>(compte, storage, type, sortIndexId, nameIndex, newNameIndex),
          mLists(lists) {}

    using CPResourceSet_T<T>::GetDefaultResource;
    void GetDefaultResource(short id, T* record) override {
        *record = T();
        record->sousOpsID = id;
    }
    using CPResourceSet_T<T>::GetResource;
    void GetResource(short id, T* record) override {
        CPResourceSet_T<T>::GetResource(id, record);
        record->sousOpsID = id;
    }
    // The list record and the calculation take the operation's new name too.
    void SetResourceName(short id, const unsigned char* name) override;
    using CPResourceSet::RemoveResource;
    void RemoveResource(short id, short position) override;
    bool EditResource(unsigned char* name, T* record) override;
    using CPResourceSet_T<T>::EditResource;
    // The copy gets a list record of its own (the split templates stay shared) and,
    // for a schedule, a calculation of its own.
    bool DuplicateResource(short id, unsigned char* name, bool editFirst, short* newId,
                           short* position) override;
    void DuplicateResource(short sourceId, short newId, unsigned char* name, T* record,
                           short* position) override;
    using CPResourceSet_T<T>::DuplicateResource;

protected:
    virtual bool LoadList(short id, CPArray& list) = 0;
    virtual void SaveList(short id, const unsigned char* name, const CPArray& list) = 0;
    // The operation's dialog; the schedule's also edits its calculation.
    virtual bool RunDialog(unsigned char* name, T& record, CPArray& list, bool& hasPlacement,
                           PlacementEmprunt& placement) = 0;
    // The schedule's calculation id, 0 for a predefined operation.
    virtual short PlacementOf(const T&) { return 0; }
    virtual void SetPlacementOf(T&, short) {}
    // The schedule's work after its records went: the operations it produced.
    virtual void AfterRemove(short) {}
    // The calculation the record names, when it names one that exists.
    bool ReadPlacement(const T& record, PlacementEmprunt& placement);

    CPResourceSet& mLists;
};

class VUVCompteOpAutosSet : public VUVCompteOpTemplatesSet_T<OperationAuto> {
public:
    VUVCompteOpAutosSet(VUVCompteServices& compte, CPResourceStorage& storage, VUVCompteAutosSsOpsSet& lists);

protected:
    bool LoadList(short id, CPArray& list) override;
    void SaveList(short id, const unsigned char* name, const CPArray& list) override;
    bool RunDialog(unsigned char* name, OperationAuto& record, CPArray& list, bool& hasPlacement,
                   PlacementEmprunt& placement) override;
    short PlacementOf(const OperationAuto& record) override { return record.placementEmpruntID; }
    void SetPlacementOf(OperationAuto& record, short id) override { record.placementEmpruntID = id; }
    // Operations produced by the removed schedule no longer name it.
    void AfterRemove(short id) override;
};

class VUVCompteOpPredsSet : public VUVCompteOpTemplatesSet_T<OpPredefinie> {
public:
    VUVCompteOpPredsSet(VUVCompteServices& compte, CPResourceStorage& storage, VUVComptePredSsOpsSet& lists);

protected:
    bool LoadList(short id, CPArray& list) override;
    void SaveList(short id, const unsigned char* name, const CPArray& list) override;
    bool RunDialog(unsigned char* name, OpPredefinie& record, CPArray& list, bool& hasPlacement,
                   PlacementEmprunt& placement) override;
};

class VUVCompteSsOpPredsSet : public VUVCompteSortableSet_T<SousOpPredefinie> {
public:
    VUVCompteSsOpPredsSet(VUVCompteServices& compte, CPResourceStorage& storage);
    using CPResourceSet_T<SousOpPredefinie>::EditResource;
    bool EditResource(unsigned char* name, SousOpPredefinie* record) override;
};

class VUVCompteOpGeneratesSet : public CPSortedResourceSet_T<GenerateAuto> {
public:
    VUVCompteOpGeneratesSet(VUVCompteServices& compte, CPResourceStorage& storage);
    unsigned char* GetResourceSetName(unsigned char* name) override;
    unsigned char* GetNewResourceName(unsigned char* name) override;
    using CPResourceSet_T<GenerateAuto>::EncodeResource;
    using CPResourceSet_T<GenerateAuto>::DecodeResource;
    void EncodeResource(short, GenerateAuto* record, const CPDataEncoding& encoding) override {
        record->Encode(encoding);
    }
    void DecodeResource(short, GenerateAuto* record, const CPDataEncoding& encoding) override {
        record->Decode(encoding);
    }
};

class VUVCompteSimulationsSet : public VUVCompteSortableSet_T<Simulation> {
public:
    VUVCompteSimulationsSet(VUVCompteServices& compte, CPResourceStorage& storage);
    using CPResourceSet::RemoveResource;
    // The item's calculation goes with it.
    void RemoveResource(short id, short position) override;
    using CPResourceSet_T<Simulation>::EditResource;
    bool EditResource(unsigned char* name, Simulation* record) override;
};
