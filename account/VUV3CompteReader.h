// Reads a closed account file without opening it as an account: its header sums and
// currency, its reference sets, and its operations and split lines (history blocks
// included). Both forks are opened for reading only.
#pragma once

#include "account/VUV3CompteBlockIndex.h"
#include "account/VUV3CompteLayout.h"
#include "account/VUVCompteReader.h"
#include "app/CMacFileStream.h"
#include "app/MacResourceStorage.h"
#include "records/VUVCompteReaderSets.h"
#include "records/VUVCompteTiersSets.h"

#include <memory>
#include <vector>

class VUV3CompteReader : public VUVCompteReader {
public:
    // File errors pass through; a file too short for a header throws list 351, item 12.
    explicit VUV3CompteReader(const FSSpec& file);
    ~VUV3CompteReader() override;
    VUV3CompteReader(const VUV3CompteReader&) = delete;
    VUV3CompteReader& operator=(const VUV3CompteReader&) = delete;

    void GetReportValues(MontantSet* values) override;
    void GetSumValues(MontantSet* values) override;
    uint32_t GetDevise() override;

    VUVCompteReaderCategoriesSet* GetCategories() override { return mCategories.get(); }
    VUVCompteReaderAffectationsSet* GetAffectations() override { return mAffectations.get(); }
    VUVCompteReaderModesSet* GetModes() override { return mModes.get(); }
    VUVCompteReaderTitresSet* GetTitres() override { return mTitres.get(); }
    VUVCompteReaderAffairesSet* GetAffaires() override { return mAffaires.get(); }
    VUVCompteReaderTiersSet* GetTiers() override { return mTiers.get(); }

    // Ids are file offsets; a totals stream ends the walk.
    bool GetFirstOperation(Operation* op, int32_t* id) override;
    bool GetNextOperation(Operation* op, int32_t* id) override;
    bool GetFirstSousOperation(DataID operationNumber, SousOperation* sousOp, int32_t* id) override;
    bool GetNextSousOperation(DataID operationNumber, SousOperation* sousOp, int32_t* id) override;
    using VUVCompteReader::GetFirstOperation;
    using VUVCompteReader::GetNextOperation;
    using VUVCompteReader::GetFirstSousOperation;
    using VUVCompteReader::GetNextSousOperation;

private:
    VUV3CompteInfos ReadInfos();
    void LoadData();
    // The block position after a cursor id, 0 for a start.
    size_t After(int32_t id) const;

    CMacFileStream mStream;
    MacResourceStorage mStore;
    CPMacPowerPCEncoding mEncoding;
    std::vector<unsigned char> mData;
    // The split lines of each operation, found in one walk of the data.
    VUV3CompteBlockIndex mLines;
    bool mLoaded = false;
    std::unique_ptr<VUVCompteReaderCategoriesSet> mCategories;
    std::unique_ptr<VUVCompteReaderAffectationsSet> mAffectations;
    std::unique_ptr<VUVCompteReaderModesSet> mModes;
    std::unique_ptr<VUVCompteReaderTitresSet> mTitres;
    std::unique_ptr<VUVCompteReaderAffairesSet> mAffaires;
    std::unique_ptr<VUVCompteReaderTiersSet> mTiers;
};
