#include "core/CPException.h"
#include "core/CPHandle.h"
#include "core/CPStateSavers.h"
#include "core/CPString.h"
#include "platform/MacRoman.h"
#include "platform/UserInteraction.h"
#include "platform/event/PlatformInputEnd.h"
#include "platform/wm/PlatformResponder.h"
#include "tests/support/TestStrings.h"

#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <string>

namespace {

std::string ListText(short list, short index) {
    CPString s(list, index);
    return Text(s);
}

} // namespace

TEST(CPException, ConstructorsGiveCodeAndText) {
    const std::string generic = ListText(258, 1);
    ASSERT_FALSE(generic.empty());
    EXPECT_EQ(CPException(short(-43)).GetError(), -43);
    EXPECT_EQ(Text(CPException(short(-43)).GetErrorStr()), generic);

    CPException fromList(short(258), short(2));
    EXPECT_EQ(fromList.GetError(), 1);
    EXPECT_EQ(Text(fromList), ListText(258, 2));

    CPException coded(short(-108), short(258), short(2));
    EXPECT_EQ(short(coded), -108);
    EXPECT_EQ(Text(coded.GetErrorStr()), ListText(258, 2));

    CPString message("Fichier introuvable");
    EXPECT_EQ(CPException(static_cast<const unsigned char*>(message)).GetError(), 1);
    EXPECT_EQ(Text(CPException(short(7), message).GetErrorStr()), "Fichier introuvable");
}

TEST(CPException, WhatGivesTheMessageWordsInUTF8) {
    // Caught as a standard exception, it reads as the alert would: the list's text,
    // or the message given, its Mac Roman letters in UTF-8.
    const std::exception& fromList = CPException(short(-108), short(258), short(2));
    EXPECT_EQ(std::string(fromList.what()), PlatformMacRomanToUTF8(ListText(258, 2)));
    EXPECT_FALSE(std::string(fromList.what()).empty());
    try {
        throw CPException(short(-43), PStr("Op\x8Eration \xC7 d\x8Eplacer \xC9").data);
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Op\u00E9ration \u00AB d\u00E9placer \u2026");
    }
    // Nothing given: no words, and still a string to read.
    EXPECT_STREQ(CPException(short(1), static_cast<const unsigned char*>(nullptr)).what(), "");
    // The longest message in characters that each take three bytes.
    unsigned char longest[256];
    longest[0] = 255;
    std::memset(longest + 1, 0xC9, 255);
    const CPException full(longest);
    EXPECT_EQ(std::strlen(full.what()), 255u * 3);
    const CPException copy = full;
    EXPECT_STREQ(copy.what(), full.what());
}

TEST(CPException, CatchPatternShowsWhatWasThrown) {
    PlatformScriptedInteraction ui;
    PlatformScopedUI scope(ui);
    const std::string prefix = ListText(261, 3), middle = ListText(261, 4);

    // A message alone carries code 1 and is shown with it; the space before the last
    // character becomes a no-break space.
    CPString message("Compte introuvable !");
    EXPECT_FALSE(CPTryAction([&] { throw CPException(static_cast<const unsigned char*>(message)); }));
    // A bare code is shown with the generic text.
    EXPECT_FALSE(CPTryAction([] { throw short(-39); }));
    // Anything else: the generic alert without a code.
    EXPECT_FALSE(CPTryAction([] { throw 3.5; }));
    // Zero, in either form, shows nothing (a cancel).
    EXPECT_FALSE(CPTryAction([] { throw short(0); }));
    EXPECT_FALSE(CPTryAction([] { throw CPException(short(0)); }));
    EXPECT_TRUE(CPTryAction([] {}));

    ASSERT_EQ(ui.requests.size(), 3u);
    EXPECT_EQ(ui.requests[0].message.listId, 261);
    EXPECT_EQ(ui.requests[0].message.text, prefix + "1" + middle + "Compte introuvable\xCA!");
    EXPECT_EQ(ui.requests[1].message.text, prefix + "-39" + middle + ListText(258, 1));
    EXPECT_EQ(ui.requests[2].message.listId, 258);
    EXPECT_EQ(ui.requests[2].message.index, 1);
    EXPECT_EQ(ui.requests[2].message.text, ListText(258, 1));
}

TEST(CPException, CatchPatternReportsMemoryExhausted) {
    // Out of memory is never shown as an unknown failure.
    PlatformScriptedInteraction ui;
    PlatformScopedUI scope(ui);
    EXPECT_FALSE(CPTryAction([] { throw std::bad_alloc(); }));
    ASSERT_EQ(ui.requests.size(), 1u);
    EXPECT_EQ(ui.requests[0].message.listId, 258);
    EXPECT_EQ(ui.requests[0].message.index, 2);
}

TEST(CPException, TheEndOfAScriptsInputIsKeptForTheHarnessNotShown) {
    // No failure of the action to show: the run's, kept for the harness to report with
    // the loop that waited.
    PlatformScriptedInteraction ui;
    PlatformScopedUI scope(ui);
    PlatformTakeInputEndedWithin();
    EXPECT_FALSE(CPTryAction([] { throw PlatformInputExhausted("modal loop of 'Saisie' waiting; script ended"); }));
    EXPECT_TRUE(ui.requests.empty());
    EXPECT_EQ(PlatformTakeInputEndedWithin(), "modal loop of 'Saisie' waiting; script ended");
    EXPECT_EQ(PlatformTakeInputEndedWithin(), "");
}

TEST(CPException, TheKitWritesTheReasonOfWhatItCaught) {
    // Caught at the kit's boundary, a program error is named by its code and text.
    testing::internal::CaptureStderr();
    PlatformGuardCallback("table view", [] { throw CPException(short(-43), PStr("Fichier introuvable").data); });
    PlatformGuardCallback("table view", [] { throw short(-39); });
    const std::string written = testing::internal::GetCapturedStderr();
    EXPECT_NE(written.find("table view failed: error -43: Fichier introuvable"), std::string::npos) << written;
    EXPECT_NE(written.find("table view failed: error -39"), std::string::npos) << written;
    EXPECT_EQ(written.find("unknown exception"), std::string::npos) << written;
}

TEST(CPHandle, HelpersAllocateZeroFilledAndCopy) {
    Handle h = CPNewHandle(16);
    EXPECT_EQ(CPGetHandleSize(h), 16u);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ((*h)[i], 0);
    std::memcpy(*h, "abcd", 4);
    CPSetHandleSize(h, 4);
    CPAddToHandle(h, "efg", 3);
    CPAddToHandle(h, h); // appending a handle to itself
    EXPECT_EQ(std::string(*h, CPGetHandleSize(h)), "abcdefgabcdefg");
    Handle copy = CPNewHandle(h);
    EXPECT_EQ(std::string(*copy, CPGetHandleSize(copy)), "abcdefgabcdefg");
    CPSetHandleSize(copy, 20); // grown bytes are zero
    EXPECT_EQ((*copy)[19], 0);
    CPDisposeHandle(h);
    EXPECT_EQ(h, nullptr);
    CPDisposeHandle(copy);

    Handle none = nullptr;
    EXPECT_EQ(CPGetHandleSize(none), 0u);
    CPSetHandleSize(none, 10); // nothing for a null handle
    CPDisposeHandle(none);
}

TEST(CPHandle, OutOfMemoryThrowsTheMemoryError) {
    Handle h = CPNewHandle(8);
    PlatformSetAllocationFailure(true);
    try {
        CPNewHandle(size_t(10));
        ADD_FAILURE() << "no exception";
    } catch (const CPException& e) {
        EXPECT_EQ(e.GetError(), kMemFullErr);
        EXPECT_EQ(Text(e.GetErrorStr()), ListText(258, 2));
    }
    EXPECT_THROW(CPSetHandleSize(h, 1000), CPException);
    EXPECT_EQ(CPGetHandleSize(h), 8u); // a failed resize keeps the former size
    EXPECT_THROW(CPStackPtr(64), CPException);
    EXPECT_THROW(CPStackHandle(size_t(64)), CPException);
    PlatformSetAllocationFailure(false);
    CPDisposeHandle(h);
}

TEST(CPHandle, LockHolderRestoresTheFormerState) {
    CPStackHandle h(size_t(4));
    {
        CPStackHandleLock lock(h);
        EXPECT_TRUE(PlatformIsHandleLocked(h));
    }
    EXPECT_FALSE(PlatformIsHandleLocked(h));
    PlatformHLock(h);
    { CPStackHandleLock lock(h); }
    EXPECT_TRUE(PlatformIsHandleLocked(h)); // locked before, locked after
    PlatformHUnlock(h);
    { CPStackHandleLock lock(nullptr); } // ignored

    // A locked handle does not move: growing it past its room fails instead.
    PlatformHLock(h);
    EXPECT_THROW(CPSetHandleSize(h, 1 << 20), CPException);
    PlatformHUnlock(h);
    CPSetHandleSize(h, 1 << 20);
    EXPECT_EQ(CPGetHandleSize(h), size_t(1) << 20);

    CPStackPtr buffer(32);
    EXPECT_EQ(buffer[0], 0);
}

TEST(CPStateSavers, RestoreWhatTheySaved) {
    PlatformGrafPort port, other;
    port.foreColor = {1, 2, 3};
    {
        SGrafPort saver(&port);
        EXPECT_EQ(PlatformGetPort(), &port);
        {
            SGraphicState state(&other);
            other.text.size = 9;
            other.pen.mode = 11;
            EXPECT_EQ(PlatformGetPort(), &other);
        }
        EXPECT_EQ(other.text.size, 12);
        EXPECT_EQ(other.pen.mode, 8);
        EXPECT_EQ(PlatformGetPort(), &port);
        {
            SColorState colors(PlatformRGBColor{9, 9, 9}, PlatformRGBColor{});
            EXPECT_EQ(port.foreColor, (PlatformRGBColor{9, 9, 9}));
        }
        EXPECT_EQ(port.foreColor, (PlatformRGBColor{1, 2, 3}));
        { SPenState pen(true); }
    }

    // On a port of 1 or 2 bits the colours are not saved, so nothing is restored.
    port.pixelDepth = 2;
    {
        SColorState colors(&port);
        port.foreColor = {7, 7, 7};
    }
    EXPECT_EQ(port.foreColor, (PlatformRGBColor{7, 7, 7}));

    // Clipping ends unclipped, whatever it was before; the origin comes back.
    port.clip = {10, 10, 20, 20};
    { SGrafClipping clip(&port, PlatformRect{1, 1, 5, 5}); }
    EXPECT_EQ(port.clip, port.bounds);
    const PlatformRect bounds = port.bounds;
    {
        SGrafOrigin origin(&port, 100, 50);
        EXPECT_EQ(port.bounds.left, 100);
        EXPECT_EQ(port.bounds.top, 50);
    }
    EXPECT_EQ(port.bounds, bounds);

    PlatformUseResFile(3);
    {
        SResRefNum res(7);
        EXPECT_EQ(PlatformCurResFile(), 7);
    }
    EXPECT_EQ(PlatformCurResFile(), 3);
}

#include "../support/TempFolder.h"

TEST(CPStateSavers, ResourceFileAndEventDescriptorAreReleased) {
    TempFolder folder;
    FSSpec spec = folder.Spec("doc");
    PlatformCreateResFile(spec);
    int16_t refNum;
    {
        SOpenResFile file(spec, 3);
        refNum = file;
        ASSERT_NE(refNum, -1);
        EXPECT_EQ(PlatformOpenResFile(spec, 3), refNum);  // still open: the same number
    }
    // Closed at scope end: opening again is a fresh open that works.
    {
        SOpenResFile again(spec, 3);
        EXPECT_NE(int16_t(again), -1);
    }
    { SOpenResFile missing(folder.Spec("absent"), 1); EXPECT_EQ(int16_t(missing), -1); }

    AEDesc desc;
    ASSERT_EQ(PlatformAECreateDesc(CPFourCC("TEXT"), "abc", 3, &desc), 0);
    {
        SAEDesc holder(desc);
        EXPECT_EQ(holder.Get().data, "abc");
    }
    PlatformAEDisposeDesc(&desc);
}
