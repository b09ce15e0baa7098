#include "database/CPSimpleDBJournal.h"

#include "core/CPException.h"
#include "core/CPFileStream.h"
#include "platform/Hash.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t kJournalMagic = CPFourCC("KDBJ");
constexpr uint32_t kJournalVersion = 1;
// The page cache stays below this many pages; beyond, it starts again.
constexpr size_t kMaxPages = 8192;
// A read of at least this many bytes does not go through the pages.
constexpr uint32_t kLongRead = 1 << 16;
// The journal's size at which the file is synced and the journal emptied.
constexpr uint32_t kCheckpointSize = 1 << 20;

void Check(int16_t err) {
    if (err != kNoErr) throw CPException(err);
}

void Put32(std::string& out, uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); }

uint32_t Get32(const std::string& in, size_t at) {
    uint32_t v;
    std::memcpy(&v, in.data() + at, 4);
    return v;
}

} // namespace

CPSimpleDBJournalStream::CPSimpleDBJournalStream(CPFileStream& file, const FSSpec& journalSpec, bool readOnly)
    : mFile(file), mJournal(std::make_unique<CPFileStream>(journalSpec)), mReadOnly(readOnly) {
    mFileLength = uint32_t(std::max(0, mFile.GetLength()));
    mLength = mLowLength = mFileLength;
}

CPSimpleDBJournalStream::~CPSimpleDBJournalStream() = default;

bool CPSimpleDBJournalStream::Recover() {
    if (!mJournal->Exists()) return false;
    std::string journal;
    {
        CPFileStream reader(mJournal->GetFileSpec());
        reader.Open(kCPReadAccess);
        const int32_t length = reader.GetLength();
        journal.resize(size_t(std::max(0, length)));
        if (length > 0) reader.ReadData(journal.data(), length);
        reader.Close();
    }
    // The sound entries in their order; a torn one ends the journal (its change had not
    // touched the file).
    bool any = false;
    size_t at = 0;
    for (;;) {
        std::map<uint32_t, std::string> pieces;
        uint32_t low = 0, final = 0;
        const size_t next = Parse(journal, at, &pieces, &low, &final);
        if (!next) break;
        any = true;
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
    if (!mReadOnly && (any || !mShared)) {
        if (any) Check(PlatformFlushFile(mFile.GetFileRef()));
        mJournal->Open(mShared ? kCPSharedReadWriteAccess : kCPReadWriteAccess);
        mJournal->SetLength(0);
        mJournal->Close();
    }
    return any;
}

void CPSimpleDBJournalStream::Refresh() {
    if (mDepth > 0 || !mPending.empty() || mBroken) return;
    mPages.clear();
    mFileLength = uint32_t(std::max(0, mFile.GetLength()));
    mLength = mLowLength = mFileLength;
    mJournalEnd = 0;
    Recover();
}

void CPSimpleDBJournalStream::Close() {
    // A change the file may lack stays for the next opening.
    if (mReadOnly || mBroken || mShared) return;
    // The file on disk before the journal that could finish it goes.
    if (mJournalEnd) Check(PlatformFlushFile(mFile.GetFileRef()));
    mJournal->Close();
    if (mJournal->Exists()) mJournal->Delete();
}

std::string CPSimpleDBJournalStream::Entry() const {
    std::string out;
    Put32(out, kJournalMagic);
    Put32(out, kJournalVersion);
    Put32(out, mLowLength);
    Put32(out, mLength);
    Put32(out, uint32_t(mPending.size()));
    for (const auto& [offset, bytes] : mPending) {
        Put32(out, offset);
        Put32(out, uint32_t(bytes.size()));
        out += bytes;
    }
    const uint64_t hash = PlatformHash64(kJournalMagic, out.data(), out.size());
    out.append(reinterpret_cast<const char*>(&hash), 8);
    return out;
}

size_t CPSimpleDBJournalStream::Parse(const std::string& journal, size_t from,
                                      std::map<uint32_t, std::string>* pieces, uint32_t* lowLength,
                                      uint32_t* finalLength) const {
    if (from > journal.size() || journal.size() - from < 28) return 0;
    const std::string entry = journal.substr(from);
    if (Get32(entry, 0) != kJournalMagic || Get32(entry, 4) != kJournalVersion) return 0;
    size_t at = 20;
    const uint32_t count = Get32(entry, 16);
    std::map<uint32_t, std::string> found;
    for (uint32_t i = 0; i < count; ++i) {
        if (entry.size() - at < 8) return 0;
        const uint32_t offset = Get32(entry, at), size = Get32(entry, at + 4);
        at += 8;
        if (entry.size() - at < size) return 0;
        found[offset] = entry.substr(at, size);
        at += size;
    }
    if (entry.size() - at < 8) return 0;
    uint64_t hash;
    std::memcpy(&hash, entry.data() + at, 8);
    if (hash != PlatformHash64(kJournalMagic, entry.data(), at)) return 0;
    *pieces = std::move(found);
    *lowLength = Get32(entry, 8);
    *finalLength = Get32(entry, 12);
    return from + at + 8;
}

void CPSimpleDBJournalStream::Apply(const std::map<uint32_t, std::string>& pieces, uint32_t lowLength,
                                    uint32_t finalLength) {
    // Cached pages that the change may shorten or lengthen go; the others take the new bytes.
    const uint32_t stable = std::min(lowLength, mFileLength);
    const uint32_t firstDropped = stable % kPageSize ? stable / kPageSize * kPageSize : stable;
    mPages.erase(mPages.lower_bound(firstDropped), mPages.end());
    mFileLength = 0; // unknown until the change is whole
    if (lowLength < uint32_t(std::max(0, mFile.GetLength()))) mFile.SetLength(int32_t(lowLength));
    for (const auto& [offset, bytes] : pieces) {
        mFile.SetMarker(int32_t(offset), kCPFromStart);
        mFile.WriteData(bytes.data(), int32_t(bytes.size()));
        for (auto page = mPages.lower_bound(offset / kPageSize * kPageSize);
             page != mPages.end() && page->first < offset + bytes.size(); ++page) {
            const uint32_t from = std::max(offset, page->first);
            const uint32_t to = uint32_t(std::min<uint64_t>(uint64_t(offset) + bytes.size(),
                                                            uint64_t(page->first) + page->second.size()));
            if (from < to) std::memcpy(page->second.data() + (from - page->first), bytes.data() + (from - offset), to - from);
        }
    }
    if (uint32_t(std::max(0, mFile.GetLength())) != finalLength) mFile.SetLength(int32_t(finalLength));
    mFileLength = finalLength;
}

void CPSimpleDBJournalStream::Begin() {
    if (mDepth > 0) mSavepoints.push_back({mUndo.size(), mLength, mLowLength});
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
    if (mDepth == 0) EndOne(sync);
}

void CPSimpleDBJournalStream::EndOne(bool sync) {
    if (mPending.empty() && mLowLength == mFileLength && mLength == mFileLength) return;
    if (mReadOnly) throw CPException(kWrPermErr);
    const std::string entry = Entry();
    try {
        // The journal first: once the entry is whole, the change is decided.
        if (mJournal->GetFileRef() < 0) {
            if (!mJournal->Exists()) mJournal->Create(mFile.GetFileCreator(), CPFourCC(".jnl"), false);
            mJournal->Open(mShared ? kCPSharedReadWriteAccess : kCPReadWriteAccess);
        }
        mJournal->SetMarker(int32_t(mJournalEnd), kCPFromStart);
        mJournal->WriteData(entry.data(), int32_t(entry.size()));
        if (sync) Check(PlatformFlushFile(mJournal->GetFileRef()));
    } catch (...) {
        // A torn entry after the sound ones is no change: it goes, and the next is
        // written in its place.
        try {
            mJournal->SetLength(int32_t(mJournalEnd));
        } catch (const CPException&) {
        }
        Abort();
        throw;
    }
    mJournalEnd += uint32_t(entry.size());
    try {
        Apply(mPending, mLowLength, mLength);
    } catch (...) {
        mBroken = true;
        mPages.clear();
        throw;
    }
    mPending.clear();
    mLowLength = mLength = mFileLength;
    // The entries are played again after a crash until the file has them on disk: then
    // the journal starts again, once it has grown.
    if (mJournalEnd >= kCheckpointSize || mShared) {
        Check(PlatformFlushFile(mFile.GetFileRef()));
        mJournal->SetLength(0);
        mJournalEnd = 0;
        if (mShared) mJournal->Close();
    }
}

void CPSimpleDBJournalStream::Abort() {
    if (mDepth > 1 && !mSavepoints.empty()) {
        // An inner change given up: the bytes its writes replaced come back, newest
        // first, and the length it found.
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
        return;
    }
    if (mDepth > 0) --mDepth;
    if (mDepth > 0) return;
    mPending.clear();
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
    for (auto it = mPending.lower_bound(length); it != mPending.end();) it = mPending.erase(it);
    if (!mPending.empty()) {
        auto last = std::prev(mPending.end());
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
    if (target < mLength) {
        KeepForUndo(target, mLength);
        // Pending bytes beyond the new end go; what the file holds there is no longer seen.
        CutPending(target);
        mLowLength = std::min(mLowLength, target);
    }
    mLength = target;
    if (uint32_t(mMarker) > mLength) mMarker = int32_t(mLength);
    if (mDepth == 0) EndOne(true);
}

void CPSimpleDBJournalStream::Merge(uint32_t offset, const char* bytes, uint32_t size) {
    const uint64_t end = uint64_t(offset) + size;
    // The piece the new bytes touch or overlap grows in place, so that writes that follow
    // each other (a compaction) cost their own bytes only.
    auto base = mPending.upper_bound(offset);
    if (base != mPending.begin() && uint64_t(std::prev(base)->first) + std::prev(base)->second.size() >= offset)
        --base;
    else
        base = mPending.emplace(offset, std::string()).first;
    std::string& piece = base->second;
    const uint32_t start = base->first;
    if (uint64_t(start) + piece.size() < end) piece.resize(size_t(end - start));
    std::memcpy(piece.data() + (offset - start), bytes, size);
    // Pieces that start within the new bytes (or right after them) join the piece.
    for (auto next = std::next(base); next != mPending.end() && next->first <= end;) {
        const uint64_t nextEnd = uint64_t(next->first) + next->second.size();
        if (nextEnd > end) piece.append(next->second, size_t(end - next->first), std::string::npos);
        next = mPending.erase(next);
    }
}

void CPSimpleDBJournalStream::WriteData(const void* buffer, int32_t* count) {
    if (mBroken) throw CPException(kIoErr);
    if (mReadOnly) throw CPException(kWrPermErr);
    const uint32_t size = uint32_t(std::max(0, *count));
    if (size == 0) return;
    const uint32_t at = uint32_t(mMarker);
    KeepForUndo(at, std::min(mLength, at + size));
    // Writing past the end fills the gap with zeros.
    if (at > mLength) Merge(mLength, std::string(at - mLength, '\0').data(), at - mLength);
    Merge(at, static_cast<const char*>(buffer), size);
    mMarker = int32_t(at + size);
    mLength = std::max(mLength, at + size);
    if (mDepth == 0) EndOne(true);
}

void CPSimpleDBJournalStream::ReadFile(uint32_t offset, char* out, uint32_t size) {
    // A long read (the whole block area) goes to the file at once: the pages, which
    // mirror the file, are for the engine's many small reads.
    if (size >= kLongRead) {
        mFile.SetMarker(int32_t(offset), kCPFromStart);
        mFile.ReadData(out, int32_t(size));
        return;
    }
    while (size > 0) {
        const uint32_t page = offset / kPageSize * kPageSize;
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
            std::string bytes(length, '\0');
            mFile.SetMarker(int32_t(page), kCPFromStart);
            mFile.ReadData(bytes.data(), int32_t(length));
            for (uint32_t from = 0; from < length; from += kPageSize)
                mPages.emplace_hint(held, page + from, bytes.substr(from, std::min(kPageSize, length - from)));
            it = mPages.find(page);
        }
        const uint32_t within = offset - page;
        if (within >= it->second.size()) throw CPException(kEofErr);
        const uint32_t n = std::min<uint32_t>(size, uint32_t(it->second.size()) - within);
        std::memcpy(out, it->second.data() + within, n);
        out += n;
        offset += n;
        size -= n;
    }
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
