#include "platform/AppleDouble.h"
#include "platform/FileCalls.h"
#include "platform/Files.h"
#include "platform/ForkJournal.h"
#include "platform/MemoryVolume.h"
#include "platform/ResourceFork.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <sstream>

namespace {

constexpr uint32_t kCPT3 = CPFourCC("CPT3");
constexpr uint32_t kVuvP = CPFourCC("VuvP");
const char* const kRoot = "/kambrio-test-memory";

// What a case saw, step by step, as text: the same on disk and in memory.
class Transcript {
public:
    template <typename T>
    Transcript& operator<<(const T& value) {
        mOut << value << ' ';
        return *this;
    }
    std::string Text() const {
        std::string text = mOut.str();
        if (!text.empty()) text.pop_back();
        return text;
    }

private:
    std::ostringstream mOut;
};

FSSpec In(const std::string& folder, const char* name) {
    FSSpec spec;
    unsigned char pascal[256];
    pascal[0] = uint8_t(std::strlen(name));
    std::memcpy(pascal + 1, name, pascal[0]);
    EXPECT_EQ(PlatformMakeSpec(folder, pascal, &spec), kNoErr);
    return spec;
}

std::string Data(const FSSpec& spec) {
    int16_t ref = 0;
    if (int16_t err = PlatformOpenDF(spec, kPlatformRdPerm, &ref)) return "error " + std::to_string(err);
    std::string bytes(4096, '\0');
    int32_t count = int32_t(bytes.size());
    PlatformFSRead(ref, &count, bytes.data());
    PlatformFSClose(ref);
    bytes.resize(size_t(count));
    return bytes;
}

void VolumeBytes(const FSSpec& spec, const std::string& bytes) {
    int16_t ref = 0;
    ASSERT_EQ(PlatformOpenDF(spec, kPlatformRdWrPerm, &ref), kNoErr);
    int32_t count = int32_t(bytes.size());
    EXPECT_EQ(PlatformSetEOF(ref, 0), kNoErr);
    EXPECT_EQ(PlatformFSWrite(ref, &count, bytes.data()), kNoErr);
    EXPECT_EQ(PlatformFSClose(ref), kNoErr);
}

std::string Fork(const FSSpec& spec) {
    std::string bytes;
    if (int16_t err = PlatformReadResourceForkBytes(spec, &bytes)) return "error " + std::to_string(err);
    return bytes;
}

std::string TypeOf(const FSSpec& spec) {
    PlatformFInfo info;
    if (int16_t err = PlatformGetFInfo(spec, &info)) return "error " + std::to_string(err);
    std::string type;
    for (int shift = 24; shift >= 0; shift -= 8)
        type += char(info.fdType >> shift);
    return type;
}

// The visible items of a folder, in order.
std::string Listing(const std::string& folder) {
    FSSpec dir;
    PlatformPathToSpec(folder, &dir);
    std::string names;
    FSSpec item;
    bool isFolder = false;
    for (int n = 1; PlatformGetNthFolderItem(dir, n, &item, &isFolder) == kNoErr; ++n)
        names += std::string(reinterpret_cast<const char*>(item.name + 1), item.name[0]) + (isFolder ? "/," : ",");
    return names.empty() ? "(empty)" : names;
}

struct Case {
    const char* name;
    std::function<void(const std::string& folder, Transcript& out)> run;
    const char* expected;
};

const Case kCases[] = {
    {"create",
     [](const std::string& f, Transcript& out) {
         const FSSpec a = In(f, "a");
         out << PlatformCreate(a, kVuvP, kCPT3) << PlatformCreate(a, kVuvP, kCPT3) << TypeOf(a);
         out << PlatformCreate(In(f + "/missing", "b"), kVuvP, kCPT3) << Listing(f);
     },
     "0 -48 CPT3 -120 a,"},
    {"write, read and marks",
     [](const std::string& f, Transcript& out) {
         const FSSpec a = In(f, "a");
         PlatformCreate(a, 0, 0);
         int16_t ref = 0;
         out << PlatformOpenDF(a, kPlatformRdWrPerm, &ref);
         int32_t count = 11;
         out << PlatformFSWrite(ref, &count, "hello world") << count;
         char buffer[32] = {};
         count = 5;
         out << PlatformSetFPos(ref, kPlatformFromStart, 0) << PlatformFSRead(ref, &count, buffer) << buffer;
         count = 20;
         out << PlatformFSRead(ref, &count, buffer) << count;
         int32_t length = 0, mark = 0;
         out << PlatformGetEOF(ref, &length) << length << PlatformSetFPos(ref, kPlatformFromEOF, 4);
         out << PlatformGetFPos(ref, &mark) << mark << PlatformSetFPos(ref, kPlatformFromStart, -1);
         out << PlatformFSClose(ref) << PlatformFSClose(ref) << Data(a);
     },
     "0 0 11 0 0 hello -39 6 0 11 -39 0 11 -40 0 -51 hello world"},
    {"truncate",
     [](const std::string& f, Transcript& out) {
         const FSSpec a = In(f, "a");
         PlatformCreate(a, 0, 0);
         VolumeBytes(a, "hello world");
         int16_t ref = 0;
         PlatformOpenDF(a, kPlatformRdWrPerm, &ref);
         int32_t length = 0, mark = 0;
         out << PlatformSetFPos(ref, kPlatformFromEOF, 0) << PlatformSetEOF(ref, 5) << PlatformGetEOF(ref, &length)
             << length << PlatformGetFPos(ref, &mark) << mark << PlatformSetEOF(ref, 8);
         PlatformFSClose(ref);
         std::string data = Data(a);
         out << data.size() << data.substr(0, 5) << (data.substr(5) == std::string(3, '\0'));
         PlatformOpenDF(a, kPlatformRdPerm, &ref);
         out << PlatformSetEOF(ref, 0);
         PlatformFSClose(ref);
     },
     "0 0 0 5 0 5 0 8 hello 1 -61"},
    {"rename",
     [](const std::string& f, Transcript& out) {
         const FSSpec a = In(f, "a"), b = In(f, "b"), c = In(f, "c");
         PlatformCreate(a, kVuvP, kCPT3);
         PlatformWriteResourceForkBytes(a, "fork");
         VolumeBytes(a, "data");
         PlatformCreate(c, 0, 0);
         unsigned char nameB[] = {1, 'b'}, nameC[] = {1, 'c'};
         out << PlatformRename(a, nameB) << Data(a) << Data(b) << Fork(b) << TypeOf(b);
         out << PlatformRename(b, nameC) << PlatformRename(a, nameC) << Listing(f);
     },
     "0 error -43 data fork CPT3 -48 -43 b,c,"},
    {"sidecar",
     [](const std::string& f, Transcript& out) {
         const FSSpec a = In(f, "a");
         PlatformCreate(a, 0, 0);
         out << Fork(a).size() << PlatformWriteResourceForkBytes(a, "resource fork") << Fork(a);
         PlatformItemInfo info;
         out << PlatformGetItemInfo(a, &info) << info.resourceLength << info.dataLength << info.sidecarDamaged;
         PlatformFInfo finfo;
         PlatformGetFInfo(a, &finfo);
         finfo.fdType = kCPT3;
         out << PlatformSetFInfo(a, finfo) << TypeOf(a) << Fork(a) << Listing(f);
         // A damaged sidecar is told, not taken for an empty one.
         const int fd = PlatformSysOpen(PlatformSidecarPath(a).c_str(), O_WRONLY | O_TRUNC);
         PlatformSysWrite(fd, "junk", 4);
         PlatformSysClose(fd);
         out << PlatformGetItemInfo(a, &info) << info.sidecarDamaged << Fork(a);
     },
     "0 0 resource fork 0 13 0 0 0 CPT3 resource fork a, 0 1 error -36"},
    {"missing file errors",
     [](const std::string& f, Transcript& out) {
         const FSSpec a = In(f, "a"), lost = In(f + "/nowhere", "a");
         int16_t ref = 0;
         unsigned char nameB[] = {1, 'b'};
         PlatformItemInfo info;
         out << PlatformOpenDF(a, kPlatformRdPerm, &ref) << PlatformDelete(a) << Fork(a) << TypeOf(a)
             << PlatformRename(a, nameB) << PlatformGetItemInfo(a, &info);
         out << PlatformOpenDF(lost, kPlatformRdPerm, &ref) << PlatformGetItemInfo(lost, &info) << TypeOf(lost)
             << PlatformCreate(lost, 0, 0);
         std::unique_ptr<PlatformJournaledFork> fork;
         out << PlatformJournaledFork::Open(a, kPlatformRdWrPerm, &fork);
     },
     "-43 -43 error -43 error -43 -43 -43 -120 -120 error -120 -120 -43"},
    {"exchange and copy",
     [](const std::string& f, Transcript& out) {
         const FSSpec a = In(f, "a"), b = In(f, "b");
         PlatformCreate(a, kVuvP, kCPT3);
         PlatformCreate(b, kVuvP, CPFourCC("SOC3"));
         VolumeBytes(a, "data a");
         VolumeBytes(b, "data b");
         PlatformWriteResourceForkBytes(a, "fork a");
         out << PlatformExchangeFiles(a, b) << Data(a) << Fork(a).size() << TypeOf(a) << Data(b) << Fork(b) << TypeOf(b);
         FSSpec dir;
         PlatformPathToSpec(f, &dir);
         unsigned char nameC[] = {1, 'c'};
         out << PlatformCopyFile(b, dir, nameC) << Data(In(f, "c")) << Fork(In(f, "c")) << TypeOf(In(f, "c"));
         out << PlatformCopyFile(b, dir, nameC) << Listing(f);
     },
     "0 data b 0 SOC3 data a fork a CPT3 0 data a fork a CPT3 -48 a,b,c,"},
    {"locks and folders",
     [](const std::string& f, Transcript& out) {
         const FSSpec d = In(f, "d");
         out << PlatformDirCreate(d) << PlatformDirCreate(d);
         const FSSpec a = In(f + "/d", "a");
         PlatformCreate(a, kVuvP, kCPT3);
         int16_t first = 0, second = 0, reader = 0;
         out << PlatformOpenDF(a, kPlatformRdWrPerm, &first) << PlatformOpenDF(a, kPlatformRdWrPerm, &second)
             << PlatformOpenDF(a, kPlatformRdPerm, &reader) << PlatformDataForkInUse(a) << PlatformDelete(a)
             << PlatformWriteResourceForkBytes(a, "x");
         PlatformFSClose(first);
         PlatformFSClose(reader);
         out << PlatformDataForkInUse(a) << PlatformDelete(d) << PlatformDelete(a) << PlatformDelete(d)
             << Listing(f);
     },
     "0 -48 0 -54 0 1 -47 0 0 -47 0 0 (empty)"},
    {"journaled fork",
     [](const std::string& f, Transcript& out) {
         const FSSpec a = In(f, "a");
         PlatformCreate(a, kVuvP, kCPT3);
         PlatformWriteResourceForkBytes(a, PlatformResourceFork().Serialize());
         std::unique_ptr<PlatformJournaledFork> fork, reader;
         out << PlatformJournaledFork::Open(a, kPlatformRdWrPerm, &fork);
         unsigned char name[] = {4, 'n', 'a', 'm', 'e'};
         out << fork->Add(kCPT3, 128, name, "one") << fork->Add(kCPT3, 129, nullptr, "two");
         // The journal holds the changes until the fork is folded.
         struct stat st;
         out << (PlatformSysStat(PlatformForkJournalPath(a).c_str(), &st) == 0);
         out << PlatformJournaledFork::Open(a, kPlatformRdWrPerm, &reader) << fork->Close();
         out << (PlatformSysStat(PlatformForkJournalPath(a).c_str(), &st) == 0);
         out << PlatformJournaledFork::Open(a, kPlatformRdPerm, &reader) << reader->Count(kCPT3)
             << reader->Find(kCPT3, 128)->data << reader->FindNamed(kCPT3, "name")->id;
         PlatformResourceFork parsed;
         int16_t error = 0;
         out << PlatformResourceFork::Parse(Fork(a), parsed, error) << parsed.resources.size();
     },
     "0 0 0 1 -54 0 0 0 2 one 128 1 2"},
};

class MemoryVolume : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(PlatformMountMemoryVolume(kRoot)); }
    void TearDown() override { PlatformUnmountMemoryVolume(kRoot); }
};

// The store does the same on a memory volume as on a disk, step by step.
TEST_F(MemoryVolume, BehavesAsTheDiskForWhatTheStoreDoes) {
    int n = 0;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        TempFolder disk;
        const std::string memory = std::string(kRoot) + "/case" + std::to_string(++n);
        ASSERT_EQ(PlatformSysMkdir(memory.c_str(), 0755), 0);
        Transcript onDisk, inMemory;
        c.run(disk.path, onDisk);
        c.run(memory, inMemory);
        EXPECT_EQ(onDisk.Text(), c.expected);
        EXPECT_EQ(inMemory.Text(), onDisk.Text());
    }
}

TEST_F(MemoryVolume, IsAVolumeOfItsOwnThatGoesWhenUnmounted) {
    const FSSpec a = In(kRoot, "a");
    ASSERT_EQ(PlatformCreate(a, kVuvP, kCPT3), kNoErr);
    struct stat st;
    EXPECT_EQ(::stat(PlatformSpecPath(a).c_str(), &st), -1); // nothing reached the disk
    // Its own volume: a move to a disk folder is refused as between two disks.
    TempFolder disk;
    EXPECT_EQ(PlatformCatMove(a, disk.spec), kDiffVolErr);
    int16_t memoryVolume = 0, diskVolume = 0;
    EXPECT_EQ(PlatformGetVolumeRef(a, &memoryVolume), kNoErr);
    EXPECT_EQ(PlatformGetVolumeRef(disk.spec, &diskVolume), kNoErr);
    EXPECT_NE(memoryVolume, diskVolume);
    PlatformVolumeInfo info;
    EXPECT_EQ(PlatformGetVolumeInfo(memoryVolume, &info), kNoErr);
    EXPECT_EQ(info.rootFileCount, 1u);
    EXPECT_EQ(info.attributes & kPlatformVolSoftwareLock, 0);

    // One volume at a place, none inside another.
    EXPECT_FALSE(PlatformMountMemoryVolume(kRoot));
    EXPECT_FALSE(PlatformMountMemoryVolume(std::string(kRoot) + "/inner"));
    EXPECT_FALSE(PlatformMountMemoryVolume("/"));
    EXPECT_FALSE(PlatformMountMemoryVolume("relative"));

    // A descriptor open at unmounting keeps its file; the names go.
    const int fd = PlatformSysOpen(PlatformSpecPath(a).c_str(), O_RDWR);
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(PlatformUnmountMemoryVolume(kRoot));
    EXPECT_EQ(PlatformSysWrite(fd, "x", 1), 1);
    EXPECT_EQ(PlatformSysClose(fd), 0);
    PlatformItemInfo item;
    EXPECT_EQ(PlatformGetItemInfo(a, &item), kDirNFErr);
    ASSERT_TRUE(PlatformMountMemoryVolume(kRoot));
    EXPECT_EQ(PlatformGetItemInfo(a, &item), kFnfErr);
    // Mounted again at its place, it is the same volume to the file layer.
    int16_t again = 0;
    EXPECT_EQ(PlatformGetVolumeRef(a, &again), kNoErr);
    EXPECT_EQ(again, memoryVolume);
}

} // namespace
