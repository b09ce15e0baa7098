#include "records/VUVSharedDataStructures.h"

#include "core/CPCharset.h"
#include "core/CPNumbers.h"
#include "core/CPResourceSet.h"
#include "records/Categorie.h"
#include "records/Mode.h"
#include "records/Titre.h"
#include "records/UserCompte.h"
#include "records/VUVUserPreferencesServices.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>

namespace {

using namespace VUVRowNames;

// ---- The tables.

const VUVPropertyRow kCategorieRows[] = {
    VUVNameRow(),
    VUVStoredRow(C("dep "), kEnum, 0, 1),
    VUVSpecialRow(C("post"), kPStr, 0, 256, 0), // through the group
    VUVStoredRow(C("objt"), kNum, 10, 8),
    VUVStoredRow(C("colr"), kShrt, 18, 2),
    VUVStoredRow(C("ncpt"), kPStr, 20, 15),
    VUVSpecialRow(C("fami"), kPStr, 0, 256, 0), // through the group
    VUVStoredRow(C("noex"), kBool, 36, 1),
    VUVStoredRow(C("noti"), kBool, 35, 1),
};
enum { kCategoriePoste = 3, kCategorieFamily = 7 };

const VUVPropertyRow kAffectationRows[] = {
    VUVNameRow(),
    VUVStoredRow(C("objt"), kNum, 0, 8),
    VUVStoredRow(C("colr"), kShrt, 8, 2),
};

// 'chq ' and 'vir ' hold 16-bit ids; 'deb ' and 'crd ' the ModeType byte of their
// side, computed with the side's Enabled flag just before it.
#define VUV_MODE_COMMON_ROWS                                                                                 \
    VUVNameRow(), VUVStoredRow(C("type"), kEnum, 22, 1), VUVSpecialRow(C("chq "), kPStr, 2, 256, 2),         \
        VUVSpecialRow(C("vir "), kPStr, 6, 256, 2), VUVSpecialRow(C("deb "), kEnum, 11, 1, 1),               \
        VUVStoredRow(C("deb1"), kShrt, 12, 2), VUVStoredRow(C("deb2"), kShrt, 14, 2),                        \
        VUVSpecialRow(C("crd "), kEnum, 17, 1, 1), VUVStoredRow(C("crd1"), kShrt, 18, 2),                    \
        VUVStoredRow(C("crd2"), kShrt, 20, 2)

const VUVPropertyRow kModeRows[] = {
    VUV_MODE_COMMON_ROWS,
    VUVStoredRow(C("ncrt"), kPStr, 24, 21),
    VUVStoredRow(C("ecrt"), kDate, 46, 4),
    VUVStoredRow(C("tcrt"), kPStr, 50, 31),
    VUVStoredRow(C("acrt"), kPStr, 82, 15),
    VUVStoredRow(C("rsep"), kBool, 23, 1),
    VUVStoredRow(C("colr"), kShrt, 8, 2),
};
const VUVPropertyRow kUserModeRows[] = {
    VUV_MODE_COMMON_ROWS,
    VUVUndefinedRow(),
    VUVUndefinedRow(),
    VUVUndefinedRow(),
    VUVUndefinedRow(),
    VUVStoredRow(C("rsep"), kBool, 23, 1),
    VUVStoredRow(C("colr"), kShrt, 8, 2),
};
#undef VUV_MODE_COMMON_ROWS
enum { kModeChequier = 3, kModeVirement = 4, kModeDebit = 5, kModeCredit = 8 };
static_assert(std::size(kModeRows) == 16 && std::size(kUserModeRows) == 16);

// 'next' is reported as a 32-bit number at 14, but the record holds a 16-bit index
// there and ends at 16: the row's field is 2 bytes, and the value is computed.
const VUVPropertyRow kChequierRows[] = {
    VUVNameRow(),
    VUVStoredRow(C("pref"), kPStr, 0, 7),
    VUVStoredRow(C("frst"), kLong, 8, 4),
    VUVSpecialRow(C("next"), kLong, 14, 4, 2),
    VUVStoredRow(C("nbr "), kShrt, 12, 2),
};
enum { kChequierNext = 4 };

const VUVPropertyRow kTitreRows[] = {
    VUVNameRow(),
    VUVStoredRow(C("isin"), kPStr, 56, 13),
    VUVStoredRow(C("sico"), kPStr, 0, 11),
    VUVStoredRow(C("iqty"), kNum, 12, 8),
    VUVStoredRow(C("isol"), kNum, 20, 8),
    VUVStoredRow(C("ipmp"), kNum, 28, 8),
    VUVStoredRow(C("acha"), kNum, 36, 8),
    VUVStoredRow(C("vent"), kNum, 44, 8),
    VUVStoredRow(C("updt"), kDate, 52, 4),
    VUVSpecialRow(C("spli"), kPStr, 72, 256, int32_t(sizeof(TitreSplit) * Titre::kMaxSplits)),
};
enum { kTitreSplits = 10 };

const VUVPropertyRow kDeviseRows[] = {
    VUVNameRow(),
    VUVStoredRow(C("taux"), kNum, 0, 8),
    VUVStoredRow(C("base"), kNum, 8, 8),
    VUVStoredRow(C("monn"), kPStr, 16, 32),
    VUVStoredRow(C("symb"), kPStr, 48, 5),
};
enum { kDeviseTaux = 2, kDeviseBase = 3 };

const VUVPropertyRow kPosteRows[] = {
    VUVNameRow(),
    VUVStoredRow(C("colr"), kShrt, 0, 2),
};

const VUVPropertyRow kCatFamilyRows[] = {
    VUVNameRow(),
    VUVStoredRow(C("ncpt"), kPStr, 0, 15),
    VUVStoredRow(C("colr"), kShrt, 16, 2),
};

const VUVPropertyRow kColorRows[] = {
    VUVNameRow(),
    VUVStoredRow(C("red "), kShrt, 0, 2),
    VUVStoredRow(C("gren"), kShrt, 2, 2),
    VUVStoredRow(C("blue"), kShrt, 4, 2),
};

const VUVPropertyRow kUserCompteRows[] = {
    VUVNameRow(),
    VUVUndefinedRow(),
    VUVUndefinedRow(),
    VUVUndefinedRow(),
    VUVStoredRow(C("gSol"), kBool, 7, 1),
    VUVStoredRow(C("gTre"), kBool, 11, 1),
    VUVStoredRow(C("gBil"), kBool, 8, 1),
    VUVStoredRow(C("gFil"), kBool, 9, 1),
    VUVStoredRow(C("gPor"), kBool, 12, 1),
    VUVStoredRow(C("gBud"), kBool, 10, 1),
    VUVStoredRow(C("gEch"), kBool, 354, 1),
    VUVStoredRow(C("gPro"), kBool, 13, 1),
};

const VUVPropertyRow kNameOnlyRows[] = {VUVNameRow()};

// ---- Record bytes.

template <typename T> T Load(const std::vector<unsigned char>& data, size_t offset) {
    T v{};
    if (offset + sizeof v <= data.size()) std::memcpy(&v, data.data() + offset, sizeof v);
    return v;
}
template <typename T> void Store(std::vector<unsigned char>& data, size_t offset, T v) {
    if (offset + sizeof v <= data.size()) std::memcpy(data.data() + offset, &v, sizeof v);
}
template <typename T> T LoadValue(const void* value) {
    T v;
    std::memcpy(&v, value, sizeof v);
    return v;
}
template <typename T> void StoreValue(void* value, T v) {
    std::memcpy(value, &v, sizeof v);
}

unsigned char* Text(void* value) {
    return static_cast<unsigned char*>(value);
}
const unsigned char* Text(const void* value) {
    return static_cast<const unsigned char*>(value);
}

bool IsNumberType(uint32_t type) {
    return type == kCPShortProperty || type == kCPRsidProperty || type == kCPLongProperty ||
           type == kCPDateProperty || type == kCPNumProperty;
}

// The name of a category: the key of its post and family in the group.
void CategorieName(CPResourceSet* set, short id, Str255 name) {
    name[0] = 0;
    VUVReferenceName(set, id, name);
}

// A whole text that is a decimal number from 1 to 32767.
bool ReadPositiveID(const unsigned char* text, short& id) {
    if (text[0] == 0 || text[0] > 5) return false;
    int32_t v = 0;
    for (int i = 1; i <= text[0]; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        v = v * 10 + (text[i] - '0');
    }
    if (v < 1 || v > 32767) return false;
    id = short(v);
    return true;
}

void Append(unsigned char* text, const char* s) {
    CPStrConcat(text, CPString(s));
}

} // namespace

// ---------------------------------------------------------------------------------

void VUVSharedDataStructure::EndianSwap(void* record) const {
    const short id = IdOf(record);
    std::vector<unsigned char> data;
    if (!ReadRecord(id, data)) return;
    const int16_t n = GetNbOfProperties();
    for (int16_t i = 1; i <= n; ++i) {
        const VUVPropertyRow& row = Table().Row(i);
        if (row.kind != VUVPropertyKind::kStored && row.kind != VUVPropertyKind::kSpecial) continue;
        if (!IsNumberType(row.type)) continue;
        // A field narrower than the row's number (a computed value) is swapped at the
        // field's width; anything cut off by the record's end is left alone.
        const int32_t width = std::min(Table().FieldWidth(row, data.size()), row.field);
        if (width < 2) continue;
        std::reverse(data.begin() + row.offset, data.begin() + row.offset + width);
    }
    WriteRecord(id, data);
}

void VUVSharedDataStructure::ConvertTexts(void* record, unsigned char (*convert)(unsigned char)) const {
    const short id = IdOf(record);
    std::vector<unsigned char> data;
    if (!ReadRecord(id, data)) return;
    const int16_t n = GetNbOfProperties();
    for (int16_t i = 1; i <= n; ++i) {
        const VUVPropertyRow& row = Table().Row(i);
        if (row.kind != VUVPropertyKind::kStored || row.type != kCPPStrProperty) continue;
        Str255 text;
        Table().GetStored(data.data(), data.size(), row, text);
        for (int c = 1; c <= text[0]; ++c)
            text[c] = convert(text[c]);
        Table().SetStored(data.data(), data.size(), row, text);
    }
    WriteRecord(id, data);
}

void VUVSharedDataStructure::MacToWin(void* record) const {
    MacWinSwap(record);
    ConvertTexts(record, CPMacToWin);
}

void VUVSharedDataStructure::WinToMac(void* record) const {
    MacWinSwap(record);
    ConvertTexts(record, CPWinToMac);
}

// ---------------------------------------------------------------------------------
// Categories

VUVCategorieDataStructure::VUVCategorieDataStructure(CPResourceSet* categories)
    : VUVSharedDataStructure(kCategorieRows, Count(kCategorieRows), 384, sizeof(Categorie), categories, {}) {}

void VUVCategorieDataStructure::GetSpecial(short id, const std::vector<unsigned char>&, int16_t index,
                                           void* value) const {
    unsigned char* text = Text(value);
    text[0] = 0;
    if (!gUserPrefs || (index != kCategoriePoste && index != kCategorieFamily)) return;
    Str255 name;
    CategorieName(GetResourceSet(), id, name);
    short holder = 0;
    if (index == kCategoriePoste) {
        if (gUserPrefs->GetCategoriePoste(name, holder))
            VUVReferenceName(gUserPrefs->GetPostes(), holder, text);
    } else {
        if (gUserPrefs->GetCategorieFamily(name, holder))
            VUVReferenceName(gUserPrefs->GetCatFamilies(), holder, text);
    }
}

// The group keeps the link: the category's record is not written.
bool VUVCategorieDataStructure::SetSpecial(short id, std::vector<unsigned char>&, int16_t index,
                                           const void* value) const {
    if (!gUserPrefs) return false;
    Str255 name;
    CategorieName(GetResourceSet(), id, name);
    if (index == kCategoriePoste)
        gUserPrefs->SetCategoriePoste(name, Text(value), true);
    else if (index == kCategorieFamily)
        gUserPrefs->SetCategorieFamily(name, Text(value), true);
    return false;
}

VUVAffectationDataStructure::VUVAffectationDataStructure(CPResourceSet* affectations)
    : VUVSharedDataStructure(kAffectationRows, Count(kAffectationRows), 385, sizeof(Affectation),
                             affectations, {}) {}

// ---------------------------------------------------------------------------------
// Payment modes

VUVModeDataStructure::VUVModeDataStructure(CPResourceSet* modes, CPResourceSet* chequiers)
    : VUVModeDataStructure(kModeRows, modes, chequiers, false) {}

VUVModeDataStructure::VUVModeDataStructure(const VUVPropertyRow* rows, CPResourceSet* modes,
                                           CPResourceSet* chequiers, bool isGroup)
    : VUVSharedDataStructure(rows, 16, 386, sizeof(Mode), modes, {}), mChequiers(chequiers),
      mIsGroup(isGroup) {}

VUVUserModeDataStructure::VUVUserModeDataStructure(CPResourceSet* modes)
    : VUVModeDataStructure(kUserModeRows, modes, nullptr, true) {}

void VUVModeDataStructure::GetSpecial(short, const std::vector<unsigned char>& data, int16_t index,
                                      void* value) const {
    switch (index) {
    case kModeChequier: {
        unsigned char* text = Text(value);
        text[0] = 0;
        if (mIsGroup) return;
        if (Load<uint8_t>(data, offsetof(Mode, askForChequier))) {
            CPStrCopy(CPString{kVUVModeStrings, kVUVAskChequierIndex}, text);
            return;
        }
        VUVReferenceName(mChequiers, Load<int16_t>(data, offsetof(Mode, chequierID)), text);
        return;
    }
    case kModeVirement: {
        // The table holds no set of transfer targets: a target reads as its id.
        unsigned char* text = Text(value);
        text[0] = 0;
        if (mIsGroup) return;
        if (Load<uint8_t>(data, offsetof(Mode, askForVirement))) {
            CPStrCopy(CPString{kVUVModeStrings, kVUVAskVirementIndex}, text);
            return;
        }
        const int16_t target = Load<int16_t>(data, offsetof(Mode, virementID));
        if (target != 0) {
            char digits[8];
            std::snprintf(digits, sizeof digits, "%d", int(target));
            CPStrCopy(CPString(digits), text);
        }
        return;
    }
    case kModeDebit:
    case kModeCredit: {
        const size_t side =
            index == kModeDebit ? offsetof(Mode, debitModeType) : offsetof(Mode, creditModeType);
        const uint8_t enabled = Load<uint8_t>(data, side + offsetof(ModeTypeInfo, Enabled));
        const uint8_t type = Load<uint8_t>(data, side + offsetof(ModeTypeInfo, ModeType));
        StoreValue<uint8_t>(value, enabled ? uint8_t(type + 1) : 0);
        return;
    }
    default:
        VUVSharedDataStructure::GetSpecial(0, data, index, value);
        return;
    }
}

bool VUVModeDataStructure::SetSpecial(short, std::vector<unsigned char>& data, int16_t index,
                                      const void* value) const {
    switch (index) {
    case kModeChequier: {
        Store<uint8_t>(data, offsetof(Mode, askForChequier), 0);
        Store<int16_t>(data, offsetof(Mode, chequierID), 0);
        const unsigned char* text = Text(value);
        if (mIsGroup || text[0] == 0) return true;
        if (CPEqualString(text, CPString{kVUVModeStrings, kVUVAskChequierIndex}, true))
            Store<uint8_t>(data, offsetof(Mode, askForChequier), 1);
        else
            Store<int16_t>(data, offsetof(Mode, chequierID), VUVReferenceID(mChequiers, text));
        return true;
    }
    case kModeVirement: {
        Store<uint8_t>(data, offsetof(Mode, askForVirement), 0);
        Store<int16_t>(data, offsetof(Mode, virementID), 0);
        const unsigned char* text = Text(value);
        if (mIsGroup || text[0] == 0) return true;
        short target = 0;
        if (CPEqualString(text, CPString{kVUVModeStrings, kVUVAskVirementIndex}, true))
            Store<uint8_t>(data, offsetof(Mode, askForVirement), 1);
        else if (ReadPositiveID(text, target))
            Store<int16_t>(data, offsetof(Mode, virementID), target);
        return true;
    }
    case kModeDebit:
    case kModeCredit: {
        const size_t side =
            index == kModeDebit ? offsetof(Mode, debitModeType) : offsetof(Mode, creditModeType);
        const uint8_t v = LoadValue<uint8_t>(value);
        Store<uint8_t>(data, side + offsetof(ModeTypeInfo, Enabled), v != 0);
        Store<uint8_t>(data, side + offsetof(ModeTypeInfo, ModeType), v ? uint8_t(v - 1) : 0);
        return true;
    }
    default:
        return false;
    }
}

// ---------------------------------------------------------------------------------
// Cheque books

VUVChequierDataStructure::VUVChequierDataStructure(CPResourceSet* chequiers)
    : VUVSharedDataStructure(kChequierRows, Count(kChequierRows), 392, sizeof(Chequier), chequiers, {}) {}

void VUVChequierDataStructure::GetSpecial(short, const std::vector<unsigned char>& data, int16_t index,
                                          void* value) const {
    if (index != kChequierNext) {
        VUVSharedDataStructure::GetSpecial(0, data, index, value);
        return;
    }
    const int64_t first = Load<int32_t>(data, offsetof(Chequier, first));
    const int64_t next = Load<int16_t>(data, offsetof(Chequier, next));
    StoreValue<int32_t>(value, int32_t(uint32_t(first - 1 + next)));
}

bool VUVChequierDataStructure::SetSpecial(short, std::vector<unsigned char>& data, int16_t index,
                                          const void* value) const {
    if (index != kChequierNext) return false;
    const int64_t n = LoadValue<int32_t>(value);
    const int64_t first = Load<int32_t>(data, offsetof(Chequier, first));
    // Only the 16-bit index is stored: never the 4 bytes the row reports.
    Store<int16_t>(data, offsetof(Chequier, next), int16_t(uint16_t(n - first + 1)));
    return true;
}

// ---------------------------------------------------------------------------------
// Securities

VUVTitreDataStructure::VUVTitreDataStructure(CPResourceSet* titres, bool noSplits)
    : VUVSharedDataStructure(kTitreRows, noSplits ? 9 : 10, 391, sizeof(Titre), titres, {}) {}

void VUVTitreDataStructure::GetSpecial(short, const std::vector<unsigned char>& data, int16_t index,
                                       void* value) const {
    unsigned char* text = Text(value);
    text[0] = 0;
    if (index != kTitreSplits) return;
    // A stored count outside 0 to 8 never reads past the entries.
    const int count = std::clamp<int>(Load<int16_t>(data, offsetof(Titre, nbOfSplits)), 0, Titre::kMaxSplits);
    for (int i = 0; i < count; ++i) {
        const size_t at = offsetof(Titre, splits) + size_t(i) * sizeof(TitreSplit);
        Str255 date;
        CPDateToStr(Load<uint32_t>(data, at + offsetof(TitreSplit, date)), date);
        char numbers[32];
        std::snprintf(numbers, sizeof numbers, ",%d,%d}",
                      int(Load<int16_t>(data, at + offsetof(TitreSplit, from))),
                      int(Load<int16_t>(data, at + offsetof(TitreSplit, to))));
        Append(text, "{");
        CPStrConcat(text, date);
        Append(text, numbers);
    }
}

bool VUVTitreDataStructure::SetSpecial(short, std::vector<unsigned char>& data, int16_t index,
                                       const void* value) const {
    if (index != kTitreSplits) return false;
    Str255 rest;
    CPStrCopy(Text(value), rest);
    TitreSplit buffer; // date 0, from 0, to 0, kept from one group to the next
    int16_t count = 0;
    while (rest[0] > 0) {
        const short end = CPStrPos(rest, '}');
        if (end <= 0) break; // no closing brace: the rest is dropped
        Str255 group;
        CPStrCopy(rest, 1, group, end);
        CPStrDelete(rest, 1, end);
        if (group[0] < 3) continue;
        Str255 inner;
        CPStrCopy(group, 2, inner, short(group[0] - 2));
        const short comma = CPStrPos(inner, ',');
        if (comma <= 0) continue;
        Str255 datePart, after;
        CPStrCopy(inner, 1, datePart, short(comma - 1));
        CPStrCopy(inner, short(comma + 1), after, short(inner[0] - comma));
        uint32_t date = 0;
        if (!CPStrToDate(datePart, date, false)) continue;
        const short second = CPStrPos(after, ',');
        if (second > 0) {
            Str255 from, to;
            CPStrCopy(after, 1, from, short(second - 1));
            CPStrCopy(after, short(second + 1), to, short(after[0] - second));
            buffer.from = int16_t(int32_t(CPString(from)));
            buffer.to = int16_t(int32_t(CPString(to)));
        } else {
            buffer.to = int16_t(int32_t(CPString(after)));
        }
        buffer.date = date;
        if (count >= Titre::kMaxSplits) continue; // further groups are ignored
        const size_t at = offsetof(Titre, splits) + size_t(count) * sizeof(TitreSplit);
        Store<uint32_t>(data, at + offsetof(TitreSplit, date), buffer.date);
        Store<int16_t>(data, at + offsetof(TitreSplit, from), buffer.from);
        Store<int16_t>(data, at + offsetof(TitreSplit, to), buffer.to);
        ++count;
    }
    Store<int16_t>(data, offsetof(Titre, nbOfSplits), count);
    return true;
}

// ---------------------------------------------------------------------------------
// Currencies and the group's lists

VUVDeviseDataStructure::VUVDeviseDataStructure(CPResourceSet* devises)
    : VUVSharedDataStructure(kDeviseRows, Count(kDeviseRows), 381, sizeof(Devise), devises, {}) {}

void VUVDeviseDataStructure::GetProperty(const void* record, int16_t index, CPString& text) const {
    if (index != kDeviseTaux && index != kDeviseBase) {
        VUVSharedDataStructure::GetProperty(record, index, text);
        return;
    }
    double v = 0;
    GetProperty(record, index, static_cast<void*>(&v));
    Str255 s;
    MacNumToStr(v, s, 5, false);
    text = s;
}

VUVPosteDataStructure::VUVPosteDataStructure(CPResourceSet* postes)
    : VUVSharedDataStructure(kPosteRows, Count(kPosteRows), 383, sizeof(Poste), postes, {}) {}

VUVCatFamilyDataStructure::VUVCatFamilyDataStructure(CPResourceSet* families)
    : VUVSharedDataStructure(kCatFamilyRows, Count(kCatFamilyRows), 624, sizeof(UserCatFamily), families, {}) {}

VUVColorDataStructure::VUVColorDataStructure(CPResourceSet* colors)
    : VUVSharedDataStructure(kColorRows, Count(kColorRows), 380, sizeof(CPRGBColor), colors, {}) {}

VUVUserCompteDataStructure::VUVUserCompteDataStructure(CPResourceSet* comptes)
    : VUVSharedDataStructure(kUserCompteRows, Count(kUserCompteRows), 382, sizeof(UserCompte), comptes, {}) {}

VUVDicoDataStructure::VUVDicoDataStructure(CPResourceSet* dico)
    : VUVSharedDataStructure(kNameOnlyRows, 1, 387, 0, dico, {}) {}

VUVDestinationDataStructure::VUVDestinationDataStructure(CPResourceSet* targets)
    : VUVSharedDataStructure(kNameOnlyRows, 1, 388, sizeof(CompteTarget), targets, {}) {}
