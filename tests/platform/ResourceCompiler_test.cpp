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

namespace {

std::string WriteKindSource(const std::string& dir, const std::string& kind, const std::string& name,
                            const std::string& text) {
    mkdir((dir + "/" + kind).c_str(), 0755);
    const std::string path = dir + "/" + kind + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

std::string Be16(int value) { return {char((value >> 8) & 0xFF), char(value & 0xFF)}; }
std::string Be32(long value) { return Be16(int((value >> 16) & 0xFFFF)) + Be16(int(value & 0xFFFF)); }
std::string RectBytes(int t, int l, int b, int r) {
    return Be16(t) + Be16(l) + Be16(b) + Be16(r);
}

} // namespace

TEST_F(ResourceCompiler, CompilesDialogsWithTheirItemsAndControls) {
    const std::string path = WriteKindSource(dir_, "dialogs", "0700-essai.dlg",
        "# a dialog\n"
        "@dialog 700 \"R\xC3\xA9glages\" proc=movable-modal visible=yes goaway=no bounds=40,30,200,430 position=center\n"
        "item 1 button \"OK\" 120,300,140,380\n"
        "item 2 button \"Annuler\" 120,200,140,280   # cancel\n"
        "item 3 static \"^0 \\\"x\\\"\" 10,10,30,390 disabled\n"
        "item 4 edit \"\" 40,10,56,390\n"
        "item 5 checkbox \"Tout\" 60,10,76,200\n"
        "item 6 radio \"Un\" 80,10,96,200\n"
        "item 7 icon 128 60,220,92,252\n"
        "item 8 picture 129 60,260,92,292\n"
        "item 9 user 100,10,110,20 disabled\n"
        "item 10 control progress 100,30,112,390 min=0 max=100 value=5\n"
        "item 11 control popup \"Mode :\" 0,0,20,200 menu=250 titlewidth=60 hidden\n"
        "item 12 control tabs \"G\xC3\xA9n\xC3\xA9ral|Options\" 0,0,100,400 id=5000\n"
        "item 13 control groupbox \"Options\" 0,0,50,50\n"
        "item 14 control separator 116,10,117,390\n");
    ASSERT_EQ(Compile({path}), 0) << errors_;
    PlatformResourceFork fork;
    int16_t error;
    ASSERT_TRUE(PlatformResourceFork::ReadFile(Output(), fork, error));

    const PlatformResource* dlog = fork.Find(CPFourCC("DLOG"), 700);
    ASSERT_TRUE(dlog);
    EXPECT_EQ(dlog->data, RectBytes(40, 30, 200, 430) + Be16(5) + std::string("\x01\x00\x00\x00", 4) +
                              Be32(0) + Be16(700) + Item("R\x8Eglages") + '\0' + Be16(0x280A));

    auto item = [](const std::string& rect, int type, const std::string& data) {
        std::string bytes = Be32(0) + rect + char(type) + char(data.size()) + data;
        if (data.size() % 2) bytes += '\0';
        return bytes;
    };
    const std::string ditl =
        Be16(13) + item(RectBytes(120, 300, 140, 380), 4, "OK") +
        item(RectBytes(120, 200, 140, 280), 4, "Annuler") +
        item(RectBytes(10, 10, 30, 390), 8 + 128, "^0 \"x\"") + item(RectBytes(40, 10, 56, 390), 16, "") +
        item(RectBytes(60, 10, 76, 200), 5, "Tout") + item(RectBytes(80, 10, 96, 200), 6, "Un") +
        item(RectBytes(60, 220, 92, 252), 32, Be16(128)) + item(RectBytes(60, 260, 92, 292), 64, Be16(129)) +
        item(RectBytes(100, 10, 110, 20), 128, "") + item(RectBytes(100, 30, 112, 390), 7, Be16(700 * 16)) +
        item(RectBytes(0, 0, 20, 200), 7, Be16(700 * 16 + 1)) +
        item(RectBytes(0, 0, 100, 400), 7, Be16(5000)) +
        item(RectBytes(0, 0, 50, 50), 7, Be16(700 * 16 + 3)) +
        item(RectBytes(116, 10, 117, 390), 7, Be16(700 * 16 + 4));
    const PlatformResource* list = fork.Find(CPFourCC("DITL"), 700);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->data, ditl);

    // bounds, value, visible + filler, max, min, kind, reference, title
    auto cntl = [&](int id) {
        const PlatformResource* r = fork.Find(CPFourCC("CNTL"), int16_t(id));
        return r ? r->data : std::string("missing");
    };
    EXPECT_EQ(cntl(11200), RectBytes(100, 30, 112, 390) + Be16(5) + std::string("\x01\x00", 2) + Be16(100) +
                               Be16(0) + Be16(80) + Be32(0) + Item(""));
    EXPECT_EQ(cntl(11201), RectBytes(0, 0, 20, 200) + Be16(0) + std::string("\x00\x00", 2) + Be16(60) +
                               Be16(250) + Be16(400) + Be32(0) + Item("Mode :"));
    EXPECT_EQ(cntl(5000), RectBytes(0, 0, 100, 400) + Be16(5000) + std::string("\x01\x00", 2) + Be16(0) +
                              Be16(0) + Be16(128) + Be32(0) + Item(""));
    EXPECT_EQ(cntl(11203), RectBytes(0, 0, 50, 50) + Be16(0) + std::string("\x01\x00", 2) + Be16(0) +
                               Be16(0) + Be16(160) + Be32(0) + Item("Options"));
    EXPECT_EQ(cntl(11204).substr(16, 2), Be16(144));
    const PlatformResource* tabs = fork.Find(CPFourCC("tab#"), 5000);
    ASSERT_TRUE(tabs);
    EXPECT_EQ(tabs->data, Be16(0) + Be16(2) + Be16(0) + Item("G\x8En\x8Eral") + Be32(0) + Be16(0) + Be16(0) +
                              Item("Options") + Be32(0) + Be16(0));
}

TEST_F(ResourceCompiler, RefusesBadDialogsWithFileLineAndReason) {
    const std::string header = "@dialog 800 \"\" bounds=0,0,100,200\n";
    const struct {
        const char* what;
        std::string text;
        int line;
        const char* message;
    } cases[] = {
        {"unknown item kind", header + "item 1 slider \"x\" 0,0,10,10\n", 2, "unknown item kind \"slider\""},
        {"unknown control kind", header + "item 1 control dial 0,0,10,10\n", 2, "unknown control kind \"dial\""},
        {"item number twice", header + "item 1 user 0,0,10,10\nitem 1 user 0,0,10,10\n", 3, "also given on line 2"},
        {"item numbers with a gap", header + "item 2 user 0,0,10,10\n", 2, "expected item 1"},
        {"inverted rectangle", header + "item 1 user 10,0,5,10\n", 2, "bad rectangle"},
        {"rectangle of three numbers", header + "item 1 user 0,0,10\n", 2, "bad rectangle"},
        {"rectangle outside the dialog", header + "item 1 user 0,0,10,300\n", 2, "outside the dialog"},
        {"no rectangle", header + "item 1 button \"OK\"\n", 2, "needs its rectangle"},
        {"button without text", header + "item 1 button 0,0,10,10\n", 2, "needs its text"},
        {"unknown option", header + "item 1 user 0,0,10,10 bold\n", 2, "unknown option \"bold\""},
        {"popup without menu", header + "item 1 control popup 0,0,10,10\n", 2, "needs menu=ID"},
        {"value out of range", header + "item 1 control progress 0,0,10,10 min=0 max=10 value=11\n", 2, "outside"},
        {"tabs without names", header + "item 1 control tabs 0,0,10,10\n", 2, "tab names"},
        {"open quote", header + "item 1 static \"abc 0,0,10,10\n", 2, "not closed"},
        {"header id differs", "@dialog 801 \"\" bounds=0,0,10,10\n", 1, "differs"},
        {"no bounds", "@dialog 800 \"\"\n", 1, "bounds="},
        {"unknown window kind", "@dialog 800 \"\" proc=round bounds=0,0,10,10\n", 1, "unknown window kind"},
        {"items before the header", "item 1 user 0,0,10,10\n", 1, "must come before the items"},
        {"text Mac Roman lacks", header + "item 1 static \"\xE2\x98\x83\" 0,0,10,10\n", 2, "Mac Roman lacks"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = WriteKindSource(dir_, "dialogs", "800-mauvais.dlg", c.text);
        EXPECT_EQ(Compile({path}), 1);
        EXPECT_NE(errors_.find(path + ":" + std::to_string(c.line) + ": error: "), std::string::npos) << errors_;
        EXPECT_NE(errors_.find(c.message), std::string::npos) << errors_;
        EXPECT_NE(access(Output().c_str(), F_OK), 0) << "nothing is written";
    }
    // Controls of two dialogs given the same resource id clash.
    const std::string a = WriteKindSource(dir_, "dialogs", "810-a.dlg",
                                          "@dialog 810 \"\" bounds=0,0,100,200\nitem 1 control separator 0,0,1,10 id=900\n");
    const std::string b = WriteKindSource(dir_, "dialogs", "811-b.dlg",
                                          "@dialog 811 \"\" bounds=0,0,100,200\nitem 1 control separator 0,0,1,10 id=900\n");
    EXPECT_EQ(Compile({a, b}), 1);
    EXPECT_NE(errors_.find(b + ": error: resource id 900 is also given by " + a), std::string::npos) << errors_;
}

TEST_F(ResourceCompiler, CompilesMenusWithCommandsAndModifiers) {
    const std::string path = WriteKindSource(dir_, "menus", "140-essai.menu",
                                             "# a menu\n"
                                             "@menu 140 \"Fichier\"\n"
                                             "item \"Ouvrir\xE2\x80\xA6\" key=O cmd=2 mods=shift+option\n"
                                             "separator\n"
                                             "item \"Fermer\" key=W cmd=70000 disabled\n"
                                             "submenu \"R\xC3\xA9" "cents\" 250\n");
    ASSERT_EQ(Compile({path}), 0) << errors_;
    PlatformResourceFork fork;
    int16_t error;
    ASSERT_TRUE(PlatformResourceFork::ReadFile(Output(), fork, error));
    const PlatformResource* menu = fork.Find(CPFourCC("MENU"), 140);
    const PlatformResource* commands = fork.Find(CPFourCC("Mcmd"), 140);
    const PlatformResource* extended = fork.Find(CPFourCC("xmnu"), 140);
    ASSERT_TRUE(menu && commands && extended);
    // enable bits: the menu (bit 0), item 1 and item 4; the separator and item 3 are off
    EXPECT_EQ(menu->data, Be16(140) + Be16(0) + Be16(0) + Be16(0) + Be16(0) + Be32(0b10011) + Item("Fichier") +
                              Item("Ouvrir\xC9") + std::string("\0O\0\0", 4) + Item("-") + std::string(4, '\0') +
                              Item("Fermer") + std::string("\0W\0\0", 4) + Item("R\x8E" "cents") +
                              std::string("\0\x1B\xFA\0", 4) + '\0');
    EXPECT_EQ(commands->data, Be16(4) + Be32(2) + Be32(0) + Be32(70000) + Be32(0));
    std::string entry(28, '\0');
    entry.replace(0, 4, Be32(2));
    entry[4] = 3;
    EXPECT_EQ(extended->data, Be16(0) + Be16(4) + Be16(1) + entry + Be16(0) + Be16(0) + Be16(0));
}

TEST_F(ResourceCompiler, CompilesCursorsAndHelpRecords) {
    std::string rows = "# a cursor\n";
    for (int r = 0; r < 16; ++r)
        rows += r == 0 ? "#o..............\n" : r == 15 ? "...............#\n" : "................\n";
    const std::string cursor = WriteKindSource(dir_, "cursors", "990-essai.cur", rows + "hotspot 15,3\n");
    const std::string help = WriteKindSource(dir_, "help", "aide.txt",
                                             "help 1004 kind=4 number=-2 \"#Graphiques\"\n"
                                             "balloon 7 \"Bulle \xC3\xA9\"\n");
    ASSERT_EQ(Compile({cursor, help}), 0) << errors_;
    PlatformResourceFork fork;
    int16_t error;
    ASSERT_TRUE(PlatformResourceFork::ReadFile(Output(), fork, error));
    const PlatformResource* curs = fork.Find(CPFourCC("CURS"), 990);
    ASSERT_TRUE(curs);
    std::string image = Be16(0x8000) + std::string(28, '\0') + Be16(1);
    std::string mask = Be16(0xC000) + std::string(28, '\0') + Be16(1);
    EXPECT_EQ(curs->data, image + mask + Be16(15) + Be16(3));

    const PlatformResource* record = fork.Find(CPFourCC("KMBH"), 1004);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->data, Be32(4) + Be32(-2) + Be32(0) + Item("#Graphiques") + std::string(244, '\0'));
    const PlatformResource* balloon = fork.Find(CPFourCC("BHLP"), 7);
    ASSERT_TRUE(balloon);
    EXPECT_EQ(balloon->data, std::string(6, '\0') + Item("Bulle \x8E") + std::string(248, '\0'));
}

TEST_F(ResourceCompiler, RefusesBadMenusCursorsAndHelp) {
    std::string rows;
    for (int r = 0; r < 16; ++r)
        rows += "........#.......\n";
    const struct {
        const char* what;
        const char* kind;
        const char* file;
        std::string text;
        int line;
        const char* message;
    } cases[] = {
        {"menu id differs", "menus", "141-a.menu", "@menu 142 \"A\"\n", 1, "differs"},
        {"item before the header", "menus", "141-a.menu", "item \"A\"\n", 1, "@menu must come first"},
        {"unknown menu line", "menus", "141-a.menu", "@menu 141 \"A\"\nentry \"B\"\n", 2, "expected @menu, item"},
        {"key of two letters", "menus", "141-a.menu", "@menu 141 \"A\"\nitem \"B\" key=OK\n", 2, "one printable"},
        {"unknown modifier", "menus", "141-a.menu", "@menu 141 \"A\"\nitem \"B\" key=B mods=hyper\n", 2, "mods="},
        {"modifiers without key", "menus", "141-a.menu", "@menu 141 \"A\"\nitem \"B\" mods=shift\n", 2, "needs key="},
        {"sub-menu id too large", "menus", "141-a.menu", "@menu 141 \"A\"\nsubmenu \"B\" 300\n", 2, "1 to 255"},
        {"negative command", "menus", "141-a.menu", "@menu 141 \"A\"\nitem \"B\" cmd=-1\n", 2, "cmd="},
        {"missing hotspot", "cursors", "991-a.cur", rows, 16, "missing hotspot"},
        {"hotspot outside", "cursors", "991-a.cur", rows + "hotspot 16,0\n", 17, "from 0 to 15"},
        {"short row", "cursors", "991-a.cur", "........\n", 1, "16 pixels"},
        {"unknown pixel", "cursors", "991-a.cur", rows.substr(0, 17 * 15) + "x...............\nhotspot 0,0\n", 16,
         "16 pixels"},
        {"fifteen rows", "cursors", "991-a.cur", rows.substr(0, 17 * 15) + "hotspot 0,0\n", 15, "16 rows"},
        {"help without kind", "help", "aide.txt", "help 3 \"x\"\n", 1, "needs kind="},
        {"help kind 5", "help", "aide.txt", "help 3 kind=5 \"x\"\n", 1, "kind=5"},
        {"help without text", "help", "aide.txt", "balloon 3\n", 1, "expected balloon ID"},
        {"unknown help line", "help", "aide.txt", "tip 3 \"x\"\n", 1, "expected help or balloon"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = WriteKindSource(dir_, c.kind, c.file, c.text);
        EXPECT_EQ(Compile({path}), 1);
        EXPECT_NE(errors_.find(path + ":" + std::to_string(c.line) + ": error: "), std::string::npos) << errors_;
        EXPECT_NE(errors_.find(c.message), std::string::npos) << errors_;
        EXPECT_NE(access(Output().c_str(), F_OK), 0) << "nothing is written";
    }
}

TEST_F(ResourceCompiler, DrawsIconsFromSvgAtThreeSizesAndInOneBit) {
    // A black square on the left half, a white one on the right: only the black one is ink.
    const std::string path = WriteKindSource(dir_, "icons", "700-essai.svg",
                                             "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 16 16\">"
                                             "<rect x=\"0\" y=\"4\" width=\"8\" height=\"8\" fill=\"#000\"/>"
                                             "<rect x=\"8\" y=\"4\" width=\"8\" height=\"8\" fill=\"#fff\"/></svg>");
    ASSERT_EQ(Compile({path}), 0) << errors_;
    PlatformResourceFork fork;
    int16_t error;
    ASSERT_TRUE(PlatformResourceFork::ReadFile(Output(), fork, error));
    const PlatformResource* small = fork.Find(CPFourCC("SICN"), 700);
    ASSERT_TRUE(small);
    std::string rows;
    for (int r = 0; r < 16; ++r)
        rows += r >= 4 && r < 12 ? Be16(0xFF00) : Be16(0);
    EXPECT_EQ(small->data, rows);

    const PlatformResource* family = fork.Find(CPFourCC("icns"), 700);
    ASSERT_TRUE(family);
    ASSERT_GE(family->data.size(), 8u);
    EXPECT_EQ(family->data.substr(0, 4), "icns");
    EXPECT_EQ(family->data.substr(4, 4), Be32(long(family->data.size())));
    size_t at = 8;
    for (const auto& [code, size] : {std::pair<std::string, int>{"icp4", 16}, {"icp5", 32}, {"icp6", 64}}) {
        SCOPED_TRACE(code);
        ASSERT_LE(at + 8, family->data.size());
        EXPECT_EQ(family->data.substr(at, 4), code);
        const size_t length = (uint8_t(family->data[at + 4]) << 24) | (uint8_t(family->data[at + 5]) << 16) |
                              (uint8_t(family->data[at + 6]) << 8) | uint8_t(family->data[at + 7]);
        auto image = PlatformImage::FromPngData(family->data.substr(at + 8, length - 8));
        ASSERT_TRUE(image);
        EXPECT_EQ(image->Width(), size);
        EXPECT_EQ(image->Pixel(size / 4, size / 2), 0xFF000000u);
        EXPECT_EQ(image->Pixel(size * 3 / 4, size / 2), 0xFFFFFFFFu);
        EXPECT_EQ(image->Pixel(size / 2, 0), 0u);
        at += length;
    }
    EXPECT_EQ(at, family->data.size());

    const struct {
        const char* what;
        const char* text;
        const char* message;
    } cases[] = {
        {"not SVG", "<html>", "not an SVG picture"},
        {"nothing dark", "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 16 16\"/>", "draws nothing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string bad = WriteKindSource(dir_, "icons", "701-mauvais.svg", c.text);
        EXPECT_EQ(Compile({bad}), 1);
        EXPECT_NE(errors_.find(bad + ": error: "), std::string::npos) << errors_;
        EXPECT_NE(errors_.find(c.message), std::string::npos) << errors_;
    }
}
