// The criteria builders, readers and comparators shared by the saved searches.
#include "core/CPHandle.h"
#include "records/VUVSelectionCriteria.h"
#include "tests/support/TestStrings.h"

#include <gtest/gtest.h>

namespace {

TEST(SelectionCriteria, Comparators) {
    // The reference amount is rounded to the decimals (2 without an open group).
    EXPECT_TRUE(SelectionTest(10.00, 10.004, kSelCompEqual));
    EXPECT_TRUE(SelectionTest(10.01, 10.004, kSelCompGreater));
    EXPECT_FALSE(SelectionTest(10.0001, 10.0, kSelCompGreater)); // exactly 0.0001 apart
    EXPECT_TRUE(SelectionTest(9.0, 10.0, kSelCompEndsWith));

    struct TextCase {
        const char* text;
        const char* reference;
        CPSelectionComparator comparator;
        bool result;
    };
    const TextCase texts[] = {
        {"R\x8Eparation", "REPAR", kSelCompBeginsWith, true},
        {"R\x8Ep", "R\x8Eparation", kSelCompBeginsWith, false},
        {"Facture cuisine", "  CUISINE ", kSelCompContains, true},
        {"Facture cuisine", "   ", kSelCompContains, false},
        {"Facture cuisine", "Cuisin\x8E", kSelCompEndsWith, true},
        {"\x8Ete", "ETE", kSelCompEqual, true},
        {"Martin", "Dupont", kSelCompGreater, true},
    };
    for (const TextCase& c : texts)
        EXPECT_EQ(SelectionTest(Pascal(c.text), Pascal(c.reference), c.comparator), c.result) << c.text;

    EXPECT_TRUE(SelectionTest(int32_t(0), kSelCompEqual));
    EXPECT_TRUE(SelectionTest(int32_t(-5), kSelCompEndsWith));
    EXPECT_FALSE(SelectionTest(int32_t(-5), kSelCompContains));
}

TEST(SelectionCriteria, KindsBecomeComparatorsAndReadBack) {
    const CPDataEncoding e = CPMacPowerPCEncoding();
    struct Case {
        CPSelectionSubject subject;
        int16_t kind;
        CPSelectionComparator comparator;
        bool negative;
    };
    // 1002 is one of the signed-amount subjects: "at most" is "not greater".
    const Case cases[] = {{500, 7, kSelCompEndsWith, false}, {1002, 7, kSelCompGreater, true},
                          {500, 6, kSelCompBeginsWith, false}, {500, 3, kSelCompEqual, true},
                          {500, 5, kSelCompNone, true}};
    for (const Case& c : cases) {
        CPStackHandle h(NewSelection(e));
        AddMontantRangeCriteria(h, e, kCPSelectionAnd, c.subject, c.kind, 12.5, 40);
        CPSelection header;
        uint32_t offset = 0;
        ASSERT_TRUE(GetSelection(h, e, &header, &offset));
        ASSERT_EQ(header.count, 1);
        CPSelectionCriteria criteria;
        ASSERT_TRUE(GetSelectionCriteria(h, e, &criteria, &offset));
        EXPECT_EQ(criteria.comparator, c.comparator) << c.kind;
        EXPECT_EQ(criteria.negative != 0, c.negative) << c.kind;
        int16_t kind = 1;
        double first = 0, second = 0;
        GetAbsMontantCriteria(h, e, criteria, &offset, &kind, &first, &second);
        EXPECT_EQ(kind, c.kind);
        EXPECT_EQ(first, 12.5);
        EXPECT_EQ(second, c.kind == 5 ? 40 : 0);
        EXPECT_EQ(offset, CPGetHandleSize(h));
    }
}

TEST(SelectionCriteria, PatternsListsAndMonths) {
    const CPDataEncoding e = CPWindowsEncoding();
    CPStackHandle h(NewSelection(e));
    unsigned char pattern[] = "\x0F" "pose\xC2\xC2" "d\r\x03\xE9pose\xC2";
    AddStringCriteria(h, e, kCPSelectionAnd, 700, pattern, kCPSelectionListAny);
    bool months[12] = {};
    AddMonthCriteria(h, e, 701, months); // no month: a list without element
    const bool all[12] = {true, true, true, true, true, true, true, true, true, true, true, true};
    AddMonthCriteria(h, e, 702, all);    // every month: nothing
    AddEtatFactureCriteria(h, e, 703, true, true, true);
    CPSelection header;
    uint32_t offset = 0;
    ASSERT_TRUE(GetSelection(h, e, &header, &offset));
    ASSERT_EQ(header.count, 2);
    CPSelectionCriteria criteria;
    ASSERT_TRUE(GetSelectionCriteria(h, e, &criteria, &offset));
    unsigned char read[256];
    uint8_t op = 0;
    GetStringCriteria(h, e, criteria, &offset, read, &op);
    EXPECT_EQ(Text(read), "pose\xC2" "d\xE9pose");
    EXPECT_EQ(op, kCPSelectionListAny);
    ASSERT_TRUE(GetSelectionCriteria(h, e, &criteria, &offset));
    months[4] = true;
    GetMonthCriteria(h, e, criteria, &offset, months);
    for (bool m : months) EXPECT_FALSE(m);
    EXPECT_EQ(offset, CPGetHandleSize(h));
}

} // namespace
