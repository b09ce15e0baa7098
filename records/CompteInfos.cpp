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

void CompteInfosFields(CompteInfos& r, const CPRecordCoder& code, bool reservedAsDate) {
    code.Part(r.header);
    code.Texts(r.passWord);
    r.historiqueDate = code.Date(r.historiqueDate);
    r.lastReloadDate = code.Date(r.lastReloadDate);
    if (reservedAsDate) r.reserved = code.Date(r.reserved);
    r.lockDate = code.Date(r.lockDate);
}

static void RecordFields(CompteInfos& r, const CPRecordCoder& code) {
    CompteInfosFields(r, code, true);
}

KAMBRIO_RECORD_CODING(CompteInfos, RecordFields)
