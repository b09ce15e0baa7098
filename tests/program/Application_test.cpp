// The application object as the program makes it.
#include "VUVCocoaApplication.h"
#include "core/CPClipboard.h"
#include "platform/wm/PlatformPasteboard.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

TEST(Application, CopyAndPasteReachTheDesktopClipboardWhileItLives) {
    PlatformPasteboard& desktop = PlatformPasteboard::General();
    const std::string roman = "Caf\x8E\r";  // café, CR
    {
        VUVCocoaApplication app;
        ASSERT_EQ(CPPutToScrap(CPFourCC("TEXT"), roman.data(), uint32_t(roman.size())), kNoErr);
        EXPECT_EQ(desktop.String(), std::optional<std::string>("Café\n"));
        ASSERT_TRUE(desktop.SetString("Loyer\n"));
        EXPECT_TRUE(CPScrapAvailable(CPFourCC("TEXT")));
    }
    // Gone, it leaves the desktop's clipboard alone.
    desktop.ClearContents();
    ASSERT_EQ(CPPutToScrap(CPFourCC("TEXT"), roman.data(), uint32_t(roman.size())), kNoErr);
    EXPECT_FALSE(desktop.Has(kPlatformTextType));
}
