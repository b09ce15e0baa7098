#include "core/CPFileStream.h"

#include "core/CPException.h"
#include "core/CPString.h"
#include "tests/support/ThrownCode.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class CPFileStreamTest : public testing::Test {
protected:
    void SetUp() override {
        char templ[] = "/tmp/filestream_testXXXXXX";
        ASSERT_NE(mkdtemp(templ), nullptr);
        mDir = templ;
        ASSERT_EQ(PlatformPathToSpec(mDir, &mFolder), kNoErr);
    }
    void TearDown() override { std::filesystem::remove_all(mDir); }

    FSSpec Spec(const char* name) {
        FSSpec spec;
        EXPECT_EQ(PlatformMakeSpec(mDir, CPString(name), &spec), kNoErr);
        return spec;
    }
    std::string Read(const std::string& name) {
        std::ifstream in(mDir + "/" + name, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    std::string mDir;
    FSSpec mFolder;
};

const uint32_t kType = CPFourCC("CPT3");
const uint32_t kCreator = CPFourCC("VuvP");

TEST_F(CPFileStreamTest, CreateWriteCloseAndReadBack) {
    CPFileStream stream(Spec("compte"));
    EXPECT_FALSE(stream.Exists());
    stream.Create(kCreator, kType, false);
    EXPECT_TRUE(stream.Exists());
    EXPECT_EQ(stream.GetFileRef(), -1); // created closed

    // Type and creator sit in the sidecar, beside an empty resource fork.
    EXPECT_EQ(stream.GetFileType(), kType);
    EXPECT_EQ(stream.GetFileCreator(), kCreator);
    PlatformItemInfo info;
    ASSERT_EQ(PlatformGetItemInfo(stream.GetFileSpec(), &info), kNoErr);
    EXPECT_GT(info.resourceLength, 0u);
    EXPECT_EQ(access((mDir + "/._compte").c_str(), F_OK), 0);

    stream.Open(kCPReadWriteAccess);
    stream.WriteLong(uint32_t(0x04030201));
    stream.WriteString(CPString("abc"));
    EXPECT_EQ(stream.GetLength(), 8);
    stream.Close();
    stream.Close(); // closing a closed stream does nothing
    EXPECT_EQ(Read("compte"), std::string("\x01\x02\x03\x04\x03"
                                          "abc",
                                          8));

    stream.Open(kCPReadAccess);
    stream.SetMarker(4, kCPFromStart);
    EXPECT_EQ(stream.GetMarker(), 4);
    char buffer[8] = {};
    int32_t count = 8;
    // Past the end: the end-of-file error, after the bytes that were there.
    EXPECT_EQ(ThrownCode([&] { stream.ReadData(buffer, &count); }), kEofErr);
    EXPECT_EQ(count, 4);
    EXPECT_EQ(std::string(buffer, 4), "\x03"
                                      "abc");
    // Writing through a read-only stream is refused.
    EXPECT_EQ(ThrownCode([&] { stream.WriteLong(int32_t(1)); }), kWrPermErr);
    // Setting a marker beyond the end is an error too.
    EXPECT_EQ(ThrownCode([&] { stream.SetMarker(20, kCPFromStart); }), kEofErr);
}

TEST_F(CPFileStreamTest, CreateRefusesOrReplacesAnExistingFile) {
    CPFileStream stream(Spec("f.txt"));
    stream.Create(kCreator, CPFourCC("TEXT"), false);
    stream.Open(kCPWriteAccess);
    stream.WriteLong(int32_t(1));
    stream.Close();
    EXPECT_EQ(ThrownCode([&] { stream.Create(kCreator, kType, false); }), kDupFNErr);
    stream.Create(kCreator, kType, true);
    EXPECT_EQ(Read("f.txt"), "");
    EXPECT_EQ(stream.GetFileType(), kType);
}

TEST_F(CPFileStreamTest, AFileOpenForWritingIsInUse) {
    CPFileStream writer(Spec("partage"));
    writer.Create(kCreator, kType, false);
    CPFileStream other(Spec("partage"));
    EXPECT_FALSE(other.IsOpen());
    writer.Open(kCPReadWriteAccess);
    EXPECT_TRUE(other.IsOpen());
    EXPECT_EQ(ThrownCode([&] { other.Open(kCPReadWriteAccess); }), kPermErr);
    EXPECT_EQ(other.GetFileRef(), -1);
    // Reading stays possible.
    other.Open(kCPReadAccess);
    other.Close();
    // Opening again gives the first fork back instead of keeping its lock.
    writer.Open(kCPReadWriteAccess);
    writer.Close();
    EXPECT_FALSE(other.IsOpen());

    // Destroying an open stream closes it.
    {
        CPFileStream scoped(Spec("partage"));
        scoped.Open(kCPWriteAccess);
        EXPECT_TRUE(other.IsOpen());
    }
    EXPECT_FALSE(other.IsOpen());
}

TEST_F(CPFileStreamTest, MissingFilesThrowTheirPlatformCode) {
    CPFileStream stream(Spec("absent"));
    EXPECT_EQ(ThrownCode([&] { stream.Open(kCPReadAccess); }), kFnfErr);
    EXPECT_EQ(ThrownCode([&] { stream.GetFileType(); }), kFnfErr);
    EXPECT_EQ(ThrownCode([&] { stream.Delete(); }), kFnfErr);
    EXPECT_FALSE(stream.IsOpen());
    EXPECT_FALSE(stream.VolumeIsLocked());
}

TEST_F(CPFileStreamTest, RenameMoveAndDelete) {
    CPFileStream stream(Spec("ancien"));
    stream.Create(kCreator, kType, false);
    stream.Rename(CPString("nouveau"));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(stream.GetFileSpec().name + 1), 7), "nouveau");
    EXPECT_TRUE(stream.Exists());
    EXPECT_EQ(access((mDir + "/ancien").c_str(), F_OK), -1);

    ASSERT_EQ(mkdir((mDir + "/sous").c_str(), 0700), 0);
    FSSpec sub;
    ASSERT_EQ(PlatformPathToSpec(mDir + "/sous", &sub), kNoErr);
    stream.Move(sub);
    EXPECT_FALSE(stream.Exists()); // our own reference is left as it was
    CPFileStream moved(mFolder, CPString("sous:nouveau"));
    EXPECT_TRUE(moved.Exists());
    EXPECT_EQ(moved.GetFileType(), kType); // the sidecar went along
    moved.Delete();
    EXPECT_FALSE(moved.Exists());
    EXPECT_EQ(access((mDir + "/sous/._nouveau").c_str(), F_OK), -1);
}

TEST_F(CPFileStreamTest, TypesNamesAndDates) {
    // Untyped files: the type comes from the name when normalised.
    std::ofstream(mDir + "/NOTES.TXT") << "x";
    std::ofstream(mDir + "/export.xml") << "x";
    CPFileStream text(Spec("NOTES.TXT"));
    EXPECT_EQ(text.GetFileType(false), 0u);
    EXPECT_EQ(text.GetFileType(true), CPFourCC("TEXT"));
    EXPECT_TRUE(text.IsTextFile());
    EXPECT_FALSE(text.IsXMLFile());
    CPFileStream xml(Spec("export.xml"));
    EXPECT_TRUE(xml.IsXMLFile());

    CPFileStream picture(Spec("photo"));
    picture.Create(kCreator, CPFourCC("jpg "), false);
    EXPECT_EQ(picture.GetFileType(true), CPFourCC("JPEG"));
    picture.SetFileType(CPFourCC("XML "));
    picture.SetFileCreator(CPFourCC("ABCD"));
    EXPECT_TRUE(picture.IsXMLFile());
    EXPECT_EQ(picture.GetFileCreator(), CPFourCC("ABCD"));
    EXPECT_GT(picture.GetCreationDate(), 0u);
    EXPECT_GE(picture.GetModificationDate(), picture.GetCreationDate() - 2);

    struct Case {
        const char* name;
        const char* display;
    };
    for (const Case& c : {Case{"releve.2008.txt", "releve.2008"}, Case{"sans", "sans"}, Case{".cache", ""}}) {
        CPFileStream s(Spec(c.name));
        Str255 out;
        s.GetDisplayName(out);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(out + 1), out[0]), c.display) << c.name;
    }
}

TEST_F(CPFileStreamTest, AdoptsAnOpenFork) {
    CPFileStream stream(Spec("adopte"));
    stream.Create(kCreator, kType, false);
    int16_t refNum = 0;
    ASSERT_EQ(PlatformOpenDF(stream.GetFileSpec(), kPlatformRdWrPerm, &refNum), kNoErr);
    {
        CPFileStream adopted(refNum);
        EXPECT_TRUE(PlatformEqualSpecs(adopted.GetFileSpec(), stream.GetFileSpec()));
        adopted.WriteShort(int16_t(0x0A0B));
    } // closes the adopted fork
    EXPECT_FALSE(stream.IsOpen());
    EXPECT_EQ(Read("adopte"), "\x0B\x0A");
}

} // namespace
