#include "tests/support/MemoryCompte.h"

#include "account/VUV3Compte.h"
#include "core/CPCrypt.h"
#include "core/CPException.h"
#include "core/CPString.h"
#include "group/VUVUserPreferences.h"
#include "platform/Clock.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

namespace {

FSSpec Identity(const char* name, const char* folder) {
    FSSpec file;
    file.folder = folder;
    file.name[0] = uint8_t(std::strlen(name));
    std::memcpy(file.name + 1, name, file.name[0]);
    return file;
}

} // namespace

#ifdef KAMBRIO_ACCOUNT_ON_FILE

MemoryCompte::MemoryCompte(const char* name, const char* folder, CPDataEncoding)
    : VUV3Compte(fileFolder->Spec("Compte")), mIdentity(Identity(name, folder)) {}

MemoryCompte::~MemoryCompte() {
    try {
        BroadcastIsBeingClosed();
    } catch (...) {
        // As the file's destructor: a failure to close here is dropped.
    }
}

void MemoryCompte::Open() {
    const bool create = !std::filesystem::exists(fileFolder->Path("Compte"));
    ICompte(create, false, false);
    // The account starts as the one in memory does: without VAT (a new file has it on),
    // so that the same tests see the same forms.
    if (create) SetHasTVA(false);
}

namespace {

// What the application has written is on the disk, every change synced: the file, its
// sidecar and the journal of its fork.
void CopyFiles(const TempFolder& from, const TempFolder& to) {
    for (const auto& entry : std::filesystem::directory_iterator(from.path))
        std::filesystem::copy_file(entry.path(), to.Path(entry.path().filename().string()),
                                   std::filesystem::copy_options::overwrite_existing);
}

} // namespace

MemoryCompte::FileStore& MemoryCompte::FileStore::operator=(const FileStore& from) {
    CopyFiles(*from.compte.fileFolder, *compte.fileFolder);
    return *this;
}

MemoryCompte::FileStore& MemoryCompte::FileStore::operator=(const KeptStore& from) {
    if (from.files) CopyFiles(*from.files, *compte.fileFolder);
    return *this;
}

MemoryCompte::KeptStore& MemoryCompte::KeptStore::operator=(const FileStore& from) {
    files = from.compte.fileFolder;
    return *this;
}

std::string MemoryCompte::FileStore::Bytes(uint32_t type, short id) const {
    CPResourceStorage& store = *compte.GetResourceStorage();
    const uint32_t session = store.OpenResourceSet(type);
    std::string bytes;
    if (store.ResourceExists(session, id)) {
        bytes.resize(store.GetResourceSize(session, id));
        CPDataEncoding encoding;
        store.GetResource(session, id, encoding, bytes.data(), uint32_t(bytes.size()));
    }
    store.CloseResourceSet(session);
    return bytes;
}

unsigned char* MemoryCompte::GetName(unsigned char* name) {
    std::memcpy(name, mIdentity.name, mIdentity.name[0] + 1u);
    return name;
}

void MemoryCompte::Rename(const char* name) { mIdentity = Identity(name, mIdentity.folder.c_str()); }

bool MemoryCompte::IsTheSameCompte(const FSSpec& file) {
    return file.folder == mIdentity.folder &&
           std::memcmp(file.name, mIdentity.name, mIdentity.name[0] + 1u) == 0;
}

#else

MemoryCompte::MemoryCompte(const char* name, const char* folder, CPDataEncoding encoding)
    : mFile(Identity(name, folder)), mStore(encoding), mAliases(mStore) {
    const unsigned char empty[1] = {0};
    CPCryptString(empty, kCPCryptV1, mPassword);
    // A new account file's settings.
    mHasNoPiece = true;
    mGenerateOpAuto = true;
}

MemoryCompte::~MemoryCompte() {
    BroadcastIsBeingClosed();
    mWrites.failWrites = false;
    if (mOpen) SavePreferences();
    mSets.Close();
}

void MemoryCompte::Open() {
    mSets.Open(*this, mWrites);
    mOpen = true;
    LoadPreferences();
    ICompte(false, false, false);
    SetLoaded(true);
}

unsigned char* MemoryCompte::GetName(unsigned char* name) {
    std::memcpy(name, mFile.name, mFile.name[0] + 1u);
    return name;
}

void MemoryCompte::Rename(const char* name) { mFile = Identity(name, mFile.folder.c_str()); }

bool MemoryCompte::IsTheSameCompte(const FSSpec& file) {
    return file.folder == mFile.folder && std::memcmp(file.name, mFile.name, mFile.name[0] + 1u) == 0;
}

void MemoryCompte::SetType(VUVTypeOfCompte type) {
    mType = type;
    VUVCompte::SetType(type);
}

uint32_t MemoryCompte::GetCompteDevise() {
    if (mDevise != 0) return mDevise;
    VUVUserPreferences* group = VUVGetUserPreferences();
    return group ? group->DeviseIdToCode(1) : 0;
}

void MemoryCompte::SetCompteDevise(uint32_t devise) {
    mDevise = devise;
    VUVCompte::SetCompteDevise(devise);
}

bool MemoryCompte::GetPassword(unsigned char* password) {
    CPUncryptString(mPassword, kCPCryptV1, password);
    return password[0] != 0;
}

void MemoryCompte::SetPassword(bool has, const unsigned char* password) {
    const unsigned char empty[1] = {0};
    CPCryptString(has ? password : empty, kCPCryptV1, mPassword);
}

void MemoryCompte::SetRemiseInfos(const RemiseInfos& infos) {
    mListPrefs.remiseInfos = infos;
    VUVCompte::SetRemiseInfos(infos);
}

void MemoryCompte::SetHasTitres(bool has) {
    mHasTitres = has;
    VUVCompte::SetHasTitres(has);
}

void MemoryCompte::SetLockDate(uint32_t date) {
    mLockDate = date;
    VUVCompte::SetLockDate(date);
}

void MemoryCompte::SetReportValues(const MontantSet& values) {
    const MontantSet old = mReport;
    mReport = values;
    VUVCompte::SetReportValues(old, values);
}

// ---- blocks

MemoryCompte::Block& MemoryCompte::BlockAt(int32_t id, bool operation) {
    const int32_t offset = id - kFirstId;
    if (offset < 0 || offset % kBlockSize != 0 || size_t(offset / kBlockSize) >= mBlocks.size())
        throw CPException(kParamErr);
    Block& block = mBlocks[size_t(offset / kBlockSize)];
    if (block.isOperation != operation) throw CPException(kParamErr);
    return block;
}

int32_t MemoryCompte::Append(Block block) {
    mBlocks.push_back(block);
    return kFirstId + int32_t(mBlocks.size() - 1) * kBlockSize;
}

size_t MemoryCompte::IndexAfter(int32_t id) const {
    return size_t((id - kFirstId) / kBlockSize) + 1;
}

void MemoryCompte::IndexOperation(size_t block) {
    const Operation& op = mBlocks[block].op;
    const DataID number = op.header.dataID; // records are packed: no reference into one
    const auto known = mOperationBlocks.find(number);
    if (!op.header.deleted && number != 0)
        mOperationBlocks[number] = block;
    else if (known != mOperationBlocks.end() && known->second == block)
        mOperationBlocks.erase(known);
}

void MemoryCompte::IndexSplit(DataID operation, size_t block) {
    std::vector<size_t>& blocks = mSplitBlocks[operation];
    const auto at = std::lower_bound(blocks.begin(), blocks.end(), block);
    if (at == blocks.end() || *at != block) blocks.insert(at, block);
}

// ---- operations

void MemoryCompte::AddOperation(Operation& op, int32_t* id, bool keepNumber) {
    if (!CanAddOperation(op)) ThrowLocked(kVUVLockedAddIndex, op);
    const DataID number = keepNumber ? op.header.dataID : mAutoIncrement + 1;
    const uint32_t nextCounter = keepNumber ? std::max(mAutoIncrement, number) + 1 : mAutoIncrement + 2;
    VUV3CheckNumbering(number, nextCounter);
    op.header = CompteDataHeader(kOperationDataType);
    op.header.dataID = number;
    op.sousOpsNbr = 0;
    op.montantSousOp = 0;
    op.montantTvaSousOp = 0;
    *id = Append(Block{true, op, SousOperation()});
    IndexOperation(mBlocks.size() - 1);
    mAutoIncrement = nextCounter;
    ++mNbOfOperations;
    VUVCompte::AddOperation(op, id, keepNumber);
}

void MemoryCompte::ModifyOperation(int32_t id, const Operation& op) {
    Operation oldOp = BlockAt(id, true).op, newOp = op;
    if (!CanModifyOperation(oldOp, newOp)) ThrowLocked(kVUVLockedModifyIndex, newOp);
    newOp.header.marker = oldOp.header.marker;
    newOp.header.type = kOperationDataType;
    newOp.header.modification = PlatformNow();
    BlockAt(id, true).op = newOp;
    if (oldOp.header.dataID != newOp.header.dataID) {
        const DataID oldNumber = oldOp.header.dataID;
        const auto known = mOperationBlocks.find(oldNumber);
        if (known != mOperationBlocks.end() && known->second == IndexAfter(id) - 1) mOperationBlocks.erase(known);
    }
    IndexOperation(IndexAfter(id) - 1);
    if (!oldOp.header.deleted) --mNbOfOperations;
    if (!newOp.header.deleted) ++mNbOfOperations;
    VUVCompte::ModifyOperation(id, oldOp, newOp);
}

void MemoryCompte::DeleteOperation(int32_t id) {
    Operation op = BlockAt(id, true).op;
    if (!CanDeleteOperation(op)) ThrowLocked(kVUVLockedDeleteIndex, op);
    if (op.header.deleted) return;
    SousOperation sousOp;
    int32_t sousOpId = 0;
    while (GetFirstSousOperation(op.header.dataID, &sousOp, &sousOpId))
        DeleteSousOperation(id, sousOpId);
    op = BlockAt(id, true).op;
    // Listeners still read the live operation.
    VUVCompte::DeleteOperation(id, op);
    Operation& stored = BlockAt(id, true).op;
    stored.header.deleted = 1;
    stored.header.modification = PlatformNow();
    IndexOperation(IndexAfter(id) - 1);
    --mNbOfOperations;
}

void MemoryCompte::GetOperation(int32_t id, Operation* op) {
    *op = BlockAt(id, true).op;
}

bool MemoryCompte::FindOperation(DataID number, Operation* op, int32_t* id) {
    const auto known = mOperationBlocks.find(number);
    if (known == mOperationBlocks.end()) return false;
    *op = mBlocks[known->second].op;
    *id = kFirstId + int32_t(known->second) * kBlockSize;
    return true;
}

bool MemoryCompte::GetFirstOperation(Operation& op, int32_t& id) {
    id = kFirstId - kBlockSize;
    return GetNextOperation(op, id);
}

bool MemoryCompte::GetNextOperation(Operation& op, int32_t& id) {
    for (size_t i = IndexAfter(id); i < mBlocks.size(); ++i) {
        const Block& block = mBlocks[i];
        if (!block.isOperation || block.op.header.deleted || block.op.header.dataID == 0) continue;
        op = block.op;
        id = kFirstId + int32_t(i) * kBlockSize;
        return true;
    }
    return false;
}

bool MemoryCompte::GetNthOperation(int32_t n, Operation* op, int32_t* id) {
    int32_t cursor = 0;
    bool more = GetFirstOperation(*op, cursor);
    for (int32_t i = 1; more && i < n; ++i)
        more = GetNextOperation(*op, cursor);
    if (more) *id = cursor;
    return more;
}

// ---- split lines

void MemoryCompte::AddSousOperation(int32_t operationId, SousOperation& sousOp, int32_t* sousOpId) {
    Operation& op = BlockAt(operationId, true).op;
    sousOp.header = CompteDataHeader(kSousOperationDataType);
    sousOp.header.dataID = DataID(op.sousOpsNbr + 1);
    sousOp.operation = uint16_t(op.header.dataID);
    *sousOpId = Append(Block{false, Operation(), sousOp});
    IndexSplit(DataID(sousOp.operation), mBlocks.size() - 1);
    Operation& owner = BlockAt(operationId, true).op; // the append may have moved it
    owner.header.modification = PlatformNow();
    ++owner.sousOpsNbr;
    owner.montantSousOp += sousOp.montant;
    owner.montantTvaSousOp += sousOp.montantTva;
    VUVCompte::AddSousOperation(operationId, sousOp, sousOpId);
}

void MemoryCompte::ModifySousOperation(int32_t operationId, SousOperation& newSousOp, int32_t sousOpId) {
    VUVCompte::ModifySousOperation(operationId, newSousOp, sousOpId);
    const SousOperation oldSousOp = BlockAt(sousOpId, false).sousOp;
    SousOperation stored = newSousOp;
    stored.header.marker = oldSousOp.header.marker;
    stored.header.type = kSousOperationDataType;
    stored.header.modification = PlatformNow();
    BlockAt(sousOpId, false).sousOp = stored;
    IndexSplit(DataID(stored.operation), IndexAfter(sousOpId) - 1);
    Operation& op = BlockAt(operationId, true).op;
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
}

void MemoryCompte::DeleteSousOperation(int32_t operationId, int32_t sousOpId) {
    SousOperation& sousOp = BlockAt(sousOpId, false).sousOp;
    if (sousOp.header.deleted) return;
    sousOp.header.deleted = 1;
    sousOp.header.modification = PlatformNow();
    Operation& op = BlockAt(operationId, true).op;
    --op.sousOpsNbr;
    op.montantSousOp -= sousOp.montant;
    op.montantTvaSousOp -= sousOp.montantTva;
    op.header.modification = PlatformNow();
    VUVCompte::DeleteSousOperation(operationId, sousOpId);
}

void MemoryCompte::GetSousOperation(int32_t id, SousOperation* sousOp) {
    *sousOp = BlockAt(id, false).sousOp;
}

bool MemoryCompte::GetFirstSousOperation(DataID operationNumber, SousOperation* sousOp, int32_t* id) {
    *id = kFirstId - kBlockSize;
    return GetNextSousOperation(operationNumber, sousOp, id);
}

bool MemoryCompte::GetNextSousOperation(DataID operationNumber, SousOperation* sousOp, int32_t* id) {
    const auto known = mSplitBlocks.find(operationNumber);
    if (known == mSplitBlocks.end()) return false;
    const std::vector<size_t>& blocks = known->second;
    for (auto at = std::lower_bound(blocks.begin(), blocks.end(), IndexAfter(*id)); at != blocks.end(); ++at) {
        const size_t i = *at;
        const Block& block = mBlocks[i];
        if (block.isOperation || block.sousOp.header.deleted || block.sousOp.operation != operationNumber)
            continue;
        *sousOp = block.sousOp;
        *id = kFirstId + int32_t(i) * kBlockSize;
        return true;
    }
    return false;
}

#endif

#ifndef KAMBRIO_ACCOUNT_ON_FILE

void MemoryCompte::GetNote(short id, unsigned char* name, CPText& text) {
    name[0] = 0;
    text.Clear();
    CPResourceSet* texts = mSets.GetCompteNotesText();
    if (!texts || !texts->ResourceExists(id)) return;
    texts->GetResourceName(id, name);
    texts->ReadResource(id, text.text);
    if (CPResourceSet* styles = mSets.GetCompteNotesStyle()) styles->ReadResource(id, text.style);
    if (!text.text) text.text = CPNewHandle();
    if (!text.style) text.style = CPNewHandle();
}

bool MemoryCompte::SetNote(short id, const unsigned char* name, const CPText& text) {
    CPResourceSet* texts = mSets.GetCompteNotesText();
    CPResourceSet* styles = mSets.GetCompteNotesStyle();
    bool stored = true;
    if (!text.text) {
        if (texts->ResourceExists(id)) texts->RemoveResource(id);
    } else {
        stored = texts->WriteResource(id, name, text.text);
    }
    if (text.style && CPGetHandleSize(text.style) > 0)
        stored = styles->WriteResource(id, name, text.style) && stored;
    else if (styles->ResourceExists(id))
        styles->RemoveResource(id);
    return stored;
}

void MemoryCompte::DeleteNote(short id) {
    for (CPResourceSet* set : {static_cast<CPResourceSet*>(mSets.GetCompteNotesText()),
                               static_cast<CPResourceSet*>(mSets.GetCompteNotesStyle())})
        if (set && set->ResourceExists(id)) set->RemoveResource(id);
}

#endif
