#include "core/CPHandle.h"
#include "core/CPString.h"
#include "core/CocoaStrings.h"

#include <gtest/gtest.h>

#include <string>

namespace {
std::string Text(const unsigned char* s) {
    return std::string(reinterpret_cast<const char*>(s + 1), s[0]);
}
std::string Bytes(Handle h) {
    return h ? std::string(*h, CPGetHandleSize(h)) : std::string("<null>");
}
} // namespace

TEST(CocoaStrings, PascalStringsBothWays) {
    EXPECT_EQ(stringWithPString(CPString("Soci\x8Et\x8E \xDB")), "Société €");
    EXPECT_EQ(stringWithPString(nullptr), "");
    Str255 buffer;
    EXPECT_EQ(stringToPString("Société €", buffer), buffer);
    EXPECT_EQ(Text(buffer), "Soci\x8Et\x8E \xDB");
    EXPECT_EQ(Text(stringToPString(std::string(300, 'a'), buffer)), std::string(254, 'a'));
    // No Mac Roman form, or not UTF-8 at all: empty.
    EXPECT_EQ(Text(stringToPString("prix 漢", buffer)), "");
    EXPECT_EQ(Text(stringToPString("\xFF", buffer)), "");
}

TEST(CocoaStrings, HandlesAndData) {
    Handle mac = CPNewHandle("caf\x8E\r", 5);
    EXPECT_EQ(stringWithHandle(mac, kCocoaMacRomanStringEncoding), "café\r");
    EXPECT_EQ(stringWithHandle(mac, kCocoaUTF8StringEncoding), ""); // 0x8E alone is no UTF-8
    EXPECT_EQ(stringWithHandle(nullptr, kCocoaMacRomanStringEncoding), "");
    Handle back = stringToHandleWithEncoding("café 漢", kCocoaMacRomanStringEncoding);
    EXPECT_EQ(Bytes(back), "caf\x8E ?"); // lossy
    Handle utf8 = stringToHandleWithEncoding("café", kCocoaUTF8StringEncoding);
    EXPECT_EQ(stringWithHandle(utf8, kCocoaUTF8StringEncoding), "café");

    // Mac Roman by default; nothing to convert gives no handle at all.
    Handle plain = stringToHandle("abc");
    EXPECT_EQ(Bytes(plain), "abc");
    CPDisposeHandle(plain);
    plain = stringToHandle("été");
    EXPECT_EQ(Bytes(plain), "\x8Et\x8E");
    CPDisposeHandle(plain);
    EXPECT_EQ(stringToHandle(""), nullptr);

    const CocoaData data = dataWithHandle(mac);
    EXPECT_EQ(std::string(data.begin(), data.end()), "caf\x8E\r");
    EXPECT_TRUE(dataWithHandle(nullptr).empty());
    Handle copy = dataToHandle(data);
    EXPECT_NE(copy, mac);
    EXPECT_EQ(Bytes(copy), "caf\x8E\r");
    Handle empty = dataToHandle({});
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(CPGetHandleSize(empty), 0u);
    for (Handle* h : {&mac, &back, &utf8, &copy, &empty})
        CPDisposeHandle(*h);
}
