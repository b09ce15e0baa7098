#include "records/VUVOpAutoDataStructure.h"
#include "records/VUVOpDataStructure.h"

#include "core/CPArray.h"
#include "core/CPDates.h"
#include "core/CPFieldStream.h"
#include "core/CPResourceSet.h"
#include "core/CPResourceSet_T.h"
#include "core/CPStream.h"
#include "core/CPXMDStream.h"
#include "core/CPXMLWriter.h"
#include "platform/Clock.h"
#include "platform/MemoryHandle.h"
#include "records/Operation.h"
#include "records/OperationAuto.h"
#include "records/VUVCompteBanqueInfos.h"
#include "tests/support/CompteRecorder.h"
#include "tests/support/FakeCompteServices.h"
#include "tests/support/MemoryCompte.h"
#include "tests/support/MemoryResourceStorage.h"
#include "tests/support/TestStrings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <type_traits>

namespace {

// ---- Layout check of every row

// What a record field holds, told by its C++ type.
enum class Field { kNone, kByte, kShort, kLong, kDouble, kText };

template <class T> constexpr Field FieldOf() {
    if constexpr (std::is_array_v<T>)
        return Field::kText;
    else if constexpr (std::is_same_v<T, double>)
        return Field::kDouble;
    else if constexpr (sizeof(T) == 4)
        return Field::kLong;
    else if constexpr (sizeof(T) == 2)
        return Field::kShort;
    else if constexpr (sizeof(T) == 1)
        return Field::kByte;
    else
        return Field::kNone;
}

struct Expected {
    int16_t index;
    const char* code;
    const char* type;
    int32_t offset;
    int32_t size;
    int32_t fieldOffset; // the member's offset, -1 when nothing is stored
    int32_t fieldSize;
    Field field;
};

#define FIELD(R, m)                                                                                          \
    int32_t(offsetof(R, m)), int32_t(sizeof(R::m)), FieldOf<std::remove_cv_t<decltype(R::m)>>()
#define NONE -1, 0, Field::kNone

// The field a property type needs: references and lists keep a 16-bit id; the
// month and status of operations and the month filters are read through their
// text forms.
Field NeededField(const Expected& e) {
    const std::string type = e.type;
    if (type == "date" || type == "code") return Field::kLong;
    if (type == "num ") return Field::kDouble;
    if (type == "shrt") return Field::kShort;
    if (type == "bool" || type == "enum") return Field::kByte;
    return e.size == 256 ? Field::kNone : Field::kText; // pstr: stored text, or checked below
}

std::string Code(uint32_t c) {
    std::string s(4, ' ');
    for (int i = 0; i < 4; ++i)
        s[size_t(i)] = char(c >> (24 - 8 * i));
    return s;
}

template <class Table>
void CheckRows(const Table& table, uint32_t recordSize, int16_t count,
               const std::vector<Expected>& expected) {
    ASSERT_EQ(table.GetNbOfProperties(), count);
    std::vector<bool> seen(size_t(count) + 1, false);
    std::vector<std::pair<int32_t, int32_t>> extents;
    for (const Expected& e : expected) {
        SCOPED_TRACE(std::string(e.code) + " #" + std::to_string(e.index));
        seen[size_t(e.index)] = true;
        uint32_t code, type;
        int32_t offset, size;
        table.GetPropertyInfos(e.index, code, type, offset, size);
        EXPECT_EQ(Code(code), e.code);
        EXPECT_EQ(Code(type), e.type);
        EXPECT_EQ(offset, e.offset);
        EXPECT_EQ(size, e.size);
        Str255 name;
        EXPECT_GT(table.GetPropertyName(e.index, name)[0], 0) << "display name";

        const VUVPropertyRow& row = table.Table().Row(e.index);
        const int32_t width = table.Table().FieldWidth(row, recordSize);
        if (e.fieldOffset < 0) {
            EXPECT_EQ(width, 0) << "nothing stored";
            continue;
        }
        EXPECT_EQ(offset, e.fieldOffset) << "offset of the record field";
        EXPECT_LE(size_t(offset) + size_t(width), recordSize);
        EXPECT_LE(width, e.fieldSize) << "never wider than its field";
        if (row.kind == VUVPropertyKind::kReference || row.kind == VUVPropertyKind::kList) {
            EXPECT_TRUE(e.field == Field::kShort || e.field == Field::kLong);
        } else if (const Field needed = NeededField(e); needed != Field::kNone) {
            EXPECT_EQ(e.field, needed) << "field type";
        }
        if (row.kind == VUVPropertyKind::kStored && std::string(e.type) != "pstr") {
            EXPECT_EQ(width, e.size) << "a plain field is copied whole";
        }
        extents.emplace_back(offset, offset + width);
    }
    for (int16_t i = 1; i <= count; ++i) {
        if (seen[size_t(i)]) continue;
        uint32_t code, type;
        int32_t offset, size;
        table.GetPropertyInfos(i, code, type, offset, size);
        EXPECT_EQ(Code(code), "????") << i;
        EXPECT_EQ(size, 0) << i;
    }
    // What the rows copy never overlaps.
    std::sort(extents.begin(), extents.end());
    for (size_t i = 1; i < extents.size(); ++i)
        EXPECT_LE(extents[i - 1].second, extents[i].first) << "at " << extents[i].first;
}

using OA = OperationAuto;
using OP = OpPredefinie;
using SP = SousOpPredefinie;
using SI = Simulation;
using LT = LibelleTelematique;

TEST(PropertyTables, OperationRowsMatchTheRecords) {
    const VUVOpDataStructure op(nullptr);
    CheckRows(op, sizeof(Operation), 23,
              {
                  {1, "date", "date", 18, 4, FIELD(Operation, date)},
                  {2, "datP", "date", 168, 4, FIELD(Operation, datePointe)},
                  {3, "libl", "pstr", 22, 100, FIELD(Operation, libelle)},
                  {4, "piec", "pstr", 236, 13, FIELD(Operation, noPiece)},
                  {5, "cate", "pstr", 162, 256, FIELD(Operation, categorie)},
                  {6, "affe", "pstr", 232, 256, FIELD(Operation, affectation)},
                  {7, "tier", "pstr", 212, 256, FIELD(Operation, tiers)},
                  {8, "affa", "pstr", 214, 256, FIELD(Operation, affaire)},
                  {9, "mois", "pstr", 164, 256, FIELD(Operation, mois)},
                  {10, "mode", "pstr", 152, 256, FIELD(Operation, mode)},
                  {11, "no  ", "pstr", 154, 8, FIELD(Operation, noCheque)},
                  {12, "stat", "pstr", 166, 256, FIELD(Operation, status)},
                  {13, "taux", "pstr", 132, 256, FIELD(Operation, tva)},
                  {14, "tva ", "num ", 134, 8, FIELD(Operation, montantTva)},
                  {15, "mont", "num ", 124, 8, FIELD(Operation, montant)},
                  {16, "mntO", "num ", 220, 8, FIELD(Operation, montantOrigine)},
                  {17, "devO", "code", 216, 4, FIELD(Operation, deviseOrigine)},
                  {18, "fict", "bool", 122, 1, FIELD(Operation, fictive)},
                  {19, "rele", "pstr", 172, 6, FIELD(Operation, releve)},
                  {20, "tit?", "bool", 178, 1, FIELD(Operation, isATitre)},
                  {21, "titr", "pstr", 180, 256, FIELD(Operation, titre)},
                  {22, "qty ", "num ", 182, 8, FIELD(Operation, quantity)},
                  {23, "ssop", "shrt", 142, 2, FIELD(Operation, sousOpsNbr)},
              });
    const VUVSousOpDataStructure split(nullptr);
    CheckRows(split, sizeof(SousOperation), 23,
              {
                  {3, "libl", "pstr", 20, 100, FIELD(SousOperation, libelle)},
                  {5, "cate", "pstr", 138, 256, FIELD(SousOperation, categorie)},
                  {6, "affe", "pstr", 160, 256, FIELD(SousOperation, affectation)},
                  {7, "tier", "pstr", 144, 256, FIELD(SousOperation, tiers)},
                  {8, "affa", "pstr", 146, 256, FIELD(SousOperation, affaire)},
                  {9, "mois", "pstr", 140, 256, FIELD(SousOperation, mois)},
                  {13, "taux", "pstr", 128, 256, FIELD(SousOperation, tva)},
                  {14, "tva ", "num ", 130, 8, FIELD(SousOperation, montantTva)},
                  {15, "mont", "num ", 120, 8, FIELD(SousOperation, montant)},
                  {16, "mntO", "num ", 152, 8, FIELD(SousOperation, montantOrigine)},
                  {17, "devO", "code", 148, 4, FIELD(SousOperation, deviseOrigine)},
              });
    const VUVOpCompDataStructure comp(nullptr);
    CheckRows(comp, sizeof(Operation), 23,
              {
                  {3, "libl", "pstr", 22, 100, FIELD(Operation, libelle)},
                  {5, "cate", "pstr", 162, 256, FIELD(Operation, categorie)},
                  {6, "affe", "pstr", 232, 256, FIELD(Operation, affectation)},
                  {7, "tier", "pstr", 212, 256, FIELD(Operation, tiers)},
                  {8, "affa", "pstr", 214, 256, FIELD(Operation, affaire)},
                  {9, "mois", "pstr", 164, 256, FIELD(Operation, mois)},
                  {13, "taux", "pstr", 132, 256, FIELD(Operation, tva)},
                  {14, "tva ", "num ", 134, 8, FIELD(Operation, montantTva)},
                  {15, "mont", "num ", 65535, 8, NONE},
              });
}

TEST(PropertyTables, ScheduledAndPredefinedRowsMatchTheRecords) {
    const VUVOpAutoDataStructure autos(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                       nullptr, nullptr);
    CheckRows(autos, sizeof(OA), 29,
              {
                  {1, "name", "pstr", 65535, 256, NONE},
                  {2, "next", "date", 0, 4, FIELD(OA, next)},
                  {3, "nday", "shrt", 4, 2, FIELD(OA, nextDay)},
                  {4, "dlay", "shrt", 6, 2, FIELD(OA, periode)},
                  {5, "dlau", "enum", 8, 1, FIELD(OA, periodeUnit)},
                  {6, "filt", "pstr", 10, 256, FIELD(OA, monthFilter)},
                  {7, "lin?", "bool", 14, 1, FIELD(OA, hasDateLimit)},
                  {8, "limd", "date", 16, 4, FIELD(OA, dateLimit)},
                  {9, "lid?", "bool", 20, 1, FIELD(OA, hasNbrLimit)},
                  {10, "limn", "shrt", 22, 2, FIELD(OA, numberLimit)},
                  {11, "bef?", "bool", 26, 1, FIELD(OA, createBefore)},
                  {12, "befo", "shrt", 28, 2, FIELD(OA, before)},
                  {13, "befu", "enum", 30, 1, FIELD(OA, beforeUnit)},
                  {14, "np2e", "bool", 568, 1, FIELD(OA, doNotConvert)},
                  {16, "nth ", "shrt", 24, 2, FIELD(OA, number)},
                  {17, "libl", "pstr", 32, 256, FIELD(OA, libelle)},
                  {18, "type", "enum", 288, 1, FIELD(OA, debCred)},
                  {19, "mont", "pstr", 290, 256, FIELD(OA, montant)},
                  {20, "fict", "bool", 558, 1, FIELD(OA, fictive)},
                  {21, "mode", "pstr", 548, 256, FIELD(OA, mode)},
                  {22, "vire", "pstr", 564, 256, FIELD(OA, virement)},
                  {23, "cate", "pstr", 550, 256, FIELD(OA, categorie)},
                  {24, "affe", "pstr", 566, 256, FIELD(OA, affectation)},
                  {25, "mois", "shrt", 552, 2, FIELD(OA, mois)},
                  {26, "ssop", "pstr", 554, 256, FIELD(OA, sousOpsID)},
                  {27, "tva ", "pstr", 546, 256, FIELD(OA, tva)},
                  {28, "tier", "pstr", 560, 256, FIELD(OA, tiers)},
                  {29, "affa", "pstr", 562, 256, FIELD(OA, affaire)},
              });
    const VUVOpPredDataStructure preds(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                       nullptr, nullptr);
    CheckRows(preds, sizeof(OP), 18,
              {
                  {1, "name", "pstr", 65535, 256, NONE},
                  {2, "libl", "pstr", 0, 256, FIELD(OP, libelle)},
                  {3, "type", "enum", 256, 1, FIELD(OP, debCred)},
                  {4, "mon?", "bool", 257, 1, FIELD(OP, askForMontant)},
                  {5, "mont", "pstr", 258, 256, FIELD(OP, montant)},
                  {6, "fict", "bool", 514, 1, FIELD(OP, fictive)},
                  {7, "dat?", "bool", 518, 1, FIELD(OP, askForDate)},
                  {8, "date", "date", 520, 4, FIELD(OP, date)},
                  {9, "stat", "enum", 524, 1, FIELD(OP, status)},
                  {10, "mode", "pstr", 526, 256, FIELD(OP, mode)},
                  {11, "vire", "pstr", 538, 256, FIELD(OP, virement)},
                  {12, "cate", "pstr", 528, 256, FIELD(OP, categorie)},
                  {13, "affe", "pstr", 540, 256, FIELD(OP, affectation)},
                  {14, "mois", "shrt", 530, 2, FIELD(OP, mois)},
                  {15, "ssop", "pstr", 532, 256, FIELD(OP, sousOpsID)},
                  {16, "tva ", "pstr", 516, 256, FIELD(OP, tva)},
                  {17, "tier", "pstr", 534, 256, FIELD(OP, tiers)},
                  {18, "affa", "pstr", 536, 256, FIELD(OP, affaire)},
              });
    const VUVSousOpPredDataStructure splits(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    CheckRows(splits, sizeof(SP), 14,
              {
                  {1, "name", "pstr", 65535, 256, NONE},
                  {2, "libl", "pstr", 0, 256, FIELD(SP, libelle)},
                  {3, "type", "enum", 256, 1, FIELD(SP, debCred)},
                  {4, "mon?", "bool", 257, 1, FIELD(SP, askForMontant)},
                  {5, "mont", "pstr", 258, 256, FIELD(SP, montant)},
                  {6, "ocat", "bool", 516, 1, FIELD(SP, opCategorie)},
                  {7, "cate", "pstr", 518, 256, FIELD(SP, categorie)},
                  {8, "affe", "pstr", 532, 256, FIELD(SP, affectation)},
                  {9, "mois", "shrt", 520, 2, FIELD(SP, mois)},
                  {10, "tva ", "pstr", 514, 256, FIELD(SP, tva)},
                  {11, "otie", "bool", 522, 1, FIELD(SP, opTiers)},
                  {12, "tier", "pstr", 524, 256, FIELD(SP, tiers)},
                  {13, "oaff", "bool", 526, 1, FIELD(SP, opAffaire)},
                  {14, "affa", "pstr", 528, 256, FIELD(SP, affaire)},
              });
}

TEST(PropertyTables, SimulationAndLabelRuleRowsMatchTheRecords) {
    const VUVSimulationDataStructure simulations(nullptr);
    // 'link' is one byte at the start of the 16-bit resID.
    CheckRows(simulations, sizeof(SI), 17,
              {
                  {1, "name", "pstr", 65535, 256, NONE},
                  {2, "kind", "enum", 0, 1, FIELD(SI, type)},
                  {3, "enab", "enum", 1, 1, FIELD(SI, enabled)},
                  {4, "link", "enum", 2, 1, int32_t(offsetof(SI, resID)), 2, Field::kByte},
                  {5, "next", "date", 4, 4, FIELD(SI, next)},
                  {6, "nday", "shrt", 8, 2, FIELD(SI, nextDay)},
                  {7, "dlay", "shrt", 10, 2, FIELD(SI, periode)},
                  {8, "dlau", "enum", 12, 1, FIELD(SI, periodeUnit)},
                  {9, "filt", "pstr", 14, 256, FIELD(SI, monthFilter)},
                  {10, "lid?", "bool", 18, 1, FIELD(SI, hasDateLimit)},
                  {11, "limd", "date", 20, 4, FIELD(SI, dateLimit)},
                  {12, "lin?", "bool", 24, 1, FIELD(SI, hasNbrLimit)},
                  {13, "limn", "shrt", 26, 2, FIELD(SI, numberLimit)},
                  {14, "nth ", "shrt", 28, 2, FIELD(SI, number)},
                  {15, "libl", "pstr", 30, 256, FIELD(SI, libelle)},
                  {16, "type", "enum", 286, 1, FIELD(SI, debCred)},
                  {17, "mont", "pstr", 288, 256, FIELD(SI, montant)},
              });
    const VUVLibelleTelDataStructure labels(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    CheckRows(labels, sizeof(LT), 10,
              {
                  {1, "name", "pstr", 65535, 256, NONE},
                  {2, "libl", "pstr", 0, 100, FIELD(LT, libelle)},
                  {3, "mode", "pstr", 256, 256, FIELD(LT, mode)},
                  {4, "mois", "shrt", 258, 2, FIELD(LT, mois)},
                  {5, "cate", "pstr", 260, 256, FIELD(LT, categorie)},
                  {6, "affe", "pstr", 270, 256, FIELD(LT, affectation)},
                  {7, "poin", "bool", 262, 1, FIELD(LT, pointe)},
                  {8, "taux", "pstr", 264, 256, FIELD(LT, tva)},
                  {9, "tier", "pstr", 266, 256, FIELD(LT, tiers)},
                  {10, "affa", "pstr", 268, 256, FIELD(LT, affaire)},
              });
}

// The selection mask has no structure here: its fields, as the rows describe them.
TEST(PropertyTables, SelectionAndFilterRowsStayInsideTheirFields) {
    const Field T = Field::kText, S = Field::kShort, B = Field::kByte, D = Field::kDouble, L = Field::kLong;
    const std::vector<Expected> rows = {
        {1, "name", "pstr", 65535, 256, NONE},     {2, "libM", "shrt", 0, 2, 0, 2, S},
        {3, "libO", "enum", 2, 1, 2, 1, B},        {4, "libl", "pstr", 3, 256, 3, 256, T},
        {5, "mntM", "shrt", 260, 2, 260, 2, S},    {6, "mntT", "shrt", 262, 2, 262, 2, S},
        {7, "mnt<", "num ", 264, 8, 264, 8, D},    {8, "mnt>", "num ", 272, 8, 272, 8, D},
        {9, "datM", "shrt", 280, 2, 280, 2, S},    {10, "dat<", "pstr", 282, 32, 282, 33, T},
        {11, "dat>", "pstr", 315, 32, 315, 33, T}, {12, "prev", "bool", 348, 1, 348, 1, B},
        {13, "enga", "bool", 349, 1, 349, 1, B},   {14, "poin", "bool", 350, 1, 350, 1, B},
        {15, "mode", "pstr", 352, 256, 352, 4, L}, {16, "chqM", "shrt", 356, 2, 356, 2, S},
        {17, "chq<", "pstr", 358, 7, 358, 8, T},   {18, "chq>", "pstr", 366, 7, 366, 8, T},
        {19, "cate", "pstr", 374, 256, 374, 4, L}, {20, "affe", "pstr", 378, 256, 378, 4, L},
        {21, "mois", "pstr", 382, 12, 382, 12, T}, {22, "daPM", "shrt", 418, 2, 418, 2, S},
        {23, "daP<", "pstr", 420, 32, 420, 33, T}, {24, "daP>", "pstr", 453, 32, 453, 33, T},
        {25, "relM", "shrt", 486, 2, 486, 2, S},   {26, "rel<", "pstr", 488, 7, 488, 6, T},
        {27, "rel>", "pstr", 494, 7, 494, 6, T},   {28, "selM", "shrt", 500, 2, 500, 2, S},
        {29, "ssop", "bool", 502, 1, 502, 1, B},   {30, "pieM", "shrt", 504, 2, 504, 2, S},
        {31, "pie<", "pstr", 506, 12, 506, 13, T}, {32, "pie>", "pstr", 519, 12, 519, 13, T},
        {33, "tva ", "pstr", 394, 256, 394, 4, L}, {34, "tvaM", "shrt", 398, 2, 398, 2, S},
        {35, "tvaT", "shrt", 400, 2, 400, 2, S},   {36, "tva<", "num ", 402, 8, 402, 8, D},
        {37, "tva>", "num ", 410, 8, 410, 8, D},   {38, "tier", "pstr", 532, 256, 532, 4, L},
        {39, "affa", "pstr", 536, 256, 536, 4, L},
    };
    const VUVSelectionDataStructure selections(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    CheckRows(selections, 540, 39, rows);
    std::vector<Expected> filterRows = rows;
    filterRows.push_back({40, "fset", "pstr", 0, 256, NONE});
    const VUVFilterDataStructure filters(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                         nullptr);
    CheckRows(filters, 540, 40, filterRows);
    Str255 name;
    EXPECT_EQ(Text(filters.GetPropertyName(40, name)), Text(CPString{kVUVFilterPropertyNames, 1}));
    const VUVFilterSetDataStructure filterSets(nullptr);
    CheckRows(filterSets, 0, 1, {{1, "name", "pstr", 65535, 256, NONE}});
}

TEST(PropertyTables, FindPropertyByCode) {
    const VUVOpDataStructure op(nullptr);
    const VUVSousOpDataStructure split(nullptr);
    const VUVOpAutoDataStructure autos(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                       nullptr, nullptr);
    const VUVSimulationDataStructure simulations(nullptr);
    int16_t index = 0;
    EXPECT_TRUE(op.FindProperty(CPFourCC("ssop"), index));
    EXPECT_EQ(index, 23);
    EXPECT_FALSE(split.FindProperty(CPFourCC("ssop"), index));
    EXPECT_TRUE(autos.FindProperty(CPFourCC("lin?"), index));
    EXPECT_EQ(index, 7);
    EXPECT_TRUE(simulations.FindProperty(CPFourCC("lin?"), index));
    EXPECT_EQ(index, 12);
    // By display name, through the shared list.
    Str255 name;
    EXPECT_TRUE(op.FindPropertyIndex(op.GetPropertyName(15, name), index));
    EXPECT_EQ(index, 15);
}

// ---- Operations and split lines

constexpr uint32_t kCategories = CPFourCC("CATE");
constexpr uint32_t kTiers = CPFourCC("TIER");

struct Account : FakeCompteServices {
    MemoryResourceStorage store;
    CPResourceSet categories{store, kCategories, 8};
    CPResourceSet tiers{store, kTiers, 8};
    CPResourceSet* GetCategories() override { return &categories; }
    CPResourceSet* GetTiers() override { return &tiers; }

    Account() {
        Add(categories, 3, "Loyer");
        Add(categories, 4, "Salaire");
        Add(tiers, 7, "Dupont & Fils");
    }
    static void Add(CPResourceSet& set, short id, const std::string& name) {
        const unsigned char data[8] = {};
        short position = 0;
        set.AddResource(id, Pascal(name), data, 8, &position);
    }
};

std::string TextOf(const CPDataStructure& ds, const void* record, int16_t index) {
    CPString text;
    ds.GetProperty(record, index, text);
    return Text(text);
}
void SetText(const CPDataStructure& ds, void* record, int16_t index, const std::string& value) {
    CPString text{Pascal(value)};
    ds.SetProperty(record, index, text);
}

TEST(PropertyTables, OperationReferencesResolveAndCreate) {
    Account compte;
    const VUVOpDataStructure table(&compte);
    Operation op;
    op.categorie = 3;
    op.tiers = 99; // no longer exists
    EXPECT_EQ(TextOf(table, &op, 5), "Loyer");
    EXPECT_EQ(TextOf(table, &op, 7), "");

    SetText(table, &op, 5, "Voyages");
    ASSERT_NE(+op.categorie, 0);
    EXPECT_NE(+op.categorie, 3);
    Str255 name;
    EXPECT_EQ(Text(compte.categories.GetResourceName(op.categorie, name)), "Voyages");
    EXPECT_EQ(compte.categories.GetResourceSize(op.categorie), 8u);
    SetText(table, &op, 5, "Salaire");
    EXPECT_EQ(+op.categorie, 4);
    SetText(table, &op, 5, "");
    EXPECT_EQ(+op.categorie, 0);
    // A table without the account's sets stores nothing.
    SetText(table, &op, 6, "Projet");
    EXPECT_EQ(+op.affectation, 0);
}

TEST(PropertyTables, MonthTextOfTheThreeTables) {
    const VUVOpDataStructure opTable(nullptr);
    const VUVSousOpDataStructure splitTable(nullptr);
    const VUVOpCompDataStructure compTable(nullptr);
    Str255 march;
    CPGetMonthName(3, march);
    std::string upper = Text(march);
    for (char& c : upper)
        c = char(std::toupper(static_cast<unsigned char>(c)));

    struct Case {
        std::string text;
        int16_t month;
    } cases[] = {{Text(march), 3}, {upper, 3}, {"3", 3}, {"12", 12}, {"13", 5}, {"x", 5}, {"", 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        SousOperation split;
        split.mois = 5;
        SetText(splitTable, &split, 9, c.text);
        EXPECT_EQ(+split.mois, c.month);
        Operation op;
        op.mois = 5;
        SetText(compTable, &op, 9, c.text);
        EXPECT_EQ(+op.mois, c.month);
        op.mois = 5;
        SetText(opTable, &op, 9, c.text);
        EXPECT_EQ(+op.mois, c.month);
    }
    Operation op;
    op.mois = 3;
    EXPECT_EQ(TextOf(opTable, &op, 9), Text(march));
    // The raw form carries nothing for the month.
    unsigned char raw[256] = {9, 'x'};
    opTable.GetProperty(&op, 9, static_cast<void*>(raw));
    EXPECT_EQ(raw[0], 0);
}

TEST(PropertyTables, StatusText) {
    const VUVOpDataStructure table(nullptr);
    Operation op;
    const std::string names[3] = {Text(CPString{kVUVOpStatusNames, kVUVOpStatusPrevue}),
                                  Text(CPString{kVUVOpStatusNames, kVUVOpStatusEngagee}),
                                  Text(CPString{kVUVOpStatusNames, kVUVOpStatusPointee})};
    for (OpStatus s = 0; s < 3; ++s) {
        op.status = s;
        EXPECT_EQ(TextOf(table, &op, 12), names[s]);
        op.status = 7;
        SetText(table, &op, 12, names[s]);
        EXPECT_EQ(+op.status, s);
    }
    op.status = kOpPointe;
    SetText(table, &op, 12, "n'importe");
    EXPECT_EQ(+op.status, kOpEngage);
}

TEST(PropertyTables, ComplementAmountIsWhatSplitLinesLeave) {
    const VUVOpCompDataStructure table(nullptr);
    Operation op;
    op.montant = -100;
    op.montantSousOp = -60;
    double value = 0;
    table.GetProperty(&op, 15, static_cast<void*>(&value));
    EXPECT_DOUBLE_EQ(value, -40);
    // Read only.
    double other = 5;
    table.SetProperty(&op, 15, static_cast<const void*>(&other));
    EXPECT_EQ(+op.montant, -100);
}

TEST(PropertyTables, UndefinedIndexReadsAndWritesNothing) {
    const VUVSousOpDataStructure table(nullptr);
    uint32_t code, type;
    int32_t offset = 1, size = 1;
    table.GetPropertyInfos(2, code, type, offset, size);
    EXPECT_EQ(Code(code), "????");
    EXPECT_EQ(Code(type), "????");
    EXPECT_EQ(offset, 0);
    EXPECT_EQ(size, 0);
    SousOperation split;
    const SousOperation before = split;
    unsigned char value[256] = {3, 'a', 'b', 'c'};
    table.SetProperty(&split, 2, static_cast<const void*>(value));
    EXPECT_EQ(std::memcmp(&split, &before, sizeof split), 0);
}

// A text longer than its field is cut to the field's characters.
TEST(PropertyTables, StoredTextsKeepToTheirFields) {
    const VUVOpDataStructure table(nullptr);
    Operation op;
    op.isATitre = 1;
    SetText(table, &op, 19, "1234567890"); // 'rele', 6 bytes
    EXPECT_EQ(TextOf(table, &op, 19), "12345");
    EXPECT_EQ(+op.isATitre, 1);
    SetText(table, &op, 11, std::string(20, '9')); // 'no  ', 8 bytes
    EXPECT_EQ(TextOf(table, &op, 11), std::string(7, '9'));
    EXPECT_EQ(+op.categorie, 0);
}

// ---- Record-set tables

constexpr uint32_t kSel = CPFourCC("SEL ");

struct Sets {
    MemoryResourceStorage store;
    CPResourceSet categories{store, kCategories, 8};
    CPResourceSet splits{store, CPFourCC("SPDF"), sizeof(SousOpPredefinie)};
    CPResourceSet lists{store, CPFourCC("PDSO"), kCPVariableResourceSize};
    CPResourceSet preds{store, CPFourCC("OPPD"), sizeof(OpPredefinie)};
    CPResourceSet autos{store, CPFourCC("AUTO"), sizeof(OperationAuto)};
    CPResourceSet selections{store, kSel, 540};
    CPResourceSet simulations{store, CPFourCC("SIMU"), sizeof(Simulation)};

    Sets() {
        Account::Add(categories, 3, "Loyer");
        Account::Add(categories, 4, "Salaire");
        SousOpPredefinie split;
        short position = 0;
        splits.AddResource(11, Pascal("Part A"), &split, sizeof split, &position);
        splits.AddResource(12, Pascal("Part B"), &split, sizeof split, &position);
        OpPredefinie pred(40);
        preds.AddResource(1, Pascal("Courses"), &pred, sizeof pred, &position);
        OperationAuto autoOp(41);
        autoOp.monthFilter = kAllMonths;
        autos.AddResource(1, Pascal("Loyer mensuel"), &autoOp, sizeof autoOp, &position);
        const unsigned char mask[540] = {};
        selections.AddResource(1, Pascal("Grosses dépenses"), mask, sizeof mask, &position);
        Simulation simulation;
        simulations.AddResource(1, Pascal("Prêt"), &simulation, sizeof simulation, &position);
    }
    ~Sets() {
        // The list handles that the selection writes made.
        std::vector<unsigned char> mask(540);
        if (!selections.ResourceExists(short(1))) return;
        selections.GetResource(1, mask.data(), 540);
        for (int32_t offset : {352, 374, 378, 394, 532, 536}) {
            uint32_t ref;
            std::memcpy(&ref, mask.data() + offset, 4);
            if (Handle h = CPHandleTable::Find(ref)) {
                CPHandleTable::Unregister(ref);
                PlatformDisposeHandle(h);
            }
        }
    }
    std::vector<short> List(short id) {
        CPArray_T<short> array;
        lists.LoadArray(id, array);
        std::vector<short> ids(array.GetNumItems());
        for (uint32_t i = 1; i <= array.GetNumItems(); ++i)
            array.GetArrayItem(i, &ids[i - 1]);
        return ids;
    }
};

TEST(PropertyTables, SplitLineListsOfPredefinedOperations) {
    Sets sets;
    const VUVOpPredDataStructure table(&sets.preds, &sets.lists, &sets.splits, &sets.categories, nullptr,
                                       nullptr, nullptr, nullptr, nullptr, nullptr);
    CPArray_T<short> stored;
    for (short id : {short(11), short(77)}) // 77 was deleted
        stored.AddItem(&id);
    ASSERT_TRUE(sets.lists.SaveArray(40, Pascal("Courses"), stored));
    short id = 1;
    EXPECT_EQ(TextOf(table, &id, 15), "Part A");
    SetText(table, &id, 15, "Part B,Inconnue, Part A");
    EXPECT_EQ(sets.List(40), std::vector<short>{12}); // names are not trimmed
    Str255 name;
    EXPECT_EQ(Text(sets.lists.GetResourceName(40, name)), "Courses");
    SetText(table, &id, 15, "");
    EXPECT_TRUE(sets.List(40).empty());
    EXPECT_TRUE(sets.lists.ResourceExists(short(40)));
    // Name and references go through their sets; nothing is created.
    EXPECT_EQ(TextOf(table, &id, 1), "Courses");
    SetText(table, &id, 12, "Salaire");
    EXPECT_EQ(TextOf(table, &id, 12), "Salaire");
    SetText(table, &id, 12, "Inconnue");
    EXPECT_EQ(TextOf(table, &id, 12), "");
    EXPECT_FALSE(sets.categories.ResourceExists(Pascal("Inconnue")));
    // Two properties set one after the other are both kept.
    SetText(table, &id, 2, "Supermarché");
    SetText(table, &id, 5, "-45,10");
    EXPECT_EQ(TextOf(table, &id, 2), "Supermarché");
    EXPECT_EQ(TextOf(table, &id, 5), "-45,10");
}

TEST(PropertyTables, MonthFilters) {
    Sets sets;
    const VUVOpAutoDataStructure autos(&sets.autos, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                       nullptr, nullptr, nullptr);
    const VUVSimulationDataStructure simulations(&sets.simulations);
    short id = 1;
    EXPECT_EQ(TextOf(autos, &id, 6), "OOOOOOOOOOOO");
    SetText(autos, &id, 6, "ONON");
    EXPECT_EQ(TextOf(autos, &id, 6), "ONONNNNNNNNN");
    OperationAuto stored;
    sets.autos.GetResource(1, &stored, sizeof stored);
    EXPECT_EQ(stored.monthFilter & 0xFFFu, 0x5u);
    SetText(simulations, &id, 9, "NNNNNNNNNNNN");
    EXPECT_EQ(TextOf(simulations, &id, 9), "NNNNNNNNNNNN");
    SetText(simulations, &id, 9, "xOOOOOOOOOOO");
    EXPECT_EQ(TextOf(simulations, &id, 9), "OOOOOOOOOOOO");
}

TEST(PropertyTables, SelectionListsAndMonthFlags) {
    Sets sets;
    const VUVSelectionDataStructure table(&sets.selections, &sets.categories, nullptr, nullptr, nullptr,
                                          nullptr, nullptr);
    short id = 1;
    SetText(table, &id, 21, "OONNNNNNNNNO");
    EXPECT_EQ(TextOf(table, &id, 19), "");
    SetText(table, &id, 19, "Salaire,Loyer");
    EXPECT_EQ(TextOf(table, &id, 19), "Salaire,Loyer");
    SetText(table, &id, 19, "Inconnue");
    EXPECT_EQ(TextOf(table, &id, 19), "Salaire,Loyer"); // nothing found: unchanged
    SetText(table, &id, 19, "Loyer");
    EXPECT_EQ(TextOf(table, &id, 19), "Loyer");
    EXPECT_EQ(TextOf(table, &id, 21), "OONNNNNNNNNO");
}

TEST(PropertyTables, FilterSetOfAFilterIsItsPlaceInTheFilterGroups) {
    MemoryResourceStorage store;
    CPResourceSet indexes{store, CPFourCC("HIER"), kCPVariableResourceSize};
    CPResourceSet filters{store, CPFourCC("FLTR"), 540};
    const unsigned char mask[540] = {};
    short position = 0;
    filters.AddResource(1, Pascal("Eau"), mask, sizeof mask, &position);
    filters.AddResource(2, Pascal("Cinéma"), mask, sizeof mask, &position);
    filters.AddResource(3, Pascal("Sport"), mask, sizeof mask, &position);
    CPHierarchicResourceSet groups{store, CPFourCC("FLTS"), indexes, 1015, kCPVariableResourceSize};
    groups.AddResource(10, Pascal("Maison"), nullptr, 0, &position);
    groups.AddResource(20, Pascal("Loisirs"), nullptr, 0, &position);
    groups.SetSubResources(&filters);
    const VUVFilterDataStructure table(&filters, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                       &groups);
    auto members = [&](short group) {
        std::vector<short> ids;
        for (short n = 1; n <= groups.GetSubResourcesCount(group); ++n)
            ids.push_back(groups.GetNthSubResource(group, n));
        return ids;
    };

    short eau = 1, cinema = 2, sport = 3;
    EXPECT_EQ(TextOf(table, &eau, 40), ""); // in no group
    SetText(table, &eau, 40, "Maison");
    SetText(table, &cinema, 40, "Loisirs");
    EXPECT_EQ(TextOf(table, &eau, 40), "Maison");
    EXPECT_EQ(TextOf(table, &cinema, 40), "Loisirs");
    SetText(table, &sport, 40, "Maison"); // the first member, before Eau
    EXPECT_EQ(members(10), (std::vector<short>{3, 1}));

    // From a group above the target group, and a name no group bears.
    SetText(table, &eau, 40, "Loisirs");
    EXPECT_EQ(members(10), std::vector<short>{3});
    EXPECT_EQ(members(20), (std::vector<short>{1, 2}));
    SetText(table, &cinema, 40, "Bureau");
    EXPECT_EQ(TextOf(table, &cinema, 40), "Loisirs");
    EXPECT_EQ(members(20), (std::vector<short>{1, 2}));
    // Only the order changed: the filters' records are as they were.
    EXPECT_EQ(filters.GetResourcesCount(), 3);
}

// 'rel>' is given 7 bytes at 494, but its field ends at 500 where 'selM' starts.
TEST(PropertyTables, StatementBoundNeverRunsIntoTheSelectionMode) {
    Sets sets;
    const VUVSelectionDataStructure table(&sets.selections, nullptr, nullptr, nullptr, nullptr, nullptr,
                                          nullptr);
    short id = 1;
    SetText(table, &id, 28, "-2"); // selM = 0xFFFE
    SetText(table, &id, 27, "ABCDEFGH");
    EXPECT_EQ(TextOf(table, &id, 27), "ABCDE");
    EXPECT_EQ(TextOf(table, &id, 28), "-2");
    unsigned char raw[256] = {7, 'a', 'b', 'c', 'd', 'e', 'f', 'g'};
    table.SetProperty(&id, 27, static_cast<const void*>(raw));
    EXPECT_EQ(TextOf(table, &id, 28), "-2");
    SetText(table, &id, 10, std::string(40, '1')); // 'dat<': 32 characters in 33 bytes
    EXPECT_EQ(TextOf(table, &id, 10), std::string(32, '1'));
    SetText(table, &id, 11, "");
    EXPECT_EQ(TextOf(table, &id, 10), std::string(32, '1'));

    // The tagged stream carries the cut text and never the neighbour's bytes.
    CPHandleStream out;
    table.DataToStream(&id, out, CPMacIntelEncoding());
    SetText(table, &id, 27, "");
    SetText(table, &id, 28, "0");
    out.SetMarker(0, kCPFromStart);
    table.StreamToData(out, &id, CPMacIntelEncoding());
    EXPECT_EQ(TextOf(table, &id, 27), "abcde");
    EXPECT_EQ(TextOf(table, &id, 28), "-2");
    std::vector<unsigned char> mask(540);
    sets.selections.GetResource(1, mask.data(), 540);
    EXPECT_EQ(mask[494], 5);
    EXPECT_EQ(mask[500], 0xFE);
    EXPECT_EQ(mask[501], 0xFF);
}

// ---- The exchange forms of operations and split lines, against golden files.

std::string Fixture(const std::string& name) {
    std::ifstream in(std::string(KAMBRIO_FIXTURES_DIR) + "/proptables/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}
// Writes the produced form beside the build when asked, to refresh a golden file.
void Keep(const std::string& name, const std::string& bytes) {
    if (const char* folder = std::getenv("KAMBRIO_GOLDEN_OUTPUT_DIR"))
        std::ofstream(std::string(folder) + "/" + name, std::ios::binary) << bytes;
}
std::string Contents(CPHandleStream& s) {
    return std::string(*static_cast<char**>(s), size_t(s.GetLength()));
}

class PropertyForms : public ::testing::Test {
protected:
    void SetUp() override { PlatformSetTestClock(CPGetDate(13, 12, 2026) + 3600); }
    void TearDown() override { PlatformSetTestClock(std::nullopt); }

    Account compte;
    Operation ops[2];
    SousOperation split;

    PropertyForms() {
        ops[0].date = CPGetDate(5, 3, 2026);
        CPStrCopy(Pascal("Loyer de mars"), ops[0].libelle);
        ops[0].montant = -650.5;
        ops[0].montantSousOp = -600;
        ops[0].categorie = 3;
        ops[0].tiers = 7;
        ops[0].mois = 3;
        ops[0].status = kOpPointe;
        ops[0].datePointe = CPGetDate(10, 3, 2026);
        CPStrCopy(Pascal("R12"), ops[0].releve);
        CPStrCopy(Pascal("F-2026-001"), ops[0].noPiece);
        ops[0].sousOpsNbr = 1;
        ops[1].date = CPGetDate(28, 3, 2026);
        CPStrCopy(Pascal("Salaire <mars> & prime 'x'"), ops[1].libelle);
        ops[1].montant = 2100;
        ops[1].categorie = 4;
        ops[1].mois = 3;
        ops[1].status = kOpPrevu;
        ops[1].fictive = 1;
        CPStrCopy(Pascal("0001234"), ops[1].noCheque);
        split = SousOperation(ops[0]);
        CPStrCopy(Pascal("Charges"), split.libelle);
        split.montant = -600;
    }
};

TEST_F(PropertyForms, XMDMatchesGoldenFile) {
    const VUVOpDataStructure opTable(&compte);
    const VUVSousOpDataStructure splitTable(&compte);
    const VUVOpCompDataStructure compTable(&compte);
    CPHandleStream out;
    CPXMD_ExportHeader(out, Pascal("KMBR"), Pascal("OPERATIONS"), Pascal("3"), kCPMacPlatform);
    int16_t depth = 1;
    CPXMD_ExportList(out, &depth, Pascal("OPER"), 2, kCPMacPlatform);
    for (const Operation& op : ops)
        CPXMD_ExportData(out, &depth, &op, opTable, kCPMacPlatform);
    CPXMD_ExportUnList(out, &depth, Pascal("OPER"), kCPMacPlatform);
    CPXMD_ExportList(out, &depth, Pascal("SSOP"), 2, kCPMacPlatform);
    CPXMD_ExportData(out, &depth, &split, splitTable, kCPMacPlatform);
    CPXMD_ExportData(out, &depth, &ops[0], compTable, kCPMacPlatform);
    CPXMD_ExportUnList(out, &depth, Pascal("SSOP"), kCPMacPlatform);
    CPXMD_ExportFooter(out, kCPMacPlatform);
    const std::string written = Contents(out);
    Keep("operations.xmd", written);
    EXPECT_EQ(written, Fixture("operations.xmd"));

    // Read back into blank records through the same tables.
    CPHandleStream in;
    in.WriteData(written.data(), int32_t(written.size()));
    in.SetMarker(0, kCPFromStart);
    unsigned char creator[256], type[256], version[256];
    CPPlatform platform;
    uint32_t date;
    ASSERT_TRUE(CPXMD_ImportHeader(in, creator, type, version, &platform, &date));
    int32_t count = 0;
    unsigned char tag[256], value[256];
    bool isSection, closing;
    ASSERT_TRUE(CPXMD_ImportLine(in, platform, tag, &isSection, &closing, value, nullptr)); // OPER
    ASSERT_TRUE(CPXMD_ImportList(in, platform, &count, nullptr));
    ASSERT_EQ(count, 2);
    for (const Operation& expected : ops) {
        Operation op;
        op.mois = 1;
        ASSERT_TRUE(CPXMD_ImportData(in, &op, opTable, platform, nullptr));
        EXPECT_EQ(Text(op.libelle), Text(expected.libelle));
        EXPECT_EQ(+op.categorie, +expected.categorie);
        EXPECT_EQ(+op.tiers, +expected.tiers);
        EXPECT_EQ(+op.mois, +expected.mois);
        EXPECT_EQ(+op.status, +expected.status);
        EXPECT_EQ(+op.montant, +expected.montant);
        EXPECT_EQ(+op.date, +expected.date);
        EXPECT_EQ(Text(op.noCheque), Text(expected.noCheque));
    }
}

TEST_F(PropertyForms, SQLMatchesGoldenFile) {
    const VUVOpDataStructure opTable(&compte);
    const VUVSousOpDataStructure splitTable(&compte); // values only: its undefined indexes have no SQL type
    CPHandleStream out;
    CPTextStream text(out);
    opTable.CreateSQLTable(Pascal("operations"), text, true, true, 1);
    // One row of values per record, in property order.
    auto values = [&](const CPDataStructure& ds, const void* record) {
        std::string line;
        for (int16_t i = 1; i <= ds.GetNbOfProperties(); ++i) {
            uint32_t code, type;
            int32_t offset, size;
            ds.GetPropertyInfos(i, code, type, offset, size);
            if (code == kCPUnknownProperty) continue;
            CPString literal;
            ds.GetPropertySQLData(record, i, literal);
            line += (line.empty() ? "(" : ", ") + Text(literal);
        }
        return line + ");\r";
    };
    std::string written = Contents(out);
    written += values(opTable, &ops[0]) + values(opTable, &ops[1]) + values(splitTable, &split);
    Keep("operations.sql", written);
    EXPECT_EQ(written, Fixture("operations.sql"));
}

// Undefined indexes of the split-line and complement tables get no column, and a
// row of values skips the same indexes. The golden file is run in sqlite3 by
// tests/core/sql_form_sqlite.py.
TEST_F(PropertyForms, SplitLineAndComplementTablesHaveOnlyTypedColumns) {
    const VUVSousOpDataStructure splitTable(&compte);
    const VUVOpCompDataStructure compTable(&compte);
    auto create = [&](const CPDataStructure& ds, const char* name) {
        CPHandleStream out;
        CPTextStream text(out);
        ds.CreateSQLTable(Pascal(name), text, false, true, 1);
        return Contents(out);
    };
    auto columnsAndValues = [&](const CPDataStructure& ds, const void* record, int& count) {
        std::string columns, values;
        count = 0;
        for (int16_t i = 1; i <= ds.GetNbOfProperties(); ++i) {
            if (!ds.IsSQLColumn(i)) continue;
            Str255 column, quoted, defaultValue;
            bool notNull = false;
            CPSQLKey key = kCPSQLNoKey;
            ds.GetPropertySQLInfos(i, column, notNull, defaultValue, key);
            CPString literal;
            ds.GetPropertySQLData(record, i, literal);
            columns += (count ? ", " : "") + Text(CPSQLQuoteName(column, quoted));
            values += (count ? ", " : "") + Text(literal);
            ++count;
        }
        return "(" + columns + ") VALUES (" + values + ")";
    };
    for (const CPDataStructure* ds : {static_cast<const CPDataStructure*>(&splitTable),
                                      static_cast<const CPDataStructure*>(&compTable)}) {
        const std::string sql = create(*ds, "t");
        EXPECT_EQ(sql.find("` ,"), std::string::npos) << sql;
        EXPECT_EQ(sql.find("` \r"), std::string::npos) << sql;
        int undefined = 0, columns = 0;
        for (int16_t i = 1; i <= ds->GetNbOfProperties(); ++i)
            undefined += ds->IsSQLColumn(i) ? 0 : 1;
        for (char c : sql)
            columns += c == '\r' ? 1 : 0;
        // One line per column, beside the CREATE, id, UNIQUE KEY and closing lines.
        EXPECT_EQ(columns - 4, ds->GetNbOfProperties() - undefined);
    }
    EXPECT_FALSE(splitTable.IsSQLColumn(2)); // an index the split-line table leaves undefined

    int count = 0;
    std::string written = create(splitTable, "split_lines");
    written += "INSERT INTO `split_lines` " + columnsAndValues(splitTable, &split, count) + ";\r";
    EXPECT_GT(count, 0);
    Keep("split_lines.sql", written);
    EXPECT_EQ(written, Fixture("split_lines.sql"));
}

TEST_F(PropertyForms, XMLMatchesGoldenFile) {
    const VUVOpDataStructure opTable(&compte);
    const VUVSousOpDataStructure splitTable(&compte);
    CPHandleStream stream;
    {
        CPXMLWriterDocument doc(stream, Pascal("OPERATIONS"));
        doc.WriteHeader();
        CPXMLWriterNode list(&doc, Pascal("OPER"), false, false);
        list.WriteHeader();
        CPXMLWriterAddData(list, &ops[0], opTable, true);
        CPXMLWriterAddData(list, &ops[1], opTable, false);
        CPXMLWriterNode splits(&doc, Pascal("SSOP"), false, false);
        splits.WriteHeader();
        CPXMLWriterAddData(splits, &split, splitTable, true);
        doc.WriteFooter();
    }
    const std::string written = Contents(stream);
    Keep("operations.xml", written);
    EXPECT_EQ(written, Fixture("operations.xml"));
}

// Over the account document: references resolve in, and are created in, its own sets.
TEST(PropertyTablesOverTheAccount, OperationReferencesResolveAndCreateInTheAccountsSets) {
    FakeContainer container;
    MemoryCompte compte;
    compte.Open();
    Categorie loyer;
    compte.GetCategories()->AddResource(3, Pascal("Loyer"), loyer, nullptr);
    const VUVOpDataStructure table(&compte);
    Operation op;
    op.categorie = 3;
    EXPECT_EQ(TextOf(table, &op, 5), "Loyer");
    SetText(table, &op, 5, "Voyages");
    ASSERT_NE(+op.categorie, 0);
    Str255 name;
    EXPECT_EQ(Text(compte.GetCategories()->GetResourceName(op.categorie, name)), "Voyages");
    SetText(table, &op, 6, "Projet");
    ASSERT_NE(+op.affectation, 0);
    EXPECT_TRUE(compte.GetAffectations()->ResourceExists(op.affectation));
    SetText(table, &op, 7, "Dupont");
    EXPECT_TRUE(compte.GetTiers()->ResourceExists(op.tiers));
}

} // namespace
