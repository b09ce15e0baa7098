#include "platform/PlainFiles.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

namespace {

namespace fs = std::filesystem;

fs::perms PermsOf(const std::string& path) {
    return fs::status(path).permissions() & fs::perms::all;
}

TEST(PlainFiles, ReadSmallFileRefusesWhatIsNotAWholeSmallRegularFile) {
    TempFolder folder;
    folder.Write("ten", "0123456789");
    fs::create_directory(folder.Path("folder"));
    const struct {
        const char* name;
        size_t maxBytes;
        int error;
    } cases[] = {
        {"missing", SIZE_MAX, ENOENT},
        {"folder", SIZE_MAX, EINVAL},
        {"ten", 9, EFBIG},
        {"ten", 10, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " within " + std::to_string(c.maxBytes));
        std::string bytes = "left over";
        PlatformFileStamp stamp;
        PlatformReadOptions options;
        options.maxBytes = c.maxBytes;
        options.stamp = &stamp;
        EXPECT_EQ(PlatformReadSmallFile(folder.Path(c.name), &bytes, options), c.error);
        if (c.error == 0) {
            EXPECT_EQ(bytes, "0123456789");
            PlatformFileStamp again;
            ASSERT_EQ(PlatformStampOfPath(folder.Path(c.name), &again), 0);
            EXPECT_EQ(stamp, again);
            EXPECT_EQ(stamp.size, 10);
        }
    }
}

TEST(PlainFiles, OwnerOnlyClosesTheUsersFileToOthersBeforeReadingIt) {
    TempFolder folder;
    for (const bool ownerOnly : {false, true}) {
        SCOPED_TRACE(ownerOnly);
        folder.Write("secrets", "key");
        fs::permissions(folder.Path("secrets"), fs::perms::owner_read | fs::perms::owner_write |
                                                    fs::perms::group_read | fs::perms::others_read);
        std::string bytes;
        PlatformReadOptions options;
        options.ownerOnly = ownerOnly;
        ASSERT_EQ(PlatformReadSmallFile(folder.Path("secrets"), &bytes, options), 0);
        EXPECT_EQ(bytes, "key");
        EXPECT_EQ(PermsOf(folder.Path("secrets")) == (fs::perms::owner_read | fs::perms::owner_write),
                  ownerOnly);
    }
}

TEST(PlainFiles, WriteThroughReplacesThePathOnlyFromAFreshTemporary) {
    TempFolder folder;
    folder.Write("target", "old");
    folder.Write("elsewhere", "untouched");
    // A link planted under the temporary's name is never written through.
    fs::create_symlink(folder.Path("elsewhere"), folder.Path(".target.tmp"));
    EXPECT_EQ(PlatformWriteThrough(folder.Path(".target.tmp"), folder.Path("target"), "new", 0600, true), EEXIST);
    EXPECT_EQ(folder.Read("target"), "old");
    EXPECT_EQ(folder.Read("elsewhere"), "untouched");

    fs::remove(folder.Path(".target.tmp"));
    PlatformFileStamp written;
    ASSERT_EQ(PlatformWriteThrough(folder.Path(".target.tmp"), folder.Path("target"), "new", 0600, false, &written),
              0);
    EXPECT_EQ(folder.Read("target"), "new");
    EXPECT_FALSE(folder.Has(".target.tmp"));
    EXPECT_EQ(PermsOf(folder.Path("target")), fs::perms::owner_read | fs::perms::owner_write);
    PlatformFileStamp now;
    ASSERT_EQ(PlatformStampOfPath(folder.Path("target"), &now), 0);
    EXPECT_EQ(written, now);

    // A temporary that cannot be renamed over the path is removed again.
    EXPECT_NE(PlatformWriteThrough(folder.Path(".t"), folder.Path("missing/target"), "x", 0600, false), 0);
    EXPECT_FALSE(folder.Has(".t"));
}

TEST(PlainFiles, AppendTruncateAndRewriteInPlace) {
    TempFolder folder;
    folder.Write("log", "ab");
    EXPECT_EQ(PlatformAppendToFile(folder.Path("log"), "cd", true), 0);
    EXPECT_EQ(PlatformAppendToFile(folder.Path("log"), "ef", false), 0);
    EXPECT_EQ(PlatformSyncFileData(folder.Path("log")), 0);
    EXPECT_EQ(folder.Read("log"), "abcdef");
    EXPECT_EQ(PlatformTruncateFile(folder.Path("log"), 3), 0);
    EXPECT_EQ(folder.Read("log"), "abc");
    EXPECT_EQ(PlatformAppendToFile(folder.Path("missing"), "x", false), ENOENT);

    PlatformRewrittenFile note;
    EXPECT_EQ(note.WriteAtAndSync("x", 0), EBADF);
    ASSERT_EQ(note.Open(folder.Path("note"), 0644), 0);
    EXPECT_EQ(note.WriteAtAndSync("a longer note", 0), 0);
    EXPECT_EQ(note.WriteAtAndSync("short", 0), 0);
    EXPECT_EQ(folder.Read("note"), "shortger note");
}

TEST(PlainFiles, AnOpenFolderStampsItsFilesByName) {
    TempFolder folder;
    folder.Write("a.ics", "event");
    const PlatformOpenFolder open(folder.path);
    ASSERT_TRUE(open.IsOpen());
    PlatformFileStamp byName, byPath;
    ASSERT_EQ(open.StampOf("a.ics", &byName), 0);
    ASSERT_EQ(PlatformStampOfPath(folder.Path("a.ics"), &byPath), 0);
    EXPECT_EQ(byName, byPath);
    EXPECT_EQ(open.StampOf("missing.ics", &byName), ENOENT);
    EXPECT_FALSE(PlatformOpenFolder(folder.Path("missing")).IsOpen());
    EXPECT_EQ(PlatformSyncFolder(folder.path), 0);
}

} // namespace
