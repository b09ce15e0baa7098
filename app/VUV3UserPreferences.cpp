#include "app/VUV3UserPreferences.h"

#include "core/CPCrypt.h"
#include "core/CPException.h"
#include "core/CPQuestions.h"
#include "core/CPStream.h"
#include "core/CPString.h"
#include "group/VUVUserTotaux.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Hash.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <unordered_map>
#include <vector>

namespace {

enum : short { kNewerFileIndex = 1, kScanIndex = 2, kDamagedIndex = 3, kCountIndex = 4, kNoFactureIndex = 5 };
constexpr uint8_t kMarker[4] = {0xA5, 0xB1, 0xC9, 0x1D};
constexpr size_t kStoredPrefsSize = 1217;
constexpr size_t kStoredHeaderSize = 269;
constexpr size_t kItemOffset = 22;
constexpr size_t kAddressSize = sizeof(FactureAddress);
constexpr size_t kStoredAddressSize = kAddressSize - 1; // the pad byte is not read back
constexpr uint8_t kLastKind = kLigneFactureDataType;
// The kept totals: a block header of this kind, the payload's length and hash, then
// the payload (the invoice list's rows behind their length, then the totals), padded
// to whole blocks. Its kind ends the block area for every reader.
constexpr uint8_t kKeptTotauxKind = kLastKind + 1;
constexpr size_t kKeptFrameSize = 18 + 4 + 8;

[[noreturn]] void Damaged() {
    throw CPException(kVUVGroupFileStrings, kDamagedIndex);
}

CPDataEncoding FileEncoding() {
    return CPMacPowerPCEncoding();
}

void PutBE32(unsigned char* p, uint32_t v) {
    p[0] = uint8_t(v >> 24);
    p[1] = uint8_t(v >> 16);
    p[2] = uint8_t(v >> 8);
    p[3] = uint8_t(v);
}
uint32_t GetBE32(const unsigned char* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

bool HasMarker(const unsigned char* bloc) {
    return std::memcmp(bloc, kMarker, sizeof kMarker) == 0;
}

} // namespace

VUV3UserPreferences::VUV3UserPreferences(const FSSpec& file) : VUVUserPrefsOverSets_T(file) {}

VUV3UserPreferences::~VUV3UserPreferences() {
    KeepTotaux();
    StopSynchronisation();
    BroadcastIsBeingClosed();
    if (mSets) mSets->DeleteSmallNotes();
    // A half-opened group has nothing of its own to save: writing its header or its
    // settings as they stand would put defaults over the user's.
    if (mOpened && !mReadOnly) {
        try {
            WriteInformations();
            // Settings that are missing are added together, with one sync.
            MacResourceBatch batch(mStorage);
            SavePreferences();
        } catch (...) {
            // Closing passes nothing on: settings that cannot be written are dropped.
        }
    }
    mSets.reset();
    mStream.reset(); // closes the resource fork, then the data fork
}

// ---- opening

void VUV3UserPreferences::IUserPreferences(bool newFile, bool initialise, bool rememberAsLast, bool flag4) {
    mStream = std::make_unique<CMacFileStream>(mFileSpec);
    if (mReadOnly && (newFile || !mStream->Exists())) throw CPException(kWrPermErr);
    if (!mStream->Exists()) mStream->Create(kVUVFileCreator, kVUVGroupFileType, false);
    const auto access = mReadOnly ? kCPReadAccess : kCPReadWriteAccess;
    mStream->Open(access);
    mStorage.SetResRefnum(mStream->OpenResources(access));
    mDataStream = mStream.get();

    {
        // The records an older or foreign file lacks go in one batch; a look keeps
        // them in memory.
        MacResourceBatch batch(mStorage, false);
        mStorage.KeepChangesInMemory(mReadOnly);
        mSets = std::make_unique<VUVUserRecordSets>(*this, mStorage, mProUserPrefs);
        LoadPreferences();
        if (newFile) NewFile();
        else LoadFile();
        VUVMacUserPreferences::IUserPreferences(newFile, initialise, rememberAsLast && !mReadOnly, flag4);
        ScanFile();
        // Settings records the file lacks are added with the rest of the batch; the
        // closing then rewrites only what changed.
        if (!mReadOnly) SavePreferences();
        mStorage.KeepChangesInMemory(false);
    }
    mOpened = true;
    if (mReadOnly) return;
    VUVUserSynchroPrefs synchro;
    GetPrefs(&synchro);
    if (synchro.on) StartSynchronisation();
    AutoBackup();
}

bool VUV3UserPreferences::WritesToFile() const {
    if (!mReadOnly) return true;
    if (mOpened) throw CPException(kWrPermErr);
    return false;
}

void VUV3UserPreferences::SetFileLength(int32_t length) {
    if (WritesToFile()) mStream->SetLength(length);
}

void VUV3UserPreferences::NewFile() {
    mProUserPrefs.reload = 1;
    mArea.clear();
    // A new group has no blocks: whatever the file held behind its header goes.
    SetFileLength(kVUV3UserHeaderSize);
    WriteInformations();
}

void VUV3UserPreferences::LoadFile() {
    if (mStream->GetFileType() == kVUVOldGroupFileType) {
        ConvertOldFile();
        return;
    }
    unsigned char bytes[sizeof(VUVProUserPrefs)] = {};
    mStream->SetMarker(0, kCPFromStart);
    int32_t count = sizeof bytes;
    mStream->ReadData(bytes, &count);

    // Files were written in the machine's form by some versions: decimals read as a
    // little-endian number above 128 mean a big-endian file. Zero decimals read the
    // same both ways, so then the marker at the start decides.
    const unsigned char* d = bytes + VUVProUserPrefs::kDisplayOffset;
    const int16_t littleEndian = int16_t(d[0] | d[1] << 8);
    const bool encoded = (d[0] == 0 && d[1] == 0) ? HasMarker(bytes) : littleEndian > 128;
    VUVProUserPrefs prefs;
    std::memcpy(&prefs, bytes, sizeof prefs);
    if (encoded) prefs.Decode(FileEncoding());
    if (prefs.fileVersion != 0) throw CPException(kVUVGroupFileStrings, kNewerFileIndex);
    // The area starts on a block boundary inside the file, or the file is damaged.
    const int32_t length = mStream->GetLength();
    if (prefs.historiqueOffset % kVUV3UserBlocSize != 0 ||
        int64_t(kVUV3UserHeaderSize) + prefs.historiqueOffset > int64_t(length))
        Damaged();
    mProUserPrefs = prefs;
    // The header as it would be written now with the date it has: it is rewritten only
    // when something else in it changes, or when the file holds it in the machine's form.
    mHeaderImage.clear();
    if (encoded) {
        VUVProUserPrefs stamped = prefs;
        stamped.header.type = kUserPrefsDataType;
        stamped.header.deleted = 0;
        stamped.modificationAppVersion = 9;
        stamped.Encode(FileEncoding());
        mHeaderImage.assign(kVUV3UserHeaderSize, 0);
        std::memcpy(mHeaderImage.data(), &stamped, kStoredPrefsSize);
    }
    if (!TestPassword()) throw short(0);

    // A trailing part block is left alone: only whole blocks are loaded.
    const int32_t start = AreaStart();
    const int32_t size = (length - start) / kVUV3UserBlocSize * kVUV3UserBlocSize;
    mArea.assign(size_t(size), 0);
    if (size > 0) {
        mStream->SetMarker(start, kCPFromStart);
        int32_t got = size;
        mStream->ReadData(mArea.data(), &got);
    }
}

void VUV3UserPreferences::ConvertOldFile() {
    VUVStdUserPrefs old;
    try {
        unsigned char bytes[sizeof(VUVStdUserPrefs)];
        std::memcpy(bytes, &old, sizeof bytes);
        const int32_t length = mStream->GetLength();
        int32_t count = std::min<int32_t>(length, int32_t(sizeof bytes));
        mStream->SetMarker(0, kCPFromStart);
        if (count > 0) mStream->ReadData(bytes, &count);
        // A short record keeps the defaults behind what was there (in file form).
        VUVStdUserPrefs read;
        read.Encode(FileEncoding());
        std::memcpy(bytes + count, reinterpret_cast<unsigned char*>(&read) + count, sizeof bytes - size_t(count));
        std::memcpy(&read, bytes, sizeof read);
        read.Decode(FileEncoding());
        old = read;
    } catch (const std::bad_alloc&) {
        throw; // out of memory is never answered by a default
    } catch (...) {
        // Settings that cannot be read are the defaults.
        old = VUVStdUserPrefs();
    }
    VUVProUserPrefs& p = mProUserPrefs;
    p.decimales = old.decimales;
    p.milliers = old.milliers;
    p.showToolBar = old.showToolBar;
    p.toolBarPos = old.toolBarPos;
    std::memcpy(p.colors, old.colors, sizeof p.colors);
    p.columnsSep = old.columnsSep;
    p.linesSep = old.linesSep;
    p.titresQtyDecimals = old.titresQtyDecimals;
    p.resultDecimals = old.resultDecimals;
    p.reload = 1;
    mArea.clear();
    // The old settings record gave way to the header; nothing else was in the fork.
    if (WritesToFile()) {
        mStream->SetLength(0);
        mStream->SetFileType(kVUVGroupFileType);
        mStream->SetFileCreator(kVUVFileCreator);
    }
    WriteInformations();
}

void VUV3UserPreferences::ScanFile() {
    CPProgressDial progress(CPString{kVUVGroupFileStrings, kScanIndex}, 0, 0);
    uint32_t count = 0;
    const int32_t size = AreaSize();
    for (int32_t offset = 0; offset < size; offset += kVUV3UserBlocSize) {
        const unsigned char* bloc = mArea.data() + offset;
        if (!HasMarker(bloc)) Damaged();
        const UserDataHeader header = BlocHeader(offset);
        if (header.type > kLastKind) {
            // The totals kept at the last closing stay in the file until a block changes:
            // an opening that only reads writes nothing.
            if (header.type == kKeptTotauxKind && TakeKeptRecord(offset)) {
                mArea.resize(size_t(offset));
                break;
            }
            // A damaged kind byte must not take the invoices behind it away: the
            // area ends here only when no marked invoice block follows.
            for (int32_t later = offset + kVUV3UserBlocSize; later < size; later += kVUV3UserBlocSize) {
                const unsigned char* b = mArea.data() + later;
                if (HasMarker(b) && b[4] >= kFactureHeaderDataType && b[4] <= kLastKind) Damaged();
            }
            mArea.resize(size_t(offset));
            SetFileLength(AreaStart() + offset);
            break;
        }
        if (header.type < kFactureHeaderDataType) Damaged();
        if (header.type == kFactureHeaderDataType && !header.deleted && header.dataID != 0) ++count;
        progress.SetValue(short(int64_t(offset) * 100 / size));
    }
    progress.SetValue(100);
    // The count is kept whole, past 32,767 invoices too.
    if (mProUserPrefs.nbOfFactures > 0 && mProUserPrefs.nbOfFactures != count &&
        !CPYesOrNotDialog(kVUVGroupFileStrings, kCountIndex))
        throw short(0);
    mProUserPrefs.nbOfFactures = count;
    WriteInformations();
}

// ---- header

void VUV3UserPreferences::WriteInformations() {
    mProUserPrefs.header.type = kUserPrefsDataType;
    mProUserPrefs.header.deleted = 0;
    mProUserPrefs.modificationAppVersion = 9;
    unsigned char bloc[kVUV3UserHeaderSize] = {};
    const auto encode = [&] {
        VUVProUserPrefs encoded = mProUserPrefs;
        encoded.Encode(FileEncoding());
        std::memcpy(bloc, &encoded, kStoredPrefsSize);
    };
    // Nothing changed but the date it would stamp: the file keeps its header.
    encode();
    if (mHeaderImage.size() == sizeof bloc && std::memcmp(bloc, mHeaderImage.data(), sizeof bloc) == 0) return;
    if (!WritesToFile()) return;
    mProUserPrefs.header.modification = PlatformNow();
    encode();
    WriteAt(0, bloc, kVUV3UserHeaderSize);
    mHeaderImage.assign(bloc, bloc + sizeof bloc);
}

void VUV3UserPreferences::SetPassword(const unsigned char* password) {
    ScramblePassword(password);
    WriteInformations();
}

// ---- blocks

void VUV3UserPreferences::WriteAt(int32_t position, const void* data, int32_t size) {
    if (!WritesToFile()) return;
    mStream->SetMarker(position, kCPFromStart);
    int32_t count = size;
    mStream->WriteData(data, &count);
}

UserDataHeader VUV3UserPreferences::BlocHeader(int32_t offset) const {
    UserDataHeader header;
    std::memcpy(&header, mArea.data() + offset, sizeof header);
    header.Decode(FileEncoding());
    return header;
}

int32_t VUV3UserPreferences::AreaOffset(int32_t position) const {
    const int64_t offset = int64_t(position) - AreaStart();
    if (offset < 0 || offset % kVUV3UserBlocSize != 0 || offset + kVUV3UserBlocSize > AreaSize())
        throw CPException(kVUVGroupFileStrings, kNoFactureIndex);
    return int32_t(offset);
}

int32_t VUV3UserPreferences::GetNextFreeBloc() const {
    for (int32_t offset = 0; offset < AreaSize(); offset += kVUV3UserBlocSize)
        if (mArea[size_t(offset) + 5] != 0) return offset;
    return -1;
}

int32_t VUV3UserPreferences::PlaceBloc(const unsigned char* bloc) {
    CutTail();
    int32_t offset = GetNextFreeBloc();
    if (offset < 0) {
        offset = AreaSize();
        mArea.resize(mArea.size() + kVUV3UserBlocSize);
    }
    const int32_t position = AreaStart() + offset;
    // The file first: a failed write leaves memory as the file is.
    std::vector<unsigned char> previous(mArea.begin() + offset, mArea.begin() + offset + kVUV3UserBlocSize);
    std::memcpy(mArea.data() + offset, bloc, kVUV3UserBlocSize);
    try {
        WriteAt(position, bloc, kVUV3UserBlocSize);
    } catch (...) {
        // Any failure: what was begun is undone, then the failure goes on.
        if (offset + kVUV3UserBlocSize == AreaSize() && previous == std::vector<unsigned char>(kVUV3UserBlocSize))
            mArea.resize(size_t(offset));
        else
            std::memcpy(mArea.data() + offset, previous.data(), kVUV3UserBlocSize);
        throw;
    }
    return position;
}

void VUV3UserPreferences::AddFactureBloc(bool keepId, FactureHeader& header, int32_t* position) {
    header.header.type = kFactureHeaderDataType;
    header.header.deleted = 0;
    header.header.creation = header.header.modification = PlatformNow();
    if (!keepId) header.header.dataID = mProUserPrefs.autoIncrement + 1;
    header.header.marker = kDataMarker;
    FactureHeader encoded = header;
    encoded.Encode(FileEncoding());
    unsigned char bloc[kVUV3UserBlocSize] = {};
    std::memcpy(bloc, &encoded, kStoredHeaderSize);
    *position = PlaceBloc(bloc);
    if (!keepId) ++mProUserPrefs.autoIncrement;
    else if (mProUserPrefs.autoIncrement < header.header.dataID) mProUserPrefs.autoIncrement = header.header.dataID;
    WriteInformations();
}

void VUV3UserPreferences::AddFactureItemBloc(uint8_t kind, DataID facture, bool isNew, const void* payload,
                                             size_t size, int32_t* position) {
    UserDataHeader header(kind);
    header.deleted = 0;
    header.modification = PlatformNow();
    header.creation = isNew ? header.modification : 0;
    header.dataID = mProUserPrefs.autoIncrement + 1;
    header.marker = kDataMarker;
    header.Encode(FileEncoding());
    unsigned char bloc[kVUV3UserBlocSize] = {};
    std::memcpy(bloc, &header, sizeof header);
    PutBE32(bloc + 18, facture);
    std::memcpy(bloc + kItemOffset, payload, std::min(size, size_t(kVUV3UserBlocSize) - kItemOffset));
    *position = PlaceBloc(bloc);
    ++mProUserPrefs.autoIncrement;
    WriteInformations();
}

void VUV3UserPreferences::ModifyFactureBloc(int32_t position, FactureHeader& header) {
    const int32_t offset = AreaOffset(position);
    header.header.type = kFactureHeaderDataType;
    header.header.deleted = 0;
    header.header.modification = PlatformNow();
    header.header.marker = kDataMarker;
    FactureHeader encoded = header;
    encoded.Encode(FileEncoding());
    unsigned char bloc[kVUV3UserBlocSize] = {};
    std::memcpy(bloc, &encoded, kStoredHeaderSize);
    WriteAt(position, bloc, kVUV3UserBlocSize);
    std::memcpy(mArea.data() + offset, bloc, kVUV3UserBlocSize);
    WriteInformations();
}

void VUV3UserPreferences::DeleteFactureBlocs(DataID facture, bool withHeader) {
    for (int32_t offset = 0; offset < AreaSize(); offset += kVUV3UserBlocSize) {
        unsigned char* bloc = mArea.data() + offset;
        UserDataHeader header = BlocHeader(offset);
        if (header.deleted) continue;
        if (header.type > kLastKind) break;
        const bool match = header.type == kFactureHeaderDataType
                               ? withHeader && header.dataID == facture
                               : header.type > kFactureHeaderDataType && GetBE32(bloc + 18) == facture;
        if (!match) continue;
        header.deleted = 1;
        header.Encode(FileEncoding());
        WriteAt(AreaStart() + offset, &header, sizeof header);
        std::memcpy(bloc, &header, sizeof header);
    }
}

void VUV3UserPreferences::WriteFactureItems(Facture& facture, bool isNew) {
    const DataID id = facture.header.header.dataID;
    const CPDataEncoding encoding = FileEncoding();
    int32_t position = 0;
    FactureAddress address = facture.facturation;
    address.Encode(encoding);
    AddFactureItemBloc(kFactureFacturationDataType, id, isNew, &address, kAddressSize, &position);
    if (facture.header.hasLivraison) {
        address = facture.livraison;
        address.Encode(encoding);
        AddFactureItemBloc(kFactureLivraisonDataType, id, isNew, &address, kAddressSize, &position);
    }
    if (!facture.extra.IsEmpty()) {
        FactureExtra extra = facture.extra;
        extra.Encode(encoding);
        AddFactureItemBloc(kFactureExtraDataType, id, isNew, &extra, sizeof extra, &position);
    }
    for (uint32_t n = 1, count = facture.lignes.GetNumItems(); n <= count; ++n) {
        LigneFacture ligne;
        facture.lignes.GetArrayItem(n, ligne);
        ligne.Encode(encoding);
        AddFactureItemBloc(kLigneFactureDataType, id, isNew, &ligne, sizeof ligne, &position);
    }
}

// ---- invoices

void VUV3UserPreferences::AddFacture(Facture& facture, int32_t* position, bool keepId) {
    FactureWillChange(kVUVUserFactureAdded, 0, nullptr, facture);
    AddFactureBloc(keepId, facture.header, position);
    WriteFactureItems(facture, true);
    ++mProUserPrefs.nbOfFactures;
    WriteInformations();
    FactureAdded(*position, facture);
}

int32_t VUV3UserPreferences::FactureOffset(int32_t position) const {
    const int32_t offset = AreaOffset(position);
    // Changing an invoice through the position of one of its items would free or
    // count blocks of no invoice.
    if (BlocHeader(offset).type != kFactureHeaderDataType) throw CPException(kVUVGroupFileStrings, kNoFactureIndex);
    return offset;
}

void VUV3UserPreferences::ModifyFacture(int32_t position, const Facture& old, Facture& facture) {
    FactureOffset(position);
    FactureWillChange(kVUVUserFactureModified, position, &old, facture);
    if (!old.header.header.deleted) {
        DeleteFactureBlocs(old.header.header.dataID, false);
        if (mProUserPrefs.nbOfFactures > 0) --mProUserPrefs.nbOfFactures;
    }
    if (!facture.header.header.deleted) {
        ModifyFactureBloc(position, facture.header);
        WriteFactureItems(facture, false);
        ++mProUserPrefs.nbOfFactures;
    }
    WriteInformations();
    FactureModified(position, old, facture);
}

void VUV3UserPreferences::DeleteFacture(int32_t position) {
    FactureOffset(position);
    Facture facture;
    GetFacture(position, &facture);
    if (facture.header.header.deleted) return;
    FactureWillChange(kVUVUserFactureDeleted, position, &facture, facture);
    KillFactureNote(position);
    DeleteFactureBlocs(facture.header.header.dataID, true);
    if (mProUserPrefs.nbOfFactures > 0) --mProUserPrefs.nbOfFactures;
    WriteInformations();
    FactureDeleted(position, facture);
}

bool VUV3UserPreferences::ReadHeaderAt(int32_t offset, FactureHeader* header) const {
    FactureHeader read;
    std::memcpy(static_cast<void*>(&read), mArea.data() + offset, kStoredHeaderSize);
    read.Decode(FileEncoding());
    *header = read;
    return true;
}

void VUV3UserPreferences::GetFacture(int32_t position, FactureHeader* header) {
    ReadHeaderAt(AreaOffset(position), header);
}

void VUV3UserPreferences::GetFacture(int32_t position, Facture* facture) {
    ReadFactureIn(mArea, AreaStart(), position, facture);
}

namespace {
UserDataHeader HeaderIn(const std::vector<unsigned char>& area, int32_t offset) {
    UserDataHeader header;
    std::memcpy(&header, area.data() + offset, sizeof header);
    header.Decode(FileEncoding());
    return header;
}
void ReadHeaderIn(const std::vector<unsigned char>& area, int32_t offset, FactureHeader* header) {
    FactureHeader read;
    std::memcpy(static_cast<void*>(&read), area.data() + offset, kStoredHeaderSize);
    read.Decode(FileEncoding());
    *header = read;
}
} // namespace

namespace {
// One item block of an invoice (an address, the extra fields or a line) into it.
void ReadFactureItem(uint8_t kind, const unsigned char* payload, const CPDataEncoding& encoding, Facture* facture) {
    switch (kind) {
    case kFactureFacturationDataType:
    case kFactureLivraisonDataType: {
        FactureAddress address;
        std::memcpy(static_cast<void*>(&address), payload, kStoredAddressSize);
        address.Decode(encoding);
        if (kind == kFactureFacturationDataType) {
            facture->facturation = address;
        } else {
            facture->livraison = address;
            facture->header.hasLivraison = 1;
        }
        break;
    }
    case kFactureExtraDataType:
        std::memcpy(&facture->extra, payload, sizeof(FactureExtra));
        facture->extra.Decode(encoding);
        break;
    default: {
        LigneFacture ligne;
        std::memcpy(&ligne, payload, sizeof ligne);
        ligne.Decode(encoding);
        facture->lignes.AddItem(ligne);
    }
    }
}

// The blocks of the area that hold an invoice's items, in order, each with the invoice's id.
template <class Visit> void ForEachFactureItem(const std::vector<unsigned char>& area, Visit visit) {
    // A block cut short by the end of a damaged file is left out, not read past the end.
    const int32_t size = int32_t(area.size());
    for (int32_t offset = 0; offset + kVUV3UserBlocSize <= size; offset += kVUV3UserBlocSize) {
        const unsigned char* bloc = area.data() + offset;
        const UserDataHeader header = HeaderIn(area, offset);
        if (header.deleted) continue;
        if (header.type > kLastKind) break;
        if (header.type <= kFactureHeaderDataType) continue;
        visit(header.type, DataID(GetBE32(bloc + 18)), bloc + kItemOffset);
    }
}
} // namespace

void VUV3UserPreferences::ReadFactureIn(const std::vector<unsigned char>& area, int32_t start, int32_t position,
                                        Facture* facture) {
    const int64_t at = int64_t(position) - start;
    const int32_t size = int32_t(area.size());
    if (at < 0 || at % kVUV3UserBlocSize != 0 || at + kVUV3UserBlocSize > size)
        throw CPException(kVUVGroupFileStrings, kNoFactureIndex);
    const CPDataEncoding encoding = FileEncoding();
    facture->lignes.Clear();
    ReadHeaderIn(area, int32_t(at), &facture->header);
    facture->header.hasLivraison = 0;
    const DataID id = facture->header.header.dataID;
    ForEachFactureItem(area, [&](uint8_t kind, DataID owner, const unsigned char* payload) {
        if (owner == id) ReadFactureItem(kind, payload, encoding, facture);
    });
}

void VUV3UserPreferences::ReadAllFacturesIn(const std::vector<unsigned char>& area, int32_t start,
                                            const VUVFactureVisit& visit) {
    const CPDataEncoding encoding = FileEncoding();
    // The headers first, as the invoices are walked; then each item to the invoices of
    // its id, in one pass over the area.
    std::vector<int32_t> keys;
    std::vector<Facture> factures;
    std::unordered_map<DataID, std::vector<size_t>> byId;
    FactureHeader header;
    for (int32_t position = start - kVUV3UserBlocSize; NextFactureIn(area, start, &header, &position);) {
        const DataID id = header.header.dataID; // a packed field: copied, not referred to
        byId[id].push_back(factures.size());
        keys.push_back(position);
        factures.emplace_back();
        factures.back().header = header;
        factures.back().header.hasLivraison = 0;
    }
    if (factures.empty()) return;
    ForEachFactureItem(area, [&](uint8_t kind, DataID owner, const unsigned char* payload) {
        const auto found = byId.find(owner);
        if (found == byId.end()) return;
        for (size_t n : found->second) ReadFactureItem(kind, payload, encoding, &factures[n]);
    });
    for (size_t n = 0; n < factures.size(); ++n) visit(keys[n], factures[n]);
}

bool VUV3UserPreferences::NextFactureIn(const std::vector<unsigned char>& area, int32_t start, FactureHeader* header,
                                        int32_t* position) {
    const int64_t from = int64_t(*position) - start + kVUV3UserBlocSize;
    if (from < 0 || from % kVUV3UserBlocSize != 0) throw CPException(kVUVGroupFileStrings, kNoFactureIndex);
    const int32_t size = int32_t(area.size());
    for (int64_t offset = from; offset + kVUV3UserBlocSize <= size; offset += kVUV3UserBlocSize) {
        const UserDataHeader bloc = HeaderIn(area, int32_t(offset));
        if (bloc.deleted) continue;
        if (bloc.type > kLastKind) return false;
        if (bloc.type != kFactureHeaderDataType) continue;
        ReadHeaderIn(area, int32_t(offset), header);
        *position = int32_t(start + offset);
        return true;
    }
    return false;
}

void VUV3UserPreferences::ForEachFacture(const VUVFactureVisit& visit) {
    ReadAllFacturesIn(mArea, AreaStart(), visit);
}

bool VUV3UserPreferences::GetFirstFacture(FactureHeader* header, int32_t* position) {
    *position = AreaStart() - kVUV3UserBlocSize;
    return GetNextFacture(header, position);
}

bool VUV3UserPreferences::GetNextFacture(FactureHeader* header, int32_t* position) {
    return NextFactureIn(mArea, AreaStart(), header, position);
}

bool VUV3UserPreferences::GetPreviousFacture(FactureHeader* header, int32_t* position) {
    FactureHeader current;
    int32_t at = 0, last = 0;
    bool found = false;
    for (bool more = GetFirstFacture(&current, &at); more && at < *position; more = GetNextFacture(&current, &at)) {
        *header = current;
        last = at;
        found = true;
    }
    if (found) *position = last;
    return found;
}

bool VUV3UserPreferences::GetNthFacture(uint32_t n, FactureHeader* header, int32_t* position) {
    if (n == 0 || !GetFirstFacture(header, position)) return false;
    for (uint32_t i = 1; i < n; ++i)
        if (!GetNextFacture(header, position)) return false;
    return true;
}

// ---- kept totals

bool VUV3UserPreferences::GetFacturesStamp(uint64_t* stamp) {
    *stamp = PlatformHash64(uint64_t(AreaStart()), mArea.data(), mArea.size());
    return true;
}

bool VUV3UserPreferences::TakeKeptRecord(int32_t offset) {
    const size_t room = mArea.size() - size_t(offset);
    if (room < kKeptFrameSize) return false;
    const unsigned char* record = mArea.data() + offset;
    const uint32_t length = GetBE32(record + 18);
    const uint64_t hash = uint64_t(GetBE32(record + 22)) << 32 | GetBE32(record + 26);
    // Whole, the last thing in the file, and as it was written.
    if (length > room - kKeptFrameSize || (kKeptFrameSize + length + kVUV3UserBlocSize - 1) / kVUV3UserBlocSize *
                                                  kVUV3UserBlocSize != room)
        return false;
    const unsigned char* payload = record + kKeptFrameSize;
    if (PlatformHash64(0, payload, length) != hash || length < 4) return false;
    const uint32_t rows = GetBE32(payload);
    if (rows > length - 4) return false;
    mKeptInFile.assign(record, record + room);
    mTailToCut = true;
    VUVUserTotaux* totaux = GetUserTotaux();
    if (!totaux) return true;
    std::vector<unsigned char> bytes(payload + 4, payload + 4 + rows);
    CPPtrStream stream(bytes.data(), rows);
    if (totaux->ReadStream(stream, FileEncoding()))
        totaux->SetKeptTotaux(std::vector<unsigned char>(payload + 4 + rows, payload + length), FileEncoding());
    return true;
}

void VUV3UserPreferences::CutTail() {
    if (!mTailToCut || !WritesToFile()) return;
    std::vector<unsigned char>().swap(mKeptInFile);
    mStream->SetLength(AreaStart() + AreaSize());
    // Durable before a block is written where the record began: a torn record behind
    // blocks would read as a damaged block.
    if (int16_t err = PlatformFlushFile(mStream->GetFileRef())) throw CPException(err);
    mTailToCut = false;
}

void VUV3UserPreferences::KeepTotaux() {
    if (mTotauxKept || !mOpened || mReadOnly || !mStream) return;
    mTotauxKept = true;
    VUVUserTotaux* totaux = GetUserTotaux();
    // A session that never asked for totals leaves the file as it is.
    if (!totaux || !totaux->HasTotauxToKeep()) return;
    try {
        CPHandleStream rows, kept;
        totaux->PutTo(rows, FileEncoding());
        if (!totaux->PutKeptTotaux(kept, FileEncoding())) return;
        const uint32_t rowsLength = uint32_t(rows.GetLength()), keptLength = uint32_t(kept.GetLength());
        const uint32_t length = 4 + rowsLength + keptLength;
        const size_t size = (kKeptFrameSize + length + kVUV3UserBlocSize - 1) / kVUV3UserBlocSize * kVUV3UserBlocSize;
        std::vector<unsigned char> record(size, 0);
        UserDataHeader header(kKeptTotauxKind);
        header.deleted = 0;
        header.creation = header.modification = 0;
        header.dataID = 0;
        header.marker = kDataMarker;
        header.Encode(FileEncoding());
        std::memcpy(record.data(), &header, sizeof header);
        unsigned char* payload = record.data() + kKeptFrameSize;
        PutBE32(payload, rowsLength);
        if (rowsLength) std::memcpy(payload + 4, *static_cast<char**>(rows), rowsLength);
        if (keptLength) std::memcpy(payload + 4 + rowsLength, *static_cast<char**>(kept), keptLength);
        const uint64_t hash = PlatformHash64(0, payload, length);
        PutBE32(record.data() + 18, length);
        PutBE32(record.data() + 22, uint32_t(hash >> 32));
        PutBE32(record.data() + 26, uint32_t(hash));
        // The file holds these very bytes: nothing to write.
        if (mTailToCut && record == mKeptInFile) return;
        const int32_t end = AreaStart() + AreaSize();
        WriteAt(end, record.data(), int32_t(record.size()));
        mStream->SetLength(end + int32_t(record.size()));
        if (int16_t err = PlatformFlushFile(mStream->GetFileRef())) throw CPException(err);
        mKeptInFile = std::move(record);
        mTailToCut = true;
    } catch (const CPException&) {
        // Not kept: the next opening walks the accounts.
    } catch (short) {
    }
}
