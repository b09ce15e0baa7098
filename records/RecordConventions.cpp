#include "records/RecordConventions.h"

#include "platform/Clock.h"

#include <cstring>

void CPRecordEncodeText(unsigned char* field, size_t size, const CPDataEncoding& encoding) {
    if (size < 2) return;
    size_t n = field[0];
    if (n > size - 1) n = size - 1;
    for (size_t i = 1; i <= n; ++i)
        field[i] = CPEncodeChar(field[i], encoding);
}

void CPRecordDecodeText(unsigned char* field, size_t size, const CPDataEncoding& encoding) {
    if (size == 0) return;
    if (field[0] > size - 1) field[0] = static_cast<unsigned char>(size - 1);
    for (size_t i = 1; i <= field[0]; ++i)
        field[i] = CPDecodeChar(field[i], encoding);
}

void CPRecordSetText(unsigned char* field, size_t size, const char* text) {
    if (size == 0) return;
    size_t n = text ? std::strlen(text) : 0;
    if (n > size - 1) n = size - 1;
    field[0] = static_cast<unsigned char>(n);
    if (n) std::memcpy(field + 1, text, n);
}

CPRecordDataHeader::CPRecordDataHeader() : CPRecordDataHeader(0) {}

CPRecordDataHeader::CPRecordDataHeader(uint8_t kind)
    : marker(kDataMarker), type(kind), deleted(0), creation(PlatformNow()), modification(creation),
      dataID(0) {}

void CPRecordDataHeader::ByteSwap() {
    marker = CPByteSwap(marker);
    creation = CPByteSwap(creation);
    modification = CPByteSwap(modification);
    dataID = CPByteSwap(dataID);
}

static void CPRecordDataHeaderFields(CPRecordDataHeader& r, const CPRecordCoder& code) {
    r.creation = code.Date(r.creation);
    r.modification = code.Date(r.modification);
}

KAMBRIO_RECORD_CODING(CPRecordDataHeader, CPRecordDataHeaderFields)
