#include "database/CPSimpleDBJournal.h"

#include "core/CPException.h"
#include "core/CPFileStream.h"
#include "platform/FilesAt.h"
#include "platform/Hash.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t kJournalMagic = CPFourCC("KDBJ");
// A length mark: the file's length before a change whose appended bytes go straight to the
// file. Laid out as an entry without writes.
constexpr uint32_t kMarkMagic = CPFourCC("KDBL");
// Entries of version 1 start at the journal's beginning and were cut away at each
// checkpoint; those of version 2 follow a head and carry its epoch.
constexpr uint32_t kJournalVersion = 2;
constexpr uint32_t kHeadMagic = CPFourCC("KDBH");
// The head (magic, version, epoch, check) and the hint (epoch, end, check), then entries.
constexpr uint32_t kHeadSize = 32;
constexpr uint32_t kHintAt = 16;
// The page cache stays below this many pages; beyond, it starts again.
constexpr size_t kMaxPages = 8192;
// A read of at least this many bytes does not go through the pages.
constexpr uint32_t kLongRead = 1 << 16;
// The size at which a pending piece stops growing by appended bytes.
constexpr size_t kMaxPiece = 1 << 18;
// The journal's size at which the file is synced and the journal emptied.
constexpr uint32_t kCheckpointSize = 1 << 20;
// Bytes appended by one change from which they go straight to the file (the two syncs
// more cost less than writing them twice).
constexpr uint32_t kStraightAppend = 4 << 20;
// Entries are written in pieces of at most this size gathered, longer writes on their own.
constexpr size_t kEntryBuffer = 1 << 16;

void Check(int16_t err) {
    if (err != kNoErr) throw CPException(err);
}

// Bytes at a position of an open file, the marker left alone.
void ReadAt(CPFileStream& file, uint32_t offset, void* buffer, uint32_t size) {
    int32_t count = int32_t(size);
    Check(PlatformFSReadAt(file.GetFileRef(), int32_t(offset), &count, buffer));
}

void WriteAt(CPFileStream& file, uint32_t offset, const void* buffer, uint32_t size) {
    int32_t count = int32_t(size);
    Check(PlatformFSWriteAt(file.GetFileRef(), int32_t(offset), &count, buffer));
}

void Put32(std::string& out, uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); }

uint32_t Get32(const std::string& in, size_t at) {
    uint32_t v;
    std::memcpy(&v, in.data() + at, 4);
    return v;
}

uint32_t Check32(uint32_t seed, const std::string& bytes) {
    return uint32_t(PlatformHash64(seed, bytes.data(), bytes.size()));
}

// The head's epoch, or 0 when the bytes are no sound head.
uint32_t HeadEpoch(const std::string& journal) {
    if (journal.size() < kHeadSize || Get32(journal, 0) != kHeadMagic || Get32(journal, 4) != kJournalVersion)
        return 0;
    if (Get32(journal, 12) != Check32(kHeadMagic, journal.substr(0, 12))) return 0;
    return Get32(journal, 8);
}

// Where the hint says the entries of that epoch end, or 0 when it says nothing sound.
uint32_t HintEnd(const std::string& journal, uint32_t epoch) {
    if (journal.size() < kHeadSize || Get32(journal, kHintAt) != epoch) return 0;
    const uint64_t check = PlatformHash64(kHeadMagic, journal.data() + kHintAt, 8);
    uint64_t stored;
    std::memcpy(&stored, journal.data() + kHintAt + 8, 8);
    const uint32_t end = Get32(journal, kHintAt + 4);
    return stored == check && end >= kHeadSize ? end : 0;
}

// PlatformHash64 over bytes given in parts: the same value as over them joined.
class StreamHash {
public:
    explicit StreamHash(uint64_t seed) : mHash(0xCBF29CE484222325ULL ^ seed) {}
    void Add(const char* bytes, size_t size) {
        if (mTail) {
            const size_t take = std::min(sizeof mBuffer - mTail, size);
            std::memcpy(mBuffer + mTail, bytes, take);
            mTail += take;
            bytes += take;
            size -= take;
            if (mTail < sizeof mBuffer) return;
            Word(mBuffer);
            mTail = 0;
        }
        for (; size >= 8; bytes += 8, size -= 8) Word(reinterpret_cast<const unsigned char*>(bytes));
        std::memcpy(mBuffer, bytes, size);
        mTail = size;
    }
    uint64_t Final() const {
        uint64_t h = mHash;
        for (size_t i = 0; i < mTail; ++i) h = (h ^ mBuffer[i]) * kPrime;
        h ^= h >> 33;
        h *= 0xFF51AFD7ED558CCDULL;
        h ^= h >> 33;
        return h;
    }

private:
    static constexpr uint64_t kPrime = 0x100000001B3ULL;
    void Word(const unsigned char* bytes) {
        uint64_t w = 0;
        for (int k = 7; k >= 0; --k) w = (w << 8) | bytes[k];
        mHash = (mHash ^ w) * kPrime;
        mHash ^= mHash >> 29;
    }
    uint64_t mHash;
    unsigned char mBuffer[8] = {};
    size_t mTail = 0;
};

std::string Hint(uint32_t epoch, uint32_t end) {
    std::string out;
    Put32(out, epoch);
    Put32(out, end);
    const uint64_t check = PlatformHash64(kHeadMagic, out.data(), 8);
    out.append(reinterpret_cast<const char*>(&check), 8);
    return out;
}

} // namespace

CPSimpleDBJournalStream::CPSimpleDBJournalStream(CPFileStream& file, const FSSpec& journalSpec, bool readOnly)
    : mFile(file), mJournal(std::make_unique<CPFileStream>(journalSpec)), mReadOnly(readOnly) {
    mFileLength = uint32_t(std::max(0, mFile.GetLength()));
    mLength = mLowLength = mFileLength;
}

CPSimpleDBJournalStream::~CPSimpleDBJournalStream() = default;

std::string CPSimpleDBJournalStream::ReadJournal(uint32_t offset) {
    std::string bytes;
    if (mJournal->GetFileRef() >= 0) {
        const int32_t length = mJournal->GetLength();
        if (length > int32_t(offset)) {
            bytes.resize(size_t(length) - offset);
            ReadAt(*mJournal, offset, bytes.data(), uint32_t(bytes.size()));
        }
        return bytes;
    }
    if (!mJournal->Exists()) return bytes;
    CPFileStream reader(mJournal->GetFileSpec());
    reader.Open(kCPReadAccess);
    const int32_t length = reader.GetLength();
    if (length > int32_t(offset)) {
        bytes.resize(size_t(length) - offset);
        ReadAt(reader, offset, bytes.data(), uint32_t(bytes.size()));
    }
    reader.Close();
    return bytes;
}

size_t CPSimpleDBJournalStream::PlayFrom(const std::string& journal, size_t from, uint32_t version, uint32_t epoch,
                                         bool* any) {
    size_t at = from;
    for (;;) {
        std::map<uint32_t, std::string> pieces;
        uint32_t low = 0, final = 0;
        bool mark = false;
        const size_t next = Parse(journal, at, version, epoch, &pieces, &low, &final, &mark);
        if (!next) break;
        // A length mark followed by an entry opened a change that was decided: its
        // appended bytes were on disk before that entry. Last, it cuts them away.
        if (mark) {
            std::map<uint32_t, std::string> following;
            uint32_t followingLow = 0, followingFinal = 0;
            if (Parse(journal, next, version, epoch, &following, &followingLow, &followingFinal)) {
                at = next;
                continue;
            }
        }
        *any = true;
        at = next;
        if (mReadOnly) {
            // Seen, not written: the file stays as it is on disk.
            ++mDepth;
            SetLength(int32_t(low));
            for (const auto& [offset, bytes] : pieces) Merge(offset, bytes.data(), uint32_t(bytes.size()));
            mLength = final;
            --mDepth;
        } else {
            Apply(pieces, low, final);
            mLength = mLowLength = mFileLength;
        }
    }
    return at;
}

bool CPSimpleDBJournalStream::Recover() {
    const std::string journal = ReadJournal(0);
    if (journal.empty() && !mJournal->Exists()) {
        mJournalEnd = 0;
        return false;
    }
    // The sound entries in their order; a torn one, or one of an older epoch, ends the
    // journal (its change had not touched the file, or the file has it on disk).
    bool any = false;
    const uint32_t epoch = HeadEpoch(journal);
    if (epoch)
        PlayFrom(journal, kHeadSize, kJournalVersion, epoch, &any);
    else if (journal.size() >= 8 && Get32(journal, 0) == kJournalMagic && Get32(journal, 4) == 1)
        PlayFrom(journal, 0, 1, 0, &any);
    if (!mReadOnly) {
        if (any) Check(PlatformFlushFile(mFile.GetFileRef()));
        OpenJournal();
        // A head that is not sound was being written at a checkpoint, when the file was
        // already on disk: what follows it is cut.
        StartEpoch(epoch + 1, epoch == 0);
    }
    return any;
}

void CPSimpleDBJournalStream::OpenJournal() {
    if (mJournal->GetFileRef() >= 0) return;
    if (!mJournal->Exists()) {
        // A bare file: no type, no sidecar (whose writing would cost syncs at every
        // opening); its name is made durable before any entry counts on it.
        const int16_t err = PlatformCreate(mJournal->GetFileSpec(), 0, 0);
        if (err != kNoErr && !(mShared && err == kDupFNErr)) Check(err);
        Check(PlatformSyncFolderOf(mJournal->GetFileSpec()));
    }
    mJournal->Open(mShared ? kCPSharedReadWriteAccess : kCPReadWriteAccess);
}

void CPSimpleDBJournalStream::StartEpoch(uint32_t epoch, bool cut) {
    if (cut) mJournal->SetLength(0);
    std::string head;
    Put32(head, kHeadMagic);
    Put32(head, kJournalVersion);
    Put32(head, epoch);
    Put32(head, Check32(kHeadMagic, head));
    head += Hint(epoch, kHeadSize);
    // Not synced: the next entry's sync takes the head with it, and until then the old
    // epoch's entries are in the file on disk, so that playing them again changes nothing.
    WriteAt(*mJournal, 0, head.data(), uint32_t(head.size()));
    mEpoch = epoch;
    mJournalEnd = kHeadSize;
}

void CPSimpleDBJournalStream::WriteHint() {
    const std::string hint = Hint(mEpoch, mJournalEnd);
    WriteAt(*mJournal, kHintAt, hint.data(), uint32_t(hint.size()));
}

bool CPSimpleDBJournalStream::Refresh() {
    if (mDepth > 0 || !mPending.empty() || mBroken) return false;
    const auto restart = [&] {
        mPages.clear();
        mHot = nullptr;
        mFileLength = uint32_t(std::max(0, mFile.GetLength()));
        mLength = mLowLength = mFileLength;
    };
    if (mJournalEnd == 0 || mJournal->GetFileRef() < 0) {
        // First look: everything the journal holds is played and a new epoch starts.
        restart();
        Recover();
        return true;
    }
    std::string head(kHeadSize, '\0');
    int32_t count = int32_t(kHeadSize);
    if (PlatformFSReadAt(mJournal->GetFileRef(), 0, &count, head.data()) != kNoErr) count = 0;
    head.resize(size_t(count));
    const uint32_t epoch = HeadEpoch(head);
    if (!epoch) {
        restart();
        Recover();
        return true;
    }
    // The holders write the hint after each change; entries past it are a holder's that
    // stopped in between (played again: the file may lack part of them), and without a
    // sound hint every entry of the epoch is.
    uint32_t end = HintEnd(head, epoch);
    const bool same = epoch == mEpoch && end == mJournalEnd;
    bool patched = false;
    if (!same && epoch == mEpoch && end > mJournalEnd) {
        // The others' changes since this object's last are the entries in between: the
        // cached pages take their bytes instead of going.
        std::string theirs(end - mJournalEnd, '\0');
        count = int32_t(theirs.size());
        if (PlatformFSReadAt(mJournal->GetFileRef(), int32_t(mJournalEnd), &count, theirs.data()) != kNoErr)
            count = 0;
        theirs.resize(size_t(count));
        size_t at = 0;
        for (;;) {
            std::map<uint32_t, std::string> pieces;
            uint32_t low = 0, final = 0;
            const size_t next = Parse(theirs, at, kJournalVersion, epoch, &pieces, &low, &final);
            if (!next) break;
            ForgetPages(low);
            PatchPages(pieces);
            mFileLength = final;
            at = next;
        }
        patched = at == theirs.size();
        mLength = mLowLength = mFileLength;
    }
    if (!end) end = kHeadSize;
    std::string prefix(24, '\0');
    count = int32_t(prefix.size());
    if (PlatformFSReadAt(mJournal->GetFileRef(), int32_t(end), &count, prefix.data()) != kNoErr) count = 0;
    const bool more = count == 24 && Get32(prefix, 0) == kJournalMagic && Get32(prefix, 4) == kJournalVersion &&
                      Get32(prefix, 8) == epoch;
    if ((!same && !patched) || more) restart();
    mEpoch = epoch;
    mJournalEnd = end;
    if (!more) return !same;
    // Those entries reach the disk before the file takes them.
    Check(PlatformFlushFileData(mJournal->GetFileRef()));
    const std::string rest = ReadJournal(end);
    bool any = false;
    const size_t after = PlayFrom(rest, 0, kJournalVersion, epoch, &any);
    if (any) {
        mJournalEnd = end + uint32_t(after);
        WriteHint();
    }
    return true;
}

void CPSimpleDBJournalStream::Close() {
    Flush();
    // A change the file may lack stays for the next opening.
    if (mReadOnly || mBroken || mShared) return;
    // The file on disk before the journal that could finish it goes.
    if (mJournalEnd > kHeadSize) Check(PlatformFlushFile(mFile.GetFileRef()));
    mJournal->Close();
    if (mJournal->Exists()) mJournal->Delete();
    mJournalEnd = 0;
}

void CPSimpleDBJournalStream::WriteEntry(const std::map<uint32_t, std::string>& pieces, uint32_t lowLength,
                                         uint32_t finalLength, bool mark) {
    // Written as it is hashed, in gathered pieces: a bulk change's entry is megabytes,
    // which are not copied into one more buffer.
    StreamHash hash(kJournalMagic);
    std::string gathered;
    gathered.reserve(kEntryBuffer);
    uint32_t at = mJournalEnd;
    const auto flush = [&] {
        if (gathered.empty()) return;
        WriteAt(*mJournal, at, gathered.data(), uint32_t(gathered.size()));
        at += uint32_t(gathered.size());
        gathered.clear();
    };
    const auto put = [&](const char* bytes, size_t size) {
        hash.Add(bytes, size);
        if (size >= kEntryBuffer) {
            flush();
            WriteAt(*mJournal, at, bytes, uint32_t(size));
            at += uint32_t(size);
            return;
        }
        if (gathered.size() + size > kEntryBuffer) flush();
        gathered.append(bytes, size);
    };
    const auto put32 = [&](uint32_t v) { put(reinterpret_cast<const char*>(&v), 4); };
    put32(mark ? kMarkMagic : kJournalMagic);
    put32(kJournalVersion);
    put32(mEpoch);
    put32(lowLength);
    put32(finalLength);
    put32(uint32_t(pieces.size()));
    for (const auto& [offset, bytes] : pieces) {
        put32(offset);
        put32(uint32_t(bytes.size()));
        put(bytes.data(), bytes.size());
    }
    const uint64_t check = hash.Final();
    gathered.append(reinterpret_cast<const char*>(&check), 8);
    flush();
    mJournalEnd = at;
}

size_t CPSimpleDBJournalStream::Parse(const std::string& journal, size_t from, uint32_t version, uint32_t epoch,
                                      std::map<uint32_t, std::string>* pieces, uint32_t* lowLength,
                                      uint32_t* finalLength, bool* mark) const {
    // Version 1 has no epoch word.
    const size_t fixed = version == 1 ? 20 : 24;
    if (from > journal.size() || journal.size() - from < fixed + 8) return 0;
    const char* entry = journal.data() + from;
    const size_t size = journal.size() - from;
    const auto get = [&](size_t at) {
        uint32_t v;
        std::memcpy(&v, entry + at, 4);
        return v;
    };
    // Length marks come with version 2.
    const bool isMark = version != 1 && get(0) == kMarkMagic;
    if ((get(0) != kJournalMagic && !isMark) || get(4) != version) return 0;
    if (version != 1 && get(8) != epoch) return 0;
    const size_t lengths = fixed - 12;
    size_t at = fixed;
    const uint32_t count = get(fixed - 4);
    std::map<uint32_t, std::string> found;
    for (uint32_t i = 0; i < count; ++i) {
        if (size - at < 8) return 0;
        const uint32_t offset = get(at), length = get(at + 4);
        at += 8;
        if (size - at < length) return 0;
        found[offset].assign(entry + at, length);
        at += length;
    }
    if (size - at < 8) return 0;
    uint64_t hash;
    std::memcpy(&hash, entry + at, 8);
    if (hash != PlatformHash64(kJournalMagic, entry, at)) return 0;
    if (isMark && !found.empty()) return 0;
    if (mark) *mark = isMark;
    *pieces = std::move(found);
    *lowLength = get(lengths);
    *finalLength = get(lengths + 4);
    return from + at + 8;
}

void CPSimpleDBJournalStream::ForgetPages(uint32_t lowLength) {
    // Cached pages that a change may shorten or lengthen go.
    const uint32_t stable = std::min(lowLength, mFileLength);
    const uint32_t firstDropped = stable % kPageSize ? stable / kPageSize * kPageSize : stable;
    mPages.erase(mPages.lower_bound(firstDropped), mPages.end());
    mHot = nullptr;
}

void CPSimpleDBJournalStream::PatchPages(const std::map<uint32_t, std::string>& pieces) {
    for (const auto& [offset, bytes] : pieces) {
        for (auto page = mPages.lower_bound(offset / kPageSize * kPageSize);
             page != mPages.end() && page->first < offset + bytes.size(); ++page) {
            const uint32_t from = std::max(offset, page->first);
            const uint32_t to = uint32_t(std::min<uint64_t>(uint64_t(offset) + bytes.size(),
                                                            uint64_t(page->first) + page->second.size()));
            if (from < to) std::memcpy(page->second.data() + (from - page->first), bytes.data() + (from - offset), to - from);
        }
    }
}

void CPSimpleDBJournalStream::Apply(const std::map<uint32_t, std::string>& pieces, uint32_t lowLength,
                                    uint32_t finalLength) {
    ForgetPages(lowLength);
    uint64_t length = mFileLength;
    mFileLength = 0; // unknown until the change is whole
    if (lowLength < length) {
        mFile.SetLength(int32_t(lowLength));
        length = lowLength;
    }
    for (const auto& [offset, bytes] : pieces) {
        WriteAt(mFile, offset, bytes.data(), uint32_t(bytes.size()));
        length = std::max<uint64_t>(length, uint64_t(offset) + bytes.size());
    }
    // The pages kept take the new bytes.
    PatchPages(pieces);
    if (length != finalLength) mFile.SetLength(int32_t(finalLength));
    mFileLength = finalLength;
}

void CPSimpleDBJournalStream::Begin() {
    // Over changes held back, a change is a savepoint: given up, it takes back its own.
    if (mDepth > 0 || mHeld) mSavepoints.push_back({mUndo.size(), mLength, mLowLength});
    if (mDepth == 0) {
        // Its own writes are kept apart for its entry: those before are in the journal.
        mTracking = mHeld;
        mChange.clear();
        mChangeLow = mChangeStart = mLength;
    }
    ++mDepth;
}

void CPSimpleDBJournalStream::Commit(bool sync) {
    if (mDepth > 1) {
        // An inner change kept: its writes join the enclosing one's.
        --mDepth;
        if (!mSavepoints.empty()) mSavepoints.pop_back();
        if (mSavepoints.empty()) mUndo.clear();
        return;
    }
    if (mDepth > 0) --mDepth;
    if (mDepth > 0) return;
    mSavepoints.clear();
    mUndo.clear();
    // Shared, the next holder reads the file as soon as the lock goes: nothing is held.
    EndOne(sync || mShared || mPendingBytes >= kCheckpointSize);
}

void CPSimpleDBJournalStream::Flush() {
    if (mDepth == 0 && mHeld) EndOne(true);
}

void CPSimpleDBJournalStream::EndOne(bool sync) {
    // The writes of this change alone: with changes held back, those kept apart.
    const bool changed = mTracking ? !mChange.empty() || mChangeLow != mChangeStart || mLength != mChangeStart
                         : mHeld   ? false
                                   : !mPending.empty() || mLowLength != mFileLength || mLength != mFileLength;
    const auto endTracking = [this] {
        mTracking = false;
        mChange.clear();
    };
    if (!changed && !(sync && mHeld)) {
        endTracking();
        return;
    }
    if (mReadOnly) throw CPException(kWrPermErr);
    // Changes held back that cannot be written are lost as a power cut would lose them;
    // what memory holds of them no longer matches the file, which is then left alone.
    const auto lose = [this] {
        if (!mHeld) return;
        mHeld = false;
        mBroken = true;
        mPages.clear();
        mHot = nullptr;
    };
    try {
        OpenJournal();
        if (mJournalEnd == 0) {
            // A journal this object never looked at holds nothing to play (the opening
            // played it): a new epoch starts over it.
            std::string head(kHeadSize, '\0');
            int32_t count = int32_t(kHeadSize);
            if (PlatformFSReadAt(mJournal->GetFileRef(), 0, &count, head.data()) != kNoErr) count = 0;
            head.resize(size_t(count));
            const uint32_t epoch = HeadEpoch(head);
            StartEpoch(epoch + 1, epoch == 0);
        }
    } catch (...) {
        endTracking();
        lose();
        Abort();
        throw;
    }
    if (sync && changed && AppendsStraight()) {
        EndAppending();
        return;
    }
    const uint32_t entryAt = mJournalEnd;
    try {
        // The journal first: once the entry is whole, the change is decided.
        if (changed) {
            if (mTracking)
                WriteEntry(mChange, mChangeLow, mLength);
            else
                WriteEntry(mPending, mLowLength, mLength);
        }
        endTracking();
        // Not synced, the change is held back: the file takes no change before the
        // journal entries that carry it are on disk (a file that took part of a change
        // whose entry a power cut lost would be damaged). A process killed meanwhile
        // leaves the entries, which the next opening plays.
        if (!sync) {
            mHeld = true;
            return;
        }
        Check(PlatformFlushFileData(mJournal->GetFileRef()));
    } catch (...) {
        // A torn entry after the sound ones is no change: it goes, and the next is
        // written in its place.
        mJournalEnd = entryAt;
        try {
            mJournal->SetLength(int32_t(mJournalEnd));
        } catch (const CPException&) {
        }
        endTracking();
        lose();
        Abort();
        throw;
    }
    try {
        Apply(mPending, mLowLength, mLength);
    } catch (...) {
        mBroken = true;
        mHeld = false;
        mPages.clear();
        mHot = nullptr;
        throw;
    }
    mPending.clear();
    mPendingBytes = 0;
    mHeld = false;
    mLowLength = mLength = mFileLength;
    // The entries are played again after a crash until the file has them on disk: then,
    // once the journal has grown, a new epoch starts over them.
    if (mJournalEnd >= kCheckpointSize) {
        Check(PlatformFlushFile(mFile.GetFileRef()));
        StartEpoch(mEpoch + 1, false);
    } else if (mShared) {
        WriteHint();
    }
}

bool CPSimpleDBJournalStream::AppendsStraight() const {
    // Alone on the file, one change all pending and nothing cut: the bytes past the file's
    // end on disk are the appended ones.
    if (mShared || mHeld || mTracking || mLowLength != mFileLength || mLength < mFileLength + kStraightAppend)
        return false;
    uint64_t appended = 0;
    for (auto it = mPending.lower_bound(mFileLength); it != mPending.end(); ++it) appended += it->second.size();
    return appended >= kStraightAppend;
}

void CPSimpleDBJournalStream::EndAppending() {
    const uint32_t start = mFileLength;
    const uint32_t final = mLength;
    // The bytes at or past the start come out of the pending writes (a piece across the
    // start is split), which keep those within the file.
    std::map<uint32_t, std::string> appended;
    for (auto it = mPending.begin(); it != mPending.end();) {
        const uint64_t end = uint64_t(it->first) + it->second.size();
        if (end <= start) {
            ++it;
        } else if (it->first < start) {
            appended.emplace(start, it->second.substr(start - it->first));
            it->second.resize(start - it->first);
            ++it;
        } else {
            appended.insert(mPending.extract(it++));
        }
    }
    const auto fail = [&](uint32_t journalEnd) {
        // Nothing decided: the file goes back to its length (the mark, last in the
        // journal, would cut it at the next opening), or the object stops.
        try {
            mFile.SetLength(int32_t(start));
            mFileLength = start;
        } catch (const CPException&) {
            mBroken = true;
        }
        // An entry written whole but not synced must not decide the change later.
        mJournalEnd = journalEnd;
        try {
            mJournal->SetLength(int32_t(mJournalEnd));
        } catch (const CPException&) {
        }
        mPages.clear();
        mHot = nullptr;
        Abort();
    };
    try {
        // The entries before (and the file they change) are made durable and a new
        // epoch starts: nothing earlier is played again over the appended bytes, which
        // no entry holds.
        if (mJournalEnd > kHeadSize) {
            Check(PlatformFlushFile(mFile.GetFileRef()));
            StartEpoch(mEpoch + 1, false);
        }
        WriteEntry({}, start, start, true);
        Check(PlatformFlushFileData(mJournal->GetFileRef()));
    } catch (...) {
        Abort();
        throw;
    }
    const uint32_t markEnd = mJournalEnd;
    try {
        ForgetPages(start);
        for (const auto& [offset, bytes] : appended) WriteAt(mFile, offset, bytes.data(), uint32_t(bytes.size()));
        if (uint32_t(std::max(0, mFile.GetLength())) != final) mFile.SetLength(int32_t(final));
        Check(PlatformFlushFileData(mFile.GetFileRef()));
        mFileLength = final;
        // The rest: nothing cut below the new end, which is on disk.
        WriteEntry(mPending, final, final);
        Check(PlatformFlushFileData(mJournal->GetFileRef()));
    } catch (...) {
        fail(markEnd);
        throw;
    }
    try {
        Apply(mPending, final, final);
    } catch (...) {
        mBroken = true;
        mPages.clear();
        mHot = nullptr;
        throw;
    }
    mPending.clear();
    mPendingBytes = 0;
    mLowLength = mLength = mFileLength;
    if (mJournalEnd >= kCheckpointSize) {
        Check(PlatformFlushFile(mFile.GetFileRef()));
        StartEpoch(mEpoch + 1, false);
    }
}

void CPSimpleDBJournalStream::Abort() {
    if ((mDepth > 1 || mHeld) && !mSavepoints.empty()) {
        // An inner change (or one over changes held back) given up: the bytes its writes
        // replaced come back, newest first, and the length it found.
        --mDepth;
        const Savepoint point = mSavepoints.back();
        mSavepoints.pop_back();
        for (size_t n = mUndo.size(); n > point.undo; --n) {
            const Undo& undo = mUndo[n - 1];
            Merge(undo.offset, undo.bytes.data(), uint32_t(undo.bytes.size()));
        }
        mUndo.resize(point.undo);
        if (mSavepoints.empty()) mUndo.clear();
        CutPending(point.length);
        mLength = point.length;
        mLowLength = point.lowLength;
        if (uint32_t(mMarker) > mLength) mMarker = int32_t(mLength);
        if (mDepth == 0) {
            mTracking = false;
            mChange.clear();
        }
        return;
    }
    if (mDepth > 0) --mDepth;
    if (mDepth > 0) return;
    mTracking = false;
    mChange.clear();
    mHeld = false;
    mPending.clear();
    mPendingBytes = 0;
    mSavepoints.clear();
    mUndo.clear();
    mLowLength = mLength = mFileLength;
}

void CPSimpleDBJournalStream::KeepForUndo(uint32_t from, uint32_t to) {
    if (mSavepoints.empty() || from >= to) return;
    std::string bytes(to - from, '\0');
    ReadView(from, bytes.data(), to - from);
    mUndo.push_back({from, std::move(bytes)});
}

void CPSimpleDBJournalStream::CutPending(uint32_t length) {
    CutPieces(mPending, length);
    if (mTracking) CutPieces(mChange, length);
}

void CPSimpleDBJournalStream::CutPieces(std::map<uint32_t, std::string>& pieces, uint32_t length) {
    for (auto it = pieces.lower_bound(length); it != pieces.end();) it = pieces.erase(it);
    if (!pieces.empty()) {
        auto last = std::prev(pieces.end());
        if (last->first + last->second.size() > length) last->second.resize(length - last->first);
    }
}

int32_t CPSimpleDBJournalStream::GetLength() {
    if (mBroken) throw CPException(kIoErr);
    return int32_t(mLength);
}

void CPSimpleDBJournalStream::SetMarker(int32_t offset, CPStreamFrom from) {
    int64_t at = offset;
    if (from == kCPFromEnd) at += mLength;
    if (from == kCPFromMarker) at += mMarker;
    if (at < 0 || at > int64_t(mLength)) throw CPException(at < 0 ? kPosErr : kEofErr);
    mMarker = int32_t(at);
}

void CPSimpleDBJournalStream::SetLength(int32_t length) {
    if (mBroken) throw CPException(kIoErr);
    const uint32_t target = uint32_t(std::max(0, length));
    // Outside a transaction the call is a change of its own.
    const bool own = mDepth == 0;
    if (own) Begin();
    if (target < mLength) {
        KeepForUndo(target, mLength);
        // Pending bytes beyond the new end go; what the file holds there is no longer seen.
        CutPending(target);
        mLowLength = std::min(mLowLength, target);
        if (mTracking) mChangeLow = std::min(mChangeLow, target);
    }
    mLength = target;
    if (uint32_t(mMarker) > mLength) mMarker = int32_t(mLength);
    if (own) Commit(true);
}

void CPSimpleDBJournalStream::Merge(uint32_t offset, const char* bytes, uint32_t size) {
    mPendingBytes += size;
    MergeInto(mPending, offset, bytes, size);
    if (mTracking) MergeInto(mChange, offset, bytes, size);
}

void CPSimpleDBJournalStream::MergeInto(std::map<uint32_t, std::string>& pieces, uint32_t offset, const char* bytes,
                                        uint32_t size) {
    const uint64_t end = uint64_t(offset) + size;
    // The piece the new bytes touch or overlap grows in place, so that writes that follow
    // each other (a compaction) cost their own bytes only; but one grown to kMaxPiece is
    // not lengthened by bytes that only follow it: a long run of writes (a bulk add) fills
    // pieces of that size, none copied again as it grows.
    auto base = pieces.upper_bound(offset);
    const auto before = base == pieces.begin() ? pieces.end() : std::prev(base);
    const uint64_t beforeEnd = before == pieces.end() ? 0 : uint64_t(before->first) + before->second.size();
    const bool follows = before != pieces.end() && beforeEnd == offset;
    if (before != pieces.end() && (beforeEnd > offset || (follows && before->second.size() < kMaxPiece))) {
        base = before;
    } else {
        base = pieces.emplace(offset, std::string()).first;
        // Room for the write that takes it past kMaxPiece, which is not copied again.
        if (follows) base->second.reserve(kMaxPiece + kMaxPiece / 16);
    }
    std::string& piece = base->second;
    const uint32_t start = base->first;
    if (uint64_t(start) + piece.size() == offset) {
        // Bytes that follow the piece are added, not zeroed first and then copied over.
        piece.append(bytes, size);
    } else {
        if (uint64_t(start) + piece.size() < end) piece.resize(size_t(end - start));
        std::memcpy(piece.data() + (offset - start), bytes, size);
    }
    // Pieces that start within the new bytes (or right after them) join the piece.
    for (auto next = std::next(base); next != pieces.end() && next->first <= end;) {
        const uint64_t nextEnd = uint64_t(next->first) + next->second.size();
        if (nextEnd > end) piece.append(next->second, size_t(end - next->first), std::string::npos);
        next = pieces.erase(next);
    }
}

void CPSimpleDBJournalStream::WriteData(const void* buffer, int32_t* count) {
    if (mBroken) throw CPException(kIoErr);
    if (mReadOnly) throw CPException(kWrPermErr);
    const uint32_t size = uint32_t(std::max(0, *count));
    if (size == 0) return;
    const uint32_t at = uint32_t(mMarker);
    // Outside a transaction the call is a change of its own.
    const bool own = mDepth == 0;
    if (own) Begin();
    KeepForUndo(at, std::min(mLength, at + size));
    // Writing past the end fills the gap with zeros.
    if (at > mLength) Merge(mLength, std::string(at - mLength, '\0').data(), at - mLength);
    Merge(at, static_cast<const char*>(buffer), size);
    mMarker = int32_t(at + size);
    mLength = std::max(mLength, at + size);
    if (own) Commit(true);
}

void CPSimpleDBJournalStream::ReadFile(uint32_t offset, char* out, uint32_t size) {
    // A long read (the whole block area) goes to the file at once: the pages, which
    // mirror the file, are for the engine's many small reads.
    if (size >= kLongRead) {
        ReadAt(mFile, offset, out, size);
        return;
    }
    while (size > 0) {
        const uint32_t page = offset / kPageSize * kPageSize;
        // The page of the last read serves most of the next ones (a walk over headers).
        if (mHot && mHotPage == page && offset - page + size <= mHot->size()) {
            std::memcpy(out, mHot->data() + (offset - page), size);
            return;
        }
        auto it = mPages.find(page);
        if (it == mPages.end()) {
            if (mPages.size() + kReadAhead > kMaxPages) mPages.clear();
            // The pages that follow, up to the next one held, come in the same read: a walk
            // over the records' headers reads the file in runs, not a page at a time.
            const auto held = mPages.lower_bound(page);
            uint64_t end = std::min<uint64_t>(uint64_t(page) + uint64_t(kPageSize) * kReadAhead, mFileLength);
            if (held != mPages.end()) end = std::min<uint64_t>(end, held->first);
            if (end <= page) throw CPException(kEofErr);
            const uint32_t length = uint32_t(end - page);
            // Read into a buffer kept from one run to the next, then copied page by page.
            if (mReadAhead.size() < length) mReadAhead.resize(length);
            ReadAt(mFile, page, mReadAhead.data(), length);
            for (uint32_t from = 0; from < length; from += kPageSize)
                mPages.emplace_hint(held, page + from, mReadAhead.substr(from, std::min(kPageSize, length - from)));
            it = mPages.find(page);
        }
        const uint32_t within = offset - page;
        mHot = &it->second;
        mHotPage = page;
        if (within >= it->second.size()) throw CPException(kEofErr);
        const uint32_t n = std::min<uint32_t>(size, uint32_t(it->second.size()) - within);
        std::memcpy(out, it->second.data() + within, n);
        out += n;
        offset += n;
        size -= n;
    }
}

Handle CPSimpleDBJournalStream::MapFile(uint32_t offset, uint32_t size) {
    if (mBroken || mDepth > 0 || mHeld || !mPending.empty() || size == 0) return nullptr;
    // Below the shortest cut the stream reads the file itself.
    if (uint64_t(offset) + size > mLowLength || mLowLength > mFileLength) return nullptr;
    return PlatformMapForkAt(mFile.GetFileRef(), offset, size);
}

void CPSimpleDBJournalStream::ReadData(void* buffer, int32_t* count) {
    if (mBroken) throw CPException(kIoErr);
    const uint32_t asked = uint32_t(std::max(0, *count));
    const uint32_t at = uint32_t(mMarker);
    const uint32_t size = at >= mLength ? 0 : std::min(asked, mLength - at);
    ReadView(at, static_cast<char*>(buffer), size);
    mMarker = int32_t(at + size);
    *count = int32_t(size);
    if (size < asked) throw CPException(kEofErr);
}

void CPSimpleDBJournalStream::ReadView(uint32_t at, char* out, uint32_t size) {
    // What the file holds below the shortest cut (zeros past it), then the pending
    // writes over it.
    const uint32_t fromFile = at < mLowLength ? std::min(size, mLowLength - at) : 0;
    if (fromFile) ReadFile(at, out, fromFile);
    if (size > fromFile) std::memset(out + fromFile, 0, size - fromFile);
    if (!mPending.empty()) {
        const uint64_t end = uint64_t(at) + size;
        auto it = mPending.upper_bound(at);
        if (it != mPending.begin()) --it;
        for (; it != mPending.end() && it->first < end; ++it) {
            const uint64_t pieceEnd = uint64_t(it->first) + it->second.size();
            if (pieceEnd <= at) continue;
            const uint32_t from = std::max(at, it->first);
            const uint32_t to = uint32_t(std::min<uint64_t>(end, pieceEnd));
            std::memcpy(out + (from - at), it->second.data() + (from - it->first), to - from);
        }
    }
}
