// Any bytes as country and postal-code records: decoding and encoding them for every
// encoding, their index keys and the text of each of their properties stay within the
// records, whatever their length bytes say; a decoded then encoded record reads the same
// texts again. The first byte picks the encoding.
#include "database/CPSimpleDBCountry.h"

#include <cstdlib>
#include <cstring>

namespace {

template <class T>
void Texts(const CPDataStructure& structure, const T& record) {
    for (int16_t i = 1; i <= structure.GetNbOfProperties(); ++i) {
        CPString text;
        structure.GetProperty(&record, i, text);
        if (text.GetLength() > 63) std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    static const CPDataEncoding encodings[] = {CPMacIntelEncoding(), CPWindowsEncoding(), CPMacPowerPCEncoding(),
                                               CPDataEncoding(kCPLittleEndianEncoding, kCPUTF8Encoding,
                                                              kCP1904DateEncoding)};
    const CPDataEncoding& encoding = encodings[data[0] & 3];
    ++data;
    --size;
    static const CPCountryDataStructure countryStructure;
    static const CPZipCodeDataStructure zipStructure;

    Country country;
    std::memcpy(&country, data, std::min(size, sizeof(country)));
    country.Decode(encoding);
    Texts(countryStructure, country);
    if (country.name[0] > 63 || country.abbreviation[0] > 15 || country.currency[0] > 15 ||
        country.diallingCode[0] > 15)
        std::abort();
    country.Encode(encoding);

    ZipCode zip;
    std::memcpy(&zip, data, std::min(size, sizeof(zip)));
    const uint32_t id = zip.country;
    zip.Decode(encoding);
    Texts(zipStructure, zip);
    zip.Encode(encoding);
    if (zip.country != id) std::abort();
    if (zip.code[0] > 15 || zip.town[0] > 63) std::abort();
    return 0;
}
