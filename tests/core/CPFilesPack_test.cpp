#include "core/CPFilesPack.h"

#include "core/CPException.h"
#include "core/CPHandle.h"
#include "platform/Clock.h"
#include "platform/System.h"
#include "platform/UserInteraction.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const uint32_t kArchiveType = CPFourCC("PACK");
const uint32_t kCreator = CPFourCC("VuvP");

struct PStr {
    explicit PStr(const std::string& s) {
        text[0] = uint8_t(s.size());
        std::memcpy(text + 1, s.data(), s.size());
    }
    operator const unsigned char*() const { return text; }
    unsigned char text[256];
};

std::string Name(const unsigned char* s) {
    return std::string(reinterpret_cast<const char*>(s + 1), s[0]);
}

void PackFileType(const TempFolder& t, const std::string& relative, uint32_t type, uint16_t flags = 0) {
    PlatformFInfo info;
    info.fdType = type;
    info.fdCreator = kCreator;
    info.fdFlags = flags;
    ASSERT_EQ(PlatformSetFInfo(t.Spec(relative), info), kNoErr);
}

std::string Pattern(size_t n, char seed) {
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i)
        s[i] = char(seed + i * 7 % 251);
    return s;
}

// Writes the archive of the folder holding chooseFile into saveAs, as the user would.
bool Pack(const TempFolder& t, const std::string& chooseFile, const std::string& saveAs,
          PlatformScriptedInteraction* ui = nullptr) {
    PlatformScriptedInteraction local;
    PlatformScriptedInteraction& scripted = ui ? *ui : local;
    scripted.chooseFileAnswers.push_back(t.Spec(chooseFile));
    scripted.saveFileAnswers.push_back(t.Spec(saveAs));
    PlatformScopedUI scope(scripted);
    return CPMakeFilesPack(kArchiveType, kCreator, PStr("Archive"));
}

// Everything in an archive folder, by path: "/" for a folder, else the data.
void Walk(CPFilesPack& pack, short parent, const std::string& prefix,
          std::map<std::string, std::string>& out) {
    short index = 0;
    bool isFolder = false;
    for (short n = 1; pack.GetSubFile(parent, n, &index, &isFolder); ++n) {
        CPFilesPackItem item;
        ASSERT_TRUE(pack.GetItem(index, item));
        const std::string path = prefix + Name(item.name);
        short folder = -1;
        EXPECT_TRUE(pack.GetFolder(index, &folder));
        EXPECT_EQ(folder, parent);
        if (isFolder) {
            EXPECT_EQ(pack.GetHandle(index), nullptr);
            out[path] = "/";
            Walk(pack, index, path + "/", out);
        } else {
            Handle h = pack.GetHandle(index);
            ASSERT_NE(h, nullptr);
            out[path] = std::string(*h, CPGetHandleSize(h));
            pack.FreeHandle(index, h);
        }
    }
}

std::map<std::string, std::string> Contents(const FSSpec& archive) {
    CPFilesPack pack(archive, 64);
    std::map<std::string, std::string> out;
    Walk(pack, 0, "", out);
    return out;
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

uint32_t Get32(const std::string& b, size_t at) {
    uint32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}
void Swap(std::string& b, size_t at, size_t n) {
    std::reverse(b.begin() + long(at), b.begin() + long(at + n));
}

// The same archive as a big-endian machine writes it: only the numbers move.
std::string ToBigEndian(std::string b) {
    const uint32_t directory = Get32(b, 4);
    const uint32_t count = Get32(b, directory);
    Swap(b, 0, 4);
    Swap(b, 4, 4);
    Swap(b, directory, 4);
    Swap(b, directory + 4, 4);
    for (uint32_t i = 0; i < count; ++i) {
        const size_t item = directory + 8 + size_t(i) * 284;
        Swap(b, item + 258, 2);
        for (size_t field : {264, 268, 280})
            Swap(b, item + field, 4);
    }
    return b;
}

// A tree with every kind of entry the writer meets.
void MakeTree(const TempFolder& t) {
    std::filesystem::create_directories(t.Path("src/sub/deeper"));
    std::filesystem::create_directories(t.Path("src/WIN"));
    std::filesystem::create_directories(t.Path("out"));
    t.Write("src/a.txt", "alpha");
    PackFileType(t, "src/a.txt", CPFourCC("TEXT"));
    t.Write("src/empty.txt", "");
    t.Write("src/pic.jpg", Pattern(3000, 'J'));
    PackFileType(t, "src/pic.jpg", CPFourCC("JPEG"));
    t.Write("src/sub/page.html", "<html>bonjour</html>");
    PackFileType(t, "src/sub/page.html", CPFourCC("html"));
    t.Write("src/sub/odd.bin", "odd type");
    PackFileType(t, "src/sub/odd.bin", CPFourCC("XYZW"));
    t.Write("src/sub/deeper/big.bin", Pattern(200'000, 'b')); // several copy blocks
    t.Write("src/WIN/setup.ini", "windows only");
    t.Write("src/hidden.txt", "not packed");
    PackFileType(t, "src/hidden.txt", CPFourCC("TEXT"), kFinderFlagInvisible);
    t.Write("src/zz.txt", "last");
}

const std::map<std::string, std::string> kTree = {
    {"a.txt", "alpha"},
    {"empty.txt", ""},
    {"pic.jpg", Pattern(3000, 'J')},
    {"sub", "/"},
    {"sub/deeper", "/"},
    {"sub/deeper/big.bin", Pattern(200'000, 'b')},
    {"sub/odd.bin", "odd type"},
    {"sub/page.html", "<html>bonjour</html>"},
    {"zz.txt", "last"},
};

} // namespace

TEST(CPFilesPack, FolderTreeReadsBackInBothByteOrders) {
    TempFolder t;
    MakeTree(t);
    PlatformScriptedInteraction ui;
    ASSERT_TRUE(Pack(t, "src/a.txt", "out/pack", &ui));
    EXPECT_TRUE(ui.Of(PlatformRequestKind::Alert).empty());
    ASSERT_EQ(ui.Of(PlatformRequestKind::ChooseFile).size(), 1u);
    ASSERT_EQ(ui.Of(PlatformRequestKind::SaveFile).size(), 1u);

    PlatformFInfo info;
    ASSERT_EQ(PlatformGetFInfo(t.Spec("out/pack"), &info), kNoErr);
    EXPECT_EQ(info.fdType, kArchiveType);
    EXPECT_EQ(info.fdCreator, kCreator);

    const std::string little = t.Read("out/pack");
    EXPECT_EQ(little.substr(0, 4), std::string("\x01\0\0\0", 4));
    t.Write("out/pack-be", ToBigEndian(little));
    EXPECT_EQ(t.Read("out/pack-be").substr(0, 4), std::string("\0\0\0\x01", 4));

    EXPECT_EQ(Contents(t.Spec("out/pack")), kTree);
    EXPECT_EQ(Contents(t.Spec("out/pack-be")), kTree);

    CPFilesPack le(t.Spec("out/pack"), 64), be(t.Spec("out"), PStr("pack-be"), 64);
    EXPECT_EQ(le.GetEncoding(), CPMacIntelEncoding());
    EXPECT_EQ(be.GetEncoding(), CPMacPowerPCEncoding());
    for (CPFilesPack* pack : {&le, &be}) {
        short index = 0;
        bool isFolder = true;
        // Names compare ignoring case; kinds and types come from the files.
        ASSERT_TRUE(pack->GetSubFile(0, PStr("PIC.JPG"), &index, &isFolder));
        EXPECT_FALSE(isFolder);
        EXPECT_EQ(pack->GetType(index), CPFourCC("JPEG"));
        CPFilesPackItem item;
        pack->GetItem(index, item);
        EXPECT_EQ(item.kind, kCPFilesPackPicture);
        short sub = 0;
        ASSERT_TRUE(pack->GetSubFile(0, PStr("sub"), &sub, &isFolder));
        EXPECT_TRUE(isFolder);
        Handle page = pack->GetHandle(sub, PStr("page.html"), &index);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(pack->GetType(index), CPFourCC("html"));
        EXPECT_FALSE(pack->SubItemExists(0, PStr("WIN")));
        EXPECT_FALSE(pack->SubItemExists(0, PStr("hidden.txt")));
        EXPECT_FALSE(pack->SubItemExists(0, PStr("page.html")));
        unsigned char name[256];
        ASSERT_TRUE(pack->GetSubFile(0, 1, name, &isFolder));
        EXPECT_EQ(Name(name), "a.txt");
    }
    // The type's four characters are stored in reading order in both byte orders.
    const std::string big = t.Read("out/pack-be");
    const uint32_t directory = Get32(little, 4);
    EXPECT_EQ(little.substr(directory + 8 + 260, 4), "TEXT");
    EXPECT_EQ(big.substr(directory + 8 + 260, 4), "TEXT");
}

TEST(CPFilesPack, ArchiveInsideThePackedFolderIsLeftOutAndSpecsStayInside) {
    TempFolder t;
    MakeTree(t);
    ASSERT_TRUE(Pack(t, "src/zz.txt", "src/pack"));
    CPFilesPack pack(t.Spec("src/pack"), 64);
    EXPECT_FALSE(pack.SubItemExists(0, PStr("pack")));
    std::map<std::string, std::string> contents;
    Walk(pack, 0, "", contents);
    EXPECT_EQ(contents, kTree);

    // Unpacked beside the archive, an item is the file it came from.
    CPFileContainer top(&pack, 0);
    CPFileContainer sub(&top, PStr("sub"));
    CPFileContainer deeper(&sub, PStr("deeper"));
    FSSpec spec;
    ASSERT_TRUE(deeper.GetSubFileSpec(PStr("big.bin"), &spec));
    EXPECT_EQ(PlatformSpecPath(spec), t.Path("src/sub/deeper/big.bin"));
    bool isFolder = true;
    ASSERT_TRUE(sub.GetSubFileSpec(1, &spec, &isFolder));
    EXPECT_TRUE(isFolder);
    EXPECT_EQ(PlatformSpecPath(spec), t.Path("src/sub/deeper"));
    EXPECT_TRUE(deeper.SubItemIsVisible(PStr("anything")));

    // A missing child finds nothing, not the archive's top.
    CPFileContainer missing(&top, PStr("nope"));
    EXPECT_TRUE(top.SubItemExists(PStr("zz.txt")));
    EXPECT_FALSE(missing.SubItemExists(PStr("zz.txt")));
    EXPECT_FALSE(missing.GetSubFileName(1, nullptr, nullptr));
}

TEST(CPFilesPack, NamesFromTheArchiveNeverLeaveItsFolder) {
    TempFolder t;
    std::filesystem::create_directories(t.Path("box/in/escape"));
    t.Write("box/in/escape/target", "3");
    t.Write("box/in/x", "1");
    t.Write("box/in/y", "2");
    t.Write("box/secret", "outside");
    ASSERT_TRUE(Pack(t, "box/in/x", "box/in/pack"));
    const std::string good = t.Read("box/in/pack");
    const uint32_t directory = Get32(good, 4);
    const size_t x = directory + 8 + 2 * 284;
    ASSERT_EQ(good.substr(x, 2), "\x01x");
    // Each case renames "x" to a name that would climb out or split into a path.
    for (const std::string& evil :
         {std::string(".."), std::string("."), std::string("..:secret"), std::string("escape:target"),
          std::string("..\\secret"), std::string("")}) {
        std::string bytes = good;
        bytes[x] = char(evil.size());
        std::memcpy(bytes.data() + x + 1, evil.data(), evil.size());
        WriteFile(t.Path("box/in/evil"), bytes);
        CPFilesPack pack(t.Spec("box/in/evil"), 64);
        FSSpec spec;
        EXPECT_FALSE(pack.GetFileSpec(3, &spec)) << evil;
        ASSERT_TRUE(pack.GetFileSpec(2, &spec));
        EXPECT_EQ(PlatformSpecPath(spec), t.Path("box/in/escape/target"));
        ASSERT_TRUE(pack.GetFileSpec(4, &spec));
        EXPECT_EQ(PlatformSpecPath(spec), t.Path("box/in/y"));
    }
}

TEST(CPFilesPack, DamagedDirectoriesAreRefused) {
    TempFolder t;
    std::filesystem::create_directories(t.Path("src/f"));
    t.Write("src/f/one", "1111");
    t.Write("src/two", "22");
    ASSERT_TRUE(Pack(t, "src/two", "pack"));
    const std::string good = t.Read("pack");
    const uint32_t directory = Get32(good, 4);
    const size_t first = directory + 8, second = first + 284;
    ASSERT_EQ(Get32(good, directory), 3u);

    struct Case {
        const char* what;
        std::string bytes;
    };
    auto patched = [&](size_t at, uint32_t value, size_t width = 4) {
        std::string b = good;
        std::memcpy(b.data() + at, &value, width);
        return b;
    };
    const Case cases[] = {
        {"directory beyond the end", patched(4, uint32_t(good.size()))},
        {"directory inside the header", patched(4, 4)},
        {"count beyond the file", patched(directory, 4)},
        {"huge count", patched(directory, 0x7FFFFFF0)},
        {"item size", patched(directory + 4, 283)},
        {"unknown kind", patched(first + 256, 9, 1)},
        {"first level not 1", patched(first + 258, 2, 2)},
        {"level jumps", patched(second + 258, 3, 2)},
        {"data past the directory", patched(second + 268, directory)},
        {"data offset in the header", patched(second + 264, 2)},
        {"length wraps", patched(second + 268, 0xFFFFFFFF)},
        {"cut short", good.substr(0, good.size() - 1)},
        {"header only", good.substr(0, 5)},
    };
    for (const Case& c : cases) {
        WriteFile(t.Path("bad"), c.bytes);
        EXPECT_THROW(CPFilesPack(t.Spec("bad"), 64), CPException) << c.what;
    }

    // Another version gives an empty pack in which nothing is found.
    WriteFile(t.Path("v2"), patched(0, 2));
    CPFilesPack pack(t.Spec("v2"), 64);
    EXPECT_EQ(pack.GetCount(), 0);
    short index = 0;
    EXPECT_FALSE(pack.GetSubFile(0, 1, &index, nullptr));
    EXPECT_FALSE(pack.SubItemExists(0, PStr("two")));
    EXPECT_EQ(pack.GetHandle(1), nullptr);
    EXPECT_EQ(pack.GetHandle(0), nullptr);
    EXPECT_THROW(CPFilesPack(t.Spec("missing"), 64), CPException);
}

TEST(CPFilesPack, ChildrenByNumberSkipNestedItems) {
    TempFolder t;
    std::filesystem::create_directories(t.Path("src/f"));
    for (const char* n : {"src/f/x", "src/f/y", "src/f/z", "src/g"})
        t.Write(n, n);
    ASSERT_TRUE(Pack(t, "src/g", "pack"));
    CPFilesPack pack(t.Spec("pack"), 64);
    ASSERT_EQ(pack.GetCount(), 5);
    short index = 0;
    bool isFolder = true;
    ASSERT_TRUE(pack.GetSubFile(0, 2, &index, &isFolder));
    EXPECT_EQ(index, 5);
    EXPECT_FALSE(isFolder);
    EXPECT_FALSE(pack.GetSubFile(0, 3, &index, &isFolder));
    ASSERT_TRUE(pack.GetSubFile(1, 3, &index, &isFolder));
    EXPECT_EQ(index, 4);
    EXPECT_FALSE(pack.GetSubFile(2, 1, &index, &isFolder)); // a file has no children
}

TEST(CPFilesPack, CacheStaysWithinItsMemoryAndKeepsLockedData) {
    TempFolder t;
    std::filesystem::create_directories(t.Path("src"));
    t.Write("src/a", Pattern(60 * 1024, 'a'));
    t.Write("src/b", Pattern(50 * 1024, 'b'));
    ASSERT_TRUE(Pack(t, "src/a", "pack"));
    PlatformSetTestClock(3'000'000'000u);
    {
        CPFilesPack pack(t.Spec("pack"), 100);
        Handle a = pack.GetHandle(1);
        ASSERT_NE(a, nullptr);
        pack.FreeHandle(1, a);
        pack.FreeHandle(1, a); // already 0: stays 0
        CPFilesPackItem item;
        pack.GetItem(1, item);
        EXPECT_EQ(item.lockCount, 0);
        PlatformSetTestClock(3'000'000'010u);
        Handle b = pack.GetHandle(2);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(pack.GetUsedMemory(), 50u * 1024);
        EXPECT_EQ(std::string(*b, CPGetHandleSize(b)), Pattern(50 * 1024, 'b'));
        // Loading the first again releases the second, now unused.
        pack.FreeHandle(2, b);
        a = pack.GetHandle(1);
        EXPECT_EQ(pack.GetUsedMemory(), 60u * 1024);
        EXPECT_EQ(std::string(*a, CPGetHandleSize(a)), Pattern(60 * 1024, 'a'));
    }
    {
        CPFilesPack pack(t.Spec("pack"), 100);
        Handle a = pack.GetHandle(1); // kept locked
        Handle b = pack.GetHandle(2);
        EXPECT_EQ(pack.GetUsedMemory(), 110u * 1024);
        EXPECT_EQ(std::string(*a, CPGetHandleSize(a)), Pattern(60 * 1024, 'a'));
        EXPECT_FALSE(pack.FreeMemory(1));
        pack.FreeHandle(2, b);
        EXPECT_TRUE(pack.FreeMemory(1));
        EXPECT_EQ(pack.GetUsedMemory(), 60u * 1024);
        // The same data comes back for each user.
        EXPECT_EQ(pack.GetHandle(1), a);
    }
    PlatformSetTestClock(std::nullopt);
}

TEST(CPFilesPack, WriterStopsWholeAndLeavesNothingBehind) {
    TempFolder t;
    std::filesystem::create_directories(t.Path("src"));
    t.Write("src/a", "a");
    {
        // Cancelling either question writes nothing.
        PlatformScriptedInteraction ui;
        PlatformScopedUI scope(ui);
        EXPECT_FALSE(CPMakeFilesPack(kArchiveType, kCreator, PStr("Archive")));
        ui.chooseFileAnswers.push_back(t.Spec("src/a"));
        ui.saveFileAnswers.push_back(std::nullopt);
        EXPECT_FALSE(CPMakeFilesPack(kArchiveType, kCreator, PStr("Archive")));
        EXPECT_FALSE(t.Has("pack"));
    }
    {
        // A file that cannot be opened: the alert, then no archive at all, not one
        // that silently lacks the file.
        ASSERT_EQ(symlink(t.Path("nowhere").c_str(), t.Path("src/dangling").c_str()), 0);
        PlatformScriptedInteraction ui;
        EXPECT_THROW(Pack(t, "src/a", "pack", &ui), short);
        const auto alerts = ui.Of(PlatformRequestKind::Alert);
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0].message.listId, kCPFilesPackStrings);
        EXPECT_EQ(alerts[0].message.index, 3);
        EXPECT_FALSE(t.Has("pack"));
    }
}

TEST(CPFileContainer, FolderAndPathContainers) {
    TempFolder t;
    std::filesystem::create_directories(t.Path("d/sub"));
    t.Write("d/sub/f", "x");
    t.Write("d/shown", "x");
    t.Write("d/hidden", "x");
    PackFileType(t, "d/hidden", CPFourCC("TEXT"), kFinderFlagInvisible);
    CPFileContainer folder(t.Spec("d"));
    EXPECT_TRUE(folder.SubItemExists(PStr("shown")));
    EXPECT_TRUE(folder.SubItemIsVisible(PStr("shown")));
    EXPECT_FALSE(folder.SubItemIsVisible(PStr("hidden")));
    EXPECT_FALSE(folder.SubItemIsVisible(PStr("absent")));
    CPFileContainer sub(&folder, PStr("sub"));
    FSSpec spec;
    ASSERT_TRUE(sub.GetSubFileSpec(PStr("f"), &spec));
    EXPECT_EQ(PlatformSpecPath(spec), t.Path("d/sub/f"));
    unsigned char name[256];
    bool isFolder = true;
    ASSERT_TRUE(sub.GetSubFileName(1, name, &isFolder));
    EXPECT_EQ(Name(name), "f");
    EXPECT_FALSE(isFolder);
    EXPECT_FALSE(sub.GetSubFileName(2, name, &isFolder));
    EXPECT_FALSE(sub.GetSubFileSpec(PStr(".."), &spec));

    CPFileContainer path(PStr("http://example.invalid/scripts/"));
    CPFileContainer child(&path, PStr("rates/"));
    EXPECT_EQ(child.GetKind(), CPFileContainer::kPathPrefix);
    const uint32_t beeps = PlatformBeepCount();
    EXPECT_FALSE(child.SubItemExists(PStr("x")));
    EXPECT_EQ(PlatformBeepCount(), beeps + 1);
    EXPECT_FALSE(child.GetSubFileSpec(PStr("x"), &spec));
    EXPECT_FALSE(child.SubItemIsVisible(PStr("x")));

    CPFileContainer none;
    EXPECT_FALSE(none.SubItemExists(PStr("x")));
    EXPECT_FALSE(none.GetSubFileName(1, name, &isFolder));
}
