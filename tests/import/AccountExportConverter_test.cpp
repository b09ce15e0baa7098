// Another program's export of several accounts split into one file per account: files
// in the system's order of the names, byte for byte as expected; names that would leave
// the folder or collide once cut; records whose date or amount does not read, left out
// and named; the register's import command offering the conversion.
#include "import/VUVAccountExportConverter.h"
#include "import/VUVInstallImport.h"

#include "core/CPCharset.h"
#include "core/CPFiles.h"
#include "platform/UserInteraction.h"
#include "register/VUVCompteList.h"
#include "tests/support/HeadlessFixture.h"
#include "tests/support/MemoryCompte.h"
#include "tests/support/MemoryUserPreferences.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestStrings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace {

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string Fixture(const std::string& name) {
    return std::string(KAMBRIO_FIXTURES_DIR) + "/import/export-comptes/" + name;
}

std::string Utf8(const std::string& mac) {
    std::string out;
    for (const char c : mac) {
        unsigned char bytes[4] = {};
        CPMacToUTF8(static_cast<unsigned char>(c), bytes);
        for (int k = 0; k < 4 && bytes[k]; ++k)
            out += char(bytes[k]);
    }
    return out;
}

std::vector<std::string> Names(const VUVAccountExportResult& result) {
    std::vector<std::string> names;
    for (const FSSpec& file : result.files)
        names.push_back(Utf8(Text(file.name)));
    return names;
}

std::set<std::string> Listing(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (!entry.path().filename().string().starts_with("._"))
            names.insert(entry.path().filename().string());
    return names;
}

struct Converter : ::testing::Test {
    void SetUp() override { PlatformSetUI(&ui); }
    void TearDown() override { PlatformSetUI(nullptr); }
    FSSpec Source(const std::string& name, const std::string& bytes) {
        dir.Write(name, bytes);
        return dir.Spec(name);
    }
    TempFolder dir;
    PlatformScriptedInteraction ui;
};

TEST_F(Converter, AccountsBAThenCGiveTheFilesOfABAndCAsExpectedLeavingOutWhatDoesNotRead) {
    const FSSpec source = Source("export.txt", Slurp(Fixture("export.txt")));
    const VUVAccountExportResult result = VUVConvertAccountExport(source);
    EXPECT_FALSE(result.notAnExport);
    EXPECT_EQ(Names(result),
              (std::vector<std::string>{"export.txt - A.txt", "export.txt - B.txt", "export.txt - C.txt"}));
    for (const char* account : {"A", "B", "C"}) {
        SCOPED_TRACE(account);
        EXPECT_EQ(dir.Read(std::string("export.txt - ") + account + ".txt"),
                  Slurp(Fixture(std::string("attendu-") + account + ".txt")));
    }
    // The unreadable date, the unreadable amount; the record of no account and the blank
    // line are no error.
    EXPECT_EQ(result.unreadable, (std::vector<int32_t>{4, 7}));
}

TEST_F(Converter, NamesStayFilesOfTheFolderAndNoAccountReplacesAnothersFileOnceCut) {
    const std::string line = "05/01/2035\t\tx\t";
    const std::string bytes = line + "Banque: Paris/Nord\t1\t\t\t\r" + line + "Compte joint 1\t2\t\t\t\r" +
                              line + "Compte joint 2\t3\t\t\t\r" + line + ".cach\x8E\t4\t\t\t\r";
    const VUVAccountExportResult result = VUVConvertAccountExport(Source("export-2035-complet.txt", bytes));
    EXPECT_EQ(Names(result), (std::vector<std::string>{
                                 "export-2035-complet.txt - .cach", "export-2035-complet.txt - Banqu",
                                 "export-2035-complet.txt - Compt", "export-2035-complet.txt - Com 2"}))
        << "cut to 31 characters";
    const VUVAccountExportResult shortName = VUVConvertAccountExport(Source("e", bytes));
    EXPECT_EQ(Names(shortName),
              (std::vector<std::string>{"e - .caché.txt", "e - Banque- Paris-Nord.txt",
                                        "e - Compte joint 1.txt", "e - Compte joint 2.txt"}));
    // Each amount in its own file: the second account of the cut name did not replace the first.
    EXPECT_NE(dir.Read("export-2035-complet.txt - Compt").find("\t2,00\r"), std::string::npos);
    EXPECT_NE(dir.Read("export-2035-complet.txt - Com 2").find("\t3,00\r"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir.Path("Nord.txt")));
}

TEST_F(Converter, ASourceWhoseNameTheCutGivesIsNeverReplaced) {
    // 31 characters: the source's name, " - " and the account's cut back to the source's.
    const std::string name(31, 's');
    const std::string bytes = "05/01/2035\t\tx\tA\t1\t\t\t\r";
    const VUVAccountExportResult result = VUVConvertAccountExport(Source(name, bytes));
    EXPECT_EQ(Names(result), std::vector<std::string>{std::string(29, 's') + " 2"});
    EXPECT_EQ(dir.Read(name), bytes);
}

TEST_F(Converter, AnAgainConversionReplacesItsEarlierFilesWhole) {
    const FSSpec source = Source("export.txt", "05/01/2035\t\tx\tA\t1\t\t\t\r");
    VUVConvertAccountExport(source);
    dir.Write("export.txt", "06/01/2035\t\ty\tA\t2\t\t\t\r");
    VUVConvertAccountExport(source);
    const std::string again = dir.Read("export.txt - A.txt");
    EXPECT_EQ(again.find("\t1,00\r"), std::string::npos);
    EXPECT_NE(again.find("\t2,00\r"), std::string::npos);
    EXPECT_EQ(Listing(dir.path), (std::set<std::string>{"export.txt", "export.txt - A.txt"}));
}

TEST_F(Converter, TheCommandAsksFirstRefusesANarrowFileAndNamesTheRecordsLeftOut) {
    const FSSpec source = Source("export.txt", Slurp(Fixture("export.txt")));
    ui.yesNoAnswers.push_back(false);
    EXPECT_FALSE(VUVRunAccountExportConversion(source));
    EXPECT_EQ(Listing(dir.path).size(), 1u);

    ui.yesNoAnswers.push_back(true);
    EXPECT_TRUE(VUVRunAccountExportConversion(source));
    EXPECT_EQ(Listing(dir.path).size(), 4u);
    const auto messages = ui.requests;
    ASSERT_FALSE(messages.empty());
    const std::string last = Utf8(messages.back().message.text);
    EXPECT_NE(last.find("terminée"), std::string::npos) << last;
    EXPECT_NE(last.find("2 ligne(s)"), std::string::npos) << last;
    EXPECT_NE(last.find(": 4, 7."), std::string::npos) << last;

    const FSSpec narrow = Source("etroit.txt", "05/01/2035\t\tx\tA\t1\t\t\r");
    ui.requests.clear();
    ui.yesNoAnswers.push_back(true);
    EXPECT_TRUE(VUVRunAccountExportConversion(narrow));
    ASSERT_EQ(ui.Of(PlatformRequestKind::Alert).size(), 1u);
    EXPECT_EQ(ui.Of(PlatformRequestKind::Alert)[0].message.index, 2);
    EXPECT_EQ(Listing(dir.path).size(), 5u);
}

TEST_F(Converter, OnlyATextWhoseFirstRecordReadsAsAnOperationIsOffered) {
    const struct {
        const char* bytes;
        bool offered;
    } cases[] = {
        {"05/01/2035\t\tx\tA\t-1,50\t\t\t\r", true},
        {"05/01/2035\t\tx\tA\t-1,50\t\t\r", false}, // seven fields
        {"Date\t\tx\tA\tMontant\t\t\t\r", false},   // a title line
        {"05/01/2035\t\tx\t\t1\t\t\t\r", false},    // no account
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(VUVIsAccountExportFile(Source("f.txt", c.bytes)), c.offered);
    }
}

// The register's import command, on such a file, splits it once the person agrees.
struct ImportCommand : HeadlessFixture {
    struct List : VUVCompteList {
        using VUVCompteList::VUVCompteList;
        uint32_t GetModuleType() override { return CPFourCC("eLis"); }
    };
    void SetUp() override {
        HeadlessFixture::SetUp();
        scoped = std::make_unique<PlatformScopedUI>(ui);
        VUVInstallImport();
        compte.Open();
        list = std::make_unique<List>(compte);
        list->ICompteModule();
        list->Preload();
    }
    void TearDown() override {
        list.reset();
        scoped.reset();
        HeadlessFixture::TearDown();
    }
    PlatformScriptedInteraction ui;
    std::unique_ptr<PlatformScopedUI> scoped;
    MemoryUserPreferences group;
    MemoryCompte compte;
    std::unique_ptr<List> list;
    TempFolder dir;
};

TEST_F(ImportCommand, OffersTheConversionOfAMultiAccountExport) {
    CPWriteTextFile(dir.Spec("export.txt"), Slurp(Fixture("export.txt")));
    ui.yesNoAnswers.push_back(true);
    list->DoUserImport(dir.Spec("export.txt"), false);
    EXPECT_EQ(Listing(dir.path).size(), 4u);
    EXPECT_EQ(compte.GetNbOfOperations(), 0) << "the account is left as it was";
}

} // namespace
