// Copies an open version-3 account into a new one: header settings, the settings
// records and record sets, every operation (history blocks included) with its split
// lines, and an opening balance that gives the copy the source's balance. A history
// copy puts the operations dated before the history date into the target's history
// area. A copy into another currency goes through the generic copy, which converts
// every amount. The whole copy is one bulk change of the target: synced once, at its end.
#pragma once

#include "account/VUV3Compte.h"
#include "account/VUVCompteCopyMaker.h"

#include <vector>

class VUV3CompteCopyMaker : public VUVCompteCopyMaker {
public:
    explicit VUV3CompteCopyMaker(VUV3Compte& source, CPProgress* dialog = nullptr)
        : VUVCompteCopyMaker(source, dialog), mSource(source) {}

    // devise: the copy's currency (0: the source's); historyDate 0: no history.
    void Copy(VUV3Compte& target, uint32_t devise, uint32_t historyDate);
    using VUVCompteCopyMaker::Copy;

    // The source's data fork from offset 512 to its end, history blocks included:
    // ids are file offsets, as in the open account.
    bool GetFirstOperation(Operation& op, int32_t& id);
    bool GetNextOperation(Operation& op, int32_t& id);

protected:
    // The generic copy's readers and writers over this file's blocks.
    bool GetFirstOperation(Operation* op, int32_t* id) override { return GetFirstOperation(*op, *id); }
    bool GetNextOperation(Operation* op, int32_t* id) override { return GetNextOperation(*op, *id); }
    bool GetFirstSousOperation(DataID operationNumber, SousOperation* sousOp, int32_t* id) override;
    bool GetNextSousOperation(DataID operationNumber, SousOperation* sousOp, int32_t* id) override;
    using VUVCompteCopyMaker::GetFirstSousOperation;
    using VUVCompteCopyMaker::GetNextSousOperation;
    void GetOperation(int32_t id, Operation* op) override;
    void GetSousOperation(int32_t id, SousOperation* sousOp) override;
    void AddOperation(Operation& op, int32_t* id) override;
    void AddSousOperation(int32_t operationId, SousOperation& sousOp, int32_t* id) override;
    void CopyResources() override;

private:
    void ConvertedCopy(VUV3Compte& target, uint32_t devise, uint32_t historyDate);
    // The history date, and nothing appended yet.
    void StartCounts(uint32_t historyDate);
    // Moves the operations before the history date out of the target's live area;
    // false when there is no history to cut.
    bool CutHistory(VUV3Compte& target, uint32_t historyDate);
    // The offset in mData of a block id of that kind; throws kParamErr.
    size_t DataOffset(int32_t id, CompteFileDataType kind) const;
    using VUVCompteCopyMaker::CopyInfos;
    using VUVCompteCopyMaker::CopyData;
    void CopyInfos(VUV3Compte& target);
    void CopyResources(VUV3Compte& target);
    void CopyData(VUV3Compte& target);
    void AddOperation(VUV3Compte& target, Operation& op, int32_t* id);
    void LoadSource();

    VUV3Compte& mSource;
    // The split lines of each operation number in the loaded data, found in one walk.
    VUV3CompteBlockIndex mLines;
    VUV3Compte* mTarget3 = nullptr;
    std::vector<unsigned char> mData;
    bool mLoaded = false;
    uint32_t mHistoryDate = 0;
    // Appended on or after the history date, and all of them.
    uint32_t mAfterCount = 0, mAllCount = 0;
    MontantSet mAfterSums, mAllSums;
    int32_t mFirstAfterId = 0, mEndOffset = 0;
};
