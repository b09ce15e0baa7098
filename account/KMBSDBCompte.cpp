#include "account/KMBSDBCompte.h"
#include "account/KMBSDBCompteCopyMaker.h"
#include "account/VUV3Compte.h"

#include "core/CPCrypt.h"
#include "core/CPException.h"
#include "core/CPString.h"
#include "graphics/CPGraphicEnv.h"
#include "group/VUVUserPreferences.h"
#include "platform/Clock.h"
#include "platform/UserInteraction.h"
#include "records/VUVCompteTotaux.h"

#include <algorithm>
#include <cstring>

namespace {

PlatformMessage Message(short listId, short index) {
    CPString text{listId, index};
    const unsigned char* bytes = static_cast<const unsigned char*>(text);
    PlatformMessage message;
    message.listId = listId;
    message.index = index;
    message.text.assign(reinterpret_cast<const char*>(bytes + 1), bytes[0]);
    return message;
}

const CPDataEncoding& Native() {
    static const CPMacIntelEncoding encoding;
    return encoding;
}

} // namespace

// ---- split lines by operation

void KMBSDBSousOperationIndex::Clear() {
    mLines.clear();
    mOwners.clear();
}

void KMBSDBSousOperationIndex::Build(KMBSDBSousOperationHandler& handler) {
    Clear();
    CPSimpleDBDataIterator it(handler);
    CPSimpleDBDataInfo info;
    uint32_t refnum = 0;
    CPSimpleDBRawRecord<SousOperation> line;
    while (it.Next(&info, &refnum)) {
        handler.GetRecord(refnum, nullptr, &line.Get());
        Track(line.Get().operation, refnum);
    }
}

void KMBSDBSousOperationIndex::Track(uint16_t operation, uint32_t refnum) {
    mLines[operation].insert(refnum);
    mOwners[refnum] = operation;
}

void KMBSDBSousOperationIndex::Untrack(uint32_t refnum) {
    auto owner = mOwners.find(refnum);
    if (owner == mOwners.end()) return;
    auto lines = mLines.find(owner->second);
    if (lines != mLines.end()) lines->second.erase(refnum);
    mOwners.erase(owner);
}

void KMBSDBSousOperationIndex::Move(uint32_t from, uint32_t to) {
    auto owner = mOwners.find(from);
    if (owner == mOwners.end()) return;
    const uint16_t operation = owner->second;
    Untrack(from);
    Track(operation, to);
}

bool KMBSDBSousOperationIndex::Next(uint16_t operation, uint32_t after, uint32_t* refnum) const {
    auto lines = mLines.find(operation);
    if (lines == mLines.end()) return false;
    auto next = lines->second.upper_bound(after);
    if (next == lines->second.end()) return false;
    *refnum = *next;
    return true;
}

// ---- life

KMBSDBCompte::KMBSDBCompte(const FSSpec& file, bool shared) : mFileSpec(file), mShared(shared) {}

KMBSDBCompte::~KMBSDBCompte() {
    try {
        BroadcastIsBeingClosed();
    } catch (...) {
        // A destructor passes nothing on: a failure to close here is dropped.
    }
    try {
        mFastAdd.reset();
        mBulkDepth = 0;
        // The settings and the record sets' orders go as one change of the file, synced once.
        const bool bulk = mOperationHandler != nullptr;
        if (bulk) BeginBulk();
        if (IsLoaded() && GetPreferences()) SavePreferences();
        mAliases.reset();
        mSets.Close();
        if (bulk) EndBulk();
    } catch (...) {
        // A destructor passes nothing on: a failure to close here is dropped.
    }
    mAliases.reset();
    mSets.Close();
    mOperationHandler.reset();
    mSousOperationHandler.reset();
    mInfosHandler.reset();
    mStore.reset();
    mDatabase.reset();
}

void KMBSDBCompte::ICompte(bool create, bool useStream, bool third) {
    // An existing file is read whole first without being opened for writing: a damaged
    // record, a wrong version, a refused password or declined totals stop the opening
    // with nothing written to the file.
    std::unique_ptr<CPSimpleDBFullMemoryFile> checked;
    if (!create) checked = CheckFile(useStream);
    mDatabase = std::make_unique<CPSimpleDBFullMemoryFile>(mFileSpec);
    if (create)
        mDatabase->Create(kKMBSDBCreator, kKMBSDBCompteType, "vuv_cpt1", kKMBSDBContentVersion, mShared);
    else if (mShared)
        mDatabase->Open(kKMBSDBContentVersion, mShared, false);
    else
        mDatabase->OpenAfterCheck(*checked, kKMBSDBContentVersion);
    checked.reset();
    mStore = std::make_unique<CPSimpleDBResourceStorage>(*mDatabase);
    mInfosHandler = std::make_unique<KMBSDBCompteInfosHandler>(this, *mDatabase);
    mOperationHandler = std::make_unique<KMBSDBOperationHandler>(this, *mDatabase);
    mSousOperationHandler = std::make_unique<KMBSDBSousOperationHandler>(this, *mDatabase);
    mSets.Open(*this, *mStore);
    mAliases = std::make_unique<CPAliasResourceSet>(*mStore);
    // What the opening of a file writes (settings made, information brought up to date)
    // is one change of the file, synced once.
    if (!create) BeginBulk();
    LoadPreferences();
    if (create) {
        NewCompteFile();
        mLines.Clear();
        ScanCompteFile(useStream);
    } else if (mShared) {
        // Another process may have changed the file since it was read.
        LoadCompteFile();
        mLines.Build(*mSousOperationHandler);
        mKeepScanned = true;
        ScanCompteFile(useStream);
        mKeepScanned = false;
    }
    // The operations just scanned serve the walks of the opening, then go.
    struct ScanGuard {
        KMBSDBCompte& compte;
        ~ScanGuard() { compte.ForgetScanned(); }
    } scanGuard{*this};
    mUseScanned = !mScanned.empty();
    VUVCompte::ICompte(create, useStream, third);
    // There is no saved state of the totals: they are built again at every opening.
    mInfos.reload = 0;
    mInfos.lastReloadDate = PlatformNow();
    GetTotaux()->Reset();
    GetTotaux()->Preload();
    ForgetScanned();
    if (mInfos.converted && !PlatformUI().YesNo(Message(kVUV3CompteFileStrings, kVUV3ConvertedQuestionIndex)))
        mInfos.converted = 0;
    WriteInformations();
    if (!create) EndBulk();
    SetLoaded(true);
}

void KMBSDBCompte::ForgetScanned() {
    mUseScanned = false;
    mScanned.clear();
    mScanned.shrink_to_fit();
    mScannedAt = 0;
}

const Operation* KMBSDBCompte::Scanned(uint32_t refnum, size_t* at) {
    if (!mUseScanned) return nullptr;
    size_t n = mScannedAt;
    if (n >= mScanned.size() || mScanned[n].refnum != refnum) {
        auto found = std::lower_bound(mScanned.begin(), mScanned.end(), refnum,
                                      [](const ScannedOperation& entry, uint32_t r) { return entry.refnum < r; });
        if (found == mScanned.end() || found->refnum != refnum) return nullptr;
        n = size_t(found - mScanned.begin());
    }
    mScannedAt = n;
    if (at) *at = n;
    return &mScanned[n].op.Get();
}

std::unique_ptr<CPSimpleDBFullMemoryFile> KMBSDBCompte::CheckFile(bool useStream) {
    // Read whole into memory once: the walks below then read no file.
    auto checked = std::make_unique<CPSimpleDBFullMemoryFile>(mFileSpec);
    CPSimpleDBFullMemoryFile& file = *checked;
    file.Open(kKMBSDBContentVersion, false, true);
    // Every resource record's descriptor, as the record sets will read them.
    {
        CPSimpleDBSession session(file);
        CPSimpleDBDataIterator it(session, 0);
        CPSimpleDBDataInfo info;
        uint32_t refnum = 0;
        while (it.Next(&info, &refnum))
            if (info.flags & kCPSimpleDBResourceBit)
                session.GetResourceInfos(refnum, nullptr, nullptr, nullptr, nullptr);
    }
    mInfosHandler = std::make_unique<KMBSDBCompteInfosHandler>(file);
    mOperationHandler = std::make_unique<KMBSDBOperationHandler>(file);
    mSousOperationHandler = std::make_unique<KMBSDBSousOperationHandler>(file);
    try {
        LoadCompteFile();
        mLines.Build(*mSousOperationHandler);
        mKeepScanned = !mShared;
        ScanCompteFile(useStream);
        mKeepScanned = false;
    } catch (...) {
        mKeepScanned = false;
        ForgetScanned();
        mInfosHandler.reset();
        mOperationHandler.reset();
        mSousOperationHandler.reset();
        throw;
    }
    mInfosHandler.reset();
    mOperationHandler.reset();
    mSousOperationHandler.reset();
    return checked;
}

void KMBSDBCompte::NewCompteFile() {
    mInfos = CompteInfos();
    if (VUVUserPreferences* group = VUVGetUserPreferences()) mInfos.devise = group->GetDeviseRef();
    mInfos.reload = 1;
    WriteInformations();
}

void KMBSDBCompte::LoadCompteFile() {
    CPSimpleDBDataInfo info;
    uint32_t refnum = 0;
    if (mInfosHandler->GetFirstData(&info, &refnum)) {
        CompteInfos infos;
        mInfosHandler->GetRecord(refnum, nullptr, &infos);
        if (infos.fileVersion != 0) throw CPException(kVUVCompteAlertStrings, kVUV3BadVersionIndex);
        mInfos = infos;
    }
    if (!TestPassword()) throw short(0);
}

void KMBSDBCompte::ScanCompteFile(bool) {
    PlatformUI().ProgressBegin(Message(kVUV3ComptePromptStrings, kVUV3CheckProgressIndex));
    MontantSet sums;
    uint32_t count = 0;
    uint32_t highest = 0;
    const uint32_t stored = mInfos.nbOfOperations;
    int shown = -1;
    bool ordered = true;
    {
        CPSimpleDBDataIterator it(*mOperationHandler);
        CPSimpleDBDataInfo info;
        uint32_t refnum = 0;
        CPSimpleDBRawRecord<Operation> op;
        ForgetScanned();
        if (mKeepScanned) mScanned.reserve(stored);
        while (it.Next(&info, &refnum)) {
            // Kept, the operation is decoded in its place in the list.
            Operation* read = &op.Get();
            if (mKeepScanned) {
                ordered = ordered && (mScanned.empty() || mScanned.back().refnum < refnum);
                mScanned.emplace_back();
                mScanned.back().refnum = refnum;
                read = &mScanned.back().op.Get();
            }
            mOperationHandler->GetRecord(refnum, nullptr, read);
            ++count;
            sums.Add(read->status, read->montant);
            highest = std::max(highest, uint32_t(read->header.dataID));
            if (stored != 0) {
                const int percent = int(std::min<uint64_t>(uint64_t(count) * 100 / stored, 100));
                if (percent != shown) PlatformUI().ProgressValue(shown = percent);
            }
        }
    }
    PlatformUI().ProgressEnd();
    // Looked up by refnum: a walk out of that order is not kept.
    if (!ordered) ForgetScanned();
    const auto differs = [](double a, double b) { return a - b > 0.1 || b - a > 0.1; };
    const bool mismatch = differs(mInfos.total.prevu, sums.prevu) || differs(mInfos.total.engage, sums.engage) ||
                          differs(mInfos.total.pointe, sums.pointe) || stored != count;
    if (mismatch && !PlatformUI().YesNo(Message(kVUV3ComptePromptStrings, kVUV3CorrectTotalsIndex))) throw short(0);
    mInfos.total = sums;
    mInfos.nbOfOperations = uint16_t(std::min<uint32_t>(count, 0xFFFF));
    // An operation stored before the information that counts it (a process stopped in
    // between) holds a number the counter has not passed: the next one must not repeat it.
    if (count > 0 && highest >= mInfos.autoIncrement) mInfos.autoIncrement = uint16_t(std::min<uint32_t>(highest + 1, 0xFFFF));
}

void KMBSDBCompte::WriteInformations() {
    if (!mInfosHandler || !mDatabase || mDatabase->UpdatingSharedData()) return;
    if (mBulkDepth > 0) {
        mInfosDirty = true;
        return;
    }
    mInfos.header.marker = kDataMarker;
    mInfos.header.type = kCompteInfosDataType;
    mInfos.header.deleted = 0;
    CPSimpleDBDataInfo info(*mInfosHandler);
    uint32_t refnum = 0;
    if (mInfosHandler->GetFirstData(&info, &refnum)) {
        uint32_t moved = refnum;
        mInfosHandler->ModifyRecord(refnum, &info, Native(), mInfos, &moved);
    } else {
        CPSimpleDBDataInfo fresh(*mInfosHandler);
        mInfosHandler->AddRecord(&fresh, Native(), mInfos, &refnum);
    }
}

void KMBSDBCompte::UpdateSharedData() {
    if (mDatabase) mDatabase->UpdateSharedData();
}

void KMBSDBCompte::BeginBulk() {
    // The whole bulk change is one change of the file: written, journalled and synced
    // once at its end.
    if (mBulkDepth++ == 0 && !mShared)
        mFastAdd = std::make_unique<CPSimpleDBFastAdd>(*mOperationHandler, kCPSimpleDBFastAddOneChange);
}

void KMBSDBCompte::EndBulk() {
    if (mBulkDepth == 0 || --mBulkDepth > 0) return;
    auto fastAdd = std::move(mFastAdd);
    // The information goes with the bulk's records: the file holds both or neither.
    if (mInfosDirty) {
        mInfosDirty = false;
        WriteInformations();
    }
    if (fastAdd) fastAdd->Close();
}

void KMBSDBCompte::SetConverted(bool converted) {
    mInfos.converted = converted ? 1 : 0;
    WriteInformations();
}

// ---- information

unsigned char* KMBSDBCompte::GetName(unsigned char* name) {
    std::memcpy(name, mFileSpec.name, mFileSpec.name[0] + 1u);
    return name;
}

void KMBSDBCompte::SetType(VUVTypeOfCompte type) {
    mInfos.typeOfCompte = uint8_t(type);
    WriteInformations();
    VUVCompte::SetType(type);
}

uint32_t KMBSDBCompte::GetCompteDevise() {
    if (mInfos.devise != 0) return mInfos.devise;
    VUVUserPreferences* group = VUVGetUserPreferences();
    return group ? group->GetDeviseRef() : 0;
}

void KMBSDBCompte::SetCompteDevise(uint32_t devise) {
    mInfos.devise = devise;
    WriteInformations();
    VUVCompte::SetCompteDevise(devise);
}

bool KMBSDBCompte::GetPassword(unsigned char* password) {
    CPUncryptString(mInfos.passWord, kCPCryptV1, password);
    return password[0] != 0;
}

void KMBSDBCompte::SetPassword(bool has, const unsigned char* password) {
    const unsigned char empty[1] = {0};
    CPCryptString(has ? password : empty, kCPCryptV1, mInfos.passWord);
    mInfos.crypt = kCPCryptV1;
    WriteInformations();
}

void KMBSDBCompte::SetRemiseInfos(const RemiseInfos& infos) {
    mListPrefs.remiseInfos = infos;
    VUVCompte::SetRemiseInfos(infos);
}

void KMBSDBCompte::SetHasTVA(bool has) {
    mInfos.compteTVA = has;
    WriteInformations();
}

void KMBSDBCompte::SetHasNoPiece(bool has) {
    mInfos.compteNoPiece = has;
    WriteInformations();
}

void KMBSDBCompte::SetHasTitres(bool has) {
    mInfos.compteTitres = has;
    WriteInformations();
    VUVCompte::SetHasTitres(has);
}

void KMBSDBCompte::SetGenerateOpAuto(bool generate) {
    mInfos.autoGenerate = generate;
    WriteInformations();
}

void KMBSDBCompte::SetLockDate(uint32_t date) {
    mInfos.lockDate = date;
    WriteInformations();
    VUVCompte::SetLockDate(date);
}

void KMBSDBCompte::SetReportValues(const MontantSet& values) {
    const MontantSet old = mInfos.report;
    mInfos.report = values;
    VUVCompte::SetReportValues(old, values);
    WriteInformations();
}

void KMBSDBCompte::SetSumsValues(const MontantSet& values) {
    mInfos.total = values;
    WriteInformations();
}

void KMBSDBCompte::SetInformations(const CompteInfos& infos) {
    const CompteInfos old = mInfos;
    mInfos = infos;
    if (old.devise != infos.devise) VUVCompte::SetCompteDevise(infos.devise);
    if (old.typeOfCompte != infos.typeOfCompte) VUVCompte::SetType(infos.typeOfCompte);
    if (old.compteTitres != infos.compteTitres) VUVCompte::SetHasTitres(infos.compteTitres != 0);
    if (old.report.prevu != infos.report.prevu || old.report.engage != infos.report.engage ||
        old.report.pointe != infos.report.pointe)
        VUVCompte::SetReportValues(old.report, infos.report);
    if (old.lockDate != infos.lockDate) VUVCompte::SetLockDate(infos.lockDate);
}

// ---- operations

void KMBSDBCompte::ReadOperation(int32_t id, Operation* op) {
    if (const Operation* scanned = Scanned(uint32_t(id), nullptr)) {
        *op = *scanned;
        return;
    }
    mOperationHandler->GetRecord(uint32_t(id), nullptr, op);
}

void KMBSDBCompte::WriteOperation(int32_t id, Operation& op) {
    op.header.marker = kDataMarker;
    op.header.type = kOperationDataType;
    op.header.modification = PlatformNow();
    CPSimpleDBDataInfo info;
    mOperationHandler->GetDataInfos(uint32_t(id), &info, nullptr);
    uint32_t moved = uint32_t(id);
    mOperationHandler->ModifyRecord(uint32_t(id), &info, Native(), op, &moved);
    // Every field of an operation's stored form has a fixed width but its texts: a
    // longer label may move the record; its id follows.
    if (moved != uint32_t(id)) throw CPException(kCPSimpleDBRefnumErr);
}

void KMBSDBCompte::WriteSousOperation(int32_t id, SousOperation& sousOp) {
    sousOp.header.marker = kDataMarker;
    sousOp.header.type = kSousOperationDataType;
    sousOp.header.modification = PlatformNow();
    CPSimpleDBDataInfo info;
    mSousOperationHandler->GetDataInfos(uint32_t(id), &info, nullptr);
    uint32_t moved = uint32_t(id);
    mSousOperationHandler->ModifyRecord(uint32_t(id), &info, Native(), sousOp, &moved);
    if (moved != uint32_t(id)) {
        mLines.Move(uint32_t(id), moved);
        throw CPException(kCPSimpleDBRefnumErr);
    }
}

void KMBSDBCompte::AddOperation(Operation& op, int32_t* id, bool keepNumber) {
    if (!CanAddOperation(op)) ThrowLocked(kVUVLockedAddIndex, op);
    ProtectedAddOperation(op, id, keepNumber);
}

void KMBSDBCompte::ProtectedAddOperation(Operation& op, int32_t* id, bool keepNumber) {
    ForgetScanned();
    const uint32_t counter = mInfos.autoIncrement;
    const uint64_t number = keepNumber ? op.header.dataID : counter + 1u;
    // The counter moves past the number, then one more: fresh numbers go 1, 3, 5...
    const uint64_t nextCounter = (keepNumber ? std::max<uint64_t>(counter, number) : counter + 1u) + 1u;
    // Both counters are 16 bits wide in the file: a number or a counter they cannot hold
    // would wrap and give an older operation's number again. Refused, nothing written.
    VUV3CheckNumbering(number, nextCounter);
    if (mInfos.nbOfOperations == 0xFFFF) VUV3CheckNumbering(0x10000, 0x10000);
    op.header.marker = kDataMarker;
    op.header.type = kOperationDataType;
    op.header.deleted = 0;
    op.header.creation = op.header.modification = PlatformNow();
    op.header.dataID = DataID(number);
    op.sousOpsNbr = 0;
    op.montantSousOp = 0;
    op.montantTvaSousOp = 0;
    CPSimpleDBDataInfo info(*mOperationHandler);
    uint32_t refnum = 0;
    mOperationHandler->AddRecord(&info, Native(), op, &refnum);
    *id = int32_t(refnum);
    mInfos.autoIncrement = uint16_t(nextCounter);
    ++mInfos.nbOfOperations;
    mNthNumber = 0;
    WriteInformations();
    VUVCompte::AddOperation(op, id, keepNumber);
}

void KMBSDBCompte::ModifyOperation(int32_t id, const Operation& op) {
    ForgetScanned();
    Operation oldOp, newOp = op;
    ReadOperation(id, &oldOp);
    if (!CanModifyOperation(oldOp, newOp)) ThrowLocked(kVUVLockedModifyIndex, newOp);
    WriteOperation(id, newOp);
    if (!oldOp.header.deleted) --mInfos.nbOfOperations;
    if (!newOp.header.deleted) ++mInfos.nbOfOperations;
    WriteInformations();
    VUVCompte::ModifyOperation(id, oldOp, newOp);
}

void KMBSDBCompte::DeleteOperation(int32_t id) {
    ForgetScanned();
    Operation op;
    ReadOperation(id, &op);
    if (!CanDeleteOperation(op)) ThrowLocked(kVUVLockedDeleteIndex, op);
    if (op.header.deleted) return;
    if (op.note) KillNote(op.note, kVUVOperationNote, id, 0);
    if (op.pj) KillEnclosure(op.pj, id);
    SousOperation sousOp;
    int32_t sousOpId = 0;
    while (GetFirstSousOperation(op.header.dataID, &sousOp, &sousOpId)) DeleteSousOperation(id, sousOpId);
    ReadOperation(id, &op);
    VUVCompte::DeleteOperation(id, op);
    CPSimpleDBDataInfo info;
    mOperationHandler->GetDataInfos(uint32_t(id), &info, nullptr);
    mOperationHandler->DeleteData(uint32_t(id), info);
    --mInfos.nbOfOperations;
    mNthNumber = 0;
    WriteInformations();
}

void KMBSDBCompte::GetOperation(int32_t id, Operation* op) { ReadOperation(id, op); }

bool KMBSDBCompte::GetFirstOperation(Operation& op, int32_t& id) {
    if (mUseScanned) {
        mScannedAt = 0;
        op = mScanned.front().op.Get();
        id = int32_t(mScanned.front().refnum);
        return true;
    }
    CPSimpleDBDataInfo info;
    uint32_t refnum = 0;
    if (!mOperationHandler->GetFirstData(&info, &refnum)) return false;
    ReadOperation(int32_t(refnum), &op);
    id = int32_t(refnum);
    return true;
}

bool KMBSDBCompte::GetNextOperation(Operation& op, int32_t& id) {
    size_t at = 0;
    if (Scanned(uint32_t(id), &at)) {
        if (++at >= mScanned.size()) return false;
        mScannedAt = at;
        op = mScanned[at].op.Get();
        id = int32_t(mScanned[at].refnum);
        return true;
    }
    CPSimpleDBDataInfo info;
    uint32_t refnum = uint32_t(id);
    if (!mOperationHandler->GetNextData(&info, &refnum)) return false;
    ReadOperation(int32_t(refnum), &op);
    id = int32_t(refnum);
    return true;
}

bool KMBSDBCompte::GetNthOperation(int32_t n, Operation* op, int32_t* id) {
    n = std::max(n, int32_t(1));
    CPSimpleDBDataInfo info;
    uint32_t refnum = 0;
    int32_t at = 1;
    if (mNthNumber != 0 && mNthNumber <= n) {
        at = mNthNumber;
        refnum = mNthRefnum;
    } else if (!mOperationHandler->GetFirstData(&info, &refnum)) {
        return false;
    }
    for (; at < n; ++at)
        if (!mOperationHandler->GetNextData(&info, &refnum)) return false;
    mNthNumber = n;
    mNthRefnum = refnum;
    ReadOperation(int32_t(refnum), op);
    if (id) *id = int32_t(refnum);
    return true;
}

// ---- split lines

void KMBSDBCompte::AddSousOperation(int32_t operationId, SousOperation& sousOp, int32_t* sousOpId) {
    ForgetScanned();
    Operation op;
    ReadOperation(operationId, &op);
    if (op.header.dataID > SousOperation::kMaxOperationNumber) throw CPException(kParamErr);
    sousOp.header.marker = kDataMarker;
    sousOp.header.type = kSousOperationDataType;
    sousOp.header.deleted = 0;
    sousOp.header.dataID = DataID(op.sousOpsNbr + 1);
    sousOp.header.creation = sousOp.header.modification = PlatformNow();
    sousOp.operation = uint16_t(op.header.dataID);
    CPSimpleDBDataInfo info(*mSousOperationHandler);
    uint32_t refnum = 0;
    mSousOperationHandler->AddRecord(&info, Native(), sousOp, &refnum);
    *sousOpId = int32_t(refnum);
    mLines.Track(sousOp.operation, refnum);
    ++op.sousOpsNbr;
    op.montantSousOp += sousOp.montant;
    op.montantTvaSousOp += sousOp.montantTva;
    WriteOperation(operationId, op);
    VUVCompte::AddSousOperation(operationId, sousOp, sousOpId);
}

void KMBSDBCompte::ModifySousOperation(int32_t operationId, SousOperation& newSousOp, int32_t sousOpId) {
    ForgetScanned();
    VUVCompte::ModifySousOperation(operationId, newSousOp, sousOpId);
    Operation op;
    ReadOperation(operationId, &op);
    SousOperation oldSousOp;
    GetSousOperation(sousOpId, &oldSousOp);
    SousOperation stored = newSousOp;
    --op.sousOpsNbr;
    op.montantSousOp -= oldSousOp.montant;
    op.montantTvaSousOp -= oldSousOp.montantTva;
    if (stored.header.deleted) {
        // The stored form keeps no deleted mark: a line marked deleted goes.
        CPSimpleDBDataInfo info;
        mSousOperationHandler->GetDataInfos(uint32_t(sousOpId), &info, nullptr);
        mSousOperationHandler->DeleteData(uint32_t(sousOpId), info);
        mLines.Untrack(uint32_t(sousOpId));
    } else {
        WriteSousOperation(sousOpId, stored);
        ++op.sousOpsNbr;
        op.montantSousOp += stored.montant;
        op.montantTvaSousOp += stored.montantTva;
    }
    WriteOperation(operationId, op);
}

void KMBSDBCompte::DeleteSousOperation(int32_t operationId, int32_t sousOpId) {
    ForgetScanned();
    Operation op;
    ReadOperation(operationId, &op);
    SousOperation sousOp;
    GetSousOperation(sousOpId, &sousOp);
    if (sousOp.note) KillNote(sousOp.note, kVUVSousOperationNote, operationId, sousOpId);
    if (sousOp.pj) KillEnclosure(sousOp.pj, operationId);
    --op.sousOpsNbr;
    op.montantSousOp -= sousOp.montant;
    op.montantTvaSousOp -= sousOp.montantTva;
    WriteOperation(operationId, op);
    // The line is still there while the account books its going; then its record goes
    // (the stored form has no deleted mark).
    VUVCompte::DeleteSousOperation(operationId, sousOpId);
    CPSimpleDBDataInfo info;
    mSousOperationHandler->GetDataInfos(uint32_t(sousOpId), &info, nullptr);
    mSousOperationHandler->DeleteData(uint32_t(sousOpId), info);
    mLines.Untrack(uint32_t(sousOpId));
}

void KMBSDBCompte::GetSousOperation(int32_t id, SousOperation* sousOp) {
    mSousOperationHandler->GetRecord(uint32_t(id), nullptr, sousOp);
}

bool KMBSDBCompte::GetFirstSousOperation(DataID operationNumber, SousOperation* sousOp, int32_t* id) {
    *id = 0;
    return GetNextSousOperation(operationNumber, sousOp, id);
}

bool KMBSDBCompte::GetNextSousOperation(DataID operationNumber, SousOperation* sousOp, int32_t* id) {
    // A line holds its operation's number in 16 bits: a larger number has no lines.
    if (operationNumber > SousOperation::kMaxOperationNumber) return false;
    uint32_t refnum = 0;
    if (!mLines.Next(uint16_t(operationNumber), uint32_t(*id), &refnum)) return false;
    GetSousOperation(int32_t(refnum), sousOp);
    *id = int32_t(refnum);
    return true;
}

// ---- another process's changes

void KMBSDBCompte::OperationAdded(int32_t id, Operation& op) {
    ForgetScanned();
    mNthNumber = 0;
    VUVCompte::AddOperation(op, &id, false);
}

void KMBSDBCompte::OperationModified(int32_t, Operation& oldOp, int32_t newId, Operation& newOp) {
    ForgetScanned();
    VUVCompte::ModifyOperation(newId, oldOp, newOp);
}

void KMBSDBCompte::OperationDeleted(int32_t id, Operation& op) {
    ForgetScanned();
    mNthNumber = 0;
    VUVCompte::DeleteOperation(id, op);
}

void KMBSDBCompte::SousOperationAdded(int32_t id, SousOperation& sousOp) { mLines.Track(sousOp.operation, uint32_t(id)); }

void KMBSDBCompte::SousOperationModified(int32_t oldId, SousOperation&, int32_t newId, SousOperation& newSousOp) {
    mLines.Untrack(uint32_t(oldId));
    mLines.Track(newSousOp.operation, uint32_t(newId));
}

void KMBSDBCompte::SousOperationDeleted(int32_t id, SousOperation&) { mLines.Untrack(uint32_t(id)); }

void KMBSDBCompte::SousOperationMoved(int32_t from, int32_t to) { mLines.Move(uint32_t(from), uint32_t(to)); }

// ---- copies

void KMBSDBCompte::CopyToCompte(KMBSDBCompte& target, CPProgress* dialog, uint32_t devise, uint32_t historyDate) {
    // The busy cursor while the copy runs; the arrow again after it, however it ends.
    struct BusyCursor {
        BusyCursor() { CPSetCursor(kKMBSDBBusyCursor); }
        ~BusyCursor() { CPSetCursor(0); }
    } busy;
    KMBSDBCompteCopyMaker maker(*this, dialog);
    maker.Copy(target, devise, historyDate);
}
