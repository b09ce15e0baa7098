// The records of one class of a record database, listed by a data viewer: one line per
// record (at most 30,000), the record's data id as its reference, the cells read through
// a record description. The list is read once, when the provider is made; nothing can be
// added, changed or removed through it.
#pragma once

#include "ui/CPDataViewerProviders.h"

#include <unordered_map>
#include <vector>

class CPSimpleDBSession;

class CPDataViewerSimpleDBProvider : public CPDataViewerStructureProvider {
public:
    static constexpr size_t kMaxLines = 30000;

    // The session must outlive the provider.
    CPDataViewerSimpleDBProvider(CPSimpleDBSession& connection, unsigned long dataClass, CPDataStructure& description);
    CPDataViewerSimpleDBProvider(CPSimpleDBSession& connection, unsigned long dataClass, CPDataStructure* description,
                                 bool owned);

    virtual void LoadData();

    unsigned long GetNbOfLines() override { return mDataIds.size(); }
    long DataIndexToDataRef(unsigned long index) override;
    unsigned long DataRefToDataIndex(long ref) override;
    // A record that cannot be read (gone, or damaged) shows empty cells.
    void GetNthLine(unsigned long index, short headerID, unsigned char* text) override;

private:
    CPSimpleDBSession* mConnection;
    unsigned long mDataClass;
    std::vector<uint32_t> mDataIds;
    // Positions (from 1) of the ids, so that finding a reference costs no walk.
    std::unordered_map<uint32_t, unsigned long> mPositions;
    uint32_t mCurrentRefnum = 0;
};
