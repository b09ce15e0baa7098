// The account the application opens: a version-3 account file. Its record sets and
// settings live in the file's resource fork; its operations and split lines are the
// 256-byte blocks of the data fork (see VUV3CompteLayout.h), read once at opening and
// served from memory. Every change is written through and synced before its call
// returns; a bulk change (VUV3StackCompteBulk) syncs once at its end.
#pragma once

#include "account/VUV3CompteBlockIndex.h"
#include "account/VUV3CompteLayout.h"
#include "account/VUVCompteOnSets.h"
#include "account/VUVMacCompte.h"
#include "app/CMacFileStream.h"
#include "app/MacResourceStorage.h"

#include <functional>
#include <memory>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

// Texts of the account file (list 351 shared with the account, list 433 its own).
enum : short {
    kVUV3VolumeLockedIndex = 10,    // 351
    kVUV3BadVersionIndex = 11,      // 351
    kVUV3DamagedFileIndex = 12,     // 351
    kVUV3CompteFileStrings = 433,
    kVUV3ConvertedQuestionIndex = 5,
    kVUV3NumberingFullIndex = 20,
    kVUV3ComptePromptStrings = 353,
    kVUV3CorrectTotalsIndex = 27,
    kVUV3CheckProgressIndex = 76,
    kVUV3PasswordStrings = 378,
};

constexpr uint32_t kVUV3CompteType = CPFourCC('C', 'P', 'T', '3');
constexpr uint32_t kVUV3CompteCreator = CPFourCC('V', 'u', 'v', 'P');
// Refuses (with the numbering-full text) an operation number, or the counter after
// it, that the file's 16-bit fields cannot hold.
void VUV3CheckNumbering(uint64_t number, uint64_t nextCounter);

// Thirty days: within them an opening reuses the totals saved at the last closing.
constexpr uint32_t kVUV3ReloadDelay = 2592000;

class VUV3KeptAreas;

struct VUV3CompteOptions {
    bool fixTVA = false;
    bool recordOrigine = false;
    bool convertGroup = false;
    uint32_t deviseOrigine = 0;
    bool clearOrigine = false;
    bool noObjectStream = false;
    // A look: both forks are opened for reading; what the opening corrects stays in
    // memory, nothing is written, and every change afterwards is refused (kWrPermErr).
    bool readOnly = false;
    // Where the account's block area comes from and goes back to when it is large:
    // the pool of what owns the accounts (the container), null for none.
    std::shared_ptr<VUV3KeptAreas> keptAreas;
};

// Large block areas given back by closed accounts, kept for the next ones: a file read
// over pages already in hand costs one copy, while fresh pages cost the system's
// zeroing first, which was most of an opening. They are not marked free for the
// system to take: on a machine short of memory it takes them at once, and the next
// opening pays twice. Every area it still keeps goes back to the system with it.
class VUV3KeptAreas {
public:
    VUV3KeptAreas() = default;
    VUV3KeptAreas(const VUV3KeptAreas&) = delete;
    VUV3KeptAreas& operator=(const VUV3KeptAreas&) = delete;
    ~VUV3KeptAreas();
    // The smallest kept mapping that holds size bytes, cut to size; null for none.
    void* Take(size_t size);
    // Keeps a mapping of size bytes, or unmaps it when the kept ones are enough.
    void Give(void* p, size_t size) noexcept;
    // The bytes kept now.
    size_t KeptBytes() const;

private:
    // Room for the areas of a few large accounts open in turn or together.
    static constexpr size_t kMostKept = size_t(32) << 20;
    static constexpr size_t kMostAreas = 8;
    mutable std::mutex mLock;
    std::vector<std::pair<void*, size_t>> mAreas;
    size_t mBytes = 0;
};

// Memory of an account's block area. Elements are left uninitialised when the vector
// grows (the file's bytes are read over them at once), and a large area lives in its
// own mapping backed by huge pages where the system offers them: a 25,000-operation
// account is some 7 MB, and faulting it in 4 KiB pages costs more than reading it.
// A large area is taken from the kept ones when there is one that holds it, and goes
// back to them (kept null: straight to the system).
struct VUV3AreaAllocatorBase {
    static void* Allocate(size_t bytes, VUV3KeptAreas* kept);
    static void Deallocate(void* p, size_t bytes, VUV3KeptAreas* kept) noexcept;
    // Gives the small pages of a large area past its used bytes back to the system
    // (the rest of its last huge page among them); they read as zeros when the area
    // grows into them again.
    static void ReleaseUnused(void* p, size_t used, size_t capacity) noexcept;
};

template <class T> struct VUV3AreaAllocator : VUV3AreaAllocatorBase {
    using value_type = T;
    VUV3AreaAllocator() = default;
    explicit VUV3AreaAllocator(std::shared_ptr<VUV3KeptAreas> kept) noexcept : keptAreas(std::move(kept)) {}
    template <class U> VUV3AreaAllocator(const VUV3AreaAllocator<U>& other) noexcept : keptAreas(other.keptAreas) {}
    T* allocate(size_t n) { return static_cast<T*>(Allocate(n * sizeof(T), keptAreas.get())); }
    void deallocate(T* p, size_t n) noexcept { Deallocate(p, n * sizeof(T), keptAreas.get()); }
    template <class U> void construct(U* p) noexcept { ::new (static_cast<void*>(p)) U; }
    template <class U, class... A> void construct(U* p, A&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<A>(args)...);
    }
    // Any of them frees what another allocated: the areas are plain memory or mappings.
    template <class U> bool operator==(const VUV3AreaAllocator<U>&) const noexcept { return true; }
    std::shared_ptr<VUV3KeptAreas> keptAreas;
};

class VUV3Compte : public VUVCompteOnSets<VUVMacCompte> {
public:
    explicit VUV3Compte(const FSSpec& file, const VUV3CompteOptions& options = {});
    // Closes: saves the totals' state and the settings when the account was loaded.
    ~VUV3Compte() override;

    // Creates (create) or opens the file; useStream allows the saved totals state.
    void ICompte(bool create, bool useStream, bool third) override;
    // The repairs and conversions it was opened with.
    const VUV3CompteOptions& GetOptions() const { return mOptions; }
    // The register shown, opened in a window of its own when the account has none
    // (its lines taken back from the totals), turned to its balances panel n when
    // n > 0.
    void DoUserShowListe(short panel) override;
    void DoUserShowInternet() override;

    // ---- identity

    VUVCompteNotesStyleSet* GetCompteNotesStyle() override { return mSets.GetCompteNotesStyle(); }
    CPAliasResourceSet* GetAliasHandler() override { return &mAliases; }

    // ---- header fields and sums
    VUV_COMPTE_INFOS_SETTINGS;
    bool GetTotauxStamp(uint64_t* stamp) override;
    virtual short GetCurrentPane() { return GetDefaultPrefsPane(); }

    // ---- operations and split lines; ids are block offsets in the data fork
    VUV_COMPTE_STORED_OPERATIONS;

    // Through the index of numbers, not a walk.
    bool FindOperation(DataID number, Operation* op, int32_t* id) override;
    // Counted on from the position cursor when the operation lies at or after it, so
    // that asking each operation's place in turn is linear.
    bool GetOperationIndex(int32_t id, uint32_t* index) override;

    // The index of the blocks is what a walk of the area finds, and the position
    // cursor names the operation it counted. Debug builds check it after each change
    // once SetValidating is on (a walk of the area each time: for tests).
    bool Valid() const;
    void SetValidating(bool on) { mValidating = on; }

    // ---- file services
    virtual void WriteInformations();
    void WriteInformationsAfter(const std::function<void()>& change);
    // Makes a bulk change sync once: nested calls count, the last end syncs.
    void BeginBulk() { ++mBulkDepth; }
    void EndBulk();
    // The numbering counter, for tests and the copy makers.
    uint16_t GetAutoIncrement() const { return mInfos.autoIncrement; }
    const VUV3CompteInfos& GetInfos() const { return mInfos; }

    // Copies this account into an open target (a new account), or into a new file at
    // that place (any file there is replaced). historyDate 0: a plain copy. A copy
    // converted to another currency needs the group's converter: devise must be 0.
    virtual void CopyToCompte(VUV3Compte& target, uint32_t devise, uint32_t historyDate);
    virtual void CopyToFile(const FSSpec& file, uint32_t devise, uint32_t historyDate);
    // The same with a progress dialog; another kind of account gets the generic copy.
    void CopyToFile(const FSSpec& file, CPProgress* dialog, uint32_t devise, uint32_t historyDate) override;
    void CopyToCompte(VUVCompte& target, CPProgress* dialog, uint32_t devise, uint32_t historyDate) override;

protected:
    virtual void NewCompteFile();
    virtual void LoadCompteFile();
    virtual void ScanCompteFile(bool useStream);
    virtual void CheckCompteData();
    virtual bool LoadCompteStream();
    virtual void SaveCompteStream();

private:
    friend class VUV3CompteCopyMaker;

    // The area offset of a block id of the live area, checked; throws kParamErr.
    size_t AreaOffset(int32_t id, CompteFileDataType kind) const;
    int32_t IdOf(size_t offset) const;
    int32_t NextId() const;
    // Writes bytes at a file offset, and the same into the area when inArea.
    void WriteAt(int32_t fileOffset, const void* bytes, int32_t count);
    void RewriteOperation(int32_t id, const Operation& op);
    void RewriteSousOperation(int32_t id, const SousOperation& sousOp);
    int32_t AppendBlock(const unsigned char block[kVUV3CompteBlockSize]);
    void ReadOperationAt(size_t offset, Operation& op) const;
    // Whether the operation block at that area offset needs one of the changes
    // CheckCompteData makes without options.
    bool CheckNeedsChange(size_t position) const;
    // The area offset of the first live operation at or after position.
    bool LiveOperationFrom(size_t& position) const;
    // Indexes the whole area again (after it was replaced or cut).
    void IndexArea();
    // A block of the area changed from what it was.
    void Reindex(size_t offset, const VUV3CompteBlockIndex::Entry& before);
    void CheckValid() const;
    // Flushes the data fork unless a bulk change is running.
    void Sync();
    void WriteHeaderAndSync();
    // Cuts and syncs what the opening left past the blocks, once.
    void CutTail();
    // Writes the blocks a bulk change appended in one go; they go out before anything
    // is written after them and before the bulk's sync.
    void WriteUnwrittenBlocks();
    [[noreturn]] static void ThrowDamaged();
    // Whether a write goes to the file: always, except for a read-only opening, whose
    // opening keeps its corrections in memory and which refuses changes once loaded.
    bool WritesToFile();

    VUV3CompteOptions mOptions;
    CPMacPowerPCEncoding mEncoding;
    CPAliasResourceSet mAliases;
    VUV3CompteInfos mInfos;
    std::vector<unsigned char, VUV3AreaAllocator<unsigned char>> mArea;
    std::vector<unsigned char> mObjectStream;
    bool mHasObjectStream = false;
    bool mSetsOpen = false;
    int mBulkDepth = 0;
    bool mHeaderDirty = false;
    bool mTailToCut = false;
    // Within a bulk change, where the blocks appended and not yet written begin in the
    // area; -1 when every block is in the file.
    int64_t mUnwrittenFrom = -1;
    // The header as the file holds it (encoded), so that a write that would change
    // nothing but its date is left out.
    unsigned char mHeaderImage[kVUV3CompteHeaderSize] = {};
    bool mHeaderImageKnown = false;
    // The totals' state that the file still holds past its blocks (not cut yet): a
    // closing that would write the same state again leaves the file as it is.
    std::vector<unsigned char> mStateInFile;
    bool mStateStillInFile = false;
    VUV3CompteBlockIndex mIndex;
    // The last operation GetNthOperation gave: a walk by position goes on from it.
    // Forgotten whenever the live operations change.
    int32_t mNthNumber = 0;
    size_t mNthOffset = 0;
    bool mValidating = false;
};

// Brackets a bulk change of a version-3 account: one sync at the end.
class VUV3StackCompteBulk {
public:
    explicit VUV3StackCompteBulk(VUV3Compte& compte) : mCompte(compte) { mCompte.BeginBulk(); }
    ~VUV3StackCompteBulk() {
        try {
            mCompte.EndBulk();
        } catch (...) {
            // A destructor passes nothing on: a failure to close here is dropped.
        }
    }
    VUV3StackCompteBulk(const VUV3StackCompteBulk&) = delete;
    VUV3StackCompteBulk& operator=(const VUV3StackCompteBulk&) = delete;

private:
    VUV3Compte& mCompte;
};
