#include "core/CPCrypt.h"
#include "tests/support/TestStrings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

bool SameKey(const CPScramblerKey& a, const CPScramblerKey& b) {
    return a.offset == b.offset && a.seed == b.seed && a.multiplier == b.multiplier &&
           a.increment == b.increment;
}

// Puts the default key back whatever the test did.
struct DefaultKey {
    DefaultKey() { CPSetScramblerKey(CPDefaultScramblerKey()); }
    ~DefaultKey() { CPSetScramblerKey(CPDefaultScramblerKey()); }
};

} // namespace

TEST(CPCRC16, ArcCheckValueAndContinuation) {
    const char* check = "123456789";
    EXPECT_EQ(CPCRC16(check, 9), 0xBB3D);
    EXPECT_EQ(CPCRC16(check, 0), 0);
    EXPECT_EQ(CPCRC16(CPCRC16(check, 4), check + 4, 5), 0xBB3D);
    const unsigned char one = 0x01;
    EXPECT_EQ(CPCRC16(&one, 1), 0xC0C1);
}

// Sixteen, then eight bytes are folded in at a time: every length and alignment,
// continued from any value, agrees with the CRC worked out bit by bit.
TEST(CPCRC16, FoldingSeveralBytesAtOnceAgreesBitByBit) {
    std::vector<uint8_t> bytes(80);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(i * 37 + 11);
    const auto bitwise = [](uint16_t crc, const uint8_t* p, size_t n) {
        for (size_t i = 0; i < n; ++i) {
            crc ^= p[i];
            for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? uint16_t((crc >> 1) ^ 0xA001) : uint16_t(crc >> 1);
        }
        return crc;
    };
    for (size_t from = 0; from < 8; ++from)
        for (size_t n = 0; from + n <= bytes.size(); ++n)
            for (uint16_t seed : {uint16_t(0), uint16_t(0xBEEF)})
                ASSERT_EQ(CPCRC16(seed, bytes.data() + from, n), bitwise(seed, bytes.data() + from, n))
                    << "from " << from << ", " << n << " bytes";
}

TEST(CPCryptString, RoundTripForEveryLength) {
    DefaultKey key;
    for (short version : {short(kCPCryptNone), short(kCPCryptV1)}) {
        for (int length = 0; length <= 255; ++length) {
            std::string plain(size_t(length), '\0');
            for (int i = 0; i < length; ++i)
                plain[size_t(i)] = char((i * 37 + length) & 0xFF);
            Pascal p(plain);
            unsigned char stored[256], back[256];
            CPCryptString(p.b, version, stored);
            ASSERT_EQ(stored[0], length);
            CPUncryptString(stored, version, back);
            ASSERT_EQ(std::memcmp(back, p.b, size_t(length) + 1), 0)
                << "version " << version << " length " << length;
            if (version == kCPCryptNone) {
                ASSERT_EQ(std::memcmp(stored, p.b, size_t(length) + 1), 0);
            }

            // In place, both ways.
            Pascal inPlace(plain);
            CPCryptString(inPlace.b, version, inPlace.b);
            ASSERT_EQ(std::memcmp(inPlace.b, stored, size_t(length) + 1), 0);
            CPUncryptString(inPlace.b, version, inPlace.b);
            ASSERT_EQ(inPlace.str(), plain);
        }
    }
}

TEST(CPCryptString, StoredFormOfVersion1IsFixed) {
    // Documents keep this form: a change of key or algorithm must show up here.
    DefaultKey key;
    Pascal plain("motdepasse");
    unsigned char stored[256];
    CPCryptString(plain.b, kCPCryptV1, stored);
    const unsigned char expected[] = {10, 0x85, 0x65, 0x27, 0x8B, 0x5F, 0x28, 0xE9, 0xE3, 0xCC, 0x59};
    EXPECT_EQ(std::memcmp(stored, expected, sizeof expected), 0)
        << ::testing::PrintToString(std::vector<int>(stored, stored + 11));

    // Another key gives another stored form, and still reads back.
    CPSetScramblerKey({0x01, 0x12345678, 0x0019660D, 0x3C6EF35F});
    unsigned char other[256], back[256];
    CPCryptString(plain.b, kCPCryptV1, other);
    EXPECT_NE(std::memcmp(other, stored, 11), 0);
    CPUncryptString(other, kCPCryptV1, back);
    EXPECT_EQ(std::memcmp(back, plain.b, 11), 0);
}

TEST(CPCryptString, UnknownVersionsGiveEmpty) {
    Pascal plain("secret");
    for (short version : {short(2), short(-1), short(255)}) {
        unsigned char out[256];
        std::memset(out, 0x55, sizeof out);
        CPCryptString(plain.b, version, out);
        EXPECT_EQ(out[0], 0);
        std::memset(out, 0x55, sizeof out);
        CPUncryptString(plain.b, version, out);
        EXPECT_EQ(out[0], 0);
    }
    EXPECT_EQ(CPCryptStringVersion, kCPCryptV1);
}

TEST(CPCryptData, AppliedTwiceRestoresAndStaysInsideTheBuffer) {
    DefaultKey key;
    for (size_t length = 0; length <= 9; ++length) {
        std::vector<uint8_t> buffer(length + 8, 0xEE);
        for (size_t i = 0; i < length; ++i)
            buffer[4 + i] = uint8_t(i * 11);
        const std::vector<uint8_t> original = buffer;
        CPCryptData(buffer.data() + 4, length, 0xCAFE);
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(buffer[i], 0xEE);
            EXPECT_EQ(buffer[4 + length + i], 0xEE);
        }
        if (length) {
            EXPECT_NE(buffer, original) << length;
        }
        CPUncryptData(buffer.data() + 4, length, 0xCAFE);
        EXPECT_EQ(buffer, original) << length;
    }
}

TEST(CPScramblerKey, ReadFromTheEnvironmentOnce) {
    // Each case runs in a fresh process, where the key has not been read yet.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("KAMBRIO_PASSWORD_SCRAMBLER_KEY", "1f:DEADBEEF:5:7", 1);
            const CPScramblerKey read = CPGetScramblerKey();
            setenv("KAMBRIO_PASSWORD_SCRAMBLER_KEY", "2:3:4:5", 1);
            bool ok = SameKey(read, {0x1F, 0xDEADBEEF, 5, 7}) && SameKey(CPGetScramblerKey(), read) &&
                      PseudoRandom(1) == 12;
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    for (const char* bad : {"100:1:1:1", "1:2:3", "1:2:3:4:5", "1:2:3:x", "", "1:100000000:1:1"}) {
        EXPECT_EXIT(
            {
                setenv("KAMBRIO_PASSWORD_SCRAMBLER_KEY", bad, 1);
                std::exit(SameKey(CPGetScramblerKey(), CPDefaultScramblerKey()) ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "KAMBRIO_PASSWORD_SCRAMBLER_KEY")
            << bad;
    }
}
