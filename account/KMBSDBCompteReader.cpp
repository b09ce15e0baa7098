#include "account/KMBSDBCompteReader.h"

KMBSDBCompteReader::KMBSDBCompteReader(const FSSpec& file) {
    mDatabase = std::make_unique<CPSimpleDBFile>(file);
    mDatabase->Open(kKMBSDBContentVersion, false, true);
    mStore = std::make_unique<CPSimpleDBResourceStorage>(*mDatabase);
    mInfosHandler = std::make_unique<KMBSDBCompteInfosHandler>(*mDatabase);
    mOperationHandler = std::make_unique<KMBSDBOperationHandler>(*mDatabase);
    mSousOperationHandler = std::make_unique<KMBSDBSousOperationHandler>(*mDatabase);
    mSets.Open(*mStore);
    CPSimpleDBDataInfo info;
    uint32_t refnum = 0;
    if (mInfosHandler->GetFirstData(&info, &refnum)) mInfosHandler->GetRecord(refnum, nullptr, &mInfos);
}

KMBSDBCompteReader::~KMBSDBCompteReader() {
    mSets.Close();
    mOperationHandler.reset();
    mSousOperationHandler.reset();
    mInfosHandler.reset();
    mStore.reset();
    mDatabase.reset();
}

bool KMBSDBCompteReader::GetFirstOperation(Operation* op, int32_t* id) {
    CPSimpleDBDataInfo info;
    uint32_t refnum = 0;
    if (!mOperationHandler->GetFirstData(&info, &refnum)) return false;
    mOperationHandler->GetRecord(refnum, nullptr, op);
    *id = int32_t(refnum);
    return true;
}

bool KMBSDBCompteReader::GetNextOperation(Operation* op, int32_t* id) {
    CPSimpleDBDataInfo info;
    uint32_t refnum = uint32_t(*id);
    if (!mOperationHandler->GetNextData(&info, &refnum)) return false;
    mOperationHandler->GetRecord(refnum, nullptr, op);
    *id = int32_t(refnum);
    return true;
}

bool KMBSDBCompteReader::GetFirstSousOperation(DataID operationNumber, SousOperation* sousOp, int32_t* id) {
    *id = 0;
    return GetNextSousOperation(operationNumber, sousOp, id);
}

bool KMBSDBCompteReader::GetNextSousOperation(DataID operationNumber, SousOperation* sousOp, int32_t* id) {
    if (operationNumber > SousOperation::kMaxOperationNumber) return false;
    if (!mLinesBuilt) {
        mLines.Build(*mSousOperationHandler);
        mLinesBuilt = true;
    }
    uint32_t refnum = 0;
    if (!mLines.Next(uint16_t(operationNumber), uint32_t(*id), &refnum)) return false;
    mSousOperationHandler->GetRecord(refnum, nullptr, sousOp);
    *id = int32_t(refnum);
    return true;
}
