#include "core/CPResourceSet.h"
#include "tests/support/MemoryResourceStorage.h"
#include "tests/support/TestStrings.h"
#include "tests/ui/TableSupport.h"
#include "ui/CPTable.h"
#include "ui/CPTableHeader.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

// Records every 'TABL' message of a table.
struct TableEars : CPListener {
    void ListenTo(CPBroadcaster*, uint32_t c, uint32_t code, void*) override {
        if (c == kCPTableMessage) codes.push_back(int(code));
    }
    std::vector<int> codes;
};

// The whole buffer, line 1, row by row.
std::vector<std::vector<double>> Grid(CPTableBuffer& b, short line = 1) {
    std::vector<std::vector<double>> g(size_t(b.GetNbOfRows()), std::vector<double>(size_t(b.GetNbOfColumns())));
    for (short r = 1; r <= b.GetNbOfRows(); ++r)
        for (short c = 1; c <= b.GetNbOfColumns(); ++c) g[size_t(r - 1)][size_t(c - 1)] = b.GetItemValue({c, r}, line);
    return g;
}

using G = std::vector<std::vector<double>>;

}  // namespace

// Values 1 2 3 / 4 0 0 on line 1 (and ten times that on line 2), with every choice of
// total and cumulation on both headers, against hand-computed grids.
TEST(Table, TotalsAndCumulationsByRowAndColumn) {
    const struct {
        const char* name;
        bool colTotal, colCumul, rowTotal, rowCumul;
        G expected;
    } cases[] = {
        {"no totals", false, false, false, false, {{1, 2, 3}, {4, 0, 0}}},
        {"row totals and their cumulation",
         true, true, false, false, {{1, 2, 3, 6, 6}, {4, 0, 0, 4, 10}}},
        {"cumulation alone", false, true, false, false, {{1, 2, 3, 6}, {4, 0, 0, 10}}},
        {"both totals: the grand total", true, false, true, false, {{1, 2, 3, 6}, {4, 0, 0, 4}, {5, 2, 3, 10}}},
        // Where a cumulation meets a total or cumulation nothing is computed: 0 stays.
        {"everything",
         true, true, true, true, {{1, 2, 3, 6, 6}, {4, 0, 0, 4, 10}, {5, 2, 3, 10, 0}, {5, 7, 10, 0, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VUVTableBuffer buffer;
        MapTable table(&buffer);
        FixedHeader columns(table, true, 3, c.colTotal, c.colCumul, "C");
        FixedHeader rows(table, false, 2, c.rowTotal, c.rowCumul, "R");
        EXPECT_FALSE(table.BufferIsValid());  // the first computation waits for the headers
        const double data[2][3] = {{1, 2, 3}, {4, 0, 0}};
        for (short r = 1; r <= 2; ++r)
            for (short col = 1; col <= 3; ++col) {
                table.values[{col, r, 1}] = data[r - 1][col - 1];
                table.values[{col, r, 2}] = 10 * data[r - 1][col - 1];
            }
        columns.BeforeGettingData(1);
        EXPECT_TRUE(table.BufferIsValid());
        EXPECT_EQ(Grid(buffer), c.expected);
        G tenfold = c.expected;
        for (auto& row : tenfold)
            for (double& v : row) v *= 10;
        EXPECT_EQ(Grid(buffer, 2), tenfold);
        EXPECT_EQ(Grid(buffer, 3), G(tenfold.size(), std::vector<double>(tenfold[0].size(), 0)));
        // Readers reach the totals through the first header.
        if (c.colTotal) {
            unsigned char text[256];
            RGBColor colour{};
            unsigned char style = 0;
            CPHJustif justif = kCPHJustifLeft;
            columns.GetStringData(4, 2, 1, text, &colour, &style, &justif);
            EXPECT_EQ(Text(text), "4,00");
            EXPECT_EQ(justif, kCPHJustifRight);
        }
    }
}

TEST(Table, ReadingWithoutBufferBracketsTheEvaluationHooks) {
    struct Hooks : MapTable {
        Hooks() : MapTable(nullptr) {}
        void BeforeEvaluatingCumul() override { log += "[cumul "; }
        void AfterEvaluatingCumul() override { log += "cumul] "; }
        double EvaluateNumCumul(short r, short, RGBColor*, unsigned char*, CPHJustif*) override { return r * 1.5; }
    } table;
    FixedHeader columns(table, true, 2, false, true, "C");
    FixedHeader rows(table, false, 2, false, false, "R");
    table.values[{2, 1, 1}] = 0.00001;
    unsigned char text[256];
    CPHJustif justif = kCPHJustifLeft;
    columns.BeforeGettingData(3);
    columns.GetStringData(3, 2, 1, text, nullptr, nullptr, &justif);
    columns.AfterGettingData(3);
    EXPECT_EQ(Text(text), "3,00");
    columns.BeforeGettingData(1);
    // Exactly 0 gives no text and leaves the justification; 0.00001 is not 0.
    justif = kCPHJustifCenter;
    columns.GetStringData(1, 1, 1, text, nullptr, nullptr, &justif);
    EXPECT_EQ(Text(text), "");
    EXPECT_EQ(justif, kCPHJustifCenter);
    columns.AfterGettingData(1);
    columns.GetStringData(2, 1, 1, text, nullptr, nullptr, &justif);
    EXPECT_EQ(Text(text), "0,00");
    EXPECT_EQ(table.log, "[cumul cumul] B1 A1 ");
}

// Random insertions and removals of rows and columns against a plain grid.
TEST(Table, RowsAndColumnsMoveTheirItemsColumnMajor) {
    VUVTableBuffer buffer;
    G oracle;  // [column][row]
    std::mt19937 random(38);
    double next = 1;
    for (int step = 0; step < 400; ++step) {
        SCOPED_TRACE(step);
        const short columns = short(oracle.size()), rows = columns ? short(oracle[0].size()) : buffer.GetNbOfRows();
        const int op = int(random() % 4);
        if (op == 0) {
            const short at = short(1 + random() % (columns + 1));
            buffer.InsertColumn(at);
            oracle.insert(oracle.begin() + (at - 1), std::vector<double>(size_t(rows), 0));
        } else if (op == 1) {
            const short at = short(1 + random() % (rows + 1));
            buffer.InsertRow(at);
            for (auto& col : oracle) col.insert(col.begin() + (at - 1), 0);
        } else if (op == 2 && columns > 1) {
            const short at = short(1 + random() % columns);
            buffer.RemoveColumn(at);
            oracle.erase(oracle.begin() + (at - 1));
        } else if (op == 3 && rows > 1) {
            const short at = short(1 + random() % rows);
            buffer.RemoveRow(at);
            for (auto& col : oracle) col.erase(col.begin() + (at - 1));
        }
        // Fill one cell so that moves show.
        if (!oracle.empty() && !oracle[0].empty()) {
            const short c = short(1 + random() % oracle.size()), r = short(1 + random() % oracle[0].size());
            buffer.SetItemValue({c, r}, 1, next);
            oracle[size_t(c - 1)][size_t(r - 1)] = next++;
        }
        ASSERT_EQ(buffer.GetNbOfColumns(), short(oracle.size()));
        const short r = buffer.GetNbOfRows();
        const double* values = buffer.Values();
        for (size_t c = 0; c < oracle.size(); ++c)
            for (size_t k = 0; k < oracle[c].size(); ++k)
                ASSERT_EQ(values[(c * size_t(r) + k) * 3], oracle[c][k]) << c << "," << k;
    }
    // Outside the grid nothing is read or written.
    buffer.SetItemValue({0, 1}, 1, 5);
    EXPECT_EQ(buffer.GetItemValue({short(buffer.GetNbOfColumns() + 1), 1}, 1), 0);
}

TEST(Table, ARecordChangeRecomputesOnlyItsCellAndTheTotals) {
    VUVTableBuffer buffer;
    MapTable table(&buffer);
    FixedHeader columns(table, true, 3, true, true, "C");
    FixedHeader rows(table, false, 3, true, false, "R");
    for (short c = 1; c <= 3; ++c)
        for (short r = 1; r <= 3; ++r) table.values[{c, r, 1}] = c * 10 + r;
    TableEars ears;
    table.AddListener(&ears, true);
    table.CellsChanged();
    EXPECT_EQ(table.evaluations, 27);  // 9 cells × 3 lines
    table.evaluations = 0;
    table.evaluated.clear();
    table.log.clear();
    table.values[{2, 3, 1}] = 100;  // was 23
    table.CellChanged({2, 3});
    EXPECT_EQ(table.evaluated, (std::map<std::pair<short, short>, int>{{{2, 3}, 3}}));
    EXPECT_EQ(table.log, "B2 A2 ");
    EXPECT_EQ(Grid(buffer), (G{{11, 21, 31, 63, 63}, {12, 22, 32, 66, 129}, {13, 100, 33, 146, 275}, {36, 143, 96, 275, 0}}));
    EXPECT_EQ(ears.codes, (std::vector<int>{6, 5}));

    // Cleared: reads give 0 until the reading protocol recomputes.
    table.CellsCleared();
    EXPECT_EQ(table.GetNumData(1, 1, 1, nullptr, nullptr, nullptr), 0);
    columns.BeforeGettingData(1);
    EXPECT_EQ(table.GetNumData(1, 1, 1, nullptr, nullptr, nullptr), 11);
    EXPECT_EQ(table.GetNumTotal(3, 1, nullptr, nullptr, nullptr), 146);
    EXPECT_EQ(table.GetNumCumul(3, 1, nullptr, nullptr, nullptr), 275);

    // A row removed from the header drops the buffer's first row; the recomputation
    // rewrites every value.
    rows.data = 2;
    table.NbOfHeadersChanged(&rows);
    EXPECT_EQ(Grid(buffer), (G{{11, 21, 31, 63, 63}, {12, 22, 32, 66, 129}, {23, 43, 63, 129, 0}}));
    EXPECT_EQ(ears.codes.back(), 2);
}

TEST(TableHeader, TotalAndCumulationPositionsAndTheirTitles) {
    MapTable table(nullptr);
    FixedHeader months(table, true, 12, true, true, "M");
    FixedHeader rows(table, false, 1, false, true, "R");
    EXPECT_EQ(table.GetNbOfColumns(), 14);
    EXPECT_EQ(table.GetNbOfRows(), 2);
    const struct {
        FixedHeader* header;
        short position;
        const char* title;
        unsigned char style;
    } cases[] = {{&months, 12, "M12", 0}, {&months, 13, "Total", 1}, {&months, 14, "Cumul", 1}, {&rows, 2, "Cumul", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        unsigned char text[256] = {0};
        unsigned char style = 0;
        c.header->GetHeaderName(c.position, text, &style, nullptr);
        EXPECT_EQ(Text(text), c.title);
        EXPECT_EQ(style, c.style);
    }
    // A line name is added in brackets.
    struct Named : MapTable {
        Named() : MapTable(nullptr) {}
        unsigned char* GetLineName(short line, unsigned char* text, RGBColor*) override {
            const std::string n = line == 2 ? "Budget" : "";
            text[0] = uint8_t(n.size());
            std::memcpy(text + 1, n.data(), n.size());
            return text;
        }
    } named;
    FixedHeader a(named, true, 2, true, false, "A");
    unsigned char text[256] = {0};
    a.GetHeaderName(3, 2, text, nullptr, nullptr);
    EXPECT_EQ(Text(text), "Total (Budget)");
    a.GetHeaderName(1, 1, text, nullptr, nullptr);
    EXPECT_EQ(Text(text), "A1");
    EXPECT_EQ(named.GetLineSymbol(2, nullptr), 'B');
    EXPECT_EQ(named.GetLineSymbol(1, nullptr), 0);
}

TEST(TableHeader, RecordSetHeadersFollowTheirSets) {
    MemoryResourceStorage store;
    CPResourceSet set(store, CPFourCC("TIER"), 2);
    struct Undefined : CPResourceTableHeader {
        using CPResourceTableHeader::CPResourceTableHeader;
        bool HasUndefinedHeader() override { return true; }
    };
    VUVTableBuffer buffer;
    MapTable table(&buffer);
    Undefined header(table, set, true);
    FixedHeader rows(table, false, 2, false, false, "R");
    TableEars ears;
    table.AddListener(&ears, true);
    // Empty set: the undefined position alone, id 0, titled with the set's undefined name.
    EXPECT_EQ(header.GetNbOfHeaders(), 1);
    EXPECT_EQ(header.GetHeaderID(1), 0);
    EXPECT_EQ(header.GetHeaderIndex(0), 1);
    unsigned char expected[256], text[256] = {0};
    set.GetUndefinedName(expected);
    header.GetHeaderName(1, text, nullptr, nullptr);
    EXPECT_EQ(Text(text), Text(expected));

    const char data[2] = {};
    set.AddResource(7, Pascal("Banque"), data, 2, nullptr);
    set.AddResource(9, Pascal("Caisse"), data, 2, nullptr);
    EXPECT_EQ(header.GetNbOfHeaders(), 3);
    EXPECT_EQ(header.GetHeaderID(2), 9);
    EXPECT_EQ(header.GetHeaderIndex(9), 2);
    EXPECT_EQ(header.GetHeaderIndex(5), 0);
    EXPECT_EQ(buffer.GetNbOfColumns(), 3);  // recomputed on each addition
    ears.codes.clear();
    set.SetResourceName(9, Pascal("Coffre"));
    EXPECT_EQ(ears.codes, (std::vector<int>{3}));
    header.GetHeaderName(2, text, nullptr, nullptr);
    EXPECT_EQ(Text(text), "Coffre");

    // The same set as the second header tells 'TABL' 4.
    MapTable other(nullptr);
    FixedHeader first(other, true, 1, false, false, "C");
    CPResourceTableHeader second(other, set, false);
    TableEars otherEars;
    other.AddListener(&otherEars, true);
    set.SetResourceName(7, Pascal("Banque 2"));
    EXPECT_EQ(otherEars.codes, (std::vector<int>{4}));
}

TEST(TableHeader, ChildHeadersCountTheChildrenOfTheirParent) {
    MemoryResourceStorage store;
    // A parent set listing fixed children for parent 3.
    struct Parents : CPResourceSet {
        using CPResourceSet::CPResourceSet;
        short GetSubResourcesCount(short id) override { return id == 3 ? 2 : 0; }
        short GetNthSubResource(short, short n) override { return n == 1 ? 11 : 12; }
        bool GetSubResourceIndex(short id, short child, short& n) override {
            if (id != 3 || (child != 11 && child != 12)) return false;
            n = short(child - 10);
            return true;
        }
    };
    Parents parents(store, CPFourCC("PARN"), 2);
    CPResourceSet children(store, CPFourCC("CHLD"), 2);
    const char data[2] = {};
    parents.AddResource(3, Pascal("Maison"), data, 2, nullptr);
    children.AddResource(11, Pascal("Loyer"), data, 2, nullptr);
    children.AddResource(12, Pascal("Eau"), data, 2, nullptr);
    VUVTableBuffer buffer;
    MapTable table(&buffer);
    FixedHeader columns(table, true, 1, false, false, "C");
    struct Totalled : CPSubResourceTableHeader {
        using CPSubResourceTableHeader::CPSubResourceTableHeader;
        bool HasTotalHeader() override { return true; }
    } header(table, parents, children, false);
    header.SetSupResID(3);
    EXPECT_EQ(header.GetNbOfHeaders(), 3);
    EXPECT_EQ(header.GetHeaderID(2), 12);
    EXPECT_EQ(header.GetHeaderIndex(12), 2);
    unsigned char text[256] = {0};
    header.GetHeaderName(1, text, nullptr, nullptr);
    EXPECT_EQ(Text(text), "Loyer");
    TableEars ears;
    table.AddListener(&ears, true);
    children.AddResource(13, Pascal("Gaz"), data, 2, nullptr);  // added: a count change
    children.SetResourceName(13, Pascal("Gaz naturel"));          // renamed: a title change
    EXPECT_EQ(ears.codes, (std::vector<int>{2, 4}));
    // The parent deleted: only the total position is left.
    parents.RemoveResource(3);
    EXPECT_EQ(header.GetNbOfDataHeaders(), 0);
    EXPECT_EQ(header.GetNbOfHeaders(), 1);
}
