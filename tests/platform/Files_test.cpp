#include "platform/AppleDouble.h"
#include "platform/Desktop.h"
#include "platform/Files.h"
#include "platform/FilesAt.h"
#include "platform/MemoryVolume.h"
#include "platform/GrafPort.h"
#include "platform/Preferences.h"
#include "platform/ResourceFile.h"
#include "platform/ResourceFork.h"
#include "tests/support/RecordingLauncher.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

constexpr uint32_t kCPT3 = CPFourCC("CPT3");
constexpr uint32_t kVuvP = CPFourCC("VuvP");

// A length-prefixed copy of a C text.
struct P {
    unsigned char s[256];
    explicit P(const char* text) {
        s[0] = uint8_t(std::strlen(text));
        std::memcpy(s + 1, text, s[0]);
    }
    operator const unsigned char*() const { return s; }
};

std::string Name(const FSSpec& spec) {
    return std::string(reinterpret_cast<const char*>(spec.name + 1), spec.name[0]);
}

uint32_t TypeOf(const FSSpec& spec) {
    PlatformFInfo info;
    EXPECT_EQ(PlatformGetFInfo(spec, &info), kNoErr);
    return info.fdType;
}

std::string ForkOf(const FSSpec& spec) {
    std::string bytes;
    EXPECT_EQ(PlatformReadResourceForkBytes(spec, &bytes), kNoErr);
    return bytes;
}

// A document with a type, a creator and some fork bytes.
FSSpec MakeDocument(const TempFolder& dir, const std::string& name, uint32_t type, const std::string& fork) {
    FSSpec spec = dir.Spec(name);
    EXPECT_EQ(PlatformCreate(spec, kVuvP, type), kNoErr);
    EXPECT_EQ(PlatformWriteResourceForkBytes(spec, fork), kNoErr);
    return spec;
}

std::string Be32(uint32_t v) {
    return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}

// A sidecar with the given entries (id, offset, length) over a body of filler bytes.
std::string Sidecar(uint16_t count, std::initializer_list<std::array<uint32_t, 3>> entries, size_t body) {
    std::string s =
        Be32(PlatformAppleDouble::kMagic) + Be32(PlatformAppleDouble::kVersion) + std::string(16, '\0');
    s.push_back(char(count >> 8));
    s.push_back(char(count));
    for (const auto& e : entries)
        s += Be32(e[0]) + Be32(e[1]) + Be32(e[2]);
    return s + std::string(body, 'x');
}

} // namespace

// ---------------------------------------------------------------- the sidecar format

TEST(AppleDouble, WritesHeaderAndEntriesBigEndian) {
    PlatformAppleDouble ad;
    uint8_t fi[32] = {};
    PlatformSetFinderInfoType(fi, kCPT3);
    PlatformSetFinderInfoCreator(fi, kVuvP);
    PlatformSetFinderInfoFlags(fi, 0x2000);
    ad.SetResourceFork("FORK");
    ad.SetFinderInfo(fi);
    const std::string bytes = ad.Serialize();
    // header, two entries (Finder information first), then their bytes
    EXPECT_EQ(bytes.substr(0, 8), Be32(0x00051607) + Be32(0x00020000));
    EXPECT_EQ(bytes.substr(24, 2), std::string("\0\2", 2));
    EXPECT_EQ(bytes.substr(26, 12), Be32(9) + Be32(50) + Be32(32));
    EXPECT_EQ(bytes.substr(38, 12), Be32(2) + Be32(82) + Be32(4));
    EXPECT_EQ(bytes.substr(50, 10), std::string("CPT3VuvP\x20\0", 10));
    EXPECT_EQ(bytes.substr(82), "FORK");

    PlatformAppleDouble back;
    int16_t err = 1;
    ASSERT_TRUE(PlatformAppleDouble::Parse(bytes, back, err));
    EXPECT_EQ(err, kNoErr);
    uint8_t got[32];
    back.GetFinderInfo(got);
    EXPECT_EQ(PlatformFinderInfoType(got), kCPT3);
    EXPECT_EQ(PlatformFinderInfoCreator(got), kVuvP);
    EXPECT_EQ(PlatformFinderInfoFlags(got), 0x2000);
    EXPECT_EQ(back.ResourceFork(), "FORK");
}

TEST(AppleDouble, KeepsEntriesOfOthersAndLongFinderInfo) {
    // Finder information with 8 more bytes after the 32, and a comment entry (id 4).
    const std::string bytes = Sidecar(2, {{9, 50, 40}, {4, 90, 3}}, 43);
    PlatformAppleDouble ad;
    int16_t err = 0;
    ASSERT_TRUE(PlatformAppleDouble::Parse(bytes, ad, err));
    uint8_t fi[32] = {};
    PlatformSetFinderInfoType(fi, kCPT3);
    ad.SetFinderInfo(fi);
    PlatformAppleDouble again;
    ASSERT_TRUE(PlatformAppleDouble::Parse(ad.Serialize(), again, err));
    ASSERT_NE(again.Find(4), nullptr);
    EXPECT_EQ(again.Find(4)->data, "xxx");
    EXPECT_EQ(again.Find(9)->data.size(), 40u);
    EXPECT_EQ(again.Find(9)->data.substr(32), std::string(8, 'x'));
}

// Written with a fork in place (or its fork written after the rest), a sidecar has the
// bytes it has once the fork is set, whether it had a fork before or not.
TEST(AppleDouble, AForkInPlaceWritesWhatSettingItWrites) {
    PlatformAppleDouble without;
    int16_t err = 0;
    ASSERT_TRUE(PlatformAppleDouble::Parse(Sidecar(2, {{9, 50, 40}, {4, 90, 3}}, 43), without, err));
    PlatformAppleDouble with = without;
    with.SetResourceFork("OLD");
    for (PlatformAppleDouble* ad : {&without, &with}) {
        SCOPED_TRACE(ad == &with ? "with a fork" : "without");
        const std::string inPlace = ad->Serialize(std::string_view("NEW FORK"));
        EXPECT_EQ(ad->SerializeBeforeFork("NEW FORK") + "NEW FORK", inPlace);
        ad->SetResourceFork("NEW FORK");
        EXPECT_EQ(inPlace, ad->Serialize());
    }
}

TEST(AppleDouble, RefusesDamagedSidecars) {
    const std::string good = Sidecar(1, {{2, 38, 4}}, 4);
    std::string badMagic = good;
    badMagic[3] = 0x08;
    std::string badVersion = good;
    badVersion[5] = 0x01;
    // A sidecar cut short says so (kEofErr); other damage is kIoErr.
    const struct {
        const char* what;
        std::string bytes;
        int16_t error;
    } cases[] = {
        {"empty", "", kEofErr},
        {"short header", good.substr(0, 25), kEofErr},
        {"bad magic", badMagic, kIoErr},
        {"bad version", badVersion, kIoErr},
        {"entry table beyond the end", Sidecar(3, {{2, 38, 4}}, 4), kEofErr},
        {"entry beyond the end", Sidecar(1, {{2, 38, 5}}, 4), kEofErr},
        {"cut inside the last entry", good.substr(0, good.size() - 1), kEofErr},
        {"offset beyond the end", Sidecar(1, {{2, 43, 0}}, 4), kEofErr},
        {"offset and length wrapping", Sidecar(1, {{2, 38, 0xFFFFFFF0}}, 4), kEofErr},
        {"same entry twice", Sidecar(2, {{2, 50, 1}, {2, 51, 1}}, 2), kIoErr},
        {"short Finder information", Sidecar(1, {{9, 38, 31}}, 31), kIoErr},
    };
    for (const auto& c : cases) {
        PlatformAppleDouble ad;
        ad.SetResourceFork("left alone");
        int16_t err = 0;
        EXPECT_FALSE(PlatformAppleDouble::Parse(c.bytes, ad, err)) << c.what;
        EXPECT_EQ(err, c.error) << c.what;
    }
    PlatformAppleDouble ad;
    int16_t err = 0;
    EXPECT_TRUE(PlatformAppleDouble::Parse(good, ad, err));
}

// Writes a document for the independent reader of tests/platform/appledouble_check.py,
// at $KAMBRIO_APPLEDOUBLE_OUT when set, else in a temporary folder.
TEST(AppleDouble, DocumentForIndependentReader) {
    TempFolder dir;
    const char* out = std::getenv("KAMBRIO_APPLEDOUBLE_OUT");
    FSSpec spec;
    ASSERT_EQ(PlatformPathToSpec(out ? std::string(out) : dir.Path("Compte courant"), &spec), kNoErr);
    PlatformDelete(spec);
    ASSERT_EQ(PlatformCreate(spec, kVuvP, kCPT3), kNoErr);
    PlatformResourceFork fork;
    PlatformResource r;
    r.type = CPFourCC("PREF");
    r.id = 128;
    r.hasName = true;
    r.name = "Réglages";
    r.data = std::string("\x01\x02\x03\x04", 4);
    fork.Put(r);
    ASSERT_EQ(PlatformWriteResourceForkBytes(spec, fork.Serialize()), kNoErr);
    EXPECT_EQ(TypeOf(spec), kCPT3);
}

// ---------------------------------------------------------------- references and names

TEST(FileSpecs, NamesConvertAtTheEdge) {
    TempFolder dir;
    FSSpec spec;
    // Mac Roman "Relevé 01/2024" lives on disk as UTF-8 "Relevé 01:2024".
    ASSERT_EQ(PlatformMakeSpec(dir.path, P("Relev\x8E 01/2024"), &spec), kNoErr);
    ASSERT_EQ(PlatformCreate(spec, 0, 0), kNoErr);
    EXPECT_TRUE(dir.Has("Relev\xC3\xA9 01:2024"));
    EXPECT_EQ(PlatformSpecPath(spec), dir.Path("Relev\xC3\xA9 01:2024"));

    FSSpec back;
    ASSERT_EQ(PlatformPathToSpec(dir.path + "/./x/../Relev\xC3\xA9 01:2024", &back), kNoErr);
    EXPECT_TRUE(PlatformEqualSpecs(back, spec));
    EXPECT_EQ(Name(back), "Relev\x8E 01/2024");

    // A name typed by the user that looks like a path stays in its folder.
    FSSpec typed;
    ASSERT_EQ(PlatformMakeSpec(dir.path, P("../x"), &typed), kNoErr);
    ASSERT_EQ(PlatformCreate(typed, 0, 0), kNoErr);
    EXPECT_TRUE(dir.Has("..:x"));
    EXPECT_EQ(PlatformSpecPath(typed), dir.Path("..:x"));

    // Names that would leave the folder or take a sidecar's place are refused.
    for (const char* bad : {"", ".", "..", "a:b", "._x"}) {
        FSSpec s;
        const int16_t made = PlatformMakeSpec(dir.path, P(bad), &s);
        if (made == kNoErr)
            EXPECT_EQ(PlatformCreate(s, 0, 0), kBdNamErr) << bad;
        else
            EXPECT_EQ(made, kBdNamErr) << bad;
    }
    // A name Mac Roman cannot hold.
    EXPECT_EQ(PlatformPathToSpec(dir.path + "/\xE2\x82\xAC\xE2\x98\x83", &back), kBdNamErr);

    FSSpec root;
    ASSERT_EQ(PlatformPathToSpec("/", &root), kNoErr);
    EXPECT_EQ(PlatformSpecPath(root), "/");
    EXPECT_EQ(PlatformGetParent(root, &back), kFnfErr);
}

TEST(FileSpecs, FileURLsEscapeWhatIsNotPlain) {
    EXPECT_EQ(PlatformFileURL("/home/u/Mes comptes/été.cpt", false),
              "file:///home/u/Mes%20comptes/%C3%A9t%C3%A9.cpt");
    EXPECT_EQ(PlatformFileURL("/home/u/Dossier", true), "file:///home/u/Dossier/");
    EXPECT_EQ(PlatformFileURL("/", true), "file:///");
}

// ---------------------------------------------------------------- Finder information

TEST(Files, TypeAndCreatorLiveInTheSidecar) {
    TempFolder dir;
    const FSSpec doc = dir.Spec("Compte");
    ASSERT_EQ(PlatformCreate(doc, kVuvP, kCPT3), kNoErr);
    EXPECT_TRUE(dir.Has("._Compte"));
    PlatformFInfo info;
    ASSERT_EQ(PlatformGetFInfo(doc, &info), kNoErr);
    EXPECT_EQ(info.fdType, kCPT3);
    EXPECT_EQ(info.fdCreator, kVuvP);

    info.fdFlags = kFinderFlagInvisible;
    ASSERT_EQ(PlatformSetFInfo(doc, info), kNoErr);
    ASSERT_EQ(PlatformGetFInfo(doc, &info), kNoErr);
    EXPECT_EQ(info.fdFlags, kFinderFlagInvisible);
    EXPECT_EQ(info.fdType, kCPT3);

    // No sidecar: no type. A folder has no file information. Missing: not found.
    dir.Write("plain.txt", "hello");
    ASSERT_EQ(PlatformGetFInfo(dir.Spec("plain.txt"), &info), kNoErr);
    EXPECT_EQ(info.fdType, 0u);
    EXPECT_EQ(info.fdCreator, 0u);
    ASSERT_EQ(PlatformDirCreate(dir.Spec("Dossier")), kNoErr);
    EXPECT_EQ(PlatformGetFInfo(dir.Spec("Dossier"), &info), kFnfErr);
    EXPECT_EQ(PlatformGetFInfo(dir.Spec("absent"), &info), kFnfErr);
    EXPECT_EQ(PlatformGetFInfo(dir.Spec("absent/x"), &info), kDirNFErr);

    // A damaged sidecar is an error, and is not overwritten by a change.
    dir.Write("._plain.txt", "garbage");
    EXPECT_EQ(PlatformGetFInfo(dir.Spec("plain.txt"), &info), kIoErr);
    EXPECT_EQ(PlatformSetFInfo(dir.Spec("plain.txt"), info), kIoErr);
    EXPECT_EQ(dir.Read("._plain.txt"), "garbage");
    PlatformItemInfo item;
    ASSERT_EQ(PlatformGetItemInfo(dir.Spec("plain.txt"), &item), kNoErr);  // the file is still there
    EXPECT_TRUE(item.sidecarDamaged);
    EXPECT_EQ(PlatformWriteResourceForkBytes(dir.Spec("plain.txt"), "fork"), kIoErr);
    EXPECT_EQ(dir.Read("._plain.txt"), "garbage");
}

TEST(Files, FolderFlagsGoToTheFolderSidecar) {
    TempFolder dir;
    const FSSpec folder = dir.Spec("Paquet");
    ASSERT_EQ(PlatformDirCreate(folder), kNoErr);
    ASSERT_EQ(PlatformSetFinderFlags(folder, kFinderFlagHasBundle), kNoErr);
    EXPECT_TRUE(dir.Has("._Paquet"));
    uint16_t flags = 0;
    ASSERT_EQ(PlatformGetFinderFlags(folder, &flags), kNoErr);
    EXPECT_EQ(flags, kFinderFlagHasBundle);
    // Clearing every flag leaves nothing worth a sidecar.
    ASSERT_EQ(PlatformSetFinderFlags(folder, 0), kNoErr);
    EXPECT_FALSE(dir.Has("._Paquet"));
}

TEST(Files, ResourceForkBytesAreReplacedWhole) {
    TempFolder dir;
    const FSSpec doc = MakeDocument(dir, "Compte", kCPT3, "first fork");
    EXPECT_EQ(ForkOf(doc), "first fork");
    ASSERT_EQ(PlatformWriteResourceForkBytes(doc, "second"), kNoErr);
    EXPECT_EQ(ForkOf(doc), "second");
    EXPECT_EQ(TypeOf(doc), kCPT3); // the Finder information stays
    // Nothing but the file and its sidecar is left in the folder.
    int entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.path)) {
        (void)e;
        ++entries;
    }
    EXPECT_EQ(entries, 2);
    EXPECT_EQ(PlatformWriteResourceForkBytes(dir.Spec("absent"), "x"), kFnfErr);
    dir.Write("bare", "");
    EXPECT_EQ(ForkOf(dir.Spec("bare")), "");
}

// ---------------------------------------------------------------- operations carry the sidecar

TEST(Files, CreateRefusesWhatExistsOrHasNoFolder) {
    TempFolder dir;
    const FSSpec doc = MakeDocument(dir, "Compte", kCPT3, "fork");
    EXPECT_EQ(PlatformCreate(doc, kVuvP, kCPT3), kDupFNErr);
    EXPECT_EQ(ForkOf(doc), "fork");
    EXPECT_EQ(PlatformCreate(dir.Spec("absent/doc"), kVuvP, kCPT3), kDirNFErr);
    EXPECT_EQ(PlatformDirCreate(doc), kDupFNErr);
    // A sidecar left by a deleted file does not dress a new file of the same name.
    dir.Write("._Nouveau", PlatformAppleDouble().Serialize());
    ASSERT_EQ(PlatformCreate(dir.Spec("Nouveau"), 0, 0), kNoErr);
    EXPECT_FALSE(dir.Has("._Nouveau"));
}

TEST(Files, RenameMoveAndDeleteCarryTheSidecar) {
    TempFolder dir;
    FSSpec doc = MakeDocument(dir, "Compte", kCPT3, "fork A");
    ASSERT_EQ(PlatformDirCreate(dir.Spec("Archives")), kNoErr);

    ASSERT_EQ(PlatformRename(doc, P("Compte 2024")), kNoErr);
    EXPECT_FALSE(dir.Has("Compte"));
    EXPECT_FALSE(dir.Has("._Compte"));
    doc = dir.Spec("Compte 2024");
    EXPECT_EQ(ForkOf(doc), "fork A");
    EXPECT_EQ(TypeOf(doc), kCPT3);

    // The new name taken: nothing moves.
    MakeDocument(dir, "Autre", CPFourCC("SOC3"), "fork B");
    EXPECT_EQ(PlatformRename(doc, P("Autre")), kDupFNErr);
    EXPECT_EQ(ForkOf(dir.Spec("Autre")), "fork B");
    EXPECT_EQ(ForkOf(doc), "fork A");

    ASSERT_EQ(PlatformCatMove(doc, dir.Spec("Archives")), kNoErr);
    doc = dir.Spec("Archives/Compte 2024");
    EXPECT_EQ(ForkOf(doc), "fork A");
    EXPECT_FALSE(dir.Has("._Compte 2024"));
    EXPECT_EQ(PlatformCatMove(doc, dir.Spec("absent")), kDirNFErr);
    EXPECT_EQ(PlatformCatMove(dir.Spec("Archives"), dir.Spec("Archives")), kBadMovErr);

    ASSERT_EQ(PlatformDelete(doc), kNoErr);
    EXPECT_FALSE(dir.Has("Archives/Compte 2024"));
    EXPECT_FALSE(dir.Has("Archives/._Compte 2024"));
    EXPECT_EQ(PlatformDelete(doc), kFnfErr);
    // A folder holding only a stray sidecar is empty; one holding a file is not.
    dir.Write("Archives/._gone", "x");
    ASSERT_EQ(PlatformDelete(dir.Spec("Archives")), kNoErr);
    ASSERT_EQ(PlatformDirCreate(dir.Spec("Plein")), kNoErr);
    dir.Write("Plein/f", "x");
    EXPECT_EQ(PlatformDelete(dir.Spec("Plein")), kFBsyErr);
}

TEST(Files, ExchangeSwapsContentsWithForks) {
    TempFolder dir;
    const FSSpec a = MakeDocument(dir, "A", kCPT3, "fork A");
    const FSSpec b = MakeDocument(dir, "B", CPFourCC("SOC3"), "fork B");
    dir.Write("A", "data A");
    dir.Write("B", "data B");
    ASSERT_EQ(PlatformExchangeFiles(a, b), kNoErr);
    EXPECT_EQ(dir.Read("A"), "data B");
    EXPECT_EQ(ForkOf(a), "fork B");
    EXPECT_EQ(TypeOf(a), CPFourCC("SOC3"));
    EXPECT_EQ(dir.Read("B"), "data A");
    EXPECT_EQ(ForkOf(b), "fork A");

    // Only one side has a sidecar: it follows its contents.
    dir.Write("C", "data C");
    const FSSpec c = dir.Spec("C");
    ASSERT_EQ(PlatformExchangeFiles(a, c), kNoErr);
    EXPECT_EQ(dir.Read("A"), "data C");
    EXPECT_FALSE(dir.Has("._A"));
    EXPECT_EQ(ForkOf(c), "fork B");

    ASSERT_EQ(PlatformDirCreate(dir.Spec("D")), kNoErr);
    EXPECT_EQ(PlatformExchangeFiles(a, dir.Spec("D")), kNotAFileErr);
    EXPECT_EQ(PlatformExchangeFiles(a, dir.Spec("absent")), kFnfErr);
}

TEST(Files, CopyTakesDataAndSidecar) {
    TempFolder dir;
    const FSSpec doc = MakeDocument(dir, "Compte", kCPT3, "fork");
    dir.Write("Compte", std::string(200000, 'd'));
    ASSERT_EQ(PlatformDirCreate(dir.Spec("Copies")), kNoErr);
    ASSERT_EQ(PlatformCopyFile(doc, dir.Spec("Copies"), P("Copie")), kNoErr);
    EXPECT_EQ(dir.Read("Copies/Copie"), std::string(200000, 'd'));
    EXPECT_EQ(ForkOf(dir.Spec("Copies/Copie")), "fork");
    EXPECT_EQ(TypeOf(dir.Spec("Copies/Copie")), kCPT3);
    // Under its own name, and never over an existing file.
    ASSERT_EQ(PlatformCopyFile(doc, dir.Spec("Copies"), nullptr), kNoErr);
    EXPECT_TRUE(dir.Has("Copies/Compte"));
    EXPECT_EQ(PlatformCopyFile(doc, dir.Spec("Copies"), P("Copie")), kDupFNErr);
    EXPECT_EQ(PlatformCopyFile(dir.Spec("Copies"), dir.spec, P("X")), kNotAFileErr);
    EXPECT_EQ(PlatformCopyFile(dir.Spec("absent"), dir.spec, P("X")), kFnfErr);
    EXPECT_FALSE(dir.Has("X"));
}

TEST(Files, ListingsHideSidecarsAndFollowNameOrder) {
    TempFolder dir;
    MakeDocument(dir, "b-compte", kCPT3, "fork");
    dir.Write("a-texte", "x");
    ASSERT_EQ(PlatformDirCreate(dir.Spec("c-dossier")), kNoErr);
    symlink("/", dir.Path("d-lien").c_str());
    dir.Write("._orphelin", "x");

    std::vector<std::pair<std::string, bool>> seen;
    FSSpec item;
    bool isFolder = false;
    for (int n = 1; PlatformGetNthFolderItem(dir.spec, n, &item, &isFolder) == kNoErr; ++n) {
        EXPECT_EQ(item.folder, dir.path);
        seen.emplace_back(Name(item), isFolder);
    }
    const std::vector<std::pair<std::string, bool>> expected = {
        {"a-texte", false}, {"b-compte", false}, {"c-dossier", true}, {"d-lien", false}};
    EXPECT_EQ(seen, expected); // a link is never followed as a folder
    EXPECT_EQ(PlatformGetNthFolderItem(dir.spec, 0, &item, &isFolder), kFnfErr);
    EXPECT_EQ(PlatformGetNthFolderItem(dir.spec, 5, &item, &isFolder), kFnfErr);
    EXPECT_EQ(PlatformGetNthFolderItem(dir.Spec("absent"), 1, &item, &isFolder), kDirNFErr);
}

// A walk reads the folder once, when it asks for its first item: it goes on over the folder
// as it found it, and the next walk (or an item asked out of turn) sees the folder as it is.
TEST(Files, AWalkOverAFolderSeesItAsItWasWhenItBegan) {
    TempFolder dir;
    dir.Write("b", "x");
    dir.Write("d", "x");
    FSSpec item;
    bool isFolder = false;
    ASSERT_EQ(PlatformGetNthFolderItem(dir.spec, 1, &item, &isFolder), kNoErr);
    EXPECT_EQ(Name(item), "b");
    dir.Write("a", "x");
    ASSERT_EQ(PlatformGetNthFolderItem(dir.spec, 2, &item, &isFolder), kNoErr);
    EXPECT_EQ(Name(item), "d");
    EXPECT_EQ(PlatformGetNthFolderItem(dir.spec, 3, &item, &isFolder), kFnfErr);

    std::vector<std::string> names;
    for (int n = 1; PlatformGetNthFolderItem(dir.spec, n, &item, &isFolder) == kNoErr; ++n) names.push_back(Name(item));
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "d"}));
    ASSERT_EQ(PlatformGetNthFolderItem(dir.spec, 3, &item, &isFolder), kNoErr); // out of turn: read again
    EXPECT_EQ(Name(item), "d");
}

// ---------------------------------------------------------------- in use and locked

TEST(Files, AWriteOpenLocksTheFileForOtherWriters) {
    TempFolder dir;
    const FSSpec doc = MakeDocument(dir, "Compte", kCPT3, "fork");
    int16_t writer = 0, other = 0, reader = 0;
    ASSERT_EQ(PlatformOpenDF(doc, kPlatformRdWrPerm, &writer), kNoErr);
    EXPECT_TRUE(PlatformDataForkInUse(doc));
    // A second writer in this very process meets the lock; a reader does not.
    EXPECT_EQ(PlatformOpenDF(doc, kPlatformWrPerm, &other), kPermErr);
    ASSERT_EQ(PlatformOpenDF(doc, kPlatformRdPerm, &reader), kNoErr);
    // Asking for the current permission falls back to reading.
    int16_t current = 0;
    int8_t permission = 0;
    ASSERT_EQ(PlatformOpenDF(doc, kPlatformCurPerm, &current), kNoErr);
    ASSERT_EQ(PlatformGetForkSpec(current, nullptr, &permission), kNoErr);
    EXPECT_EQ(permission, kPlatformRdPerm);
    // The file cannot go while it is open for writing.
    EXPECT_EQ(PlatformDelete(doc), kFBsyErr);
    EXPECT_TRUE(dir.Has("Compte"));
    EXPECT_TRUE(dir.Has("._Compte"));

    EXPECT_EQ(PlatformFSClose(writer), kNoErr);
    EXPECT_FALSE(PlatformDataForkInUse(doc));
    ASSERT_EQ(PlatformOpenDF(doc, kPlatformWrPerm, &other), kNoErr);
    EXPECT_EQ(PlatformFSClose(other), kNoErr);
    EXPECT_EQ(PlatformFSClose(reader), kNoErr);
    EXPECT_EQ(PlatformFSClose(current), kNoErr);
    EXPECT_EQ(PlatformFSClose(current), kRfNumErr);
    EXPECT_EQ(PlatformDelete(doc), kNoErr);
}

TEST(Files, ReadOnlyFolderIsALockedVolume) {
    TempFolder dir;
    ASSERT_EQ(PlatformDirCreate(dir.Spec("Verrou")), kNoErr);
    const FSSpec inside = MakeDocument(dir, "Verrou/Compte", kCPT3, "fork");
    chmod(dir.Path("Verrou").c_str(), 0555);
    const FSSpec fresh = dir.Spec("Verrou/Nouveau");
    EXPECT_EQ(RunUnprivileged([&] { return PlatformCreate(fresh, kVuvP, kCPT3); }), kVLckdErr);
    EXPECT_EQ(RunUnprivileged([&] { return PlatformDirCreate(fresh); }), kVLckdErr);
    EXPECT_EQ(RunUnprivileged([&] { return PlatformDelete(inside); }), kVLckdErr);
    EXPECT_EQ(RunUnprivileged([&] { return PlatformRename(inside, P("Autre")); }), kVLckdErr);
    EXPECT_EQ(RunUnprivileged([&] { return PlatformWriteResourceForkBytes(inside, "new"); }), kVLckdErr);
    EXPECT_TRUE(dir.Has("Verrou/Compte"));
    EXPECT_EQ(ForkOf(inside), "fork");
}

TEST(Files, DataForkReadsWritesAndMarks) {
    TempFolder dir;
    const FSSpec doc = MakeDocument(dir, "Compte", kCPT3, "");
    int16_t ref = 0;
    ASSERT_EQ(PlatformOpenDF(doc, kPlatformRdWrPerm, &ref), kNoErr);
    int32_t count = 10;
    ASSERT_EQ(PlatformFSWrite(ref, &count, "0123456789"), kNoErr);
    EXPECT_EQ(count, 10);
    int32_t eof = 0;
    ASSERT_EQ(PlatformGetEOF(ref, &eof), kNoErr);
    EXPECT_EQ(eof, 10);

    // A read past the end moves what is there and says end of file.
    ASSERT_EQ(PlatformSetFPos(ref, kPlatformFromStart, 6), kNoErr);
    char buffer[8] = {};
    count = 8;
    EXPECT_EQ(PlatformFSRead(ref, &count, buffer), kEofErr);
    EXPECT_EQ(count, 4);
    EXPECT_EQ(std::string(buffer, 4), "6789");

    int32_t mark = 0;
    EXPECT_EQ(PlatformSetFPos(ref, kPlatformFromEOF, -3), kNoErr);
    ASSERT_EQ(PlatformGetFPos(ref, &mark), kNoErr);
    EXPECT_EQ(mark, 7);
    EXPECT_EQ(PlatformSetFPos(ref, kPlatformFromMark, -8), kPosErr);
    ASSERT_EQ(PlatformGetFPos(ref, &mark), kNoErr);
    EXPECT_EQ(mark, 7);
    EXPECT_EQ(PlatformSetFPos(ref, kPlatformFromStart, 11), kEofErr);
    ASSERT_EQ(PlatformGetFPos(ref, &mark), kNoErr);
    EXPECT_EQ(mark, 10);

    ASSERT_EQ(PlatformSetEOF(ref, 4), kNoErr);
    ASSERT_EQ(PlatformGetFPos(ref, &mark), kNoErr);
    EXPECT_EQ(mark, 4);
    EXPECT_EQ(PlatformFlushFile(ref), kNoErr);
    EXPECT_EQ(PlatformFSClose(ref), kNoErr);
    EXPECT_EQ(dir.Read("Compte"), "0123");

    ASSERT_EQ(PlatformOpenDF(doc, kPlatformRdPerm, &ref), kNoErr);
    count = 1;
    EXPECT_EQ(PlatformFSWrite(ref, &count, "x"), kWrPermErr);
    EXPECT_EQ(PlatformSetEOF(ref, 0), kWrPermErr);
    EXPECT_EQ(PlatformFSClose(ref), kNoErr);

    EXPECT_EQ(PlatformOpenDF(dir.Spec("absent"), kPlatformRdPerm, &ref), kFnfErr);
    ASSERT_EQ(PlatformDirCreate(dir.Spec("Dossier")), kNoErr);
    EXPECT_EQ(PlatformOpenDF(dir.Spec("Dossier"), kPlatformRdPerm, &ref), kFnfErr);
}

// A fork's bytes taken as a handle over the file's own pages: the handle reads the file,
// writes only itself, clears what it grows over (the file's bytes after its range too),
// and a handle that shrank outlives the file being cut under what it gave back.
TEST(Files, AForkMappedIntoAHandleReadsTheFileAndWritesOnlyItself) {
    TempFolder dir;
    const FSSpec doc = MakeDocument(dir, "Compte", kCPT3, "");
    std::string bytes;
    for (int i = 0; bytes.size() < 20000; ++i) bytes += std::to_string(i) + ",";
    {
        std::ofstream out(dir.Path("Compte"), std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    int16_t ref = 0;
    ASSERT_EQ(PlatformOpenDF(doc, kPlatformRdWrPerm, &ref), kNoErr);
    Handle h = PlatformMapForkAt(ref, 5000, 12000);
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(PlatformGetHandleSize(h), 12000u);
    EXPECT_EQ(std::string(*h, 12000), bytes.substr(5000, 12000));
    (*h)[0] = 'X';
    EXPECT_EQ(dir.Read("Compte"), bytes);
    ASSERT_TRUE(PlatformSetHandleSize(h, 12500));
    EXPECT_EQ(std::string(*h + 12000, 500), std::string(500, '\0'));
    // Shrunk, then the file cut below its old end and the handle grown back over it.
    ASSERT_TRUE(PlatformSetHandleSize(h, 100));
    ASSERT_EQ(PlatformSetEOF(ref, 5100), kNoErr);
    ASSERT_TRUE(PlatformSetHandleSize(h, 20000));
    EXPECT_EQ(std::string(*h, 100), "X" + bytes.substr(5001, 99));
    EXPECT_EQ(std::string(*h + 100, 19900), std::string(19900, '\0'));
    // Grown past its room it moves, its bytes with it.
    ASSERT_TRUE(PlatformSetHandleSize(h, 3u << 20));
    EXPECT_EQ(std::string(*h, 100), "X" + bytes.substr(5001, 99));
    PlatformDisposeHandle(h);

    // No handle for a range the file does not hold, nor for a reader while a writer holds it.
    EXPECT_EQ(PlatformMapForkAt(ref, 5000, 101), nullptr);
    EXPECT_EQ(PlatformMapForkAt(ref, 0, 0), nullptr);
    int16_t reader = 0;
    ASSERT_EQ(PlatformOpenDF(doc, kPlatformRdPerm, &reader), kNoErr);
    EXPECT_EQ(PlatformMapForkAt(reader, 0, 100), nullptr);
    EXPECT_EQ(PlatformFSClose(ref), kNoErr);
    h = PlatformMapForkAt(reader, 4096, 1004);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(std::string(*h, 1004), bytes.substr(4096, 1004));
    PlatformDisposeHandle(h);
    EXPECT_EQ(PlatformFSClose(reader), kNoErr);

    // A memory volume's files are read, not mapped.
    const std::string root = dir.Path("volume");
    ASSERT_TRUE(PlatformMountMemoryVolume(root));
    FSSpec inMemory;
    PlatformPathToSpec(root + "/Compte", &inMemory);
    ASSERT_EQ(PlatformCreate(inMemory, kVuvP, kCPT3), kNoErr);
    ASSERT_EQ(PlatformOpenDF(inMemory, kPlatformRdWrPerm, &ref), kNoErr);
    int32_t count = 10;
    ASSERT_EQ(PlatformFSWrite(ref, &count, "0123456789"), kNoErr);
    EXPECT_EQ(PlatformMapForkAt(ref, 0, 10), nullptr);
    EXPECT_EQ(PlatformFSClose(ref), kNoErr);
    EXPECT_TRUE(PlatformUnmountMemoryVolume(root));
}

// ---------------------------------------------------------------- standard folders, volumes

TEST(Files, StandardFoldersFollowTheEnvironmentAndAreMade) {
    TempFolder dir;
    const char* saved = std::getenv("XDG_CACHE_HOME");
    const std::string savedValue = saved ? saved : "";
    setenv("XDG_CACHE_HOME", dir.Path("cache/deep").c_str(), 1);
    FSSpec folder;
    EXPECT_EQ(PlatformFindFolder(PlatformFolderKind::Caches, false, &folder), kFnfErr);
    ASSERT_EQ(PlatformFindFolder(PlatformFolderKind::Caches, true, &folder), kNoErr);
    EXPECT_EQ(PlatformSpecPath(folder), dir.Path("cache/deep"));
    EXPECT_TRUE(dir.Has("cache/deep"));
    if (saved)
        setenv("XDG_CACHE_HOME", savedValue.c_str(), 1);
    else
        unsetenv("XDG_CACHE_HOME");

    // user-dirs.dirs names the documents folder relative to the home.
    PlatformSetStandardFolder(PlatformFolderKind::Home, std::nullopt);
    const char* savedHome = std::getenv("HOME");
    const std::string savedHomeValue = savedHome ? savedHome : "";
    const char* savedConfig = std::getenv("XDG_CONFIG_HOME");
    const std::string savedConfigValue = savedConfig ? savedConfig : "";
    setenv("HOME", dir.path.c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
    std::filesystem::create_directories(dir.Path(".config"));
    dir.Write(".config/user-dirs.dirs", "# comment\nXDG_DOCUMENTS_DIR=\"$HOME/Mes documents\"\n");
    ASSERT_EQ(PlatformFindFolder(PlatformFolderKind::Documents, true, &folder), kNoErr);
    EXPECT_EQ(PlatformSpecPath(folder), dir.Path("Mes documents"));
    ASSERT_EQ(PlatformFindFolder(PlatformFolderKind::Preferences, true, &folder), kNoErr);
    EXPECT_EQ(PlatformSpecPath(folder), dir.Path(".config"));
    setenv("HOME", savedHomeValue.c_str(), 1);
    if (savedConfig) setenv("XDG_CONFIG_HOME", savedConfigValue.c_str(), 1);

    // The setter wins over the environment; the applications folder is never made.
    PlatformSetStandardFolder(PlatformFolderKind::Applications, dir.Path("apps"));
    EXPECT_EQ(PlatformFindFolder(PlatformFolderKind::Applications, true, &folder), kFnfErr);
    EXPECT_FALSE(dir.Has("apps"));
    PlatformSetStandardFolder(PlatformFolderKind::Applications, std::nullopt);
}

TEST(Files, VolumeOfAnItem) {
    TempFolder dir;
    dir.Write("f", "x");
    int16_t vRefNum = 0, again = 0;
    ASSERT_EQ(PlatformGetVolumeRef(dir.Spec("f"), &vRefNum), kNoErr);
    EXPECT_LT(vRefNum, 0);
    ASSERT_EQ(PlatformGetVolumeRef(dir.spec, &again), kNoErr);
    EXPECT_EQ(again, vRefNum);
    PlatformVolumeInfo info;
    ASSERT_EQ(PlatformGetVolumeInfo(vRefNum, &info), kNoErr);
    EXPECT_GT(info.totalBytes, 0u);
    EXPECT_EQ(PlatformSpecPath(dir.spec).compare(0, PlatformSpecPath(info.root).size(),
                                                 PlatformSpecPath(info.root)),
              0);
    EXPECT_EQ(PlatformGetVolumeInfo(int16_t(vRefNum - 1000), &info), kNsvErr);
}

// ---------------------------------------------------------------- resource files

TEST(ResourceFiles, AddUpdateCloseAndReadBack) {
    TempFolder dir;
    const FSSpec doc = dir.Spec("Compte");
    ASSERT_EQ(PlatformCreate(doc, kVuvP, kCPT3), kNoErr);
    EXPECT_EQ(PlatformOpenResFile(doc, kPlatformRdWrPerm), -1);
    EXPECT_EQ(PlatformResError(), kEofErr); // no fork yet
    PlatformCreateResFile(doc);
    ASSERT_EQ(PlatformResError(), kNoErr);

    const int16_t saved = PlatformCurResFile();
    const int16_t ref = PlatformOpenResFile(doc, kPlatformRdWrPerm);
    ASSERT_GT(ref, 0);
    EXPECT_EQ(PlatformCurResFile(), ref);
    EXPECT_EQ(PlatformOpenResFile(doc, kPlatformRdWrPerm), ref); // already open here

    const uint32_t kPREF = CPFourCC("PREF");
    Handle h = PlatformNewHandle(3);
    std::memcpy(*h, "abc", 3);
    PlatformAddResource(h, kPREF, 128, P("Premier"));
    ASSERT_EQ(PlatformResError(), kNoErr);
    Handle dup = PlatformNewHandle(1);
    PlatformAddResource(dup, kPREF, 128, nullptr);
    EXPECT_EQ(PlatformResError(), kAddResFailed);
    PlatformDisposeHandle(dup);
    EXPECT_EQ(PlatformCount1Resources(kPREF), 1);
    EXPECT_EQ(PlatformUnique1ID(kPREF), 129);
    EXPECT_EQ(PlatformGet1Resource(kPREF, 128), h); // the same handle each time
    EXPECT_EQ(PlatformGet1IndResource(kPREF, 1), h);
    EXPECT_EQ(PlatformGet1NamedResource(kPREF, P("Premier")), h);
    EXPECT_EQ(PlatformGet1Resource(kPREF, 7), nullptr);
    EXPECT_EQ(PlatformResError(), kResNotFound);

    PlatformUpdateResFile(ref);
    ASSERT_EQ(PlatformResError(), kNoErr);
    // Changes to the bytes reach the disk only once marked.
    std::memcpy(*h, "xyz", 3);
    PlatformChangedResource(h);
    PlatformCloseResFile(ref);
    ASSERT_EQ(PlatformResError(), kNoErr);
    EXPECT_EQ(PlatformCurResFile(), saved);
    EXPECT_EQ(TypeOf(doc), kCPT3);

    const int16_t again = PlatformOpenResFile(doc, kPlatformRdPerm);
    ASSERT_GT(again, 0);
    Handle back = PlatformGet1Resource(kPREF, 128);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(std::string(*back, PlatformGetHandleSize(back)), "xyz");
    int16_t id = 0;
    uint32_t type = 0;
    unsigned char name[256];
    PlatformGetResInfo(back, &id, &type, name);
    EXPECT_EQ(id, 128);
    EXPECT_EQ(type, kPREF);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(name + 1), name[0]), "Premier");
    // A file opened for reading takes no change.
    Handle more = PlatformNewHandle(1);
    PlatformAddResource(more, kPREF, 200, nullptr);
    EXPECT_EQ(PlatformResError(), kWrPermErr);
    PlatformDisposeHandle(more);
    PlatformRemoveResource(back);
    EXPECT_EQ(PlatformResError(), kWrPermErr);
    PlatformCloseResFile(again);
    PlatformUseResFile(saved);
}

TEST(ResourceFiles, ForkInUseOrDamaged) {
    TempFolder dir;
    const FSSpec doc = dir.Spec("Compte");
    PlatformCreateResFile(doc); // makes the file too
    ASSERT_EQ(PlatformResError(), kNoErr);
    const int16_t saved = PlatformCurResFile();
    // Someone else holds the fork for writing.
    const int fd = open(dir.Path("Compte").c_str(), O_RDWR);
    ASSERT_TRUE(PlatformLockFork(fd, true));
    EXPECT_EQ(PlatformOpenResFile(doc, kPlatformRdWrPerm), -1);
    EXPECT_EQ(PlatformResError(), kPermErr);
    EXPECT_EQ(PlatformDelete(doc), kFBsyErr);
    const int16_t readOnly = PlatformOpenResFile(doc, kPlatformCurPerm);
    EXPECT_GT(readOnly, 0);
    PlatformCloseResFile(readOnly);
    close(fd);

    ASSERT_EQ(PlatformWriteResourceForkBytes(doc, std::string(300, '\x7F')), kNoErr);
    EXPECT_EQ(PlatformOpenResFile(doc, kPlatformRdWrPerm), -1);
    EXPECT_EQ(PlatformResError(), kMapReadErr);
    EXPECT_EQ(PlatformOpenResFile(dir.Spec("absent"), kPlatformRdPerm), -1);
    EXPECT_EQ(PlatformResError(), kFnfErr);
    EXPECT_EQ(PlatformCurResFile(), saved);
}

// ---------------------------------------------------------------- running programs

TEST(Desktop, RunsProgramsWithoutAShell) {
    TempFolder dir;
    PlatformDesktop desktop;
    // Each argument stays one argument: the text is never read by a shell.
    const std::string target = dir.Path("made by touch; rm -rf x");
    ASSERT_TRUE(desktop.RunProgram({"touch", target}));
    for (int i = 0; i < 200 && !dir.Has("made by touch; rm -rf x"); ++i)
        usleep(10000);
    EXPECT_TRUE(dir.Has("made by touch; rm -rf x"));
    EXPECT_FALSE(desktop.RunProgram({"kambrio-no-such-program"}));
    EXPECT_FALSE(desktop.RunProgram({}));
}

TEST(Desktop, EventsToAbsentApplicationsFindNoReceiver) {
    TempFolder dir;
    dir.Write("f", "x");
    AEAddressDesc target;
    const char psn[8] = {0, 0, 0, 0, 0, 0, 0, 9};
    ASSERT_EQ(PlatformAECreateDesc(kTypeProcessSerialNumber, psn, 8, &target), kNoErr);
    AppleEvent event;
    ASSERT_EQ(PlatformAECreateAppleEvent(CPFourCC("aevt"), CPFourCC("quit"), target, kAutoGenerateReturnID,
                                         kAnyTransactionID, &event),
              kNoErr);
    EXPECT_EQ(PlatformAESend(event, kAENoReply, kAENormalPriority, kAEDefaultTimeout), kProcNotFound);

    // The file manager takes open requests through xdg-open, file by file.
    RecordingLauncher launcher;
    PlatformScopedDesktop scoped(launcher);
    const char finder[4] = {'M', 'A', 'C', 'S'};
    ASSERT_EQ(PlatformAECreateDesc(kTypeApplSignature, finder, 4, &target), kNoErr);
    ASSERT_EQ(PlatformAECreateAppleEvent(CPFourCC("misc"), CPFourCC("mvis"), target, kAutoGenerateReturnID,
                                         kAnyTransactionID, &event),
              kNoErr);
    AEDescList list;
    AEDesc alias;
    ASSERT_EQ(PlatformAECreateList(&list), kNoErr);
    ASSERT_EQ(PlatformMakeAliasDesc(dir.Spec("f"), nullptr, &alias), kNoErr);
    ASSERT_EQ(PlatformAEPutDesc(&list, 0, alias), kNoErr);
    ASSERT_EQ(PlatformAEPutParamDesc(&event, kKeyDirectObject, list), kNoErr);
    EXPECT_EQ(PlatformAESend(event, kAENoReply, kAENormalPriority, kAEDefaultTimeout), kNoErr);
    ASSERT_EQ(launcher.runs.size(), 1u);
    EXPECT_EQ(launcher.runs[0], (std::vector<std::string>{"xdg-open", dir.path}));
    EXPECT_EQ(PlatformMakeAliasDesc(dir.Spec("absent"), nullptr, &alias), kFnfErr);
}

// An unreadable preferences file gives empty preferences and stays where it is while
// nothing is written; the first change sets it aside, never over it.
TEST(PlatformPreferencesFile, ADamagedFileIsSetAsideOnlyByTheFirstWrite) {
    TempFolder folder;
    folder.Write("Kambrio.plist", "garbage");
    {
        PlatformPreferences prefs(folder.Path("Kambrio.plist"));
        EXPECT_FALSE(prefs.String("clé").has_value());
    }
    EXPECT_EQ(folder.Read("Kambrio.plist"), "garbage");
    EXPECT_FALSE(folder.Has("Kambrio.plist-damaged"));

    PlatformPreferences prefs(folder.Path("Kambrio.plist"));
    ASSERT_TRUE(prefs.SetString("clé", "valeur"));
    EXPECT_EQ(folder.Read("Kambrio.plist-damaged"), "garbage");
    EXPECT_EQ(PlatformPreferences(folder.Path("Kambrio.plist")).String("clé"), std::optional<std::string>("valeur"));
    ASSERT_TRUE(prefs.SetString("clé", "autre"));
    EXPECT_EQ(folder.Read("Kambrio.plist-damaged"), "garbage");
}
