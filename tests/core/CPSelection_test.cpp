#include "core/CPSelection.h"

#include "core/CPException.h"
#include "core/CPHandle.h"
#include "core/CPString.h"
#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<uint8_t> Bytes(Handle h) {
    return std::vector<uint8_t>(*h, *h + CPGetHandleSize(h));
}

// Builds selections in one encoding; every handle is released at the end.
struct Builder {
    explicit Builder(const CPDataEncoding& e) : enc(e), selection(NewSelection(e)) {}
    ~Builder() {
        CPDisposeHandle(selection);
        for (Handle& h : owned)
            CPDisposeHandle(h);
    }
    Handle Keep(Handle h) {
        owned.push_back(h);
        return h;
    }
    bool Swap() const { return CPNeedByteSwapping(enc); }

    Handle Param(uint8_t type, const void* data, uint32_t size) {
        return Keep(NewSelectionParam(type, data, size, enc));
    }
    Handle Double(double v) {
        if (Swap()) v = EndianNum_Swap(v);
        return Param(kCPSelectionParamDouble, &v, 8);
    }
    Handle Comp(int64_t cents) {
        if (Swap()) cents = EndianComp_Swap(cents);
        return Param(kCPSelectionParamComp, &cents, 8);
    }
    Handle Date(uint32_t date1904) {
        uint32_t v = CPEncodeDate(date1904, enc);
        if (Swap()) v = __builtin_bswap32(v);
        return Param(kCPSelectionParamDate, &v, 4);
    }
    Handle Text(const char* macRoman) {
        unsigned char s[256];
        s[0] = uint8_t(std::strlen(macRoman));
        std::memcpy(s + 1, macRoman, s[0]);
        CPEncodeString(s, enc);
        return Param(kCPSelectionParamString, s, uint32_t(s[0] + 1));
    }
    Handle Id(int16_t id) {
        if (Swap()) id = int16_t(__builtin_bswap16(uint16_t(id)));
        return Param(kCPSelectionParamID, &id, 2);
    }
    Handle Range(bool include, Handle low, Handle high) {
        Handle r = Keep(NewSelectionRange(include, enc));
        AddSelectionParamToRange(r, enc, low);
        AddSelectionParamToRange(r, enc, high);
        return r;
    }
    Handle List(uint8_t op, std::vector<Handle> params) {
        Handle l = Keep(NewSelectionList(op, enc));
        for (Handle p : params)
            AddSelectionParamToList(l, enc, p);
        return l;
    }
    void Add(uint8_t op, CPSelectionSubject subject, Handle param, bool negative = false,
             uint8_t comparator = 0) {
        Handle c = NewSelectionCriteria(op, subject, negative, comparator, param, enc);
        AddCriteriaToSelection(selection, enc, c);
        CPDisposeHandle(c);
    }

    CPDataEncoding enc;
    Handle selection;
    std::vector<Handle> owned;
};

const CPDataEncoding kEncodings[] = {CPMacIntelEncoding(), CPMacPowerPCEncoding(), CPWindowsEncoding()};

// The test the application would give: the object is a number compared with an
// amount parameter (0 equal, 2 greater, 3 greater or equal), negative inverting.
struct Probe {
    double value;
    int calls = 0;
};
bool NumberTest(void* object, void*, Handle selection, const CPDataEncoding& enc, CPSelectionSubject,
                bool negative, CPSelectionComparator comparator, const CPSelectionParam& param,
                uint32_t* offset) {
    auto* probe = static_cast<Probe*>(object);
    probe->calls++;
    double bound = 0;
    GetSelectionParamMontant(selection, enc, param, &bound, offset);
    bool pass = comparator == kCPSelectionGreater          ? probe->value > bound
                : comparator == kCPSelectionGreaterOrEqual ? probe->value >= bound
                                                           : probe->value == bound;
    return negative ? !pass : pass;
}

bool Apply(Builder& b, double value, int* calls = nullptr) {
    CPSelection header;
    uint32_t offset = 0;
    EXPECT_TRUE(GetSelection(b.selection, b.enc, &header, &offset));
    Probe probe{value};
    const bool pass = ApplySelection(&probe, nullptr, b.selection, b.enc, header, &offset, &NumberTest);
    if (calls) *calls = probe.calls;
    return pass;
}

} // namespace

TEST(CPSelection, WorkedBytesUnderPowerPCEncoding) {
    Builder b{CPMacPowerPCEncoding()};
    EXPECT_EQ(Bytes(b.selection), (std::vector<uint8_t>{0, 0, 0, 0}));
    b.Add(kCPSelectionOr, 1900, b.Date(0x01020304), true, 3);
    const uint32_t stored = CPEncodeDate(0x01020304u, CPMacPowerPCEncoding());
    EXPECT_EQ(Bytes(b.selection), (std::vector<uint8_t>{0,
                                                        0,
                                                        0x00,
                                                        0x01, // header, count 1
                                                        0,
                                                        1,
                                                        0x07,
                                                        0x6C,
                                                        1,
                                                        3, // criterion
                                                        0,
                                                        7,
                                                        0,
                                                        0,
                                                        0,
                                                        4, // parameter header
                                                        uint8_t(stored >> 24),
                                                        uint8_t(stored >> 16),
                                                        uint8_t(stored >> 8),
                                                        uint8_t(stored)}));
    // The same criterion under the native encoding: little-endian numbers.
    Builder n{CPMacIntelEncoding()};
    n.Add(kCPSelectionOr, 1900, n.Date(0x01020304), true, 3);
    const std::vector<uint8_t> native = Bytes(n.selection);
    EXPECT_EQ(native[2], 1);
    EXPECT_EQ(native[3], 0);
    EXPECT_EQ(native[6], 0x6C);
    EXPECT_EQ(native[7], 0x07);
    EXPECT_EQ(native[12], 4);
    EXPECT_EQ(native[15], 0);
}

// Every parameter type goes in and comes back in each encoding.
TEST(CPSelection, EveryParameterTypeRoundTrips) {
    PlatformSetTestClock(3'000'000'000u);
    for (const CPDataEncoding& enc : kEncodings) {
        SCOPED_TRACE(int(enc.integerEncoding) * 10 + enc.stringEncoding);
        Builder b{enc};
        const uint8_t flag = 1, state = 2;
        int16_t month = 7;
        if (b.Swap()) month = int16_t(__builtin_bswap16(uint16_t(month)));
        const char block[] = "criterion block";
        b.Add(kCPSelectionAnd, 1, b.Date(3'456'789'012u));
        b.Add(kCPSelectionAnd, 2, b.Comp(-123456));
        b.Add(kCPSelectionAnd, 3, b.Text("Caf\x8E cr\x8Fme")); // é and è in Mac Roman
        b.Add(kCPSelectionAnd, 4, b.Double(-0.0625));
        b.Add(kCPSelectionAnd, 5, b.Param(kCPSelectionParamFlag, &flag, 1));
        b.Add(kCPSelectionAnd, 6, b.Param(kCPSelectionParamState, &state, 1));
        b.Add(kCPSelectionAnd, 7, b.Param(kCPSelectionParamMonth, &month, 2));
        b.Add(kCPSelectionAnd, 8, b.Id(-321));
        b.Add(kCPSelectionAnd, 9, b.Param(kCPSelectionParamCriteria, block, sizeof block));
        b.Add(kCPSelectionAnd, 10, b.List(kCPSelectionListAny, {b.Comp(100), b.Double(2.5), b.Text("x")}));
        b.Add(kCPSelectionAnd, 11, b.Range(true, b.Date(86400), b.Date(2 * 86400)));
        b.Add(kCPSelectionAnd, 12, b.Text("1/2/2004"));
        ASSERT_TRUE(IsValidSelection(b.selection, enc));

        CPSelectionCriteria c;
        uint32_t at = 0;
        uint32_t date = 0;
        ASSERT_TRUE(FindSelectionCriteria(b.selection, enc, 1, &c, &at));
        EXPECT_TRUE(GetSelectionParamDate(b.selection, enc, c.param, &date, &at));
        EXPECT_EQ(date, 3'456'789'012u);

        double amount = 0;
        ASSERT_TRUE(FindSelectionCriteria(b.selection, enc, 2, &c, &at));
        EXPECT_TRUE(GetSelectionParamMontant(b.selection, enc, c.param, &amount, &at));
        EXPECT_EQ(amount, -1234.56);

        unsigned char text[256];
        ASSERT_TRUE(FindSelectionCriteria(b.selection, enc, 3, &c, &at));
        EXPECT_TRUE(GetSelectionParamString(b.selection, enc, c.param, text, 255, &at));
        EXPECT_EQ(std::string(reinterpret_cast<char*>(text + 1), text[0]), "Caf\x8E cr\x8Fme");
        ASSERT_TRUE(FindSelectionCriteria(b.selection, enc, 3, &c, &at));
        EXPECT_TRUE(GetSelectionParamString(b.selection, enc, c.param, text, 3, &at));
        EXPECT_EQ(text[0], 3);

        ASSERT_TRUE(FindSelectionCriteria(b.selection, enc, 4, &c, &at));
        EXPECT_TRUE(GetSelectionParamMontant(b.selection, enc, c.param, &amount, &at));
        EXPECT_EQ(amount, -0.0625);

        uint8_t byte = 0;
        ASSERT_TRUE(FindSelectionCriteria(b.selection, enc, 5, &c, &at));
        EXPECT_TRUE(
            GetSelectionParamContent(b.selection, enc, c.param, kCPSelectionParamFlag, &byte, 1, &at));
        EXPECT_EQ(byte, 1);
        ASSERT_TRUE(FindSelectionCriteria(b.selection, enc, 6, &c, &at));
        EXPECT_TRUE(
            GetSelectionParamContent(b.selection, enc, c.param, kCPSelectionParamState, &byte, 1, &at));
        EXPECT_EQ(byte, 2);

        int16_t word = 0;
        ASSERT_TRUE(FindSelectionCriteria(b.selection, enc, 7, &c, &at));
        EXPECT_TRUE(
            GetSelectionParamContent(b.selection, enc, c.param, kCPSelectionParamMonth, &word, 2, &at));
        EXPECT_EQ(b.Swap() ? int16_t(__builtin_bswap16(uint16_t(word))) : word, 7);
        ASSERT_TRUE(FindSelectionCriteria(b.selection, enc, 8, &c, &at));
        EXPECT_TRUE(GetSelectionParamContent(b.selection, enc, c.param, kCPSelectionParamID, &word, 2, &at));
        EXPECT_EQ(b.Swap() ? int16_t(__builtin_bswap16(uint16_t(word))) : word, -321);
        // The wrong expected type copies nothing but still moves on.
        word = 99;
        const uint32_t before = at;
        ASSERT_TRUE(FindSelectionCriteria(b.selection, enc, 8, &c, &at));
        EXPECT_TRUE(
            GetSelectionParamContent(b.selection, enc, c.param, kCPSelectionParamMonth, &word, 2, &at));
        EXPECT_EQ(word, 99);
        EXPECT_EQ(at, before);

        ASSERT_TRUE(FindSelectionCriteria(b.selection, enc, 9, &c, &at));
        Handle content = GetSelectionParamContent(b.selection, enc, c.param, &at);
        ASSERT_NE(content, nullptr);
        EXPECT_EQ(std::string(*content, CPGetHandleSize(content)), std::string(block, sizeof block));
        CPDisposeHandle(content);

        // The list: its header, then each element.
        ASSERT_TRUE(FindSelectionCriteria(b.selection, enc, 10, &c, &at));
        EXPECT_EQ(c.param.type, kCPSelectionParamList);
        const uint32_t listEnd = at + c.param.size;
        CPSelectionListHeader list;
        ASSERT_TRUE(GetSelectionListHeader(b.selection, enc, &list, &at));
        EXPECT_EQ(list.listOperator, kCPSelectionListAny);
        ASSERT_EQ(list.count, 3);
        CPSelectionParam p;
        ASSERT_TRUE(GetSelectionParam(b.selection, enc, &p, &at));
        EXPECT_TRUE(GetSelectionParamMontant(b.selection, enc, p, &amount, &at));
        EXPECT_EQ(amount, 1.0);
        ASSERT_TRUE(GetSelectionParam(b.selection, enc, &p, &at));
        EXPECT_TRUE(GetSelectionParamMontant(b.selection, enc, p, &amount, &at));
        EXPECT_EQ(amount, 2.5);
        ASSERT_TRUE(JumpSelectionParam(b.selection, enc, &at));
        EXPECT_EQ(at, listEnd);

        // The range: its header and two bounds.
        ASSERT_TRUE(FindSelectionCriteria(b.selection, enc, 11, &c, &at));
        CPSelectionRangeHeader range;
        ASSERT_TRUE(GetSelectionRangeHeader(b.selection, enc, &range, &at));
        EXPECT_EQ(range.includeLimits, 1);
        ASSERT_TRUE(GetSelectionParam(b.selection, enc, &p, &at));
        EXPECT_TRUE(GetSelectionParamDate(b.selection, enc, p, &date, &at));
        EXPECT_EQ(date, 86400u);
        ASSERT_TRUE(GetSelectionParam(b.selection, enc, &p, &at));
        EXPECT_TRUE(GetSelectionParamDate(b.selection, enc, p, &date, &at));
        EXPECT_EQ(date, 2 * 86400u);

        // A text parameter read as a date is a date expression.
        ASSERT_TRUE(FindSelectionCriteria(b.selection, enc, 12, &c, &at));
        EXPECT_TRUE(GetSelectionParamDate(b.selection, enc, c.param, &date, &at));
        uint32_t expected = 0;
        ASSERT_TRUE(CPStrToDate(reinterpret_cast<const unsigned char*>("\x08"
                                                                       "1/2/2004"),
                                expected, false));
        EXPECT_EQ(date, expected);

        // Types a getter does not read give 0 and are skipped.
        ASSERT_TRUE(FindSelectionCriteria(b.selection, enc, 5, &c, &at));
        EXPECT_TRUE(GetSelectionParamMontant(b.selection, enc, c.param, &amount, &at));
        EXPECT_EQ(amount, 0.0);
        EXPECT_FALSE(FindSelectionCriteria(b.selection, enc, 99, &c, &at));
    }
    PlatformSetTestClock(std::nullopt);
}

TEST(CPSelection, WindowsDateReadsBackInThe1904Base) {
    Builder b{CPWindowsEncoding()};
    const uint32_t date = 3'600'000'000u;
    b.Add(kCPSelectionAnd, 1, b.Date(date));
    uint32_t stored = 0;
    std::memcpy(&stored, *b.selection + 16, 4);
    EXPECT_EQ(stored, date - kCP1904To1970Offset); // 1970 base, little-endian
    CPSelectionCriteria c;
    uint32_t at = 0, read = 0;
    ASSERT_TRUE(FindSelectionCriteria(b.selection, b.enc, 1, &c, &at));
    ASSERT_TRUE(GetSelectionParamDate(b.selection, b.enc, c.param, &read, &at));
    EXPECT_EQ(read, date);
}

TEST(CPSelection, RangeWithAndWithoutLimits) {
    struct Case {
        bool include;
        bool negative;
        double value;
        bool pass;
    };
    const Case cases[] = {
        {true, false, 10, true},    {true, false, 20, true},     {true, false, 15, true},
        {true, false, 9.99, false}, {true, false, 20.01, false}, {false, false, 10, false},
        {false, false, 20, false},  {false, false, 15, true},    {true, true, 15, false},
        {true, true, 25, true},
    };
    for (const CPDataEncoding& enc : kEncodings)
        for (const Case& c : cases) {
            Builder b{enc};
            b.Add(kCPSelectionAnd, 1, b.Range(c.include, b.Comp(1000), b.Double(20)), c.negative);
            EXPECT_EQ(Apply(b, c.value), c.pass) << c.include << c.negative << " " << c.value;
        }
}

TEST(CPSelection, OperatorsCombineAndSkipDecidedCriteria) {
    auto Equal = [](Builder& b, double v) { return b.Double(v); };
    {
        // "or" after a first criterion that passed is not tested.
        Builder b{CPMacPowerPCEncoding()};
        b.Add(kCPSelectionAnd, 1, Equal(b, 5));
        b.Add(kCPSelectionOr, 2, Equal(b, 6));
        int calls = 0;
        EXPECT_TRUE(Apply(b, 5, &calls));
        EXPECT_EQ(calls, 1);
        EXPECT_TRUE(Apply(b, 6, &calls));
        EXPECT_EQ(calls, 2);
        EXPECT_FALSE(Apply(b, 7));
    }
    {
        // "and" after a failure is not tested; "and not" excludes.
        Builder b{CPMacIntelEncoding()};
        b.Add(kCPSelectionAnd, 1, b.Range(true, Equal(b, 0), Equal(b, 10)));
        b.Add(kCPSelectionAndNot, 2, Equal(b, 5));
        int calls = 0;
        EXPECT_FALSE(Apply(b, -1, &calls));
        EXPECT_EQ(calls, 1);
        EXPECT_FALSE(Apply(b, 5));
        EXPECT_TRUE(Apply(b, 4));
    }
    {
        // A first "and not" criterion excludes what it matches.
        Builder b{CPMacIntelEncoding()};
        b.Add(kCPSelectionAndNot, 1, Equal(b, 5));
        EXPECT_FALSE(Apply(b, 5));
        EXPECT_TRUE(Apply(b, 4));
    }
    {
        // No criterion: everything passes.
        Builder b{CPMacIntelEncoding()};
        EXPECT_TRUE(Apply(b, 1));
    }
}

TEST(CPSelection, ListsStopAtTheDecidingElement) {
    for (const CPDataEncoding& enc : kEncodings) {
        Builder b{enc};
        b.Add(kCPSelectionAnd, 1, b.List(kCPSelectionListAny, {b.Double(1), b.Double(2), b.Double(3)}));
        int calls = 0;
        EXPECT_TRUE(Apply(b, 2, &calls));
        EXPECT_EQ(calls, 2);
        EXPECT_FALSE(Apply(b, 4, &calls));
        EXPECT_EQ(calls, 3);

        Builder all{enc};
        all.Add(kCPSelectionAnd, 1, all.List(kCPSelectionListAll, {all.Double(1), all.Double(2)}), false,
                kCPSelectionGreaterOrEqual);
        EXPECT_TRUE(Apply(all, 2));
        EXPECT_FALSE(Apply(all, 1.5, &calls));
        EXPECT_EQ(calls, 2);
        EXPECT_FALSE(Apply(all, 0.5, &calls));
        EXPECT_EQ(calls, 1);

        Builder empty{enc};
        empty.Add(kCPSelectionAnd, 1, empty.List(kCPSelectionListAll, {}));
        empty.Add(kCPSelectionAnd, 2, empty.List(kCPSelectionListAny, {}));
        int n = 0;
        EXPECT_FALSE(Apply(empty, 1, &n)); // all: true, then any: false
    }
}

TEST(CPSelection, RangeTakesExactlyTwoBounds) {
    Builder b{CPMacIntelEncoding()};
    Handle range = b.Range(true, b.Double(1), b.Double(2));
    EXPECT_THROW(AddSelectionParamToRange(range, b.enc, b.Double(3)), CPException);
}

TEST(CPSelection, RemoveCriteria) {
    for (const CPDataEncoding& enc : kEncodings) {
        Builder b{enc};
        b.Add(kCPSelectionAnd, 1, b.Text("only"));
        CPSelectionCriteria c;
        uint32_t at = 0;
        ASSERT_TRUE(FindSelectionCriteria(b.selection, enc, 1, &c, &at));
        ASSERT_TRUE(RemoveSelectionCriteria(b.selection, enc, c, at));
        EXPECT_EQ(Bytes(b.selection), (std::vector<uint8_t>{0, 0, 0, 0}));

        // The middle one of three: the others stay as they were.
        Builder three{enc};
        three.Add(kCPSelectionAnd, 1, three.Double(1));
        three.Add(kCPSelectionOr, 2, three.List(kCPSelectionListAll, {three.Text("a"), three.Double(2)}));
        three.Add(kCPSelectionOr, 3, three.Double(3));
        Builder expected{enc};
        expected.Add(kCPSelectionAnd, 1, expected.Double(1));
        expected.Add(kCPSelectionOr, 3, expected.Double(3));
        ASSERT_TRUE(FindSelectionCriteria(three.selection, enc, 2, &c, &at));
        ASSERT_TRUE(RemoveSelectionCriteria(three.selection, enc, c, at));
        EXPECT_EQ(Bytes(three.selection), Bytes(expected.selection));
        EXPECT_TRUE(IsValidSelection(three.selection, enc));
        // A content offset the handle does not hold changes nothing.
        c.param.size = 1000;
        EXPECT_FALSE(RemoveSelectionCriteria(three.selection, enc, c, 16));
        EXPECT_EQ(Bytes(three.selection), Bytes(expected.selection));
    }
}

// A selection is outside input: cut anywhere, or with a size or count that claims
// more than it holds, it is refused and never read beyond its end.
TEST(CPSelection, DamagedSelectionsAreRefused) {
    for (const CPDataEncoding& enc : kEncodings) {
        Builder b{enc};
        b.Add(kCPSelectionAnd, 1, b.Range(false, b.Double(0), b.Double(100)));
        b.Add(kCPSelectionOr, 2, b.List(kCPSelectionListAny, {b.Text("abc"), b.Comp(5)}));
        b.Add(kCPSelectionAnd, 3, b.Date(1000));
        ASSERT_TRUE(IsValidSelection(b.selection, enc));
        const std::vector<uint8_t> full = Bytes(b.selection);
        for (size_t n = 0; n < full.size(); ++n) {
            Handle cut = CPNewHandle(full.data(), n);
            EXPECT_FALSE(IsValidSelection(cut, enc)) << n;
            CPSelection header{0, 0, 3};
            uint32_t offset = 4;
            Probe probe{50};
            EXPECT_FALSE(ApplySelection(&probe, nullptr, cut, enc, header, &offset, &NumberTest)) << n;
            CPSelectionCriteria c;
            uint32_t at = 0;
            FindSelectionCriteria(cut, enc, 3, &c, &at);
            CPDisposeHandle(cut);
        }
        // One byte changed at a time: a size, a count or a version that no longer fits.
        struct Patch {
            size_t at;
            uint8_t value;
        };
        const size_t countLow = b.Swap() ? 3 : 2;
        const Patch patches[] = {{0, 1}, {countLow, 9}, {4, 1}, {10, 1}};
        for (const Patch& p : patches) {
            std::vector<uint8_t> bytes = full;
            bytes[p.at] = p.value;
            Handle bad = CPNewHandle(bytes.data(), bytes.size());
            EXPECT_FALSE(IsValidSelection(bad, enc)) << p.at;
            CPDisposeHandle(bad);
        }
        // The last parameter claims more content than the handle holds.
        std::vector<uint8_t> longer = full;
        const size_t sizeAt = full.size() - 4 - 4 + (b.Swap() ? 3 : 0);
        longer[sizeAt] = 5;
        Handle bad = CPNewHandle(longer.data(), longer.size());
        EXPECT_FALSE(IsValidSelection(bad, enc));
        CPDisposeHandle(bad);
    }
    EXPECT_FALSE(IsValidSelection(nullptr, CPMacIntelEncoding()));
    CPSelection header;
    uint32_t offset = 0;
    EXPECT_FALSE(GetSelection(nullptr, CPMacIntelEncoding(), &header, &offset));
}
