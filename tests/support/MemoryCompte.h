// An account kept in memory, for tests of the account document and of what works
// over it. It stores operations and split lines as the account file does: blocks
// appended in order, ids that never change, deleted blocks kept, operations numbered
// 1, 3, 5… (a kept number lifts the counter above it), and the file's numbering
// limit. Its record sets live in a MemoryResourceStorage.
//
// Built with KAMBRIO_ACCOUNT_ON_FILE (the account.on-file run), the same name is a
// real version-3 account file in a temporary folder of its own: the tests that take
// it run a second time over the file the application opens.
#pragma once

#ifdef KAMBRIO_ACCOUNT_ON_FILE

#include "account/VUV3Compte.h"
#include "tests/support/TempFolder.h"

#include <memory>
#include <string>

// The folder comes first so that it outlives the file; files kept from the account
// share it, to outlive the account.
struct MemoryCompteFolder {
    std::shared_ptr<TempFolder> fileFolder = std::make_shared<TempFolder>();
};

class MemoryCompte : private MemoryCompteFolder, public VUV3Compte {
public:
    // name and folder: the account's identity, as in memory; the file itself lies in
    // a folder of its own, so that no two accounts of a test share one. The encoding
    // is the file's own.
    explicit MemoryCompte(const char* name = "Compte courant", const char* folder = "/comptes",
                          CPDataEncoding encoding = CPMacIntelEncoding());
    // Tells that it closes while it is still this account: the file's own destructor
    // would tell it with the file's name and no identity of its own.
    ~MemoryCompte() override;

    // Opens the file, made new unless another account's was copied in.
    void Open();
    void SaveSettings() { SavePreferences(); }

    // The account's files kept past the account (a closed account's records, for the
    // file opened again). Taken while the account closes, they are the files as its
    // closing leaves them: what it still holds in memory (a record's new name) reaches
    // its file with the closing.
    struct KeptStore;
    // The file as a store: assigning another account's (or kept files), before this one
    // opens, copies that account's file (records and operations) into this one's.
    struct FileStore {
        MemoryCompte& compte;
        FileStore& operator=(const FileStore& from);
        FileStore& operator=(const KeptStore& from);
        // The raw bytes of a record, as the file stores them (big-endian); empty when
        // there is none.
        std::string Bytes(uint32_t type, short id) const;
    };
    struct KeptStore {
        std::shared_ptr<TempFolder> files;
        KeptStore& operator=(const FileStore& from);
    };
    FileStore Store() { return FileStore{*this}; }
    // Many changes written with one sync at the end, as an import makes them: for a
    // test's setup of thousands of operations.
    using Bulk = VUV3StackCompteBulk;

    unsigned char* GetName(unsigned char* name) override;
    // The account under another name (Mac Roman), as a renamed file.
    void Rename(const char* name);
    void GetCompteIdentifier(FSSpec& file) override { file = mIdentity; }
    void GetAliasRelativeFileSpec(FSSpec* file) override { *file = mIdentity; }
    bool IsTheSameCompte(const FSSpec& file) override;
    // Other accounts are known by their identities only, which are no files: as in
    // memory, nothing is read from or left in them.
    bool ReadReportValues(const FSSpec& file, MontantSet* values) override {
        return VUVCompte::ReadReportValues(file, values);
    }
    void PostVirementCreateEventToCompte(const FSSpec&, int32_t, const Operation&, bool) override {}
    void PostVirementUpdateEventToCompte(const FSSpec&, int32_t, const Operation&, bool) override {}
    void PostVirementConvertEventToCompte(const FSSpec&, const Operation&, bool) override {}
    void PostVirementKillEventToCompte(const FSSpec&, const Operation&) override {}

    // The file the account lives in.
    FSSpec FileSpec() const { return mFile; }

private:
    FSSpec mIdentity;
};

#else

#include "account/VUVCompteOnSets.h"
#include "tests/support/MemoryResourceStorage.h"

#include <string>
#include <unordered_map>
#include <vector>

class MemoryCompte : public VUVCompteOnSets<VUVCompte> {
public:
    // A store kept past the account (a closed account's records, for opening again).
    using KeptStore = MemoryResourceStorage;

    // name: the account's name (and its file's); encoding: the record store's.
    explicit MemoryCompte(const char* name = "Compte courant", const char* folder = "/comptes",
                          CPDataEncoding encoding = CPMacIntelEncoding());
    ~MemoryCompte() override;

    // Makes the sets, loads the settings and initialises the account base.
    void Open();
    // Writes the settings, as closing does.
    void SaveSettings() { SavePreferences(); }

    // ---- identity
    unsigned char* GetName(unsigned char* name) override;
    void GetCompteIdentifier(FSSpec& file) override { file = mFile; }
    // The account under another name (Mac Roman), as a renamed file.
    void Rename(const char* name);
    bool IsTheSameCompte(const FSSpec& file) override;
    CPResourceStorage* GetResourceStorage() override { return &mWrites; }
    MemoryResourceStorage& Store() { return mStore; }
    // In memory every change is already as cheap as in a bulk of them.
    struct Bulk {
        explicit Bulk(MemoryCompte&) {}
    };
    // While set, every write to the account's records fails as on a full or failing
    // disk; reads go on.
    void FailWrites(bool fail) { mWrites.failWrites = fail; }

    // The notes pages, kept in the notes sets as the file account keeps them.
    using VUVCompte::GetNote;
    using VUVCompte::SetNote;
    void GetNote(short id, unsigned char* name, CPText& text) override;
    bool SetNote(short id, const unsigned char* name, const CPText& text) override;
    void DeleteNote(short id) override;
    CPAliasResourceSet* GetAliasHandler() override { return &mAliases; }
    void GetAliasRelativeFileSpec(FSSpec* file) override { *file = mFile; }

    // ---- stored attributes
    VUVTypeOfCompte GetType() override { return mType == 0 ? 1 : mType; }
    void SetType(VUVTypeOfCompte type) override;
    // An account without a currency of its own counts in the group's main currency, as a file does.
    uint32_t GetCompteDevise() override;
    void SetCompteDevise(uint32_t devise) override;
    bool GetPassword(unsigned char* password) override;
    void SetPassword(bool has, const unsigned char* password) override;
    void GetRemiseInfos(RemiseInfos& infos) override { infos = mListPrefs.remiseInfos; }
    void SetRemiseInfos(const RemiseInfos& infos) override;
    bool HasTVA() override { return mHasTVA; }
    void SetHasTVA(bool has) override { mHasTVA = has; }
    bool HasNoPiece() override { return mHasNoPiece; }
    void SetHasNoPiece(bool has) override { mHasNoPiece = has; }
    bool HasTitres() override { return mHasTitres; }
    void SetHasTitres(bool has) override;
    bool GetGenerateOpAuto() override { return mGenerateOpAuto; }
    void SetGenerateOpAuto(bool generate) override { mGenerateOpAuto = generate; }
    uint32_t GetLockDate() override { return mLockDate; }
    void SetLockDate(uint32_t date) override;

    // ---- sums
    using VUVCompte::GetReportValues;
    void GetReportValues(MontantSet* values) override { *values = mReport; }
    void SetReportValues(const MontantSet& values) override;
    using VUVCompte::SetReportValues;
    void GetSumsValues(MontantSet* values) override { *values = mTotal; }
    void SetSumsValues(const MontantSet& values) override { mTotal = values; }

    // ---- operations and split lines
    int32_t GetNbOfOperations() override { return mNbOfOperations; }
    using VUVCompte::AddOperation;
    void AddOperation(Operation& op, int32_t* id, bool keepNumber) override;
    using VUVCompte::ModifyOperation;
    void ModifyOperation(int32_t id, const Operation& op) override;
    using VUVCompte::DeleteOperation;
    void DeleteOperation(int32_t id) override;
    using VUVCompte::AddSousOperation;
    void AddSousOperation(int32_t operationId, SousOperation& sousOp, int32_t* sousOpId) override;
    using VUVCompte::ModifySousOperation;
    void ModifySousOperation(int32_t operationId, SousOperation& newSousOp, int32_t sousOpId) override;
    using VUVCompte::DeleteSousOperation;
    void DeleteSousOperation(int32_t operationId, int32_t sousOpId) override;

    using VUVCompte::GetOperation;
    void GetOperation(int32_t id, Operation* op) override;
    bool FindOperation(DataID number, Operation* op, int32_t* id) override;
    bool GetFirstOperation(Operation& op, int32_t& id) override;
    bool GetNextOperation(Operation& op, int32_t& id) override;
    bool GetNthOperation(int32_t n, Operation* op, int32_t* id) override;
    using VUVCompte::GetSousOperation;
    void GetSousOperation(int32_t id, SousOperation* sousOp) override;
    using VUVCompte::GetFirstSousOperation;
    using VUVCompte::GetNextSousOperation;
    bool GetFirstSousOperation(DataID operationNumber, SousOperation* sousOp, int32_t* id) override;
    bool GetNextSousOperation(DataID operationNumber, SousOperation* sousOp, int32_t* id) override;

private:
    struct Block {
        bool isOperation;
        Operation op;
        SousOperation sousOp;
    };
    static constexpr int32_t kFirstId = 512, kBlockSize = 256;
    Block& BlockAt(int32_t id, bool operation);
    int32_t Append(Block block);
    // The block index after a cursor id; 0 for a start.
    size_t IndexAfter(int32_t id) const;
    // Keeps the live operation of a number, and the split blocks ever made for it, known.
    void IndexOperation(size_t block);
    void IndexSplit(DataID operation, size_t block);

    FSSpec mFile;
    MemoryResourceStorage mStore;
    FailingResourceStorage mWrites{mStore};
    CPAliasResourceSet mAliases;
    std::vector<Block> mBlocks;
    // By operation number: the block of its live operation, and the blocks (rising)
    // of the splits made for it, deleted or not, so that no lookup walks every block.
    std::unordered_map<DataID, size_t> mOperationBlocks;
    std::unordered_map<DataID, std::vector<size_t>> mSplitBlocks;
    uint32_t mAutoIncrement = 0;
    int32_t mNbOfOperations = 0;
    MontantSet mTotal, mReport;
    uint32_t mLockDate = 0, mDevise = 0;
    VUVTypeOfCompte mType = 0;
    unsigned char mPassword[256] = {}; // scrambled
    bool mHasTVA = false, mHasNoPiece = false, mHasTitres = false, mGenerateOpAuto = false;
    bool mOpen = false;
};

#endif
