#include "account/VUV3CompteCopyMaker.h"

#include "core/CPException.h"
#include "core/CPQuestions.h"
#include "platform/UserInteraction.h"

#include <algorithm>
#include <cstring>

void VUV3CompteCopyMaker::LoadSource() {
    if (mLoaded) return;
    // The live area in memory, after the history blocks read from the file.
    const uint32_t history = mSource.mInfos.historiqueOffset;
    mData.assign(history, 0);
    if (history > 0) {
        mSource.mStream->SetMarker(kVUV3CompteHeaderSize, kCPFromStart);
        mSource.mStream->ReadData(mData.data(), int32_t(history));
    }
    mData.insert(mData.end(), mSource.mArea.begin(), mSource.mArea.end());
    mLines.Build(mData.data(), mData.size());
    mLoaded = true;
}

bool VUV3CompteCopyMaker::GetFirstOperation(Operation& op, int32_t& id) {
    LoadSource();
    id = kVUV3CompteHeaderSize - kVUV3CompteBlockSize;
    return GetNextOperation(op, id);
}

bool VUV3CompteCopyMaker::GetNextOperation(Operation& op, int32_t& id) {
    const CPMacPowerPCEncoding encoding;
    const int64_t after = int64_t(id) - kVUV3CompteHeaderSize;
    size_t position = after < 0 ? 0 : size_t(after / kVUV3CompteBlockSize + 1) * kVUV3CompteBlockSize;
    for (; position + kVUV3CompteBlockSize <= mData.size(); position += kVUV3CompteBlockSize) {
        const VUV3BlockPeek header = VUV3PeekBlock(&mData[position]);
        if (header.type == kObjectStreamDataType) return false;
        if (header.type != kOperationDataType || header.deleted || header.dataID == 0) continue;
        VUV3DecodeOperation(&mData[position], encoding, op);
        id = int32_t(kVUV3CompteHeaderSize + position);
        return true;
    }
    return false;
}

void VUV3CompteCopyMaker::Copy(VUV3Compte& target, uint32_t devise, uint32_t historyDate) {
    if (devise != 0 && devise != mSource.GetCompteDevise()) {
        ConvertedCopy(target, devise, historyDate);
        return;
    }
    MontantSet balance;
    mSource.GetTotauxValues(&balance);
    StartCounts(historyDate);

    VUV3StackCompteBulk bulk(target);
    PlatformUI().ProgressValue(10);
    CopyInfos(target);
    PlatformUI().ProgressValue(30);
    CopyResources(target);
    PlatformUI().ProgressValue(70);
    CopyData(target);

    CutHistory(target, historyDate);
    // The copy's balance is the source's.
    MontantSet targetBalance, report;
    target.GetTotauxValues(&targetBalance);
    target.GetReportValues(&report);
    report.prevu += balance.prevu - targetBalance.prevu;
    report.engage += balance.engage - targetBalance.engage;
    report.pointe += balance.pointe - targetBalance.pointe;
    target.SetReportValues(report);
    target.mInfos.reload = 1;
    target.WriteInformations();
    PlatformUI().ProgressValue(100);
}

void VUV3CompteCopyMaker::CopyInfos(VUV3Compte& target) {
    const VUV3CompteInfos& from = mSource.mInfos;
    VUV3CompteInfos& to = target.mInfos;
    to.crypt = from.crypt;
    std::memcpy(to.passWord, from.passWord, sizeof to.passWord);
    to.tvaTotaux = from.tvaTotaux;
    to.autoGenerate = from.autoGenerate;
    to.compteTVA = from.compteTVA;
    to.compteTitres = from.compteTitres;
    to.devise = from.devise;
    to.typeOfCompte = from.typeOfCompte;
    to.lockDate = from.lockDate;
    to.compteNoPiece = from.compteNoPiece;
    to.report = from.report;
    target.WriteInformations();
}

void VUV3CompteCopyMaker::CopyResources(VUV3Compte& target) {
    // The source's settings reach its settings set first, then every set is copied
    // and the target takes the settings in.
    mSource.SavePreferences();
    for (short n = 1; n <= VUVCompteResourceSets::kSetsCount; ++n) {
        CPResourceSet* from = mSource.mSets.GetNthSet(n);
        CPResourceSet* to = target.mSets.GetNthSet(n);
        if (from && to) from->CopyResources(*to);
    }
    target.LoadPreferences();
}

void VUV3CompteCopyMaker::CopyData(VUV3Compte& target) {
    const CPMacPowerPCEncoding encoding;
    Operation op;
    int32_t id = 0;
    for (bool more = GetFirstOperation(op, id); more; more = GetNextOperation(op, id)) {
        const DataID number = op.header.dataID;
        int32_t newId = 0;
        AddOperation(target, op, &newId);
        size_t position = 0;
        for (int64_t after = -1; mLines.NextLine(number, after, &position); after = int64_t(position)) {
            SousOperation line;
            VUV3DecodeSousOperation(&mData[position], encoding, line);
            int32_t lineId = 0;
            target.AddSousOperation(newId, line, &lineId);
        }
        // Past the operation's split lines too, so that none slips out of the history.
        mEndOffset = target.NextId();
    }
}

void VUV3CompteCopyMaker::AddOperation(VUV3Compte& target, Operation& op, int32_t* id) {
    // Numbers are kept: they tie the split lines and the transfers to their operation.
    target.ProtectedAddOperation(op, id, true);
    if (mHistoryDate == 0 || op.date >= mHistoryDate) {
        if (mAfterCount++ == 0) mFirstAfterId = *id;
        mAfterSums.Add(op.status, op.montant);
    }
    ++mAllCount;
    mAllSums.Add(op.status, op.montant);
}

// ---- a copy into another currency, through the generic copy

void VUV3CompteCopyMaker::ConvertedCopy(VUV3Compte& target, uint32_t devise, uint32_t historyDate) {
    mTarget3 = &target;
    StartCounts(historyDate);
    VUV3StackCompteBulk bulk(target);
    VUVCompteCopyMaker::Copy(target, devise, historyDate);
    // Settings the generic copy has no setter for, and the lock date only now that
    // every operation is in.
    VUV3CompteInfos& to = target.mInfos;
    to.tvaTotaux = mSource.mInfos.tvaTotaux;
    to.lockDate = mSource.mInfos.lockDate;
    if (CutHistory(target, historyDate)) {
        // What left the live sums joins the opening values: the balance stays.
        MontantSet report;
        target.GetReportValues(&report);
        report.prevu += mAllSums.prevu - mAfterSums.prevu;
        report.engage += mAllSums.engage - mAfterSums.engage;
        report.pointe += mAllSums.pointe - mAfterSums.pointe;
        target.SetReportValues(report);
    }
    to.reload = 1;
    target.WriteInformations();
}

void VUV3CompteCopyMaker::StartCounts(uint32_t historyDate) {
    mHistoryDate = historyDate;
    mAfterCount = mAllCount = 0;
    mAfterSums = mAllSums = MontantSet();
    mFirstAfterId = 0;
    mEndOffset = kVUV3CompteHeaderSize;
}

bool VUV3CompteCopyMaker::CutHistory(VUV3Compte& target, uint32_t historyDate) {
    if (historyDate == 0 || mAllCount == 0) return false;
    VUV3CompteInfos& infos = target.mInfos;
    const uint32_t history = mAfterCount == 0 ? uint32_t(mEndOffset - kVUV3CompteHeaderSize)
                                              : uint32_t(mFirstAfterId - kVUV3CompteHeaderSize);
    // The blocks copied reach the file at their places before the area is cut.
    target.WriteUnwrittenBlocks();
    infos.historiqueDate = historyDate;
    infos.historiqueOffset = history;
    // The open target now holds only what lies after its history blocks.
    target.mArea.erase(target.mArea.begin(), target.mArea.begin() + long(history));
    target.IndexArea();
    infos.nbOfOperations = uint16_t(mAfterCount);
    infos.total = mAfterSums;
    return true;
}

size_t VUV3CompteCopyMaker::DataOffset(int32_t id, CompteFileDataType kind) const {
    const int64_t offset = int64_t(id) - kVUV3CompteHeaderSize;
    if (offset < 0 || offset % kVUV3CompteBlockSize != 0 || size_t(offset) + kVUV3CompteBlockSize > mData.size())
        throw CPException(kParamErr);
    const VUV3BlockPeek header = VUV3PeekBlock(&mData[size_t(offset)]);
    if (header.type != kind || header.deleted) throw CPException(kParamErr);
    return size_t(offset);
}

void VUV3CompteCopyMaker::GetOperation(int32_t id, Operation* op) {
    LoadSource();
    const CPMacPowerPCEncoding encoding;
    VUV3DecodeOperation(&mData[DataOffset(id, kOperationDataType)], encoding, *op);
}

void VUV3CompteCopyMaker::GetSousOperation(int32_t id, SousOperation* sousOp) {
    LoadSource();
    const CPMacPowerPCEncoding encoding;
    VUV3DecodeSousOperation(&mData[DataOffset(id, kSousOperationDataType)], encoding, *sousOp);
}

bool VUV3CompteCopyMaker::GetFirstSousOperation(DataID operationNumber, SousOperation* sousOp, int32_t* id) {
    *id = kVUV3CompteHeaderSize - kVUV3CompteBlockSize;
    return GetNextSousOperation(operationNumber, sousOp, id);
}

bool VUV3CompteCopyMaker::GetNextSousOperation(DataID operationNumber, SousOperation* sousOp, int32_t* id) {
    LoadSource();
    size_t position = 0;
    if (!mLines.NextLine(operationNumber, int64_t(*id) - kVUV3CompteHeaderSize, &position)) return false;
    const CPMacPowerPCEncoding encoding;
    VUV3DecodeSousOperation(&mData[position], encoding, *sousOp);
    *id = int32_t(kVUV3CompteHeaderSize + position);
    return true;
}

void VUV3CompteCopyMaker::AddOperation(Operation& op, int32_t* id) {
    AddOperation(*mTarget3, op, id);
    mEndOffset = mTarget3->NextId();
}

void VUV3CompteCopyMaker::AddSousOperation(int32_t operationId, SousOperation& sousOp, int32_t* id) {
    mTarget3->AddSousOperation(operationId, sousOp, id);
    // Past the operation's split lines too, so that none slips out of the history.
    mEndOffset = mTarget3->NextId();
}

void VUV3CompteCopyMaker::CopyResources() {
    // Every set whole (the file's own records included), then the conversion.
    CopyResources(*mTarget3);
    ConvertResources();
}
