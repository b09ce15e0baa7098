// Filling in templates: placeholders replaced in memory at the text's own length, in
// Word XML files, in Pages packages with their compressed index, in binary files with
// their extension, and the companion-script copy.
#include "graphics/CPDocVariablesProvider.h"
#include "core/CPFiles.h"
#include "core/CPString.h"
#include "platform/Desktop.h"
#include "platform/UserInteraction.h"
#include "tests/support/RecordingLauncher.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr uint32_t Code(const char (&c)[5]) {
    return uint32_t(uint8_t(c[0])) << 24 | uint32_t(uint8_t(c[1])) << 16 | uint32_t(uint8_t(c[2])) << 8 |
           uint32_t(uint8_t(c[3]));
}

// Answers from a table (Mac Roman values) and keeps the names and kinds it was asked.
struct TableProvider : CPDocVariablesProvider {
    std::map<std::string, std::string> values;
    mutable std::vector<std::pair<std::string, uint32_t>> asked;
    bool EvaluateVariable(const unsigned char* name, unsigned char* value, uint32_t kind) const override {
        const std::string n(reinterpret_cast<const char*>(name + 1), name[0]);
        asked.emplace_back(n, kind);
        value[0] = 0;
        const auto found = values.find(n);
        if (found == values.end()) return false;
        value[0] = uint8_t(found->second.size());
        std::memcpy(value + 1, found->second.data(), found->second.size());
        return true;
    }
};

std::string FillInMemory(const std::string& text, TableProvider& provider, unsigned char open, unsigned char close,
                         bool toWindows = false) {
    Handle h = PlatformNewHandle(text.size());
    std::memcpy(*h, text.data(), text.size());
    CPFindAndReplaceDocVariables(h, toWindows, &CPDocVariablesProvider::sCheckDocVariableNameProc, &provider, open,
                                 close);
    std::string out(*h, PlatformGetHandleSize(h));
    PlatformDisposeHandle(h);
    return out;
}

const std::string kSociete = "Soci\x8E" "t\x8E G\x8En\x8Erale"; // Mac Roman

TEST(DocTemplates, PlaceholdersInMemoryKeepTheTextLengthByteForByte) {
    TableProvider provider;
    provider.values = {{"FACT_NUMBER", "2008-15"}, {"A", "Toolong"}, {"FIRST", "Jean"}, {"LAST", "Martin"},
                       {"AMOUNT", "12,50"},        {"V", "  x  "},   {"CLIENT", kSociete}};
    struct Case {
        const char* what;
        std::string in, out;
        unsigned char open = 0xC7, close = 0xC8;
    };
    const std::vector<Case> cases = {
        {"padded after", "N\xC7" "FACT_NUMBER\xC8.", "N2008-15      ."},
        {"right-aligned", "\xC7#FACT_NUMBER\xC8", "       2008-15"},
        {"cut to the placeholder, marks included", "\xC7" "A\xC8", "Too"},
        {"names joined by one space", "\xC7" "FIRST#LAST\xC8|", "Jean Martin |"},
        {"unknown name becomes spaces", "(\xC7NOPE\xC8)", "(      )"},
        {"value's own spaces trimmed", "\xC7V\xC8", "x  "},
        {"character not allowed in a name", "\xC7" "A-B\xC8 \xC7" "A\xC8", "\xC7" "A-B\xC8 Too"},
        {"close right after open", "\xC7\xC8", "\xC7\xC8"},
        {"never closed", "x \xC7" "FACT_NUMBER", "x \xC7" "FACT_NUMBER"},
        {"implausible question", "\xC7\xC0x\xC8", "\xC7\xC0x\xC8"},
        {"e-mail marks", "Montant : <AMOUNT> EUR", "Montant : 12,50    EUR", '<', '>'},
        {"two bytes per character, low byte first",
         std::string("\xAB\0F\0A\0C\0T\0\xBB\0", 12), std::string("2\0\xAC\x20 \0 \0 \0 \0", 12), 0xAB, 0xBB},
    };
    provider.values["FACT"] = "2\xDB"; // 2€
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string out = FillInMemory(c.in, provider, c.open, c.close);
        EXPECT_EQ(out, c.out);
        EXPECT_EQ(out.size(), c.in.size());
    }
    // Binary Word and Excel files take Windows-1252 values.
    EXPECT_EQ(FillInMemory("\xAB" "CLIENT\xBB", provider, 0xAB, 0xBB, true), "Soci\xE9t\xE9 ");
    for (const auto& [name, kind] : provider.asked) EXPECT_EQ(kind, kCPDocVariableBinary) << name;
}

TEST(DocTemplates, AQuestionAsksTheUserWithItsPrompt) {
    TableProvider provider;
    PlatformScriptedInteraction ui;
    PlatformScopedUI scoped(ui);
    ui.textAnswers = {std::string("R-42"), std::nullopt};
    const std::string text = "\xC7\xC0Votre r\x8E" "f\x8E" "rence\xC8/\xC7\xC0Votre r\x8E" "f\x8E" "rence\xC8";
    const std::string out = FillInMemory(text, provider, 0xC7, 0xC8);
    EXPECT_EQ(out, "R-42" + std::string(14, ' ') + "/" + std::string(18, ' '));
    const auto asked = ui.Of(PlatformRequestKind::AskText);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0].message.text, "Votre r\x8E" "f\x8E" "rence");
}

TEST(DocTemplates, AWordXMLTemplateGetsUTF8ValuesAndLosesUnknownPlaceholders) {
    TempFolder dir;
    TableProvider provider;
    provider.values = {{"CLIENT", kSociete}, {"TOTAL", "1 200,00"}};
    const std::string head = "<?xml version=\"1.0\"?>\n<?mso-application progid=\"Word.Document\"?>\n";
    dir.Write("Modele.xml", head + "<w:t>\xC2\xAB" "CLIENT\xC2\xBB : \xC2\xAB" "TOTAL\xC2\xBB \xC2\xA0\xE2\x82\xAC" +
                                "</w:t><w:t a=\"\xC2\xAB\">\xC2\xAB" "INCONNU\xC2\xBB.\xC2\xAB" "OUVERT</w:t>");
    PlatformFInfo info;
    info.fdCreator = Code("MSWD");
    info.fdType = Code("XML ");
    ASSERT_EQ(PlatformSetFInfo(dir.Spec("Modele.xml"), info), 0);
    FSSpec out = dir.Spec("Facture 12.xml");
    ASSERT_TRUE(provider.MakeDoc(dir.Spec("Modele.xml"), &out));
    EXPECT_EQ(dir.Read("Facture 12.xml"),
              head + "<w:t>Soci\xC3\xA9t\xC3\xA9 G\xC3\xA9n\xC3\xA9rale : 1 200,00 \xC2\xA0\xE2\x82\xAC" +
                  "</w:t><w:t a=\"\xC2\xAB\">.\xC2\xAB" "OUVERT</w:t>");
    PlatformFInfo made;
    ASSERT_EQ(PlatformGetFInfo(out, &made), 0);
    EXPECT_EQ(made.fdType, Code("XML "));
    EXPECT_EQ(made.fdCreator, Code("MSWD"));
    for (const auto& [name, kind] : provider.asked) EXPECT_EQ(kind, kCPDocVariableXML) << name;

    // XML that is neither Word nor Excel makes nothing (and says so).
    dir.Write("Autre.xml", "<?xml version=\"1.0\"?><a>\xC2\xAB" "CLIENT\xC2\xBB</a>");
    FSSpec other = dir.Spec("Autre sortie.xml");
    EXPECT_FALSE(provider.MakeDoc(dir.Spec("Autre.xml"), &other));
    EXPECT_FALSE(dir.Has("Autre sortie.xml"));
}

void WriteGzip(const std::string& path, const std::string& bytes) {
    gzFile f = gzopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(gzwrite(f, bytes.data(), unsigned(bytes.size())), int(bytes.size()));
    gzclose(f);
}

TEST(DocTemplates, APagesPackageIsCopiedUnpackedAndFilledWithCharacterReferences) {
    TempFolder dir;
    TableProvider provider;
    provider.values = {{"CLIENT", kSociete}, {"A<B", "x&y"}};
    ASSERT_TRUE(CPMakeDirectory(dir.Spec("Modele.pages")));
    ASSERT_TRUE(CPMakePackage(dir.Spec("Modele.pages"), true));
    dir.Write("Modele.pages/QuickLook", "preview");
    WriteGzip(dir.Path("Modele.pages/index.xml.gz"),
              "<sf:p a=\"&#xAB;\">&#xAB;CLIENT&#xBB; &amp; &#xAB;A<B&#xBB; &#xAB;NOPE&#xBB;|&#xAB;OPEN");
    FSSpec out = dir.Spec("Facture 12");
    ASSERT_TRUE(provider.MakeDoc(dir.Spec("Modele.pages"), &out));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(out.name + 1), out.name[0]), "Facture 12.pages");
    EXPECT_TRUE(CPIsPackage(out));
    EXPECT_FALSE(dir.Has("Facture 12.pages/index.xml.gz"));
    EXPECT_EQ(dir.Read("Facture 12.pages/QuickLook"), "preview");
    EXPECT_EQ(dir.Read("Facture 12.pages/index.xml"),
              "<sf:p a=\"&#xAB;\">Soci&#x00E9;t&#x00E9; G&#x00E9;n&#x00E9;rale &amp; x&y |&#xAB;OPEN");
    // The template itself is left as it was.
    EXPECT_TRUE(dir.Has("Modele.pages/index.xml.gz"));
    for (const auto& [name, kind] : provider.asked) EXPECT_EQ(kind, kCPDocVariablePages) << name;

    // A package that is not a Pages document, or one without an index, makes nothing.
    ASSERT_TRUE(CPMakeDirectory(dir.Spec("Vide.pages")));
    FSSpec empty = dir.Spec("Vide sortie");
    EXPECT_FALSE(provider.MakeDoc(dir.Spec("Vide.pages"), &empty));
    ASSERT_TRUE(CPMakeDirectory(dir.Spec("Dossier")));
    FSSpec folder = dir.Spec("Dossier sortie");
    EXPECT_FALSE(provider.MakeDoc(dir.Spec("Dossier"), &folder));
}

TEST(DocTemplates, BinaryAndOtherFilesAreFilledInPlaceWithTheirMarks) {
    TempFolder dir;
    TableProvider provider;
    provider.values = {{"CLIENT", kSociete}, {"CLIENT_COMPLET", kSociete}};
    struct Case {
        const char* what;
        const char *creator, *type;
        std::string in, name, out;
    };
    const std::vector<Case> cases = {
        {"Word", "MSWD", "W8BN", "\xD0\xCF[\xAB" "CLIENT_COMPLET\xBB]", "Lettre.doc",
         "\xD0\xCF[Soci\xE9t\xE9 G\xE9n\xE9rale]"},
        {"Excel", "XCEL", "XLS8", "[\xAB" "CLIENT\xBB]", "Lettre.xls", "[Soci\xE9t\xE9 ]"},
        {"other", "ttxt", "TEXT", "[\xC7" "CLIENT\xC8] \xAB" "CLIENT\xBB", "Lettre",
         "[Soci\x8Et\x8E ] \xAB" "CLIENT\xBB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dir.Write("Modele", c.in);
        PlatformFInfo info;
        info.fdCreator = Code(*reinterpret_cast<const char(*)[5]>(c.creator));
        info.fdType = Code(*reinterpret_cast<const char(*)[5]>(c.type));
        ASSERT_EQ(PlatformSetFInfo(dir.Spec("Modele"), info), 0);
        FSSpec out = dir.Spec("Lettre");
        dir.Write(c.name, "an older document");
        ASSERT_TRUE(provider.MakeDoc(dir.Spec("Modele"), &out));
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(out.name + 1), out.name[0]), c.name);
        EXPECT_EQ(dir.Read(c.name), c.out);
        PlatformFInfo made;
        ASSERT_EQ(PlatformGetFInfo(out, &made), 0);
        EXPECT_EQ(made.fdCreator, info.fdCreator);
        EXPECT_EQ(made.fdType, info.fdType);
        CPDeleteFile(out);
    }
}

TEST(DocTemplates, ACompanionScriptMakesAPlainCopyThatIsOpenedAlone) {
    TempFolder dir;
    TableProvider provider;
    provider.values = {{"CLIENT", kSociete}};
    dir.Write("Lettre", "[\xC7" "CLIENT\xC8]");
    dir.Write("Lettre (Script)", "tell application");
    RecordingLauncher launcher;
    PlatformScopedDesktop desktop(launcher);
    {
        TableProvider other;
        FSSpec out = dir.Spec("Copie");
        ASSERT_TRUE(other.MakeDoc(dir.Spec("Lettre"), &out));
        EXPECT_EQ(CPDocVariablesProvider::GetLastDocVariablesProvider(), &other);
    }
    EXPECT_EQ(CPDocVariablesProvider::GetLastDocVariablesProvider(), nullptr) << "cleared with its provider";
    EXPECT_EQ(dir.Read("Copie"), "[\xC7" "CLIENT\xC8]");
    // Only the copy is opened: the script is never handed to the desktop.
    ASSERT_EQ(launcher.runs.size(), 1u);
    EXPECT_EQ(launcher.runs[0].back(), dir.Path("Copie"));

    // A copy that fails makes no document and opens nothing.
    FSSpec nowhere = dir.Spec("absent/Copie");
    EXPECT_FALSE(provider.MakeDoc(dir.Spec("Lettre"), &nowhere));
    EXPECT_EQ(launcher.runs.size(), 1u);
    EXPECT_EQ(CPDocVariablesProvider::GetLastDocVariablesProvider(), nullptr);
}

} // namespace
