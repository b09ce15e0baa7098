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

static void CompteInfosFields(CompteInfos& r, const CPRecordCoder& code) {
    code.Part(r.header);
    code.Texts(r.passWord);
    r.historiqueDate = code.Date(r.historiqueDate);
    r.lastReloadDate = code.Date(r.lastReloadDate);
    r.reserved = code.Date(r.reserved);
    r.lockDate = code.Date(r.lockDate);
}

KAMBRIO_RECORD_CODING(CompteInfos, CompteInfosFields)
