#include "devtools/VUVResourceConverters.h"
#include "core/CPException.h"
#include "platform/UserInteraction.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ThrownCode.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kSTR = CPFourCC("STR#");
constexpr uint32_t kDLOG = CPFourCC("DLOG");
constexpr uint32_t kDITL = CPFourCC("DITL");

std::string Short(int v) {
    return {char((v >> 8) & 0xFF), char(v & 0xFF)};
}

PlatformResource List(int16_t id, const std::string& name, const std::vector<std::string>& strings) {
    PlatformResource r;
    r.type = kSTR;
    r.id = id;
    r.hasName = true;
    r.name = name;
    r.data = Short(int(strings.size()));
    for (const std::string& s : strings) r.data += char(s.size()) + s;
    return r;
}

struct Item {
    int top, left, bottom, right;
    uint8_t type;
    std::string data;
};

PlatformResource Items(int16_t id, const std::string& name, const std::vector<Item>& items) {
    PlatformResource r;
    r.type = kDITL;
    r.id = id;
    r.hasName = true;
    r.name = name;
    r.data = Short(int(items.size()) - 1);
    for (const Item& i : items) {
        r.data += std::string(4, '\0') + Short(i.top) + Short(i.left) + Short(i.bottom) + Short(i.right);
        r.data += char(i.type);
        r.data += char(i.data.size()) + i.data;
        if (i.data.size() & 1) r.data += '\0';
    }
    return r;
}

PlatformResource Dialog(int16_t id, const std::string& name, const std::string& title) {
    PlatformResource r;
    r.type = kDLOG;
    r.id = id;
    r.hasName = true;
    r.name = name;
    r.data = std::string(20, '\0') + char(title.size()) + title;
    return r;
}

TEST(ResourceConverters, StringTablesByPrefixWithTheirQuoting) {
    PlatformResourceFork fork;
    fork.resources = {
        List(7, "VUV Pro Factures", {"Facture"}),
        List(300, "CPMessages", {"Ligne\rsuite", "dit \"oui\""}),
        List(5, "VUVTextes", {"\"cit\x8E\" ici"}),
        List(2, "Autres", {"jamais"}),
    };
    EXPECT_EQ(VUVStringTablesToWin(fork),
              "STRINGTABLE DISCARDABLE //CPMessages\r"
              "BEGIN\r"
              "\t30001\t\"Ligne\\r\\nsuite\"\r"
              "\t30002\t\"dit \"\"oui\"\"\"\r"
              "END\r\r"
              "STRINGTABLE DISCARDABLE //VUVTextes\r"
              "BEGIN\r"
              "\t501\t\"\\\"cit\xE9\\\" ici\"\r"
              "END\r\r"
              "STRINGTABLE DISCARDABLE //VUV Pro Factures\r"
              "BEGIN\r"
              "\t701\t\"Facture\"\r"
              "END\r\r");
}

TEST(ResourceConverters, DialogTemplatesAndTheirHeader) {
    PlatformResourceFork fork;
    fork.resources = {
        Dialog(200, "Choix", "Choisir un compte"),
        Items(200, "Liste de Choix",
              {{20, 10, 40, 110, 4, "OK"},
               {20, 120, 40, 220, 4 | 128, "Annuler"},
               {50, 10, 70, 110, 4, "Autre"},
               {80, 10, 100, 300, 8, "Compte :"},
               {80, 310, 100, 400, 16, ""},
               {0, 0, 0, 0, 8, "cach\x8E"},
               {110, 10, 142, 42, 32, Short(128)},
               {150, 10, 250, 300, 0, ""}}),
        Items(201, "Sans dialogue", {{1, 2, 3, 4, 8, "a"}, {5, 5, 9, 9, 2, "?"}, {20, 10, 40, 110, 4, "jamais"}}),
    };
    const VUVDialogTemplates out = VUVDialogsToWin(fork);
    EXPECT_EQ(out.rc,
              "// Dialogue : Choix\r"
              "200 DIALOG DISCARDABLE  0, 0, 0, 0\r"
              "STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION\r"
              "CAPTION \"Choisir un compte\"\r"
              "FONT 8, \"MS Sans Serif\"\r"
              "BEGIN\r"
              "\tDEFPUSHBUTTON\t\"OK\", IDOK, 6,13,65,13\r"
              "\tPUSHBUTTON\t\t\"Annuler\", IDCANCEL, 78,13,65,13\r"
              "\tPUSHBUTTON\t\t\"Autre\", 3, 6,32,65,13\r"
              "\tLTEXT\t\t\t\"Compte :\", 4, 6,52,188,13, NOT WS_GROUP\r"
              "\tEDITTEXT\t\t5, 201,52,58,13, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP\r"
              "\t\r"
              "\tCONTROL\t\t\t7, 128,\"Static\", SS_ICON | NOT WS_GROUP, 6,71,20,20\r"
              "\t//USERITEM\t\t8, 6,97,188,65\r"
              "\tLISTBOX\t\t8, 6,97,188,65, NOT LBS_NOTIFY | LBS_SORT | LBS_OWNERDRAWVARIABLE | "
              "LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_TABSTOP\r"
              "END\r\r"
              "// Dialogue : Sans dialogue\r"
              "201 DIALOG DISCARDABLE  0, 0, 0, 0\r"
              "STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION\r"
              "CAPTION \"Sans dialogue\"\r"
              "FONT 8, \"MS Sans Serif\"\r"
              "BEGIN\r"
              "\tLTEXT\t\t\t\"a\", 1, 1,0,1,1, NOT WS_GROUP\r"
              "\tEND\r\r");
    EXPECT_EQ(out.header,
              "#define 200\t\t\t200\r#define IDOK\t\t\t1000\r#define IDCANCEL\t\t\t1001\r#define 3\t\t\t1002\r"
              "#define 4\t\t\t1003\r#define 5\t\t\t1004\r#define 6\t\t\t1005\r#define 7\t\t\t1006\r"
              "#define 8\t\t\t1007\r\r"
              "#define 201\t\t\t201\r#define 1\t\t\t1000\r\r");
    EXPECT_EQ(out.unknownItems, 1);
}

TEST(ResourceConverters, DataEndingEarlyIsAnError) {
    PlatformResourceFork strings;
    PlatformResource list = List(128, "CPListe", {"un", "deux"});
    list.data.resize(list.data.size() - 2);
    strings.resources = {list};
    EXPECT_EQ(ThrownCode([&] { VUVStringTablesToWin(strings); }), kMapReadErr);

    PlatformResourceFork dialogs;
    PlatformResource items = Items(128, "Items", {{1, 2, 3, 4, 8, "texte"}});
    items.data[1] = 5; // six items announced, one there
    dialogs.resources = {items};
    EXPECT_EQ(ThrownCode([&] { VUVDialogsToWin(dialogs); }), kMapReadErr);
    PlatformResource title = Dialog(128, "D", "titre");
    title.data.resize(22);
    dialogs.resources = {Items(128, "Items", {}), title};
    EXPECT_EQ(ThrownCode([&] { VUVDialogsToWin(dialogs); }), kMapReadErr);
}

TEST(ResourceConverters, StringExportRewritesTheSource) {
    const std::string source = "#include \"Report.h\"\r"
                               "Show(\"\\pBonjour\");\r"
                               "Ask(\"dit \\\"oui\\\"\", x);\r";
    const VUVStringExport out = VUVExportStringsFrom(source, "Report");
    EXPECT_EQ(out.badLine, 0);
    EXPECT_EQ(out.source, "#include \"Report.h\"\r"
                          "Show(kReportStrList, kReport1ID));\r"
                          "Ask(kReportStrList, kReport2ID), x);\r");
    EXPECT_EQ(out.header, "#pragma once\r\r\r#pragma mark kReportStrList\r\r"
                          "#define\tkReportStrList\t\t\tX + 1\r"
                          "#define kReportStrListName\t\t\t\"Report\"\r"
                          "#define\tkReport1ID\t\t\t\t\t1\r"
                          "#define\tkReport1Str\t\t\t\t\t\"Bonjour\"\r"
                          "#define\tkReport2ID\t\t\t\t\t2\r"
                          "#define\tkReport2Str\t\t\t\t\t\"dit \\\"oui\\\"\"\r");
    EXPECT_EQ(out.description, "#include \"Types.r\"\r\r\r\r"
                               "resource 'STR#' (kReportStrList, kReportStrListName, purgeable)\r"
                               "{\r\t{\r"
                               "\t\tkReport1Str,\r"
                               "\t\tkReport2Str"
                               "\r\t}\r};\r");
}

TEST(ResourceConverters, StringExportFilesAndACutLiteral) {
    TempFolder folder;
    folder.Write("Report.cp", "a = \"un\";\r");
    folder.Write("Broken.cp", "a = \"un\";\rb = \"deux;\rc = 1;\r");
    PlatformScriptedInteraction ui;
    PlatformScopedUI scoped(ui);
    ui.chooseFileAnswers = {folder.Spec("Report.h"), folder.Spec("Report.cp"), folder.Spec("Broken.cp"), std::nullopt};
    folder.Write("Report.h", "x");
    VUVExportStrings();
    EXPECT_EQ(folder.Read("Report.h"), "x");
    EXPECT_EQ(folder.Read("Report.cp (old)"), "a = \"un\";\r");
    EXPECT_EQ(folder.Read("Report.cp"), "a = kReportStrList, kReport1ID);\r");
    EXPECT_TRUE(folder.Has("Report.r"));
    EXPECT_TRUE(folder.Has("Report.r.h"));
    // The cut literal is named by its line, and the source stays as it was.
    EXPECT_EQ(folder.Read("Broken.cp"), "a = \"un\";\rb = \"deux;\rc = 1;\r");
    EXPECT_FALSE(folder.Has("Broken.cp (old)"));
    EXPECT_FALSE(folder.Has("Broken.r"));
    const auto alerts = ui.Of(PlatformRequestKind::Warning);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_NE(alerts[0].message.text.find("ligne 2"), std::string::npos) << alerts[0].message.text;
}

// ---- the Windows resource compiler reads what the converters write

std::string Windres() {
    for (const char* path : {"/usr/bin/x86_64-w64-mingw32-windres", "/usr/local/bin/x86_64-w64-mingw32-windres"})
        if (access(path, X_OK) == 0) return path;
    return "";
}

uint16_t Le16(const std::string& b, size_t at) {
    return uint16_t(uint8_t(b[at]) | (uint8_t(b[at + 1]) << 8));
}
uint32_t Le32(const std::string& b, size_t at) {
    return uint32_t(Le16(b, at)) | (uint32_t(Le16(b, at + 2)) << 16);
}

// The string tables of a compiled .res file: id -> text (UTF-16 code units cut to bytes:
// the texts compared are Windows-1252 letters below 256).
std::map<int, std::string> ResStrings(const std::string& res) {
    std::map<int, std::string> out;
    size_t at = 0;
    while (at + 8 <= res.size()) {
        const uint32_t dataSize = Le32(res, at), headerSize = Le32(res, at + 4);
        size_t p = at + 8;
        uint32_t type = 0, name = 0;
        if (Le16(res, p) == 0xFFFF) {
            type = Le16(res, p + 2);
            p += 4;
        }
        if (Le16(res, p) == 0xFFFF) name = Le16(res, p + 2);
        const size_t data = at + headerSize;
        if (type == 6) { // a block of sixteen strings
            size_t q = data;
            for (int k = 0; k < 16; ++k) {
                const uint16_t length = Le16(res, q);
                q += 2;
                std::string text;
                for (uint16_t c = 0; c < length; ++c, q += 2) text += char(Le16(res, q));
                if (length) out[int((name - 1) * 16 + uint32_t(k))] = text;
            }
        }
        at = (data + dataSize + 3) & ~size_t(3);
    }
    return out;
}

TEST(ResourceConverters, WindowsResourceCompilerReadsTheScripts) {
    const std::string windres = Windres();
    if (windres.empty()) GTEST_SKIP() << "no x86_64-w64-mingw32-windres (Debian package binutils-mingw-w64-x86-64)";
    TempFolder folder;
    PlatformResourceFork fork;
    const std::vector<std::string> cp = {"Premi\x8Fre ligne\rseconde", "dit \"oui\"", "\x8E\x8F"};
    const std::vector<std::string> vuv = {"\"entre\" guillemets", "simple"};
    fork.resources = {List(300, "CPMessages", cp), List(5, "VUVTextes", vuv),
                      Dialog(200, "Choix", "Choisir"),
                      Items(200, "Choix", {{20, 10, 40, 110, 4, "OK"}, {20, 120, 40, 220, 4, "Annuler"},
                                           {50, 10, 70, 110, 8, "Libell\x8E :"}, {50, 120, 70, 220, 16, ""},
                                           {80, 10, 112, 42, 32, Short(128)}, {120, 10, 200, 220, 0, ""}})};
    int16_t error = 0;
    ASSERT_TRUE(fork.WriteFile(folder.Path("Textes.rsrc"), error)) << error;
    VUVConvertSTRtoWin(folder.Spec("Textes.rsrc"), folder.Spec("Textes.RC"));
    VUVConvertDLOGtoWin(folder.Spec("Textes.rsrc"), folder.Spec("Dialogues.RC"));
    // The scripts end their lines with CR alone, as the tools write every text; they reach
    // Windows as text, with CR LF, which is what the compiler reads here.
    for (const char* name : {"Textes.RC", "Dialogues.RC"}) {
        std::string text;
        for (char c : folder.Read(name)) text += c == '\r' ? std::string("\r\n") : std::string(1, c);
        folder.Write(name, text);
    }
    // The scripts name the system's constants: the compiler gets them first.
    folder.Write("All.rc", "#define IDOK 1\n#define IDCANCEL 2\n#define DS_MODALFRAME 0x80L\n"
                           "#define WS_POPUP 0x80000000L\n#define WS_CAPTION 0xC00000L\n#define WS_GROUP 0x20000L\n"
                           "#define WS_BORDER 0x800000L\n#define WS_TABSTOP 0x10000L\n#define WS_VSCROLL 0x200000L\n"
                           "#define ES_AUTOHSCROLL 0x80L\n#define SS_ICON 0x3L\n#define SS_BITMAP 0xEL\n"
                           "#define LBS_NOTIFY 0x1L\n#define LBS_SORT 0x2L\n#define LBS_OWNERDRAWVARIABLE 0x20L\n"
                           "#define LBS_NOINTEGRALHEIGHT 0x100L\n"
                           "#include \"Textes.RC\"\n#include \"Dialogues.RC\"\n");
    const std::string log = RunCommand("cd '" + folder.path + "' && " + windres +
                                       " --preprocessor=cpp -c 1252 -i All.rc -O res -o All.res 2>&1; echo rc=$?");
    ASSERT_NE(log.find("rc=0"), std::string::npos) << log;
    const std::map<int, std::string> strings = ResStrings(folder.Read("All.res"));
    // Read back: the Windows-1252 text, CR as CR LF, quotes as the source had them.
    EXPECT_EQ(strings.at(30001), "Premi\xE8re ligne\r\nseconde");
    EXPECT_EQ(strings.at(30002), "dit \"oui\"");
    EXPECT_EQ(strings.at(30003), "\xE9\xE8");
    EXPECT_EQ(strings.at(501), "\"entre\" guillemets");
    EXPECT_EQ(strings.at(502), "simple");
    EXPECT_EQ(strings.size(), 5u);
}

} // namespace
