// The statement readers of the interchange formats over sample files: each file is
// recognised by its own reader in the order of the tests and gives the lines written
// beside it; the OFX tag scan on its own; damaged files named by their line, leaving
// the data file as it was.
#include "import/KMBOFXStream.h"
#include "import/VUVCompteTel.h"
#include "import/VUVStatementReaders.h"

#include "core/CPCharset.h"
#include "core/CPFieldStream.h"
#include "core/CPFileStream.h"
#include "core/CPQuestions.h"
#include "core/CPStream.h"
#include "platform/Clock.h"
#include "records/Operation.h"
#include "tests/support/MemoryCompte.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestStrings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string Fixture(const std::string& name) {
    return std::string(KAMBRIO_FIXTURES_DIR) + "/import/" + name;
}

std::string Utf8(const unsigned char* mac) {
    Str255 s;
    CPStrCopy(mac, s);
    // Mac Roman text as UTF-8, for comparing with the expected files.
    std::string out;
    for (int i = 1; i <= s[0]; ++i) {
        unsigned char bytes[4] = {};
        CPMacToUTF8(s[i], bytes);
        for (int k = 0; k < 4 && bytes[k]; ++k) out += char(bytes[k]);
    }
    return out;
}

std::string Day(uint32_t date) {
    PlatformDateTime f{};
    PlatformSecondsToDate(date, f);
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", f.year, f.month, f.day);
    return text;
}

// With a point whatever the locale of the run.
std::string Amount(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", v);
    std::string out = text;
    for (char& c : out)
        if (c == ',') c = '.';
    return out;
}

// What a reader found, one row a statement then one a line, as the expected files hold it.
std::string Describe(const VUVStatementContent& c) {
    std::string out;
    if (c.accounts.empty() && c.hasSolde) out += "solde\t" + Amount(c.solde) + "\n";
    if (c.numeroCompte[0]) out += "numero\t" + Utf8(c.numeroCompte) + "\n";
    for (const auto& a : c.accounts)
        out += "compte\t" + Utf8(a.numero) + "\t" + (a.carte ? "carte" : "banque") + "\t" +
               (a.hasSolde ? Amount(a.solde) : "-") + "\n";
    for (const auto& l : c.lines)
        out += std::string(l.kind == VUVStatementLine::kCarte ? "ECCB" : "OPER") + "\t" + std::to_string(l.account) +
               "\t" + Day(l.date) + "\t" + Amount(l.montant) + "\t" + Utf8(l.numero) + "\t" + Utf8(l.libelle) +
               "\t" + Utf8(l.memo) + "\n";
    return out;
}

// The name of the first format whose test recognises the file.
std::string RecognisedBy(const std::string& path) {
    FSSpec spec;
    PlatformPathToSpec(path, &spec);
    CPFileStream bytes(spec);
    bytes.Open(kCPReadAccess);
    CPTabCrStream tabCr(bytes, true);
    CPCSVStream csv(bytes, ';', true);
    VUVStatementStreams streams{spec, bytes, tabCr, csv, false};
    for (const auto& format : VUVStatementFormats()) {
        VUVStatementProbe probe;
        bytes.SetMarker(0, kCPFromStart);
        if (format.recognise(streams, probe)) return format.name;
    }
    return "";
}

TEST(StatementReaders, EachSampleFileGivesItsExpectedLines) {
    struct Case {
        const char* file;
        const char* format;
    } cases[] = {
        {"ofx/releve-sgml.ofx", "OFX"},      // header block, lower-case tags, Windows names, three statements
        {"ofx/releve-une-ligne.ofx", "OFX"}, // the same body as the last line of the file
        {"ofx/releve-xml.ofx", "OFX"},       // closing tags, tags run together, UTF-8 names, dates before 2000
        {"qif/compte-utf8.qif", "QIF"},      // account block, opening balance with splits, a name whose accent is œ
        {"cfonb/releve.csv", "CFONB"},       // complements, three new balances, the end line
        {"cfonb/releve-ligne-vide.csv", "CFONB"}, // an empty line ends the statement
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(RecognisedBy(Fixture(c.file)), c.format);
        FSSpec spec;
        PlatformPathToSpec(Fixture(c.file), &spec);
        VUVStatementContent content;
        bool recognised = false;
        uint32_t line = 0;
        ASSERT_NO_THROW(VUVReadStatementFile(spec, false, content, &recognised, &line)) << line;
        EXPECT_TRUE(recognised);
        EXPECT_EQ(Describe(content), Slurp(Fixture(std::string(c.file) + ".txt")));
    }
}

// An OFX body in memory.
struct Ofx {
    explicit Ofx(const std::string& text) {
        int32_t n = int32_t(text.size());
        bytes.WriteData(text.data(), &n);
        bytes.SetMarker(0, kCPFromStart);
    }
    CPHandleStream bytes;
    CPTabCrStream fields{bytes, true};
};

TEST(StatementReaders, OFXValuesWhateverTheirWriting) {
    struct Case {
        const char* element;
        const char* value;
    } cases[] = {
        {"<NAME>Pain\r\n", "Pain"},               // SGML
        {"<NAME>Pain</NAME>\r\n", "Pain"},        // XML
        {"<name>  Pain  </name>\r\n", "Pain"},    // lower case, spaces
        {"<NAME>\xC3\x81lvaro\r\n", "\xE7lvaro"}, // UTF-8 capital A acute: one Mac Roman character
        {"<NAME>Caf\xE9\r\n", "Caf\x8E"},         // Windows é
        {"<NAME></NAME>\r\n", ""},
    };
    // A value longer than a field: cut, and nothing written past the record's text.
    {
        Ofx ofx("<STMTTRN>\r\n<NAME>" + std::string(300, 'N') + "\r\n</STMTTRN>\r\n");
        KMBOFXStream reader(&ofx.fields);
        OFXEcriture e;
        ASSERT_TRUE(reader.GetEcriture(&e));
        EXPECT_EQ(Text(e.name), std::string(kOFXTextMax, 'N'));
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element);
        Ofx ofx(std::string("<STMTTRN>\r\n") + c.element + "</STMTTRN>\r\n");
        KMBOFXStream reader(&ofx.fields);
        Str255 value;
        EXPECT_TRUE(reader.GetValue("<NAME>", "</STMTTRN>", value, true));
        EXPECT_EQ(Text(value), c.value);
        EXPECT_EQ(ofx.fields.GetMarker(), 0);
    }
    struct Number {
        const char* text;
        double amount;
    } numbers[] = {{"-12.50", -12.5}, {"-12.5", -12.5}, {"1,234.56", 1234.56}, {"-1.234,56", -1234.56}, {"+7", 7}};
    for (const Number& n : numbers) {
        Ofx ofx(std::string("<TRNAMT>") + n.text + "\r\n");
        KMBOFXStream reader(&ofx.fields);
        double v = 0;
        EXPECT_TRUE(reader.GetMontant("<TRNAMT>", nullptr, &v, true)) << n.text;
        EXPECT_NEAR(v, n.amount, 1e-9) << n.text;
    }
    struct When {
        const char* text;
        int year, month, day;
    } dates[] = {{"20081231", 2008, 12, 31}, {"20081231235959.000[+1:CET]", 2008, 12, 31}, {"19991231", 1999, 12, 31}};
    for (const When& w : dates) {
        Ofx ofx(std::string("<DTPOSTED>") + w.text + "\r\n");
        KMBOFXStream reader(&ofx.fields);
        uint32_t date = 0;
        EXPECT_TRUE(reader.GetDate("<DTPOSTED>", nullptr, &date, true)) << w.text;
        char expected[16];
        std::snprintf(expected, sizeof expected, "%04d-%02d-%02d", w.year, w.month, w.day);
        EXPECT_EQ(Day(date), expected) << w.text;
    }
    // Recognition: <OFX> before any </OFX>; never an error.
    for (const auto& [text, ofx] : std::vector<std::pair<std::string, bool>>{
             {"OFXHEADER:100\r\n\r\n<OFX>\r\n</OFX>\r\n", true},
             {"</OFX>\r\n<OFX>\r\n", false},
             {"!Type:Bank\r\n", false},
             {std::string("\0\0\xFF<OF", 6), false},
             {"", false}}) {
        Ofx in(text);
        EXPECT_EQ(KMBOFXStream::IsOFXStream(in.fields), ofx) << text;
        EXPECT_EQ(in.fields.GetMarker(), 0);
    }
}

// Answers no question; the file dialog answers the file given.
struct Silent : CPQuestions {
    FSSpec file{};
    int opened = 0;
    void Alert(const PlatformMessage&) override {}
    bool YesNo(const PlatformMessage&) override { return false; }
    bool Confirm(const PlatformMessage&) override { return false; }
    bool OpenFile(const PlatformFileRequest&, FSSpec& chosen) override {
        ++opened;
        chosen = file;
        return true;
    }
};

struct LoadedStatements : testing::Test {
    TempFolder folder;
    MemoryCompte compte;
    VUVCompteTel* module = nullptr;
    Silent silent;

    void SetUp() override {
        PlatformSetTestClock(PlatformDateToSeconds(PlatformDateTime{2026, 3, 20, 10, 0, 0, 0}));
        CPSetQuestions(&silent);
        compte.Open();
        VUVCompteBanqueInfos infos;
        compte.GetBanqueInfos(&infos);
        CPSetFieldText(infos.numeroCompte, sizeof(infos.numeroCompte), Pascal("0012345678"));
        compte.SetBanqueInfos(infos);
        module = new VUVCompteTel(compte);
        module->ICompteModule();
        module->SetDataFile(folder.Spec("data"));
        module->Preload();
        module->ReadData();
        module->LoadData();
    }
    void TearDown() override {
        delete module;
        CPSetQuestions(nullptr);
        PlatformSetTestClock(std::nullopt);
    }
    FSSpec Copy(const std::string& fixture, const std::string& bytes = std::string()) {
        const std::string name = fixture.substr(fixture.rfind('/') + 1);
        folder.Write(name, bytes.empty() ? Slurp(Fixture(fixture)) : bytes);
        return folder.Spec(name);
    }
};

TEST_F(LoadedStatements, OnlyTheAccountsStatementsAndItsBalance) {
    ASSERT_TRUE(module->LoadBanqueFile(Copy("ofx/releve-sgml.ofx"), false, false));
    // The savings statement is another account's; the card lines go to the card views.
    ASSERT_EQ(module->GetShownCount(), 3u);
    VUVCompteInternetPrefs prefs;
    compte.GetPrefs(prefs);
    EXPECT_NEAR(double(prefs.solde), 1523.40, 1e-9);

    // Lines dated up to the last one loaded are taken again once the date is reset.
    module->DoUserInitLastDate();
    ASSERT_TRUE(module->LoadBanqueFile(Copy("qif/compte-utf8.qif"), false, false));
    EXPECT_EQ(module->GetShownCount(), 6u);
    compte.GetPrefs(prefs);
    EXPECT_NEAR(double(prefs.solde), 1600.00, 1e-9);

    // A file of another account only: nothing, and said so.
    VUVStatementLoadError error;
    EXPECT_FALSE(module->LoadBanqueFile(
        Copy("ofx/autre.ofx", "<OFX>\r\n<SIGNONMSGSRSV1>\r\n</SIGNONMSGSRSV1>\r\n<BANKMSGSRSV1>\r\n<STMTTRNRS>\r\n"
                              "<STMTRS>\r\n<BANKACCTFROM>\r\n<ACCTID>777\r\n</BANKACCTFROM>\r\n<BANKTRANLIST>\r\n"
                              "<STMTTRN>\r\n<DTPOSTED>20260301\r\n<TRNAMT>-1.00\r\n</STMTTRN>\r\n</BANKTRANLIST>\r\n"
                              "</STMTRS>\r\n</STMTTRNRS>\r\n</BANKMSGSRSV1>\r\n</OFX>\r\n"),
        false, false, &error));
    EXPECT_TRUE(error.otherAccount);
    EXPECT_EQ(module->GetShownCount(), 6u);
}

TEST_F(LoadedStatements, TheLoadCommandShowsTheFirstLineBesideItsOperation) {
    Operation op(&compte, false);
    op.montant = -1234.56;
    op.date = PlatformDateToSeconds(PlatformDateTime{2009, 1, 2, 0, 0, 0, 0});
    int32_t id = 0;
    compte.AddOperation(op, &id, false);
    module->Preload();

    silent.file = Copy("ofx/releve-sgml.ofx");
    ASSERT_TRUE(module->DoCommand(kCmdTelLoadFile));
    EXPECT_EQ(silent.opened, 1);
    ASSERT_EQ(module->GetShownCount(), 3u);
    ASSERT_EQ(module->GetDataSelection().size(), 1u);
    EXPECT_NEAR(module->GetDataItem(module->GetDataSelection()[0]).montant, -1234.56, 1e-9);
    ASSERT_EQ(module->GetOpSelection().size(), 1u);
    EXPECT_EQ(module->GetOperations()[module->GetOpSelection()[0] - 1], id);

    module->DoUserInitLastDate();
    silent.file = Copy("qif/compte-utf8.qif");
    ASSERT_TRUE(module->DoCommand(kCmdTelLoadFile));
    EXPECT_EQ(module->GetShownCount(), 6u);
    VUVCompteInternetPrefs prefs;
    compte.GetPrefs(prefs);
    EXPECT_NEAR(double(prefs.solde), 1600.00, 1e-9);
}

TEST_F(LoadedStatements, ADamagedFileIsNamedByItsLineAndLoadsNothing) {
    ASSERT_TRUE(module->LoadBanqueFile(Copy("qif/compte-utf8.qif"), false, false));
    const std::string before = Slurp(folder.Path("data"));
    ASSERT_FALSE(before.empty());
    struct Case {
        const char* fixture;
        const char* good;
        const char* bad;
        uint32_t line;
    } cases[] = {
        {"ofx/releve-sgml.ofx", "<TRNAMT>-1234.56", "<TRNAMT>douze", 51},
        {"ofx/releve-sgml.ofx", "<DTPOSTED>20081231", "<DTPOSTED>20081341", 42},
        {"ofx/releve-xml.ofx", "<TRNAMT>-99.99", "<TRNAMT>douze", 18},
        {"ofx/releve-une-ligne.ofx", "<TRNAMT>-12.50", "<TRNAMT>douze", 11},
        {"qif/compte-utf8.qif", "T-45,90", "Tdouze", 15},
        {"qif/compte-utf8.qif", "D03/01/2009", "D33/33/zz", 20},
        {"cfonb/releve.csv", "-1 234,56", "douze", 7},
        {"cfonb/releve.csv", "03/01/2009", "zz/01/2009", 7},
        {"cfonb/releve.csv", "CHEQUE", "CHEQUE;EN TROP", 7}, // 21 zones
        {"cfonb/releve.csv", "CHEQUE;", "", 7},              // 19 zones
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fixture) + " " + c.bad);
        std::string bytes = Slurp(Fixture(c.fixture));
        const size_t at = bytes.find(c.good);
        ASSERT_NE(at, std::string::npos);
        bytes.replace(at, std::strlen(c.good), c.bad);
        VUVStatementLoadError error;
        EXPECT_FALSE(module->LoadBanqueFile(Copy(c.fixture, bytes), false, false, &error));
        EXPECT_EQ(error.code, 1);
        EXPECT_EQ(error.line, c.line);
        EXPECT_EQ(Slurp(folder.Path("data")), before);
        EXPECT_EQ(module->GetShownCount(), 3u);
    }
    // Cut at every line, with NUL and binary bytes, lines of 300 characters and mixed
    // line ends: never more than the whole file's lines, the data file whole otherwise.
    for (const char* fixture : {"ofx/releve-sgml.ofx", "ofx/releve-xml.ofx", "qif/compte-utf8.qif", "cfonb/releve.csv"}) {
        const std::string whole = Slurp(Fixture(fixture));
        std::vector<std::string> variants;
        for (size_t end = whole.find('\n'); end != std::string::npos; end = whole.find('\n', end + 1))
            variants.push_back(whole.substr(0, end + 1));
        std::string noisy = whole;
        noisy.insert(noisy.size() / 2, std::string("\0\xFF\xFE", 3) + std::string(300, 'Z') + "\r\r\n\n");
        variants.push_back(noisy);
        for (const std::string& v : variants) {
            SCOPED_TRACE(std::string(fixture) + " " + std::to_string(v.size()));
            const std::string data = Slurp(folder.Path("data"));
            VUVStatementLoadError error;
            const uint32_t count = module->GetShownCount();
            const bool ok = module->LoadBanqueFile(Copy(fixture, v), false, false, &error);
            if (!ok) EXPECT_EQ(Slurp(folder.Path("data")), data);
            EXPECT_LE(module->GetShownCount(), count + 4);
            module->DoUserInitLastDate();
        }
    }
}

} // namespace
