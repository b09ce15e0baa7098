// A resource fork open for writing whose every change is made durable by a small
// write-ahead journal beside the file, so that one change costs one short append and
// one data sync whatever the size of the fork.
//
// The journal "._._<name>.journal" (hidden like sidecars; a name the program can never
// give a file, so it is nobody's sidecar) holds a header (magic, version, salt, hash of
// the fork it applies to, checksum) and entries (length, sequence number, checksum over
// salt, sequence and payload, payload). Opening replays the entries that follow the
// header in sequence with sound checksums over the fork whose hash the header names; a
// torn last entry ends the replay. The journal is folded into a compact fork in the
// sidecar (written atomically) when it grows past the fork's size and on closing, which
// removes it: a closed file has a plain fork and no journal. A journal left by a crash
// is replayed by the next open, or folded by whoever reads or replaces the fork first;
// one damaged in its middle is kept beside the file (see PlatformDamagedForkJournalPath).
//
// Calls return a platform code (kNoErr on success); the fork in memory changes only
// when the change is on disk.
#pragma once

#include "platform/Files.h"
#include "platform/ResourceFork.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class PlatformJournaledFork {
public:
    using Record = PlatformResource;

    // permission as for data forks; for writing, the fork's in-use lock is taken
    // (kPermErr while another open holds it). kEofErr for a file without a fork,
    // kMapReadErr for a damaged fork.
    static int16_t Open(const FSSpec& spec, int8_t permission, std::unique_ptr<PlatformJournaledFork>* out);
    // Leaves the journal for the next open when Close was not called or failed.
    ~PlatformJournaledFork();
    // Folds the journal into the sidecar, removes it and gives the lock back. On failure
    // the journal stays and the fork stays open.
    int16_t Close();

    const Record* Find(uint32_t type, int16_t id) const;
    // The first record of the type with that name, in the fork's order.
    const Record* FindNamed(uint32_t type, std::string_view name) const;
    int16_t Count(uint32_t type) const;
    const Record* Nth(uint32_t type, int n) const; // from 1
    // An id the type does not use (from 128 up, then 1 to 127, then the negative ids);
    // 0 when none is left.
    int16_t UniqueID(uint32_t type);

    // Durable when they return kNoErr (inside a batch, with its end). Giving a record
    // the name or the bytes it has writes nothing.
    int16_t Add(uint32_t type, int16_t id, const unsigned char* name, std::string_view data);
    int16_t Set(uint32_t type, int16_t id, std::string_view data);
    int16_t Rename(uint32_t type, int16_t id, const unsigned char* name);
    int16_t Remove(uint32_t type, int16_t id);
    // In memory at once; on disk with the next durable change or the closing.
    int16_t RemoveLater(uint32_t type, int16_t id);
    // Folds the journal into the sidecar now.
    int16_t Checkpoint();
    // Records in the fork, and how many its map could list with the types it has and
    // extraTypes more (the classic format's 16-bit map offsets bound it); names and data
    // have limits too.
    int64_t RecordCount() const { return mRefCount; }
    int64_t RecordLimit(int64_t extraTypes = 0) const;
    // Between them, changes are made in memory and written together at the end (nested
    // calls count; the last end writes): one sync when a journal is running, else the
    // fork is rewritten (its copy synced, and its folder when durable). durable false is
    // for what the next opening would make again (records an older file lacks): it may
    // be lost to a crash, never half-written. A failed end leaves the changes pending
    // for the next change or the closing, and answers the error.
    void BeginBatch();
    int16_t EndBatch(bool durable = true);
    // A fork open for reading takes changes in memory only while this is set (what an
    // opening for a look adds to an older file); they never reach the disk.
    void KeepChangesInMemory(bool keep);

    const FSSpec& Spec() const { return mSpec; }
    void SetSpec(const FSSpec& spec);
    bool Writable() const { return mWritable; }
    // The fork as a compact resource file.
    std::string Serialize() const;

    PlatformJournaledFork(const PlatformJournaledFork&) = delete;
    PlatformJournaledFork& operator=(const PlatformJournaledFork&) = delete;

private:
    PlatformJournaledFork() = default;
    friend struct PlatformForkJournalAccess;

    struct TypeList {
        std::vector<int16_t> order;
        int nextHint = 128;
    };
    static uint64_t Key(uint32_t type, int16_t id) { return (uint64_t(type) << 16) | uint16_t(id); }

    // The in-memory fork.
    bool Load(std::string_view forkBytes, int16_t* error);
    int16_t ApplyEntry(std::string_view payload); // kNoErr or kMapReadErr
    int16_t Fits(int64_t extraRefs, int64_t extraNames, int64_t extraData, int64_t extraTypes) const;
    void DoAdd(uint32_t type, int16_t id, uint8_t attributes, bool hasName, std::string_view name,
               std::string_view data);
    void DoRemove(uint32_t type, int16_t id);
    void DoRename(Record& r, bool hasName, std::string_view name);

    // The journal.
    int16_t StartJournal();
    // Journals the pending entries and then the payload (when given), with one sync.
    int16_t Append(const std::string* payload);
    // A durable change: journaled now, or with the batch's end.
    int16_t Write(std::string payload);
    bool Changeable() const { return mWritable || mMemoryOnly; }
    int16_t MaybeFold();
    void CloseJournalFd();

    FSSpec mSpec;
    bool mWritable = false;
    int mLockFd = -1;    // data file, holding the in-use lock
    int mJournalFd = -1; // journal, open while writable
    uint16_t mMapAttributes = 0;

    std::unordered_map<uint64_t, Record> mRecords;
    std::vector<uint32_t> mTypes; // order of first appearance
    std::unordered_map<uint32_t, TypeList> mLists;
    std::unordered_map<std::string, std::vector<int16_t>> mNames; // type + name -> ids
    int64_t mRefCount = 0, mNameBytes = 0, mDataBytes = 0;

    uint64_t mSalt = 0;
    uint32_t mSeq = 0;                 // of the last entry written
    uint64_t mEnd = 0;                 // where the next entry goes
    uint64_t mFoldAt = 0;              // journal size that asks for a fold
    bool mJournalSound = false;        // the header on disk names the sidecar's fork and mSalt
    std::vector<std::string> mPending; // entries that ride on the next durable change
    int mBatchDepth = 0;
    bool mBatchHasWrites = false;      // the batch holds durable changes
    bool mMemoryOnly = false;
    bool mFolderUnsynced = false;      // the sidecar was replaced without a sync of its folder
};

// PlatformWriteOwnResourceForkBytes for the journal: syncFolder false leaves the
// renaming to ride on the folder's next sync (the old fork or the new one is there
// after a crash), for changes that need not outlive one.
int16_t PlatformWriteOwnResourceForkBytes(const FSSpec& spec, std::string_view bytes, int lockFd,
                                          bool syncFolder);

// Path of the journal of a file.
std::string PlatformForkJournalPath(const FSSpec& spec);

// Journaled forks by reference number (numbers shared with the other open forks).
int16_t PlatformOpenJournaledFork(const FSSpec& spec, int8_t permission, int16_t* refNum);
// The number is released even when the fold fails (the journal then stays on disk).
int16_t PlatformCloseJournaledFork(int16_t refNum);
PlatformJournaledFork* PlatformJournaledForkOf(int16_t refNum);

// Before the fork of a file is read or replaced by anyone else: a fork open here is
// folded; a journal left by a crash is folded into the sidecar and removed, unless the
// file is open for writing elsewhere.
// heldLockFd: a descriptor of the data file on which the caller holds the fork's lock.
int16_t PlatformSettleForkJournal(const FSSpec& spec, int heldLockFd = -1);
// The journal follows its file (rename, move); forks open here follow too.
int16_t PlatformMoveForkJournal(const FSSpec& from, const FSSpec& to);
// The forks open here on that name of a file, however the path is spelled (not those
// open through another hard link).
std::vector<PlatformJournaledFork*> PlatformJournaledForksAt(const FSSpec& spec);

// Applies journal bytes to fork bytes as an opening does, without touching files (fuzzing,
// checks); false with the error of a fork that does not open. damaged: written changes
// could not be replayed (see below).
bool PlatformReplayForkJournal(std::string_view forkBytes, std::string_view journalBytes, std::string* out,
                               int16_t* error, bool* damaged = nullptr);
// The journal bytes with a sound header naming that fork and every entry in turn signed
// with its sequence number and checksum, up to the first too short to be one (fuzzing:
// mutated entries then reach the replay).
std::string PlatformSignForkJournal(std::string_view forkBytes, std::string_view journalBytes);

// A journal damaged in its middle (a bad entry with sound ones after it, or a sound entry
// that does not apply; a torn last entry is only the end of the journal): what replays
// is kept in the fork and the journal itself is kept beside the file as
// "._._<name>.journal-damaged" ("-damaged-2" and on for later ones). Kept copies are hidden
// like sidecars, follow their file when it is renamed, moved or exchanged and go when
// it is deleted.
std::string PlatformDamagedForkJournalPath(const FSSpec& spec, int n);
std::vector<std::string> PlatformDamagedForkJournals(const FSSpec& spec);
void PlatformRemoveDamagedForkJournals(const FSSpec& spec);
// The kept copies made for a file by an opening for writing or a settling since the last
// call (paths), for telling the user; each is given once.
std::vector<std::string> PlatformTakeForkJournalDamage(const FSSpec& spec);
