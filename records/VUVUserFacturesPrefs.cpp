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

static void VUVUserFacturesPrefsFields(VUVUserFacturesPrefs& r, const CPRecordCoder& code) {
    code.Texts(r.formatNoDevis, r.formatNoBL, r.formatNoFacture, r.libelle1, r.libelle2, r.libelle3,
               r.libelle4);
}

KAMBRIO_RECORD_CODING(VUVUserFacturesPrefs, VUVUserFacturesPrefsFields)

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

static void VUVUserAchatsPrefsFields(VUVUserAchatsPrefs& r, const CPRecordCoder& code) {
    code.Texts(r.format1, r.format2, r.format3);
}

KAMBRIO_RECORD_CODING(VUVUserAchatsPrefs, VUVUserAchatsPrefsFields)
