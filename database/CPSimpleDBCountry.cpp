#include "database/CPSimpleDBCountry.h"

#include "core/CPString.h"
#include "platform/Collation.h"

#include <algorithm>
#include <cstring>

namespace {

// A text field converted through a 255-character buffer and cut back to its field, so
// that neither a damaged length byte nor a text that grows is taken past the field.
template <class Convert>
void ConvertField(unsigned char* field, size_t size, Convert&& convert) {
    unsigned char text[256] = {0};
    CPGetFieldText(field, size, text);
    convert(text);
    CPSetFieldText(field, size, text);
}

void EncodeField(unsigned char* field, size_t size, const CPDataEncoding& encoding) {
    ConvertField(field, size, [&](unsigned char* text) { CPEncodeString(text, encoding); });
}

void DecodeField(unsigned char* field, size_t size, const CPDataEncoding& encoding) {
    ConvertField(field, size, [&](unsigned char* text) { CPDecodeString(text, encoding); });
}

struct PropertyRow {
    uint32_t code;
    uint32_t type;
    int32_t size;
    int32_t offset;
    const char* name; // UTF-8 source text, Mac Roman when given out
};

// Declared sizes follow the fields, so that a text of the field's full length keeps its
// last character through the generic property access.
const PropertyRow kCountryRows[] = {
    {kCPCountryNameProperty, kCPPStrProperty, 64, 0, "Nom"},
    {kCPCountryAbbreviationProperty, kCPPStrProperty, 16, 64, "Abr\x8Eviation"},
    {kCPCountryCurrencyProperty, kCPPStrProperty, 16, 80, "Monnaie"},
    {kCPCountryDiallingProperty, kCPPStrProperty, 16, 96, "Indicatif"},
};

const PropertyRow kZipCodeRows[] = {
    {kCPZipCodeCodeProperty, kCPPStrProperty, 16, 0, "Code postal"},
    {kCPZipCodeTownProperty, kCPPStrProperty, 64, 16, "Ville"},
    // The country's data id, four bytes wide.
    {kCPZipCodeCountryProperty, kCPLongProperty, 4, 80, "ID Pays"},
};

template <size_t N>
const PropertyRow* Row(const PropertyRow (&rows)[N], int16_t index) {
    return index >= 1 && size_t(index) <= N ? &rows[index - 1] : nullptr;
}

void Infos(const PropertyRow* row, uint32_t& code, uint32_t& type, int32_t& offset, int32_t& size) {
    code = row ? row->code : kCPUnknownProperty;
    type = row ? row->type : kCPUnknownProperty;
    offset = row ? row->offset : 0;
    size = row ? row->size : 0;
}

unsigned char* Name(const PropertyRow* row, unsigned char* name) {
    if (!row) return name;
    const size_t length = std::strlen(row->name);
    name[0] = uint8_t(length);
    std::memcpy(name + 1, row->name, length);
    return name;
}

// The key of a length-prefixed text: its first keySize characters, zero after a shorter one.
CPSimpleDBIndexKeyValue TextKey(const unsigned char* field, size_t fieldSize, uint32_t keySize) {
    unsigned char text[256];
    CPGetFieldText(field, fieldSize, text);
    return CPSimpleDBIndexKeyValue::FromChars(reinterpret_cast<const char*>(text + 1),
                                              std::min<size_t>(text[0], keySize));
}

int32_t CompareFields(const unsigned char* a, const unsigned char* b, size_t size) {
    unsigned char textA[256], textB[256];
    CPGetFieldText(a, size, textA);
    CPGetFieldText(b, size, textB);
    const int order = PlatformCompareText(textA, textB);
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

} // namespace

// ---- records

Country::Country() { std::memset(this, 0, sizeof(*this)); }

void Country::Encode(const CPDataEncoding& encoding) {
    EncodeField(name, sizeof(name), encoding);
    EncodeField(abbreviation, sizeof(abbreviation), encoding);
    EncodeField(currency, sizeof(currency), encoding);
    EncodeField(diallingCode, sizeof(diallingCode), encoding);
}

void Country::Decode(const CPDataEncoding& encoding) {
    DecodeField(name, sizeof(name), encoding);
    DecodeField(abbreviation, sizeof(abbreviation), encoding);
    DecodeField(currency, sizeof(currency), encoding);
    DecodeField(diallingCode, sizeof(diallingCode), encoding);
}

ZipCode::ZipCode() { std::memset(this, 0, sizeof(*this)); }

void ZipCode::Encode(const CPDataEncoding& encoding) {
    EncodeField(code, sizeof(code), encoding);
    EncodeField(town, sizeof(town), encoding);
    if (CPNeedByteSwapping(encoding)) ByteSwap();
}

void ZipCode::Decode(const CPDataEncoding& encoding) {
    DecodeField(code, sizeof(code), encoding);
    DecodeField(town, sizeof(town), encoding);
    if (CPNeedByteSwapping(encoding)) ByteSwap();
}

// ---- descriptions

unsigned char* CPCountryDataStructure::GetPropertyName(int16_t index, unsigned char* name) const {
    return Name(Row(kCountryRows, index), name);
}

void CPCountryDataStructure::GetPropertyInfos(int16_t index, uint32_t& code, uint32_t& type, int32_t& offset,
                                              int32_t& size) const {
    Infos(Row(kCountryRows, index), code, type, offset, size);
}

unsigned char* CPZipCodeDataStructure::GetPropertyName(int16_t index, unsigned char* name) const {
    return Name(Row(kZipCodeRows, index), name);
}

void CPZipCodeDataStructure::GetPropertyInfos(int16_t index, uint32_t& code, uint32_t& type, int32_t& offset,
                                              int32_t& size) const {
    Infos(Row(kZipCodeRows, index), code, type, offset, size);
}

// ---- indexes

CPCountryIndex::CPCountryIndex(CPSimpleDBDataHandler& handler)
    : CPSimpleDBIndex_T<Country>(handler, CPFourCC("def "), kCPSimpleDBCharKey, 8, true, true) {}

CPSimpleDBIndexKeyValue CPCountryIndex::DataToKey(const CPSimpleDBDataInfo&, const Country& record) {
    return TextKey(record.name, sizeof(record.name), 8);
}

int32_t CPCountryIndex::CompareData(CPSimpleDBDataID, const Country& a, CPSimpleDBDataID, const Country& b) {
    return CompareFields(a.name, b.name, sizeof(a.name));
}

int32_t CPCountryIndex::SearchData(const Country& probe, const Country& record) {
    return CompareFields(probe.name, record.name, sizeof(probe.name));
}

CPZipCodeIndex::CPZipCodeIndex(CPSimpleDBDataHandler& handler)
    : CPSimpleDBIndex_T<ZipCode>(handler, CPFourCC("def "), kCPSimpleDBCharKey, 5, true, true), mHandler(handler) {}

CPSimpleDBIndexKeyValue CPZipCodeIndex::DataToKey(const CPSimpleDBDataInfo&, const ZipCode& record) {
    return TextKey(record.code, sizeof(record.code), 5);
}

int32_t CPZipCodeIndex::CompareData(CPSimpleDBDataID idA, const ZipCode& a, CPSimpleDBDataID idB, const ZipCode& b) {
    if (const int32_t order = CompareFields(a.code, b.code, sizeof(a.code))) return order;
    if (const int32_t order = CompareFields(a.town, b.town, sizeof(a.town))) return order;
    return idA < idB ? -1 : idA > idB ? 1 : 0;
}

int32_t CPZipCodeIndex::SearchData(const ZipCode& probe, const ZipCode& record) {
    return CompareFields(probe.code, record.code, sizeof(probe.code));
}
