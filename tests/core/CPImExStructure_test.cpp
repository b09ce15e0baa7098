#include "core/CPImExStructure.h"

#include "core/CPDataStructure.h"
#include "core/CPFieldStream.h"
#include "core/CPStream.h"
#include "core/CPString.h"

#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <string>

namespace {

#pragma pack(push, 2)
struct Pair {
    int32_t count = 0;
    unsigned char label[16] = {};
};
#pragma pack(pop)

// Two properties over Pair, under the names given: a long and a text.
class PairStructure : public CPDataStructure {
public:
    PairStructure(const char* countName, const char* labelName)
        : CPDataStructure(2), mNames{countName, labelName} {}
    unsigned char* GetPropertyName(int16_t index, unsigned char* name) const override {
        if (index < 1 || index > 2) return CPDataStructure::GetPropertyName(index, name);
        return CPStrCopy(CPString(mNames[index - 1]), name);
    }
    void GetPropertyInfos(int16_t index, uint32_t& code, uint32_t& type, int32_t& offset,
                          int32_t& size) const override {
        code = CPFourCC("test");
        type = index == 1 ? kCPLongProperty : kCPPStrProperty;
        offset = index == 1 ? int32_t(offsetof(Pair, count)) : int32_t(offsetof(Pair, label));
        size = index == 1 ? 4 : 16;
    }

private:
    const char* mNames[2];
};

// The same properties under other names: a table of another kind.
class OtherPairStructure : public PairStructure {
public:
    OtherPairStructure() : PairStructure("Total", "Titre") {}
};

// Columns as a dialog gives them, counting how often their names are asked.
class CountedColumns : public CPImExStructure {
public:
    CountedColumns() : CPImExStructure(nullptr, {}, false) {}
    int16_t GetNbOfRubriques() const override { return 3; }
    unsigned char* GetRubrique(int16_t column, unsigned char* name, bool& used) const override {
        ++asked;
        const char* names[] = {"Libelle", "Inconnu", "Nombre"};
        used = true;
        return CPStrCopy(CPString(names[column - 1]), name);
    }
    using CPImExStructure::GetRubrique;
    mutable int asked = 0;
};

Pair MakePair(int32_t count, const char* label) {
    Pair p;
    p.count = count;
    p.label[0] = uint8_t(std::strlen(label));
    std::memcpy(p.label + 1, label, p.label[0]);
    return p;
}

std::string Lines(const CPDataStructure& table, const CPImExStructure& columns, const Pair* pairs, int n) {
    CPHandleStream out;
    CPTabCrStream fields(out, true);
    for (int i = 0; i < n; ++i) CPWriteColumns(table, &pairs[i], columns, fields, 0, true);
    std::string text(size_t(out.GetLength()), '\0');
    out.SetMarker(0, kCPFromStart);
    int32_t count = int32_t(text.size());
    out.ReadData(text.data(), &count);
    return text;
}

} // namespace

TEST(CPImExStructure, AnExportReadsTheColumnsOnceAndEachTableByItsOwnNames) {
    const Pair pairs[] = {MakePair(7, "sept"), MakePair(-2, "moins deux"), MakePair(0, "")};
    CountedColumns columns;
    const PairStructure table("Nombre", "Libelle");
    // A name no property bears is written as it stands.
    EXPECT_EQ(Lines(table, columns, pairs, 3), "sept\tInconnu\t7\rmoins deux\tInconnu\t-2\r\tInconnu\t0\r");
    EXPECT_EQ(columns.asked, 3) << "each column's name is asked once for the whole export";

    // A table of another kind made where the first one was: its own names count.
    alignas(OtherPairStructure) unsigned char place[sizeof(OtherPairStructure)];
    auto* first = new (place) PairStructure("Nombre", "Libelle");
    EXPECT_EQ(Lines(*first, columns, pairs, 1), "sept\tInconnu\t7\r");
    first->~PairStructure();
    auto* other = new (place) OtherPairStructure();
    EXPECT_EQ(Lines(*other, columns, pairs, 1), "Libelle\tInconnu\tNombre\r");
    other->~OtherPairStructure();
}
