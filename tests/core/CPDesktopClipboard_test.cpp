#include "core/CPDesktopClipboard.h"
#include "core/CPCoreHooks.h"
#include "platform/wm/PlatformPasteboard.h"

#include <gtest/gtest.h>

#include <string>

TEST(CPDesktopClipboard, TextGoesOutAsUtf8AndComesBackAsMacRoman) {
    PlatformPasteboard& board = PlatformPasteboard::Named("clipboard-test");
    CPDesktopClipboard clipboard(board);
    gCoreHooks.clipboard = &clipboard;

    const std::string roman = "Caf\x8E cr\x8Fme\r12,50 \xDB";  // café crème CR 12,50 €
    ASSERT_EQ(CPPutToScrap(CPFourCC("TEXT"), roman.data(), uint32_t(roman.size())), kNoErr);
    EXPECT_EQ(board.String(), std::optional<std::string>("Café crème\n12,50 €"));
    Handle h = nullptr;
    ASSERT_TRUE(CPGetScrapData(CPFourCC("TEXT"), &h));
    EXPECT_EQ(std::string(*h, PlatformGetHandleSize(h)), roman);
    PlatformDisposeHandle(h);

    // Another application's text: CRLF and LF end lines, what Mac Roman lacks is '?'.
    board.ClearContents();
    ASSERT_TRUE(board.SetString("Loyer \xE2\x86\x92 mars\r\nfin\n"));
    std::string bytes;
    ASSERT_TRUE(clipboard.Get(CPFourCC("TEXT"), bytes));
    EXPECT_EQ(bytes, "Loyer ? mars\rfin\r");
    EXPECT_FALSE(board.SetString("\xC3("));  // not UTF-8: refused
    EXPECT_FALSE(board.SetString("\xED\xA0\x80"));  // a surrogate
    EXPECT_TRUE(board.SetString("\xF0\x9F\x98\x80"));

    gCoreHooks.clipboard = nullptr;
}

TEST(CPDesktopClipboard, PrivateFlavoursKeepTheirBytes) {
    PlatformPasteboard& board = PlatformPasteboard::Named("clipboard-test-private");
    CPDesktopClipboard clipboard(board);
    const std::string record("\x00\x01\xFF\r", 4);
    const uint32_t kOper = CPFourCC("OPE ");
    ASSERT_EQ(clipboard.Clear(), kNoErr);
    const int count = board.ChangeCount();
    ASSERT_EQ(clipboard.Put(kOper, record.data(), uint32_t(record.size())), kNoErr);
    EXPECT_TRUE(clipboard.Has(kOper));
    EXPECT_FALSE(clipboard.Has(CPFourCC("TEXT")));
    EXPECT_EQ(board.Types(), std::vector<std::string>{"application/x-kambrio-OPE%20"});
    std::string back;
    ASSERT_TRUE(clipboard.Get(kOper, back));
    EXPECT_EQ(back, record);
    EXPECT_FALSE(clipboard.Get(CPFourCC("PICT"), back));
    EXPECT_EQ(back, record);  // left as it was
    clipboard.Clear();
    EXPECT_GT(board.ChangeCount(), count);
    EXPECT_FALSE(clipboard.Has(kOper));
    EXPECT_EQ(clipboard.Put(kOper, nullptr, 3), kParamErr);
}
