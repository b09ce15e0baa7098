#include "ui/CPDataViewerSimpleDBProvider.h"

#include "core/CPDataStructure.h"
#include "core/CPException.h"
#include "core/CPString.h"
#include "database/CPSimpleDBProvider.h"

#include <algorithm>
#include <cstring>
#include <new>

CPDataViewerSimpleDBProvider::CPDataViewerSimpleDBProvider(CPSimpleDBSession& connection, unsigned long dataClass,
                                                           CPDataStructure& description)
    : CPDataViewerStructureProvider(description), mConnection(&connection), mDataClass(dataClass) {
    LoadData();
}

CPDataViewerSimpleDBProvider::CPDataViewerSimpleDBProvider(CPSimpleDBSession& connection, unsigned long dataClass,
                                                           CPDataStructure* description, bool owned)
    : CPDataViewerStructureProvider(description, owned), mConnection(&connection), mDataClass(dataClass) {
    LoadData();
}

void CPDataViewerSimpleDBProvider::LoadData() {
    mDataIds.clear();
    mPositions.clear();
    CPSimpleDBDataIterator it(*mConnection, uint32_t(mDataClass), 0);
    CPSimpleDBDataInfo info;
    uint32_t refnum = 0;
    while (mDataIds.size() < kMaxLines && it.Next(&info, &refnum)) {
        mDataIds.push_back(info.dataID);
        mPositions.emplace(info.dataID, mDataIds.size());
    }
}

long CPDataViewerSimpleDBProvider::DataIndexToDataRef(unsigned long index) {
    if (index < 1 || index > mDataIds.size()) return 0;
    return long(mDataIds[index - 1]);
}

unsigned long CPDataViewerSimpleDBProvider::DataRefToDataIndex(long ref) {
    auto it = mPositions.find(uint32_t(ref));
    return it == mPositions.end() ? 0 : it->second;
}

void CPDataViewerSimpleDBProvider::GetNthLine(unsigned long index, short headerID, unsigned char* text) {
    text[0] = 0;
    if (!mDataStructure || index < 1 || index > mDataIds.size()) return;
    if (headerID < 1 || headerID > mDataStructure->GetNbOfProperties()) return;
    try {
        if (!mConnection->GetDataRefnum(mDataIds[index - 1], &mCurrentRefnum)) return;
        const uint32_t size = mConnection->GetDataSize(mCurrentRefnum);
        // A record shorter than the description reads zeros past its end.
        uint32_t code = 0, type = 0;
        int32_t offset = 0, width = 0;
        mDataStructure->GetPropertyInfos(headerID, code, type, offset, width);
        std::vector<uint8_t> record(std::max<size_t>(size, size_t(std::max(0, offset)) + size_t(std::max(0, width))));
        CPSimpleDBDataInfo info(kCPSimpleDBUnknownType, kCPSimpleDBBinaryFormat, 0);
        mConnection->GetData(mCurrentRefnum, &info, nullptr, record.data(), size);
        CPString cell;
        mDataStructure->GetProperty(record.data(), headerID, cell);
        cell.GetString(text);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const CPException&) {
        text[0] = 0;
    } catch (short) {
        text[0] = 0;
    }
}
