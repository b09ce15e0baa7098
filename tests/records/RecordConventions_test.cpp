#include "records/Operation.h"
#include "records/RecordConventions.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(RecordConventions, SwapHelpersReverseBytes) {
    EXPECT_EQ(CPByteSwap(uint16_t(0x1234)), 0x3412);
    EXPECT_EQ(CPByteSwap(int16_t(-2)), int16_t(0xFEFF));
    EXPECT_EQ(CPByteSwap(uint32_t(0x11223344)), 0x44332211u);
    EXPECT_EQ(CPByteSwap(uint64_t(0x0102030405060708)), 0x0807060504030201u);
    const double d = -1234.5;
    const double swapped = CPByteSwap(d);
    unsigned char a[8], b[8];
    std::memcpy(a, &d, 8);
    std::memcpy(b, &swapped, 8);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(a[i], b[7 - i]);
    EXPECT_EQ(CPByteSwap(swapped), d);
}

TEST(RecordConventions, DatesMoveWithTheDateBaseButNoDateStaysZero) {
    Operation op;
    op.date = 3'000'000'000u;
    op.datePointe = 0;
    op.Encode(CPWindowsEncoding());
    EXPECT_EQ(+op.date, 3'000'000'000u - 2082844800u);
    EXPECT_EQ(+op.datePointe, 0u);
    op.Decode(CPWindowsEncoding());
    EXPECT_EQ(+op.date, 3'000'000'000u);
    EXPECT_EQ(+op.datePointe, 0u);
}

TEST(RecordConventions, NativeEncodingLeavesARecordAsItIs) {
    Operation op;
    CPRecordSetText(op.libelle, sizeof op.libelle, "\x8E");
    op.montant = 12.5;
    unsigned char before[sizeof op];
    std::memcpy(before, static_cast<void*>(&op), sizeof op);
    op.Encode(CPMacIntelEncoding());
    EXPECT_EQ(std::memcmp(before, static_cast<void*>(&op), sizeof op), 0);
}

// A damaged length byte never lets a conversion run into the next fields or past
// the record; reading cuts it to the field's capacity.
TEST(RecordConventions, TextLengthBeyondItsFieldIsCutOnRead) {
    SousOperation line;
    line.libelle[0] = 0xFF;
    std::memset(line.libelle + 1, 0x8E, sizeof line.libelle - 1);
    line.montant = 2.5;
    line.tva = 3;
    line.Decode(CPWindowsEncoding());
    EXPECT_EQ(+line.libelle[0], 99);
    EXPECT_EQ(+line.montant, 2.5);
    EXPECT_EQ(+line.tva, 3);

    Operation op; // noPiece ends 3 bytes before the end of the record
    op.noPiece[0] = 0xFF;
    op.pourcentagePerso = 0x1234;
    op.Encode(CPWindowsEncoding());
    op.Decode(CPWindowsEncoding());
    EXPECT_EQ(+op.noPiece[0], 12);
    EXPECT_EQ(+op.pourcentagePerso, 0x1234);
}

TEST(RecordConventions, SetTextCutsToTheField) {
    unsigned char field[6] = {};
    CPRecordSetText(field, sizeof field, "ABCDEFGH");
    EXPECT_EQ(+field[0], 5);
    EXPECT_EQ(std::memcmp(field + 1, "ABCDE", 5), 0);
}

} // namespace
