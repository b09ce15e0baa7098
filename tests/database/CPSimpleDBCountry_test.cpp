// Country and postal-code records: layouts, text conversions, descriptions, indexes.
#include "database/CPSimpleDBCountry.h"
#include "tests/database/SimpleDBFixture.h"
#include "tests/support/ThrownCode.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

constexpr uint32_t kCountryType = CPFourCC("pays");
constexpr uint32_t kZipType = CPFourCC("zipc");

void SetText(unsigned char* field, size_t size, const std::string& text) {
    unsigned char pascal[256];
    pascal[0] = uint8_t(text.size());
    std::memcpy(pascal + 1, text.data(), text.size());
    CPSetFieldText(field, size, pascal);
}

std::string Text(const unsigned char* field) { return std::string(reinterpret_cast<const char*>(field + 1), field[0]); }

Country MakeCountry(const std::string& name) {
    Country c;
    SetText(c.name, sizeof(c.name), name);
    return c;
}

ZipCode MakeZip(const std::string& code, const std::string& town, uint32_t country = 0) {
    ZipCode z;
    SetText(z.code, sizeof(z.code), code);
    SetText(z.town, sizeof(z.town), town);
    z.country = country;
    return z;
}

std::string Key(const CPSimpleDBIndexKeyValue& key) { return std::string(key.GetChar(), 8); }

TEST(CPSimpleDBCountry, Descriptions) {
    CPCountryDataStructure country;
    CPZipCodeDataStructure zip;
    struct Case {
        const CPDataStructure& structure;
        int16_t index;
        uint32_t code;
        uint32_t type;
        int32_t offset;
        int32_t size;
        std::string name;
    };
    const Case cases[] = {
        {country, 1, CPFourCC("eman"), kCPPStrProperty, 0, 64, "Nom"},
        {country, 2, CPFourCC("erba"), kCPPStrProperty, 64, 16, "Abr\x8Eviation"},
        {country, 4, CPFourCC("idni"), kCPPStrProperty, 96, 16, "Indicatif"},
        {zip, 1, CPFourCC("edoc"), kCPPStrProperty, 0, 16, "Code postal"},
        {zip, 3, CPFourCC("nuoc"), kCPLongProperty, 80, 4, "ID Pays"},
    };
    for (const Case& c : cases) {
        uint32_t code = 0, type = 0;
        int32_t offset = -1, size = -1;
        c.structure.GetPropertyInfos(c.index, code, type, offset, size);
        EXPECT_EQ(code, c.code) << c.name;
        EXPECT_EQ(type, c.type) << c.name;
        EXPECT_EQ(offset, c.offset) << c.name;
        EXPECT_EQ(size, c.size) << c.name;
        unsigned char name[256] = {0};
        c.structure.GetPropertyName(c.index, name);
        EXPECT_EQ(Text(name), c.name);
    }
    EXPECT_EQ(country.GetNbOfProperties(), 4);
    EXPECT_EQ(zip.GetNbOfProperties(), 3);
    // A full-length name keeps its last character through the generic access.
    Country full = MakeCountry(std::string(63, 'x'));
    CPString text;
    country.GetProperty(&full, 1, text);
    EXPECT_EQ(text.GetLength(), 63);
    // The postal code's country id moves through its property.
    ZipCode z = MakeZip("75001", "Paris", 0);
    const int32_t id = 77;
    zip.SetProperty(&z, 3, &id);
    EXPECT_EQ(z.country, 77u);
}

TEST(CPSimpleDBCountry, RecordsConvertWithinTheirFields) {
    const Country empty;
    for (const unsigned char* field : {empty.name, empty.abbreviation, empty.currency, empty.diallingCode})
        EXPECT_EQ(field[0], 0);
    EXPECT_EQ(ZipCode().country, 0u);

    // Mac Roman é (0x8E) is é (0xE9) in Windows text; the country id is swapped only for
    // a big-endian encoding.
    ZipCode z = MakeZip("91000", "\x83vry", 0x01020304);
    z.Encode(CPWindowsEncoding());
    EXPECT_EQ(uint8_t(z.town[1]), 0xC9);
    EXPECT_EQ(z.country, 0x01020304u);
    z.Decode(CPWindowsEncoding());
    EXPECT_EQ(Text(z.town), "\x83vry");
    z.Encode(CPMacPowerPCEncoding());
    EXPECT_EQ(z.country, 0x04030201u);
    z.Decode(CPMacPowerPCEncoding());
    EXPECT_EQ(z.country, 0x01020304u);

    // A damaged length byte: the text is taken as the field holds it, and cut there.
    Country damaged;
    damaged.abbreviation[0] = 200;
    std::memset(damaged.abbreviation + 1, 'a', 15);
    std::memset(damaged.currency, 0x55, sizeof(damaged.currency));
    const Country before = damaged;
    damaged.Decode(CPWindowsEncoding());
    EXPECT_EQ(damaged.abbreviation[0], 15);
    EXPECT_EQ(std::memcmp(damaged.name, before.name, sizeof(before.name)), 0);
}

TEST(CPSimpleDBCountry, KeysAndComparisons) {
    SimpleDB db;
    db.Create();
    CPSimpleDBDataHandler countries(*db.file, kCountryType, kCPSimpleDBBinaryFormat, 0);
    CPSimpleDBDataHandler zips(*db.file, kZipType, kCPSimpleDBBinaryFormat, 0);
    CPCountryIndex byName(countries);
    CPZipCodeIndex byCode(zips);
    const CPSimpleDBDataInfo info;
    EXPECT_EQ(Key(byCode.DataToKey(info, MakeZip("75", "Paris"))), std::string("75\0\0\0\0\0\0", 8));
    EXPECT_EQ(Key(byCode.DataToKey(info, MakeZip("750011", "Paris"))), std::string("75001\0\0\0", 8));
    EXPECT_EQ(Key(byName.DataToKey(info, MakeCountry("Belgium"))), std::string("Belgium\0", 8));
    EXPECT_EQ(Key(byName.DataToKey(info, MakeCountry("Luxembourg"))), "Luxembou");

    EXPECT_LT(byCode.CompareData(3, MakeZip("75001", "Paris"), 9, MakeZip("75001", "Paris")), 0);
    EXPECT_GT(byCode.CompareData(9, MakeZip("75001", "Paris"), 3, MakeZip("75001", "Paris")), 0);
    EXPECT_LT(byCode.CompareData(9, MakeZip("75001", "Paris"), 3, MakeZip("75002", "Paris")), 0);
    EXPECT_EQ(byName.CompareData(1, MakeCountry("France"), 2, MakeCountry("France")), 0);
    EXPECT_EQ(byCode.SearchData(MakeZip("75001", "Lyon"), MakeZip("75001", "Paris")), 0);

    const Country country = MakeCountry("France");
    std::vector<uint8_t> raw(110);
    EXPECT_EQ(ThrownCode([&] { byName.CompareData(1, raw.data(), 110, 2, &country, sizeof(country)); }),
              kCPSimpleDBRecordSizeErr);
}

TEST(CPSimpleDBCountry, PostalCodesFoundThroughTheirSavedIndex) {
    SimpleDB db;
    db.Create();
    auto zips = std::make_unique<CPSimpleDBDataHandler>(*db.file, kZipType, kCPSimpleDBBinaryFormat, 0);
    const char* codes[] = {"75001", "13001", "69001", "75002", "06000", "7500"};
    std::map<std::string, uint32_t> ids;
    for (const char* code : codes) {
        const ZipCode z = MakeZip(code, std::string("Ville ") + code);
        CPSimpleDBDataInfo info(kZipType, kCPSimpleDBBinaryFormat, 0);
        uint32_t refnum = 0;
        zips->AddData(&info, CPMacIntelEncoding(), &z, sizeof(z), &refnum);
        ids[code] = info.dataID;
    }
    struct Case {
        std::string probe;
        bool found;
        std::string at;
        bool exact;
    };
    const Case cases[] = {
        {"75001", true, "75001", true}, {"6", true, "69001", false}, {"7500", true, "7500", true},
        {"75003", false, "", false},    {"00000", true, "06000", false},
    };
    {
        CPZipCodeIndex index(*zips);
        EXPECT_FALSE(index.WasLoaded());
        for (const Case& c : cases) {
            CPSimpleDBDataID id = 0;
            bool exact = false;
            EXPECT_EQ(index.Find(MakeZip(c.probe, ""), &id, &exact), c.found) << c.probe;
            if (!c.found) continue;
            EXPECT_EQ(id, ids[c.at]) << c.probe;
            EXPECT_EQ(exact, c.exact) << c.probe;
        }
    }
    zips.reset();
    db.Open();
    CPSimpleDBDataHandler reopened(*db.file, kZipType, kCPSimpleDBBinaryFormat, 0);
    CPZipCodeIndex index(reopened);
    EXPECT_TRUE(index.WasLoaded());
    CPSimpleDBDataID id = 0;
    bool exact = false;
    EXPECT_TRUE(index.Find(MakeZip("13001", ""), &id, &exact));
    EXPECT_EQ(id, ids["13001"]);
}

TEST(CPSimpleDBCountry, CountryClassDescribesItself) {
    SimpleDB db;
    db.Create();
    CPSimpleDBCountryClass countryClass(*db.file);
    CPSimpleDBClassData& asClass = countryClass;
    EXPECT_EQ(asClass.GetNbOfProperties(), 4);
    EXPECT_EQ(countryClass.GetType(), kCPSimpleDBCountryClassType);
    uint32_t code = 0, type = 0;
    int32_t size = 0;
    asClass.GetNthProperty(3, &code);
    EXPECT_EQ(code, kCPCountryCurrencyProperty);
    ASSERT_TRUE(asClass.GetPropertyInfos(kCPCountryNameProperty, &type, &size));
    EXPECT_EQ(type, kCPPStrProperty);
    EXPECT_EQ(size, 64);
    EXPECT_FALSE(asClass.GetPropertyInfos(kCPZipCodeTownProperty, &type, &size));
}

} // namespace
