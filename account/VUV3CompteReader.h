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

    // Ids are file offsets; a totals stream ends the walk.
    VUV_COMPTE_READER_OVERRIDES;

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
    VUVCompteReaderSets mSets;
};
