// An account whose whole content lies in one record database file (type 'CPT5'): the
// account information as one 'CPTI' record, each operation and split line as one record
// ('CPTO', 'CPTS'), and every other table as records of the record store kept in the same
// file. The ids of operations and split lines are the records' refnums; an operation's
// number (dataID) is the account's own, from its 16-bit counter.
//
// A shared file may be open in several processes: the changes one makes reach the
// others through the handlers when they next take the file, as replayed changes.
// Nothing in the application makes or opens these files; tests and tools do.
#pragma once

#include "account/KMBSDBCompteHandlers.h"
#include "account/VUVCompte.h"
#include "core/CPFileAlias.h"
#include "core/CPFiles.h"
#include "database/CPSimpleDBFullMemoryFile.h"
#include "database/CPSimpleDBResourceStorage.h"
#include "account/VUVCompteOnSets.h"

#include <memory>
#include <set>
#include <unordered_map>
#include <vector>

constexpr uint32_t kKMBSDBCompteType = CPFourCC("CPT5");
constexpr uint32_t kKMBSDBCreator = CPFourCC("VuvP");
constexpr uint32_t kKMBSDBContentVersion = 1;
// The cursor shown while an account is copied.
constexpr short kKMBSDBBusyCursor = 980;

// The split lines of each operation number, in file order: what a walk of the split
// records would find, kept as the records change.
class KMBSDBSousOperationIndex {
public:
    void Clear();
    // One walk of the split records.
    void Build(KMBSDBSousOperationHandler& handler);
    void Track(uint16_t operation, uint32_t refnum);
    void Untrack(uint32_t refnum);
    // A line moved from one refnum to another.
    void Move(uint32_t from, uint32_t to);
    // The first line of the operation whose refnum is above after (0: from the start).
    bool Next(uint16_t operation, uint32_t after, uint32_t* refnum) const;

private:
    std::unordered_map<uint16_t, std::set<uint32_t>> mLines;
    std::unordered_map<uint32_t, uint16_t> mOwners; // refnum -> operation number
};

class KMBSDBCompte : public VUVCompteOnSets<VUVCompte>, public KMBSDBCompteOwner {
public:
    // shared: the file is made (or opened) for several processes at once.
    explicit KMBSDBCompte(const FSSpec& file, bool shared = false);
    ~KMBSDBCompte() override;

    void ICompte(bool create, bool useStream, bool third) override;

    // ---- identity
    unsigned char* GetName(unsigned char* name) override;
    void GetCompteIdentifier(FSSpec& file) override { file = mFileSpec; }
    bool IsTheSameCompte(const FSSpec& file) override { return CPEqualFileSpec(file, mFileSpec); }
    CPResourceStorage* GetResourceStorage() override { return mStore.get(); }
    CPAliasResourceSet* GetAliasHandler() override { return mAliases.get(); }
    void GetAliasRelativeFileSpec(FSSpec* file) override { *file = mFileSpec; }

    virtual VUVCompteNotesStyleSet* GetCompteNotesStyle() { return mSets.GetCompteNotesStyle(); }

    // ---- account information
    VUV_COMPTE_INFOS_SETTINGS;
    const CompteInfos& GetInfos() const { return mInfos; }

    // ---- operations and split lines
    // ProtectedAddOperation stores a new operation: a fresh number unless keepNumber, the
    // counters moved on. A number or counter past 16 bits is refused before anything is
    // written.
    VUV_COMPTE_STORED_OPERATIONS;

    // ---- changes of another process, told by the handlers
    void OperationAdded(int32_t id, Operation& op) override;
    void OperationModified(int32_t oldId, Operation& oldOp, int32_t newId, Operation& newOp) override;
    void OperationDeleted(int32_t id, Operation& op) override;
    void OperationMoved(int32_t, int32_t) override {}
    void SousOperationAdded(int32_t id, SousOperation& sousOp) override;
    void SousOperationModified(int32_t oldId, SousOperation& oldSousOp, int32_t newId,
                               SousOperation& newSousOp) override;
    void SousOperationDeleted(int32_t id, SousOperation& sousOp) override;
    void SousOperationMoved(int32_t from, int32_t to) override;
    // Takes over an information record another process wrote; nothing is written back.
    void SetInformations(const CompteInfos& infos) override;

    // ---- file services
    // Stores the information record (the only 'CPTI' record of the file).
    virtual void WriteInformations();
    // Recounts the operations and their sums; a mismatch asks before it is taken.
    virtual void ScanCompteFile(bool useStream);
    // Replays the changes other processes made to a shared file.
    void UpdateSharedData();
    // A bulk change: one change of the file, the information with it, written and
    // synced once at its end (a process stopped before leaves the file as it was; a
    // shared file takes each change as it comes). Bulk changes nest.
    void BeginBulk();
    void EndBulk();
    // Copies this account into an open, new version-5 account; devise 0 keeps the
    // source's currency. The copy ends with this account's balance.
    virtual void CopyToCompte(KMBSDBCompte& target, CPProgress* dialog, uint32_t devise, uint32_t historyDate);
    using VUVCompte::CopyToCompte;
    // The text lines of an operation, beside the private writes of its records.
    using VUVCompte::WriteOperation;
    using VUVCompte::WriteSousOperation;

    CPSimpleDBFullMemoryFile* GetDatabase() const { return mDatabase.get(); }
    CPSimpleDBResourceStorage* GetStore() const { return mStore.get(); }
    KMBSDBCompteInfosHandler* GetInfosHandler() const { return mInfosHandler.get(); }
    KMBSDBOperationHandler* GetOperationHandler() const { return mOperationHandler.get(); }
    KMBSDBSousOperationHandler* GetSousOperationHandler() const { return mSousOperationHandler.get(); }
    void SetConverted(bool converted);

protected:
    virtual void NewCompteFile();
    virtual void LoadCompteFile();

private:
    friend class KMBSDBCompteCopyMaker;

    // Reads an existing file without opening it for writing: information, password,
    // every operation and split line and every record-store descriptor. Returns the file
    // opened read-only, whose memory copy the writing opening takes over, and what its
    // records hold for the record store.
    std::unique_ptr<CPSimpleDBFullMemoryFile> CheckFile(bool useStream, CPSimpleDBResourceEntries* entries);
    // The information record read (its file version checked), without the password.
    void ReadInformations();
    // One walk of every record of file, the handlers made over it, each checked and
    // decoded from the memory copy's bytes: the operations counted for the recount, each
    // split line into the lines' index, each record-store descriptor into entries. A
    // damaged record stops it with its code (1300 to 1309), as reading that record alone
    // would.
    void ReadRecords(CPSimpleDBFullMemoryFile& file, CPSimpleDBResourceEntries* entries);

    void ReadOperation(int32_t id, Operation* op);
    void WriteOperation(int32_t id, Operation& op);
    void WriteSousOperation(int32_t id, SousOperation& sousOp);

    FSSpec mFileSpec;
    bool mShared;
    CompteInfos mInfos;
    std::unique_ptr<CPSimpleDBFullMemoryFile> mDatabase;
    std::unique_ptr<CPSimpleDBResourceStorage> mStore;
    std::unique_ptr<KMBSDBCompteInfosHandler> mInfosHandler;
    std::unique_ptr<KMBSDBOperationHandler> mOperationHandler;
    std::unique_ptr<KMBSDBSousOperationHandler> mSousOperationHandler;
    std::unique_ptr<CPAliasResourceSet> mAliases;
    KMBSDBSousOperationIndex mLines;
    int mBulkDepth = 0;
    bool mInfosDirty = false;
    std::unique_ptr<CPSimpleDBFastAdd> mFastAdd;
    // The last operation GetNthOperation gave, so that a walk by position is linear.
    int32_t mNthNumber = 0;
    uint32_t mNthRefnum = 0;
    // An operation or split line read from the memory copy (false when the copy is not
    // in step with the file: read it through its handler); its checksum is checked unless
    // the opening's walk has just checked every record.
    template <class T, class Handler> bool FromMemory(Handler& handler, uint32_t refnum, T* record);
    template <class T, class Handler> bool NextInMemory(Handler& handler, uint32_t* refnum, T* record);
    // The opening's walk is over, or a change may have moved what it checked.
    void ForgetChecked() { mChecked = false; }
    // Every record of the memory copy passed the opening's walk, and nothing changed since.
    bool mChecked = false;
    // The operations counted by the opening's walk, for the recount.
    struct Recount {
        bool fresh = false;
        uint32_t count = 0;
        uint32_t highest = 0;
        MontantSet sums;
    } mRecount;
};
