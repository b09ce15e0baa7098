#include "account/VUV3CompteCopyMaker.h"

#include "core/CPException.h"
#include "platform/UserInteraction.h"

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
    // Amounts in another currency come with the group's converter.
    if (devise != 0 && devise != mSource.GetCompteDevise()) throw CPException(kParamErr);
    MontantSet balance;
    mSource.GetTotauxValues(&balance);
    mHistoryDate = historyDate;
    mAfterCount = mAllCount = 0;
    mAfterSums = mAllSums = MontantSet();
    mFirstAfterId = 0;
    mEndOffset = kVUV3CompteHeaderSize;

    VUV3StackCompteBulk bulk(target);
    PlatformUI().ProgressValue(10);
    CopyInfos(target);
    PlatformUI().ProgressValue(30);
    CopyResources(target);
    PlatformUI().ProgressValue(70);
    CopyData(target);

    VUV3CompteInfos& infos = target.mInfos;
    if (historyDate != 0 && mAllCount > 0) {
        const uint32_t history = mAfterCount == 0 ? uint32_t(mEndOffset - kVUV3CompteHeaderSize)
                                                  : uint32_t(mFirstAfterId - kVUV3CompteHeaderSize);
        infos.historiqueDate = historyDate;
        infos.historiqueOffset = history;
        // The open target now holds only what lies after its history blocks.
        target.mArea.erase(target.mArea.begin(), target.mArea.begin() + long(history));
        infos.nbOfOperations = uint16_t(mAfterCount);
        infos.total = mAfterSums;
    }
    // The copy's balance is the source's.
    MontantSet targetBalance, report;
    target.GetTotauxValues(&targetBalance);
    target.GetReportValues(&report);
    report.prevu += balance.prevu - targetBalance.prevu;
    report.engage += balance.engage - targetBalance.engage;
    report.pointe += balance.pointe - targetBalance.pointe;
    target.SetReportValues(report);
    infos.reload = 1;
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
    LoadSource();
    const CPMacPowerPCEncoding encoding;
    // The split lines of each operation number, in block order, found in one walk.
    std::vector<std::vector<size_t>> lines(0x10000);
    for (size_t position = 0; position + kVUV3CompteBlockSize <= mData.size(); position += kVUV3CompteBlockSize) {
        const VUV3BlockPeek header = VUV3PeekBlock(&mData[position]);
        if (header.type == kObjectStreamDataType) break;
        if (header.type != kSousOperationDataType || header.deleted) continue;
        lines[VUV3PeekSousOperationOwner(&mData[position])].push_back(position);
    }
    Operation op;
    int32_t id = 0;
    for (bool more = GetFirstOperation(op, id); more; more = GetNextOperation(op, id)) {
        const DataID number = op.header.dataID;
        int32_t newId = 0;
        AddOperation(target, op, &newId);
        if (number > 0xFFFF) continue;
        for (size_t position : lines[number]) {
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
