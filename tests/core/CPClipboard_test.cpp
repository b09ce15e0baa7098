#include "core/CPClipboard.h"

#include "core/CPCoreHooks.h"
#include "core/CPHandle.h"
#include "core/CPStream.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Scrap(uint32_t flavor) {
    Handle h = nullptr;
    if (!CPGetScrapData(flavor, &h)) return "<none>";
    std::string s(*h, CPGetHandleSize(h));
    CPDisposeHandle(h);
    return s;
}

// Counts what reaches the installed clipboard and fails every put.
class FailingClipboard : public CPInProcessClipboard {
public:
    int16_t Put(uint32_t, const void*, uint32_t) override { return kMemFullErr; }
};

} // namespace

TEST(CPClipboard, PutReplacesTheWholeClipboard) {
    const uint32_t text = CPFourCC("TEXT"), pict = CPFourCC("PICT");
    EXPECT_EQ(CPPutToScrap(pict, "pic", 3), kNoErr);
    EXPECT_EQ(CPPutToScrap(text, "bonjour", 7), kNoErr);
    EXPECT_TRUE(CPScrapAvailable(text));
    EXPECT_FALSE(CPScrapAvailable(pict));
    EXPECT_EQ(Scrap(text), "bonjour");

    // A given handle is resized to the flavor's size.
    Handle h = CPNewHandle(100);
    ASSERT_TRUE(CPGetScrapData(text, &h));
    EXPECT_EQ(std::string(*h, CPGetHandleSize(h)), "bonjour");

    // A flavor the clipboard lacks leaves the handle as it was.
    EXPECT_FALSE(CPGetScrapData(pict, &h));
    EXPECT_EQ(std::string(*h, CPGetHandleSize(h)), "bonjour");
    CPDisposeHandle(h);
    Handle none = nullptr;
    EXPECT_FALSE(CPGetScrapData(pict, &none));
    EXPECT_EQ(none, nullptr);
}

TEST(CPClipboard, HandlesAndStreams) {
    const uint32_t flavor = CPFourCC("XMD ");
    EXPECT_EQ(CPPutToScrap(flavor, Handle(nullptr)), kNoErr);
    EXPECT_TRUE(CPScrapAvailable(flavor));
    EXPECT_EQ(Scrap(flavor), "");

    CPStackHandle data("abc\0def", 7);
    EXPECT_EQ(CPPutToScrap(flavor, data.Get()), kNoErr);
    EXPECT_EQ(Scrap(flavor), std::string("abc\0def", 7));

    CPHandleStream stream;
    stream.WriteData("ligne 1\rligne 2", 15);
    EXPECT_EQ(CPPutToScrap(stream), kNoErr);
    EXPECT_FALSE(CPScrapAvailable(flavor));
    EXPECT_EQ(Scrap(CPFourCC("TEXT")), "ligne 1\rligne 2");
}

TEST(CPClipboard, InstalledClipboardGetsEveryRequest) {
    FailingClipboard failing;
    gCoreHooks.clipboard = &failing;
    EXPECT_EQ(CPPutToScrap(CPFourCC("TEXT"), "x", 1), kMemFullErr);
    EXPECT_FALSE(CPScrapAvailable(CPFourCC("TEXT")));
    gCoreHooks.clipboard = nullptr;
}
