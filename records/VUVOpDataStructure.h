// Property tables of the records of an account held in memory: operations, their
// split lines, and the complement line of an operation (the part of its amount
// that its split lines leave uncovered). The three share one numbering and one
// list of display names, so an index names the same property in all three.
#pragma once

#include "records/VUVDataStructures.h"

class VUVCompteServices;

enum { kVUVOpPropertyNames = 634, kVUVOpStatusNames = 350 };
enum { kVUVOpStatusPrevue = 22, kVUVOpStatusEngagee = 25, kVUVOpStatusPointee = 28 };

// What the three tables share: the account whose tables resolve references (a
// name that no record bears adds one), and the text forms of the month and status.
class VUVOperationDataStructure : public VUVDataStructure {
public:
    using VUVDataStructure::GetProperty;
    using VUVDataStructure::SetProperty;
    void GetProperty(const void* record, int16_t index, CPString& text) const override;
    void SetProperty(void* record, int16_t index, CPString& text) const override;

    VUVCompteServices* GetCompte() const { return mCompte; }

protected:
    VUVOperationDataStructure(VUVCompteServices* compte, const VUVPropertyRow* rows, uint32_t recordSize);
    CPResourceSet* GetTargetSet(int16_t target) const override;
    bool CreatesMissingReferences() const override { return true; }

private:
    VUVCompteServices* mCompte;
};

class VUVOpDataStructure : public VUVOperationDataStructure {
public:
    explicit VUVOpDataStructure(VUVCompteServices* compte);
    bool FindPropertyIndex(const unsigned char* name, int16_t& index) const override;
};

class VUVSousOpDataStructure : public VUVOperationDataStructure {
public:
    explicit VUVSousOpDataStructure(VUVCompteServices* compte);
};

// The record is an Operation; 'mont' is its amount less the total of its split lines.
class VUVOpCompDataStructure : public VUVOperationDataStructure {
public:
    explicit VUVOpCompDataStructure(VUVCompteServices* compte);

protected:
    void GetSpecial(const void* record, int16_t index, void* value) const override;
};
