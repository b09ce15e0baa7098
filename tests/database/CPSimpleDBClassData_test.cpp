// Record types as classes of typed properties, and one object's properties as text.
#include "core/CPNumbers.h"
#include "database/CPSimpleDBClassData.h"
#include "tests/database/SimpleDBFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>

namespace {

constexpr uint32_t kThing = CPFourCC("THNG");

struct Row {
    uint32_t code;
    uint32_t type;
    int32_t offset;
    int32_t size;
};

const Row kRows[] = {
    {CPFourCC("flag"), kCPBoolProperty, 0, 1},  {CPFourCC("kind"), kCPCodeProperty, 4, 4},
    {CPFourCC("cnt "), kCPLongProperty, 8, 4},  {CPFourCC("amnt"), kCPNumProperty, 12, 8},
    {CPFourCC("name"), kCPPStrProperty, 20, 16}, {CPFourCC("shrt"), kCPShortProperty, 36, 2},
    {CPFourCC("colr"), kCPColorProperty, 38, 6},
};

class ThingStructure : public CPDataStructure {
public:
    ThingStructure() : CPDataStructure(int16_t(std::size(kRows))) {}
    void GetPropertyInfos(int16_t index, uint32_t& code, uint32_t& type, int32_t& offset,
                          int32_t& size) const override {
        const Row& row = kRows[index - 1];
        code = row.code;
        type = row.type;
        offset = row.offset;
        size = row.size;
    }
};

// An object kept in a 44-byte buffer at the structure's offsets; reads are counted.
class Thing : public CPSimpleDBObjectData {
public:
    using CPSimpleDBObjectData::CPSimpleDBObjectData;
    void GetPropertyData(uint32_t code, void* buffer, uint32_t size) override {
        ++reads;
        std::memcpy(buffer, bytes + Offset(code), size);
    }
    void SetPropertyData(uint32_t code, const void* data, uint32_t size) override {
        std::memcpy(bytes + Offset(code), data, size);
    }
    uint8_t bytes[44] = {0};
    int reads = 0;

private:
    static int32_t Offset(uint32_t code) {
        for (const Row& row : kRows)
            if (row.code == code) return row.offset;
        return 0;
    }
};

std::string Get(Thing& thing, uint32_t code) {
    unsigned char text[256];
    thing.GetProperty(code, text);
    return std::string(reinterpret_cast<const char*>(text + 1), text[0]);
}

void Set(Thing& thing, uint32_t code, const std::string& text) {
    unsigned char pascal[256];
    pascal[0] = uint8_t(text.size());
    std::memcpy(pascal + 1, text.data(), text.size());
    thing.SetProperty(code, pascal);
}

std::string Decimal(const char* whole, const char* cents) {
    return std::string(whole) + char(CPGetDecimalChar()) + cents;
}

TEST(CPSimpleDBClassData, StructClassDescribesItsProperties) {
    SimpleDB db;
    db.Create();
    ThingStructure structure;
    CPSimpleDBStructClassData thingClass(*db.file, kThing, structure);
    EXPECT_EQ(thingClass.GetType(), kThing);
    ASSERT_EQ(thingClass.GetNbOfProperties(), int32_t(std::size(kRows)));
    for (int32_t n = 1; n <= thingClass.GetNbOfProperties(); ++n) {
        uint32_t code = 0, type = 0;
        int32_t size = 0;
        thingClass.GetNthProperty(n, &code);
        EXPECT_EQ(code, kRows[n - 1].code);
        ASSERT_TRUE(thingClass.GetPropertyInfos(code, &type, &size));
        EXPECT_EQ(type, kRows[n - 1].type);
        EXPECT_EQ(size, kRows[n - 1].size);
    }
    uint32_t type = 0;
    int32_t size = 0;
    EXPECT_FALSE(thingClass.GetPropertyInfos(CPFourCC("none"), &type, &size));
    EXPECT_TRUE(thingClass.IsConcerned(CPSimpleDBDataInfo(kThing, kCPSimpleDBBinaryFormat, 0)));
    EXPECT_FALSE(thingClass.IsConcerned(CPSimpleDBDataInfo(kTypeA, kCPSimpleDBBinaryFormat, 0)));
}

TEST(CPSimpleDBClassData, PropertiesAsText) {
    SimpleDB db;
    db.Create();
    ThingStructure structure;
    CPSimpleDBStructClassData thingClass(*db.file, kThing, structure);
    Thing thing(*db.file, thingClass, 1);
    struct Case {
        uint32_t code;
        std::string set;
        std::string get;
    };
    const Case cases[] = {
        {CPFourCC("flag"), "Oui", "Y"},  {CPFourCC("flag"), "N", "N"},    {CPFourCC("flag"), "Y", "Y"},
        {CPFourCC("flag"), "0", "N"},    {CPFourCC("flag"), "1", "Y"},    {CPFourCC("flag"), "", "N"},
        {CPFourCC("kind"), "AB", "AB  "}, {CPFourCC("kind"), "ABCDEF", "ABCD"},
        {CPFourCC("cnt "), "-42", "-42"}, {CPFourCC("cnt "), "12abc", "12"},
        {CPFourCC("amnt"), "12", Decimal("12", "00")},
        {CPFourCC("amnt"), "not a number", Decimal("12", "00")},
        {CPFourCC("shrt"), "70000", "4464"}, {CPFourCC("shrt"), "-3", "-3"},
        // A text keeps its length byte, cut to the property's 15 characters.
        {CPFourCC("name"), "\x83milie", "\x83milie"},
        {CPFourCC("name"), "Abcdefghijklmnopqrst", "Abcdefghijklmno"},
        // No text form: nothing stored, nothing read.
        {CPFourCC("colr"), "12", ""},
    };
    for (const Case& c : cases) {
        Set(thing, c.code, c.set);
        EXPECT_EQ(Get(thing, c.code), c.get) << CPDataTypeString(c.code).Chars() << " " << c.set;
    }
    // A code the class lacks: empty, and the object is not read.
    const int reads = thing.reads;
    EXPECT_EQ(Get(thing, CPFourCC("none")), "");
    EXPECT_EQ(thing.reads, reads);
    const std::vector<uint8_t> before(thing.bytes, thing.bytes + 44);
    Set(thing, CPFourCC("none"), "1");
    EXPECT_EQ(std::vector<uint8_t>(thing.bytes, thing.bytes + 44), before);
}

TEST(CPSimpleDBClassData, DamagedTextLengthIsNotReadPast) {
    SimpleDB db;
    db.Create();
    ThingStructure structure;
    CPSimpleDBStructClassData thingClass(*db.file, kThing, structure);
    Thing thing(*db.file, thingClass, 1);
    thing.bytes[20] = 200; // a length byte far past the 16-byte field
    std::memset(thing.bytes + 21, 'x', 15);
    EXPECT_EQ(Get(thing, CPFourCC("name")), std::string(15, 'x'));
}

} // namespace
