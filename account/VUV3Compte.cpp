#include "account/VUV3Compte.h"
#include "account/VUV3CompteCopyMaker.h"
#include "account/VUV3CompteRepair.h"
#include "account/VUVCompteRoom.h"
#include "account/KMBSDBCompte.h"
#include "account/VUVCompteWindows.h"
#include "account/VUVDocumentHooks.h"
#include "core/CPDevise.h"

#include "core/CPCrypt.h"
#include "core/CPException.h"
#include "core/CPQuestions.h"
#include "core/CPString.h"
#include "group/VUVUserPreferences.h"
#include "platform/Clock.h"
#include "platform/Hash.h"
#include "platform/LargeBlocks.h"
#include "platform/UserInteraction.h"
#include "records/VUVCompteTotaux.h"

#include <algorithm>
#include <functional>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <mutex>
#include <new>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

// The fields every header written by this version carries.
void MarkAsHeader(VUV3CompteInfos& infos) {
    infos.header.marker = kDataMarker;
    infos.header.type = kCompteInfosDataType;
    infos.header.deleted = 0;
    infos.modificationAppVersion = kVUV3CompteAppVersion;
}

// The largest value the 16-bit numbering counter and the split lines' operation
// field can hold.
constexpr uint32_t kMaxNumber = 0xFFFF;

} // namespace

namespace {

constexpr size_t kHugePage = size_t(2) << 20;
constexpr size_t kPage = size_t(4) << 10;

// The mapping's length: whole huge pages. Small pages fault in far more slowly than
// the file reads, so even the last partial stretch takes a huge page; what the area
// does not use of it is given back once the area is read (ReleaseUnused).
size_t MappedSize(size_t bytes) {
    return (bytes + kHugePage - 1) / kHugePage * kHugePage;
}

} // namespace

VUV3KeptAreas::~VUV3KeptAreas() {
    for (const auto& [start, size] : mAreas)
        PlatformUnmapBlock(start, size);
}

void* VUV3KeptAreas::Take(size_t size) {
    std::lock_guard<std::mutex> hold(mLock);
    auto best = mAreas.end();
    for (auto it = mAreas.begin(); it != mAreas.end(); ++it)
        if (it->second >= size && (best == mAreas.end() || it->second < best->second)) best = it;
    if (best == mAreas.end()) return nullptr;
    auto* start = static_cast<unsigned char*>(best->first);
    if (best->second > size) PlatformUnmapBlock(start + size, best->second - size);
    mBytes -= best->second;
    mAreas.erase(best);
    return start;
}

void VUV3KeptAreas::Give(void* p, size_t size) noexcept {
    {
        std::lock_guard<std::mutex> hold(mLock);
        if (mBytes + size <= kMostKept && mAreas.size() < kMostAreas) {
            try {
                mAreas.emplace_back(p, size);
                mBytes += size;
                return;
            } catch (const std::bad_alloc&) {
            }
        }
    }
    PlatformUnmapBlock(p, size);
}

size_t VUV3KeptAreas::KeptBytes() const {
    std::lock_guard<std::mutex> hold(mLock);
    return mBytes;
}

void* VUV3AreaAllocatorBase::Allocate(size_t bytes, VUV3KeptAreas* keptAreas) {
    if (bytes < kHugePage) return ::operator new(bytes);
    const size_t size = MappedSize(bytes);
    if (void* kept = keptAreas ? keptAreas->Take(size) : nullptr) return kept;
    // One huge page more, so the mapping can start on a huge-page boundary.
    void* raw = PlatformMapBlock(size + kHugePage);
    if (!raw) throw std::bad_alloc();
    const uintptr_t start = reinterpret_cast<uintptr_t>(raw);
    const uintptr_t aligned = (start + kHugePage - 1) / kHugePage * kHugePage;
    if (aligned > start) PlatformUnmapBlock(raw, aligned - start);
    const uintptr_t end = start + size + kHugePage;
    if (end > aligned + size) PlatformUnmapBlock(reinterpret_cast<void*>(aligned + size), end - (aligned + size));
    PlatformAdviseHugePages(reinterpret_cast<void*>(aligned), size);
    return reinterpret_cast<void*>(aligned);
}

void VUV3AreaAllocatorBase::Deallocate(void* p, size_t bytes, VUV3KeptAreas* kept) noexcept {
    if (bytes < kHugePage) {
        ::operator delete(p);
        return;
    }
    if (kept)
        kept->Give(p, MappedSize(bytes));
    else
        PlatformUnmapBlock(p, MappedSize(bytes));
}

void VUV3AreaAllocatorBase::ReleaseUnused(void* p, size_t used, size_t capacity) noexcept {
    if (capacity < kHugePage) return;
    const uintptr_t start = reinterpret_cast<uintptr_t>(p);
    const uintptr_t from = (start + used + kPage - 1) / kPage * kPage;
    const uintptr_t end = start + MappedSize(capacity);
    if (end > from) PlatformDropPages(reinterpret_cast<void*>(from), end - from);
}

VUV3Compte::VUV3Compte(const FSSpec& file, const VUV3CompteOptions& options)
    : VUVCompteOnSets(file), mOptions(options), mAliases(mStore), mArea(VUV3AreaAllocator<unsigned char>(options.keptAreas)) {}

VUV3Compte::~VUV3Compte() {
    try {
        BroadcastIsBeingClosed();
    } catch (...) {
        // A destructor passes nothing on: a failure to close here is dropped.
    }
    // An account whose opening stopped part-way has nothing worth saving, and its
    // header may not even have been read.
    if (IsLoaded() && mStream && !mOptions.readOnly) {
        try {
            SaveCompteStream();
        } catch (...) {
            // A destructor passes nothing on: a failure to close here is dropped.
        }
        // Settings that are missing are added together, with one sync.
        try {
            MacResourceBatch batch(mStore);
            SavePreferences();
        } catch (...) {
            // A destructor passes nothing on: a failure to close here is dropped.
        }
    }
    mSets.Close();
    if (mStream) {
        try {
            WriteUnwrittenBlocks();
            if (mStream->GetResourcesFileRef() != -1) mStream->CloseResources();
            mStream->Close();
        } catch (...) {
            // A destructor passes nothing on: a failure to close here is dropped.
        }
    }
}

namespace {

// The reasons documents fail to open: the header, or which block (^1, from 1).
enum : short { kVUV3OpenStrings = 267, kVUV3HeaderDamagedIndex = 12, kVUV3BlockDamagedIndex = 13 };

// The block at that position of the data area is unsound.
[[noreturn]] void ThrowDamagedBlock(size_t position) {
    CPString text(kVUV3OpenStrings, kVUV3BlockDamagedIndex);
    CPStrInsertVar(text, 1, CPString(std::to_string(position / kVUV3CompteBlockSize + 1).c_str()));
    throw CPException(static_cast<const unsigned char*>(text));
}

} // namespace

void VUV3Compte::ThrowDamaged() {
    throw CPException(kVUV3OpenStrings, kVUV3HeaderDamagedIndex);
}

// ---- opening

void VUV3Compte::ICompte(bool create, bool useStream, bool third) {
    // Amounts of origin and the group's euro conversion need the group's converter.
    if ((mOptions.recordOrigine || mOptions.convertGroup) && !VUVGetUserPreferences())
        throw CPException(kParamErr);
    if (create && mOptions.readOnly) throw CPException(kWrPermErr);
    mStream = std::make_unique<CMacFileStream>(mFile);
    if (!mOptions.readOnly && mStream->VolumeIsLocked())
        throw CPException(kVUVCompteAlertStrings, kVUV3VolumeLockedIndex);
    if (create) mStream->Create(kVUV3CompteCreator, kVUV3CompteType, false);
    const auto access = mOptions.readOnly ? kCPReadAccess : kCPReadWriteAccess;
    mStream->Open(access);
    mStore.SetResRefnum(mStream->OpenResources(access));
    // What the opening adds to the fork (records an older file lacks) goes in a batch,
    // which the next opening would make again if a crash lost it; a look keeps it in
    // memory.
    mStore.KeepChangesInMemory(mOptions.readOnly);
    {
        MacResourceBatch batch(mStore, false);
        mSets.Open(*this, mStore);
        mSetsOpen = true;
        LoadPreferences();
    }

    if (create)
        NewCompteFile();
    else
        LoadCompteFile();
    ScanCompteFile(useStream);
    VUVCompte::ICompte(create, useStream, third);

    const uint32_t now = PlatformNow();
    const bool recent = uint64_t(now) <= uint64_t(mInfos.lastReloadDate) + kVUV3ReloadDelay;
    const auto keptReload = mInfos.reload;
    const uint32_t keptReloadDate = mInfos.lastReloadDate;
    if (!(useStream && !mInfos.reload && recent && LoadCompteStream())) {
        mInfos.reload = 0;
        mInfos.lastReloadDate = now;
        CheckCompteData();
        GetTotaux()->Reset();
        GetTotaux()->Preload();
    }
    // The saved state is in the totals engine now, or useless.
    std::vector<unsigned char>().swap(mObjectStream);
    mHasObjectStream = false;
    if (mInfos.converted && !PlatformUI().YesNo(CPListMessage(kVUV3CompteFileStrings, kVUV3ConvertedQuestionIndex)))
        mInfos.converted = 0;
    // What opening changes in the header is found again from the blocks by the next
    // opening: it rides on the next sync instead of costing one of its own. The date
    // of a reload alone is no change: a look at an account writes nothing, and the
    // date goes with the next real write (until then each opening reloads, as it must).
    VUV3CompteInfos unstamped = mInfos;
    unstamped.reload = keptReload;
    unstamped.lastReloadDate = keptReloadDate;
    MarkAsHeader(unstamped);
    unsigned char image[kVUV3CompteHeaderSize];
    VUV3EncodeCompteInfos(unstamped, mEncoding, image);
    if (create || !mHeaderImageKnown || std::memcmp(image, mHeaderImage, sizeof image) != 0) WriteInformations();
    // Settings records the file lacks are added now, together; the closing then
    // rewrites only what changed.
    if (!mOptions.readOnly) {
        MacResourceBatch batch(mStore, false);
        SavePreferences();
    }
    mStore.KeepChangesInMemory(false);
    SetLoaded(true);
}

void VUV3Compte::NewCompteFile() {
    mInfos = VUV3CompteInfos();
    if (VUVUserPreferences* group = VUVGetUserPreferences()) mInfos.devise = group->GetDeviseRef();
    mInfos.reload = 1;
    mArea.clear();
    IndexArea();
    WriteHeaderAndSync();
}

void VUV3Compte::LoadCompteFile() {
    const int32_t length = mStream->GetLength();
    if (length < kVUV3CompteInfosReadSize) ThrowDamaged();
    VUV3CompteInfos infos;
    mStream->SetMarker(0, kCPFromStart);
    mStream->ReadData(&infos, kVUV3CompteInfosReadSize);
    infos.Decode(mEncoding);
    if (infos.fileVersion != kVUV3CompteFileVersion)
        throw CPException(kVUVCompteAlertStrings, kVUV3BadVersionIndex);
    mInfos = infos;
    // The header as it would be written now with the date it has: the opening rewrites
    // it only when something else in it changes.
    VUV3CompteInfos stamped = infos;
    MarkAsHeader(stamped);
    VUV3EncodeCompteInfos(stamped, mEncoding, mHeaderImage);
    mHeaderImageKnown = true;
    if (!TestPassword()) throw short(0);
    // The history blocks come in whole blocks and inside the file.
    const uint32_t history = mInfos.historiqueOffset;
    if (history % kVUV3CompteBlockSize != 0 || uint64_t(kVUV3CompteHeaderSize) + history > uint64_t(length))
        ThrowDamaged();
    const int32_t start = kVUV3CompteHeaderSize + int32_t(history);
    try {
        mArea.clear();
        mArea.resize(size_t(length - start)); // read over at once: left uninitialised
    } catch (const std::bad_alloc&) {
        throw CPException(kMemFullErr, kCPErrorStrings, kCPMemoryErrorIndex);
    }
    if (!mArea.empty()) {
        mStream->SetMarker(start, kCPFromStart);
        mStream->ReadData(mArea.data(), int32_t(mArea.size()));
    }
}

void VUV3Compte::ScanCompteFile(bool useStream) {
    PlatformUI().ProgressBegin(CPListMessage(kVUV3ComptePromptStrings, kVUV3CheckProgressIndex));
    const size_t size = mArea.size();
    size_t position = 0, cut = size;
    MontantSet sums;
    uint32_t count = 0, highest = 0;
    int shown = -1;
    mHasObjectStream = false;
    mObjectStream.clear();
    while (position < size) {
        // A block cut short by an interrupted write is no block: it goes.
        if (size - position < size_t(kVUV3CompteDataHeaderSize)) {
            cut = position;
            break;
        }
        const VUV3BlockPeek header = VUV3PeekBlock(&mArea[position]);
        if (header.marker != kDataMarker) ThrowDamagedBlock(position);
        if (header.type == kObjectStreamDataType) {
            if (useStream) {
                mObjectStream.assign(mArea.begin() + long(position), mArea.end());
                mHasObjectStream = true;
            }
            mStateInFile.assign(mArea.begin() + long(position + kVUV3CompteDataHeaderSize), mArea.end());
            mStateStillInFile = true;
            cut = position;
            break;
        }
        if (header.type != kOperationDataType && header.type != kSousOperationDataType)
            ThrowDamagedBlock(position);
        if (size - position < size_t(kVUV3CompteBlockSize)) {
            cut = position;
            break;
        }
        if (header.type == kOperationDataType) {
            highest = std::max(highest, header.dataID);
            if (!header.deleted && header.dataID != 0) {
                ++count;
                sums.Add(VUV3PeekStatus(&mArea[position]), VUV3PeekMontant(&mArea[position]));
            }
        }
        position += kVUV3CompteBlockSize;
        const int percent = int(uint64_t(position) * 100 / size);
        if (percent != shown) PlatformUI().ProgressValue(shown = percent);
    }
    PlatformUI().ProgressValue(100);
    PlatformUI().ProgressEnd();

    const auto differs = [](double stored, double computed) {
        const double difference = stored - computed;
        return difference > 0.1 || difference < -0.1;
    };
    const bool mismatch = differs(mInfos.total.prevu, sums.prevu) || differs(mInfos.total.engage, sums.engage) ||
                          differs(mInfos.total.pointe, sums.pointe) || mInfos.nbOfOperations != count;
    // Declining leaves the file as it was: the cut below waits for the answer.
    if (mismatch && !PlatformUI().YesNo(CPListMessage(kVUV3ComptePromptStrings, kVUV3CorrectTotalsIndex))) throw short(0);
    mInfos.total = sums;
    mInfos.nbOfOperations = uint16_t(std::min<uint32_t>(count, kMaxNumber));
    // A block written before its header update (an interrupted call) holds a number
    // the counter has not passed yet; the next number must not repeat it.
    if (highest > mInfos.autoIncrement) mInfos.autoIncrement = uint16_t(std::min(highest, kMaxNumber));
    mArea.resize(cut);
    IndexArea();
    // Past the blocks: the rest of the last huge page, and the saved totals read in
    // with the blocks (copied out, or not wanted).
    VUV3AreaAllocatorBase::ReleaseUnused(mArea.data(), mArea.size(), mArea.capacity());
    // What lies past the blocks (the saved totals, a torn block) is cut before the
    // first write to the blocks: an opening that only reads costs no sync.
    mTailToCut = mStream->GetLength() > NextId();
}

void VUV3Compte::CutTail() {
    if (!mTailToCut || !WritesToFile()) return;
    mStateStillInFile = false;
    std::vector<unsigned char>().swap(mStateInFile);
    mStream->SetLength(NextId());
    // Durable before any block changes: a saved state must never outlive the blocks
    // it was made from.
    if (int16_t err = PlatformFlushFile(mStream->GetFileRef())) throw CPException(err);
    mTailToCut = false;
}

bool VUV3Compte::LoadCompteStream() {
    if (!mHasObjectStream || mObjectStream.size() < size_t(kVUV3CompteDataHeaderSize)) return false;
    try {
        CPPtrStream stream(mObjectStream.data() + kVUV3CompteDataHeaderSize,
                           uint32_t(mObjectStream.size() - kVUV3CompteDataHeaderSize));
        GetTotaux()->GetFrom(stream, CPMacIntelEncoding());
    } catch (const std::bad_alloc&) {
        throw; // out of memory is never answered by a default
    } catch (...) {
        // A state that cannot be read is rebuilt from the operations.
        return false;
    }
    return true;
}

void VUV3Compte::SaveCompteStream() {
    if (mOptions.noObjectStream) return;
    CPHandleStream state;
    try {
        GetTotaux()->PutTo(state, CPMacIntelEncoding());
    } catch (const std::bad_alloc&) {
        throw; // out of memory is never answered by a default
    } catch (...) {
        // No state to keep: the next opening rebuilds the totals.
        return;
    }
    const int32_t length = state.GetLength();
    // The same state as the file holds already: nothing to write.
    if (mStateStillInFile && mTailToCut && mStateInFile.size() == size_t(length) &&
        (length == 0 || std::memcmp(mStateInFile.data(), *static_cast<char**>(state), size_t(length)) == 0))
        return;
    if (!WritesToFile()) return;
    WriteUnwrittenBlocks();
    std::vector<unsigned char> bytes(size_t(kVUV3CompteDataHeaderSize) + size_t(length));
    VUV3CompteDataHeader header{kObjectStreamDataType};
    header.dataID = 0;
    header.Encode(mEncoding);
    std::memcpy(bytes.data(), &header, sizeof header);
    if (length > 0) std::memcpy(bytes.data() + kVUV3CompteDataHeaderSize, *static_cast<char**>(state), size_t(length));
    const int32_t end = NextId();
    mStream->SetMarker(end, kCPFromStart);
    mStream->WriteData(bytes.data(), int32_t(bytes.size()));
    mStream->SetLength(end + int32_t(bytes.size()));
    if (int16_t err = PlatformFlushFile(mStream->GetFileRef())) throw CPException(err);
}

bool VUV3Compte::GetTotauxStamp(uint64_t* stamp) {
    const std::string path = PlatformSpecPath(mFile);
    uint64_t h = PlatformHash64(0, path.data(), path.size());
    h = PlatformHashMix(h, GetCompteDevise());
    h = PlatformHash64(h, mArea.data(), mArea.size());
    CPResourceSet* sets[] = {GetCategories(), GetTiers(), GetAffaires(), GetModes(), GetAffectations(), GetTitres()};
    for (CPResourceSet* set : sets)
        h = set ? set->GetContentHash(h) : PlatformHashMix(h, 0);
    *stamp = h;
    return true;
}

void VUV3Compte::CheckCompteData() {
    VUV3StackCompteBulk bulk(*this);
    int tvaFixes = 0;
    const auto fixTva = [&](auto& record) {
        if (mOptions.fixTVA && record.tva == 0 && std::fabs(record.montant) >= 0.0001 &&
            std::fabs(record.montantTva - record.montant) < 0.0001) {
            record.montantTva = 0;
            ++tvaFixes;
            return true;
        }
        return false;
    };
    VUVUserPreferences* group = VUVGetUserPreferences();
    const auto recordOrigine = [&](auto& record) {
        if (!mOptions.recordOrigine || !group || record.deviseOrigine != 0) return false;
        double amount = record.montant;
        double origine = 0;
        if (!group->CalculateMontantOrigine(amount, mOptions.deviseOrigine, kCPDeviseEuro, &origine)) return false;
        record.montantOrigine = origine;
        record.deviseOrigine = mOptions.deviseOrigine;
        return true;
    };
    const auto clearOrigine = [&](auto& record) {
        if (!mOptions.clearOrigine) return false;
        record.montantOrigine = 0;
        record.deviseOrigine = 0;
        return true;
    };
    // Without the repairs the options ask for, an operation needs a change only when one
    // of the few fields checked below is off: those are read from its block, and only
    // such an operation is decoded (decoding every one was most of the check).
    const bool plain = !mOptions.fixTVA && !(mOptions.recordOrigine && group) && !mOptions.clearOrigine;
    for (size_t position = 0; LiveOperationFrom(position); position += kVUV3CompteBlockSize) {
        if (plain && !CheckNeedsChange(position)) continue;
        Operation op;
        ReadOperationAt(position, op);
        const int32_t id = IdOf(position);
        bool changed = false;
        if (op.fictive && std::fabs(op.montant) >= 0.0001) {
            op.montant = 0;
            op.montantOrigine = 0;
            op.deviseOrigine = 0;
            changed = true;
        }
        if (op.isATitre && op.titre == 0) {
            op.isATitre = 0;
            changed = true;
        }
        changed |= fixTva(op);
        changed |= recordOrigine(op);
        changed |= clearOrigine(op);
        int16_t count = 0;
        double montant = 0, montantTva = 0;
        {
            size_t position = 0;
            for (int64_t after = -1; mIndex.NextLine(op.header.dataID, after, &position); after = int64_t(position)) {
                SousOperation sousOp;
                VUV3DecodeSousOperation(&mArea[position], mEncoding, sousOp);
                bool lineChanged = fixTva(sousOp);
                lineChanged |= recordOrigine(sousOp);
                lineChanged |= clearOrigine(sousOp);
                if (lineChanged) RewriteSousOperation(IdOf(position), sousOp);
                ++count;
                montant += sousOp.montant;
                montantTva += sousOp.montantTva;
            }
        }
        if (count != op.sousOpsNbr || montant != op.montantSousOp || montantTva != op.montantTvaSousOp) {
            op.sousOpsNbr = count;
            op.montantSousOp = montant;
            op.montantTvaSousOp = montantTva;
            changed = true;
        }
        if (changed) RewriteOperation(id, op);
    }
    if (mOptions.fixTVA) {
        CPString text{kVUV3CompteFileStrings, 1};
        const std::string digits = std::to_string(tvaFixes);
        unsigned char number[16] = {uint8_t(digits.size())};
        std::memcpy(number + 1, digits.data(), digits.size());
        CPStrInsertVar(text, 1, number);
        PlatformUI().Alert(CPTextMessage(kVUV3CompteFileStrings, 1, text));
    }
    if (group && mOptions.recordOrigine) VUV3RepairConversionEuro(*this, *group, mOptions.deviseOrigine);
    if (group && mOptions.convertGroup) VUV3RepairConversionEuro(*group, mOptions.deviseOrigine);
}

namespace {

double PeekDouble(const unsigned char* p) {
    uint64_t bits = 0;
    for (int i = 0; i < 8; ++i)
        bits = bits << 8 | p[i];
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

int16_t PeekInt16(const unsigned char* p) {
    return int16_t(uint16_t(p[0] << 8 | p[1]));
}

} // namespace

bool VUV3Compte::CheckNeedsChange(size_t position) const {
    // The same tests as CheckCompteData's, on the encoded fields.
    const unsigned char* block = &mArea[position];
    if (block[offsetof(Operation, fictive)] && std::fabs(PeekDouble(block + offsetof(Operation, montant))) >= 0.0001)
        return true;
    if (block[offsetof(Operation, isATitre)] && PeekInt16(block + offsetof(Operation, titre)) == 0) return true;
    int16_t count = 0;
    double montant = 0, montantTva = 0;
    size_t line = 0;
    for (int64_t after = -1; mIndex.NextLine(VUV3PeekBlock(block).dataID, after, &line); after = int64_t(line)) {
        ++count;
        montant += PeekDouble(&mArea[line] + offsetof(SousOperation, montant));
        montantTva += PeekDouble(&mArea[line] + offsetof(SousOperation, montantTva));
    }
    return count != PeekInt16(block + offsetof(Operation, sousOpsNbr)) ||
           montant != PeekDouble(block + offsetof(Operation, montantSousOp)) ||
           montantTva != PeekDouble(block + offsetof(Operation, montantTvaSousOp));
}

// ---- header

void VUV3Compte::WriteInformations() {
    // A bulk change writes the header once, at its end.
    if (mBulkDepth > 0) {
        mHeaderDirty = true;
        return;
    }
    MarkAsHeader(mInfos);
    unsigned char image[kVUV3CompteHeaderSize];
    // Nothing changed but the date it would stamp: the file keeps its header.
    VUV3EncodeCompteInfos(mInfos, mEncoding, image);
    if (mHeaderImageKnown && std::memcmp(image, mHeaderImage, sizeof image) == 0) return;
    if (!WritesToFile()) return;
    WriteUnwrittenBlocks();
    mInfos.header.modification = PlatformNow();
    VUV3EncodeCompteInfos(mInfos, mEncoding, image);
    mStream->SetMarker(0, kCPFromStart);
    mStream->WriteData(image, kVUV3CompteHeaderSize);
    std::memcpy(mHeaderImage, image, sizeof image);
    mHeaderImageKnown = true;
}

// The totals that follow a change write the header too: the header then goes out once,
// with the new counts and totals together. It still goes out when the totals throw, since
// the blocks have changed already.
void VUV3Compte::WriteInformationsAfter(const std::function<void()>& change) {
    try {
        change();
    } catch (...) {
        // Any failure: what was begun is undone, then the failure goes on.
        WriteInformations();
        throw;
    }
    WriteInformations();
}

bool VUV3Compte::WritesToFile() {
    if (!mOptions.readOnly) return true;
    if (IsLoaded()) throw CPException(kWrPermErr);
    return false;
}

void VUV3Compte::Sync() {
    if (mBulkDepth > 0 || !WritesToFile()) return;
    WriteUnwrittenBlocks();
    if (int16_t err = PlatformFlushFile(mStream->GetFileRef())) throw CPException(err);
}

void VUV3Compte::EndBulk() {
    if (mBulkDepth == 0 || --mBulkDepth > 0 || !mStream) return;
    WriteUnwrittenBlocks();
    if (mHeaderDirty) {
        mHeaderDirty = false;
        WriteInformations();
    }
    Sync();
}

void VUV3Compte::WriteHeaderAndSync() {
    WriteInformations();
    Sync();
}

// ---- identity and attributes

void VUV3Compte::DoUserShowListe(short panel) {
    // The register makes and keeps the list; without it no register opens.
    if (auto show = gDocumentHooks.compte.showListe) show(*this, panel);
}

void VUV3Compte::DoUserShowInternet() {
    if (auto show = gDocumentHooks.compte.showInternet) show(*this);
}

VUV_COMPTE_INFOS_SETTERS(VUV3Compte, WriteHeaderAndSync)

uint32_t VUV3Compte::GetCompteDevise() {
    if (mInfos.devise != 0) return mInfos.devise;
    VUVUserPreferences* group = VUVGetUserPreferences();
    return group ? group->DeviseIdToCode(1) : 0;
}

bool VUV3Compte::GetPassword(unsigned char* password) {
    CPUncryptString(mInfos.passWord, mInfos.crypt, password);
    return password[0] != 0;
}

void VUV3Compte::SetReportValues(const MontantSet& values) {
    const MontantSet old = mInfos.report;
    mInfos.report = values;
    WriteHeaderAndSync();
    VUVCompte::SetReportValues(old, values);
}

// ---- blocks

int32_t VUV3Compte::NextId() const {
    return IdOf(mArea.size());
}

int32_t VUV3Compte::IdOf(size_t offset) const {
    return int32_t(kVUV3CompteHeaderSize + mInfos.historiqueOffset + offset);
}

size_t VUV3Compte::AreaOffset(int32_t id, CompteFileDataType kind) const {
    const int64_t offset = int64_t(id) - kVUV3CompteHeaderSize - int64_t(mInfos.historiqueOffset);
    if (offset < 0 || offset % kVUV3CompteBlockSize != 0 || uint64_t(offset) + kVUV3CompteBlockSize > mArea.size())
        throw CPException(kParamErr);
    if (VUV3PeekBlock(&mArea[size_t(offset)]).type != kind) throw CPException(kParamErr);
    return size_t(offset);
}

void VUV3Compte::WriteUnwrittenBlocks() {
    if (mUnwrittenFrom < 0 || !mStream) return;
    const size_t from = size_t(mUnwrittenFrom);
    // Kept when the write fails: the next write or the bulk's end tries again.
    if (from < mArea.size()) {
        mStream->SetMarker(IdOf(from), kCPFromStart);
        mStream->WriteData(&mArea[from], int32_t(mArea.size() - from));
    }
    mUnwrittenFrom = -1;
}

void VUV3Compte::WriteAt(int32_t fileOffset, const void* bytes, int32_t count) {
    const int64_t area = int64_t(fileOffset) - IdOf(0);
    const bool inArea = area >= 0 && uint64_t(area) + uint64_t(count) <= mArea.size() && count > 0;
    if (WritesToFile()) {
        CutTail();
        if (mBulkDepth > 0 && inArea) {
            // A bulk change (an import, its undo) writes the blocks it changes with those
            // it appends: from the first one changed, in one write, rather than a seek
            // and a write each.
            const int64_t block = area / kVUV3CompteBlockSize * kVUV3CompteBlockSize;
            if (mUnwrittenFrom < 0 || block < mUnwrittenFrom) mUnwrittenFrom = block;
        } else {
            WriteUnwrittenBlocks();
            mStream->SetMarker(fileOffset, kCPFromStart);
            mStream->WriteData(bytes, count);
        }
    }
    if (inArea) {
        const size_t block = size_t(area) / kVUV3CompteBlockSize * kVUV3CompteBlockSize;
        if (size_t(area) + size_t(count) > block + kVUV3CompteBlockSize) {
            // Never done by this class: more than one block at once.
            std::memcpy(&mArea[size_t(area)], bytes, size_t(count));
            IndexArea();
            return;
        }
        const VUV3CompteBlockIndex::Entry before = VUV3CompteBlockIndex::Classify(&mArea[block]);
        std::memcpy(&mArea[size_t(area)], bytes, size_t(count));
        Reindex(block, before);
    }
}

void VUV3Compte::IndexArea() {
    mIndex.Build(mArea.data(), mArea.size());
    mNthNumber = 0;
}

void VUV3Compte::Reindex(size_t offset, const VUV3CompteBlockIndex::Entry& before) {
    const VUV3CompteBlockIndex::Entry after = VUV3CompteBlockIndex::Classify(&mArea[offset]);
    if (before == after) return;
    mIndex.Update(offset, before, after);
    if (before.kind == VUV3CompteBlockIndex::Kind::kOperation || after.kind == VUV3CompteBlockIndex::Kind::kOperation)
        mNthNumber = 0;
}

bool VUV3Compte::Valid() const {
    if (!mIndex.Valid(mArea.data(), mArea.size())) return false;
    if (mNthNumber == 0) return true;
    size_t position = 0;
    for (int32_t n = 1; LiveOperationFrom(position); ++n, position += kVUV3CompteBlockSize)
        if (n == mNthNumber) return position == mNthOffset;
    return false;
}

void VUV3Compte::CheckValid() const {
#ifndef NDEBUG
    if (mValidating && !Valid()) throw std::logic_error("index of the account's blocks out of step");
#endif
}

int32_t VUV3Compte::AppendBlock(const unsigned char block[kVUV3CompteBlockSize]) {
    const int32_t id = NextId();
    if (uint64_t(id) + kVUV3CompteBlockSize > kVUV3CompteMaxFileSize) throw CPException(kDskFulErr);
    // Room first (growing geometrically), so that the area never lags the file.
    try {
        if (mArea.capacity() - mArea.size() < size_t(kVUV3CompteBlockSize))
            mArea.reserve(std::max(mArea.capacity() * 2, mArea.size() + kVUV3CompteBlockSize));
    } catch (const std::bad_alloc&) {
        throw CPException(kMemFullErr, kCPErrorStrings, kCPMemoryErrorIndex);
    }
    if (WritesToFile()) {
        CutTail();
        // A bulk change (an import) appends many blocks: they are written together, as
        // one write, rather than a seek and a write each.
        if (mBulkDepth > 0) {
            if (mUnwrittenFrom < 0) mUnwrittenFrom = int64_t(mArea.size());
        } else {
            mStream->SetMarker(id, kCPFromStart);
            mStream->WriteData(block, kVUV3CompteBlockSize);
        }
    }
    const size_t offset = mArea.size();
    mArea.insert(mArea.end(), block, block + kVUV3CompteBlockSize);
    Reindex(offset, {});
    return id;
}

void VUV3Compte::RewriteOperation(int32_t id, const Operation& op) {
    unsigned char block[kVUV3CompteBlockSize];
    VUV3EncodeOperationBlock(op, mEncoding, block);
    WriteAt(id, block, int32_t(sizeof(VUV3Operation)));
}

void VUV3Compte::RewriteSousOperation(int32_t id, const SousOperation& sousOp) {
    unsigned char block[kVUV3CompteBlockSize];
    VUV3EncodeSousOperationBlock(sousOp, mEncoding, block);
    WriteAt(id, block, int32_t(sizeof(VUV3SousOperation)));
}

void VUV3Compte::ReadOperationAt(size_t offset, Operation& op) const {
    VUV3DecodeOperation(&mArea[offset], mEncoding, op);
}

// ---- operations

void VUV3CheckNumbering(uint64_t number, uint64_t nextCounter) {
    // The counter is 16 bits wide and split lines find their operation by a 16-bit
    // number: past that, numbers would wrap and lines attach to another operation.
    if (number > kMaxNumber || nextCounter > kMaxNumber) {
        CPString text{kVUV3CompteFileStrings, kVUV3NumberingFullIndex};
        throw CPException(static_cast<const unsigned char*>(text));
    }
}

namespace {

uint32_t NumberingRoom(uint32_t counter, uint32_t count) {
    const uint32_t steps = counter < kMaxNumber ? (kMaxNumber - counter) / 2 : 0;
    return std::min(steps, count < kMaxNumber ? kMaxNumber - count : 0);
}

} // namespace

uint32_t VUVOperationsRoom(VUVCompte& compte) {
    if (const auto* file = dynamic_cast<const VUV3Compte*>(&compte))
        return NumberingRoom(file->GetInfos().autoIncrement, file->GetInfos().nbOfOperations);
    if (const auto* file = dynamic_cast<const KMBSDBCompte*>(&compte))
        return NumberingRoom(file->GetInfos().autoIncrement, file->GetInfos().nbOfOperations);
    return UINT32_MAX;
}

uint32_t VUVOperationsLimit() {
    return NumberingRoom(0, 0);
}

void VUV3Compte::AddOperation(Operation& op, int32_t* id, bool keepNumber) {
    if (!CanAddOperation(op)) ThrowLocked(kVUVLockedAddIndex, op);
    ProtectedAddOperation(op, id, keepNumber);
}

void VUV3Compte::ProtectedAddOperation(Operation& op, int32_t* id, bool keepNumber) {
    const uint32_t counter = mInfos.autoIncrement;
    const uint64_t number = keepNumber ? op.header.dataID : counter + 1u;
    const uint64_t nextCounter = keepNumber ? std::max<uint64_t>(counter, number) + 1 : counter + 2u;
    VUV3CheckNumbering(number, nextCounter);
    op.header = VUV3CompteDataHeader(kOperationDataType);
    op.header.dataID = DataID(number);
    op.sousOpsNbr = 0;
    op.montantSousOp = 0;
    op.montantTvaSousOp = 0;
    unsigned char block[kVUV3CompteBlockSize];
    VUV3EncodeOperationBlock(op, mEncoding, block);
    *id = AppendBlock(block);
    mInfos.autoIncrement = uint16_t(nextCounter);
    ++mInfos.nbOfOperations;
    WriteInformationsAfter([&] { VUVCompte::AddOperation(op, id, keepNumber); });
    Sync();
    CheckValid();
}

void VUV3Compte::ModifyOperation(int32_t id, const Operation& op) {
    Operation oldOp, newOp = op;
    ReadOperationAt(AreaOffset(id, kOperationDataType), oldOp);
    if (!CanModifyOperation(oldOp, newOp)) ThrowLocked(kVUVLockedModifyIndex, newOp);
    newOp.header.marker = kDataMarker;
    newOp.header.type = kOperationDataType;
    newOp.header.modification = PlatformNow();
    RewriteOperation(id, newOp);
    if (!oldOp.header.deleted) --mInfos.nbOfOperations;
    if (!newOp.header.deleted) ++mInfos.nbOfOperations;
    WriteInformationsAfter([&] { VUVCompte::ModifyOperation(id, oldOp, newOp); });
    Sync();
    CheckValid();
}

void VUV3Compte::DeleteOperation(int32_t id) {
    Operation op;
    ReadOperationAt(AreaOffset(id, kOperationDataType), op);
    if (!CanDeleteOperation(op)) ThrowLocked(kVUVLockedDeleteIndex, op);
    if (op.header.deleted) return;
    {
        VUV3StackCompteBulk bulk(*this);
        KillNote(op.note, kVUVOperationNote, id, 0);
        KillEnclosure(op.pj, id);
        SousOperation sousOp;
        int32_t sousOpId = 0;
        while (GetFirstSousOperation(op.header.dataID, &sousOp, &sousOpId))
            DeleteSousOperation(id, sousOpId);
        ReadOperationAt(AreaOffset(id, kOperationDataType), op);
        VUVCompte::DeleteOperation(id, op);
        op.header.deleted = 1;
        op.header.modification = PlatformNow();
        RewriteOperation(id, op);
        --mInfos.nbOfOperations;
        WriteInformations();
    }
    CheckValid();
}

void VUV3Compte::GetOperation(int32_t id, Operation* op) {
    ReadOperationAt(AreaOffset(id, kOperationDataType), *op);
}

bool VUV3Compte::GetFirstOperation(Operation& op, int32_t& id) {
    id = IdOf(0) - kVUV3CompteBlockSize;
    return GetNextOperation(op, id);
}

bool VUV3Compte::GetNextOperation(Operation& op, int32_t& id) {
    const int64_t after = int64_t(id) - IdOf(0);
    size_t position = after < 0 ? 0 : size_t(after / kVUV3CompteBlockSize + 1) * kVUV3CompteBlockSize;
    if (!LiveOperationFrom(position)) return false;
    ReadOperationAt(position, op);
    id = IdOf(position);
    return true;
}

bool VUV3Compte::LiveOperationFrom(size_t& position) const {
    for (; position + kVUV3CompteBlockSize <= mArea.size(); position += kVUV3CompteBlockSize) {
        const VUV3BlockPeek header = VUV3PeekBlock(&mArea[position]);
        if (header.type == kObjectStreamDataType) return false;
        if (header.type == kOperationDataType && !header.deleted && header.dataID != 0) return true;
    }
    return false;
}

bool VUV3Compte::GetNthOperation(int32_t n, Operation* op, int32_t* id) {
    n = std::max(n, int32_t(1));
    // From the last position asked when it lies before: a walk by position is linear.
    int32_t at = 1;
    size_t position = 0;
    if (mNthNumber != 0 && mNthNumber <= n) {
        at = mNthNumber;
        position = mNthOffset;
    }
    if (!LiveOperationFrom(position)) return false;
    for (; at < n; ++at) {
        position += kVUV3CompteBlockSize;
        if (!LiveOperationFrom(position)) return false;
    }
    mNthNumber = n;
    mNthOffset = position;
    ReadOperationAt(position, *op);
    if (id) *id = IdOf(position);
    return true;
}

bool VUV3Compte::FindOperation(DataID number, Operation* op, int32_t* id) {
    if (number > VUV3CompteBlockIndex::kLargestNumber) return VUVCompte::FindOperation(number, op, id);
    size_t position = 0;
    if (!mIndex.FindOperation(number, &position)) return false;
    ReadOperationAt(position, *op);
    *id = IdOf(position);
    return true;
}

bool VUV3Compte::GetOperationIndex(int32_t id, uint32_t* index) {
    const int64_t wanted = int64_t(id) - IdOf(0);
    if (wanted < 0 || wanted % kVUV3CompteBlockSize != 0 || uint64_t(wanted) + kVUV3CompteBlockSize > mArea.size())
        return false;
    const size_t target = size_t(wanted);
    int32_t at = 1;
    size_t position = 0;
    if (mNthNumber != 0 && mNthOffset <= target) {
        at = mNthNumber;
        position = mNthOffset;
    }
    if (!LiveOperationFrom(position)) return false;
    while (position < target) {
        position += kVUV3CompteBlockSize;
        if (!LiveOperationFrom(position)) return false;
        ++at;
    }
    if (position != target) return false; // not a live operation
    mNthNumber = at;
    mNthOffset = position;
    *index = uint32_t(at);
    return true;
}

// ---- split lines

void VUV3Compte::AddSousOperation(int32_t operationId, SousOperation& sousOp, int32_t* sousOpId) {
    Operation op;
    ReadOperationAt(AreaOffset(operationId, kOperationDataType), op);
    if (op.header.dataID > kMaxNumber) throw CPException(kParamErr);
    sousOp.header = VUV3CompteDataHeader(kSousOperationDataType);
    sousOp.header.dataID = DataID(op.sousOpsNbr + 1);
    sousOp.operation = uint16_t(op.header.dataID);
    unsigned char block[kVUV3CompteBlockSize];
    VUV3EncodeSousOperationBlock(sousOp, mEncoding, block);
    *sousOpId = AppendBlock(block);
    op.header.modification = PlatformNow();
    ++op.sousOpsNbr;
    op.montantSousOp += sousOp.montant;
    op.montantTvaSousOp += sousOp.montantTva;
    RewriteOperation(operationId, op);
    VUVCompte::AddSousOperation(operationId, sousOp, sousOpId);
    Sync();
    CheckValid();
}

void VUV3Compte::ModifySousOperation(int32_t operationId, SousOperation& newSousOp, int32_t sousOpId) {
    const size_t opOffset = AreaOffset(operationId, kOperationDataType);
    const size_t lineOffset = AreaOffset(sousOpId, kSousOperationDataType);
    VUVCompte::ModifySousOperation(operationId, newSousOp, sousOpId);
    SousOperation oldSousOp, stored = newSousOp;
    VUV3DecodeSousOperation(&mArea[lineOffset], mEncoding, oldSousOp);
    stored.header.marker = kDataMarker;
    stored.header.type = kSousOperationDataType;
    stored.header.modification = PlatformNow();
    RewriteSousOperation(sousOpId, stored);
    Operation op;
    ReadOperationAt(opOffset, op);
    if (!oldSousOp.header.deleted) {
        --op.sousOpsNbr;
        op.montantSousOp -= oldSousOp.montant;
        op.montantTvaSousOp -= oldSousOp.montantTva;
    }
    if (!stored.header.deleted) {
        ++op.sousOpsNbr;
        op.montantSousOp += stored.montant;
        op.montantTvaSousOp += stored.montantTva;
    }
    op.header.modification = PlatformNow();
    RewriteOperation(operationId, op);
    Sync();
    CheckValid();
}

void VUV3Compte::DeleteSousOperation(int32_t operationId, int32_t sousOpId) {
    const size_t opOffset = AreaOffset(operationId, kOperationDataType);
    const size_t lineOffset = AreaOffset(sousOpId, kSousOperationDataType);
    SousOperation sousOp;
    VUV3DecodeSousOperation(&mArea[lineOffset], mEncoding, sousOp);
    if (sousOp.header.deleted) return;
    KillNote(sousOp.note, kVUVSousOperationNote, operationId, sousOpId);
    KillEnclosure(sousOp.pj, operationId);
    sousOp.header.deleted = 1;
    sousOp.header.modification = PlatformNow();
    RewriteSousOperation(sousOpId, sousOp);
    Operation op;
    ReadOperationAt(opOffset, op);
    --op.sousOpsNbr;
    op.montantSousOp -= sousOp.montant;
    op.montantTvaSousOp -= sousOp.montantTva;
    op.header.modification = PlatformNow();
    RewriteOperation(operationId, op);
    VUVCompte::DeleteSousOperation(operationId, sousOpId);
    Sync();
    CheckValid();
}

void VUV3Compte::GetSousOperation(int32_t id, SousOperation* sousOp) {
    VUV3DecodeSousOperation(&mArea[AreaOffset(id, kSousOperationDataType)], mEncoding, *sousOp);
}

bool VUV3Compte::GetFirstSousOperation(DataID operationNumber, SousOperation* sousOp, int32_t* id) {
    *id = IdOf(0) - kVUV3CompteBlockSize;
    return GetNextSousOperation(operationNumber, sousOp, id);
}

bool VUV3Compte::GetNextSousOperation(DataID operationNumber, SousOperation* sousOp, int32_t* id) {
    size_t position = 0;
    if (!mIndex.NextLine(operationNumber, int64_t(*id) - IdOf(0), &position)) return false;
    VUV3DecodeSousOperation(&mArea[position], mEncoding, *sousOp);
    *id = IdOf(position);
    return true;
}

// ---- copies

void VUV3Compte::CopyToCompte(VUV3Compte& target, uint32_t devise, uint32_t historyDate) {
    CopyToCompte(static_cast<VUVCompte&>(target), nullptr, devise, historyDate);
}

void VUV3Compte::CopyToFile(const FSSpec& file, uint32_t devise, uint32_t historyDate) {
    CopyToFile(file, nullptr, devise, historyDate);
}

void VUV3Compte::CopyToCompte(VUVCompte& target, CPProgress* dialog, uint32_t devise, uint32_t historyDate) {
    if (auto* file = dynamic_cast<VUV3Compte*>(&target)) {
        VUV3CompteCopyMaker maker(*this, dialog);
        maker.Copy(*file, devise, historyDate);
    } else {
        VUVCompte::CopyToCompte(target, dialog, devise, historyDate);
    }
}

void VUV3Compte::CopyToFile(const FSSpec& file, CPProgress* dialog, uint32_t devise, uint32_t historyDate) {
    // Any file at the place is replaced: never this account's own.
    if (PlatformEqualSpecs(file, mFile)) throw CPException(kParamErr);
    CPFileStream existing(file);
    if (existing.Exists()) existing.Delete();
    VUV3CompteOptions options;
    options.keptAreas = mOptions.keptAreas;
    VUV3Compte target(file, options);
    target.ICompte(true, false, true);
    CopyToCompte(target, dialog, devise, historyDate);
}
