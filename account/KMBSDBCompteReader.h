// Reads a version-5 account file without opening it as an account: its currency, its
// carried-forward and running sums, its operations and split lines, and its reference
// sets. The file is opened for reading only: a reader never writes to it.
#pragma once

#include "account/KMBSDBCompte.h"
#include "account/VUVCompteReader.h"
#include "database/CPSimpleDBFile.h"
#include "records/VUVCompteReaderSets.h"
#include "records/VUVCompteTiersSets.h"

#include <memory>

class KMBSDBCompteReader : public VUVCompteReader {
public:
    // Errors of the file pass through (a damaged record gives its code).
    explicit KMBSDBCompteReader(const FSSpec& file);
    ~KMBSDBCompteReader() override;

    uint32_t GetDevise() override { return mInfos.devise; }
    void GetReportValues(MontantSet* values) override { *values = mInfos.report; }
    void GetSumValues(MontantSet* values) override { *values = mInfos.total; }
    const CompteInfos& GetInfos() const { return mInfos; }

    // Ids are the records' refnums.
    VUV_COMPTE_READER_OVERRIDES;

private:
    CompteInfos mInfos;
    std::unique_ptr<CPSimpleDBFile> mDatabase;
    std::unique_ptr<CPSimpleDBResourceStorage> mStore;
    std::unique_ptr<KMBSDBCompteInfosHandler> mInfosHandler;
    std::unique_ptr<KMBSDBOperationHandler> mOperationHandler;
    std::unique_ptr<KMBSDBSousOperationHandler> mSousOperationHandler;
    VUVCompteReaderSets mSets;
    // The split lines of each operation, found in one walk at the first question.
    KMBSDBSousOperationIndex mLines;
    bool mLinesBuilt = false;
};
