// The group totals' stream form, the invoice list's kept rows: written and read back
// under both byte orders, read from an independent writer's bytes, refused when of
// another version or damaged, after which the group rebuilds its totals.
#include "core/CPStream.h"
#include "tests/accountmodules/UserTotauxTestSupport.h"
#include "tests/support/ThrownCode.h"

#include <fstream>
#include <iterator>

using namespace user_totals_test;

namespace {

struct UserTotauxStream : GroupFixture {
    UserTotauxStream() {
        CPArray_T<FacturesDataItem> rows;
        for (auto [type, data] : {std::pair<uint8_t, uint32_t>{1, 0x01020304}, {2, 7}, {3, 0xAABBCCDD}}) {
            FacturesDataItem row;
            row.type = type;
            row.data = data;
            rows.AddItem(row);
        }
        Totaux().SetPreloadFacturesArray(rows);
    }
    std::vector<char> Write(const CPDataEncoding& encoding) {
        CPHandleStream stream;
        Totaux().PutTo(stream, encoding);
        Handle h = stream;
        return std::vector<char>(*h, *h + stream.GetLength());
    }
    static void Read(VUVUserTotaux& totaux, std::vector<char> bytes, const CPDataEncoding& encoding) {
        CPPtrStream stream(bytes.data(), uint32_t(bytes.size()));
        totaux.GetFrom(stream, encoding);
    }
    static std::vector<std::pair<int, uint32_t>> Rows(VUVUserTotaux& totaux) {
        std::vector<std::pair<int, uint32_t>> out;
        CPArray_T<FacturesDataItem>* rows = nullptr;
        if (!totaux.GetPreloadFacturesArray(&rows)) return out;
        for (uint32_t i = 1; i <= rows->GetNumItems(); ++i) {
            FacturesDataItem row;
            rows->GetArrayItem(i, row);
            out.emplace_back(row.type, uint32_t(row.data));
        }
        return out;
    }
    const std::vector<std::pair<int, uint32_t>> kRows{{1, 0x01020304}, {2, 7}, {3, 0xAABBCCDD}};
};

TEST_F(UserTotauxStream, ReadsBackWhatItWroteUnderBothByteOrders) {
    // Big-endian: version 2, the marker, 3 rows of 8 bytes; kinds 1 and 2 swapped.
    const std::vector<char> big = Write(CPMacPowerPCEncoding());
    const unsigned char head[] = {0, 0, 0, 2, 0xAF, 0x6A, 0xB7, 0xE8, 0, 0, 0, 3, 0, 0, 0, 8,
                                  1, 0, 1,    2,    3,    4,    0,    0};
    ASSERT_EQ(big.size(), 16u + 3 * 8 + 4);
    EXPECT_EQ(std::memcmp(big.data(), head, sizeof head), 0);
    EXPECT_EQ(std::memcmp(big.data() + big.size() - 4, "\xD4\x3E\x19\x0D", 4), 0);
    for (const CPDataEncoding& encoding : {CPDataEncoding(CPMacIntelEncoding()), CPDataEncoding(CPMacPowerPCEncoding())}) {
        SCOPED_TRACE(int(encoding.integerEncoding));
        VUVUserTotaux read(*group);
        Read(read, Write(encoding), encoding);
        EXPECT_EQ(Rows(read), kRows);
        EXPECT_TRUE(Rows(read).empty()); // handed out once
    }
    EXPECT_NE(Write(CPMacIntelEncoding()), big);
}

// The seeds of the fuzz target come from a Python struct writer of their own.
TEST_F(UserTotauxStream, ReadsTheFormAnIndependentWriterMade) {
    for (const char* name : {"little_rows", "big_rows"}) {
        SCOPED_TRACE(name);
        std::ifstream file(std::string(KAMBRIO_SOURCE_DIR) + "/fuzz/corpus/user_totals_stream/" + name,
                           std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        ASSERT_GT(bytes.size(), 1u);
        const CPDataEncoding encoding =
            bytes[0] ? CPDataEncoding(CPMacPowerPCEncoding()) : CPDataEncoding(CPMacIntelEncoding());
        VUVUserTotaux read(*group);
        Read(read, std::vector<char>(bytes.begin() + 1, bytes.end()), encoding);
        std::vector<std::pair<int, uint32_t>> expected = kRows;
        expected.emplace_back(0, 0);
        EXPECT_EQ(Rows(read), expected);
    }
}

TEST_F(UserTotauxStream, AnotherVersionOrADamagedMarkerIsRefused) {
    const std::vector<char> good = Write(CPMacPowerPCEncoding());
    VUVUserTotaux read(*group);
    Read(read, good, CPMacPowerPCEncoding());
    // Versions 1 and 3: the bare 5, and the rows read before stay as they were.
    for (char version : {1, 3}) {
        std::vector<char> bytes = good;
        bytes[3] = version;
        EXPECT_EQ(ThrownCode([&] { Read(read, bytes, CPMacPowerPCEncoding()); }),
                  kThrownBareCode + kVUVTotauxBadVersion);
    }
    EXPECT_EQ(Rows(read), kRows);

    const CPString damaged{kVUVCompteAlertStrings, kVUVTotauxDamagedIndex};
    ASSERT_GT(damaged[0], 0);
    for (size_t at : {size_t(5), good.size() - 2}) {
        SCOPED_TRACE(at);
        std::vector<char> bytes = good;
        bytes[at] ^= 0x40;
        VUVUserTotaux other(*group);
        try {
            Read(other, bytes, CPMacPowerPCEncoding());
            ADD_FAILURE() << "damaged rows were read";
        } catch (const CPException& e) {
            EXPECT_EQ(Text(e.GetErrorStr()), Text(damaged));
        }
    }
    // Cut short: refused too.
    EXPECT_NE(ThrownCode([&] { Read(read, std::vector<char>(good.begin(), good.end() - 7), CPMacPowerPCEncoding()); }),
              kNothingThrown);
}

TEST_F(UserTotauxStream, ADamagedStreamDropsTheRowsAndRebuildsTheTotals) {
    Add(*euros, MakeOp(-40, kOpPointe, Day(2, 2), 1, 2));
    ExtMontantSet before;
    Totaux().GetCategorieTotaux(11, uint16_t(2), uint16_t(2026), &before);
    std::vector<char> bytes = Write(CPMacIntelEncoding());
    bytes[4] ^= 1;
    CPPtrStream stream(bytes.data(), uint32_t(bytes.size()));
    int resets = 0;
    struct Counter : CPListener {
        int& resets;
        explicit Counter(int& r) : resets(r) {}
        void ListenTo(CPBroadcaster*, uint32_t c, uint32_t code, void*) override {
            if (c == kVUVTotauxMessage && code == kVUVTotauxReset) ++resets;
        }
    } counter(resets);
    Totaux().AddListener(&counter, true);
    EXPECT_FALSE(Totaux().ReadStream(stream, CPMacIntelEncoding()));
    EXPECT_GT(resets, 0);
    EXPECT_TRUE(Rows(Totaux()).empty());
    ExtMontantSet after;
    Totaux().GetCategorieTotaux(11, uint16_t(2), uint16_t(2026), &after);
    ExpectSame(before, after, "rebuilt");
    EXPECT_DOUBLE_EQ(after.depense.pointe, -40);
    Totaux().RemoveListener(&counter);
}

} // namespace
