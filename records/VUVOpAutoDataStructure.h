// Property tables of the records of an account that live in record sets and shape
// future or selected operations: scheduled and predefined operations, predefined
// split lines, cash-flow simulation items, bank-label rules, saved selections,
// filters and filter sets. The record argument is the record's 16-bit id.
#pragma once

#include "records/VUVDataStructures.h"

enum {
    kVUVSelectionPropertyNames = 379,
    kVUVFilterSetPropertyNames = 389,
    kVUVFilterPropertyNames = 390,
    kVUVOpAutoPropertyNames = 394,
    kVUVOpPredPropertyNames = 395,
    kVUVSousOpPredPropertyNames = 396,
    kVUVSimulationPropertyNames = 397,
    kVUVLibelleTelPropertyNames = 398,
};

// Scheduled and predefined operations: the same reference sets, and 'ssop' is the
// list of predefined split lines saved under the record's sousOpsID in the
// split-line list set.
class VUVSplitListDataStructure : public VUVResourceDataStructure {
protected:
    VUVSplitListDataStructure(const VUVPropertyRow* rows, int16_t count, short nameList, uint32_t recordSize,
                              CPResourceSet* set, CPResourceSet* sousOpsLists, CPResourceSet* sousOpsPred,
                              CPResourceSet* categories, CPResourceSet* affectations, CPResourceSet* modes,
                              CPResourceSet* targets, CPResourceSet* tvas, CPResourceSet* tiers,
                              CPResourceSet* affaires);

    void GetSpecial(short id, const std::vector<unsigned char>& data, int16_t index,
                    void* value) const override;
    bool SetSpecial(short id, std::vector<unsigned char>& data, int16_t index,
                    const void* value) const override;
};

// Scheduled operations add their month filter.
class VUVOpAutoDataStructure : public VUVSplitListDataStructure {
public:
    VUVOpAutoDataStructure(CPResourceSet* set, CPResourceSet* sousOpsLists, CPResourceSet* sousOpsPred,
                           CPResourceSet* categories, CPResourceSet* affectations, CPResourceSet* modes,
                           CPResourceSet* targets, CPResourceSet* tvas, CPResourceSet* tiers,
                           CPResourceSet* affaires);

protected:
    void GetSpecial(short id, const std::vector<unsigned char>& data, int16_t index,
                    void* value) const override;
    bool SetSpecial(short id, std::vector<unsigned char>& data, int16_t index,
                    const void* value) const override;
};

class VUVOpPredDataStructure : public VUVSplitListDataStructure {
public:
    VUVOpPredDataStructure(CPResourceSet* set, CPResourceSet* sousOpsLists, CPResourceSet* sousOpsPred,
                           CPResourceSet* categories, CPResourceSet* affectations, CPResourceSet* modes,
                           CPResourceSet* targets, CPResourceSet* tvas, CPResourceSet* tiers,
                           CPResourceSet* affaires);
};

class VUVSousOpPredDataStructure : public VUVResourceDataStructure {
public:
    VUVSousOpPredDataStructure(CPResourceSet* set, CPResourceSet* categories, CPResourceSet* affectations,
                               CPResourceSet* tvas, CPResourceSet* tiers, CPResourceSet* affaires);
};

class VUVSimulationDataStructure : public VUVResourceDataStructure {
public:
    explicit VUVSimulationDataStructure(CPResourceSet* set);

protected:
    void GetSpecial(short id, const std::vector<unsigned char>& data, int16_t index,
                    void* value) const override;
    bool SetSpecial(short id, std::vector<unsigned char>& data, int16_t index,
                    const void* value) const override;
};

class VUVLibelleTelDataStructure : public VUVResourceDataStructure {
public:
    VUVLibelleTelDataStructure(CPResourceSet* set, CPResourceSet* categories, CPResourceSet* affectations,
                               CPResourceSet* modes, CPResourceSet* tvas, CPResourceSet* tiers,
                               CPResourceSet* affaires);
};

// Saved selections (540-byte masks). Each list field holds the 32-bit id
// (CPHandleTable) of a handle of a 16-bit count and the 16-bit record ids; the twelve month flags are one
// byte each.
class VUVSelectionDataStructure : public VUVResourceDataStructure {
public:
    VUVSelectionDataStructure(CPResourceSet* set, CPResourceSet* categories, CPResourceSet* affectations,
                              CPResourceSet* modes, CPResourceSet* tvas, CPResourceSet* tiers,
                              CPResourceSet* affaires);
    VUVSelectionDataStructure(int16_t nbOfProperties, CPResourceSet* set, CPResourceSet* categories,
                              CPResourceSet* affectations, CPResourceSet* modes, CPResourceSet* tvas,
                              CPResourceSet* tiers, CPResourceSet* affaires);

    // The ids of a list field of mask bytes, and their replacement (the handle is
    // made when the field has none).
    static std::vector<short> GetMaskList(const unsigned char* field);
    static void SetMaskList(unsigned char* field, const std::vector<short>& ids);

protected:
    void GetSpecial(short id, const std::vector<unsigned char>& data, int16_t index,
                    void* value) const override;
    bool SetSpecial(short id, std::vector<unsigned char>& data, int16_t index,
                    const void* value) const override;
};

// Filters: the selection's 39 properties and 'fset', the filter set ('FLTS') that
// holds the filter.
class VUVFilterDataStructure : public VUVSelectionDataStructure {
public:
    VUVFilterDataStructure(CPResourceSet* set, CPResourceSet* categories, CPResourceSet* affectations,
                           CPResourceSet* modes, CPResourceSet* tvas, CPResourceSet* tiers,
                           CPResourceSet* affaires, CPResourceSet* filterSets);
    unsigned char* GetPropertyName(int16_t index, unsigned char* name) const override;

    CPResourceSet* GetFilterSets() const { return mFilterSets; }

protected:
    // 'fset': the name of the filter set that holds the filter (empty for none);
    // setting it to a filter set's name makes the filter that set's first member.
    void GetSpecial(short id, const std::vector<unsigned char>& data, int16_t index,
                    void* value) const override;
    bool SetSpecial(short id, std::vector<unsigned char>& data, int16_t index,
                    const void* value) const override;

private:
    CPResourceSet* mFilterSets;
};

class VUVFilterSetDataStructure : public VUVResourceDataStructure {
public:
    explicit VUVFilterSetDataStructure(CPResourceSet* set);
};
