// The application object as the program makes it.
#include "VUVCocoaApplication.h"
#include "core/CPClipboard.h"
#include "core/CPString.h"
#include "platform/wm/PlatformPasteboard.h"
#include "records/VUVRecordHooks.h"
#include "records/VUVSelectionMask.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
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

// Help books lie beside the application: its own through the container's help files,
// others by name, never by a path that leaves the application's folder.
TEST(Application, HelpBooksAreFoundBesideTheApplicationOnly) {
    TempFolder dir;
    std::filesystem::create_directories(dir.Path("app/Documentation/html"));
    std::filesystem::create_directories(dir.Path("app/Autre/Contents/Resources/French.lproj"));
    std::filesystem::create_directories(dir.Path("app/Simple"));
    std::filesystem::create_directories(dir.Path("dehors"));
    VUVCocoaApplication app(dir.Path("app"));
    const struct {
        const char* book;  // null: the application's own
        bool found;
        const char* folder;
    } cases[] = {{nullptr, true, "app/Documentation/html"},
                 {"", true, "app/Documentation/html"},
                 {"Autre", true, "app/Autre/Contents/Resources/French.lproj"},
                 {"Simple", true, "app/Simple"},
                 {"Absent", false, ""},
                 {"..", false, ""},
                 {"../dehors", false, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.book ? c.book : "(own)");
        FSSpec file;
        const bool found = app.FindHelpFile(c.book ? static_cast<const unsigned char*>(CPString(c.book)) : nullptr,
                                            CPString("index-aide.txt"), &file);
        EXPECT_EQ(found, c.found);
        if (found) {
            EXPECT_EQ(file.folder, dir.Path(c.folder));
        }
    }
}

// Saved-filter totals and selections evaluate their criteria only through an installed
// module: the program installs its own for its lifetime.
TEST(Application, TheSelectionModuleIsInstalledWhileTheApplicationLives) {
    ASSERT_EQ(gRecordHooks.selectionModule, nullptr);
    {
        VUVCocoaApplication app;
        EXPECT_EQ(gRecordHooks.selectionModule, &VUVGetOpSelectionModule());
    }
    EXPECT_EQ(gRecordHooks.selectionModule, nullptr);
}
