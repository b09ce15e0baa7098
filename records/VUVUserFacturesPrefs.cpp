#include "records/VUVUserFacturesPrefs.h"

#include "core/CPString.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr short kFacturesList = 606;
constexpr short kAchatsList = 607;

// A string-list item into a text field, cut to the field's capacity.
void LoadText(unsigned char* field, size_t size, short listId, short index) {
    const CPString text(listId, index);
    const size_t n = std::min<size_t>(size_t(text.GetLength()), size - 1);
    field[0] = static_cast<unsigned char>(n);
    std::memcpy(field + 1, static_cast<const unsigned char*>(text) + 1, n);
}

} // namespace

// ---------------------------------------------------------------------------
// VUVUserFacturesPrefs

VUVUserFacturesPrefs::VUVUserFacturesPrefs() {
    LoadText(formatNoDevis, sizeof(formatNoDevis), kFacturesList, 1);
    LoadText(formatNoBL, sizeof(formatNoBL), kFacturesList, 2);
    LoadText(formatNoFacture, sizeof(formatNoFacture), kFacturesList, 3);
    LoadText(libelle1, sizeof(libelle1), kFacturesList, 4);
    LoadText(libelle2, sizeof(libelle2), kFacturesList, 5);
    LoadText(libelle3, sizeof(libelle3), kFacturesList, 6);
    LoadText(libelle4, sizeof(libelle4), kFacturesList, 7);
}

void VUVUserFacturesPrefs::ByteSwap() {
    printFont = CPByteSwap(printFont);
    printSize = CPByteSwap(printSize);
    nextNoDevis = CPByteSwap(nextNoDevis);
    nextNoBL = CPByteSwap(nextNoBL);
    nextNoFacture = CPByteSwap(nextNoFacture);
    defaultCompte = CPByteSwap(defaultCompte);
}

void VUVUserFacturesPrefs::Encode(const CPDataEncoding& encoding) {
    CPRecordEncodeText(formatNoDevis, sizeof(formatNoDevis), encoding);
    CPRecordEncodeText(formatNoBL, sizeof(formatNoBL), encoding);
    CPRecordEncodeText(formatNoFacture, sizeof(formatNoFacture), encoding);
    CPRecordEncodeText(libelle1, sizeof(libelle1), encoding);
    CPRecordEncodeText(libelle2, sizeof(libelle2), encoding);
    CPRecordEncodeText(libelle3, sizeof(libelle3), encoding);
    CPRecordEncodeText(libelle4, sizeof(libelle4), encoding);
    if (CPNeedByteSwapping(encoding)) ByteSwap();
}

void VUVUserFacturesPrefs::Decode(const CPDataEncoding& encoding) {
    if (CPNeedByteSwapping(encoding)) ByteSwap();
    CPRecordDecodeText(formatNoDevis, sizeof(formatNoDevis), encoding);
    CPRecordDecodeText(formatNoBL, sizeof(formatNoBL), encoding);
    CPRecordDecodeText(formatNoFacture, sizeof(formatNoFacture), encoding);
    CPRecordDecodeText(libelle1, sizeof(libelle1), encoding);
    CPRecordDecodeText(libelle2, sizeof(libelle2), encoding);
    CPRecordDecodeText(libelle3, sizeof(libelle3), encoding);
    CPRecordDecodeText(libelle4, sizeof(libelle4), encoding);
}

// ---------------------------------------------------------------------------
// VUVUserAchatsPrefs

VUVUserAchatsPrefs::VUVUserAchatsPrefs() {
    LoadText(format1, sizeof(format1), kAchatsList, 1);
    LoadText(format2, sizeof(format2), kAchatsList, 2);
    LoadText(format3, sizeof(format3), kAchatsList, 3);
}

void VUVUserAchatsPrefs::ByteSwap() {
    next1 = CPByteSwap(next1);
    next2 = CPByteSwap(next2);
    next3 = CPByteSwap(next3);
}

void VUVUserAchatsPrefs::Encode(const CPDataEncoding& encoding) {
    CPRecordEncodeText(format1, sizeof(format1), encoding);
    CPRecordEncodeText(format2, sizeof(format2), encoding);
    CPRecordEncodeText(format3, sizeof(format3), encoding);
    if (CPNeedByteSwapping(encoding)) ByteSwap();
}

void VUVUserAchatsPrefs::Decode(const CPDataEncoding& encoding) {
    if (CPNeedByteSwapping(encoding)) ByteSwap();
    CPRecordDecodeText(format1, sizeof(format1), encoding);
    CPRecordDecodeText(format2, sizeof(format2), encoding);
    CPRecordDecodeText(format3, sizeof(format3), encoding);
}
