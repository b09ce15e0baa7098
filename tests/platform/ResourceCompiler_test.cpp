// The resource compiler, run as the build runs it, on small sources of our own.
#include "platform/ResourceFork.h"
#include "platform/gfx/PlatformImage.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const std::string kCompiler = KAMBRIO_BINARY_DIR "/resources/kambrio_rescomp";

class ResourceCompiler : public ::testing::Test {
protected:
    void SetUp() override {
        char templ[] = "/tmp/resfork_rescompXXXXXX";
        ASSERT_NE(mkdtemp(templ), nullptr);
        dir_ = templ;
        ASSERT_EQ(mkdir((dir_ + "/strings").c_str(), 0755), 0);
    }
    void TearDown() override { std::system(("rm -rf '" + dir_ + "'").c_str()); }

    std::string Source(const std::string& name, const std::string& text) {
        std::string path = dir_ + "/strings/" + name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // Exit status of the compiler; its error output in errors_.
    int Compile(const std::vector<std::string>& sources) {
        std::string command = "'" + kCompiler + "' -o '" + Output() + "'";
        for (const std::string& s : sources)
            command += " '" + s + "'";
        command += " 2>'" + dir_ + "/errors'";
        int status = std::system(command.c_str());
        std::ifstream in(dir_ + "/errors");
        std::stringstream text;
        text << in.rdbuf();
        errors_ = text.str();
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string Output() const { return dir_ + "/out.rsrc"; }

    std::string dir_;
    std::string errors_;
};

std::string Item(const std::string& text) {
    return char(text.size()) + text;
}

} // namespace

TEST_F(ResourceCompiler, CompilesStringLists) {
    std::string longItem;
    for (int i = 0; i < 200; ++i)
        longItem += "\xC3\xA9"; // 400 bytes of UTF-8, 200 in Mac Roman
    const std::string a = Source("300-essai.txt", "# comment\r\n"
                                                  "\r\n"
                                                  "  \t\n"
                                                  "@name Essai \xC3\xA9t\xC3\xA9\r\n"
                                                  "1 a  b \r\n"
                                                  "3\n"
                                                  "4 \\r\\n\\t\\\\\\x41\\xff#\n"
                                                  "5 \xC3\xA9\xE2\x82\xAC\n"
                                                  "6 " +
                                                      longItem);
    const std::string b = Source("0299-autre.txt", "1 #not a comment\n");
    const std::string c = Source("301-vide.txt", "# nothing\n");
    ASSERT_EQ(Compile({a, b, c}), 0) << errors_;

    PlatformResourceFork fork;
    int16_t error;
    ASSERT_TRUE(PlatformResourceFork::ReadFile(Output(), fork, error));
    ASSERT_EQ(fork.resources.size(), 3u);
    const PlatformResource& first = fork.resources[0];
    EXPECT_EQ(first.type, CPFourCC("STR#"));
    EXPECT_EQ(first.id, 299);
    EXPECT_FALSE(first.hasName);
    EXPECT_EQ(first.data, std::string("\x00\x01", 2) + Item("#not a comment"));

    const PlatformResource& second = fork.resources[1];
    EXPECT_EQ(second.id, 300);
    EXPECT_TRUE(second.hasName);
    EXPECT_EQ(second.name, "Essai \x8Et\x8E");
    EXPECT_EQ(second.attributes, 0);
    EXPECT_EQ(second.data, std::string("\x00\x06", 2) + Item("a  b ") + Item("") + Item("") +
                               Item("\r\n\t\\A\xFF#") + Item("\x8E\xDB") + Item(std::string(200, '\x8E')));

    EXPECT_EQ(fork.resources[2].id, 301);
    EXPECT_EQ(fork.resources[2].data, std::string("\x00\x00", 2));
}

TEST_F(ResourceCompiler, ReportsErrorsWithFileAndLine) {
    const std::vector<std::tuple<const char*, std::string, int>> cases = {
        {"character Mac Roman lacks", "1 ok\n2 snow \xE2\x98\x83\n", 2},
        {"invalid UTF-8", "1 \xC3(\n", 1},
        {"text over 255 bytes", "# long\n1 " + std::string(256, 'a') + "\n", 2},
        {"duplicate index", "1 a\n2 b\n1 c\n", 3},
        {"no index", "1 a\nhello\n", 2},
        {"index 0", "0 zero\n", 1},
        {"index too large", "32768 big\n", 1},
        {"tab after index", "1\ttab\n", 1},
        {"unknown escape", "1 \\q\n", 1},
        {"short hex escape", "1 \\x4\n", 1},
        {"trailing backslash", "1 a\\\n", 1},
        {"second name", "@name a\n@name b\n", 2},
        {"unknown directive", "@title a\n", 1},
    };
    for (const auto& [label, text, line] : cases) {
        SCOPED_TRACE(label);
        const std::string path = Source("400-bad.txt", text);
        EXPECT_EQ(Compile({path}), 1);
        EXPECT_NE(errors_.find(path + ":" + std::to_string(line) + ": "), std::string::npos) << errors_;
        struct stat st;
        EXPECT_NE(stat(Output().c_str(), &st), 0) << "nothing is written";
    }
}

TEST_F(ResourceCompiler, ReportsBadFileNamesAndClashes) {
    const std::string good = Source("500-a.txt", "1 a\n");
    const std::vector<std::pair<const char*, std::vector<std::string>>> cases = {
        {"no list id", {Source("abc.txt", "1 a\n")}},
        {"list id too large", {Source("40000-a.txt", "1 a\n")}},
        {"same id twice", {good, Source("500-b.txt", "1 b\n")}},
        {"unknown kind", {dir_ + "/500-a.txt"}},
        {"missing file", {dir_ + "/strings/missing.txt"}},
    };
    std::ofstream(dir_ + "/500-a.txt") << "1 a\n";
    for (const auto& [label, sources] : cases) {
        SCOPED_TRACE(label);
        EXPECT_EQ(Compile(sources), 1);
        EXPECT_NE(errors_.find(sources.back() + ": error: "), std::string::npos) << errors_;
    }
}

namespace {

std::string WriteImageSource(const std::string& dir, const std::string& name, const std::string& text) {
    mkdir((dir + "/images").c_str(), 0755);
    const std::string path = dir + "/images/" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

} // namespace

TEST_F(ResourceCompiler, CompilesPicturesDrawnAndShipped) {
    PlatformImage shipped(3, 2);
    shipped.Fill(0xFF102030);
    mkdir((dir_ + "/images").c_str(), 0755);
    ASSERT_TRUE(shipped.WritePng(dir_ + "/images/carre.png"));
    const std::string index = WriteImageSource(dir_, "index.txt",
                                               "# pictures\n"
                                               "bande.tiff 2x11 band:#000000:#FF0000\r\n"
                                               "\n"
                                               "carre.png carre.png\n"
                                               "plus.tiff 24x16 plus:#00FF00 menu\n");
    ASSERT_EQ(Compile({index}), 0) << errors_;
    PlatformResourceFork fork;
    int16_t error;
    ASSERT_TRUE(PlatformResourceFork::ReadFile(Output(), fork, error));
    const PlatformResource* band = fork.FindNamed(CPFourCC("PNGf"), "bande.tiff");
    const PlatformResource* square = fork.FindNamed(CPFourCC("PNGf"), "carre.png");
    const PlatformResource* plus = fork.FindNamed(CPFourCC("PNGf"), "plus.tiff");
    ASSERT_TRUE(band && square && plus);
    EXPECT_EQ(band->id, 128);
    EXPECT_EQ(square->id, 129);
    EXPECT_EQ(plus->id, 130);

    auto bandImage = PlatformImage::FromPngData(band->data);
    ASSERT_TRUE(bandImage);
    EXPECT_EQ(bandImage->Width(), 2);
    EXPECT_EQ(bandImage->Height(), 11);
    EXPECT_EQ(bandImage->Pixel(1, 0), 0xFF000000u);
    EXPECT_EQ(bandImage->Pixel(0, 10), 0xFFFF0000u);
    EXPECT_EQ(bandImage->Pixel(0, 5), 0xFF800000u);

    auto squareImage = PlatformImage::FromPngData(square->data);
    ASSERT_TRUE(squareImage);
    EXPECT_EQ(squareImage->Pixel(2, 1), 0xFF102030u);

    auto plusImage = PlatformImage::FromPngData(plus->data);
    ASSERT_TRUE(plusImage);
    EXPECT_EQ(plusImage->Width(), 24);
    EXPECT_EQ(plusImage->Pixel(8, 8), 0xFF00FF00u);  // the symbol's centre, in its colour
    EXPECT_EQ(plusImage->Pixel(1, 1), 0u);           // transparent around it
    EXPECT_NE(plusImage->Pixel(20, 7) >> 24, 0u);    // the menu mark at the right
}

TEST_F(ResourceCompiler, ReportsPictureErrorsWithTheLine) {
    const struct {
        const char* what;
        const char* line;
        const char* message;
    } cases[] = {
        {"unknown step", "a.tiff 16x16 spiral", "unknown step \"spiral\""},
        {"bad colour", "a.tiff 16x16 plus:#12", "is not a colour"},
        {"band with one colour", "a.tiff 1x8 band:#000000", "band takes two colours"},
        {"size out of range", "a.tiff 16x600 plus", "<width>x<height>"},
        {"no recipe", "a.tiff", "expected"},
        {"nothing drawn", "a.tiff 16x16 ", "draws nothing"},
        {"missing file", "a.png absent.png", "missing or not a PNG"},
        {"file outside the folder", "a.png ../x.png", "beside the index"},
        {"unsafe name", "a/b.tiff 16x16 plus", "a picture's name"},
        {"bad placement", "a.tiff 16x16 plus@top", "unknown placement"},
    };
    for (const auto& c : cases) {
        const std::string index = WriteImageSource(dir_, "index.txt", std::string("ok.tiff 4x4 fill:#FFFFFF\n") + c.line + "\n");
        EXPECT_EQ(Compile({index}), 1) << c.what;
        EXPECT_NE(errors_.find("index.txt:2: error: "), std::string::npos) << c.what << ": " << errors_;
        EXPECT_NE(errors_.find(c.message), std::string::npos) << c.what << ": " << errors_;
        EXPECT_NE(access(Output().c_str(), F_OK), 0) << c.what << ": nothing is written";
    }
    const std::string twice = WriteImageSource(dir_, "index.txt", "a.tiff 4x4 dot\na.tiff 4x4 ring\n");
    EXPECT_EQ(Compile({twice}), 1);
    EXPECT_NE(errors_.find("index.txt:2: error: \"a.tiff\" is also given on line 1"), std::string::npos) << errors_;
    const std::string other = WriteImageSource(dir_, "autre.txt", "a.tiff 4x4 dot\n");
    EXPECT_EQ(Compile({other}), 1);
    EXPECT_NE(errors_.find("images/index.txt"), std::string::npos) << errors_;
}
