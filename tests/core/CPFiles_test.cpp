#include "core/CPException.h"
#include "core/CPFiles.h"
#include "core/CPString.h"
#include "platform/Desktop.h"
#include "tests/support/RecordingLauncher.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestStrings.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

FSSpec Document(const TempFolder& dir, const std::string& name, const std::string& fork = "fork") {
    const FSSpec spec = dir.Spec(name);
    EXPECT_EQ(PlatformCreate(spec, CPFourCC("VuvP"), CPFourCC("CPT3")), kNoErr);
    EXPECT_EQ(PlatformWriteResourceForkBytes(spec, fork), kNoErr);
    return spec;
}

} // namespace

TEST(CPFiles, FileNameWithAndWithoutExtension) {
    const struct {
        const char* name;
        bool withExtension;
        const char* expected;
    } cases[] = {
        {"archive.tar.gz", false, "archive.tar"},
        {"archive.tar.gz", true, "archive.tar.gz"},
        {"README", false, "README"},
        {".profile", false, ""},
    };
    for (const auto& c : cases) {
        FSSpec spec;
        ASSERT_EQ(PlatformMakeSpec("/tmp", Pascal(c.name), &spec), kNoErr);
        Str255 out;
        EXPECT_TRUE(CPGetFileName(spec, out, c.withExtension));
        EXPECT_EQ(Text(out), c.expected) << c.name;
    }
}

TEST(CPFiles, SubFilesFollowColonsAndBackslashesInsideTheFolder) {
    TempFolder dir;
    std::filesystem::create_directories(dir.Path("images"));
    dir.Write("images/logo.png", "png");
    FSSpec spec;
    EXPECT_TRUE(CPGetSubFile(dir.spec, Pascal("images\\logo.png"), &spec));
    EXPECT_EQ(PlatformSpecPath(spec), dir.Path("images/logo.png"));
    EXPECT_TRUE(CPGetSubFile(dir.spec, Pascal(":images:logo.png"), &spec, CPFourCC("PNGf")));
    EXPECT_EQ(PlatformSpecPath(spec), dir.Path("images/logo.png"));
    EXPECT_TRUE(CPGetSubDirectory(dir.spec, Pascal("images"), &spec));

    // Missing: false, but the reference is there to create the item with.
    FSSpec missing;
    EXPECT_FALSE(CPGetSubFile(dir.spec, Pascal("images\\new.png"), &missing));
    EXPECT_EQ(PlatformSpecPath(missing), dir.Path("images/new.png"));

    // A relative path never climbs out of its folder.
    for (const char* escape : {"::secret", "images::..", "..", "images\\..\\..\\x", ""}) {
        FSSpec untouched = dir.spec;
        EXPECT_FALSE(CPGetSubFile(dir.spec, Pascal(escape), &untouched)) << escape;
        EXPECT_TRUE(CPEqualFileSpec(untouched, dir.spec)) << escape;
    }
}

TEST(CPFiles, FileAndFolderTests) {
    TempFolder dir;
    Document(dir, "Compte");
    std::filesystem::create_directories(dir.Path("Dossier"));
    const struct {
        const char* name;
        bool isFile, isFolder;
    } cases[] = {
        {"Compte", true, false},
        {"Dossier", false, true},
        {"absent", false, true}, // a missing item answers like a folder
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CPIsFile(dir.Spec(c.name)), c.isFile) << c.name;
        EXPECT_EQ(CPIsFolder(dir.Spec(c.name)), c.isFolder) << c.name;
    }

    EXPECT_TRUE(CPFileIsVisible(dir.Spec("Compte")));
    PlatformFInfo info;
    ASSERT_EQ(PlatformGetFInfo(dir.Spec("Compte"), &info), kNoErr);
    info.fdFlags |= kFinderFlagInvisible;
    ASSERT_EQ(PlatformSetFInfo(dir.Spec("Compte"), info), kNoErr);
    EXPECT_FALSE(CPFileIsVisible(dir.Spec("Compte")));
    EXPECT_TRUE(CPFileIsVisible(dir.Spec("absent")));

    EXPECT_FALSE(CPIsPackage(dir.Spec("Dossier")));
    EXPECT_TRUE(CPMakePackage(dir.Spec("Dossier"), true));
    EXPECT_TRUE(CPIsPackage(dir.Spec("Dossier")));
    EXPECT_FALSE(CPMakePackage(dir.Spec("Compte"), true));
    EXPECT_TRUE(CPMakePackage(dir.Spec("Dossier"), false));
    EXPECT_FALSE(CPIsPackage(dir.Spec("Dossier")));
}

TEST(CPFiles, PathsTextsAndURLs) {
    TempFolder dir;
    Document(dir, "Relev\xC3\xA9"); // "Relevé" on disk
    const FSSpec spec = dir.Spec("Relev\xC3\xA9");
    Str255 text;
    EXPECT_TRUE(CPFileSpecToString(spec, text));
    EXPECT_EQ(Text(text), dir.path + "/Relev\x8E"); // Mac Roman inside
    EXPECT_EQ(Text(CPString(spec)), Text(text));

    // A path beyond 254 bytes gives the name alone.
    FSSpec deep;
    ASSERT_EQ(PlatformMakeSpec("/" + std::string(250, 'd'), Pascal("fichier"), &deep), kNoErr);
    EXPECT_FALSE(CPFileSpecToString(deep, text));
    EXPECT_EQ(Text(text), "fichier");

    FSSpec back;
    EXPECT_TRUE(CPFullPathToFileSpec(Pascal(dir.path + "/Relev\x8E"), &back));
    EXPECT_TRUE(CPEqualFileSpec(back, spec));
    // Without a leading slash the text is a colon path from the root.
    std::string colon = dir.path.substr(1);
    std::replace(colon.begin(), colon.end(), '/', ':');
    EXPECT_TRUE(CPFullPathToFileSpec(Pascal(colon + ":Relev\x8E"), &back));
    EXPECT_TRUE(CPEqualFileSpec(back, spec));
    EXPECT_FALSE(CPFullPathToFileSpec(Pascal(dir.path + "/absent"), &back));
    EXPECT_FALSE(CPFullPathToFileSpec(Pascal(""), &back));

    EXPECT_TRUE(CPGetFileURL(spec, text));
    EXPECT_EQ(Text(text), "file://" + dir.path + "/Relev%C3%A9");
    EXPECT_TRUE(CPGetFolderURL(dir.spec, text));
    EXPECT_EQ(Text(text), "file://" + dir.path + "/");
    EXPECT_TRUE(CPGetFileURL(dir.spec, text));
    EXPECT_EQ(Text(text), "file://" + dir.path + "/");
    EXPECT_FALSE(CPGetFileURL(deep, text)); // beyond 255 characters

    FSSpec parent;
    EXPECT_TRUE(CPGetDirectory(spec, &parent));
    EXPECT_TRUE(CPEqualFileSpec(parent, dir.spec));
}

TEST(CPFiles, MakeDirectoryForms) {
    TempFolder dir;
    FSSpec made;
    ASSERT_TRUE(CPMakeDirectory(dir.spec, Pascal("Nouveau"), &made));
    EXPECT_EQ(PlatformSpecPath(made), dir.Path("Nouveau"));
    dir.Write("Nouveau/keep", "x");
    // An existing subfolder: true, nothing made or emptied.
    FSSpec again;
    ASSERT_TRUE(CPMakeDirectory(dir.spec, Pascal("Nouveau"), &again));
    EXPECT_TRUE(CPEqualFileSpec(again, made));
    EXPECT_TRUE(dir.Has("Nouveau/keep"));
    EXPECT_FALSE(CPMakeDirectory(dir.Spec("absent"), Pascal("x"), &again));

    EXPECT_TRUE(CPMakeDirectory(dir.Spec("Autre")));
    EXPECT_FALSE(CPMakeDirectory(dir.Spec("Autre")));
    FSSpec folder;
    EXPECT_TRUE(CPMakeDirectory(dir.Spec("Troisieme"), &folder));
    EXPECT_TRUE(CPEqualFileSpec(folder, dir.Spec("Troisieme")));
    try {
        CPMakeDirectory(dir.Spec("Troisieme"), &folder);
        ADD_FAILURE() << "no exception";
    } catch (const CPException& e) {
        EXPECT_EQ(e.GetError(), kDupFNErr);
    }
}

TEST(CPFiles, DeleteFolderStopsAtAFileInUse) {
    TempFolder dir;
    std::filesystem::create_directories(dir.Path("Dossier/sous/sous"));
    Document(dir, "Dossier/a");
    Document(dir, "Dossier/sous/b");
    Document(dir, "Dossier/sous/sous/c");
    dir.Write("Dossier/z", "z");
    int16_t ref = 0;
    ASSERT_EQ(PlatformOpenDF(dir.Spec("Dossier/sous/b"), kPlatformRdWrPerm, &ref), kNoErr);

    EXPECT_FALSE(CPDeleteFolder(dir.Spec("Dossier")));
    EXPECT_FALSE(dir.Has("Dossier/a")); // deleted before the failure
    EXPECT_TRUE(dir.Has("Dossier/sous/b"));
    EXPECT_TRUE(dir.Has("Dossier/sous/._b"));
    EXPECT_TRUE(dir.Has("Dossier/z")); // after it: left alone
    EXPECT_TRUE(dir.Has("Dossier"));

    ASSERT_EQ(PlatformFSClose(ref), kNoErr);
    EXPECT_TRUE(CPDeletePackage(dir.Spec("Dossier")));
    EXPECT_FALSE(dir.Has("Dossier"));
    EXPECT_FALSE(dir.Has("._Dossier"));
}

TEST(CPFiles, DeleteFolderRemovesLinksNotTheirTargets) {
    TempFolder dir;
    std::filesystem::create_directories(dir.Path("Cible"));
    dir.Write("Cible/precieux", "x");
    std::filesystem::create_directories(dir.Path("Dossier"));
    symlink(dir.Path("Cible").c_str(), dir.Path("Dossier/lien").c_str());
    EXPECT_TRUE(CPDeleteFolder(dir.Spec("Dossier")));
    EXPECT_TRUE(dir.Has("Cible/precieux"));
}

TEST(CPFiles, CopiesCarryForksAndPermissions) {
    TempFolder dir;
    std::filesystem::create_directories(dir.Path("Source/Sous"));
    const FSSpec doc = Document(dir, "Source/Compte", "fork A");
    chmod(dir.Path("Source/Compte").c_str(), 0640);
    Document(dir, "Source/Sous/Autre", "fork B");
    EXPECT_TRUE(CPMakePackage(dir.Spec("Source"), true));

    std::filesystem::create_directories(dir.Path("Dest"));
    ASSERT_TRUE(CPCopyFile(doc, dir.Spec("Dest"), Pascal("Copie")));
    struct stat st;
    ASSERT_EQ(stat(dir.Path("Dest/Copie").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);

    ASSERT_TRUE(CPCopyPackage(dir.Spec("Source"), dir.Spec("Dest"), Pascal("Paquet")));
    std::string fork;
    ASSERT_EQ(PlatformReadResourceForkBytes(dir.Spec("Dest/Paquet/Sous/Autre"), &fork), kNoErr);
    EXPECT_EQ(fork, "fork B");
    EXPECT_TRUE(CPIsPackage(dir.Spec("Dest/Paquet")));
    // Copying into an existing folder adds to it; the same file twice fails.
    EXPECT_FALSE(CPCopyFolder(dir.Spec("Source"), dir.Spec("Dest"), Pascal("Paquet")));

    // A folder copied into itself would never end.
    EXPECT_FALSE(CPCopyFolder(dir.Spec("Source"), dir.Spec("Source"), Pascal("Encore")));
    EXPECT_FALSE(CPCopyFolder(dir.Spec("Source"), dir.Spec("Source/Sous"), nullptr));
    EXPECT_FALSE(dir.Has("Source/Encore"));
}

TEST(CPFiles, SwapMoveAndList) {
    TempFolder dir;
    const FSSpec a = Document(dir, "A", "fork A");
    const FSSpec b = Document(dir, "B", "fork B");
    EXPECT_TRUE(CPSwapFiles(a, b));
    std::string fork;
    ASSERT_EQ(PlatformReadResourceForkBytes(a, &fork), kNoErr);
    EXPECT_EQ(fork, "fork B");
    EXPECT_FALSE(CPSwapFiles(a, dir.Spec("absent")));

    std::filesystem::create_directories(dir.Path("Sous"));
    EXPECT_TRUE(CPMoveFile(a, dir.Spec("Sous")));
    EXPECT_TRUE(dir.Has("Sous/._A"));
    FSSpec item;
    bool isFolder = true;
    ASSERT_TRUE(CPGetNthDirectoryItem(dir.Spec("Sous"), 1, &item, &isFolder));
    EXPECT_EQ(Text(item.name), "A");
    EXPECT_FALSE(isFolder);
    EXPECT_FALSE(CPGetNthDirectoryItem(dir.Spec("Sous"), 2, &item, &isFolder));
    EXPECT_TRUE(CPDeleteFile(dir.Spec("Sous/A")));
    EXPECT_FALSE(dir.Has("Sous/._A"));
}

TEST(CPFiles, StandardFoldersAndTheApplication) {
    TempFolder dir;
    PlatformSetStandardFolder(PlatformFolderKind::Preferences, dir.Path("prefs"));
    PlatformSetStandardFolder(PlatformFolderKind::Home, dir.Path("absent-home"));
    PlatformSetStandardFolder(PlatformFolderKind::Documents, dir.Path("docs"));
    FSSpec folder;
    ASSERT_TRUE(CPGetPreferencesFolder(&folder));
    EXPECT_TRUE(dir.Has("prefs"));
    // No home: the documents folder stands in.
    ASSERT_TRUE(CPGetUserFolder(&folder));
    EXPECT_EQ(PlatformSpecPath(folder), dir.Path("docs"));
    for (auto kind :
         {PlatformFolderKind::Preferences, PlatformFolderKind::Home, PlatformFolderKind::Documents})
        PlatformSetStandardFolder(kind, std::nullopt);

    PlatformSetExecutablePath(dir.Path("Kambrio.app/Contents/MacOS/kambrio"));
    FSSpec app;
    ASSERT_TRUE(CPGetApplicationFileSpec(&app));
    EXPECT_EQ(PlatformSpecPath(app), dir.Path("Kambrio.app"));
    PlatformSetExecutablePath(std::nullopt);
}

TEST(CPFiles, OpenAndShowGoThroughTheFileManager) {
    TempFolder dir;
    const FSSpec doc = Document(dir, "Compte");
    RecordingLauncher launcher;
    PlatformScopedDesktop scoped(launcher);
    EXPECT_TRUE(CPOpenFile(doc, false));
    EXPECT_TRUE(CPShowFile(doc));
    EXPECT_FALSE(CPOpenFile(doc, true)); // nothing here prints for the file manager
    EXPECT_FALSE(CPOpenFile(dir.Spec("absent"), false));
    const std::vector<std::vector<std::string>> expected = {{"xdg-open", dir.Path("Compte")},
                                                            {"xdg-open", dir.path}};
    EXPECT_EQ(launcher.runs, expected);
}
