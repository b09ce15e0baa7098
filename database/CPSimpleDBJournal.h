// The data file of a database as the engine writes it: every change (one add, modify,
// delete, compaction or header write) is a transaction. Its writes are held in memory,
// where the engine's own reads see them, and at the end they go first, whole and
// checksummed, as one entry of a journal beside the file (synced), then to the file. A
// crash leaves sound entries, which the next opening plays again in order, and at most a
// torn last one whose change had not touched the file: the file is never left
// half-changed, and a failed change leaves it as it was.
//
// The journal is written over, not cut: once the file is synced (when the journal has
// grown, and at each opening) a new epoch starts in the journal's head and the entries
// begin again after it, over the old ones, which no longer count. A journal that keeps
// its length is synced without touching the file system's own records (fdatasync), which
// is what one durable change costs. A change that appends much to a file not shared
// writes the appended bytes straight to the file instead: a mark of the file's length goes
// to the journal first, then the bytes to the file (synced), then an entry of the rest;
// a mark that no entry follows is a change not decided, and the file is cut back to it.
// Shared between processes, the journal carries every
// holder's changes in turn; a hint after the head tells where the entries end, so that
// the next holder writes after them and sees whether anyone changed the file.
#pragma once

#include "core/CPStream.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CPFileStream;
struct FSSpec;

class CPSimpleDBJournalStream : public CPStream {
public:
    // Over an open data file; the journal is the file named journalSpec.
    CPSimpleDBJournalStream(CPFileStream& file, const FSSpec& journalSpec, bool readOnly);
    ~CPSimpleDBJournalStream() override;

    // Plays a sound journal left by a crash (in memory only for a read-only file);
    // returns whether there was one.
    bool Recover();
    // Removes the empty journal (when the database closes).
    void Close();
    // Shared between processes: the journal stays on disk when the database closes,
    // since another process may be writing it.
    void SetShared(bool shared) { mShared = shared; }
    // Another process may have changed the file (it is taken under the share lock): a
    // change it left cut short is finished, and the cached bytes go unless nobody wrote
    // since this object's last change (they take the others' bytes). Outside a change
    // only. Whether another process changed the file.
    bool Refresh();

    // Transactions nest; the outermost end writes. Without one, each write is its own.
    // An inner transaction is a savepoint: given up, it takes back its own writes only.
    void Begin();
    // sync makes the change durable (journal, then file) before it returns. Without it,
    // a change of a file not shared is written to the journal, unsynced, and held back
    // from the file (reads see it in memory) with the others so committed, until a synced
    // change, Flush or Close syncs the journal and writes them all to the file, or they
    // reach the journal's checkpoint size: a killed process leaves them in the journal,
    // and a power cut leaves the file as it was before them.
    void Commit(bool sync);
    // Syncs and writes the changes held back, if any.
    void Flush();
    // Drops what the transaction wrote; for the outermost, nothing reached the file.
    void Abort();
    bool InTransaction() const { return mDepth > 0; }
    bool Broken() const { return mBroken; }
    // A read-only file whose block area ends before its end: what follows is not seen.
    void LimitTo(uint32_t length) { mLength = mLowLength = std::min(mLength, length); }
    // Bytes [offset, offset + size) in a handle whose pages are the file's own until
    // written (platform/FilesAt.h), when the stream shows them as the file holds them on
    // disk: outside a change, nothing pending or held back over them. Null otherwise.
    Handle MapFile(uint32_t offset, uint32_t size);

    void SetMarker(int32_t offset, CPStreamFrom from) override;
    int32_t GetMarker() override { return mMarker; }
    void SetLength(int32_t length) override;
    int32_t GetLength() override;
    CP_STREAM_TRANSFERS;

private:
    // Writes the journal entry of those writes and lengths at mJournalEnd and moves it
    // past; a length mark (mark) carries no writes.
    void WriteEntry(const std::map<uint32_t, std::string>& pieces, uint32_t lowLength, uint32_t finalLength,
                    bool mark = false);
    // The entry at from in the journal, of that format version and epoch: the offset
    // after it, or 0 when it is not sound; *mark tells a length mark.
    size_t Parse(const std::string& journal, size_t from, uint32_t version, uint32_t epoch,
                 std::map<uint32_t, std::string>* pieces, uint32_t* lowLength, uint32_t* finalLength,
                 bool* mark = nullptr) const;
    // The change (all of mPending, nothing held) appended enough to go straight to the file.
    bool AppendsStraight() const;
    // Ends that change so: its appended bytes straight to the file, the rest journaled.
    void EndAppending();
    // The journal open for writing, made when missing.
    void OpenJournal();
    // A new epoch: every entry so far is in the file on disk.
    void StartEpoch(uint32_t epoch, bool cut);
    // The shared holders' hint: where this epoch's entries end.
    void WriteHint();
    // The journal's bytes from offset on ("" when it has none).
    std::string ReadJournal(uint32_t offset);
    // Plays the sound entries of an epoch found from offset on; the offset after them.
    size_t PlayFrom(const std::string& journal, size_t from, uint32_t version, uint32_t epoch, bool* any);
    void Apply(const std::map<uint32_t, std::string>& pieces, uint32_t lowLength, uint32_t finalLength);
    // The cached pages a change that cut the file to lowLength may have made wrong go;
    // those kept take the change's bytes.
    void ForgetPages(uint32_t lowLength);
    void PatchPages(const std::map<uint32_t, std::string>& pieces);
    void EndOne(bool sync);
    void Merge(uint32_t offset, const char* bytes, uint32_t size);
    static void MergeInto(std::map<uint32_t, std::string>& pieces, uint32_t offset, const char* bytes, uint32_t size);
    static void CutPieces(std::map<uint32_t, std::string>& pieces, uint32_t length);
    // The bytes as the pending writes leave them, without moving the marker.
    void ReadView(uint32_t at, char* out, uint32_t size);
    // Before the bytes of [from, to) change inside a savepoint, what they hold is kept.
    void KeepForUndo(uint32_t from, uint32_t to);
    // Pending bytes at or beyond the length go.
    void CutPending(uint32_t length);
    // Bytes of the file as it is on disk, cached in pages.
    void ReadFile(uint32_t offset, char* out, uint32_t size);

    CPFileStream& mFile;
    std::unique_ptr<CPFileStream> mJournal;
    bool mReadOnly;
    bool mShared = false;
    // A change was decided (its journal is whole) but could not be wholly written to the
    // file: until the file is opened again, which finishes it, nothing is read or written.
    bool mBroken = false;
    // End of the journal's entries: changes in the file, maybe not yet on disk; 0 before
    // this object has looked at the journal.
    uint32_t mJournalEnd = 0;
    uint32_t mEpoch = 0;
    int mDepth = 0;
    int32_t mMarker = 0;
    uint32_t mFileLength = 0; // on disk
    uint32_t mLength = 0;     // as the pending writes leave it
    uint32_t mLowLength = 0;  // the shortest the file was cut to since the last write
    std::map<uint32_t, std::string> mPending;
    // Bytes merged into the pending writes since they last went (overwrites counted again).
    uint32_t mPendingBytes = 0;
    // Committed changes in the journal, unsynced, not yet in the file (Commit without sync).
    bool mHeld = false;
    // With changes held back, the current change's own writes, for its entry: the length
    // it began with and the shortest it cut the file to.
    bool mTracking = false;
    std::map<uint32_t, std::string> mChange;
    uint32_t mChangeStart = 0;
    uint32_t mChangeLow = 0;
    // Inner transactions: where each began, and the bytes their writes replaced.
    struct Savepoint {
        size_t undo;
        uint32_t length;
        uint32_t lowLength;
    };
    struct Undo {
        uint32_t offset;
        std::string bytes;
    };
    std::vector<Savepoint> mSavepoints;
    std::vector<Undo> mUndo;
    // Whole pages of the file as on disk: the engine reads headers one by one.
    static constexpr uint32_t kPageSize = 4096;
    // Pages read at once when one is missing.
    static constexpr uint32_t kReadAhead = 16;
    std::map<uint32_t, std::string> mPages;
    std::string mReadAhead;
    // The page last read from (null once the pages change).
    const std::string* mHot = nullptr;
    uint32_t mHotPage = 0;
};
