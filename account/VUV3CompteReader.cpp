#include "account/VUV3CompteReader.h"

#include "account/VUVCompte.h"
#include "core/CPException.h"

VUV3CompteReader::VUV3CompteReader(const FSSpec& file) : mStream(file) {
    mStream.Open(kCPReadAccess);
    mStore.SetResRefnum(mStream.OpenResources(kCPReadAccess));
    mSets.Open(mStore);
}

VUV3CompteReader::~VUV3CompteReader() {
    mSets.Close();
}

VUV3CompteInfos VUV3CompteReader::ReadInfos() {
    if (mStream.GetLength() < kVUV3CompteInfosReadSize)
        throw CPException(kVUVCompteAlertStrings, 12);
    VUV3CompteInfos infos;
    mStream.SetMarker(0, kCPFromStart);
    mStream.ReadData(&infos, kVUV3CompteInfosReadSize);
    infos.Decode(mEncoding);
    return infos;
}

void VUV3CompteReader::GetReportValues(MontantSet* values) {
    *values = ReadInfos().report;
}

void VUV3CompteReader::GetSumValues(MontantSet* values) {
    *values = ReadInfos().total;
}

uint32_t VUV3CompteReader::GetDevise() {
    return ReadInfos().devise;
}

void VUV3CompteReader::LoadData() {
    if (mLoaded) return;
    const int32_t length = mStream.GetLength();
    mData.assign(length > kVUV3CompteHeaderSize ? size_t(length - kVUV3CompteHeaderSize) : 0, 0);
    if (!mData.empty()) {
        mStream.SetMarker(kVUV3CompteHeaderSize, kCPFromStart);
        mStream.ReadData(mData.data(), int32_t(mData.size()));
    }
    mLines.Build(mData.data(), mData.size());
    mLoaded = true;
}

size_t VUV3CompteReader::After(int32_t id) const {
    const int64_t after = int64_t(id) - kVUV3CompteHeaderSize;
    return after < 0 ? 0 : size_t(after / kVUV3CompteBlockSize + 1) * kVUV3CompteBlockSize;
}

bool VUV3CompteReader::GetFirstOperation(Operation* op, int32_t* id) {
    LoadData();
    *id = kVUV3CompteHeaderSize - kVUV3CompteBlockSize;
    return GetNextOperation(op, id);
}

bool VUV3CompteReader::GetNextOperation(Operation* op, int32_t* id) {
    LoadData();
    for (size_t position = After(*id); position + kVUV3CompteBlockSize <= mData.size();
         position += kVUV3CompteBlockSize) {
        const VUV3BlockPeek header = VUV3PeekBlock(&mData[position]);
        if (header.type == kObjectStreamDataType) return false;
        if (header.type != kOperationDataType || header.deleted || header.dataID == 0) continue;
        VUV3DecodeOperation(&mData[position], mEncoding, *op);
        *id = int32_t(kVUV3CompteHeaderSize + position);
        return true;
    }
    return false;
}

bool VUV3CompteReader::GetFirstSousOperation(DataID operationNumber, SousOperation* sousOp, int32_t* id) {
    LoadData();
    *id = kVUV3CompteHeaderSize - kVUV3CompteBlockSize;
    return GetNextSousOperation(operationNumber, sousOp, id);
}

bool VUV3CompteReader::GetNextSousOperation(DataID operationNumber, SousOperation* sousOp, int32_t* id) {
    LoadData();
    size_t position = 0;
    if (!mLines.NextLine(operationNumber, int64_t(*id) - kVUV3CompteHeaderSize, &position)) return false;
    VUV3DecodeSousOperation(&mData[position], mEncoding, *sousOp);
    *id = int32_t(kVUV3CompteHeaderSize + position);
    return true;
}
