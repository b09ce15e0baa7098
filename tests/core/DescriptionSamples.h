// A record with one property of every type and its description, for the tests and
// fuzzers of the generic record forms.
#pragma once

#include "core/CPDataStructure.h"
#include "core/CPDates.h"

#include <cstddef>
#include <cstring>
#include <iterator>

#pragma pack(push, 2)
struct SampleRecord {
    uint8_t flag;       // 'bool'
    char letter;        // 'char'
    uint32_t code;      // 'code'
    uint16_t colour[3]; // 'colr'
    uint32_t date;      // 'date'
    uint8_t kind;       // 'enum'
    uint8_t spare;
    int32_t count;           // 'long'
    double amount;           // 'num '
    unsigned char label[32]; // 'pstr', 31 characters
    int16_t ref;             // 'rsid'
    int16_t small;           // 'shrt'
    uint8_t file[8];         // 'fspc'
};
#pragma pack(pop)
static_assert(sizeof(SampleRecord) == 74);

struct SampleProperty {
    const char* code;
    const char* type;
    int32_t offset;
    int32_t size;
    const char* name; // Mac Roman
};

// Display names in Mac Roman: "Libellé" (0x8E), "Référence".
inline constexpr SampleProperty kSampleProperties[] = {
    {"flag", "bool", offsetof(SampleRecord, flag), 1, "Pointe"},
    {"lett", "char", offsetof(SampleRecord, letter), 1, "Lettre"},
    {"code", "code", offsetof(SampleRecord, code), 4, "Code"},
    {"colr", "colr", offsetof(SampleRecord, colour), 6, "Couleur"},
    {"date", "date", offsetof(SampleRecord, date), 4, "Date"},
    {"genr", "enum", offsetof(SampleRecord, kind), 1, "Genre"},
    {"nomb", "long", offsetof(SampleRecord, count), 4, "Nombre"},
    {"mont", "num ", offsetof(SampleRecord, amount), 8, "Montant"},
    {"libl", "pstr", offsetof(SampleRecord, label), 32, "Libell\x8E"},
    {"refe", "rsid", offsetof(SampleRecord, ref), 2,
     "R\x8E"
     "f\x8E"
     "rence"},
    {"petr", "shrt", offsetof(SampleRecord, small), 2, "Petit"},
    {"fich", "fspc", offsetof(SampleRecord, file), 8, "Fichier"},
};
inline constexpr int16_t kSampleCount = int16_t(std::size(kSampleProperties));

inline uint32_t FourCC(const char* s) {
    return CPFourCC(s[0], s[1], s[2], s[3]);
}

// The description over a table; tests give other tables to play an older or newer
// writer.
class SampleStructure : public CPDataStructure {
public:
    SampleStructure(const SampleProperty* table = kSampleProperties, int16_t count = kSampleCount)
        : CPDataStructure(count), mTable(table) {}

    unsigned char* GetPropertyName(int16_t index, unsigned char* name) const override {
        if (index < 1 || index > GetNbOfProperties()) return CPDataStructure::GetPropertyName(index, name);
        const char* n = mTable[index - 1].name;
        name[0] = uint8_t(std::strlen(n));
        std::memcpy(name + 1, n, name[0]);
        return name;
    }
    void GetPropertyInfos(int16_t index, uint32_t& code, uint32_t& type, int32_t& offset,
                          int32_t& size) const override {
        if (index < 1 || index > GetNbOfProperties())
            return CPDataStructure::GetPropertyInfos(index, code, type, offset, size);
        const SampleProperty& p = mTable[index - 1];
        code = FourCC(p.code);
        type = FourCC(p.type);
        offset = p.offset;
        size = p.size;
    }

private:
    const SampleProperty* mTable;
};

// A record with a value in every field.
inline SampleRecord MakeSampleRecord() {
    SampleRecord r{};
    r.flag = 1;
    r.letter = char(0x8E); // é
    r.code = CPFourCC("EUR ");
    r.colour[0] = 0x1234;
    r.colour[1] = 0xABCD;
    r.colour[2] = 0x0F0F;
    r.date = CPGetDate(15, 3, 2024);
    r.kind = 200;
    r.count = -123456;
    r.amount = -1234.5;
    const char label[] = "Caf\x8E cr\x8E"
                         "dit";
    r.label[0] = uint8_t(sizeof label - 1);
    std::memcpy(r.label + 1, label, r.label[0]);
    r.ref = -2;
    r.small = 31000;
    return r;
}
