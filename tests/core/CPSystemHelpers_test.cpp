#include "core/CPString.h"
#include "core/CPSystemHelpers.h"
#include "platform/ResourceFile.h"
#include "platform/System.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestStrings.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

Handle Bytes(const std::string& s) {
    Handle h = PlatformNewHandle(s.size());
    std::memcpy(*h, s.data(), s.size());
    return h;
}

// A resource file open for writing, closed (and written) at the end.
struct ResFile {
    TempFolder dir;
    FSSpec spec = dir.Spec("Compte");
    int16_t saved = PlatformCurResFile();
    int16_t ref = 0;
    ResFile() {
        PlatformCreateResFile(spec);
        ref = PlatformOpenResFile(spec, kPlatformRdWrPerm);
        PlatformUseResFile(saved);
    }
    ~ResFile() {
        PlatformCloseResFile(ref);
        PlatformUseResFile(saved);
    }
};

constexpr uint32_t kPREF = CPFourCC("PREF");

} // namespace

TEST(CPSystemHelpers, OneFileResourceCallsRestoreTheCurrentFile) {
    ResFile a, b;
    ASSERT_GT(a.ref, 0);
    ASSERT_GT(b.ref, 0);
    PlatformUseResFile(b.ref);
    EXPECT_EQ(Add1Resource(a.ref, Bytes("abc"), kPREF, 128, Pascal("Un")), kNoErr);
    EXPECT_EQ(Add1Resource(a.ref, Bytes("de"), kPREF, 300, nullptr), kNoErr);
    EXPECT_EQ(PlatformCurResFile(), b.ref);
    EXPECT_EQ(Get1ResCount(a.ref, kPREF), 2);
    EXPECT_EQ(Get1ResCount(b.ref, kPREF), 0);
    EXPECT_EQ(Get1ResourceHandle(b.ref, kPREF, 128), nullptr);

    Handle h = Get1ResourceHandle(a.ref, kPREF, 128);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(Get1NthResourceHandle(a.ref, kPREF, 1), h);
    EXPECT_EQ(Get1NamedResourceHandle(a.ref, kPREF, Pascal("Un")), h);
    Str255 name;
    EXPECT_EQ(Get1ResourceName(a.ref, kPREF, 128, name), kNoErr);
    EXPECT_EQ(Text(name), "Un");
    EXPECT_EQ(Get1ResourceName(b.ref, kPREF, 128, name), kResNotFound);
    // The chain reaches the file opened before the current one.
    EXPECT_EQ(GetResourceName(kPREF, 128, name), kNoErr);
    EXPECT_EQ(PlatformCurResFile(), b.ref);

    const short id = Get1NotNullUniqueID(a.ref, kPREF);
    EXPECT_NE(id, 0);
    EXPECT_NE(id, 128);
    EXPECT_NE(id, 300);
    EXPECT_EQ(Remove1Resource(a.ref, h), kNoErr);
    PlatformDisposeHandle(h);
    EXPECT_EQ(Get1ResCount(a.ref, kPREF), 1);
    EXPECT_EQ(Remove1Resource(a.ref, nullptr), kRmvResFailed);
    EXPECT_EQ(PlatformCurResFile(), b.ref);
}

TEST(CPSystemHelpers, MenuLetters) {
    PlatformClassicMenu menu;
    for (const char* item : {"fichier", "Ouvrir", "-", "Mise en Forme", "Ouvrir"})
        menu.items.push_back({item});
    short item = 0;
    // 'f' looks for an 'F' anywhere before a first letter 'f'.
    ASSERT_TRUE(CmdCharInMenu('f', &menu, &item));
    EXPECT_EQ(item, 4);
    ASSERT_TRUE(CmdCharInMenu('o', &menu, &item));
    EXPECT_EQ(item, 2);
    EXPECT_FALSE(CmdCharInMenu('z', &menu, &item));
    EXPECT_FALSE(CmdCharInMenu('a', nullptr, &item));

    ASSERT_TRUE(FindMenuItem(&menu, 3, Pascal("Ouvrir"), &item));
    EXPECT_EQ(item, 5);
    EXPECT_FALSE(FindMenuItem(&menu, 1, Pascal("-"), &item));
    EXPECT_FALSE(FindMenuItem(&menu, 1, Pascal("ouvrir"), &item));
}

TEST(CPSystemHelpers, FontsColoursTextStateAndKeys) {
    short number = -1;
    ASSERT_TRUE(GetFontNumber(Pascal("geneva"), &number));
    EXPECT_EQ(number, 3);
    Str255 system;
    PlatformGetFontName(0, system);
    ASSERT_TRUE(GetFontNumber(system, &number));
    EXPECT_EQ(number, 0);
    EXPECT_FALSE(GetFontNumber(Pascal("Pas une police"), &number));
    const int16_t added = PlatformAddFontFamily(Pascal("DejaVu Sans"));
    ASSERT_TRUE(GetFontNumber(Pascal("DejaVu Sans"), &number));
    EXPECT_EQ(number, added);

    PlatformRGBColor colour;
    SetRGBColor(&colour, 1, 2, 65535);
    EXPECT_EQ(colour, (PlatformRGBColor{1, 2, 65535}));

    PlatformGrafPort port;
    PlatformGrafPort* savedPort = PlatformGetPort();
    PlatformSetPort(&port);
    SetTextState(PlatformTextState{3, 9, 1});
    PlatformTextState state;
    GetTextState(&port, &state);
    EXPECT_EQ(state, (PlatformTextState{3, 9, 1}));
    PlatformSetPort(savedPort);

    PlatformSetModifierKeys(0xFFFF);
    EXPECT_EQ(CPGetKeyModifiers(), 6912);
    EXPECT_EQ(GetModifiers(), 6912);
    PlatformSetModifierKeys(0x0800);
    EXPECT_EQ(CPGetKeyModifiers(), 0x0800);
    PlatformSetModifierKeys(0);
}

TEST(CPSystemHelpers, WindowPositionStaysOnScreen) {
    const PlatformRect saved = PlatformScreenBounds();
    PlatformSetScreenBounds(PlatformRect{0, 0, 768, 1024});
    const struct {
        PlatformPoint in, out;
    } cases[] = {
        {{-1, -1}, {-1, -1}},                                                           // no position
        {{10, 10}, {44, 10}},                                                           // under the menu bar
        {{100, 2000}, {100, 1014}}, {{900, 50}, {758, 50}}, {{768, 1024}, {768, 1024}}, // on the edges: kept
    };
    for (const auto& c : cases) {
        PlatformPoint p = c.in;
        EXPECT_EQ(CPCheckWindowPos(&p), &p);
        EXPECT_EQ(p.v, c.out.v) << c.in.v << "," << c.in.h;
        EXPECT_EQ(p.h, c.out.h) << c.in.v << "," << c.in.h;
    }
    PlatformSetScreenBounds(saved);
}

TEST(CPSystemHelpers, SystemVersionTexts) {
    const struct {
        uint16_t version;
        const char* text;
        const char* name;
        int32_t withDefault;
    } cases[] = {
        {0x1048, "10.4.8", "Mac OS X", 0x1048},
        {0x0922, "9.2.2", "Mac OS", 0x0922},
        {0, "0.0.0", "Mac OS", 0x0604},
    };
    for (const auto& c : cases) {
        PlatformSetSystemVersion(c.version);
        Str255 text;
        EXPECT_EQ(CPGetSystemVersion(), c.version);
        EXPECT_EQ(GetSystemVersion(), c.withDefault);
        CPGetSystemVersion(text);
        EXPECT_EQ(Text(text), c.text);
        CPGetSystemName(text);
        EXPECT_EQ(Text(text), c.name);
    }
    PlatformSetSystemVersion(std::nullopt);
    EXPECT_GE(CPGetSystemVersion(), 0x1050);
}

TEST(CPSystemHelpers, ApplicationAndUserInformation) {
    Str255 text;
    CPGetApplicationVersion(text);
    EXPECT_EQ(Text(text), "");
    PlatformSetBundleValue("CFBundleVersion", "3.2.1");
    CPGetApplicationVersion(text);
    EXPECT_EQ(Text(text), "3.2.1");
    PlatformSetBundleValue("CFBundleVersion", std::nullopt);
    EXPECT_FALSE(CPDisplayApplicationHelp());
    CPGetStationName(text);
    EXPECT_EQ(text[0], 0);

    std::vector<std::string> lines;
    PlatformSetLogSink([&](std::string_view line) { lines.emplace_back(line); });
    CPLog(Pascal("100%s r\x8E"
                 "ussi")); // a text with a format character, Mac Roman
    PlatformSetLogSink(nullptr);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "100%s r\xC3\xA9ussi");

    const uint32_t beeps = PlatformBeepCount();
    CPBeep();
    EXPECT_EQ(PlatformBeepCount(), beeps + 1);
}

TEST(CPSystemHelpers, VolumeInformation) {
    TempFolder dir;
    dir.Write("f", "x");
    short vRefNum = 0;
    ASSERT_EQ(FSpGetVolumeRefNum(dir.Spec("f"), &vRefNum), kNoErr);
    VolumeInfos info;
    ASSERT_EQ(GetVolInfos(vRefNum, &info), kNoErr);
    EXPECT_GT(info.totalSize, 0u);
    EXPECT_GT(info.name[0], 0);
    EXPECT_EQ(GetVolInfos(short(vRefNum - 1000), &info), kNsvErr);

    FSSpec parent;
    ASSERT_EQ(FSpGetParentFSSpec(dir.Spec("f"), &parent), kNoErr);
    EXPECT_TRUE(PlatformEqualSpecs(parent, dir.spec));
    int32_t a = 0, b = 0;
    ASSERT_EQ(FSpGetFolderDirID(dir.spec, &a), kNoErr);
    ASSERT_EQ(FSpGetFolderDirID(parent, &b), kNoErr);
    EXPECT_EQ(a, b);
    EXPECT_EQ(FSpGetFolderDirID(dir.Spec("f"), &a), kDirNFErr);
    FSSpec item;
    bool isFolder = true;
    ASSERT_EQ(FSpGetNthFolderItem(dir.spec, 1, &item, &isFolder), kNoErr);
    EXPECT_FALSE(isFolder);
    EXPECT_EQ(FSpGetNthFolderItem(dir.spec, 2, &item, &isFolder), kFnfErr);
}

TEST(CPSystemHelpers, NotificationOnlyInTheBackground) {
    ResFile icons;
    PlatformUseResFile(icons.ref);
    PlatformAddResource(Bytes(std::string(64, '\xFF')), CPFourCC("ics#"), 128, nullptr);
    PlatformUseResFile(icons.ref); // the chain starts at the icons' file

    PlatformSetApplicationFront(true);
    EXPECT_FALSE(CPInstallNotification(128));
    EXPECT_EQ(PlatformNMInstalled(), nullptr);

    // Without its icons the request is never filled, so never installed.
    PlatformSetApplicationFront(false);
    EXPECT_FALSE(CPInstallNotification(9999));
    EXPECT_EQ(PlatformNMInstalled(), nullptr);

    PlatformSetApplicationFront(false);
    EXPECT_TRUE(CPInstallNotification(Pascal("Cours mis \x88 jour"), 128));
    const PlatformNotification* n = PlatformNMInstalled();
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->mark, 1);
    EXPECT_EQ(n->sound, -1);
    EXPECT_NE(n->icon, nullptr);
    ASSERT_NE(n->message, nullptr);
    EXPECT_EQ(Text(n->message), "Cours mis \x88 jour");
    EXPECT_TRUE(CPHasNotification());

    // In front again: the current answer, nothing new installed.
    PlatformSetApplicationFront(true);
    EXPECT_TRUE(CPInstallNotification(128));
    EXPECT_FALSE(CPRemoveNotification());
    EXPECT_FALSE(CPHasNotification());
    EXPECT_EQ(PlatformNMInstalled(), nullptr);
    EXPECT_TRUE(CPBringApplicationToFront());
    EXPECT_TRUE(CPApplicationIsInFront());
}
