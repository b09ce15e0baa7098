// What the account's table classes share: their names from string list 359, the
// account's index set, the sortable typed base that converts its records with their
// own Encode and Decode, and the record-size guard of the stored-form readers.
#pragma once

#include "core/CPException.h"
#include "core/CPResourceSet_T.h"
#include "core/CPString.h"
#include "records/VUVCompteServices.h"
#include "records/VUVEncodedSet_T.h"

#include <cstring>

// Display names of the account's sets and proposed names of their new records.
enum : short { kVUVCompteTableStrings = 359, kVUVTVATableStrings = 633 };
// The VAT rates' set name and new rate name (list 633), for the account's and the group's.
enum : short { kVUVTVASetNameIndex = 9, kVUVTVANewNameIndex = 10 };

// Item index of string list listId into name (at most 255 characters).
inline unsigned char* VUVCopySetText(short listId, short index, unsigned char* name) {
    CPString text{listId, index};
    const unsigned char* bytes = text;
    std::memcpy(name, bytes, size_t(bytes[0]) + 1);
    return name;
}

// The account's index set; a sortable set cannot be built before it exists.
inline CPResourceSet& VUVCompteIndexSet(VUVCompteServices& compte) {
    CPResourceSet* indexes = compte.GetResourcesIndexes();
    if (!indexes) throw CPException(kParamErr);
    return *indexes;
}

// A sortable table of the account over record T, named from string list 359 (or
// another list for the VAT rates); its records convert themselves.
template <class T> class VUVCompteSortableSet_T : public VUVEncodedSortableSet_T<T> {
public:
    VUVCompteSortableSet_T(VUVCompteServices& compte, CPResourceStorage& storage, uint32_t type,
                           short sortIndexId, short nameIndex, short newNameIndex,
                           short listId = kVUVCompteTableStrings)
        : VUVEncodedSortableSet_T<T>(storage, type, VUVCompteIndexSet(compte), sortIndexId), mCompte(compte),
          mListId(listId), mNameIndex(nameIndex), mNewNameIndex(newNameIndex) {}

    VUVCompteServices& GetCompte() { return mCompte; }

    unsigned char* GetResourceSetName(unsigned char* name) override {
        return VUVCopySetText(mListId, mNameIndex, name);
    }
    unsigned char* GetNewResourceName(unsigned char* name) override {
        return VUVCopySetText(mListId, mNewNameIndex, name);
    }

protected:
    VUVCompteServices& mCompte;
    short mListId, mNameIndex, mNewNameIndex;
};

// For the life of a scope the set takes records of any length (-1); its own record
// size comes back when the scope ends, also when a failure passes through.
class VUVStackResourceSize {
public:
    explicit VUVStackResourceSize(CPResourceSet& set) : mSet(set), mSaved(set.GetResourceSize()) {
        mSet.SetResourceSize(kCPVariableResourceSize);
    }
    ~VUVStackResourceSize() { mSet.SetResourceSize(mSaved); }
    VUVStackResourceSize(const VUVStackResourceSize&) = delete;
    VUVStackResourceSize& operator=(const VUVStackResourceSize&) = delete;

private:
    CPResourceSet& mSet;
    uint32_t mSaved;
};
