// Another account file read operation by operation, with the names of the records
// each operation points to, so that an importer can match them by name. The file
// layer fills the readers and the read-only record sets.
#pragma once

#include "records/MontantSet.h"
#include "records/Operation.h"
#include "records/VUVCompteReaderSets.h"
#include "records/VUVCompteTiersSets.h"

#include <memory>

class CPResourceSet;

class VUVCompteReader {
public:
    VUVCompteReader() = default;
    virtual ~VUVCompteReader() = default;
    VUVCompteReader(const VUVCompteReader&) = delete;
    VUVCompteReader& operator=(const VUVCompteReader&) = delete;

    virtual uint32_t GetDevise() = 0;
    virtual void GetReportValues(MontantSet* values) = 0;
    virtual void GetSumValues(MontantSet* values) = 0;
    virtual bool GetFirstOperation(Operation* op, int32_t* id) = 0;
    virtual bool GetNextOperation(Operation* op, int32_t* id) = 0;
    virtual bool GetFirstSousOperation(DataID operationNumber, SousOperation* sousOp, int32_t* id) = 0;
    virtual bool GetNextSousOperation(DataID operationNumber, SousOperation* sousOp, int32_t* id) = 0;
    virtual bool GetFirstSousOperation(Operation& op, SousOperation* sousOp, int32_t* id) {
        return GetFirstSousOperation(op.header.dataID, sousOp, id);
    }
    virtual bool GetNextSousOperation(Operation& op, SousOperation* sousOp, int32_t* id) {
        return GetNextSousOperation(op.header.dataID, sousOp, id);
    }
    virtual CPResourceSet* GetCategories() = 0;
    virtual CPResourceSet* GetAffectations() = 0;
    virtual CPResourceSet* GetModes() = 0;
    virtual CPResourceSet* GetTitres() = 0;
    virtual CPResourceSet* GetAffaires() = 0;
    virtual CPResourceSet* GetTiers() = 0;

    // The operation with the names of its category, allocation, deal, third party,
    // mode and security (empty for none or a missing record); false past the last.
    bool GetFirstOperation(Operation* op, unsigned char* categorie, unsigned char* affectation,
                           unsigned char* affaire, unsigned char* tiers, unsigned char* mode, unsigned char* titre,
                           int32_t* id);
    bool GetNextOperation(Operation* op, unsigned char* categorie, unsigned char* affectation,
                          unsigned char* affaire, unsigned char* tiers, unsigned char* mode, unsigned char* titre,
                          int32_t* id);
    // A split line with the names of its category, allocation and deal.
    bool GetFirstSousOperation(Operation& op, SousOperation* sousOp, unsigned char* categorie,
                               unsigned char* affectation, unsigned char* affaire, int32_t* id);
    bool GetNextSousOperation(Operation& op, SousOperation* sousOp, unsigned char* categorie,
                              unsigned char* affectation, unsigned char* affaire, int32_t* id);
    bool GetFirstSousOperation(DataID operationNumber, SousOperation* sousOp, unsigned char* categorie,
                               unsigned char* affectation, unsigned char* affaire, int32_t* id);
    bool GetNextSousOperation(DataID operationNumber, SousOperation* sousOp, unsigned char* categorie,
                              unsigned char* affectation, unsigned char* affaire, int32_t* id);

private:
    // first: GetFirst...; else GetNext...
    bool ReadOperation(bool first, Operation* op, unsigned char* categorie, unsigned char* affectation,
                       unsigned char* affaire, unsigned char* tiers, unsigned char* mode, unsigned char* titre,
                       int32_t* id);
    bool ReadSousOperation(bool first, DataID operationNumber, SousOperation* sousOp, unsigned char* categorie,
                           unsigned char* affectation, unsigned char* affaire, int32_t* id);
    void OperationNames(const Operation& op, unsigned char* categorie, unsigned char* affectation,
                        unsigned char* affaire, unsigned char* tiers, unsigned char* mode, unsigned char* titre);
    void SousOperationNames(const SousOperation& sousOp, unsigned char* categorie, unsigned char* affectation,
                            unsigned char* affaire);
};

// The reference sets of a reader, read-only over its file's store: opened once the store
// is, closed before it goes.
struct VUVCompteReaderSets {
    void Open(CPResourceStorage& store);
    void Close();

    std::unique_ptr<VUVCompteReaderCategoriesSet> categories;
    std::unique_ptr<VUVCompteReaderAffectationsSet> affectations;
    std::unique_ptr<VUVCompteReaderModesSet> modes;
    std::unique_ptr<VUVCompteReaderTitresSet> titres;
    std::unique_ptr<VUVCompteReaderAffairesSet> affaires;
    std::unique_ptr<VUVCompteReaderTiersSet> tiers;
};

// Declare, inside a reader of an account file holding its VUVCompteReaderSets in mSets,
// its sets and its own walk of the operations and split lines (the walks with names
// staying the base's).
#define VUV_COMPTE_READER_OVERRIDES                                                                   \
    VUVCompteReaderCategoriesSet* GetCategories() override { return mSets.categories.get(); }         \
    VUVCompteReaderAffectationsSet* GetAffectations() override { return mSets.affectations.get(); }   \
    VUVCompteReaderModesSet* GetModes() override { return mSets.modes.get(); }                        \
    VUVCompteReaderTitresSet* GetTitres() override { return mSets.titres.get(); }                     \
    VUVCompteReaderAffairesSet* GetAffaires() override { return mSets.affaires.get(); }               \
    VUVCompteReaderTiersSet* GetTiers() override { return mSets.tiers.get(); }                        \
    bool GetFirstOperation(Operation* op, int32_t* id) override;                                      \
    bool GetNextOperation(Operation* op, int32_t* id) override;                                       \
    bool GetFirstSousOperation(DataID operationNumber, SousOperation* sousOp, int32_t* id) override;  \
    bool GetNextSousOperation(DataID operationNumber, SousOperation* sousOp, int32_t* id) override;   \
    using VUVCompteReader::GetFirstOperation;                                                         \
    using VUVCompteReader::GetNextOperation;                                                          \
    using VUVCompteReader::GetFirstSousOperation;                                                     \
    using VUVCompteReader::GetNextSousOperation
