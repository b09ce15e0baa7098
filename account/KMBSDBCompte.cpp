#include "account/KMBSDBCompte.h"
#include "account/KMBSDBCompteCopyMaker.h"
#include "account/VUV3Compte.h"

#include "core/CPCrypt.h"
#include "core/CPException.h"
#include "core/CPQuestions.h"
#include "core/CPString.h"
#include "database/CPSimpleDBErrors.h"
#include "graphics/CPGraphicEnv.h"
#include "group/VUVUserPreferences.h"
#include "platform/Clock.h"
#include "platform/UserInteraction.h"
#include "records/VUVCompteTotaux.h"

#include <algorithm>
#include <cstring>

namespace {

const CPDataEncoding& Native() {
    static const CPMacIntelEncoding encoding;
    return encoding;
}

// An operation counted into a recount, the progress shown in percent of the stored count
// (when known) as it changes.
template <class Recount>
void CountOperation(Recount& recount, const Operation& op, uint32_t stored, int& shown) {
    ++recount.count;
    recount.sums.Add(op.status, op.montant);
    recount.highest = std::max(recount.highest, uint32_t(op.header.dataID));
    if (stored != 0) {
        const int percent = int(std::min<uint64_t>(uint64_t(recount.count) * 100 / stored, 100));
        if (percent != shown) PlatformUI().ProgressValue(shown = percent);
    }
}

// The record of that refnum written again in place, stamped as a live record of its
// type; the refnum it ends under.
template <class Handler, class Record>
uint32_t RewriteLine(Handler& handler, int32_t id, Record& record, CompteFileDataType type) {
    record.header.marker = kDataMarker;
    record.header.type = type;
    record.header.modification = PlatformNow();
    CPSimpleDBDataInfo info;
    handler.GetDataInfos(uint32_t(id), &info, nullptr);
    uint32_t moved = uint32_t(id);
    handler.ModifyRecord(uint32_t(id), &info, Native(), record, &moved);
    return moved;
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
        // The settings and the record sets' orders go as one change of the file, synced
        // once, begun by the first record that changes: a closing that changes nothing
        // writes nothing.
        if (mStore && mOperationHandler)
            mStore->SetBeforeChange([this] {
                if (mBulkDepth == 0) BeginBulk();
            });
        if (IsLoaded() && GetPreferences()) SavePreferences();
        mAliases.reset();
        mSets.Close();
        if (mStore) mStore->SetBeforeChange(nullptr);
        if (mBulkDepth > 0) EndBulk();
    } catch (...) {
        // A destructor passes nothing on: a failure to close here is dropped.
    }
    if (mStore) mStore->SetBeforeChange(nullptr);
    mFastAdd.reset();
    mBulkDepth = 0;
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
    CPSimpleDBResourceEntries entries;
    if (!create) checked = CheckFile(useStream, &entries);
    mDatabase = std::make_unique<CPSimpleDBFullMemoryFile>(mFileSpec);
    bool readAgain = false;
    if (create)
        mDatabase->Create(kKMBSDBCreator, kKMBSDBCompteType, "vuv_cpt1", kKMBSDBContentVersion, mShared);
    else if (mShared) {
        // The opening writes the account's settings: declined, it fails.
        CPSimpleDBOpenOfferingNewLog(*mDatabase, kKMBSDBContentVersion, mShared, false);
        readAgain = true;
    } else {
        readAgain = !mDatabase->OpenAfterCheck(*checked, kKMBSDBContentVersion);
    }
    checked.reset();
    mStore = std::make_unique<CPSimpleDBResourceStorage>(*mDatabase);
    mInfosHandler = std::make_unique<KMBSDBCompteInfosHandler>(this, *mDatabase);
    mOperationHandler = std::make_unique<KMBSDBOperationHandler>(this, *mDatabase);
    mSousOperationHandler = std::make_unique<KMBSDBSousOperationHandler>(this, *mDatabase);
    // The records the opening's walk checked are read unchecked until the opening ends.
    struct CheckedGuard {
        KMBSDBCompte& compte;
        ~CheckedGuard() { compte.ForgetChecked(); }
    } checkedGuard{*this};
    if (readAgain) {
        // Another process may have changed the file since it was checked; the password
        // is asked again only if the file holds another one.
        const CompteInfos before = mInfos;
        ReadInformations();
        if (std::memcmp(before.passWord, mInfos.passWord, sizeof mInfos.passWord) != 0 && !TestPassword())
            throw short(0);
        entries = CPSimpleDBResourceEntries();
        ReadRecords(*mDatabase, &entries);
        ScanCompteFile(useStream);
    }
    if (!create) mStore->TakeEntries(std::move(entries), mDatabase->GetEventID());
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
    }
    VUVCompte::ICompte(create, useStream, third);
    // There is no saved state of the totals: they are built again at every opening.
    mInfos.reload = 0;
    mInfos.lastReloadDate = PlatformNow();
    GetTotaux()->Reset();
    GetTotaux()->Preload();
    ForgetChecked();
    if (mInfos.converted && !PlatformUI().YesNo(CPListMessage(kVUV3CompteFileStrings, kVUV3ConvertedQuestionIndex)))
        mInfos.converted = 0;
    WriteInformations();
    if (!create) EndBulk();
    SetLoaded(true);
}

template <class T, class Handler> bool KMBSDBCompte::FromMemory(Handler& handler, uint32_t refnum, T* record) {
    if (!mDatabase || !mDatabase->MemoryInStep()) return false;
    CPSimpleDBMemoryRecord stored;
    mDatabase->GetMemoryRecord(refnum, &stored);
    handler.RecordFromBytes(stored.header.info, stored.encoding, mChecked ? stored.Bytes() : stored.CheckedBytes(),
                            stored.header.size, *record);
    return true;
}

template <class T, class Handler> bool KMBSDBCompte::NextInMemory(Handler& handler, uint32_t* refnum, T* record) {
    CPSimpleDBMemoryRecord stored;
    if (!mDatabase->NextMemoryRecord(*refnum, handler.GetType(), &stored)) return false;
    handler.RecordFromBytes(stored.header.info, stored.encoding, mChecked ? stored.Bytes() : stored.CheckedBytes(),
                            stored.header.size, *record);
    *refnum = stored.refnum;
    return true;
}

std::unique_ptr<CPSimpleDBFullMemoryFile> KMBSDBCompte::CheckFile(bool useStream, CPSimpleDBResourceEntries* entries) {
    // Read whole into memory once: the walk below then reads no file.
    auto checked = std::make_unique<CPSimpleDBFullMemoryFile>(mFileSpec);
    checked->Open(kKMBSDBContentVersion, false, true);
    mInfosHandler = std::make_unique<KMBSDBCompteInfosHandler>(*checked);
    mOperationHandler = std::make_unique<KMBSDBOperationHandler>(*checked);
    mSousOperationHandler = std::make_unique<KMBSDBSousOperationHandler>(*checked);
    try {
        LoadCompteFile();
        ReadRecords(*checked, entries);
        // Records of other kinds than the account's own are resources: a plain one would
        // stop the record sets' opening once the file is open for writing.
        for (uint32_t type : entries->plainTypes)
            if (type != kKMBSDBCompteInfosType && type != kKMBSDBOperationType && type != kKMBSDBSousOperationType)
                CPSimpleDBFail(kCPSimpleDBNotResourceErr);
        ScanCompteFile(useStream);
    } catch (...) {
        ForgetChecked();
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

void KMBSDBCompte::ReadRecords(CPSimpleDBFullMemoryFile& file, CPSimpleDBResourceEntries* entries) {
    ForgetChecked();
    mLines.Clear();
    mRecount = Recount();
    const uint32_t stored = mInfos.nbOfOperations;
    int shown = -1;
    PlatformUI().ProgressBegin(CPListMessage(kVUV3ComptePromptStrings, kVUV3CheckProgressIndex));
    // The dial goes however the walk ends.
    struct ProgressEnd {
        ~ProgressEnd() { PlatformUI().ProgressEnd(); }
    } progressEnd;
    CPSimpleDBRawRecord<Operation> op;
    CPSimpleDBRawRecord<SousOperation> line;
    file.WalkMemory([&](const CPSimpleDBMemoryRecord& record) {
        const CPSimpleDBDataInfo& info = record.header.info;
        const uint32_t size = record.header.size;
        if (info.flags & kCPSimpleDBResourceBit) {
            // Read as the record sets will read it: descriptor and bytes checked.
            const CPSimpleDBDataResInfo resInfo =
                CPSimpleDBReadResInfo(info, record.encoding, record.CheckedBytes(), size);
            entries->Note(info, record.refnum, &resInfo);
        } else {
            entries->Note(info, record.refnum, nullptr);
        }
        if (info.type == kKMBSDBOperationType) {
            mOperationHandler->RecordFromBytes(info, record.encoding, record.CheckedBytes(), size, op.Get());
            CountOperation(mRecount, op.Get(), stored, shown);
        } else if (info.type == kKMBSDBSousOperationType) {
            mSousOperationHandler->RecordFromBytes(info, record.encoding, record.CheckedBytes(), size, line.Get());
            mLines.Track(line.Get().operation, record.refnum);
        }
    });
    mRecount.fresh = true;
    // Read from a shared file, the memory copy may be read again from the file at any
    // time: its records are checked at each read.
    mChecked = !mShared;
}

void KMBSDBCompte::NewCompteFile() {
    mInfos = CompteInfos();
    if (VUVUserPreferences* group = VUVGetUserPreferences()) mInfos.devise = group->GetDeviseRef();
    mInfos.reload = 1;
    WriteInformations();
}

void KMBSDBCompte::LoadCompteFile() {
    ReadInformations();
    if (!TestPassword()) throw short(0);
}

void KMBSDBCompte::ReadInformations() {
    CPSimpleDBDataInfo info;
    uint32_t refnum = 0;
    if (mInfosHandler->GetFirstData(&info, &refnum)) {
        CompteInfos infos;
        mInfosHandler->GetRecord(refnum, nullptr, &infos);
        if (infos.fileVersion != 0) throw CPException(kVUVCompteAlertStrings, kVUV3BadVersionIndex);
        mInfos = infos;
    }
}

void KMBSDBCompte::ScanCompteFile(bool) {
    const uint32_t stored = mInfos.nbOfOperations;
    Recount found = mRecount;
    mRecount.fresh = false;
    if (!found.fresh) {
        found = Recount();
        PlatformUI().ProgressBegin(CPListMessage(kVUV3ComptePromptStrings, kVUV3CheckProgressIndex));
        int shown = -1;
        CPSimpleDBDataIterator it(*mOperationHandler);
        CPSimpleDBDataInfo info;
        uint32_t refnum = 0;
        CPSimpleDBRawRecord<Operation> op;
        while (it.Next(&info, &refnum)) {
            mOperationHandler->GetRecord(refnum, nullptr, &op.Get());
            CountOperation(found, op.Get(), stored, shown);
        }
        PlatformUI().ProgressEnd();
    }
    const MontantSet& sums = found.sums;
    const uint32_t count = found.count;
    const uint32_t highest = found.highest;
    const auto differs = [](double a, double b) { return a - b > 0.1 || b - a > 0.1; };
    const bool mismatch = differs(mInfos.total.prevu, sums.prevu) || differs(mInfos.total.engage, sums.engage) ||
                          differs(mInfos.total.pointe, sums.pointe) || stored != count;
    if (mismatch && !PlatformUI().YesNo(CPListMessage(kVUV3ComptePromptStrings, kVUV3CorrectTotalsIndex))) throw short(0);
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

VUV_COMPTE_INFOS_SETTERS(KMBSDBCompte, WriteInformations)

uint32_t KMBSDBCompte::GetCompteDevise() {
    if (mInfos.devise != 0) return mInfos.devise;
    VUVUserPreferences* group = VUVGetUserPreferences();
    return group ? group->GetDeviseRef() : 0;
}

bool KMBSDBCompte::GetPassword(unsigned char* password) {
    CPUncryptString(mInfos.passWord, kCPCryptV1, password);
    return password[0] != 0;
}

void KMBSDBCompte::SetReportValues(const MontantSet& values) {
    const MontantSet old = mInfos.report;
    mInfos.report = values;
    VUVCompte::SetReportValues(old, values);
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
    if (!FromMemory(*mOperationHandler, uint32_t(id), op)) mOperationHandler->GetRecord(uint32_t(id), nullptr, op);
}

void KMBSDBCompte::WriteOperation(int32_t id, Operation& op) {
    const uint32_t moved = RewriteLine(*mOperationHandler, id, op, kOperationDataType);
    // Every field of an operation's stored form has a fixed width but its texts: a
    // longer label may move the record; its id follows.
    if (moved != uint32_t(id)) CPSimpleDBFail(kCPSimpleDBRefnumErr);
}

void KMBSDBCompte::WriteSousOperation(int32_t id, SousOperation& sousOp) {
    const uint32_t moved = RewriteLine(*mSousOperationHandler, id, sousOp, kSousOperationDataType);
    if (moved != uint32_t(id)) {
        mLines.Move(uint32_t(id), moved);
        CPSimpleDBFail(kCPSimpleDBRefnumErr);
    }
}

void KMBSDBCompte::AddOperation(Operation& op, int32_t* id, bool keepNumber) {
    if (!CanAddOperation(op)) ThrowLocked(kVUVLockedAddIndex, op);
    ProtectedAddOperation(op, id, keepNumber);
}

void KMBSDBCompte::ProtectedAddOperation(Operation& op, int32_t* id, bool keepNumber) {
    ForgetChecked();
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
    ForgetChecked();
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
    ForgetChecked();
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
    id = 0;
    return GetNextOperation(op, id);
}

bool KMBSDBCompte::GetNextOperation(Operation& op, int32_t& id) {
    uint32_t refnum = uint32_t(id);
    if (mDatabase && mDatabase->MemoryInStep()) {
        if (!NextInMemory(*mOperationHandler, &refnum, &op)) return false;
    } else {
        CPSimpleDBDataInfo info;
        if (refnum == 0 ? !mOperationHandler->GetFirstData(&info, &refnum) : !mOperationHandler->GetNextData(&info, &refnum))
            return false;
        mOperationHandler->GetRecord(refnum, nullptr, &op);
    }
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
    ForgetChecked();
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
    ForgetChecked();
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
    ForgetChecked();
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
    if (!FromMemory(*mSousOperationHandler, uint32_t(id), sousOp))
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
    ForgetChecked();
    mNthNumber = 0;
    VUVCompte::AddOperation(op, &id, false);
}

void KMBSDBCompte::OperationModified(int32_t, Operation& oldOp, int32_t newId, Operation& newOp) {
    ForgetChecked();
    VUVCompte::ModifyOperation(newId, oldOp, newOp);
}

void KMBSDBCompte::OperationDeleted(int32_t id, Operation& op) {
    ForgetChecked();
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
