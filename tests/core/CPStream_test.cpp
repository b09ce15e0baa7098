#include "core/CPStream.h"

#include "core/CPException.h"
#include "core/CPHandle.h"
#include "core/CPString.h"
#include "tests/support/ThrownCode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Contents(Handle h) {
    size_t n = CPGetHandleSize(h);
    return n ? Bytes(*h, *h + n) : Bytes();
}

TEST(CPStream, TypedWritesAreHostOrderAndVersionsFollowTheEncoding) {
    struct Case {
        const char* name;
        std::function<void(CPStream&)> write;
        Bytes expected;
    };
    const std::vector<Case> cases = {
        {"long", [](CPStream& s) { s.WriteLong(int32_t(1)); }, {1, 0, 0, 0}},
        {"short", [](CPStream& s) { s.WriteShort(int16_t(0x0102)); }, {2, 1}},
        {"bool", [](CPStream& s) { s.WriteBool(true); }, {1}},
        {"version big-endian", [](CPStream& s) { s.WriteVersion(1, CPMacPowerPCEncoding()); }, {0, 0, 0, 1}},
        {"version windows", [](CPStream& s) { s.WriteVersion(1, CPWindowsEncoding()); }, {1, 0, 0, 0}},
        {"string", [](CPStream& s) { s.WriteString(CPString("ab")); }, {2, 'a', 'b'}},
        {"null handle", [](CPStream& s) { s.WriteHandle(nullptr, CPMacPowerPCEncoding()); }, {0, 0, 0, 0}},
        {"handle big-endian",
         [](CPStream& s) {
             CPStackHandle h("xyz", 3);
             s.WriteHandle(h, CPMacPowerPCEncoding());
         },
         {0, 0, 0, 3, 'x', 'y', 'z'}},
    };
    for (const Case& c : cases) {
        CPHandleStream stream;
        c.write(stream);
        EXPECT_EQ(Contents(stream), c.expected) << c.name;
        // The same bytes through a pointer stream.
        Bytes buffer(c.expected.size() + 4, 0xEE);
        CPPtrStream ptr(buffer.data(), uint32_t(buffer.size()));
        c.write(ptr);
        EXPECT_EQ(Bytes(buffer.begin(), buffer.begin() + long(c.expected.size())), c.expected) << c.name;
    }
}

TEST(CPStream, TypedReadsGiveBackWhatWasWritten) {
    CPHandleStream stream;
    stream.WriteChar('k');
    stream.WriteShort(uint16_t(0xBEEF));
    stream.WriteLong(int32_t(-5));
    stream.WriteDouble(12.5);
    stream.WriteVersion(7, CPMacPowerPCEncoding());
    stream.WriteString(CPString("texte"));
    stream.SetMarker(0, kCPFromStart);

    char c;
    uint16_t s;
    int32_t l;
    double d;
    uint32_t version;
    CPString text;
    stream.ReadChar(c);
    stream.ReadShort(s);
    stream.ReadLong(l);
    stream.ReadDouble(d);
    stream.ReadVersion(version, CPMacPowerPCEncoding());
    stream.ReadString(text);
    EXPECT_EQ(c, 'k');
    EXPECT_EQ(s, 0xBEEF);
    EXPECT_EQ(l, -5);
    EXPECT_EQ(d, 12.5);
    EXPECT_EQ(version, 7u);
    EXPECT_EQ(std::string(text.Chars(), size_t(text.GetLength())), "texte");
    EXPECT_EQ(stream.GetMarker(), stream.GetLength());

    // Any non-zero byte is true; the raw form keeps the byte.
    uint8_t raw[] = {0x40};
    CPPtrStream ptr(raw, 1);
    bool b = false;
    ptr.ReadBool(b);
    EXPECT_TRUE(b);
    ptr.SetMarker(0, kCPFromStart);
    uint8_t byte = 0;
    ptr.ReadBool(byte);
    EXPECT_EQ(byte, 0x40);
}

TEST(CPStream, ReadHandleChecksTheSizeBeforeAllocating) {
    // Size 0: a new handle and an existing one both end at size 0, nothing more is read.
    uint8_t zero[] = {0, 0, 0, 0, 9};
    CPPtrStream s1(zero, sizeof zero);
    Handle h = nullptr;
    s1.ReadHandle(&h, CPMacPowerPCEncoding());
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(CPGetHandleSize(h), 0u);
    CPSetHandleSize(h, 12);
    s1.SetMarker(0, kCPFromStart);
    s1.ReadHandle(&h, CPMacPowerPCEncoding());
    EXPECT_EQ(CPGetHandleSize(h), 0u);
    EXPECT_EQ(s1.GetMarker(), 4);
    CPDisposeHandle(h);

    // A size of 2^31 in a 9-byte stream is an error, not an allocation.
    uint8_t huge[] = {0x80, 0, 0, 0, 1, 2, 3, 4, 5};
    CPPtrStream s2(huge, sizeof huge);
    Handle none = nullptr;
    EXPECT_EQ(ThrownCode([&] { s2.ReadHandle(&none, CPMacPowerPCEncoding()); }), kEofErr);
    EXPECT_EQ(none, nullptr);

    // Little-endian size under the native encoding.
    uint8_t ok[] = {2, 0, 0, 0, 'h', 'i'};
    CPPtrStream s3(ok, sizeof ok);
    s3.ReadHandle(&none, CPMacIntelEncoding());
    EXPECT_EQ(Contents(none), (Bytes{'h', 'i'}));
    CPDisposeHandle(none);
}

TEST(CPStream, ShortStringsAndPeeks) {
    // A length byte promising more than the stream holds gives what was there.
    uint8_t bytes[] = {5, 'a', 'b'};
    CPPtrStream stream(bytes, sizeof bytes);
    Str255 s;
    stream.ReadPString(s);
    EXPECT_EQ(s[0], 2);
    EXPECT_EQ(s[1], 'a');

    stream.SetMarker(1, kCPFromStart);
    char peek[2];
    int32_t n = 2;
    stream.PeekData(peek, &n);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(peek[1], 'b');
    EXPECT_EQ(stream.GetMarker(), 1);

    // ReadData () takes GetLength bytes from the marker into a new handle.
    stream.SetMarker(0, kCPFromStart);
    CPStackHandle all(stream.ReadData());
    EXPECT_EQ(Contents(all), (Bytes{5, 'a', 'b'}));
}

TEST(CPPtrStream, TransfersAreClampedToTheBlock) {
    Bytes block(8, 0);
    CPPtrStream stream(block.data(), 8);
    stream.SetMarker(6, kCPFromStart);
    int32_t count = 4;
    stream.WriteData("wxyz", &count);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(block[6], 'w');
    EXPECT_EQ(block[7], 'x');
    EXPECT_EQ(stream.GetMarker(), 8);

    // At the end a read moves nothing and leaves the destination untouched.
    char out[3] = {'-', '-', '-'};
    count = 3;
    stream.ReadData(out, &count);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(out[0], '-');

    // SetLength does nothing; a marker before the block moves nothing.
    stream.SetLength(100);
    EXPECT_EQ(stream.GetLength(), 8);
    stream.SetMarker(-4, kCPFromStart);
    count = 4;
    stream.ReadData(out, &count);
    EXPECT_EQ(count, 0);
    stream.SetMarker(12, kCPFromEnd);
    count = 1;
    stream.WriteData("!", &count);
    EXPECT_EQ(count, 0);
    stream.SetMarker(2, kCPFromEnd);
    EXPECT_EQ(stream.GetMarker(), 6);
    stream.SetMarker(-1, kCPFromMarker);
    EXPECT_EQ(stream.GetMarker(), 5);
}

TEST(CPHandleStream, MarkerAndLength) {
    CPHandleStream stream;
    stream.SetMarker(100, kCPFromStart);
    EXPECT_EQ(stream.GetLength(), 100);
    EXPECT_EQ(stream.GetMarker(), 100);
    stream.SetLength(10);
    EXPECT_EQ(stream.GetMarker(), 10);

    stream.SetMarker(4, kCPFromEnd);
    EXPECT_EQ(stream.GetMarker(), 6);
    stream.SetMarker(11, kCPFromEnd); // beyond the length: the start
    EXPECT_EQ(stream.GetMarker(), 0);
    stream.SetMarker(3, kCPFromMarker);
    stream.SetMarker(-10, kCPFromMarker); // never before the start
    EXPECT_EQ(stream.GetMarker(), 0);

    // A write beyond the end grows the handle; reads stop at the end.
    stream.SetMarker(8, kCPFromStart);
    stream.WriteData("abcd", 4);
    EXPECT_EQ(stream.GetLength(), 12);
    stream.SetMarker(10, kCPFromStart);
    char out[4] = {};
    int32_t count = 4;
    stream.ReadData(out, &count);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(out[0], 'c');
}

TEST(CPHandleStream, HandleOwnership) {
    // No handle until the first write, then one the stream owns.
    CPHandleStream lazy(false, true);
    EXPECT_EQ(static_cast<Handle>(lazy), nullptr);
    EXPECT_EQ(lazy.GetHandleCopy(), nullptr);
    lazy.WriteLong(uint32_t(3));
    EXPECT_EQ(lazy.GetLength(), 4);

    // A handle that is not owned survives the stream and SetHandle.
    Handle mine = CPNewHandle("abc", 3);
    {
        CPHandleStream stream(mine, false);
        stream.SetMarker(2, kCPFromStart);
        stream.SetHandle(mine, false);
        EXPECT_EQ(stream.GetMarker(), 0);
        Handle copy = stream.GetHandleCopy();
        EXPECT_NE(copy, mine);
        EXPECT_EQ(Contents(copy), (Bytes{'a', 'b', 'c'}));
        CPDisposeHandle(copy);
        // Taking an owned handle: the stream disposes of it (checked by the sanitizer).
        stream.SetHandle(CPNewHandle(size_t(5)), true);
        EXPECT_EQ(stream.GetLength(), 5);
    }
    EXPECT_EQ(CPGetHandleSize(mine), 3u);

    // Writing one memory stream into another: the bytes alone.
    CPHandleStream source(CPNewHandle("12", 2), true);
    CPHandleStream target;
    target.WriteHandleStream(source);
    EXPECT_EQ(Contents(target), (Bytes{'1', '2'}));
    CPDisposeHandle(mine);
}

} // namespace
