// The application object as the program makes it.
#include "VUVCocoaApplication.h"
#include "core/CPClipboard.h"
#include "core/CPCoreHooks.h"
#include "core/CPString.h"
#include "platform/wm/PlatformPasteboard.h"
#include "records/VUVRecordHooks.h"
#include "records/VUVSelectionMask.h"
#include "tests/support/TempFolder.h"
#include "ui/CPUiHooks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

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

// What the application lends to the floors below lives as long as it does: its clipboard,
// help viewer and chart windows, and the program's selection module (saved-filter totals
// and selections evaluate their criteria only through an installed one). None may
// outlive it, pointing at what it deleted.
TEST(Application, WhatItLendsIsInstalledWhileItLives) {
    const auto installed = [] {
        return std::vector<bool>{gCoreHooks.clipboard != nullptr, gCoreHooks.helpViewer != nullptr,
                                 gUiHooks.graphWindowMaker != nullptr, gRecordHooks.selectionModule != nullptr,
                                 gRecordHooks.selectionEditor != nullptr};
    };
    const std::vector<bool> none(5, false), all(5, true);
    ASSERT_EQ(installed(), none);
    {
        VUVCocoaApplication app;
        EXPECT_EQ(installed(), all);
        EXPECT_EQ(gRecordHooks.selectionModule, &VUVGetOpSelectionModule());
    }
    EXPECT_EQ(installed(), none);
}
