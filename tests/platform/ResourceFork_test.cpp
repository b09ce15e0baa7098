#include "platform/ResourceFork.h"

#include <gtest/gtest.h>

#include <utility>

#include <dirent.h>
#include <fstream>
#include <functional>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr uint32_t kSTR = CPFourCC("STR#");
const std::string kAppResources = KAMBRIO_BINARY_DIR "/resources/Kambrio.rsrc";

uint32_t Get16(const std::string& b, size_t at) {
    return (uint8_t(b[at]) << 8) | uint8_t(b[at + 1]);
}
uint32_t Get32(const std::string& b, size_t at) {
    return (Get16(b, at) << 16) | Get16(b, at + 2);
}
void Set16(std::string& b, size_t at, uint32_t v) {
    b[at] = char(v >> 8);
    b[at + 1] = char(v);
}
void Set32(std::string& b, size_t at, uint32_t v) {
    Set16(b, at, v >> 16);
    Set16(b, at + 2, v);
}

PlatformResource Res(uint32_t type, int16_t id, std::string data, std::string name = "", bool hasName = false,
                     uint8_t attributes = 0) {
    PlatformResource r;
    r.type = type;
    r.id = id;
    r.data = std::move(data);
    r.name = std::move(name);
    r.hasName = hasName;
    r.attributes = attributes;
    return r;
}

// Two types, names, attributes, an empty record.
PlatformResourceFork SampleFork() {
    PlatformResourceFork fork;
    fork.resources = {Res(kSTR, 128, "xyz", "ab", true, 0x20), Res(kSTR, -5, ""),
                      Res(CPFourCC("TEXT"), 1, std::string("he\0llo", 6), "c", true, 0x7C)};
    fork.mapAttributes = 0x0080;
    return fork;
}

void ExpectCompact(const std::string& bytes) {
    ASSERT_GE(bytes.size(), 16u);
    EXPECT_EQ(Get32(bytes, 0), 256u);
    EXPECT_EQ(Get32(bytes, 4), 256u + Get32(bytes, 8));
    EXPECT_EQ(bytes.size(), 256u + Get32(bytes, 8) + Get32(bytes, 12));
}

std::string MakeTempDir() {
    char templ[] = "/tmp/resfork_testXXXXXX";
    EXPECT_NE(mkdtemp(templ), nullptr);
    return templ;
}

std::vector<std::string> ListDir(const std::string& dir) {
    std::vector<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.push_back(e->d_name);
        closedir(d);
    }
    return names;
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

} // namespace

TEST(ResourceFork, SerializesTheExactLayout) {
    PlatformResourceFork fork;
    fork.resources = {Res(kSTR, 128, "xyz", "ab", true, 0x20)};
    fork.mapAttributes = 0x0080;
    std::string header("\x00\x00\x01\x00"
                       "\x00\x00\x01\x07"
                       "\x00\x00\x00\x07"
                       "\x00\x00\x00\x35",
                       16);
    std::string expected = header + std::string(240, '\0');
    expected += std::string("\x00\x00\x00\x03xyz", 7);
    expected += header;
    expected += std::string("\x00\x00\x00\x00"
                            "\x00\x00"
                            "\x00\x80"
                            "\x00\x1C"
                            "\x00\x32",
                            12);
    expected += std::string("\x00\x00STR#\x00\x00\x00\x0A", 10);
    expected += std::string("\x00\x80\x00\x00\x20\x00\x00\x00\x00\x00\x00\x00", 12);
    expected += std::string("\x02"
                            "ab");
    EXPECT_EQ(fork.Serialize(), expected);
}

TEST(ResourceFork, RoundTripsAndStaysCompact) {
    PlatformResourceFork many;
    for (uint32_t t = 0; t < 300; ++t) {
        many.resources.push_back(Res(0x41410000 + t, 1, std::string(t % 7, char(t))));
        many.resources.push_back(
            Res(0x41410000 + t, int16_t(-32768 + t), "", std::string(t % 256, 'n'), true));
    }
    PlatformResourceFork longName;
    longName.resources = {Res(kSTR, 32767, std::string(1000, '\xFF'), std::string(255, '\xA5'), true, 0xFF),
                          Res(kSTR, 1, "", "", true)};

    const std::vector<std::pair<const char*, PlatformResourceFork>> cases = {
        {"empty", PlatformResourceFork()},
        {"sample", SampleFork()},
        {"many types", many},
        {"long and empty names", longName},
    };
    for (const auto& [label, fork] : cases) {
        SCOPED_TRACE(label);
        std::string bytes;
        int16_t error = 1;
        ASSERT_TRUE(fork.Serialize(bytes, error));
        EXPECT_EQ(error, kNoErr);
        ExpectCompact(bytes);
        PlatformResourceFork back;
        ASSERT_TRUE(PlatformResourceFork::Parse(bytes, back, error));
        EXPECT_EQ(error, kNoErr);
        EXPECT_EQ(back, fork);
        EXPECT_EQ(back.Serialize(), bytes);
    }
}

TEST(ResourceFork, EmptyInputIsAnEmptyFork) {
    PlatformResourceFork fork = SampleFork();
    int16_t error = 1;
    ASSERT_TRUE(PlatformResourceFork::Parse("", fork, error));
    EXPECT_EQ(error, kNoErr);
    EXPECT_TRUE(fork.resources.empty());
}

TEST(ResourceFork, ReadsSoundForksOfOtherLayouts) {
    // Map before the data, gaps, a header copy that does not match, trailing bytes.
    const PlatformResourceFork fork = SampleFork();
    const std::string compact = fork.Serialize();
    const uint32_t dataLength = Get32(compact, 8), mapLength = Get32(compact, 12);
    std::string map = compact.substr(256 + dataLength, mapLength);
    std::fill(map.begin(), map.begin() + 16, '\x55');
    std::string bytes(300, '\0');
    const uint32_t mapOffset = uint32_t(bytes.size());
    bytes += map + std::string(9, '\0');
    const uint32_t dataOffset = uint32_t(bytes.size());
    bytes += compact.substr(256, dataLength) + "trailing";
    Set32(bytes, 0, dataOffset);
    Set32(bytes, 4, mapOffset);
    Set32(bytes, 8, dataLength);
    Set32(bytes, 12, mapLength);

    PlatformResourceFork back;
    int16_t error;
    ASSERT_TRUE(PlatformResourceFork::Parse(bytes, back, error));
    EXPECT_EQ(back, fork);
}

TEST(ResourceFork, RejectsDamagedForks) {
    const std::string good = SampleFork().Serialize();
    const size_t size = good.size();
    const uint32_t dataLength = Get32(good, 8), mapLength = Get32(good, 12);
    const size_t map = Get32(good, 4);
    const size_t typeList = map + Get16(good, map + 24);
    const size_t nameList = map + Get16(good, map + 26);
    const size_t type0 = typeList + 2, type1 = typeList + 10;
    const size_t ref0 = typeList + Get16(good, type0 + 6); // STR# 128, named, "xyz"
    const size_t ref1 = ref0 + 12;                         // STR# -5, unnamed, empty

    using Damage = std::function<void(std::string&)>;
    const std::vector<std::pair<const char*, Damage>> cases = {
        {"truncated header", [](std::string& b) { b.resize(12); }},
        {"truncated header area", [](std::string& b) { b.resize(200); }},
        {"truncated map", [](std::string& b) { b.pop_back(); }},
        {"data inside the header area", [](std::string& b) { Set32(b, 0, 16); }},
        {"map inside the header area", [](std::string& b) { Set32(b, 4, 255); }},
        {"map offset past end", [&](std::string& b) { Set32(b, 4, uint32_t(size)); }},
        {"map offset wraps", [](std::string& b) { Set32(b, 4, 0xFFFFFFF0); }},
        {"map length past end", [&](std::string& b) { Set32(b, 12, mapLength + 1); }},
        {"data length past end", [&](std::string& b) { Set32(b, 8, uint32_t(size)); }},
        {"data overlaps map", [&](std::string& b) { Set32(b, 8, dataLength + 1); }},
        {"map too short", [](std::string& b) { Set32(b, 12, 29); }},
        {"type list offset past map", [&](std::string& b) { Set16(b, map + 24, mapLength - 1); }},
        {"type list offset in map header", [&](std::string& b) { Set16(b, map + 24, 4); }},
        {"name list offset past map", [&](std::string& b) { Set16(b, map + 26, mapLength + 1); }},
        {"type count past map", [&](std::string& b) { Set16(b, typeList, 0x1000); }},
        {"duplicate type", [&](std::string& b) { b.replace(type1, 4, "STR#"); }},
        {"reference list offset out of map", [&](std::string& b) { Set16(b, type0 + 6, 0xFFF0); }},
        {"reference list over the type list", [&](std::string& b) { Set16(b, type0 + 6, 2); }},
        {"reference count past map", [&](std::string& b) { Set16(b, type1 + 4, 0x100); }},
        {"reference lists overlap", [&](std::string& b) { Set16(b, type1 + 6, Get16(b, type0 + 6) + 12); }},
        {"name offset out of name list",
         [&](std::string& b) { Set16(b, ref0 + 2, uint32_t(size - nameList)); }},
        {"name runs past map", [&](std::string& b) { b[map + mapLength - 2] = char(0xFF); }},
        {"data offset past data area", [&](std::string& b) { Set32(b, ref0 + 4, dataLength); }},
        {"largest 24-bit data offset", [&](std::string& b) { Set32(b, ref0 + 4, 0x20FFFFFF); }},
        {"length cut by data end", [&](std::string& b) { Set32(b, ref0 + 4, dataLength - 2); }},
        {"data length past data area", [&](std::string& b) { Set32(b, 256, dataLength); }},
        {"records overlap", [&](std::string& b) { Set32(b, ref1 + 4, 2); }},
        {"records shared", [&](std::string& b) { Set32(b, ref1 + 4, 0); }},
    };
    for (const auto& [label, damage] : cases) {
        SCOPED_TRACE(label);
        std::string bytes = good;
        damage(bytes);
        ASSERT_NE(bytes, good);
        PlatformResourceFork fork = SampleFork();
        int16_t error = kNoErr;
        EXPECT_FALSE(PlatformResourceFork::Parse(bytes, fork, error));
        EXPECT_EQ(error, kMapReadErr);
        EXPECT_EQ(fork, SampleFork()) << "a failed parse leaves its output alone";
    }
}

TEST(ResourceFork, RefusesWhatTheFormatCannotHold) {
    PlatformResourceFork longName;
    longName.resources = {Res(kSTR, 1, "", std::string(256, 'a'), true)};
    PlatformResourceFork bigData;
    bigData.resources = {Res(kSTR, 1, std::string(0x1000000, 'd')), Res(kSTR, 2, "")};
    for (const PlatformResourceFork* fork : {&longName, &bigData}) {
        std::string bytes = "x";
        int16_t error = kNoErr;
        EXPECT_FALSE(fork->Serialize(bytes, error));
        EXPECT_EQ(error, kAddResFailed);
        EXPECT_EQ(fork->Serialize(), "");
        EXPECT_FALSE(fork->WriteFile("/tmp/resfork-never-written", error));
    }
}

TEST(ResourceFork, FindPutRemove) {
    PlatformResourceFork fork = SampleFork();
    ASSERT_NE(fork.Find(kSTR, -5), nullptr);
    EXPECT_EQ(fork.Find(kSTR, 1), nullptr);
    EXPECT_EQ(fork.Find(CPFourCC("TEXT"), -5), nullptr);
    EXPECT_EQ(fork.FindNamed(CPFourCC("TEXT"), "c"), &fork.resources[2]);
    EXPECT_EQ(fork.FindNamed(kSTR, "c"), nullptr);
    EXPECT_EQ(fork.FindNamed(kSTR, ""), nullptr) << "unnamed resources have no name to match";

    fork.Put(Res(kSTR, -5, "new"));
    fork.Put(Res(CPFourCC("ICON"), 7, "i"));
    fork.Put(Res(kSTR, 9, "nine"));
    std::vector<std::pair<uint32_t, int16_t>> order;
    for (const PlatformResource& r : fork.resources)
        order.push_back({r.type, r.id});
    const std::vector<std::pair<uint32_t, int16_t>> expected = {
        {kSTR, 128}, {kSTR, -5}, {kSTR, 9}, {CPFourCC("TEXT"), 1}, {CPFourCC("ICON"), 7}};
    EXPECT_EQ(order, expected);
    EXPECT_EQ(fork.Find(kSTR, -5)->data, "new");

    EXPECT_TRUE(fork.Remove(kSTR, 128));
    EXPECT_FALSE(fork.Remove(kSTR, 128));
    EXPECT_EQ(fork.resources.size(), 4u);
}

// A large fork finds through its index what a walk finds, also after the resources
// changed through Put and Remove, were added to directly, or the fork was copied.
TEST(ResourceFork, ALargeForkFindsWhatAWalkFinds) {
    PlatformResourceFork fork;
    const uint32_t kPICT = CPFourCC("PICT");
    for (int16_t id = -100; id < 100; ++id) fork.resources.push_back(Res(id % 2 ? kSTR : kPICT, id, std::to_string(id)));
    // A damaged fork may hold one type and id twice: the first is found.
    fork.resources.push_back(Res(kSTR, -99, "second"));
    const auto walk = [&](uint32_t type, int16_t id) -> const PlatformResource* {
        for (const PlatformResource& r : fork.resources)
            if (r.type == type && r.id == id) return &r;
        return nullptr;
    };
    const auto same = [&](const char* when) {
        SCOPED_TRACE(when);
        for (int16_t id = -120; id < 120; ++id)
            for (uint32_t type : {kSTR, kPICT})
                ASSERT_EQ(std::as_const(fork).Find(type, id), walk(type, id)) << id;
    };
    same("as read");
    EXPECT_EQ(fork.Find(kSTR, -99)->data, "-99");
    fork.Put(Res(kSTR, 110, "new"));
    fork.Put(Res(kSTR, -99, "changed"));
    same("after Put");
    EXPECT_TRUE(fork.Remove(kPICT, 0));
    EXPECT_TRUE(fork.Remove(kSTR, -99));
    fork.Put(Res(kPICT, 115, "after"));
    same("after Remove then Put");
    EXPECT_EQ(fork.Find(kSTR, -99)->data, "second");
    fork.resources.push_back(Res(kPICT, 117, "pushed"));
    same("after a direct addition");
    const PlatformResourceFork copy = fork;
    EXPECT_EQ(copy, fork);
    ASSERT_NE(copy.Find(kPICT, 117), nullptr);
    EXPECT_EQ(copy.Find(kPICT, 117)->data, "pushed");
    std::swap(fork.resources[0], fork.resources[1]);
    same("after two resources traded places");
}

TEST(ResourceFork, WritesAndReadsFiles) {
    const std::string dir = MakeTempDir();
    const std::string path = dir + "/fork";
    const PlatformResourceFork fork = SampleFork();
    int16_t error = 1;
    ASSERT_TRUE(fork.WriteFile(path, error));
    EXPECT_EQ(error, kNoErr);
    PlatformResourceFork back;
    ASSERT_TRUE(PlatformResourceFork::ReadFile(path, back, error));
    EXPECT_EQ(back, fork);

    // Replacing keeps the file's permissions and leaves no temporary file behind.
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    PlatformResourceFork other;
    other.resources = {Res(kSTR, 1, "one")};
    ASSERT_TRUE(other.WriteFile(path, error));
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(ListDir(dir), std::vector<std::string>{"fork"});
    ASSERT_TRUE(PlatformResourceFork::ReadFile(path, back, error));
    EXPECT_EQ(back, other);

    EXPECT_FALSE(PlatformResourceFork::ReadFile(dir + "/missing", back, error));
    EXPECT_EQ(error, kFnfErr);
    EXPECT_FALSE(fork.WriteFile(dir + "/missing/fork", error));
    EXPECT_EQ(error, kFnfErr);
    EXPECT_FALSE(fork.WriteFile(dir, error)) << "a folder is not replaced";
    EXPECT_NE(error, kNoErr);

    WriteBytes(path, std::string(300, '\x01'));
    EXPECT_FALSE(PlatformResourceFork::ReadFile(path, back, error));
    EXPECT_EQ(error, kMapReadErr);

    if (geteuid() != 0) {
        const std::string locked = dir + "/locked";
        ASSERT_EQ(mkdir(locked.c_str(), 0555), 0);
        EXPECT_FALSE(fork.WriteFile(locked + "/fork", error));
        EXPECT_EQ(error, kWrPermErr);
        rmdir(locked.c_str());
    }
    unlink(path.c_str());
    rmdir(dir.c_str());
}

class AppResources : public ::testing::Test {
protected:
    void TearDown() override {
        unsetenv("KAMBRIO_RESOURCES");
        PlatformLoadAppResources("");
    }
};

TEST_F(AppResources, ReadsTheCompiledStringLists) {
    ASSERT_TRUE(PlatformLoadAppResources(kAppResources));
    std::string text = "stale";
    EXPECT_TRUE(PlatformGetIndString(258, 1, text));
    EXPECT_EQ(text, "Une erreur s'est produite.");
    EXPECT_TRUE(PlatformGetIndString(258, 2, text));
    EXPECT_EQ(text, "La m\x8Emoire est insuffisante pour terminer l'op\x8Eration.");

    const std::vector<std::pair<int16_t, int16_t>> missing = {
        {258, 99}, {258, 0}, {258, -1}, {9999, 1}, {-258, 1}};
    for (auto [list, index] : missing) {
        text = "stale";
        EXPECT_FALSE(PlatformGetIndString(list, index, text)) << list << "/" << index;
        EXPECT_EQ(text, "");
    }
}

TEST_F(AppResources, LoadsLazilyFromTheEnvironmentOrTheDefault) {
    const std::string dir = MakeTempDir();
    const std::string path = dir + "/app.rsrc";
    PlatformResourceFork fork;
    fork.resources = {Res(kSTR, 258, std::string("\x00\x01\x05other", 8))};
    int16_t error;
    ASSERT_TRUE(fork.WriteFile(path, error));

    setenv("KAMBRIO_RESOURCES", path.c_str(), 1);
    ASSERT_TRUE(PlatformLoadAppResources(""));
    std::string text;
    EXPECT_TRUE(PlatformGetIndString(258, 1, text));
    EXPECT_EQ(text, "other");

    unsetenv("KAMBRIO_RESOURCES");
    ASSERT_TRUE(PlatformLoadAppResources(""));
    EXPECT_TRUE(PlatformGetIndString(258, 1, text));
    EXPECT_EQ(text, "Une erreur s'est produite.");

    EXPECT_FALSE(PlatformLoadAppResources(dir + "/missing"));
    EXPECT_TRUE(PlatformAppResources().resources.empty());
    unlink(path.c_str());
    rmdir(dir.c_str());
}

TEST_F(AppResources, DamagedStringListsGiveNothing) {
    const std::string dir = MakeTempDir();
    const std::string path = dir + "/app.rsrc";
    PlatformResourceFork fork;
    // Claims 4 items; the second one runs past the end.
    fork.resources = {Res(kSTR, 1,
                          std::string("\x00\x04\x01"
                                      "a\x0A"
                                      "bc",
                                      7)),
                      Res(kSTR, 2, std::string(1, '\0')), Res(kSTR, 3, "")};
    int16_t error;
    ASSERT_TRUE(fork.WriteFile(path, error));
    ASSERT_TRUE(PlatformLoadAppResources(path));
    std::string text;
    EXPECT_TRUE(PlatformGetIndString(1, 1, text));
    EXPECT_EQ(text, "a");
    for (auto [list, index] :
         std::vector<std::pair<int16_t, int16_t>>{{1, 2}, {1, 3}, {1, 5}, {2, 1}, {3, 1}}) {
        text = "stale";
        EXPECT_FALSE(PlatformGetIndString(list, index, text)) << list << "/" << index;
        EXPECT_EQ(text, "");
    }
    unlink(path.c_str());
    rmdir(dir.c_str());
}
