#include "records/CompteInfos.h"

void CompteInfos::ByteSwap() {
    report.ByteSwap();
    total.ByteSwap();
    tvaTotaux.ByteSwap();
    autoIncrement = CPByteSwap(autoIncrement);
    nbOfOperations = CPByteSwap(nbOfOperations);
    linkID = CPByteSwap(linkID);
    historiqueDate = CPByteSwap(historiqueDate);
    historiqueOffset = CPByteSwap(historiqueOffset);
    lastReloadDate = CPByteSwap(lastReloadDate);
    reserved = CPByteSwap(reserved);
    lockDate = CPByteSwap(lockDate);
}

void CompteInfos::Encode(const CPDataEncoding& encoding) {
    header.Encode(encoding);
    CPRecordEncodeText(passWord, sizeof passWord, encoding);
    historiqueDate = CPEncodeDate(historiqueDate, encoding);
    lastReloadDate = CPEncodeDate(lastReloadDate, encoding);
    reserved = CPEncodeDate(reserved, encoding);
    lockDate = CPEncodeDate(lockDate, encoding);
    if (CPNeedByteSwapping(encoding)) ByteSwap();
}

void CompteInfos::Decode(const CPDataEncoding& encoding) {
    if (CPNeedByteSwapping(encoding)) ByteSwap();
    header.Decode(encoding);
    CPRecordDecodeText(passWord, sizeof passWord, encoding);
    historiqueDate = CPDecodeDate(historiqueDate, encoding);
    lastReloadDate = CPDecodeDate(lastReloadDate, encoding);
    reserved = CPDecodeDate(reserved, encoding);
    lockDate = CPDecodeDate(lockDate, encoding);
}
