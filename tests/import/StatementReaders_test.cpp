// The statement readers of the interchange formats over sample files: each file is
// recognised by its own reader in the order of the tests and gives the lines written
// beside it; the OFX tag scan on its own; damaged files named by their line, leaving
// the data file as it was.
#include "import/KMBOFXStream.h"
#include "core/CPCoreHooks.h"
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
#include "tests/support/MemoryUserPreferences.h"
#include "tests/support/RunCommand.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestStrings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <locale>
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
    char text[32];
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
    if (c.soldeAtNewest) out += "solde dated by the newest line\n";
    for (const auto& l : c.lines)
        out += std::string(l.kind == VUVStatementLine::kCarte ? "ECCB" : "OPER") + "\t" + std::to_string(l.account) +
               "\t" + Day(l.date) + "\t" + Amount(l.montant) + "\t" + Utf8(l.numero) + "\t" + Utf8(l.libelle) +
               "\t" + Utf8(l.memo) + (l.hasSolde ? "\tsolde " + Amount(l.solde) : "") + "\n";
    return out;
}

VUVStatementContent ReadWhole(const std::string& path, uint32_t* line = nullptr) {
    FSSpec spec;
    PlatformPathToSpec(path, &spec);
    VUVStatementContent content;
    bool recognised = false;
    uint32_t at = 0;
    VUVReadStatementFile(spec, false, content, &recognised, line ? line : &at);
    return content;
}

// The name of the first format whose test recognises the file (order: its place).
std::string RecognisedBy(const std::string& path, short* order = nullptr) {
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
        if (format.recognise(streams, probe)) {
            if (order) *order = format.order;
            return format.name;
        }
    }
    return "";
}

TEST(StatementReaders, EachSampleFileGivesItsExpectedLines) {
    struct Case {
        const char* file;
        const char* format;
        short order = 0;
    } cases[] = {
        {"ofx/releve-sgml.ofx", "OFX"},      // header block, lower-case tags, Windows names, three statements
        {"ofx/releve-une-ligne.ofx", "OFX"}, // the same body as the last line of the file
        {"ofx/releve-xml.ofx", "OFX"},       // closing tags, tags run together, UTF-8 names, dates before 2000
        {"ofx/sans-solde.ofx", "OFX"},       // statements without a ledger balance before others; &amp;
        {"qif/compte-utf8.qif", "QIF"},      // account block, opening balance with splits, a name whose accent is œ
        {"cfonb/releve.csv", "CFONB"},       // complements, three new balances, the end line
        {"cfonb/releve-ligne-vide.csv", "CFONB"}, // an empty line ends the statement
        // The banks' own layouts, in the order of their tests.
        {"sgpro/RELEVE.CSV", "SGPro", 1}, // quoted ';', doubled quotes, a line break in quotes, lines without a date
        {"ubs/export.csv", "UBS", 2},     // 1'234.50, dates with '.' or '/'
        {"ubs2/compte.csv", "UBS2", 3},   // wording of three columns, debit and credit, the closing category line
        {"ubs2/carte.csv", "UBS2", 3},    // card statement: masked card numbers, an empty line between lines
        {"ccp/releve-tab.txt", "CCP", 7}, // TAB: Windows accents, euro sign, points as thousands
        {"ccp/releve.csv", "CCP", 8},     // the same saved with ';': a label over two lines
        {"ccp/carte.csv", "CCP", 8},      // card statement: the signs turned
        {"cim/export.txt", "CIM", 9},     // current, card, unknown and deposit accounts; an entry in dollars
        {"ca/export.txt", "CA", 10},      // the nine-line header, "Fin du Relevé"
        {"csv1/statement.csv", "CSV1", 11}, // pound signs, two-digit year, balances 100 then 80
        {"csv2/statement.csv", "CSV2", 12}, // 12/31/2009, 'Shop', the closing balance
        {"argenta/export.csv", "Argenta", 13}, // Loyer / 123 / Dupont / BE00, 1.234,56
        {"cbc/export.csv", "CBC", 14},       // balances 500 then 450
        {"ing/export.csv", "ING", 15},       // runs of spaces, -1 234,56
        {"cbsl/export.txt", "CBSL", 16},     // 1,234.50; a line of eight fields ends the statement
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        short order = 0;
        EXPECT_EQ(RecognisedBy(Fixture(c.file), &order), c.format);
        if (c.order) {
            EXPECT_EQ(order, c.order);
        }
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
        // Character references of both forms; a bare '&' as it stands.
        {"<NAME>M&amp;S &lt;Paris&gt; &quot;A&apos;B&quot;</NAME>\r\n", "M&S <Paris> \"A'B\""},
        {"<NAME>AT&T &amp;c &unknown; &amp\r\n", "AT&T &c &unknown; &amp"},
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
    // Junk is an error, not the digits the lenient reader would pick out of it.
    for (const char* junk : {"huit,9O", "12a.50", "--5", "1-2", "EUR 12.50", "."}) {
        Ofx ofx(std::string("<TRNAMT>") + junk + "\r\n");
        KMBOFXStream reader(&ofx.fields);
        double v = 0;
        EXPECT_THROW(reader.GetMontant("<TRNAMT>", nullptr, &v, true), CPException) << junk;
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

// Cases the banks' layouts must tell apart, each a fixture with one change: the format
// that recognises it (empty: none of these), and a text its lines must then hold.
TEST(StatementReaders, TheBanksLayoutsEdgeCases) {
    TempFolder folder;
    struct Case {
        const char* fixture;
        const char* name; // the copy's name
        const char* good;
        const char* bad;
        const char* format;
        const char* holds;
    } cases[] = {
        {"sgpro/RELEVE.CSV", "releve.txt", "", "", "", ""}, // only a ".csv" file is one
        {"sgpro/RELEVE.CSV", "releve.csv", "CTE ENTR", "CTE PART", "SGPro", "-45.90"},
        {"sgpro/RELEVE.CSV", "releve.csv", "CTE ENTR", "cte entr", "", ""},
        {"sgpro/RELEVE.CSV", "releve.csv", "Libell\xE9 interbancaire", "Libell\xE9 interbancaire;Plus", "", ""},
        {"sgpro/RELEVE.CSV", "releve.csv", ";;;;;;\r\n05/03", "\r\n05/03", "SGPro", "PRLV ASSURANCE; CONTRAT 88\t\n"},
        {"ubs/export.csv", "export.csv", "Texte comptable", "Informations", "UBS", "2009-03-05\t-1234.50"},
        {"ubs/export.csv", "export.csv", "Date;", "DATE;", "", ""},
        {"csv1/statement.csv", "statement.csv", "5 May 2009", "5 Foo 2009", "CSV1", "2008-12-05\t-12.50"},
        {"csv1/statement.csv", "statement.csv", "Account name:", " ACCOUNT NAME: ", "CSV1", "2009-05-06"},
        {"csv1/statement.csv", "statement.csv", "Current Account,", "Current Account", "", ""},
        {"csv1/statement.csv", "statement.csv", "06 may 09", "06may09", "CSV1", "2009-05-05\t-12.50\t\tTESCO STORES, LONDON\t\tsolde 100.00\n"},
        {"csv2/statement.csv", "statement.csv", "1234.56;\r\n", "1234.56;\r\nX;;;;;\r\n", "", ""},
        {"cbc/export.csv", "export.csv", "BE68 7340 1234 5678;Compte \xE0 vue;DUPONT J;EUR;003;04", "", "CBC", "solde 500.00\n"},
        {"cbsl/export.txt", "export.txt", "Account#", "account#", "", ""},
        // The file ending right after the last operation's line end: that line is read.
        {"ca/export.txt", "export.txt", "Fin du Relev\xE9", "", "CA", "280.46\t\tVIREMENT RECU\t\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fixture) + " " + c.bad);
        std::string bytes = Slurp(Fixture(c.fixture));
        if (c.good[0]) {
            const size_t at = bytes.find(c.good);
            ASSERT_NE(at, std::string::npos);
            // A whole line dropped when the change leaves nothing of it.
            if (!c.bad[0]) bytes.erase(at, bytes.find('\n', at) + 1 - at);
            else bytes.replace(at, std::strlen(c.good), c.bad);
        }
        folder.Write(c.name, bytes);
        short order = 0;
        const std::string format = RecognisedBy(folder.Path(c.name), &order);
        if (!c.format[0]) {
            EXPECT_TRUE(format != "SGPro" && format != "UBS" && format != "CSV1" && format != "CSV2" &&
                        format != "CBC" && format != "CBSL")
                << format;
            continue;
        }
        EXPECT_EQ(format, c.format);
        const std::string lines = Describe(ReadWhole(folder.Path(c.name)));
        EXPECT_NE(lines.find(c.holds), std::string::npos) << lines;
    }
}

// Every ';' and ',' sample splits into the same fields in our CSV stream as in
// Python's csv module: quotes, doubled quotes, separators and line ends inside quotes.
TEST(StatementReaders, CsvSamplesSplitAsPythonsCsvModuleSplitsThem) {
    struct Case {
        const char* file;
        char separator;
    } cases[] = {{"sgpro/RELEVE.CSV", ';'},  {"ubs/export.csv", ';'},     {"ubs2/compte.csv", ';'},
                 {"ubs2/carte.csv", ';'},    {"ccp/releve.csv", ';'},     {"ccp/carte.csv", ';'},
                 {"csv1/statement.csv", ','}, {"csv2/statement.csv", ';'}, {"argenta/export.csv", ';'},
                 {"cbc/export.csv", ';'},    {"ing/export.csv", ';'},     {"cfonb/releve.csv", ';'}};
    const std::string script =
        "import csv,sys\n"
        "rows=list(csv.reader(open(sys.argv[1],newline='',encoding='latin-1'),delimiter=sys.argv[2]))\n"
        "print('\\n'.join(','.join(f.encode('latin-1').hex() for f in (r or [''])) for r in rows))\n";
    TempFolder folder;
    folder.Write("split.py", script);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        FSSpec spec;
        PlatformPathToSpec(Fixture(c.file), &spec);
        CPFileStream bytes(spec);
        bytes.Open(kCPReadAccess);
        CPCSVStream csv(bytes, c.separator, true);
        // One line a record, its fields in hexadecimal between commas.
        std::string ours;
        while (bytes.GetMarker() < bytes.GetLength()) {
            bool endOfRecord = false;
            do {
                Str255 field;
                csv.ReadField(field, &endOfRecord);
                for (int i = 1; i <= field[0]; ++i) {
                    ours += "0123456789abcdef"[field[i] >> 4];
                    ours += "0123456789abcdef"[field[i] & 15];
                }
                ours += endOfRecord ? "\n" : ",";
            } while (!endOfRecord);
        }
        const std::string theirs =
            RunCommand(PythonCommand() + folder.Path("split.py") + " '" + Fixture(c.file) + "' '" + c.separator + "'");
        ASSERT_FALSE(theirs.empty());
        EXPECT_EQ(ours, theirs);
    }
}

// The interchange formats read a second time by a reading written apart
// (statement_reading.py): the sample files, then varied files it writes (both forms of
// OFX, one-line bodies, lower-case tags, a transaction a line, Windows and UTF-8 text,
// either decimal mark, QIF account blocks, splits and lists, ';' statements with
// complements and several new balances).
TEST(StatementReaders, TheInterchangeFormatsReadAsASecondReadingReadsThem) {
    const std::string script = std::string(KAMBRIO_SOURCE_DIR) + "/tests/fixtures/import/statement_reading.py";
    TempFolder folder;
    constexpr int kVaried = 40;
    RunCommand(PythonCommand() + "'" + script + "' write '" + folder.Path("") + "' " + std::to_string(kVaried));
    std::vector<std::pair<std::string, std::string>> files;
    for (const char* f : {"ofx/releve-sgml.ofx", "ofx/releve-une-ligne.ofx", "ofx/releve-xml.ofx",
                          "ofx/sans-solde.ofx", "qif/compte-utf8.qif", "cfonb/releve.csv", "cfonb/releve-ligne-vide.csv"})
        files.emplace_back(Fixture(f), "");
    for (int n = 0; n < kVaried; ++n) {
        char name[16];
        for (const char* format : {"OFX", "QIF", "CFONB"}) {
            const std::string ext = format == std::string("CFONB") ? "csv" : format == std::string("OFX") ? "ofx" : "qif";
            std::snprintf(name, sizeof name, "varie-%02d.", n);
            files.emplace_back(folder.Path(name + ext), format);
        }
    }
    // One run of the second reading for all: each file's lines after "== its path".
    std::string command = PythonCommand() + "'" + script + "' read";
    for (const auto& file : files) command += " '" + file.first + "'";
    const std::string all = RunCommand(command);
    for (const auto& [path, format] : files) {
        SCOPED_TRACE(path);
        if (!format.empty()) {
            EXPECT_EQ(RecognisedBy(path), format);
        }
        uint32_t line = 0;
        std::string ours;
        EXPECT_NO_THROW(ours = Describe(ReadWhole(path, &line))) << line;
        const size_t from = all.find("== " + path + "\n");
        ASSERT_NE(from, std::string::npos) << all;
        const size_t start = from + path.size() + 4, end = all.find("== ", start);
        EXPECT_EQ(ours, all.substr(start, end == std::string::npos ? std::string::npos : end - start));
    }
}

// Transactions counted and summed in cents: "count cents".
std::string CountAndSum(const VUVStatementContent& content) {
    long long cents = 0;
    for (const auto& l : content.lines) cents += std::llround(l.montant * 100);
    return std::to_string(content.lines.size()) + " " + std::to_string(cents);
}

// ofxdump's bank and card transactions (investment ones left out), counted and summed.
std::string OfxdumpCountAndSum(const std::string& path) {
    std::istringstream out(RunCommand("LC_ALL=C ofxdump '" + path + "' 2>/dev/null"));
    long long count = 0, cents = 0, block = 0;
    bool in = false, investment = false;
    const auto close = [&] {
        if (in && !investment) count += 1, cents += block;
        in = investment = false;
        block = 0;
    };
    for (std::string line; std::getline(out, line);) {
        if (line == "ofx_proc_transaction():") {
            close();
            in = true;
        } else if (line.find("Investment transaction type") != std::string::npos) {
            investment = true;
        } else if (const size_t at = line.find("Total money amount: "); in && at != std::string::npos) {
            // Read as the C locale writes it, whatever the test's own locale.
            std::istringstream amount(line.substr(at + 20));
            amount.imbue(std::locale::classic());
            double value = 0;
            amount >> value;
            block = std::llround(value * 100);
        } else if (line.empty()) {
            close();
        }
    }
    close();
    return std::to_string(count) + " " + std::to_string(cents);
}

// The interchange files read by the readers Debian packages (scripts/deps.sh): libofx's
// ofxdump and python's ofxparse for OFX, Perl's Finance::QIF for QIF. Each gives the
// bank and card transactions our reader gives, as many and of the same sum; the XML form
// is valid against the OFX DTD libofx ships (xmllint), the SGML form parses against its
// DTD without an error. A QIF's opening balance and lists are no transactions.
TEST(StatementReaders, DebianReadersCountAndSumTheTransactionsAsOursDo) {
    for (const char* tool : {"ofxdump", "xmllint", "perl"})
        ASSERT_FALSE(RunCommand(std::string("command -v ") + tool).empty()) << tool << " is missing: scripts/deps.sh";
    const std::string dtd = "/usr/share/libofx7/libofx/dtd/ofx201.dtd";
    TempFolder folder;
    folder.Write("ofx_count.py",
                 "import sys, ofxparse\n"
                 "from ofxparse import AccountType\n"
                 "for path in sys.argv[1:]:\n"
                 "    ofx = ofxparse.OfxParser.parse(open(path, 'rb'))\n"
                 "    lines = [t for a in ofx.accounts if a.type in (AccountType.Bank, AccountType.CreditCard)\n"
                 "             for t in a.statement.transactions]\n"
                 "    print(len(lines), sum(round(t.amount * 100) for t in lines))\n");
    folder.Write("qif.pl",
                 "use Finance::QIF;\n"
                 "my $q = Finance::QIF->new(file => $ARGV[0]);\n"
                 "my ($n, $cents) = (0, 0);\n"
                 "while (my $r = $q->next) {\n"
                 "  next unless defined $r->{transaction} && $r->{header} =~ /^Type:(Bank|Cash|CCard|Oth)/i;\n"
                 "  my ($status, $payee) = map { (my $v = $_ // '') =~ s/^\\s+|\\s+$//g; $v } $r->{status}, $r->{payee};\n"
                 "  next if $status =~ /^[xX*]$/ && $payee =~ /^(solde initial|opening balance)$/i;\n"
                 "  (my $t = $r->{transaction}) =~ s/[\\s\\x{a0}]//g;\n"
                 "  my $sign = $t =~ s/^([+-])// && $1 eq '-' ? -1 : 1;\n"
                 "  my ($whole, $part) = $t =~ /^(.*?)(?:[.,](\\d{1,2}))?$/;\n"
                 "  $whole =~ s/[.,']//g;\n"
                 "  $n++;\n"
                 "  $cents += $sign * (($whole || 0) * 100 + ($part // 0) * (length($part // '') == 1 ? 10 : 1));\n"
                 "}\n"
                 "print \"$n $cents\\n\";\n");
    const std::string dtdErrors = "LC_ALL=C ofxdump '%s' 2>&1 | grep -c 'LibOFX ERROR'";
    struct Case {
        const char* file;
        bool ofxparse;     // well-formed enough for ofxparse (FITIDs, plain ASCII)
        bool sgmlValid;    // no DTD error from ofxdump's parser
    } ofx[] = {
        {"ofx/releve-160.ofx", true, true},       // bank and card statements, a cheque number
        {"ofx/releve-211.ofx", true, true},       // the same in the XML form
        {"ofx/sans-ouverture.ofx", true, false},  // no sign-on block: outside the DTD, read all the same
        {"ofx/carte-sans-ligne.ofx", true, true}, // none
        {"ofx/titres-seuls.ofx", true, true},     // an investment purchase only: none
        {"ofx/ouverture-seule.ofx", true, true},  // none
        {"ofx/sans-solde.ofx", false, false},     // four statements, no FITID
    };
    // ofxparse reads every file it can in one run, a line each.
    std::string expected;
    std::string command = PythonCommand() + folder.Path("ofx_count.py");
    for (const Case& c : ofx) {
        SCOPED_TRACE(c.file);
        const std::string path = Fixture(c.file);
        const std::string ours = CountAndSum(ReadWhole(path));
        EXPECT_EQ(OfxdumpCountAndSum(path), ours);
        if (c.ofxparse) {
            command += " '" + path + "'";
            expected += ours + "\n";
        }
        if (c.sgmlValid) {
            char command[512];
            std::snprintf(command, sizeof command, dtdErrors.c_str(), path.c_str());
            EXPECT_EQ(RunCommand(command), "0\n");
        }
    }
    EXPECT_EQ(RunCommand(command + " 2>/dev/null"), expected);
    EXPECT_EQ(RunCommand("xmllint --noout --dtdvalid '" + dtd + "' '" + Fixture("ofx/releve-211.ofx") +
                         "' 2>&1 && echo valid"),
              "valid\n");
    for (const char* file : {"qif/compte-utf8.qif", "../sample.qif"}) {
        SCOPED_TRACE(file);
        const std::string path = Fixture(file);
        EXPECT_EQ(RunCommand("LC_ALL=C perl '" + folder.Path("qif.pl") + "' '" + path + "' 2>/dev/null"),
                  CountAndSum(ReadWhole(path)) + "\n");
    }
}

TEST(StatementReaders, TheCCPFileLoadsTheSameWithTabsAndWithSemicolons) {
    const std::string tab = Describe(ReadWhole(Fixture("ccp/releve-tab.txt")));
    EXPECT_NE(tab.find("VIREMENT  DE M. DUPONT"), std::string::npos) << tab;
    EXPECT_EQ(Describe(ReadWhole(Fixture("ccp/releve.csv"))), tab);
}

// The bank's balance and the last import date of the account.
VUVCompteInternetPrefs Settings(MemoryCompte& compte) {
    VUVCompteInternetPrefs prefs;
    compte.GetPrefs(prefs);
    return prefs;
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
        gCoreHooks.questions = &silent;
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
        gCoreHooks.questions = nullptr;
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

// The bank's balance and the last import date a load writes back are the account's
// settings: the account closed (on file, its file closed; in memory, its settings written
// as the closing writes them) and opened again has them, and a second load of the same
// statement, starting after that date, takes no line again. For each kind of statement.
TEST(StatementLoads, TheLastImportDateOutlivesClosingAndOpeningTheAccount) {
    struct Case {
        const char* fixture;
        const char* newest;  // the date of its newest line: the last import date
    };
    const Case cases[] = {
        {"ofx/releve-sgml.ofx", nullptr},
        {"qif/compte-utf8.qif", nullptr},
        {"csv1/statement.csv", "2009-05-06"},
        {"cbc/export.csv", nullptr},
    };
    PlatformSetTestClock(PlatformDateToSeconds(PlatformDateTime{2026, 3, 20, 10, 0, 0, 0}));
    Silent silent;
    gCoreHooks.questions = &silent;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        TempFolder folder;
        const std::string name = std::string(c.fixture).substr(std::string(c.fixture).rfind('/') + 1);
        folder.Write(name, Slurp(Fixture(c.fixture)));
        auto openModule = [&](MemoryCompte& compte) {
            auto module = std::make_unique<VUVCompteTel>(compte);
            module->ICompteModule();
            module->SetDataFile(folder.Spec("data"));
            module->Preload();
            module->ReadData();
            module->LoadData();
            return module;
        };
        MemoryCompte::KeptStore kept;
        VUVCompteInternetPrefs loaded;
        size_t lines = 0;
        {
            MemoryCompte compte;
            compte.Open();
            VUVCompteBanqueInfos infos;
            compte.GetBanqueInfos(&infos);
            CPSetFieldText(infos.numeroCompte, sizeof(infos.numeroCompte), Pascal("0012345678"));
            compte.SetBanqueInfos(infos);
            auto module = openModule(compte);
            ASSERT_TRUE(module->LoadBanqueFile(folder.Spec(name), false, false));
            lines = module->GetShownCount();
            ASSERT_GT(lines, 0u);
            loaded = Settings(compte);
            ASSERT_NE(uint32_t(loaded.importDate), 0u);
            if (c.newest) EXPECT_EQ(Day(loaded.importDate), c.newest);
            module.reset();
#ifndef KAMBRIO_ACCOUNT_ON_FILE
            compte.SaveSettings();
#endif
            kept = compte.Store();
        }
        MemoryCompte reopened;
        reopened.Store() = kept;
        reopened.Open();
        const VUVCompteInternetPrefs prefs = Settings(reopened);
        EXPECT_EQ(uint32_t(prefs.importDate), uint32_t(loaded.importDate));
        EXPECT_NEAR(double(prefs.solde), double(loaded.solde), 1e-9);
        auto module = openModule(reopened);
        EXPECT_EQ(module->GetShownCount(), lines);
        // Taken for its balance alone, or refused as older than the last load.
        VUVStatementLoadError error;
        if (!module->LoadBanqueFile(folder.Spec(name), false, false, &error)) EXPECT_EQ(error.code, 1);
        EXPECT_EQ(module->GetShownCount(), lines) << "lines up to the last import date were taken again";
    }
    gCoreHooks.questions = nullptr;
    PlatformSetTestClock(std::nullopt);
}

// A file read to its end that gives no line and no balance loads nothing and says so,
// naming what it holds; the data file and the settings stay as they were. A statement
// without the sign-on block is read.
TEST_F(LoadedStatements, AFileThatGivesNoLineSaysWhatItHolds) {
    ASSERT_TRUE(module->LoadBanqueFile(Copy("qif/compte-utf8.qif"), false, false));
    const std::string before = Slurp(folder.Path("data"));
    struct Case {
        const char* fixture;
        std::string bytes; // the fixture's when empty
        short index;       // of list 353, ^1 the format
        const char* format;
    } cases[] = {
        {"ofx/ouverture-seule.ofx", "", 121, "OFX"},
        {"ofx/titres-seuls.ofx", "", 122, "OFX"},
        {"ofx/carte-sans-ligne.ofx", "", 124, "OFX"},
        {"ofx/vide.ofx", "<OFX>\r\n<SIGNONMSGSRSV1>\r\n</SIGNONMSGSRSV1>\r\n<BANKMSGSRSV1>\r\n<STMTTRNRS>\r\n<STMTRS>\r\n"
                         "<BANKACCTFROM>\r\n<ACCTID>0012345678\r\n</BANKACCTFROM>\r\n<BANKTRANLIST>\r\n"
                         "</BANKTRANLIST>\r\n</STMTRS>\r\n</STMTTRNRS>\r\n</BANKMSGSRSV1>\r\n</OFX>\r\n",
         123, "OFX"},
        {"ofx/factures.ofx", "<OFX>\r\n<SIGNONMSGSRSV1>\r\n</SIGNONMSGSRSV1>\r\n<BILLPAYMSGSRSV1>\r\n"
                             "</BILLPAYMSGSRSV1>\r\n</OFX>\r\n",
         125, "OFX"},
        {"qif/categories.qif", "!Type:Cat\r\nNAlimentation\r\nE\r\n^\r\n", 120, "QIF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        const VUVCompteInternetPrefs settings = Settings(compte);
        VUVStatementLoadError error;
        EXPECT_FALSE(module->LoadBanqueFile(Copy(c.fixture, c.bytes), false, false, &error));
        EXPECT_TRUE(error.noLine);
        EXPECT_EQ(error.code, 1);
        CPString text(353, c.index);
        ASSERT_GT(text.GetLength(), 0);
        CPStrInsertVar(text, 1, CPString(c.format));
        EXPECT_EQ(Text(error.text), Text(text));
        EXPECT_EQ(Slurp(folder.Path("data")), before);
        EXPECT_EQ(module->GetShownCount(), 3u);
        EXPECT_EQ(CPDate(Settings(compte).importDate), CPDate(settings.importDate));
    }
    // Shown to the person when the load is theirs.
    PlatformMessage shown;
    struct Recording : Silent {
        PlatformMessage* last;
        explicit Recording(PlatformMessage* l) : last(l) {}
        void Alert(const PlatformMessage& m) override { *last = m; }
    } recording(&shown);
    gCoreHooks.questions = &recording;
    EXPECT_FALSE(module->LoadBanqueFile(Copy("ofx/titres-seuls.ofx"), false, true));
    gCoreHooks.questions = &silent;
    EXPECT_NE(shown.text.find(" de titres"), std::string::npos) << shown.text;

    // A bank statement without the sign-on block: its lines and its balance.
    ASSERT_TRUE(module->LoadBanqueFile(Copy("ofx/sans-ouverture.ofx"), false, false));
    EXPECT_EQ(module->GetShownCount(), 5u);
    EXPECT_NEAR(double(Settings(compte).solde), 2310.55, 1e-9);
}

// Statements without a ledger balance among others: every statement's lines are loaded,
// and the last statement read having none, no balance is recorded.
TEST_F(LoadedStatements, StatementsWithoutALedgerBalanceLoadWhole) {
    const VUVCompteInternetPrefs before = Settings(compte);
    ASSERT_TRUE(module->LoadBanqueFile(Copy("ofx/sans-solde.ofx"), false, false));
    EXPECT_EQ(module->GetShownCount(), 3u);
    EXPECT_EQ(double(Settings(compte).solde), double(before.solde));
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
        std::string bad;
        uint32_t line;
        short index = 0; // the text of list 258 the error gives (0: not checked)
    } cases[] = {
        {"ofx/releve-sgml.ofx", "<TRNAMT>-1234.56", "<TRNAMT>douze", 51, 11},
        {"ofx/releve-sgml.ofx", "<DTPOSTED>20081231", "<DTPOSTED>20081341", 42, 9},
        {"ofx/releve-sgml.ofx", "<BALAMT>1523.40", "<BALAMT>mille", 65, 11},
        {"ofx/releve-xml.ofx", "<TRNAMT>-99.99", "<TRNAMT>douze", 18, 11},
        {"ofx/releve-xml.ofx", "20000110093000", "2000011O093000", 23, 9},
        {"ofx/releve-une-ligne.ofx", "<TRNAMT>-12.50", "<TRNAMT>douze", 11, 11},
        {"ofx/sans-solde.ofx", "<DTPOSTED>20090104\r\n<TRNAMT>-30", "<DTPOSTED>2009O104\r\n<TRNAMT>-30", 61, 9},
        {"qif/compte-utf8.qif", "T-45,90", "Tdouze", 15, 11},
        {"qif/compte-utf8.qif", "D03/01/2009", "D33/33/zz", 20, 9},
        {"qif/compte-utf8.qif", "$-234,56", "$douze", 26, 11},   // a split's amount
        {"cfonb/releve.csv", "-1 234,56", "douze", 7, 11},
        {"cfonb/releve.csv", "03/01/2009", "zz/01/2009", 7, 9},
        {"cfonb/releve.csv", "1 523,40", "1 5z3,40", 10, 11}, // the new balance
        {"cfonb/releve.csv", "CHEQUE", "CHEQUE;EN TROP", 7, 16}, // 21 zones
        {"cfonb/releve.csv", "CHEQUE;", "", 7, 16},              // 19 zones
        {"cfonb/releve-ligne-vide.csv", "-2,00", "-2,O0", 4, 11},
        {"cfonb/releve-ligne-vide.csv", "02/01/2009;PREMIERE", "02/01/2009;PREMIERE;", 3, 16},
        // The banks' own layouts: the first figure or date of a line made unreadable.
        {"sgpro/RELEVE.CSV", "-45,90", "douze", 8, 11},
        {"sgpro/RELEVE.CSV", "05/03/2026;", "zz/03/2026;", 10, 9},
        {"ubs/export.csv", "5'250.00", "5'2x0.00", 3, 11},
        {"ubs/export.csv", "09.03.2009;Retrait", "0x.03.2009;Retrait", 4, 9},
        {"ubs2/compte.csv", "2'500.00", "deux", 3, 11},
        {"ubs2/compte.csv", ";04.03.2009;04", ";44.03.2009;04", 3, 9},
        {"ubs2/carte.csv", "04.03.2009", "04.13.2009", 5, 9},
        {"ccp/releve-tab.txt", "05/03/2026", "05/zz/2026", 10, 9},
        {"ccp/releve.csv", "-12,50", "-,-", 13, 11}, // after a label over two lines
        {"cim/export.txt", "M-45,90", "Mdouze", 13, 11},
        {"cim/export.txt", "D10/03/2026", "D10/03/20x6", 27, 9},
        {"cim/export.txt", "I1 000,00", "Imille", 8, 11},
        {"ca/export.txt", "-100,00", "cent", 12, 11},
        {"ca/export.txt", "09/03/2026;09", "31/02/2026;09", 13, 9},
        {"csv1/statement.csv", "20.00", "vingt", 7, 11},
        {"csv2/statement.csv", "12/01/2009;12/01", "12/41/2009;12/01", 7, 9},
        {"csv2/statement.csv", ";50.00;", ";5O.00;", 7, 11},
        {"argenta/export.csv", "2.000,00", "deux", 4, 11},
        {"argenta/export.csv", "05/03/2009;;", "05/03/2oo9;;", 4, 9},
        {"cbc/export.csv", "450,00", "4S0,00", 3, 11},
        {"cbc/export.csv", "02/03/2009;DOMI", "02-zz-2009;DOMI", 2, 9},
        {"ing/export.csv", "750,00", "sept", 3, 11},
        {"ing/export.csv", ";06/03/2009;06", ";06/03/20O9;06", 3, 9},
        {"cbsl/export.txt", "-45.00", "-4S.00", 3, 11},
        {"cbsl/export.txt", "\t02/05/2009", "\t02/05/zz", 2, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fixture) + " " + c.bad);
        std::string bytes = Slurp(Fixture(c.fixture));
        const size_t at = bytes.find(c.good);
        ASSERT_NE(at, std::string::npos);
        bytes.replace(at, std::strlen(c.good), c.bad);
        const VUVCompteInternetPrefs settings = Settings(compte);
        VUVStatementLoadError error;
        EXPECT_FALSE(module->LoadBanqueFile(Copy(c.fixture, bytes), false, false, &error));
        EXPECT_EQ(error.code, 1);
        if (c.line) {
            EXPECT_EQ(error.line, c.line);
        }
        if (c.index) {
            Str255 text;
            CPString(258, c.index).GetString(text);
            EXPECT_EQ(Text(error.text), Text(text));
        }
        EXPECT_EQ(Slurp(folder.Path("data")), before);
        EXPECT_EQ(module->GetShownCount(), 3u);
        EXPECT_EQ(CPDate(Settings(compte).importDate), CPDate(settings.importDate)); // packed fields
        EXPECT_EQ(double(Settings(compte).solde), double(settings.solde));
    }
    // Cut at every line, with NUL and binary bytes, lines of 300 characters and mixed
    // line ends: never more than the whole file's lines, the data file whole otherwise.
    for (const char* fixture :
         {"ofx/releve-sgml.ofx", "ofx/releve-xml.ofx", "ofx/releve-une-ligne.ofx", "ofx/sans-solde.ofx",
          "qif/compte-utf8.qif", "cfonb/releve.csv", "cfonb/releve-ligne-vide.csv", "sgpro/RELEVE.CSV",
          "ubs/export.csv", "ubs2/compte.csv", "ubs2/carte.csv", "ccp/releve-tab.txt", "ccp/releve.csv",
          "ccp/carte.csv", "cim/export.txt", "ca/export.txt", "csv1/statement.csv", "csv2/statement.csv",
          "argenta/export.csv", "cbc/export.csv", "ing/export.csv", "cbsl/export.txt"}) {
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
            if (!ok) {
                EXPECT_EQ(Slurp(folder.Path("data")), data);
            }
            EXPECT_LE(module->GetShownCount(), count + 4);
            module->DoUserInitLastDate();
        }
    }
}

} // namespace

namespace {

TEST_F(LoadedStatements, TheBalanceOfAFileWhoseLinesWereAllLoadedBefore) {
    // UBS: the balance of the file's last line, also when every line is old.
    ASSERT_TRUE(module->LoadBanqueFile(Copy("ubs/export.csv"), false, false));
    EXPECT_EQ(module->GetShownCount(), 3u);
    module->SetSolde(PlatformNow(), 1.0);
    ASSERT_TRUE(module->LoadBanqueFile(Copy("ubs/export.csv"), false, false));
    EXPECT_EQ(module->GetShownCount(), 3u);
    EXPECT_NEAR(double(Settings(compte).solde), 15050.0, 1e-9);

    // Balances after each line: the last line loaded's, with its date; none for old lines.
    ASSERT_TRUE(module->LoadBanqueFile(Copy("csv1/statement.csv"), false, false));
    EXPECT_NEAR(double(Settings(compte).solde), 80.0, 1e-9);
    EXPECT_EQ(Day(Settings(compte).date), "2009-05-06");
    module->DoUserInitLastDate();
    ASSERT_TRUE(module->LoadBanqueFile(Copy("cbc/export.csv"), false, false));
    EXPECT_NEAR(double(Settings(compte).solde), 450.0, 1e-9);
    EXPECT_EQ(Day(Settings(compte).date), "2009-03-04");

    // The closing balance, dated with the newest line, else the last import date.
    module->DoUserInitLastDate();
    ASSERT_TRUE(module->LoadBanqueFile(Copy("csv2/statement.csv"), false, false));
    EXPECT_NEAR(double(Settings(compte).solde), 1234.56, 1e-9);
    EXPECT_EQ(Day(Settings(compte).date), "2009-12-31");
    module->SetSolde(PlatformNow(), 1.0);
    ASSERT_TRUE(module->LoadBanqueFile(Copy("csv2/statement.csv"), false, false));
    EXPECT_NEAR(double(Settings(compte).solde), 1234.56, 1e-9);
    EXPECT_EQ(Day(Settings(compte).date), "2009-12-31");
}

// A card statement's lines go to the data file as card lines, whatever their date and
// without moving the last import date; loaded again, it adds nothing.
TEST_F(LoadedStatements, CardLinesAreKeptOnceAndLeaveTheImportDate) {
    auto cards = [&] {
        size_t n = 0;
        for (const auto& l : module->GetAllData()) n += l.kind == kVUVDataCarte;
        return n;
    };
    ASSERT_TRUE(module->LoadBanqueFile(Copy("ubs2/carte.csv"), false, false));
    EXPECT_EQ(cards(), 2u);
    EXPECT_EQ(module->GetShownCount(), 0u);
    EXPECT_EQ(uint32_t(Settings(compte).importDate), 0u);
    ASSERT_TRUE(module->LoadBanqueFile(Copy("ubs2/carte.csv"), false, false));
    EXPECT_EQ(cards(), 2u);
}

// An account kept in dollars, in a group that knows dollars and euros.
TEST(StatementReadersCIM, CurrentAndCardAccountsOfOneNumberGiveStatementAndCardLines) {
    PlatformSetTestClock(PlatformDateToSeconds(PlatformDateTime{2026, 3, 20, 10, 0, 0, 0}));
    TempFolder folder;
    folder.Write("Groupe", "g");
    MemoryUserPreferences group(folder.Spec("Groupe"));
    group.IUserPreferences(false, true, false, false);
    Devise dollar;
    dollar.taux = 0.8;
    dollar.base = 1.0;
    group.GetDevises()->AddResource(group.GetDevises()->GetUniqueID(), Pascal("USD").b, dollar, nullptr);
    const uint32_t usd = CPFourCC("USD "), eur = CPFourCC("EUR ");
    ASSERT_NE(group.GetDeviseIndex(usd), 0);
    ASSERT_NE(group.GetDeviseIndex(eur), 0);
    {
        MemoryCompte compte;
        compte.Open();
        compte.SetCompteDevise(usd);
        VUVCompteBanqueInfos infos;
        compte.GetBanqueInfos(&infos);
        CPSetFieldText(infos.numeroCompte, sizeof(infos.numeroCompte), Pascal("12345678").b);
        compte.SetBanqueInfos(infos);
        auto* module = new VUVCompteTel(compte);
        module->ICompteModule();
        module->SetDataFile(folder.Spec("data"));
        folder.Write("export.txt", Slurp(Fixture("cim/export.txt")));
        ASSERT_TRUE(module->LoadBanqueFile(folder.Spec("export.txt"), false, false));

        const double prlv = group.MontantToDevise(usd, group.DeviseToMontant(eur, -45.90));
        const double carte = group.MontantToDevise(usd, group.DeviseToMontant(eur, -30.00));
        ASSERT_NE(prlv, -45.90);
        std::string lines;
        for (const auto& l : module->GetAllData())
            lines += std::string(l.kind == kVUVDataCarte ? "ECCB" : "OPER") + " " + Day(l.date) + " " +
                     Amount(l.montant) + " " + Text(l.numero) + "|" + Utf8(l.libelle) + "\n";
        // The entry in dollars takes its own amount; the deposit of another number and
        // the accounts of no known kind are passed over.
        EXPECT_EQ(lines, "OPER 2026-03-02 " + Amount(prlv) + " |PRLV ÉLECTRICITÉ\n" +
                             "OPER 2026-03-05 -100.00 |PAIEMENT CARTE NEW YORK\n" + "ECCB 2026-03-10 " +
                             Amount(carte) + " 4970 XXXX XXXX 1234|CB SUPERMARCHE\n");
        const std::string file = Slurp(folder.Path("data"));
        EXPECT_NE(file.find("ECCB\t"), std::string::npos) << file;
        // The block's balance and its entries.
        EXPECT_NEAR(double(Settings(compte).solde), 1000 + prlv - 100, 1e-9);
        EXPECT_EQ(Day(Settings(compte).importDate), "2026-03-05");
        delete module;
    }
    PlatformSetTestClock(std::nullopt);
}

} // namespace
